/*
 * Checks the report engine from JSON text to finished pages, using in-memory cursors so that no
 * table files are needed. A typical test parses a definition, lays it out over one or more cursors
 * and compares the texts of the page model in drawing order. The text export tests carry that
 * model one step further, into separated or positioned lines and encoded files. Others check that
 * faulty definitions and expressions fail with a message that begins with the report's file name.
 * Definitions and cursors are owned by the tests and must outlive the layout call that borrows
 * them.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "memory_cursor.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"
#include "test_support.h"

namespace {

using report::Definition;
using xbase::Value;

Definition Parse(const char* json) {
    auto def = report::ParseDefinition(QByteArray(json), QStringLiteral("test.rpt"));
    // A fatal assertion cannot be used in a function that returns a value, so a parse failure is
    // recorded here and the test goes on with an empty definition.
    EXPECT_TRUE(def.ok()) << def.status().message().toStdString();
    return def.ok() ? *def : Definition();
}

// Rows of a small kitchen-free table: group, name, quantity.
std::unique_ptr<MemoryCursor> Lines(int count = 5, bool byGroup = true) {
    std::vector<std::vector<Value>> rows;
    // With the default five rows, group A gets items 2 and 4, B gets 1 and 3, and C gets 5. The
    // letters are out of order on purpose, so a grouped result depends on the cursor's ordering;
    // larger counts repeat the same cycle.
    const char* groups[] = {"B", "A", "B", "A", "C"};
    for (int i = 0; i < count; ++i) {
        rows.push_back({Value(QString::fromLatin1(groups[i % 5])),
                        Value(QStringLiteral("item %1").arg(i + 1)), Value(double(i + 1))});
    }
    // Key field 0 orders the rows by GRUPO; -1 leaves them in the order built, which suits the
    // tests that don't group.
    return std::make_unique<MemoryCursor>(
        QStringList{QStringLiteral("GRUPO"), QStringLiteral("NOMBRE"), QStringLiteral("CANT")},
        std::move(rows), byGroup ? 0 : -1);
}

// The texts of the laid-out pages, in drawing order, one per line.
QStringList Texts(const report::PageModel& model) {
    QStringList out;
    for (const auto& page : model.pages) {
        for (const auto& item : page.items) {
            // Items of other kinds are skipped, so the expected lists hold only printed text.
            if (item.kind == report::DrawItem::Kind::kText) out << item.text;
        }
    }
    return out;
}

// Runs a layout that is expected to succeed; a failure is recorded and gives an empty model. Tests
// that want an error call LayoutReport directly.
report::PageModel Layout(const Definition& def, std::vector<report::Cursor*> cursors,
                         std::map<QString, report::VariableSetting> vars = {},
                         std::map<int, QString> filters = {}) {
    report::LayoutInput in;
    // Only pointers to the definition and the cursors go into the input, so the caller's objects
    // must stay alive during the call. The variables and filters are moved in.
    in.definition = &def;
    in.fileName = QStringLiteral("test.rpt");
    in.cursors = std::move(cursors);
    in.variables = std::move(vars);
    in.filters = std::move(filters);
    auto model = report::LayoutReport(in);
    EXPECT_TRUE(model.ok()) << model.status().message().toStdString();
    return model.ok() ? *model : report::PageModel();
}

// The same CANT sum appears twice with different scopes: the one in the group footer starts again
// for each group, while the one in the summary has no reset and runs over the whole report. The
// page footer needs PAGECOUNT, which is known only once all pages are laid out.
const char* kGrouped = R"json({
  "format": "talvenora-report", "version": 1, "title": "Listado",
  "sources": [{"alias": "Lineas", "table": "lineas.dbf"}],
  "groups": [{"name": "grupo", "expression": "GRUPO",
    "header": {"height": 6, "items": [{"type": "field", "expression": "'Grupo ' + GRUPO", "x": 0, "y": 0, "w": 60}]},
    "footer": {"height": 6, "items": [{"type": "field", "expression": "CANT", "aggregate": "sum",
                                       "reset": "group:grupo", "picture": "999.99", "x": 0, "y": 0, "w": 30}]}}],
  "bands": {
    "pageHeader": {"height": 10, "items": [{"type": "text", "text": "Listado", "x": 0, "y": 0, "w": 80}]},
    "detail": {"height": 5, "items": [{"type": "field", "expression": "NOMBRE", "x": 0, "y": 0, "w": 40},
                                      {"type": "field", "expression": "CANT", "x": 50, "y": 0, "w": 20}]},
    "summary": {"height": 6, "items": [{"type": "field", "expression": "CANT", "aggregate": "sum", "x": 0, "y": 0, "w": 30},
                                       {"type": "field", "expression": "CANT", "aggregate": "count", "x": 40, "y": 0, "w": 30}]},
    "pageFooter": {"height": 6, "items": [{"type": "field", "expression": "'Página ' + LTrim(Str(PAGENO)) + ' de ' + LTrim(Str(PAGECOUNT))", "x": 0, "y": 0, "w": 60}]}
  }})json";

TEST(ReportLayout, GroupsRowsWithHeadersFootersTotalsAndPageNumbers) {
    const Definition def = Parse(kGrouped);
    auto lines = Lines();
    const report::PageModel model = Layout(def, {lines.get()});
    ASSERT_EQ(model.pages.size(), 1u);
    // Group A totals 2 + 4 = 6, and the picture 999.99 pads it to six characters, "  6.00". The
    // summary follows the last group with the sum 1 + 2 + 3 + 4 + 5 = 15 and the count 5, without
    // a picture and so without padding. The page footer is drawn last.
    EXPECT_EQ(Texts(model), (QStringList{
        QStringLiteral("Listado"),
        QStringLiteral("Grupo A"), QStringLiteral("item 2"), QStringLiteral("2"),
        QStringLiteral("item 4"), QStringLiteral("4"), QStringLiteral("  6.00"),
        QStringLiteral("Grupo B"), QStringLiteral("item 1"), QStringLiteral("1"),
        QStringLiteral("item 3"), QStringLiteral("3"), QStringLiteral("  4.00"),
        QStringLiteral("Grupo C"), QStringLiteral("item 5"), QStringLiteral("5"),
        QStringLiteral("  5.00"),
        QStringLiteral("15"), QStringLiteral("5"),
        QStringLiteral(u"Página 1 de 1")}));
}

TEST(ReportLayout, BreaksPagesAndRepeatsHeadersWithPageCount) {
    const Definition def = Parse(kGrouped);
    // The details alone take 200 × 5 = 1000 units of height, before any group headers and footers,
    // which forces several pages.
    auto lines = Lines(200);
    const report::PageModel model = Layout(def, {lines.get()});
    ASSERT_GT(model.pages.size(), 2u);
    const QString total = QString::number(model.pages.size());
    for (size_t p = 0; p < model.pages.size(); ++p) {
        const auto& items = model.pages[p].items;
        // The page header must be the first item drawn and the page footer the last on each page,
        // including those that start in the middle of a group.
        EXPECT_EQ(items.front().text, QStringLiteral("Listado"));
        EXPECT_EQ(items.back().text,
                  QStringLiteral(u"Página %1 de %2").arg(p + 1).arg(total));
        for (const auto& it : items) {
            // Nothing, footer included, may reach into the last 10 units of the page; the small
            // tolerance absorbs floating-point rounding.
            EXPECT_LE(it.rect.bottom(), model.pageSize.height() - 10 + 1e-6);
        }
    }
    // Every detail row is printed exactly once.
    EXPECT_EQ(Texts(model).filter(QRegularExpression(QStringLiteral("^item "))).size(), 200);
}

TEST(ReportLayout, VariablesTakeValuesAndUpdateExpressions) {
    // Acum comes from the definition itself, while the other three names are known only through
    // the caller's settings. The expressions spell them in mixed case and the settings in
    // capitals, so names must match without regard to case.
    const Definition def = Parse(R"json({"format": "talvenora-report", "version": 1,
      "sources": [{"table": "lineas.dbf"}],
      "variables": [{"name": "Acum", "init": "0", "update": "Acum + CANT"}],
      "bands": {"detail": {"height": 5, "items": [
        {"type": "field", "expression": "Usuario", "x": 0, "y": 0, "w": 30},
        {"type": "field", "expression": "Doble", "x": 30, "y": 0, "w": 30},
        {"type": "field", "expression": "Acum", "x": 60, "y": 0, "w": 30},
        {"type": "field", "expression": "nPrecio", "picture": "$99,999.99", "x": 90, "y": 0, "w": 30}]}}})json");
    auto lines = Lines(3, false);
    std::map<QString, report::VariableSetting> vars;
    // Set as a value and as an "update expression" holding the same value, as the windows do.
    vars[QStringLiteral("USUARIO")] = {true, Value(QStringLiteral("Cocina Central")), {}, true,
                                       Value(QStringLiteral("Cocina Central"))};
    // This one has no fixed value: its update text is an expression worked out for each row,
    // giving 1 * 2, 2 * 2 and 3 * 2.
    vars[QStringLiteral("DOBLE")] = {false, {}, {}, true, Value(QStringLiteral("CANT * 2"))};
    vars[QStringLiteral("NPRECIO")] = {true, Value(1234.5), {}, true, Value(1234.5)};
    const QStringList texts = Texts(Layout(def, {lines.get()}, vars));
    // Acum is updated before its row prints, so the first row shows 0 + 1 = 1, then 1 + 2 = 3 and
    // 3 + 3 = 6. The fixed values repeat unchanged, and the picture turns 1234.5 into "$
    // 1,234.50".
    EXPECT_EQ(texts, (QStringList{
        QStringLiteral("Cocina Central"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("$ 1,234.50"),
        QStringLiteral("Cocina Central"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("$ 1,234.50"),
        QStringLiteral("Cocina Central"), QStringLiteral("6"), QStringLiteral("6"), QStringLiteral("$ 1,234.50")}));
}

TEST(ReportLayout, UpdatesGivenAsValuesPrintAsTypedAndAreNeverRun) {
    const Definition def = Parse(R"json({"format": "talvenora-report", "version": 1,
      "sources": [{"table": "lineas.dbf"}],
      "bands": {"detail": {"height": 5, "items": [
        {"type": "field", "expression": "Telefonos", "x": 0, "y": 0, "w": 190}]}}})json");
    // Each text would change or fail if it were run as an expression: "55-12-34-56" would come out
    // as -47, "1/0" divides by zero, "DATE()" is a call, and the quotes would upset a text literal
    // built around them. The last one checks that a long value is not cut.
    const QString typed[] = {QStringLiteral("55-12-34-56"), QStringLiteral("1/0"),
                             QStringLiteral("DATE()"), QStringLiteral("Comedor \"El Sol\""),
                             QStringLiteral("a'b"), QString(70, QLatin1Char('x'))};
    for (const QString& text : typed) {
        auto lines = Lines(2, false);
        std::map<QString, report::VariableSetting> vars;
        // The final flag marks the update as plain text. Without it, a text given as an update can
        // be run as an expression, as "CANT * 2" is for DOBLE in the test above.
        vars[QStringLiteral("TELEFONOS")] = {true, Value(text), {}, true, Value(text), true};
        // There are two rows, so the text must appear twice: once for the first row and again
        // after the update for the second.
        EXPECT_EQ(Texts(Layout(def, {lines.get()}, vars)), (QStringList{text, text}))
            << text.toStdString();
    }
}

// Lines and steps joined by process: every process prints its lines then its step, a step
// without lines and lines without a step included; a step the filter leaves out does not print.
TEST(ReportLayout, AnOuterSourcePrintsTheRecordsNoRowReachedInKeyOrder) {
    // The group expression takes the step's process number and falls back to the line's when the
    // step is blank, so both sides share one group key. Each side then hides its own gap: the
    // detail prints only with a line present, and the footer only when there is step text.
    const Definition def = Parse(R"json({"format": "talvenora-report", "version": 1,
      "sources": [{"alias": "L", "table": "l.dbf"},
                  {"alias": "S", "table": "s.dbf", "parent": "L", "relation": "LPROC",
                   "kind": "outer", "filter": "RECETA == 1"}],
      "groups": [{"name": "p", "expression": "IIF(Empty(SPROC), LPROC, SPROC)",
        "header": {"height": 5, "items": [{"type": "field", "expression": "'P' + LTrim(Str(IIF(Empty(SPROC), LPROC, SPROC)))", "x": 0, "y": 0, "w": 30}]},
        "footer": {"height": 5, "printWhen": ".NOT. Empty(TEXTO)", "items": [{"type": "field", "expression": "TEXTO", "x": 0, "y": 0, "w": 30}]}}],
      "bands": {"detail": {"height": 5, "printWhen": "LPROC > 0", "items": [
        {"type": "field", "expression": "NOMBRE", "x": 0, "y": 0, "w": 30}]}}})json");
    // The rows are given out of order and sorted by LPROC. Pollo and agua share process 1 and keep
    // their given order, which the expected list relies on.
    MemoryCursor lines({QStringLiteral("LPROC"), QStringLiteral("NOMBRE")},
                       {{Value(4.0), Value(QStringLiteral("sal"))},
                        {Value(1.0), Value(QStringLiteral("pollo"))},
                        {Value(2.0), Value(QStringLiteral("arroz"))},
                        {Value(1.0), Value(QStringLiteral("agua"))}},
                       0);
    // Ordered by SPROC, the second field. Process 3 has two steps, but "Otra receta" has RECETA 2
    // and is dropped by the source's filter.
    MemoryCursor steps({QStringLiteral("RECETA"), QStringLiteral("SPROC"), QStringLiteral("TEXTO")},
                       {{Value(1.0), Value(5.0), Value(QStringLiteral("Servir"))},
                        {Value(1.0), Value(3.0), Value(QStringLiteral("Reposar"))},
                        {Value(2.0), Value(3.0), Value(QStringLiteral("Otra receta"))},
                        {Value(1.0), Value(1.0), Value(QStringLiteral("Cocer"))},
                        {Value(1.0), Value(2.0), Value(QStringLiteral("Freir"))}},
                       1);
    // Processes 1 and 2 have both lines and a step. Steps 3 and 5 are reached by no line, yet they
    // appear in key order, with 3 before the line of process 4 and not gathered at the end. For
    // them LPROC reads as 0 past the cursor's end, so no detail prints. Process 4 has no step, so
    // its footer is left out.
    EXPECT_EQ(Texts(Layout(def, {&lines, &steps})),
              (QStringList{"P1", "pollo", "agua", "Cocer", "P2", "arroz", "Freir", "P3", "Reposar",
                           "P4", "sal", "P5", "Servir"}));
}

TEST(ReportLayout, FiltersByLevelOverScannedAndLookedUpSources) {
    // Master weeks, scanned lines per week, and a looked-up name per line.
    MemoryCursor weeks({QStringLiteral("SEMANA")}, {{Value(1.0)}, {Value(2.0)}, {Value(3.0)}});
    // Both child cursors are ordered by the field their relation seeks: SEMANA here and CLAVE for
    // the names. The weeks are only walked from top to bottom and need no key.
    MemoryCursor days({QStringLiteral("SEMANA"), QStringLiteral("CLAVE")},
                      {{Value(1.0), Value(10.0)}, {Value(2.0), Value(11.0)},
                       {Value(2.0), Value(12.0)}, {Value(3.0), Value(10.0)}}, 0);
    MemoryCursor names({QStringLiteral("CLAVE"), QStringLiteral("NOMBRE")},
                       {{Value(10.0), Value(QStringLiteral("Sopa"))},
                        {Value(11.0), Value(QStringLiteral("Arroz"))}}, 0);
    // The scan source yields one row for each matching record, so week 2 gives two rows. The names
    // source has no kind and is looked up, adding fields to a row without multiplying it. The
    // expressions mix the "." and "->" forms of field access, and both must work.
    const Definition def = Parse(R"json({"format": "talvenora-report", "version": 1,
      "sources": [{"alias": "TlSemana", "table": "s.dbf"},
                  {"alias": "Dias", "table": "d.dbf", "parent": "TlSemana", "relation": "SEMANA", "kind": "scan"},
                  {"alias": "Nombres", "table": "n.dbf", "parent": "Dias", "relation": "Dias->CLAVE"}],
      "bands": {"detail": {"height": 5, "items": [
        {"type": "field", "expression": "Str(TlSemana.SEMANA,1)+'/'+Str(Dias->CLAVE,2)+'/'+Nombres->NOMBRE", "x": 0, "y": 0, "w": 80}]}}})json");
    // Key 12 has no name, so its row stays with a blank in that place: "2/12/". A failed lookup
    // does not drop the row.
    EXPECT_EQ(Texts(Layout(def, {&weeks, &days, &names})),
              (QStringList{QStringLiteral("1/10/Sopa"), QStringLiteral("2/11/Arroz"),
                           QStringLiteral("2/12/"), QStringLiteral("3/10/Sopa")}));
    // The filter's number is the level it applies to: 1 for the weeks, 2 for the lines under them.
    // The same cursors serve every call in this test, so each layout must position them itself and
    // not count on where the last one stopped.
    EXPECT_EQ(Texts(Layout(def, {&weeks, &days, &names}, {},
                           {{1, QStringLiteral("TlSemana.Semana==2")}})),
              (QStringList{QStringLiteral("2/11/Arroz"), QStringLiteral("2/12/")}));
    // Filtering at the second level drops both lines of week 2, and with them the week, since the
    // detail prints once per scanned line.
    EXPECT_EQ(Texts(Layout(def, {&weeks, &days, &names}, {}, {{2, QStringLiteral("CLAVE == 10")}})),
              (QStringList{QStringLiteral("1/10/Sopa"), QStringLiteral("3/10/Sopa")}));
    // A filter reads the variables the caller set, as values or as init expressions.
    std::map<QString, report::VariableSetting> vars;
    vars[QStringLiteral("NSEMANA")] = {true, Value(3.0), {}, true, Value(3.0)};
    // Given as an init expression and not as a value, so it must be worked out to 10 before the
    // level 2 filter reads it.
    vars[QStringLiteral("NCLAVE")] = {false, {}, QStringLiteral("5 * 2"), false, {}};
    // Week 3 passes the first filter and its key 10 passes the second, which leaves one row.
    EXPECT_EQ(Texts(Layout(def, {&weeks, &days, &names}, vars,
                           {{1, QStringLiteral("TlSemana.Semana == nSemana")},
                            {2, QStringLiteral("CLAVE == nClave")}})),
              (QStringList{QStringLiteral("3/10/Sopa")}));
}

TEST(ReportText, ExportsSeparatedAndPositionedLines) {
    // The appended ", x" puts the separator inside the first field of each detail, so that field
    // needs quotes in the separated form and none in the positioned one.
    Definition def = Parse(R"json({"format": "talvenora-report", "version": 1,
      "sources": [{"table": "lineas.dbf"}], "margins": [10, 10, 10, 10],
      "text": {"separator": ",", "quote": true},
      "bands": {"pageHeader": {"height": 5, "items": [{"type": "text", "text": "Nombre", "x": 0, "y": 0, "w": 20},
                                                      {"type": "text", "text": "Cantidad", "x": 25.4, "y": 0, "w": 20}]},
                "detail": {"height": 5, "items": [{"type": "field", "expression": "NOMBRE + ', x'", "x": 0, "y": 0, "w": 20},
                                                  {"type": "field", "expression": "CANT", "x": 25.4, "y": 0, "w": 10.16, "align": "right"}]}}})json");
    auto lines = Lines(2, false);
    const report::PageModel model = Layout(def, {lines.get()});
    // The header titles and the numbers stay bare even though quoting is on, because they hold
    // nothing that needs it.
    EXPECT_EQ(report::ExportText(model, def),
              QStringLiteral("Nombre,Cantidad\r\n\"item 1, x\",1\r\n\"item 2, x\",2\r\n"));
    // An empty separator switches the export to placing text in columns by its position on the
    // page.
    def.textSeparator.clear();
    // A column is 2.54 units wide here: x 25.4 is column 10, so "Cantidad" follows "Nombre" (6
    // characters) after 4 spaces. The number's box is 10.16 wide, or 4 columns, and right-aligned,
    // so it lands in column 13, 4 spaces after the 9 characters of "item 1, x".
    EXPECT_EQ(report::ExportText(model, def),
              QStringLiteral("Nombre    Cantidad\r\nitem 1, x    1\r\nitem 2, x    2\r\n"));
}

TEST(ReportText, QuotesOnlyWhatCsvReadersNeedAndWritesTheChosenEncoding) {
    // The %1 stands for the encoding and is filled in for each run, so both encodings share one
    // definition.
    const char* kJson = R"json({"format": "talvenora-report", "version": 1,
      "sources": [{"table": "lineas.dbf"}],
      "text": {"separator": ",", "quote": true, "encoding": "%1"},
      "bands": {"detail": {"height": 5, "items": [
        {"type": "field", "expression": "nTexto", "x": 0, "y": 0, "w": 40},
        {"type": "text", "text": "fin", "x": 50, "y": 0, "w": 10}]}}})json";
    struct Case {
        QString value;
        QString line;
    };
    // A comma, a quote or a line break inside the value forces quotes, and inner quotes are
    // doubled. An accent does not, and an empty value stays bare, leaving just the separator
    // before "fin".
    const Case cases[] = {
        {QStringLiteral(u"Café"), QStringLiteral(u"Café,fin")},
        {QStringLiteral("a, b"), QStringLiteral("\"a, b\",fin")},
        {QStringLiteral("dice \"hola\""), QStringLiteral("\"dice \"\"hola\"\"\",fin")},
        {QStringLiteral("uno\r\ndos"), QStringLiteral("\"uno\r\ndos\",fin")},
        {QString(), QStringLiteral(",fin")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        std::map<QString, report::VariableSetting> vars;
        // Only a value is set, with no update, so the text is never treated as an expression.
        vars[QStringLiteral("NTEXTO")] = {true, Value(c.value), {}, false, {}};
        for (const char* encoding : {"utf-8", "windows-1252"}) {
            const QByteArray json = QString::fromLatin1(kJson).arg(QLatin1String(encoding)).toUtf8();
            const Definition def = Parse(json.constData());
            auto lines = Lines(1, false);
            const report::PageModel model = Layout(def, {lines.get()}, vars);
            // The same file is written again on each pass, so WriteText must replace the old
            // content completely for the byte comparison to hold.
            const QString path = dir.filePath(QStringLiteral("salida.csv"));
            ASSERT_TRUE(report::WriteText(model, def, path).ok());
            const QByteArray bytes = testing_support::ReadFileBytes(path);
            // UTF-8 output starts with the three-byte byte order mark and stores "é" as two bytes.
            // The windows-1252 output has no mark and one byte per character; for the characters
            // used here it agrees with Latin-1, so toLatin1 gives the expected bytes.
            const QByteArray expected = QLatin1String(encoding) == QLatin1String("utf-8")
                                            ? "\xEF\xBB\xBF" + (c.line + QStringLiteral("\r\n")).toUtf8()
                                            : (c.line + QStringLiteral("\r\n")).toLatin1();
            EXPECT_EQ(bytes, expected);
        }
    }
    // An unknown encoding is refused while parsing, before any layout or output.
    EXPECT_FALSE(report::ParseDefinition(QString::fromLatin1(kJson).arg(QStringLiteral("ebcdic")).toUtf8(),
                                         QStringLiteral("x.rpt"))
                     .ok());
}

TEST(ReportDefinition, RejectsMalformedFilesWithTheirName) {
    struct Case {
        const char* name;
        const char* json;
        const char* fault;
    };
    // Each fault text is a fragment of the expected message, specific enough to show that the
    // intended check fired. The path cases cover the ways a name can point outside the report's
    // own folder: a parent step, an absolute path and a drive letter. A subfolder is refused as
    // well, and the rule holds for indexes as for tables. The number 1e300 is valid JSON, so it
    // must be caught by a range check and not by the JSON parser.
    const Case cases[] = {
        {"not json", "{", "not a report file"},
        {"other format", R"json({"format": "x"})json", "not a report file"},
        {"future version", R"json({"format": "talvenora-report", "version": 9})json", "version 9"},
        {"no table", R"json({"format": "talvenora-report", "version": 1})json", "names no table"},
        {"bad item", R"json({"format": "talvenora-report", "version": 1, "sources": [{"table": "t"}],
                        "bands": {"detail": {"height": 5, "items": [{"type": "picture"}]}}})json", "unknown item type"},
        {"field without expression", R"json({"format": "talvenora-report", "version": 1, "sources": [{"table": "t"}],
                        "bands": {"detail": {"height": 5, "items": [{"type": "field"}]}}})json", "needs an expression"},
        {"orphan source", R"json({"format": "talvenora-report", "version": 1,
                        "sources": [{"table": "t"}, {"table": "u"}]})json", "parent and a relation"},
        {"table above the folder", R"json({"format": "talvenora-report", "version": 1,
                        "sources": [{"table": "../../../outside/secret.dbf"}]})json",
         "\"../../../outside/secret.dbf\" is not a file of the report's folder"},
        {"parent table", R"json({"format": "talvenora-report", "version": 1, "sources": [{"table": "../x.dbf"}]})json",
         "\"../x.dbf\" is not a file"},
        {"absolute table", R"json({"format": "talvenora-report", "version": 1, "sources": [{"table": "/etc/x.dbf"}]})json",
         "source 1: \"/etc/x.dbf\" is not a file"},
        {"drive table", R"json({"format": "talvenora-report", "version": 1, "sources": [{"table": "C:\\x.dbf"}]})json",
         "\"C:\\x.dbf\" is not a file"},
        {"index in a subfolder", R"json({"format": "talvenora-report", "version": 1,
                        "sources": [{"table": "t.dbf", "index": "sub/t.cdx"}]})json", "\"sub/t.cdx\" is not a file"},
        {"huge number", R"json({"format": "talvenora-report", "version": 1, "sources": [{"table": "t"}],
                        "bands": {"detail": {"height": 1e300}}})json", "out of range"},
    };
    for (const Case& c : cases) {
        auto def = report::ParseDefinition(QByteArray(c.json), QStringLiteral("Menus.rpt"));
        // Fatal, because the message checks below make sense only for a failed result.
        ASSERT_FALSE(def.ok()) << c.name;
        EXPECT_TRUE(def.status().message().startsWith(QStringLiteral("Menus.rpt"))) << c.name;
        EXPECT_TRUE(def.status().message().contains(QLatin1String(c.fault)))
            << c.name << ": " << def.status().message().toStdString();
    }
}

TEST(ReportLayout, BadExpressionsAreErrorsNamingTheReport) {
    // Parsing succeeds even though NOEXISTE is not a field: names in expressions are resolved only
    // at layout, when the cursors and variables are known.
    const Definition def = Parse(R"json({"format": "talvenora-report", "version": 1,
      "sources": [{"table": "lineas.dbf"}],
      "bands": {"detail": {"height": 5, "items": [{"type": "field", "expression": "NOEXISTE + 1", "x": 0, "y": 0, "w": 30}]}}})json");
    auto lines = Lines(2);
    report::LayoutInput in;
    in.definition = &def;
    in.fileName = QStringLiteral("Recetas.rpt");
    in.cursors = {lines.get()};
    // Called directly because the Layout helper would record the expected failure as a test
    // failure.
    auto model = report::LayoutReport(in);
    ASSERT_FALSE(model.ok());
    // The message gives the report, the band and the item's place in it, counted from 1.
    EXPECT_TRUE(model.status().message().startsWith(QStringLiteral("Recetas.rpt: detail item 1")));
}

}  // namespace

namespace {

TEST(ReportLayout, AGrowingItemMakesItsBandAsTallAsItsText) {
    // The text repeats 12, 24 and 36 times over the three rows, each copy being 7 characters with
    // its space, so it runs to 84, 168 and 252 characters in a box 40 wide. At y 1 with a height
    // of 4, the box would just fill the band's 5 units if it did not grow.
    const Definition def = Parse(R"json({
      "format": "talvenora-report", "version": 1,
      "sources": [{"alias": "Lineas", "table": "lineas.dbf"}],
      "bands": {
        "detail": {"height": 5, "items": [
          {"type": "field", "expression": "Replicate(NOMBRE + ' ', CANT * 12)", "x": 0, "y": 1,
           "w": 40, "h": 4, "grow": true},
          {"type": "field", "expression": "CANT", "x": 50, "y": 0, "w": 20}]}
      }})json");
    ASSERT_TRUE(def.detail.items[0].grow);
    // The JSON asks only for grow; wrapping must follow from it, since text kept on one line would
    // have no reason to get taller.
    EXPECT_TRUE(def.detail.items[0].wrap);
    auto lines = Lines(3, false);
    const report::PageModel model = Layout(def, {lines.get()});
    // Rows are compared by their y positions below, which works only if they share a page.
    ASSERT_EQ(model.pages.size(), 1u);
    std::vector<QRectF> texts, numbers;
    // The x positions on the page tell the two items apart: the text starts at the left of the
    // band and the number 50 units further right, with 40 as the dividing line.
    for (const auto& it : model.pages[0].items) (it.rect.x() < 40 ? texts : numbers).push_back(it.rect);
    ASSERT_EQ(texts.size(), 3u);
    // Each text is taller than the last, as tall as it needs, and the next row starts below it.
    EXPECT_GT(texts[0].height(), 4.0);
    EXPECT_GT(texts[1].height(), texts[0].height());
    EXPECT_GT(texts[2].height(), texts[1].height());
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
        // The number sits at the very top of its band, so its y is where that row begins. It must
        // equal the bottom of the previous text, meaning that the band grew to its 1 unit of
        // offset plus the text's height and added no gap.
        EXPECT_NEAR(numbers[i + 1].y(), texts[i].bottom(), 1e-6);
        // The expected height is the wrapped height in the default font at width 40, plus 0.5 of
        // slack. Each row draws its text and then its number, so the text of row i is item 2 * i:
        // items 0 and 2 for the two rows checked.
        EXPECT_NEAR(texts[i].height(),
                    report::WrappedTextHeight(report::FontSpec(), 40,
                                              model.pages[0].items[2 * i].text) + 0.5,
                    1e-6);
    }
}

}  // namespace
