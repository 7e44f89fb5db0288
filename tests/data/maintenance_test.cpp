/*
 * Backs up and packs a data folder and checks that the shared servers come through both. RESPALDO
 * closes them, runs the function it is given and reopens the same server objects, so pointers
 * taken earlier stay valid. RunBackup writes the archive in between, and the external unzip
 * program lists and tests it. Packing is judged by the record count of the table afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/backup.h"
#include "data/maintenance.h"
#include "maintenance_fixture.h"

namespace {

using testing_support::RunProgram;

TEST_F(MaintenanceTest, BackupOfAFreshDataFolderTakesEveryTableTheProgramKeeps) {
    // Every table a first start leaves, with its bag and memo file, and the shipped catalogue
    // and categories: a folder unpacked from the archive lacks nothing the program keeps, the
    // weeks, their days, their export rows and the purchase lists included.
    QStringList expected = {
        "MenuDetail.CDX",    "MenuDetail.DBF",    "MenuIngCtl.CDX",    "MenuIngCtl.DBF",
        "MenuIngs.CDX",      "MenuIngs.DBF",      "MenuMaster.CDX",    "MenuMaster.DBF",
        "PRECIOS.CDX",       "PRECIOS.DBF",       "Personal.CDX",      "Personal.DBF",
        "Proveedores.CDX",   "Proveedores.DBF",   "Proveedores.FPT",   "RecCateg.Dbf",
        "SemanaIngCtl.CDX",  "SemanaIngCtl.DBF",  "SemanaIngs.CDX",    "SemanaIngs.DBF",
        "TalvenoraSA.DBF",   "TlComidas.CDX",     "TlComidas.DBF",     "TlIngredSA.CDX",
        "TlIngredSA.Dbf",    "TlRecetasIng.CDX",  "TlRecetasIng.DBF",  "TlRecetasMast.CDX",
        "TlRecetasMast.DBF", "TlRecetasMast.FPT", "TlRecetasProc.CDX", "TlRecetasProc.DBF",
        "TlRecetasProc.FPT", "TLSAMSEMANA.CDX",   "TLSAMSEMANA.DBF",   "TLSAPSEMANA.CDX",
        "TLSAPSEMANA.DBF",   "TLSEMANA.CDX",      "TLSEMANA.DBF"};
    // Both lists are sorted by the same rule, so the order of entries in the archive does not
    // matter.
    expected.sort();

    bool closedMeanwhile = false;
    RESPALDO([&] {
        // The flag starts as false, so the check after RESPALDO also fails if the function is
        // never called.
        closedMeanwhile = !GDBINGRED->Used() && !GDBPERSONAL->Used() && !GDBGENERAL->Used();
        EXPECT_TRUE(RunBackup(folder(), QDate(2026, 12, 14)));
    });
    EXPECT_TRUE(closedMeanwhile);
    // The archive name carries the date as year, month and day in two digits each: 14 December
    // 2026 gives 261214.
    const QString archive = path(QStringLiteral("Respaldo/TlSA261214.zip"));
    // The -Z1 option prints one bare name per line; skipping empty parts drops the piece after the
    // last line break.
    QStringList listed = QString::fromUtf8(RunProgram(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}))
                             .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    listed.sort();
    EXPECT_EQ(listed, expected);
    // Nothing else in the folder is a table the archive left out but the report catalogue,
    // which comes with the program.
    for (const QString& name : QDir(folder()).entryList(QDir::Files)) {
        // Extensions in the folder mix cases, such as .Dbf and .DBF, so they are compared without
        // regard to case. The lookup in listed is exact, so names must be archived as they are
        // stored.
        const bool table = name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ||
                           name.endsWith(QLatin1String(".cdx"), Qt::CaseInsensitive) ||
                           name.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive);
        if (!table || name.startsWith(QLatin1String("REPORTES."), Qt::CaseInsensitive)) continue;
        EXPECT_TRUE(listed.contains(name)) << name.toStdString();
    }
    EXPECT_TRUE(RunProgram(QStringLiteral("unzip"), {QStringLiteral("-t"), archive})
                    .contains("No errors detected"));
}

TEST_F(MaintenanceTest, BackupReopensTheSharedServersInPlace) {
    xbase::DbServer* personal = GDBPERSONAL.get();
    xbase::DbServer* catalogue = GDBINGRED.get();
    // An empty function leaves only the closing and reopening to be tested.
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
    // On a shared table a record has to be locked before it can be deleted. The lock is released
    // again before COMPACTAR runs.
    ASSERT_TRUE(GDBPERSONAL->RLock().ok());
    ASSERT_TRUE(GDBPERSONAL->Delete().ok());
    ASSERT_TRUE(GDBPERSONAL->Unlock().ok());
    xbase::DbServer* personal = GDBPERSONAL.get();
    EXPECT_TRUE(COMPACTAR(folder()));
    EXPECT_EQ(GDBPERSONAL.get(), personal);
    ASSERT_TRUE(personal->Used());
    // LastRec also counts records that are only marked as deleted, so going from 3 to 2 shows that
    // the record was physically removed.
    EXPECT_EQ(personal->LastRec(), 2);
    EXPECT_TRUE(m_notifier.texts().isEmpty()) << m_notifier.texts().join(u'|').toStdString();
}

}  // namespace
