/*
 * Rebuilds the index bags of a data folder and checks that they come back with the same tags and
 * keys, whether they were missing, whole or cut short. Bags are compared through text dumps taken
 * before and after, and a seek on the shared server then shows that it works with the new bag. The
 * last test covers refusal: a table open elsewhere stops the rebuild before anything in the folder
 * changes.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "data/maintenance.h"
#include "maintenance_fixture.h"
#include "platform/core/file_resolver.h"

namespace {

TEST_F(MaintenanceTest, IndexRebuildKeepsEveryTagAndRepairsATruncatedBag) {
    // A catalogue that came without its bag gets the program's two tags.
    QFile::remove(path(QStringLiteral("TlIngredSA.CDX")));
    EXPECT_TRUE(REGENERAINDICES(folder())) << m_notifier.texts().join(u'|').toStdString();
    const QString personalCdx = path(QStringLiteral("Personal.CDX"));
    const QString catalogueCdx = core::ResolveInFolder(folder(), QStringLiteral("TlIngredSA.CDX"));
    EXPECT_EQ(IndexDump(catalogueCdx, "char"),
              QStringList({QStringLiteral("CLAVE"), QStringLiteral("NOMBRE")}));

    const QStringList personalBefore = DumpBag(personalCdx);
    const QStringList catalogueBefore = DumpBag(catalogueCdx);
    // The fixture appends 20003, 20001 and 20002, so key 20002 belongs to record 3. Without this
    // check, two empty dumps would compare as equal.
    ASSERT_TRUE(personalBefore.contains(QStringLiteral("20002 3")));

    EXPECT_TRUE(REGENERAINDICES(folder()));
    EXPECT_TRUE(m_notifier.texts().isEmpty()) << m_notifier.texts().join(u'|').toStdString();
    EXPECT_EQ(DumpBag(personalCdx), personalBefore);
    EXPECT_EQ(DumpBag(catalogueCdx), catalogueBefore);

    // A bag cut short: its tags cannot be read any more.
    for (qint64 size : {qint64(1024), qint64(100)}) {
        // Each pass cuts the bag that the previous pass rebuilt, so the second size also tests a
        // repaired file.
        QFile cdx(personalCdx);
        ASSERT_TRUE(cdx.resize(size));
        m_notifier.clear();
        EXPECT_TRUE(REGENERAINDICES(folder())) << m_notifier.texts().join(u'|').toStdString();
        EXPECT_EQ(DumpBag(personalCdx), personalBefore) << size;
        ASSERT_TRUE(GDBPERSONAL->Used());
        ASSERT_TRUE(GDBPERSONAL->SetOrder(QStringLiteral("CLAVE")).ok());
        EXPECT_TRUE(GDBPERSONAL->Seek(xbase::Value(20002)));
    }
}

// A bag damaged before the start keeps its table's shared server from opening; the rebuild
// mends it and the server opens, so the program goes on without a restart.
TEST_F(MaintenanceTest, IndexRebuildOpensTheServerADamagedBagKeptClosed) {
    // The servers are closed first so that ABREBD meets the damaged bag while opening, as a
    // program start would.
    CIERRABD();
    QFile cdx(path(QStringLiteral("Personal.CDX")));
    ASSERT_TRUE(cdx.resize(100));
    const Notices told = ABREBD();
    ASSERT_FALSE(GDBPERSONAL && GDBPERSONAL->Used());
    ASSERT_EQ(told.texts().size(), 1);
    EXPECT_TRUE(m_notifier.texts().isEmpty());

    EXPECT_TRUE(REGENERAINDICES(folder())) << m_notifier.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_notifier.texts().isEmpty()) << m_notifier.texts().join(u'|').toStdString();
    ASSERT_TRUE(GDBPERSONAL && GDBPERSONAL->Used());
    EXPECT_TRUE(GDBPERSONAL->Shared());
    // The server must come up as ABREBD leaves the others: shared, with no order set and on its
    // first record.
    EXPECT_EQ(GDBPERSONAL->OrderName(), QString());
    EXPECT_EQ(GDBPERSONAL->RecNo(), 1);
    ASSERT_TRUE(GDBPERSONAL->SetOrder(QStringLiteral("CLAVE")).ok());
    EXPECT_TRUE(GDBPERSONAL->Seek(xbase::Value(20002)));
    EXPECT_TRUE(GDBINGRED && GDBINGRED->Used());
}

TEST_F(MaintenanceTest, IndexRebuildTouchesNothingWhileATableIsInUse) {
    // This server is not one of the shared globals, so the rebuild cannot close it and has to
    // refuse.
    xbase::DbServer window(
        TableFile(ProgramTable::kPersonal));  // a window's own server on the table
    ASSERT_TRUE(window.Used());
    const auto before = Snapshot();
    EXPECT_FALSE(REGENERAINDICES(folder()));
    ASSERT_EQ(m_notifier.texts().size(), 1);
    EXPECT_TRUE(m_notifier.texts()[0].contains(QStringLiteral("Personal.DBF"), Qt::CaseInsensitive))
        << m_notifier.texts()[0].toStdString();
    EXPECT_EQ(Snapshot(), before);
    // A refused rebuild must still leave the shared servers usable.
    EXPECT_TRUE(GDBPERSONAL->Used());
    EXPECT_TRUE(GDBINGRED->Used());
}

}  // namespace
