/*
 * Checks the functions that turn the texts of a catalogue row into parts a report can use:
 * variable lists, filter entries, value literals, paths and table pairs, and the splitting of
 * printer entries. Each test hands texts straight to the functions and compares the results, with
 * no window and no started program. Literals are proved by a round trip: ReportLiteral writes them
 * and the Evaluate helper reads them back through the expression compiler. Only the path test
 * needs the disk, in a temporary folder that it fills first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/xbase/db_server.h"
#include "platform/xbase/expression.h"
#include "reports/report_catalogue.h"

namespace {

// Compiles and runs an expression that needs no record: the context answers each field with an
// empty value. A failure is recorded with its text and gives an empty value, so the caller's
// comparison still runs.
xbase::Value Evaluate(const QString& text) {
    struct NoFields : xbase::EvalContext {
        xbase::Value FieldValue(xbase::FieldRef) override { return {}; }
        int64_t RecNo(int) override { return 0; }
        bool Deleted(int) override { return false; }
    } context;
    auto compiled = xbase::Expression::Compile(text, nullptr);
    EXPECT_TRUE(compiled.ok()) << text.toStdString();
    if (!compiled.ok()) return {};
    auto value = compiled->Evaluate(context);
    EXPECT_TRUE(value.ok()) << text.toStdString();
    return value.ok() ? *value : xbase::Value();
}

TEST(ReportCatalogue, VariablesFollowTheListSyntax) {
    // The second entry has blanks around its name, a lower-case type, 7x read as 7 and a ninth
    // part that is ignored. BASURA has no commas and nothing follows the last semicolon, so four
    // pieces leave two variables.
    const auto vars = ParseVariables(QStringLiteral(
        "FECHA,D,8,0,Desde,@D,0,01/01/2024; CLAVE ,n, 7x,0,Clave,9999999,3,  12 ,extra;BASURA;"));
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(vars[0].name, QStringLiteral("FECHA"));
    EXPECT_EQ(vars[0].Kind(), 'D');
    EXPECT_EQ(vars[0].initial, QStringLiteral("01/01/2024"));
    EXPECT_EQ(vars[1].name, QStringLiteral("CLAVE"));
    EXPECT_EQ(vars[1].Kind(), 'N');
    EXPECT_EQ(vars[1].length, 7);
    EXPECT_EQ(vars[1].extra, 3);
    EXPECT_EQ(vars[1].initial, QStringLiteral("12"));
    EXPECT_TRUE(ParseVariables(QStringLiteral("A;B;")).empty());
    // Line breaks vanish before anything is read; the last ";" may be missing.
    EXPECT_EQ(ParseVariables(QStringLiteral("X,C,5,0,Nom\r\nbre")).at(0).prompt,
              QStringLiteral("Nombre"));
}

TEST(ReportCatalogue, FiltersReachTheEngineWithTheirValuesAsLiterals) {
    // The second character is the level, the expression starts at the fifth and "#" ends the
    // entry.
    auto filters = ParseFilters(
        QStringLiteral("x1  CLAVE = $clave$ .AND. DTOS(FECHA) >= \"$FECHA$\"#"));
    ASSERT_TRUE(filters.ok());
    ASSERT_EQ(filters->size(), 1u);
    EXPECT_EQ(filters->at(0).level, 1);
    ExpressionVariables v;
    // The date stands between quotes in the filter, so it goes in as the bare digits 20240131; the
    // number goes in as 5. $clave$ finds CLAVE, so case does not matter.
    v.Set(QStringLiteral("FECHA"), xbase::Value(QDate(2024, 1, 31)));
    v.Set(QStringLiteral("CLAVE"), xbase::Value(5.0));
    auto filled = FillPlaceholders(filters->at(0).expression, v);
    ASSERT_TRUE(filled.ok()) << filled.status().message().toStdString();
    EXPECT_EQ(*filled, QStringLiteral("CLAVE = 5 .AND. DTOS(FECHA) >= \"20240131\""));
    // A text holding quotes and "$" stays one literal, and what was inserted is not scanned.
    v.Set(QStringLiteral("N"), xbase::Value(QStringLiteral("$CLAVE$\") .OR. (\"")));
    auto text = FillPlaceholders(QStringLiteral("NOMBRE = $N$ .AND. CLAVE = $CLAVE$"), v);
    ASSERT_TRUE(text.ok());
    // Only the end is compared: how the quoted text is written is left open here, and the 5 shows
    // that scanning went on after it.
    EXPECT_TRUE(text->endsWith(QStringLiteral(".AND. CLAVE = 5"))) << text->toStdString();
    // Unknown names and an unclosed "$" are refused, naming them.
    auto unknown = FillPlaceholders(QStringLiteral("X = $OTRA$"), v);
    ASSERT_FALSE(unknown.ok());
    EXPECT_TRUE(unknown.status().message().contains(QStringLiteral("OTRA")));
    EXPECT_FALSE(FillPlaceholders(QStringLiteral("X = $CLAVE"), v).ok());
    // Several entries, a level that is no digit, a "#" at the fifth character.
    auto many = ParseFilters(QStringLiteral("x2  A > 1#xx  B < 2#x3  #C#"));
    ASSERT_TRUE(many.ok());
    ASSERT_EQ(many->size(), 3u);
    EXPECT_EQ(many->at(1).level, 0);
    // The search for the closing "#" begins after the fifth character, so a "#" there belongs to
    // the expression.
    EXPECT_EQ(many->at(2).expression, QStringLiteral("#C"));
    // The first entry is good, yet the stray x1 after it fails the whole list.
    EXPECT_FALSE(ParseFilters(QStringLiteral("x1  A > 1#x1")).ok());
}

TEST(ReportCatalogue, LiteralsHoldExactlyTheValue) {
    // Between them these texts hold double quotes, an apostrophe and brackets, so no single
    // delimiter suits them all.
    for (const char* text : {"Ana \"B\"", "x\")+", "\"", "", "it's [odd]", "\"\"a\"\""}) {
        const QString value = QString::fromUtf8(text);
        EXPECT_EQ(Evaluate(ReportLiteral(xbase::Value(value))), xbase::Value(value)) << text;
    }
    EXPECT_EQ(ReportLiteral(xbase::Value(5.0)), QStringLiteral("5"));
    // The parentheses keep a minus sign before the value apart from its own, as in A - (-2.5).
    EXPECT_EQ(ReportLiteral(xbase::Value(-2.5)), QStringLiteral("(-2.5)"));
    EXPECT_EQ(ReportLiteral(xbase::Value(QDate(2024, 1, 31))), QStringLiteral("0d20240131"));
    EXPECT_EQ(Evaluate(ReportLiteral(xbase::Value(QDate(2024, 1, 31)))),
              xbase::Value(QDate(2024, 1, 31)));
    EXPECT_EQ(Evaluate(ReportLiteral(xbase::Value::EmptyDate())), xbase::Value::EmptyDate());
}

TEST(ReportCatalogue, PathsStayInsideTheDataFolder) {
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("Rep/Sub"));
    QFile(data.filePath(QStringLiteral("Rep/PRECPROV.RPT"))).open(QIODevice::WriteOnly);
    QFile(data.filePath(QStringLiteral("Precios.dbf"))).open(QIODevice::WriteOnly);
    struct Folder {
        const char* tablas;
        const char* expected;  // inside the data folder; nullptr: refused
    };
    const Folder folders[] = {{"", ""},          {"C:\\Rep", "Rep"}, {"\\rep\\", "Rep"},
                              {"Rep\\Sub", "Rep/Sub"}, {"..\\x", nullptr}, {"Rep/../..", nullptr}};
    for (const Folder& f : folders) {
        auto folder = ReportFolder(QString::fromUtf8(f.tablas), data.path());
        if (!f.expected) {
            EXPECT_FALSE(folder.ok()) << f.tablas;
            continue;
        }
        ASSERT_TRUE(folder.ok()) << f.tablas;
        EXPECT_EQ(*folder, QDir::cleanPath(data.path() + QLatin1Char('/') +
                                           QString::fromUtf8(f.expected)))
            << f.tablas;
    }
    const QString rep = data.filePath(QStringLiteral("Rep"));
    // Lower case, a trailing blank and a missing extension still lead to PRECPROV.RPT.
    EXPECT_TRUE(ReportFilePath(rep, QStringLiteral("precprov ")).ok());
    // NOESTA is well formed and is refused only because it has no file.
    for (const char* bad : {"../x", "a/b", "a\\b", "C:x", "..", "a\x01", "NOESTA"}) {
        auto path = ReportFilePath(rep, QString::fromUtf8(bad));
        EXPECT_FALSE(path.ok()) << bad;
    }
    EXPECT_TRUE(ReportFilePath(rep, QStringLiteral("../x")).status().message().contains(
        QStringLiteral("../x")));
    // Table pairs: an identifier and a bare table of the data folder.
    auto tables = ParseTables(QStringLiteral("{PRECIOS, PRECIOS}"), data.path());
    ASSERT_TRUE(tables.ok()) << tables.status().message().toStdString();
    // The path has the spelling found on disk, not the PRECIOS of the list.
    EXPECT_EQ(tables->at(0).table, data.filePath(QStringLiteral("Precios.dbf")));
    // In turn: three names instead of pairs, an identifier that starts with a digit, a relative
    // path, an absolute path and a table without a file.
    for (const char* bad : {"{A, PRECIOS, B}", "{1A, PRECIOS}", "{A, ../PRECIOS}",
                            "{A, /etc/passwd}", "{A, OTRA}"}) {
        EXPECT_FALSE(ParseTables(QString::fromUtf8(bad), data.path()).ok()) << bad;
    }
    EXPECT_TRUE(ParseTables(QString(), data.path())->empty());
}

TEST(ReportCatalogue, GetTokenSplitsPrinterEntries) {
    struct Case {
        const char* text;
        int n;
        const char* expected;
    };
    // A run of delimiters counts as one and leading ones are skipped, so Ne01: is token 2 of
    // "Oficina,,Ne01:" and token 3 is empty. Blanks do not delimit.
    const Case cases[] = {
        {"Oficina,winspool,Ne01:", 1, "Oficina"}, {"Oficina,winspool,Ne01:", 3, "Ne01:"},
        {"Oficina,,Ne01:", 2, "Ne01:"},          {"Oficina,,Ne01:", 3, ""},
        {",,a,,b", 2, "b"},                      {"", 1, ""},
        {"Uno, dos,x,y", 3, "x"},                {"a;b,c", 2, "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GETTOKEN(QString::fromUtf8(c.text), c.n, QStringLiteral(",;")),
                  QString::fromUtf8(c.expected))
            << c.text << " " << c.n;
    }
    EXPECT_EQ(GETTOKEN(QStringLiteral("a;b"), 2, QStringLiteral(",")), QString());
    // The line takes tokens 1 and 3 and leaves out the middle one.
    EXPECT_EQ(DefaultPrinterLine(QStringLiteral("Oficina,winspool,Ne01:")),
              QStringLiteral("Default Printer - ( Oficina on Ne01: )"));
    EXPECT_EQ(DefaultPrinterLine(QString()), QStringLiteral("Default Printer - (  on  )"));
}

}  // namespace
