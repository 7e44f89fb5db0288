/*
 * Exercises the window, style, font and folder helpers against real toolkit windows. Pure
 * arithmetic is checked from a table first. The fixture then supplies a main window of a known
 * size, so that child windows, dialogs and owner lookups have fixed answers. The last tests change
 * process-wide state, a global font list and environment variables, and put it back before they
 * end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "platform/gui/app.h"
#include "platform/gui/child_frame.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_window.h"
#include "platform/gui/mdi_client.h"
#include "platform/gui/shell_window.h"
#include "shell/change_my_dialog.h"
#include "shell/shell_folder.h"
#include "shell/window_centring.h"
#include "shell/window_utilities.h"

namespace {

// The origin is half the difference between area and window, less the whole toolbar height: (990 -
// 300) / 2 = 345 across and (720 - 200) / 2 - 30 = 230 up. A window larger than its area gets a
// negative origin, (990 - 1200) / 2 = -105, and is not clamped to zero.
TEST(CentredOrigin, CentresOnTheAreaRaisedByTheToolbar) {
    struct Case {
        const char* name;
        QSize window, area;
        int toolBar;
        QPoint origin;
    } cases[] = {
        {"owner with toolbar", {300, 200}, {990, 720}, 30, {345, 230}},
        {"owner without toolbar", {300, 200}, {990, 720}, 0, {345, 260}},
        {"screen", {300, 200}, {1024, 768}, 0, {362, 284}},
        {"larger than the owner", {1200, 900}, {990, 720}, 0, {-105, -90}},
        {"odd sizes drop the halves", {301, 201}, {991, 721}, 0, {345, 260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredOrigin(c.window, c.area, c.toolBar), c.origin);
    }
}

// Gives each test a shown main window of 990 by 720, the same area as in the table above, so a 300
// by 200 child is expected at (345, 260).
class ShellUtilities : public ::testing::Test {
protected:
    void SetUp() override {
        m_shell = new gui::ShellWindow();
        m_app.setMainWindow(m_shell);
        m_shell->show();
        m_shell->SetSize(QSize(990, 720));  // the whole window, frame included
    }
    // Runs before the members are destroyed, so the shell goes while m_app still exists. If a test
    // already deleted the shell, the QPointer is null and the delete does nothing.
    void TearDown() override { delete m_shell.data(); }

    gui::App m_app;
    QPointer<gui::ShellWindow> m_shell;
};

TEST_F(ShellUtilities, WinCentre2PlacesAChildInTheOwnersMiddle) {
    auto* w = new gui::DataWindow(m_shell);
    w->SetSize(QSize(300, 200));
    w->Show();
    WINCENTRE2(w);
    EXPECT_EQ(w->Origin(), QPoint(345, 260));
    EXPECT_EQ(WINCENTRE(w), QPoint(345, 260));
}

TEST_F(ShellUtilities, WindowsOfTheApplicationCentreOnTheScreen) {
    auto* d = new gui::DialogWindow(nullptr, nullptr, false);
    d->SetSize(QSize(300, 200));
    WINCENTRE2(d);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Halves the screen and the window separately, so an odd screen size rounds down before the
    // window's half is taken off.
    const QPoint expected(screen.width() / 2 - 150, screen.height() / 2 - 100);
    EXPECT_EQ(d->Origin(), expected);
    EXPECT_EQ(WINCENTRE(d), expected);
    // Lower-left origin, y up: the window's top edge on the screen.
    EXPECT_EQ(d->frameGeometry().top(), screen.height() - expected.y() - 200);
    d->Destroy();
}

TEST_F(ShellUtilities, ChangeMyDialogGreysCloseAloneAsCataloguesAsk) {
    auto* w = new gui::DataWindow(m_shell);
    w->Show();
    // Only the first flag is set, and it governs closing; the minimise and maximise buttons must
    // survive.
    CHANGEMYDIALOG(w, true, false, false);
    EXPECT_FALSE(w->IsSystemCommandEnabled(gui::SystemCommand::kClose));
    EXPECT_TRUE(w->IsSystemCommandEnabled(gui::SystemCommand::kMinimise));
    gui::ChildFrame* frame = w->childFrame();
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QPointer<QWidget> alive(w);
    frame->close();
    // Delivers pending deletions at once. Without it a window wrongly queued for deletion by
    // close() would still be alive at the next check, and the test would pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive);

    CHANGEMYDIALOG(nullptr, true, true, true);  // no window: nothing happens
    auto* all = new gui::DataWindow(m_shell);
    CHANGEMYDIALOG(all, true, true, true);
    EXPECT_FALSE(all->childFrame()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(all->childFrame()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// The return values differ: ADDSTYLE gives the new style, SETSTYLE and DELETESTYLE the previous
// one. SETSTYLE also adds bits instead of replacing them: after 0x1, setting 0x2 leaves start |
// 0x3.
TEST_F(ShellUtilities, StyleFunctionsReturnNewOrPreviousStyle) {
    auto* w = new gui::DataWindow(m_shell);
    const quint32 start = GETSTYLE(w);
    EXPECT_EQ(ADDSTYLE(w, 0x1), start | 0x1);
    EXPECT_EQ(SETSTYLE(w, 0x2), start | 0x1);
    EXPECT_EQ(GETSTYLE(w), start | 0x3);
    EXPECT_EQ(DELETESTYLE(w, gui::Window::kMinimizeBox), start | 0x3);
    EXPECT_FALSE(w->childFrame()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(GETSTYLE(w), (start | 0x3) & ~gui::Window::kMinimizeBox);
}

// The dialog reaches the shell through the catalogue, two steps up. Asked about the shell itself
// the lookup gives null, so a window does not count as its own shell.
TEST_F(ShellUtilities, ShellWindowIsFoundUpTheOwnerChain) {
    auto* catalogue = new gui::DataWindow(m_shell);
    auto* dialog = new gui::DialogWindow(catalogue, nullptr, false);
    EXPECT_EQ(GETSHELLWINDOW(dialog), m_shell.data());
    EXPECT_EQ(GETSHELLWINDOW(catalogue), m_shell.data());
    EXPECT_EQ(GETSHELLWINDOW(m_shell), nullptr);
    dialog->Destroy();
}

TEST(FontList, AppendsEveryScalableFamilyEachTime) {
    // The list is global and each call appends to it without removing duplicates, so it has to
    // start empty for the second call to give exactly twice the first count.
    GFUENTES.clear();
    const int once = int(BUILDFONTLIST(nullptr).size());
    ASSERT_GT(once, 0);
    EXPECT_TRUE(GFUENTES.contains(QStringLiteral("DejaVu Sans")) ||
                GFUENTES.contains(QStringLiteral("Liberation Sans")));
    BUILDFONTLIST(nullptr);
    EXPECT_EQ(GFUENTES.size(), 2 * once);
    for (const QString& f : GFUENTES) EXPECT_LE(f.size(), 31);
    GFUENTES.clear();
}

TEST(GETSHELLFOLDER, MapsFolderNumbersOntoTheSystemsFolders) {
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables move to the temporary folder, because desktop settings under the
    // configuration folder can also redirect the user's folders. The checks below do not stop the
    // test on failure, so the restoring lines at the end are still reached.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));

    EXPECT_EQ(GETSHELLFOLDER(5, false), QString());  // missing, not to be created
    EXPECT_EQ(GETSHELLFOLDER(5, true), documents);   // created
    EXPECT_TRUE(QFileInfo(documents).isDir());
    EXPECT_EQ(GETSHELLFOLDER(5, false), documents);
    EXPECT_EQ(GETSHELLFOLDER(0x28, false), home.path());
    EXPECT_EQ(GETSHELLFOLDER(0x7f, true), QString());  // unknown number
    EXPECT_EQ(GETSHELLFOLDER(-1, true), QString());

    qputenv("HOME", previousHome);
    // qgetenv gives an empty value for a variable that was unset, so empty is restored as unset.
    if (previousConfig.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }
}

}  // namespace
