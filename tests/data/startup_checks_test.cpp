/*
 * Puts a data folder into a chosen state, runs RunStartupChecks and looks at the tables, the log
 * lines it returns and the messages the user gets. Most tests follow one path: copy the shipped
 * files, run the checks once for a complete folder, damage or remove something, run them again.
 * Where nothing may change, snapshots of the folder are compared before and after. External
 * readers check the first start's tables and bags, so the engine is not judged by itself alone.
 * The TableBuilders tests call the builders directly in a temporary working folder.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "data/counters.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/startup_checks.h"
#include "data/table_builders.h"
#include "data_folder_fixture.h"
#include "platform/core/file_resolver.h"
#include "platform/xbase/journal_format.h"
#include "table_rows.h"
#include "told_by_window.h"

namespace {

using table_rows::Append;
using table_rows::FieldCount;
using table_rows::Number;
using table_rows::RecordCount;
using table_rows::Text;

class StartupChecks : public DataFolderTest {};

// What python3-dbfread reads of each table: fields, record length, records, first record.
QJsonObject ReadWithDbfread(const QStringList& files) {
    // Strict decoding makes the script fail on a byte that is not valid cp1252. Dates are turned
    // into text because JSON has no type for them, while None stays null so that a blank number
    // can be told from 0. Field names are put in upper case for the lookups below.
    const QByteArray out = testing_support::RunPython(QStringLiteral(R"(
import json, sys, dbfread
res = {}
for name in sys.argv[1:]:
    t = dbfread.DBF(name, encoding='cp1252', char_decode_errors='strict')
    recs = list(t)
    first = {k.upper(): (v if isinstance(v, (int, float, str, bool)) or v is None else str(v))
             for k, v in (recs[0].items() if recs else [])}
    res[name] = {'fields': len(t.fields), 'reclen': t.header.recordlen,
                 'records': len(recs), 'first': first}
print(json.dumps(res))
)"),
                                                     files);
    // If the script fails, its output is not a JSON document and this gives an empty object. The
    // callers then read 0 fields and fail on the count.
    return QJsonDocument::fromJson(out).object();
}

// Returns one entry per non-empty output line, so the size of the list can serve as the number of
// tags. Callers trim and change case themselves.
QStringList TagsOf(const QString& bag) {
    const QByteArray out = testing_support::RunProgram(
        QStringLiteral("/usr/bin/index_dump"), {QStringLiteral("--type"), QStringLiteral("char"), bag});
    return QString::fromLatin1(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(StartupChecks, FirstStartCreatesTheSeventeenTablesReadableByOtherTools) {
    CopyShipped();
    RunStartupChecks();
    EXPECT_TRUE(GBASESNUEVAS);
    EXPECT_TRUE(m_notifier.entries().empty()) << m_notifier.texts().join(QLatin1Char('\n')).toStdString();

    QStringList files;
    // The JSON result is keyed by the exact text passed in, so the loop below has to build the
    // names in the same way.
    for (ProgramTable t : KeptTables()) files << TableFileOf(TableLayoutOf(t));
    const QJsonObject read = ReadWithDbfread(files);
    for (ProgramTable t : KeptTables()) {
        const TableLayout& layout = TableLayoutOf(t);
        const QJsonObject info = read.value(TableFileOf(layout)).toObject();
        SCOPED_TRACE(layout.fileName.toStdString());
        EXPECT_EQ(info.value(QStringLiteral("fields")).toInt(), layout.fieldCount());
        EXPECT_EQ(info.value(QStringLiteral("reclen")).toInt(), layout.recordLength());
        // Three tables start with a record of their own: the general data, the default supplier
        // and the first meal. The others must be empty.
        const bool hasFirst = t == ProgramTable::kTalvenoraSA || t == ProgramTable::kProveedores ||
                              t == ProgramTable::kComidas;
        EXPECT_EQ(info.value(QStringLiteral("records")).toInt(), hasFirst ? 1 : 0);
        EXPECT_EQ(QFile::exists(path(layout.fileName + QStringLiteral(".FPT"))), layout.hasMemo());
    }
    const QJsonObject general = read.value(TableFile(ProgramTable::kTalvenoraSA))
                                    .toObject()[QStringLiteral("first")]
                                    .toObject();
    // Counters hold the last number given, so the first new ingredient gets 20001 and the first
    // recipe 40001. NUMPROV starts at 1 because the default supplier already has that number.
    EXPECT_EQ(general.value(QStringLiteral("NUMINGRED")).toInt(), 20000);
    EXPECT_EQ(general.value(QStringLiteral("NUMRECETA")).toInt(), 40000);
    EXPECT_EQ(general.value(QStringLiteral("NUMPROV")).toInt(), 1);
    // A counter with nothing given yet is left blank in the file, which dbfread reads as None and
    // not as 0.
    EXPECT_TRUE(general.value(QStringLiteral("NUMMENU")).isNull());
    EXPECT_EQ(general.value(QStringLiteral("USUARIO")).toString(), QString());
    const QJsonObject supplier = read.value(TableFile(ProgramTable::kProveedores))
                                     .toObject()[QStringLiteral("first")]
                                     .toObject();
    EXPECT_EQ(supplier.value(QStringLiteral("NUMERO")).toInt(), 1);
    EXPECT_EQ(supplier.value(QStringLiteral("NCORTO")).toString(), QString::fromUtf8("*Omisión"));
    EXPECT_EQ(supplier.value(QStringLiteral("NOMBRE")).toString(),
              QString::fromUtf8("Proveedor por Omisión"));
    const QJsonObject meal =
        read.value(QStringLiteral("TlComidas.DBF")).toObject()[QStringLiteral("first")].toObject();
    EXPECT_EQ(meal.value(QStringLiteral("COMIDA")).toString(), QStringLiteral("Comida"));
    EXPECT_EQ(meal.value(QStringLiteral("COMENSALES")).toInt(), 100);
    EXPECT_EQ(meal.value(QStringLiteral("NUMERO")).toInt(), 1);
}

TEST_F(StartupChecks, FirstStartBagsListTheirTagsInIndexDump) {
    CopyShipped();
    RunStartupChecks();
    for (ProgramTable t : KeptTables()) {
        const TableLayout& layout = TableLayoutOf(t);
        SCOPED_TRACE(layout.fileName.toStdString());
        EXPECT_EQ(QFile::exists(path(layout.fileName + QStringLiteral(".CDX"))),
                  !layout.tags.empty());
        if (layout.tags.empty()) continue;
        QStringList expected;
        // A bag keeps at most ten characters of a tag name, so "Ingredientes" is expected as
        // INGREDIENT.
        for (const TagDef& tag : layout.tags) expected << tag.name.left(10).toUpper();
        QStringList listed;
        for (const QString& tag : TagsOf(path(layout.fileName + QStringLiteral(".CDX")))) {
            listed << tag.trimmed().toUpper();
        }
        // The bag's directory lists tags by name; the creation order is the engine's.
        QStringList created;
        xbase::DbServer table(layout.fileName, xbase::DbServer::Share::kShared, true);
        for (int i = 1; i <= table.OrderCount(); ++i) created << table.OrderNameAt(i);
        EXPECT_EQ(created.join(QLatin1Char(',')).toStdString(),
                  expected.join(QLatin1Char(',')).toStdString());
        // Sorting must wait until here, as it destroys the creation order that the comparison
        // above needs. The external listing can only be compared as a set of names.
        listed.sort();
        expected.sort();
        EXPECT_EQ(listed.join(QLatin1Char(',')).toStdString(),
                  expected.join(QLatin1Char(',')).toStdString());
    }
}

TEST_F(StartupChecks, SecondStartAndTheSharedServersChangeNoByte) {
    CopyShipped();
    RunStartupChecks();
    const auto before = Snapshot();
    RunStartupChecks();
    EXPECT_FALSE(GBASESNUEVAS);
    // Opening the shared servers, filling the ingredients and closing again must write nothing
    // either. The snapshot is taken after closing, so that a write made on closing would show.
    ABREBD();
    FILLINGREDS();
    CIERRABD();
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(m_notifier.entries().empty());
}

TEST_F(StartupChecks, FolderThatLostOnlyTheGeneralDataKeepsRowsAndCountersContinue) {
    CopyShipped();
    RunStartupChecks();
    // 40007 is also the number of the recipe added below, and it must not push up the ingredient
    // counter: the highest number in the ingredient range is 20009.
    Append(TableFile(ProgramTable::kPersonal),
           {{{"Campo02", 20005}, {"Campo03", QStringLiteral("Salsa verde")}},
            {{"Campo02", 20009}},
            {{"Campo02", 40007}, {"Campo03", QStringLiteral("Sopa")}}});
    Append(TableFile(ProgramTable::kTlRecetasMast), {{{"Campo01", 40007}}});
    Append(TableFile(ProgramTable::kProveedores), {{{"NUMERO", 12}}});
    Append(TableFile(ProgramTable::kMenuMaster), {{{"Campo01", 33}, {"Campo04", 0}}});
    Append(TableFile(ProgramTable::kTlSemana), {{{"SEMANA", 4}}});
    {  // A deleted ingredient's number is not given again.
        xbase::DbServer p(TableFile(ProgramTable::kPersonal), xbase::DbServer::Share::kExclusive);
        // Record 2 is the row with 20009, the highest ingredient number, so the expected counter
        // depends on deleted rows being read too.
        ASSERT_TRUE(p.GoTo(2));
        ASSERT_TRUE(p.Delete().ok());
        ASSERT_TRUE(p.Close().ok());
    }
    ASSERT_TRUE(QFile::remove(path(TableFile(ProgramTable::kTalvenoraSA))));

    RunStartupChecks();

    EXPECT_TRUE(GBASESNUEVAS);
    // The deleted row still counts, since Delete only marks it. The two suppliers are the default
    // one and number 12.
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kPersonal)), 3);
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kProveedores)), 2);
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTlSemana)), 1);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMINGRED"), 20009);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMRECETA"), 40007);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMPROV"), 12);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMMENU"), 33);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMSemana"), 4);
    ABREBD();
    // Each call gives the stored number plus one, so numbers continue after the rows that
    // survived: 20009 leads to 20010 and 40007 to 40008.
    EXPECT_EQ(GETNUMINGRED().value(), 20010);
    EXPECT_EQ(GETNUMRECETA().value(), 40008);
    EXPECT_EQ(GETNUMPROV().value(), 13);
    EXPECT_EQ(GETNUMMENU().value(), 34);
    EXPECT_EQ(GETNUMSEMANA().value(), 5);
}

TEST_F(StartupChecks, LostGeneralDataTakesNameAndLinesBackFromTheOldCopy) {
    CopyShipped();
    RunStartupChecks();
    {
        xbase::DbServer g(TableFile(ProgramTable::kTalvenoraSA),
                          xbase::DbServer::Share::kExclusive);
        ASSERT_TRUE(g.GoTo(1));
        ASSERT_TRUE(g.FieldPut(QStringLiteral("USUARIO"), QString::fromUtf8("Comedor Año Nuevo")).ok());
        ASSERT_TRUE(g.FieldPut(QStringLiteral("Dir3"), QStringLiteral("cocina@example.org")).ok());
        ASSERT_TRUE(g.Close().ok());
    }
    // Renaming leaves the folder without general data but with the old copy, the state of an
    // upgrade that stopped after moving the table aside.
    ASSERT_TRUE(
        xbase::DbServer::Rename(TableFile(ProgramTable::kTalvenoraSA), GeneralDataOldFile()).ok());

    RunStartupChecks();

    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTalvenoraSA)), 1);
    EXPECT_EQ(Text(TableFile(ProgramTable::kTalvenoraSA), 1, "USUARIO"),
              QString::fromUtf8("Comedor Año Nuevo"));
    EXPECT_EQ(Text(TableFile(ProgramTable::kTalvenoraSA), 1, "Dir3"),
              QStringLiteral("cocina@example.org"));
    // No recipe exists in this folder, so the counter comes out at its starting value.
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMRECETA"), 40000);
}

TEST_F(StartupChecks, OutdatedPurchaseListIsMadeAnewWithItsControlTable) {
    CopyShipped();
    RunStartupChecks();
    // This row belongs to the weeks' list. It has to survive, which shows that only the outdated
    // list and its own control table are made anew.
    Append(QStringLiteral("SemanaIngs.DBF"), {{{"Menu", 3}, {"Clave", 7}}});
    Append(QStringLiteral("MenuIngCtl.DBF"), {{{"Menu", 3}}});
    // Works on a copy of the layout and drops its last field, so the table is built with 11 fields
    // where 12 are expected. BuildTable replaces the table that is already there.
    TableLayout old = TableLayoutOf(ProgramTable::kMenuIngs);
    old.fields.pop_back();
    ASSERT_TRUE(BuildTable(old).ok());
    Append(QStringLiteral("MenuIngs.DBF"), {{{"Menu", 3}}});

    RunStartupChecks();

    EXPECT_EQ(FieldCount(QStringLiteral("MenuIngs.DBF")), 12);
    EXPECT_EQ(RecordCount(QStringLiteral("MenuIngs.DBF")), 0);
    EXPECT_EQ(FieldCount(QStringLiteral("MenuIngCtl.DBF")), 11);
    EXPECT_EQ(RecordCount(QStringLiteral("MenuIngCtl.DBF")), 0);
    EXPECT_EQ(RecordCount(QStringLiteral("SemanaIngs.DBF")), 1);
}

// The two tables depend on each other in one direction only. A lost control table is made without
// touching the list, but a lost list also empties the control table, whose records describe lists.
TEST_F(StartupChecks, MissingPurchaseListTablesAreMade) {
    CopyShipped();
    RunStartupChecks();
    Append(QStringLiteral("MenuIngs.DBF"), {{{"Menu", 3}}});
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("MenuIngCtl.DBF"))));
    RunStartupChecks();
    EXPECT_EQ(FieldCount(QStringLiteral("MenuIngCtl.DBF")), 11);
    EXPECT_EQ(RecordCount(QStringLiteral("MenuIngs.DBF")), 1);  // the list itself stays

    Append(QStringLiteral("MenuIngCtl.DBF"), {{{"Menu", 3}}});
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("MenuIngs.DBF"))));
    QFile::remove(path(QStringLiteral("MenuIngs.CDX")));
    RunStartupChecks();
    EXPECT_EQ(FieldCount(QStringLiteral("MenuIngs.DBF")), 12);
    // A control record without its list would claim a list that is gone.
    EXPECT_EQ(RecordCount(QStringLiteral("MenuIngCtl.DBF")), 0);
}

// Replaces the general-data table with one of the older 12-field layout holding one record.
void MakeOldGeneralData() {
    // A copy of the layout, so that removing a field here leaves the program's own layout as it
    // is.
    TableLayout old = TableLayoutOf(ProgramTable::kTalvenoraSA);
    old.fields.pop_back();  // no NUMSemana
    ASSERT_TRUE(BuildTable(old).ok());
    Append(TableFile(ProgramTable::kTalvenoraSA), {{{"USUARIO", QStringLiteral("Hospital General")},
                                                    {"Dir1", QStringLiteral("Calle 1")},
                                                    {"NUMINGRED", 20003},
                                                    {"NUMRECETA", 40012},
                                                    {"NUMPROV", 4},
                                                    {"NUMMENU", 9}}});
}

// Gives each of the three week tables one row, so the tests can tell which of them an upgrade
// empties. Week 2 in TlSemana is also the number from which the new week counter is derived.
void FillWeekTables() {
    Append(TableFile(ProgramTable::kTlSemana),
           {{{"SEMANA", 2}, {"NOMBRE", QStringLiteral("Semana 2")}}});
    Append(QStringLiteral("TlSAMSemana.dbf"), {{{"SEMANA", 2}, {"DIA", 1}, {"MENU", 9}}});
    Append(QStringLiteral("TlSapSemana.dbf"), {{{"SEMANA", 2}, {"TIEMPO", 1}}});
}

TEST_F(StartupChecks, OutdatedGeneralDataIsUpgradedByFieldName) {
    CopyShipped();
    RunStartupChecks();
    FillWeekTables();
    MakeOldGeneralData();

    RunStartupChecks();

    EXPECT_EQ(FieldCount(TableFile(ProgramTable::kTalvenoraSA)), 13);
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTalvenoraSA)), 1);
    EXPECT_EQ(Text(TableFile(ProgramTable::kTalvenoraSA), 1, "USUARIO"),
              QStringLiteral("Hospital General"));
    EXPECT_EQ(Text(TableFile(ProgramTable::kTalvenoraSA), 1, "Dir1"), QStringLiteral("Calle 1"));
    // The numbers must come from the old record: this folder has no ingredients or recipes, so
    // counting rows would give 20000 and 40000 instead of 20003 and 40012.
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMINGRED"), 20003);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMRECETA"), 40012);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMPROV"), 4);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMMENU"), 9);
    // The new counter continues after the programmes that exist.
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMSemana"), 2);
    // The old table stays in the folder under its second name, still with 12 fields.
    EXPECT_EQ(FieldCount(GeneralDataOldFile()), 12);
    // The upgrade empties the days and the export of the weeks, while the list of weeks in
    // TlSemana keeps its row.
    EXPECT_EQ(RecordCount(QStringLiteral("TlSAMSemana.dbf")), 0);
    EXPECT_EQ(RecordCount(QStringLiteral("TlSapSemana.dbf")), 0);
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTlSemana)), 1);
    EXPECT_TRUE(m_notifier.entries().empty());

    // The next start finds the current layout and leaves everything alone.
    const auto before = Snapshot();
    RunStartupChecks();
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(StartupChecks, UpgradeBlockedByAnOldCopyChangesNothingAndNamesTheFile) {
    CopyShipped();
    RunStartupChecks();
    FillWeekTables();
    MakeOldGeneralData();
    // The upgrade moves the old table to this name, so a file already there blocks it. With the
    // general data still present that file is not used as a source, unlike in the test where only
    // the old copy was left.
    testing_support::WriteFileBytes(
        path(GeneralDataOldFile()),
        testing_support::ReadFileBytes(path(TableFile(ProgramTable::kTalvenoraSA))));
    const auto before = Snapshot();

    RunStartupChecks();

    // The snapshot includes the filled week tables, so the upgrade must find the name taken before
    // it empties them.
    EXPECT_TRUE(Snapshot() == before);
    ASSERT_EQ(m_notifier.entries().size(), 1u);
    EXPECT_TRUE(m_notifier.entries()[0].text.contains(GeneralDataOldFile()));
}

TEST_F(StartupChecks, EmptyGeneralDataTableGetsItsRecordBack) {
    CopyShipped();
    RunStartupChecks();
    Append(TableFile(ProgramTable::kProveedores), {{{"NUMERO", 7}}});
    // Building over the existing table leaves one with the right fields and no record, which is
    // neither missing nor outdated.
    ASSERT_TRUE(BuildTable(TableLayoutOf(ProgramTable::kTalvenoraSA)).ok());
    RunStartupChecks();
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTalvenoraSA)), 1);
    // The suppliers are the default number 1 and the added 7, and the highest one counts. Without
    // ingredients NUMINGRED falls back to its start.
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMPROV"), 7);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMINGRED"), 20000);
}

TEST_F(StartupChecks, DamagedTableIsNamedAndLeftAsItIs) {
    CopyShipped();
    RunStartupChecks();
    // Two bytes are too few for a DBF header, so the fields cannot be read. Such a table must not
    // pass for an outdated one, which would be made anew and lose its rows.
    testing_support::WriteFileBytes(path(QStringLiteral("MenuIngs.DBF")), QByteArray("\x03\x01", 2));
    const auto before = Snapshot();
    RunStartupChecks();
    EXPECT_TRUE(Snapshot() == before);
    ASSERT_EQ(m_notifier.entries().size(), 1u);
    EXPECT_TRUE(m_notifier.entries()[0].text.contains(QStringLiteral("MenuIngs.DBF")));
}

// A rebuild of the menus' purchase list killed while it wrote the bag: the layout check finds
// the list's fields all the same, and the bag is made again without a word but the log's.
TEST_F(StartupChecks, APurchaseListBagThatCannotBeOpenedIsMadeAgainNotTold) {
    CopyShipped();
    RunStartupChecks();
    QByteArray bag = testing_support::ReadFileBytes(path(QStringLiteral("MenuIngs.CDX")));
    // One changed byte near the start is enough to keep the bag from opening, while the table
    // beside it stays whole.
    bag[2] = '\x7f';
    testing_support::WriteFileBytes(path(QStringLiteral("MenuIngs.CDX")), bag);
    const QStringList log = RunStartupChecks();
    EXPECT_TRUE(m_notifier.entries().empty()) << m_notifier.texts().join(u'|').toStdString();
    ASSERT_EQ(log.size(), 1) << log.join(u'|').toStdString();
    EXPECT_TRUE(log[0].startsWith(
        QStringLiteral("Índice \"MenuIngs.CDX\" de \"MenuIngs.DBF\" hecho de nuevo")));
    xbase::DbServer list;
    ASSERT_TRUE(list.Open(path(QStringLiteral("MenuIngs.DBF"))).ok());
    // Selecting a tag shows that the new bag both opens and holds its orders; a check that the
    // file exists would not.
    EXPECT_TRUE(list.SetOrder(QStringLiteral("Proveed")).ok());
    // Once repaired, the bag must not be made again, so the following start has nothing to log.
    EXPECT_TRUE(RunStartupChecks().isEmpty());
}

TEST(TableBuilders, SemanaIngsGetsThePurchaseListTagsInItsOwnBag) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The builders take a table name but no folder and write to the working folder, which is
    // therefore moved into the temporary one and put back afterwards.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(CREATE_MENUINGS(QStringLiteral("SemanaIngs")).ok());
    ASSERT_TRUE(CREATE_MENUINGCTL(QStringLiteral("SemanaIngCtl")).ok());
    const QStringList tags = TagsOf(dir.filePath(QStringLiteral("SemanaIngs.CDX")));
    QDir::setCurrent(previous);
    EXPECT_EQ(tags.size(), 2);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("SemanaIngCtl.CDX"))));
    // The name passed in decides both the table and its bag. Nothing may appear under the default
    // name, or building the weeks' list would replace the menus' list.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("MenuIngs.DBF"))));
}

TEST(TableBuilders, BuildersWithoutCallerMakeTheirNamedLayouts) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(CREATE_TLINGREDS().ok());
    ASSERT_TRUE(CREATE_EQUIVALENTES().ok());
    ASSERT_TRUE(CREATE_RECOMIENDA().ok());
    EXPECT_EQ(FieldCount(QStringLiteral("TlIngreds.DBF")), 79);
    EXPECT_EQ(FieldCount(QStringLiteral("EQUIVALENTES.DBF")), 10);
    // The layout has no tags, so no bag is written. RECOMIENDA has a memo field and so needs its
    // .FPT.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("EQUIVALENTES.CDX"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("RECOMIENDA.FPT"))));
    QDir::setCurrent(previous);
}

TEST(TableBuilders, FailureIsAnswerNamingTheTableAndTellsNobody) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(CREATE_PRECIOS().ok());
    // While this server holds the table open, a second build cannot replace it. It has to stay
    // open until the call below has returned.
    xbase::DbServer holder(QStringLiteral("PRECIOS.DBF"), xbase::DbServer::Share::kShared);
    notify::RecordingNotifier notifier;
    const core::Status st = CREATE_PRECIOS();
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.message().startsWith(QStringLiteral("No se pudo crear la tabla \"PRECIOS.DBF\".")))
        << st.message().toStdString();
    // A builder only returns its failure; telling the user is left to the caller, which avoids a
    // second message for the same fault.
    EXPECT_TRUE(notifier.entries().empty());
    (void)holder.Close();
    QDir::setCurrent(previous);
}

// A save killed in an earlier run, whose journal was forced to disk, is finished before the
// start reads a table, and named in the start's log.
TEST_F(StartupChecks, AKilledSavesJournalIsFinishedFirstAndLogged) {
    CopyShipped();
    RunStartupChecks();
    testing_support::WriteFileBytes(path(QStringLiteral("nota.txt")), QByteArray("antes"));
    xbase::Journal j;
    // The 5 is the length in bytes of "antes", the content now on disk.
    j.files = {{QStringLiteral("nota.txt"), 5}};
    // The write refers to the first file and starts at offset 0, with the new bytes ahead of the
    // old ones. Finishing it makes the file grow from 5 to 7 bytes.
    j.writes = {{0, 0, QByteArray("despues"), QByteArray("antes")}};
    testing_support::WriteFileBytes(path(QStringLiteral("Diario-1.jnl")), xbase::EncodeJournal(j));
    const QStringList log = RunStartupChecks();
    ASSERT_FALSE(log.isEmpty());
    // The line must be the first in the log, because tables read before the journal was finished
    // could still hold half a save.
    EXPECT_EQ(log[0], QStringLiteral(u"Guardado interrumpido terminado desde \"Diario-1.jnl\"."));
    EXPECT_EQ(testing_support::ReadFileBytes(path(QStringLiteral("nota.txt"))), QByteArray("despues"));
    // The journal goes once it has been applied, or the next start would write the same bytes over
    // later changes.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Diario-1.jnl"))));
}

// A folder restored from a backup that left tables out, or that lost them: each missing
// table is made empty with a log line, so every window opens; the ones that held what the
// cook made are named once, the ones the program fills again by itself are not.
TEST_F(StartupChecks, MissingTablesAreMadeEmptyLoggedAndTheCooksOnesNamed) {
    CopyShipped();
    RunStartupChecks();
    // This recipe shows that tables still present keep their rows, and the control record below
    // must go because its list is among the lost tables.
    Append(TableFile(ProgramTable::kTlRecetasMast), {{{"Campo01", 40001}}});
    Append(TableFile(ProgramTable::kSemanaIngCtl), {{{"Menu", 2}}});
    const ProgramTable lost[] = {ProgramTable::kTlSemana, ProgramTable::kTlSamSemana,
                                 ProgramTable::kTlSapSemana, ProgramTable::kSemanaIngs};
    for (ProgramTable t : lost) {
        for (const QString& file : {TableFile(t), IndexFile(t)}) {
            // The name is resolved against the folder because the file on disk may be spelled in
            // another case, such as TLSEMANA for TlSemana.DBF. Each of the four tables has tags,
            // so both removals must succeed.
            ASSERT_TRUE(QFile::remove(core::ResolveInFolder(folder(), file))) << file.toStdString();
        }
    }

    const QStringList log = RunStartupChecks();

    for (ProgramTable t : lost) {
        EXPECT_TRUE(QFile::exists(core::ResolveInFolder(folder(), TableFile(t))))
            << TableFile(t).toStdString();
        EXPECT_EQ(RecordCount(TableFile(t)), 0) << TableFile(t).toStdString();
        // Exactly one line per lost table, including those the user is not told about.
        EXPECT_EQ(log.filter(QStringLiteral(u"\"%1\" faltaba").arg(TableFile(t))).size(), 1)
            << log.join(u'|').toStdString();
    }
    // A control record without its week list would claim a list that is gone.
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kSemanaIngCtl)), 0);
    // The tables that were there keep their rows.
    EXPECT_EQ(RecordCount(TableFile(ProgramTable::kTlRecetasMast)), 1);
    // One message covers all the losses, so a folder that lacks many tables does not open a window
    // for each.
    ASSERT_EQ(m_notifier.texts().size(), 1) << m_notifier.texts().join(u'|').toStdString();
    const QString told = m_notifier.texts()[0];
    EXPECT_TRUE(told.contains(QStringLiteral("\"TlSemana.DBF\""))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\"TlSAMSemana.dbf\""))) << told.toStdString();
    // The week export and the week purchase list can be made again from other tables, so they
    // appear in the log alone.
    EXPECT_FALSE(told.contains(QStringLiteral("TlSapSemana"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("SemanaIngs"))) << told.toStdString();

    // The next start finds everything and says nothing.
    m_notifier.clear();
    const auto before = Snapshot();
    // Only lines about missing tables are looked for, and the snapshot shows that this start wrote
    // nothing.
    EXPECT_TRUE(RunStartupChecks().filter(QStringLiteral("faltaba")).isEmpty());
    EXPECT_TRUE(m_notifier.entries().empty());
    EXPECT_TRUE(Snapshot() == before);
}

}  // namespace
