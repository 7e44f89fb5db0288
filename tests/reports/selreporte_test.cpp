/*
 * Drives the report selection window of a started program from its command to the output. A test
 * sends REPORTES, picks an entry by its shown text, accepts the variable window and answers the
 * modal destination dialog; it then looks at what reached the print and preview handlers, the file
 * prompter or the notifier. The handlers and GDIRTABLAS are shared by the whole process, so the
 * fixture resets them after each test. A catalogue of the test's own must be written before Start,
 * and the answer to a modal dialog must be arranged before the click that opens it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "modal_dialog.h"
#include "platform/report/rp_report.h"
#include "platform/xbase/db_server.h"
#include "reports/miventana.h"
#include "reports/print_report_dialog.h"
#include "reports/printer_dialog.h"
#include "reports/selreporte.h"
#include "shell/datos_grales.h"
#include "shell/folder_settings.h"
#include "shell/standard_shell_window.h"
#include "shell/win_ini_filespec.h"
#include "started_program.h"

namespace {

// Finds the selection windows among the application's top-level widgets. Hidden ones are left out,
// so a window that is no longer shown but not yet deleted does not count.
QList<SELREPORTE*> Selectors() {
    QList<SELREPORTE*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* s = qobject_cast<SELREPORTE*>(w); s && s->isVisible()) out << s;
    }
    return out;
}

// Finds a button by its control name and clicks it with the mouse; the cast accepts push buttons
// and radio buttons alike. A failed ASSERT leaves only this helper, so the calling test runs on.
void Click(gui::Window* w, const char* name) {
    auto* b = qobject_cast<QAbstractButton*>(w->Control(QLatin1String(name)));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Collects printed jobs and previews in lists instead of sending them to a printer or a preview
// window. The program is a member but is not started by SetUp, which leaves a test time to put
// files into the data folder before it calls Start.
class ReportSelection : public ::testing::Test {
protected:
    void SetUp() override {
        report::RpReport::SetPrintHandler(
            [this](const report::PageModel&, const QString& job) -> core::Status {
                m_printed << job;
                return core::Status::Ok();
            });
        // The call hands back the handler it replaces, which TearDown needs to restore it. The
        // print handler is not saved and is cleared instead.
        m_savedPreview = report::RpReport::SetPreviewHandler(
            [this](const report::PageModel&, const QString& title) { m_previewed << title; });
    }
    void TearDown() override {
        // The windows go first and the events are drained while the handlers are still valid. The
        // handlers capture this fixture, so they have to be replaced before it is destroyed.
        for (SELREPORTE* s : Selectors()) s->Destroy();
        DrainEvents();
        report::RpReport::SetPrintHandler({});
        report::RpReport::SetPreviewHandler(m_savedPreview);
        // One test changes this global; clearing it keeps the value out of the next test.
        GDIRTABLAS.clear();
    }
    void Start() {
        m_program.Start();
        // The window of a first start may or may not be there. It is ended and the events are
        // drained, so a test begins without it.
        if (DATOSGRALES* general = m_program.app().firstStartWindow()) general->Destroy();
        DrainEvents();
    }
    // The command as the program sends it: by name only.
    SELREPORTE* OpenByCommand() {
        // Several selectors can be open at once, so the new one is recognised by its absence from
        // this earlier list. The result is nullptr if the command opened none.
        const QList<SELREPORTE*> before = Selectors();
        bool found = false;
        m_program.shell()->Send(QStringLiteral("REPORTES"), {}, &found);
        EXPECT_TRUE(found);
        DrainEvents();
        for (SELREPORTE* s : Selectors()) {
            if (!before.contains(s)) return s;
        }
        return nullptr;
    }
    // Chooses the entry shown as `description` and presses "&Seleccionar".
    void Pick(SELREPORTE* s, const QString& description) {
        auto* list = qobject_cast<QListWidget*>(s->Control(QStringLiteral("SELREPTE")));
        ASSERT_NE(list, nullptr);
        // The text must match exactly one entry, otherwise the click could run a different report
        // from the one the test means.
        const auto items = list->findItems(description, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << description.toStdString();
        list->setCurrentItem(items.first());
        Click(s, "PBIMPRIME");
        DrainEvents();
    }
    // A catalogue of its own in the data folder, before the start (the shipped one is then
    // not copied over it).
    void WriteCatalogue(const std::vector<CatalogueRow>& rows) {
        const QString path = m_program.File(QStringLiteral("REPORTES.DBF"));
        ASSERT_TRUE(xbase::DbServer::Create(path, {{QStringLiteral("RPDESCRIP"), 'C', 25, 0},
                                                   {QStringLiteral("RPRPTFILE"), 'C', 25, 0},
                                                   {QStringLiteral("RPVARIABLE"), 'M', 10, 0},
                                                   {QStringLiteral("RPFILTRO"), 'M', 10, 0},
                                                   {QStringLiteral("RPTABLAS"), 'M', 10, 0}})
                        .ok());
        // Opened exclusively and closed before the program starts, so the program finds a complete
        // table that nobody holds.
        xbase::DbServer t(path, xbase::DbServer::Share::kExclusive);
        for (const CatalogueRow& r : rows) {
            ASSERT_TRUE(t.Append().ok());
            // These texts must stay in the order of the fields created above, because FieldPut
            // goes by position, counted from 1.
            const QString texts[] = {r.description, r.file, r.variables, r.filters, r.tables};
            for (int i = 0; i < 5; ++i) ASSERT_TRUE(t.FieldPut(i + 1, xbase::Value(texts[i])).ok());
        }
        ASSERT_TRUE(t.Close().ok());
    }
    // Answers the destination dialog: the radio button `button`, then "Acep&tar".
    void AnswerDestination(const char* button) {
        // Call this before the click that opens the dialog, since that click waits until the
        // dialog is closed. The pointer is kept until then, so pass a string literal or other text
        // that lasts.
        WhenModal<PRINTREPORTDIALOG>([button](PRINTREPORTDIALOG* d) {
            qobject_cast<QRadioButton*>(d->Control(QLatin1String(button)))->setChecked(true);
            Click(d, "OKBUTTON");
        });
    }

    StartedProgram m_program;
    // Job names and preview titles in the order they arrived. Nothing empties the lists during a
    // test, so they show its whole output.
    QStringList m_printed;
    QStringList m_previewed;
    report::RpReport::PreviewHandler m_savedPreview;
};

TEST_F(ReportSelection, TheCommandByNameListsTheShippedCatalogueSorted) {
    Start();
    SELREPORTE* s = OpenByCommand();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Caption(), QStringLiteral(u"Selección de Reportes"));
    EXPECT_FALSE(s->isModal());
    auto* list = qobject_cast<QListWidget*>(s->Control(QStringLiteral("SELREPTE")));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    QStringList expected;
    // The expected list comes from the window's own rows, trimmed and sorted, so the wording of
    // the shipped catalogue can change without breaking the test.
    for (const CatalogueRow& r : s->AREPORTES()) expected << r.description.trimmed();
    expected.sort();
    EXPECT_EQ(shown, expected);
    // Two empty lists would also be equal; the minimum shows that a catalogue was really read.
    EXPECT_GE(shown.size(), 4);
    // An empty pick and the "#" entry run nothing: no variable window, no dialog.
    Click(s, "PBIMPRIME");
    Pick(s, QStringLiteral("#--- Comedor ---"));
    EXPECT_EQ(s->variableWindow(), nullptr);
    EXPECT_TRUE(m_program.notifier().entries().empty());
    // Any other cursor here would mean that a pick which ended early left the window looking busy.
    EXPECT_EQ(s->cursor().shape(), Qt::ArrowCursor);
    // A second command opens a second window.
    ASSERT_NE(OpenByCommand(), s);
    EXPECT_EQ(Selectors().size(), 2);
}

TEST_F(ReportSelection, TheVariableWindowIsBuiltFromTheList) {
    // The catalogue rows below name these two files. Copies of a shipped report are enough,
    // because this test stops before any output.
    for (const char* file : {"PRUEBA.RPT", "PRUEBA2.RPT"}) {
        QFile::copy(QStringLiteral(TALVENORA_RESOURCES_DIR "/shipped/PrecProv.rpt"),
                    m_program.File(QLatin1String(file)));
    }
    WriteCatalogue({{QStringLiteral("Con variables"), QStringLiteral("prueba"),
                     QStringLiteral("FECHA,D,8,0,Desde,@D,0,01/01/2024; CLAVE ,n, 7x,0,Clave,"
                                    "9999999,3,  12 ,extra;BASURA;"),
                     QString(), QString()},
                    {QStringLiteral("Sin variables"), QStringLiteral("PRUEBA2"),
                     QStringLiteral("A;B;"), QString(), QString()}});
    Start();
    SELREPORTE* s = OpenByCommand();
    ASSERT_NE(s, nullptr);
    Pick(s, QStringLiteral("Con variables"));
    MIVENTANA* w = s->variableWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral("Con variables"));
    EXPECT_EQ(w->size(), QSize(400, 110));
    const auto* desde = w->findChild<QLabel*>(QStringLiteral("PROMPT5501"));
    // Control names count the variables from 1 after a fixed base: the first has PROMPT5501 and
    // VAR5601, the second VAR5602.
    const auto* fecha = w->findChild<QLineEdit*>(QStringLiteral("VAR5601"));
    const auto* clave = w->findChild<QLineEdit*>(QStringLiteral("VAR5602"));
    ASSERT_TRUE(desde && fecha && clave);
    EXPECT_EQ(desde->text(), QStringLiteral("Desde"));
    // As plain text, markup in a catalogue's prompt is shown as typed and not interpreted.
    EXPECT_EQ(desde->textFormat(), Qt::PlainText);
    EXPECT_EQ(fecha->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(clave->text(), QStringLiteral("12"));
    // Rows begin at 50 and are 25 apart, so the second variable sits at 75. The two buttons follow
    // the same rows in a column at 300.
    EXPECT_EQ(desde->geometry(), QRect(10, 50, 180, 20));
    EXPECT_EQ(clave->geometry(), QRect(200, 75, 80, 20));
    auto* ok = qobject_cast<QPushButton*>(w->Control(QStringLiteral("BTNACEPTAR")));
    auto* cancel = qobject_cast<QPushButton*>(w->Control(QStringLiteral("BTNCANCELA")));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(ok->geometry(), QRect(300, 50, 80, 20));
    EXPECT_EQ(cancel->geometry(), QRect(300, 75, 80, 20));
    // The edits hold text; Values converts it by the declared type, so D gives a date and N the
    // number 12.
    const std::vector<xbase::Value> values = w->Values();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], xbase::Value(QDate(2024, 1, 1)));
    EXPECT_EQ(values[1], xbase::Value(12.0));
    Click(w, "BTNCANCELA");
    DrainEvents();
    // The cancelled window is gone, so the old pointer must not be used until it is fetched again
    // below.
    EXPECT_EQ(s->variableWindow(), nullptr);
    // Only buttons: "&Aceptar" goes on to the destination; cancelling it outputs nothing.
    Pick(s, QStringLiteral("Sin variables"));
    w = s->variableWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChildren<QLineEdit*>().size(), 0);
    WhenModal<PRINTREPORTDIALOG>([](PRINTREPORTDIALOG* d) { Click(d, "CANCELBUTTON"); });
    Click(w, "BTNACEPTAR");
    DrainEvents();
    EXPECT_TRUE(m_printed.isEmpty());
    EXPECT_EQ(s->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ReportSelection, AShippedReportRunsToPrinterScreenAndFile) {
    Start();
    SELREPORTE* s = OpenByCommand();
    ASSERT_NE(s, nullptr);
    // One whole pass: pick the entry, arrange the destination, then accept the variables as
    // offered. The answer comes before the click on BTNACEPTAR because the destination dialog
    // opens during that click.
    const auto run = [&](const char* destination) {
        Pick(s, QStringLiteral("Precios de un proveedor"));
        MIVENTANA* w = s->variableWindow();
        ASSERT_NE(w, nullptr);
        AnswerDestination(destination);
        Click(w, "BTNACEPTAR");
        DrainEvents();
    };
    run("PRINTERRADIOBUTTON");
    EXPECT_EQ(m_printed, QStringList{QStringLiteral(u"Generación de Documentos")});
    run("SCREENRADIOBUTTON");
    EXPECT_EQ(m_previewed, QStringList{QStringLiteral(u"Generación de Documentos")});
    // The file: offered as RTF, then PDF; no name chosen means no output.
    run("TOFILERADIOBUTTON");
    // No answer was scripted, so the prompter records the request and gives back no name.
    ASSERT_EQ(m_program.prompter().requests().size(), 1u);
    EXPECT_EQ(m_program.prompter().requests()[0].fileName, QStringLiteral("*.rtf"));
    EXPECT_EQ(m_program.prompter().requests()[0].filters,
              (QStringList{QStringLiteral("RTF (*.rtf)"), QStringLiteral("PDF (*.pdf)")}));
    // The chosen name's extension decides the format; a name without one is written as RTF.
    const struct {
        const char* answer;
        const char* written;
        // An external program that turns the written file back into text; the machine running the
        // test must have it installed.
        const char* reader;
    } files[] = {{"precios.rtf", "precios.rtf", "unrtf"},
                 {"precios.pdf", "precios.pdf", "pdftotext"},
                 {"precios", "precios.rtf", "unrtf"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.answer);
        // Scripted before the run, because the file name is asked for while it is under way.
        m_program.prompter().ScriptAnswer(m_program.File(QLatin1String(f.answer)));
        run("TOFILERADIOBUTTON");
        const QString written = m_program.File(QLatin1String(f.written));
        ASSERT_TRUE(QFile::exists(written));
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The first five bytes tell the formats apart, which catches a file whose content does not
        // fit its extension. Comparing with a std::string compares the characters, not the
        // pointers.
        EXPECT_EQ(file.read(5), QByteArray(f.reader == std::string("unrtf") ? "{\\rtf" : "%PDF-"));
        file.close();
        QProcess text;
        // Without --text unrtf writes HTML, and without the dash pdftotext writes a file instead
        // of standard output.
        const QStringList args = f.reader == std::string("unrtf")
                                     ? QStringList{QStringLiteral("--text"), written}
                                     : QStringList{written, QStringLiteral("-")};
        text.start(QLatin1String(f.reader), args);
        ASSERT_TRUE(text.waitForFinished(20000) && text.exitCode() == 0) << f.reader;
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        // A right header alone could belong to an empty report; the heading shows that the content
        // was written too.
        EXPECT_TRUE(content.contains(QStringLiteral("Precios del proveedor 1"))) << content.toStdString();
        // The first and the third case both write precios.rtf. Removing it keeps the third from
        // passing on the file the first one left.
        QFile::remove(written);
    }
    EXPECT_TRUE(m_program.notifier().entries().empty());
    EXPECT_EQ(s->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ReportSelection, BrokenEntriesAreRefusedWithTheirMessageAndNoOutput) {
    for (const char* file : {"PRUEBA.RPT", "PRUEBA2.RPT"}) {
        QFile::copy(QStringLiteral(TALVENORA_RESOURCES_DIR "/shipped/PrecProv.rpt"),
                    m_program.File(QLatin1String(file)));
    }
    // Each row is broken in one place: a file name that leaves the folder, three names where pairs
    // are needed, and a filter that uses $OTRA$ while only PROVEEDOR is defined.
    WriteCatalogue({{QStringLiteral("Fuera"), QStringLiteral("../x"), QString(), QString(),
                     QString()},
                    {QStringLiteral("Impar"), QStringLiteral("PRUEBA"), QString(), QString(),
                     QStringLiteral("{A, PRECIOS, B}")},
                    {QStringLiteral("Desconocida"), QStringLiteral("PRUEBA2"),
                     QStringLiteral("PROVEEDOR,N,6,0,Proveedor,999999,0,1"),
                     QStringLiteral("x1  PROVEEDOR = $OTRA$#"), QString()}});
    Start();
    SELREPORTE* s = OpenByCommand();
    ASSERT_NE(s, nullptr);
    // Picks an entry and expects exactly one new message that contains the text at fault. The
    // count is taken first because messages add up over the test.
    const auto refused = [&](const char* entry, const char* named) {
        const size_t before = m_program.notifier().entries().size();
        Pick(s, QString::fromUtf8(entry));
        // Some entries may be refused before a variable window appears; if there is one, accepting
        // it carries the run on to the step that must fail.
        if (MIVENTANA* w = s->variableWindow()) Click(w, "BTNACEPTAR");
        DrainEvents();
        ASSERT_EQ(m_program.notifier().entries().size(), before + 1) << entry;
        SCOPED_TRACE(entry);
        EXPECT_TRUE(m_program.notifier().entries().back().text.contains(QString::fromUtf8(named)))
            << m_program.notifier().entries().back().text.toStdString();
        EXPECT_EQ(s->cursor().shape(), Qt::ArrowCursor);
    };
    refused("Fuera", "../x");
    refused("Impar", "PRECIOS");
    refused("Desconocida", "OTRA");
    // A "Tablas" setting that leaves the data folder.
    GDIRTABLAS = QStringLiteral("..\\otra");
    // The new window is opened after the setting has changed. The entry was refused before for
    // OTRA, so finding ".." in the message shows that the folder is now the reason.
    SELREPORTE* outside = OpenByCommand();
    const size_t before = m_program.notifier().entries().size();
    Pick(outside, QStringLiteral("Desconocida"));
    ASSERT_EQ(m_program.notifier().entries().size(), before + 1);
    EXPECT_TRUE(m_program.notifier().entries().back().text.contains(QStringLiteral("..")));
    EXPECT_TRUE(m_printed.isEmpty());
}

TEST_F(ReportSelection, ThePrinterDialogListsTheProfileAndCancelPutsTheDefaultBack) {
    Start();
    WININIFILESPEC profile;
    // Emptied first, so the list holds just the three printers written here. One name carries
    // markup to show that it is displayed literally.
    profile.DELETESECTION(QStringLiteral("devices"));
    profile.WRITESTRING(QStringLiteral("devices"), QStringLiteral("Zeta"), QStringLiteral("drv,LPT2:"));
    profile.WRITESTRING(QStringLiteral("devices"), QStringLiteral("Oficina"), QStringLiteral("winspool,Ne01:"));
    profile.WRITESTRING(QStringLiteral("devices"), QStringLiteral("<b>Cocina</b>"), QStringLiteral("x,Ne02:"));
    const QString before = QStringLiteral("Oficina,winspool,Ne01:");
    profile.WRITESTRING(QStringLiteral("windows"), QStringLiteral("device"), before);
    // Built after the profile has its default device, since the text line is checked as soon as
    // the dialog exists.
    PRINTREPORTDIALOG destination(m_program.shell());
    EXPECT_EQ(destination.ControlValue(QStringLiteral("PRINTERTEXT")).toString(),
              QStringLiteral("Default Printer - ( Oficina on Ne01: )"));
    // Opens the printer dialog, selects a printer and leaves by the close box, by cancel or by OK;
    // closeBox goes before cancel.
    const auto choose = [&](bool cancel, bool closeBox) {
        WhenModal<PRINTERDIALOG>([&](PRINTERDIALOG* d) {
            auto* list = qobject_cast<QListWidget*>(d->Control(QStringLiteral("PRINTERLISTBOX")));
            QStringList shown;
            for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
            // The entries are sorted as text, not kept in the order written: "<" comes before the
            // letters, and O before Z.
            EXPECT_EQ(shown, (QStringList{QStringLiteral("<b>Cocina</b>,x,Ne02:"), before,
                                          QStringLiteral("Zeta,drv,LPT2:")}));
            // Going to the last row first makes the move to row 0 a real change, as selecting the
            // current row again signals nothing. The profile must hold the choice at once, before
            // any button is pressed.
            list->setCurrentRow(2);
            list->setCurrentRow(0);
            EXPECT_EQ(profile.GETSTRING(QStringLiteral("windows"), QStringLiteral("device")),
                      QStringLiteral("<b>Cocina</b>,x,Ne02:"));
            if (closeBox) {
                d->close();
            } else {
                Click(d, cancel ? "CANCELBUTTON" : "OKBUTTON");
            }
        });
        // Returns once the dialog has closed, so the checks after choose see the final state and
        // the lambda's references are still valid.
        destination.PRINTERBUTTON();
    };
    choose(true, false);
    EXPECT_EQ(profile.GETSTRING(QStringLiteral("windows"), QStringLiteral("device")), before);
    choose(false, true);  // the close box acts as "Cancela"
    EXPECT_EQ(profile.GETSTRING(QStringLiteral("windows"), QStringLiteral("device")), before);
    EXPECT_EQ(destination.ControlValue(QStringLiteral("PRINTERTEXT")).toString(),
              QStringLiteral("Default Printer - ( Oficina on Ne01: )"));
    // Only OK keeps the device that the selection wrote into the profile.
    choose(false, false);
    EXPECT_EQ(destination.ControlValue(QStringLiteral("PRINTERTEXT")).toString(),
              QStringLiteral("Default Printer - ( <b>Cocina</b> on Ne02: )"));
    auto* line = qobject_cast<QLabel*>(destination.Control(QStringLiteral("PRINTERTEXT")));
    // As rich text, the name would turn bold and lose its tags.
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
}

}  // namespace
