// An error thrown under a button of a window of the started program: the error dialog shows,
// the log gets the error, and the program goes on.
#include <stdexcept>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "data/program_error.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_template.h"
#include "shell/command_error_report.h"
#include "shell/msgerror.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"
#include "test_support.h"

namespace {

// The control names CALCULA and OTRO must match the method names SetUp registers for FAILING,
// because a button click reaches its method by that name.
const gui::DialogTemplate kFailingForm = {
    "FailingForm", "Falla", 200, 60, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {
        {100, "PUSHBUTTON", "CALCULA", "&Calcula", 10, 10, 60, 14},
        {101, "PUSHBUTTON", "OTRO", "&Otro", 80, 10, 60, 14},
    }};

// Has one button for each kind of exception the report must handle: a ProgramError that carries
// its own operation and file, and a plain standard exception that carries only a text.
class Failing : public gui::DataWindow {
public:
    explicit Failing(gui::Window* owner) : DataWindow(owner, &kFailingForm) {}
    void CALCULA() {
        // The operation CALCULADATOS differs on purpose from the button's name CALCULA, so the
        // test can tell which of the two the dialog shows.
        throw ProgramError(QStringLiteral("La unidad \"taza\" no tiene peso"),
                           QStringLiteral("CALCULADATOS"), QStringLiteral("Personal.DBF"));
    }
    void OTRO() { throw std::runtime_error("fuera de rango"); }
};

// Finds the dialog among the application's top-level widgets, since nothing hands it to the test.
// Hidden dialogs are passed over, and the result is null when none shows.
MSGERROR* ShownErrorDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<MSGERROR*>(w); d && d->isVisible()) return d;
    }
    return nullptr;
}

class CommandErrorReport : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Start, so the folder is already in force when the program first writes to its
        // log.
        qputenv("TALVENORA_LOGDIR", m_logs.path().toLocal8Bit());
        gui::DeclareClass<Failing>(QStringLiteral("FAILING"), QStringLiteral("DATAWINDOW"))
            .Method(QStringLiteral("CALCULA"), &Failing::CALCULA)
            .Method(QStringLiteral("OTRO"), &Failing::OTRO);
        m_program.Start();
        // The shell is the owner. The QPointer turns null if the window is deleted, which is how
        // the test sees whether it survived the error.
        m_window = new Failing(m_program.shell());
        m_window->Show();
    }
    void TearDown() override {
        // A dialog still open, as after a failed assertion, is closed before the program ends.
        if (MSGERROR* d = ShownErrorDialog()) d->Destroy();
        m_program.End();
        qunsetenv("TALVENORA_LOGDIR");
    }
    QString Log() const {
        QString all;
        // The name of the log file is not assumed: the texts of all .log files in the folder are
        // joined.
        for (const QString& f : QDir(m_logs.path()).entryList({QStringLiteral("*.log")})) {
            all += QString::fromLatin1(testing_support::ReadFileBytes(m_logs.filePath(f)));
        }
        return all;
    }
    void Click(const char* name) {
        QTest::mouseClick(qobject_cast<QPushButton*>(m_window->Control(QString::fromLatin1(name))),
                          Qt::LeftButton);
    }

    // Declared before m_program, so it is destroyed after it and the folder outlasts the program
    // that logs there.
    QTemporaryDir m_logs;
    StartedProgram m_program;
    QPointer<Failing> m_window;
};

TEST_F(CommandErrorReport, ProgramErrorShowsTheErrorDialogAndGoesIntoTheLog) {
    Click("CALCULA");
    MSGERROR* dialog = ShownErrorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->MENSAJE().toString(), WrapErrorText(QStringLiteral("La unidad \"taza\" no tiene peso")));
    // The operation given by the error wins over the name of the pressed button.
    EXPECT_EQ(dialog->COMANDO().toString(), QStringLiteral("CALCULADATOS"));
    EXPECT_TRUE(Log().contains(QStringLiteral("no tiene peso"))) << Log().toStdString();
    // The program goes on: the window and its buttons still answer.
    dialog->Destroy();
    ASSERT_FALSE(m_window.isNull());
    Click("OTRO");
    dialog = ShownErrorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->MENSAJE().toString(), QStringLiteral("fuera de rango"));
    // A runtime_error names no operation, so the command that was running, OTRO, takes its place.
    EXPECT_EQ(dialog->COMANDO().toString(), QStringLiteral("OTRO"));
}

TEST(CommandErrorOf, StandardExceptionsBecomeProgramErrorsNamingTheCommand) {
    const ProgramError e =
        ProgramErrorOf(std::make_exception_ptr(std::out_of_range("demasiado")), QStringLiteral("GUARDAR"));
    EXPECT_EQ(e.description(), QStringLiteral("demasiado"));
    EXPECT_EQ(e.operation(), QStringLiteral("GUARDAR"));
    // A ProgramError with an empty operation gets the command's name, and its file name stays as
    // it was.
    const ProgramError kept = ProgramErrorOf(
        std::make_exception_ptr(ProgramError(QStringLiteral("x"), {}, QStringLiteral("a.dbf"))),
        QStringLiteral("PBGUARDAR"));
    EXPECT_EQ(kept.operation(), QStringLiteral("PBGUARDAR"));
    EXPECT_EQ(kept.fileName(), QStringLiteral("a.dbf"));
}

}  // namespace
