#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/backup.h"
#include "data/maintenance.h"
#include "maintenance_fixture.h"

namespace {

using testing_support::RunProgram;

TEST_F(MaintenanceTest, BackupOfAFreshDataFolderTakesExactlyTheMaskedTables) {
    // The tables the eleven masks name, with their bags and memo files, as a first start
    // leaves them.
    QStringList expected = {
        "MenuDetail.CDX",    "MenuDetail.DBF",    "MenuIngs.CDX",      "MenuIngs.DBF",
        "MenuMaster.CDX",    "MenuMaster.DBF",    "PRECIOS.CDX",       "PRECIOS.DBF",
        "Personal.CDX",      "Personal.DBF",      "Proveedores.CDX",   "Proveedores.DBF",
        "Proveedores.FPT",   "RecCateg.Dbf",      "TalvenoraSA.DBF",   "TlComidas.CDX",
        "TlComidas.DBF",     "TlIngredSA.CDX",    "TlIngredSA.Dbf",    "TlRecetasIng.CDX",
        "TlRecetasIng.DBF",  "TlRecetasMast.CDX", "TlRecetasMast.DBF", "TlRecetasMast.FPT",
        "TlRecetasProc.CDX", "TlRecetasProc.DBF", "TlRecetasProc.FPT", "TLSAMSEMANA.CDX",
        "TLSAMSEMANA.DBF",   "TLSEMANA.CDX",      "TLSEMANA.DBF"};
    expected.sort();

    bool closedMeanwhile = false;
    RESPALDO([&] {
        closedMeanwhile = !GDBINGRED->Used() && !GDBPERSONAL->Used() && !GDBGENERAL->Used();
        EXPECT_TRUE(RunBackup(folder(), QDate(2026, 12, 14)));
    });
    EXPECT_TRUE(closedMeanwhile);
    const QString archive = path(QStringLiteral("Respaldo/TlSA261214.zip"));
    QStringList listed = QString::fromUtf8(RunProgram(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}))
                             .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    listed.sort();
    EXPECT_EQ(listed, expected);
    for (const QString& name : listed) {  // the export's layout is made again from the weeks
        EXPECT_FALSE(name.contains(QLatin1String("SAPSemana"), Qt::CaseInsensitive)) << name.toStdString();
    }
    EXPECT_TRUE(RunProgram(QStringLiteral("unzip"), {QStringLiteral("-t"), archive})
                    .contains("No errors detected"));
}

TEST_F(MaintenanceTest, BackupReopensTheSharedServersInPlace) {
    xbase::DbServer* personal = GDBPERSONAL.get();
    xbase::DbServer* catalogue = GDBINGRED.get();
    RESPALDO([] {});
    EXPECT_EQ(GDBPERSONAL.get(), personal);
    EXPECT_EQ(GDBINGRED.get(), catalogue);
    ASSERT_TRUE(personal->Used());
    ASSERT_TRUE(catalogue->Used());
    EXPECT_TRUE(personal->Shared());
    EXPECT_EQ(personal->LastRec(), 3);
    EXPECT_EQ(personal->RecNo(), 1);
    EXPECT_TRUE(m_notifier.texts().isEmpty());
}

TEST_F(MaintenanceTest, PackRemovesDeletedPersonalRecords) {
    ASSERT_TRUE(GDBPERSONAL->GoTo(2));
    ASSERT_TRUE(GDBPERSONAL->RLock().ok());
    ASSERT_TRUE(GDBPERSONAL->Delete().ok());
    ASSERT_TRUE(GDBPERSONAL->Unlock().ok());
    xbase::DbServer* personal = GDBPERSONAL.get();
    EXPECT_TRUE(COMPACTAR(folder()));
    EXPECT_EQ(GDBPERSONAL.get(), personal);
    ASSERT_TRUE(personal->Used());
    EXPECT_EQ(personal->LastRec(), 2);
    EXPECT_TRUE(m_notifier.texts().isEmpty()) << m_notifier.texts().join(u'|').toStdString();
}

}  // namespace
