// A tab control with window pages: switching by click and by symbol, refusal, the events, the
// pages' end with their window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/mdi_client.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/tab_control.h"

namespace {

// The names tie the form to the code: Tabs() looks up TCOMIDADET, and a click on PBSIGUIENTE runs
// the method declared under that name.
const gui::DialogTemplate kPagedForm = {
    "PagedForm", "Paged", 300, 200, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {
        {105, "TABCONTROL", "TCOMIDADET", "", 4, 4, 290, 160, gui::kStyleNone},
        {106, "PUSHBUTTON", "PBSIGUIENTE", "&Siguiente", 4, 170, 60, 18},
    }};

// All pages share this template and are told apart by the name passed to Page.
const gui::DialogTemplate kPageForm = {
    "PageForm", "", 280, 140, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {
        {100, "SINGLELINEEDIT", "NCOMENSALES", "", 4, 4, 60, 14, gui::kStyleBorder},
    }};

// Events in the order they happened. Tests clear it just before they act, so entries left by
// showing the window in SetUp do not count.
QStringList g_log;

// A page that logs when it is exposed and when it ends, which is how the tests see page switches
// and lifetimes.
class Page : public gui::DataWindow {
public:
    Page(gui::Window* owner, const QString& name)
        : DataWindow(owner, &kPageForm), m_name(name) {}
    // Found by its declared method name, unlike OnEnd, which is an ordinary virtual override.
    QVariant EXPOSE(const QVariantList&) {
        g_log << QStringLiteral("EXPOSE ") + m_name;
        return {};
    }
    void OnEnd() override { g_log << QStringLiteral("END ") + m_name; }
    QString m_name;
};

// The window that owns the tab control and hears its events. It can veto a switch through
// m_refuse.
class Paged : public gui::DataWindow {
public:
    explicit Paged(gui::Window* owner) : DataWindow(owner, &kPagedForm) {
        for (const char* name : {"COMIDADET", "RESUMEN", "REPORTES"}) {
            const QString symbol = QString::fromLatin1(name);
            // The page's owner is this window, although the page is shown inside the tab control.
            // The first tab appended becomes the selected one.
            Tabs()->AppendTab(symbol, symbol.toLower(), new Page(this, symbol));
        }
    }
    gui::TabControl* Tabs() const {
        // Gives null if the control is missing or of another class; the first test asserts that it
        // is not.
        return qobject_cast<gui::TabControl*>(Control(QStringLiteral("TCOMIDADET")));
    }
    QVariant TABSELECTIONCHANGING(const QVariantList& args) {
        const gui::TabEvent* e = gui::TabEvent::From(args);
        g_log << QStringLiteral("CHANGING %1>%2").arg(e->FromSymbol, e->ToSymbol);
        // The returned value decides the switch: true lets it go ahead, false keeps the current
        // page.
        return !m_refuse;
    }
    QVariant TABSELECT(const QVariantList& args) {
        const gui::TabEvent* e = gui::TabEvent::From(args);
        g_log << QStringLiteral("SELECT ") + e->ToSymbol;
        return {};
    }
    void PBSIGUIENTE() {
        const QStringList symbols = Tabs()->Symbols();
        // Steps to the next tab and wraps: index 0 goes to 1, and index 2 goes to (2 + 1) % 3 = 0.
        // The 3 is the number of tabs appended in the constructor and must change with it.
        Tabs()->SelectTab(symbols.value((symbols.indexOf(Tabs()->GetSelectedTab()) + 1) % 3));
    }
    bool m_refuse = false;
};

// Binds event and button names to the handlers; without an entry here a handler would not be found
// by name. SetUp runs this before each test, so declaring the same classes again has to be
// harmless.
void Declare() {
    gui::DeclareClass<Page>(QStringLiteral("TESTPAGE"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("EXPOSE"), &Page::EXPOSE);
    gui::DeclareClass<Paged>(QStringLiteral("TESTPAGED"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("TABSELECTIONCHANGING"), &Paged::TABSELECTIONCHANGING)
        .Method(QStringLiteral("TABSELECT"), &Paged::TABSELECT)
        .Method(QStringLiteral("PBSIGUIENTE"), &Paged::PBSIGUIENTE);
}

class TabPages : public ::testing::Test {
protected:
    void SetUp() override {
        Declare();
        g_log.clear();
        m_shell = new gui::ShellWindow();
        m_shell->resize(900, 700);
        m_app.setMainWindow(m_shell);
        m_shell->show();
        // Activates the shell from code, so keyboard focus does not wait for the window system.
        QApplication::setActiveWindow(m_shell);
        m_window = new Paged(m_shell);
        m_window->Show();
    }
    // The paged window is not deleted here, since the shell owns it.
    void TearDown() override { delete m_shell.data(); }

    // Sends a real mouse click to the middle of the tab, which takes the user's route with its
    // question to the window. SelectTab takes the other route and does not ask.
    void ClickTab(int index) {
        QTabBar* bar = m_window->Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    gui::App m_app;
    QPointer<gui::ShellWindow> m_shell;
    QPointer<Paged> m_window;
};

TEST_F(TabPages, PagesLiveInTheTabControlNotInTheClientArea) {
    gui::TabControl* tabs = m_window->Tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->Symbols(), (QStringList{QStringLiteral("COMIDADET"), QStringLiteral("RESUMEN"),
                                            QStringLiteral("REPORTES")}));
    // The shell counts the paged window as its one child; the three pages must not appear as
    // windows of their own.
    EXPECT_EQ(m_shell->Children(), QList<gui::Window*>{m_window.data()});
    // Symbols are looked up without regard to case, here "comidadet" for COMIDADET.
    gui::Window* first = tabs->GetPage(QStringLiteral("comidadet"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(tabs->isAncestorOf(first->widget()));
    // A page has no separate frame around it, as it sits directly in the tab control.
    EXPECT_EQ(first->frame(), first->widget());
    EXPECT_EQ(first->owner(), m_window.data());
    EXPECT_EQ(tabs->GetSelectedTab(), QStringLiteral("COMIDADET"));
    EXPECT_EQ(tabs->GetSelectedPage(), first);
    EXPECT_TRUE(tabs->SetCaption(QStringLiteral("COMIDADET"), QStringLiteral("Desayuno")));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Desayuno"));
    // "resumen" equals the existing RESUMEN once case is ignored, so the duplicate is refused.
    EXPECT_FALSE(tabs->AppendTab(QStringLiteral("resumen"), QStringLiteral("x"),
                                 new Page(m_window, QStringLiteral("DUP"))));
}

TEST_F(TabPages, ClickAsksTheWindowSwitchesTellsItAndExposesThePage) {
    g_log.clear();
    ClickTab(1);
    // The order matters to handlers: the question comes before anything changes, and the new page
    // is already exposed when TABSELECT arrives.
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("CHANGING COMIDADET>RESUMEN"),
                                  QStringLiteral("EXPOSE RESUMEN"),
                                  QStringLiteral("SELECT RESUMEN")}));
    EXPECT_EQ(m_window->Tabs()->GetSelectedTab(), QStringLiteral("RESUMEN"));
    // A click on the selected tab changes nothing.
    g_log.clear();
    ClickTab(1);
    EXPECT_TRUE(g_log.isEmpty());
}

TEST_F(TabPages, TheWindowMayRefuseToLeaveAPage) {
    m_window->m_refuse = true;
    g_log.clear();
    ClickTab(2);
    // After a refusal neither EXPOSE nor SELECT follows the question.
    EXPECT_EQ(g_log, QStringList{QStringLiteral("CHANGING COMIDADET>REPORTES")});
    EXPECT_EQ(m_window->Tabs()->GetSelectedTab(), QStringLiteral("COMIDADET"));
    // The keyboard asks too.
    m_window->Tabs()->tabBar()->setFocus();
    // Right would move from COMIDADET to RESUMEN, so an unchanged selection shows that the refusal
    // held for keys as well.
    QTest::keyClick(m_window->Tabs()->tabBar(), Qt::Key_Right);
    EXPECT_EQ(m_window->Tabs()->GetSelectedTab(), QStringLiteral("COMIDADET"));
}

TEST_F(TabPages, SelectBySymbolSwitchesWithoutAskingAndExposesEachShowing) {
    g_log.clear();
    // The button's handler calls SelectTab, so this click switches by symbol: the page is exposed,
    // but neither CHANGING nor SELECT is logged.
    QTest::mouseClick(qobject_cast<QWidget*>(m_window->Control(QStringLiteral("PBSIGUIENTE"))),
                      Qt::LeftButton);
    EXPECT_EQ(m_window->Tabs()->GetSelectedTab(), QStringLiteral("RESUMEN"));
    EXPECT_TRUE(m_window->Tabs()->SelectTab(QStringLiteral("reportes")));
    // An unknown symbol returns false and leaves both the selection and the log alone.
    EXPECT_FALSE(m_window->Tabs()->SelectTab(QStringLiteral("NINGUNA")));
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("EXPOSE RESUMEN"),
                                  QStringLiteral("EXPOSE REPORTES")}));
    // Hiding and showing the window shows the selected page again.
    g_log.clear();
    // Hiding the tab control is enough. When it returns, the selected page is exposed again and
    // the other pages stay silent.
    m_window->Tabs()->hide();
    m_window->Tabs()->show();
    EXPECT_EQ(g_log, QStringList{QStringLiteral("EXPOSE REPORTES")});
}

TEST_F(TabPages, PagesEndOnceWithTheirWindow) {
    g_log.clear();
    m_window->Destroy();
    // Deferred deletes normally wait for the event loop, which does not run inside a test, so they
    // are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_window.isNull());
    // One END per page, in tab order; a page ended both by the tab control and by its owner would
    // appear twice.
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("END COMIDADET"), QStringLiteral("END RESUMEN"),
                                  QStringLiteral("END REPORTES")}));
}

}  // namespace
