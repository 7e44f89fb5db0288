#pragma once

#include <QDir>
#include <QStringList>

#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/startup_checks.h"
#include "data_folder_fixture.h"
#include "table_rows.h"
#include "test_support.h"

using testing_support::IndexDump;

// Every tag of a bag as index_dump lists it: the tag names, then each tag's keys.
inline QStringList DumpBag(const QString& cdx) {
    QStringList all = IndexDump(cdx, "char");
    const QStringList tags = all;
    for (const QString& tag : tags) {
        const bool numeric = tag.compare(QLatin1String("CLAVE"), Qt::CaseInsensitive) == 0;
        all << tag << IndexDump(cdx, numeric ? "num" : "char", tag);
    }
    return all;
}

// A data folder as a first start leaves it, with three personal ingredients and the shared
// servers open.
class MaintenanceTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        CopyShipped();
        CREABASES();
        table_rows::Append(TableFile(ProgramTable::kPersonal),
                           {{{"Campo02", 20003}, {"Campo03", QStringLiteral("Salsa")}},
                            {{"Campo02", 20001}, {"Campo03", QStringLiteral("Caldo")}},
                            {{"Campo02", 20002}, {"Campo03", QStringLiteral("Aderezo")}}});
        ABREBD();
        ASSERT_TRUE(GDBINGRED && GDBPERSONAL && GDBGENERAL && GDBCATEGORIAS);
        m_notifier.clear();
    }
};

