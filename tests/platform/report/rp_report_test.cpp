/*
 * These tests run one report definition through its whole life: finding and parsing the file,
 * connecting its sources, rendering pages, and writing them as preview, PDF, text or RTF. The
 * fixture swaps the table reader for a factory that builds rows in memory, so they need no real
 * table and can check exactly which paths were asked for. Factory, preview handler and ended
 * handler are static in RpReport and are reset after each test. The row count is read when the
 * cursor is made, so a test must set it before Connect2Source. Two tests also read the output back
 * with the external programs pdftotext and unrtf.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "memory_cursor.h"
#include "platform/core/codepage.h"
#include "platform/notify/notifier.h"
#include "platform/report/rp_report.h"
#include "platform/report/rtf_writer.h"
#include "test_support.h"

namespace {

using report::RpReport;
using xbase::Value;

// The page header begins with the variable Usuario, which is why the tests look for its value at
// the start of an export and on every page. The same CANT sum appears twice: reset per group in
// the group footer, and over the whole run in the summary. One test replaces the text of the
// "table" entry, so its spacing and name must stay as they are.
const char* kListing = R"json({
  "format": "talvenora-report", "version": 1, "title": "Listado",
  "sources": [{"alias": "TlIngredSA", "table": "Catalogo.dbf"}],
  "variables": [{"name": "Usuario"}],
  "groups": [{"name": "g", "expression": "GRUPO",
    "header": {"height": 7, "items": [{"type": "field", "expression": "'Grupo: ' + GRUPO", "font": "bold", "x": 0, "y": 1, "w": 80}]},
    "footer": {"height": 7, "items": [{"type": "text", "text": "Total del grupo", "x": 0, "y": 0, "w": 50},
                                      {"type": "field", "expression": "CANT", "aggregate": "sum", "reset": "group:g", "picture": "99,999.99", "x": 120, "y": 0, "w": 30, "align": "right"},
                                      {"type": "line", "x": 0, "y": 6, "w": 150, "h": 0}]}}],
  "fonts": {"bold": {"size": 10, "bold": true}, "title": {"size": 14, "bold": true}},
  "bands": {
    "pageHeader": {"height": 14, "items": [{"type": "field", "expression": "Usuario", "font": "title", "x": 0, "y": 0, "w": 150},
                                           {"type": "text", "text": "Nombre", "font": "bold", "x": 0, "y": 8, "w": 60},
                                           {"type": "text", "text": "Cantidad", "font": "bold", "x": 120, "y": 8, "w": 30, "align": "right"},
                                           {"type": "box", "x": 0, "y": 7, "w": 150, "h": 6.5}]},
    "detail": {"height": 5, "items": [{"type": "field", "expression": "NOMBRE", "x": 2, "y": 0, "w": 100},
                                      {"type": "field", "expression": "CANT", "picture": "99,999.99", "x": 120, "y": 0, "w": 30, "align": "right"}]},
    "summary": {"height": 8, "items": [{"type": "text", "text": "Total general", "font": "bold", "x": 0, "y": 1, "w": 50},
                                       {"type": "field", "expression": "CANT", "aggregate": "sum", "picture": "99,999.99", "font": "bold", "x": 120, "y": 1, "w": 30, "align": "right"}]},
    "pageFooter": {"height": 6, "items": [{"type": "field", "expression": "'Hoja ' + LTrim(Str(PAGENO)) + ' de ' + LTrim(Str(PAGECOUNT))", "x": 0, "y": 0, "w": 150, "align": "center"}]}
  }})json";

// Shared setup for tests that connect and render the listing without real tables. It records what
// the report opened and what it previewed.
class RpReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_reportPath = m_dir.filePath(QStringLiteral("Listado.RPT"));
        testing_support::WriteFileBytes(m_reportPath, kListing);
        // The lambda captures this fixture and is held by a static, so TearDown has to remove it
        // before the fixture is destroyed.
        RpReport::SetCursorFactory([this](const report::Source&, const QString& table, const QString& index) {
            // Table and index are joined by a bar, so a source without an index leaves the bar at
            // the end, as in "Catalogo.dbf|".
            m_opened << table + QLatin1Char('|') + index;
            std::vector<std::vector<Value>> rows;
            for (int i = 0; i < m_rowCount; ++i) {
                // GRUPO cycles A, B, C, A and so on, so neighbouring rows differ in group until a
                // filter picks out one letter. CANT is 1.5 times the row number: row 2 is group B
                // with 3.0, row 4 is group A with 6.0.
                rows.push_back({Value(QString(QChar(u'A' + i % 3))),
                                Value(QStringLiteral(u"Ingrediente número %1").arg(i + 1)),
                                Value(1.5 * (i + 1))});
            }
            return core::Result<std::unique_ptr<report::Cursor>>(std::make_unique<MemoryCursor>(
                QStringList{QStringLiteral("GRUPO"), QStringLiteral("NOMBRE"), QStringLiteral("CANT")},
                std::move(rows), 0));
        });
        m_previous = RpReport::SetPreviewHandler([this](const report::PageModel& m, const QString& title) {
            m_previewPages = int(m.pages.size());
            m_previewTitle = title;
        });
    }
    // The preview handler gets back the one found in SetUp, while the other two are set to empty
    // functions. None of them may keep a pointer to this fixture or to a test's local variables.
    void TearDown() override {
        RpReport::SetCursorFactory({});
        RpReport::SetPreviewHandler(m_previous);
        RpReport::SetEndedHandler({});
    }

    QTemporaryDir m_dir;
    QString m_reportPath;
    QStringList m_opened;
    // Twelve rows fit on one page, which the preview test relies on; tests that need several pages
    // raise this to 150.
    int m_rowCount = 12;
    int m_previewPages = 0;
    QString m_previewTitle;
    RpReport::PreviewHandler m_previous;
};

// The constructor itself reports a file it cannot use. Connect2Source on the missing report then
// fails without a second notice, so the two reports leave exactly two entries.
TEST_F(RpReportTest, MissingOrMalformedFileIsInvalidAndTellsTheUserItsName) {
    notify::RecordingNotifier notifier;
    RpReport missing(nullptr, m_dir.filePath(QStringLiteral("NoHay.rpt")), m_dir.path());
    EXPECT_FALSE(missing.IsValid());
    EXPECT_FALSE(missing.Connect2Source());
    // The JSON stops after its first key, so the file is found but cannot be parsed.
    testing_support::WriteFileBytes(m_dir.filePath(QStringLiteral("Roto.rpt")), "{\"format\":");
    RpReport broken(nullptr, m_dir.filePath(QStringLiteral("Roto.rpt")), m_dir.path());
    EXPECT_FALSE(broken.IsValid());
    ASSERT_EQ(notifier.entries().size(), 2u);
    EXPECT_TRUE(notifier.entries()[0].text.contains(QLatin1String("NoHay.rpt")));
    EXPECT_TRUE(notifier.entries()[1].text.contains(QLatin1String("Roto.rpt")));
}

TEST_F(RpReportTest, ATableOutsideTheReportsFolderMakesTheReportInvalid) {
    notify::RecordingNotifier notifier;
    // The first name climbs out of the folder. The second is an absolute path that in fact points
    // into it, and is refused as well: a definition may not name its table by an absolute path.
    for (const QString& table : {QStringLiteral("../x.dbf"), m_dir.filePath(QStringLiteral("x.dbf"))}) {
        QByteArray json(kListing);
        // The search text must match kListing character for character. If it did not, the table
        // would stay Catalogo.dbf and the report would come out valid.
        json.replace("\"table\": \"Catalogo.dbf\"", "\"table\": \"" + table.toUtf8() + '"');
        testing_support::WriteFileBytes(m_dir.filePath(QStringLiteral("Fuera.rpt")), json);
        RpReport report(nullptr, m_dir.filePath(QStringLiteral("Fuera.rpt")), m_dir.path());
        EXPECT_FALSE(report.IsValid()) << table.toStdString();
        EXPECT_FALSE(report.Connect2Source());
    }
    EXPECT_TRUE(m_opened.isEmpty());  // nothing was opened
    ASSERT_EQ(notifier.entries().size(), 2u);
    EXPECT_TRUE(notifier.entries()[0].text.contains(QLatin1String("\"../x.dbf\" is not a file")));
    EXPECT_TRUE(notifier.entries()[1].text.contains(m_dir.filePath(QStringLiteral("x.dbf"))));
}

TEST_F(RpReportTest, FindsTheFileWithoutRegardToCaseOrExtensionAndRebindsAliases) {
    // The path has neither the case nor the extension of Listado.RPT, and the alias is in lower
    // case where the definition has TlIngredSA. Absolute paths are accepted here because the
    // caller gives them, not the definition. The folders need not exist, since the factory opens
    // no file.
    RpReport report(nullptr, m_dir.filePath(QStringLiteral("LISTADO")), QStringLiteral("/Cocina"),
                    {{QStringLiteral("tlingredsa"), QStringLiteral("/datos/TlIngredSA.Dbf"),
                      QStringLiteral("/datos/TlIngredSA.CDX")}});
    ASSERT_TRUE(report.IsValid());
    EXPECT_EQ(report.tableFolder(), QStringLiteral("/Cocina"));
    ASSERT_TRUE(report.Connect2Source());
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("/datos/TlIngredSA.Dbf|/datos/TlIngredSA.CDX")});
}

TEST_F(RpReportTest, AFolderOrFileWhoseNameHoldsABackslashIsThatOneName) {
    // "\" is an ordinary character of a name here: the folder below is one folder of m_dir,
    // never "victim" two levels up.
    const QString folder = m_dir.filePath(QStringLiteral("d\\..\\..\\victim"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The content is never parsed as a table, because the factory supplies the rows; what counts
    // is the path that the report passes on.
    testing_support::WriteFileBytes(folder + QStringLiteral("/Catalogo.dbf"), "ours");
    testing_support::WriteFileBytes(folder + QStringLiteral("/Listado\\Copia.rpt"), kListing);
    RpReport report(nullptr, folder + QStringLiteral("/Listado\\Copia.rpt"), folder);
    ASSERT_TRUE(report.IsValid());
    EXPECT_EQ(report.tableFolder(), folder);
    ASSERT_TRUE(report.Connect2Source());
    EXPECT_EQ(m_opened, QStringList{folder + QStringLiteral("/Catalogo.dbf|")});
}

TEST_F(RpReportTest, PreviewPrintToFileAndExportEachEndTheRun) {
    std::vector<QObject*> ended;
    // The handler receives the owner of each run. Counting its calls shows that every kind of
    // output ends once.
    RpReport::SetEndedHandler([&](QObject* owner, RpReport*) { ended.push_back(owner); });
    QObject owner;
    RpReport report(&owner, m_reportPath, m_dir.path());
    ASSERT_TRUE(report.IsValid());
    ASSERT_TRUE(report.Connect2Source());
    report.SetVariableValue(QStringLiteral("Usuario"), Value(QStringLiteral("Comedor Escolar")));
    report.SetVarUpdateExpression(QStringLiteral("Usuario"), Value(QStringLiteral("Comedor Escolar")));

    EXPECT_TRUE(report.PrintPreview(QStringLiteral("Marquell"), QStringLiteral("Marquell.PRN"),
                                    QStringLiteral("Talvenora SA"), QStringLiteral("Imprimiendo")));
    EXPECT_EQ(m_previewPages, 1);
    // The preview title is the third argument of PrintPreview, not the first.
    EXPECT_EQ(m_previewTitle, QStringLiteral("Talvenora SA"));

    report.printerDevice().Print2File = true;
    const QString pdf = m_dir.filePath(QStringLiteral("salida.pdf"));
    // The file names the program that made it, whatever program that is.
    const QString savedName = QCoreApplication::applicationName();
    // The application name is global to the process, so it is changed just for this one Print and
    // then put back for later tests.
    QCoreApplication::setApplicationName(QStringLiteral("CocinaDePrueba"));
    EXPECT_TRUE(report.Print(QStringLiteral("Marquell"), pdf, QStringLiteral("Talvenora SA"),
                             QStringLiteral("Imprimiendo")));
    QCoreApplication::setApplicationName(savedName);
    const QByteArray pdfBytes = testing_support::ReadFileBytes(pdf);
    EXPECT_TRUE(pdfBytes.startsWith("%PDF"));
    // The info dictionary holds the name as UTF-16 text.
    QByteArray creator("/Creator (\xFE\xFF");
    // UTF-16 with the high byte first puts a zero byte before each ASCII letter, so "Co" becomes
    // 00 43 00 6F. The FE FF in front is the byte order mark.
    for (char c : QByteArray("CocinaDePrueba")) creator.append('\0').append(c);
    EXPECT_TRUE(pdfBytes.contains(creator));

    const QString csv = m_dir.filePath(QStringLiteral("semana.csv"));
    EXPECT_TRUE(report.PrintExport(QStringLiteral("Talvenora SA"), QString(),
                                   report::ExportKind::RP_ASCII, csv));
    const QByteArray text = testing_support::ReadFileBytes(csv);
    // The export starts with the page header's first item, which is the value given to Usuario.
    EXPECT_TRUE(text.startsWith("Comedor Escolar\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ingrediente n\xFAmero 1")) << "exported in Windows-1252";
    report.Close();
    // There is one entry for each of the three runs. Close adds none, so closing a report does not
    // count as ending a run.
    EXPECT_EQ(ended, (std::vector<QObject*>{&owner, &owner, &owner}));
}

TEST_F(RpReportTest, FilterSetByTheCallerKeepsOnlyMatchingRecords) {
    RpReport report(nullptr, m_reportPath, m_dir.path());
    ASSERT_TRUE(report.Connect2Source());
    // With the rows of groups A and C gone, the B rows become neighbours and form a single group,
    // so its footer adds up all four of them.
    report.SetFilterExpression(QStringLiteral("GRUPO == 'B'"), 1);
    auto model = report.Render();
    ASSERT_TRUE(model.ok()) << model.status().message().toStdString();
    const QString text = model->ToText();
    EXPECT_TRUE(text.contains(QLatin1String("[Grupo: B]")));
    EXPECT_FALSE(text.contains(QLatin1String("[Grupo: A]")));
    // Group B holds rows 2, 5, 8 and 11: (2 + 5 + 8 + 11) * 1.5 = 39.
    EXPECT_TRUE(text.contains(QLatin1String("[    39.00]"))) << text.toStdString();
}

// The sample listing of the README, rendered to PDF and read back through pdftotext.
TEST_F(RpReportTest, SampleListingRendersToPdfWithPagesGroupsAndTotals) {
    // This has to come before Connect2Source, which makes the cursor and reads the count.
    m_rowCount = 150;
    RpReport report(nullptr, m_reportPath, m_dir.path());
    ASSERT_TRUE(report.Connect2Source());
    report.SetVariableValue(QStringLiteral("Usuario"), Value(QStringLiteral("Comedor Escolar")));
    report.printerDevice().Print2File = true;
    const QString pdf = m_dir.filePath(QStringLiteral("listado.pdf"));
    ASSERT_TRUE(report.Print(QStringLiteral("Listado"), pdf, QStringLiteral("Listado"), QString()));
    // The "-" sends the text to standard output, and "-layout" keeps items of one printed line on
    // one line of text.
    const QString text = QString::fromUtf8(testing_support::RunProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    // pdftotext ends each page with a form feed. Skipping empty parts drops the empty piece after
    // the last one, so the list size is the page count.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QLatin1String("Comedor Escolar"))) << "page " << p + 1;
        // The first page already has to show the final number of pages, so the count must be known
        // before any page footer is filled in.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Hoja %1 de %2").arg(p + 1).arg(pages.size())))
            << "page " << p + 1;
    }
    EXPECT_TRUE(text.contains(QStringLiteral(u"Ingrediente número 150")));
    EXPECT_TRUE(text.contains(QLatin1String("Total general")));
    // 1.5 * (1 + ... + 150) = 16,987.50
    EXPECT_TRUE(text.contains(QLatin1String("16,987.50")));
}

// The same listing written to ".rtf" and read back through unrtf: every text of the page model,
// in order, with the characters RTF must escape.
TEST_F(RpReportTest, ListingWrittenToRtfHoldsEveryTextInOrder) {
    m_rowCount = 150;
    // The name mixes what RTF reserves (braces and the backslash) with letters and signs outside
    // ASCII, and a dollar sign that must pass unchanged.
    const QString organisation = QStringLiteral(u"Comedor Añejo {café} \\ $25 a 4°");
    RpReport report(nullptr, m_reportPath, m_dir.path());
    ASSERT_TRUE(report.Connect2Source());
    report.SetVariableValue(QStringLiteral("Usuario"), Value(organisation));
    // The page model is taken first as the reference; Print then runs the same connected report
    // again and has to give the same texts.
    auto model = report.Render();
    ASSERT_TRUE(model.ok());
    ASSERT_GE(model->pages.size(), 3u);
    report.printerDevice().Print2File = true;
    // The file name's extension selects RTF, whatever its case; the same call with ".pdf" writes a
    // PDF.
    const QString rtf = m_dir.filePath(QStringLiteral("listado.RTF"));
    ASSERT_TRUE(report.Print(QStringLiteral("Listado"), rtf, QStringLiteral("Listado"), QString()));
    const QByteArray bytes = testing_support::ReadFileBytes(rtf);
    ASSERT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // Breaks stand between pages, so three pages have two. The count takes in every control word
    // that begins with \page, so another such word in the writer's output would upset it.
    EXPECT_EQ(bytes.count("\\page"), qsizetype(model->pages.size() - 1));
    // unrtf writes the document's code page.
    const QString text = core::FromCp1252(
        testing_support::RunProgram(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf}));
    qsizetype at = 0;
    for (const report::Page& page : model->pages) {
        for (const report::DrawItem& item : page.items) {
            // Lines and boxes have no text to look for. Blank texts are skipped, and the others
            // trimmed, because padding from a picture need not survive the conversion.
            if (item.kind != report::DrawItem::Kind::kText || item.text.trimmed().isEmpty()) continue;
            const qsizetype found = text.indexOf(item.text.trimmed(), at);
            ASSERT_GE(found, 0) << "missing or out of order: " << item.text.toStdString();
            // The next search starts behind this match. A text that repeats, such as "Total del
            // grupo", must therefore occur once for each item and in the model's order, not just
            // somewhere in the file.
            at = found + item.text.trimmed().size();
        }
    }
    EXPECT_TRUE(text.contains(organisation)) << text.left(400).toStdString();
}

TEST(RtfText, EscapesWhatRtfReservesAndWritesTheCodePage) {
    const struct {
        const char16_t* text;
        const char* rtf;
    } cases[] = {
        {u"Sopa", "Sopa"},
        {u"{a} \\ b", "\\{a\\} \\\\ b"},
        {u"Añejo café", "A\\'f1ejo caf\\'e9"},
        {u"25°, $3, €", "25\\'b0, $3, \\'80"},
        {u"una\ndos\tfin", "una\\line dos\\tab fin"},
        {u"Ω", "\\u937?"},
        {u"a\x01" u"b", "ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report::RtfText(QString::fromUtf16(c.text)), QByteArray(c.rtf))
            << QString::fromUtf16(c.text).toStdString();
    }
}

}  // namespace
