/*
 * Follows a menu from its static table to the command that runs. A table lists popups with their
 * items, accelerators and toolbar buttons, and the last two refer to an item by its id. The shell
 * has a menu of its own, but shows the active child's menu instead when that child has one, and
 * the accelerators change along with it. MenuShell logs the commands that arrive, so the tests can
 * tell a key that works from one that is ignored.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTime>
#include <QToolBar>

#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/data_window.h"
#include "platform/gui/menu.h"
#include "platform/gui/shell_window.h"

namespace {

QStringList g_log;

class MenuShell : public gui::ShellWindow {
public:
    MenuShell() = default;
    void OPENRECIPES() { g_log << QStringLiteral("OPENRECIPES"); }
    void QUIT() { g_log << QStringLiteral("QUIT"); }
};

// An empty entry is a separator, both in the popup and in the toolbar. The key after the tab in a
// caption is text to show; the key that triggers is the one paired with the id further down, so
// the two have to be kept in step by hand. No class here has a method for item 103, which gives
// the case of a command that nobody takes.
const gui::MenuTable kMainMenu = {
    "MainMenu",
    {
        {"&Archivo", "FILE",
         {
             {101, "&Recetas\tCTRL+R", "OPENRECIPES", "Abre el catálogo de recetas"},
             {},
             {102, "&Salida\tALT+F4", "QUIT", "Salir"},
             {103, "C&ompactar", "ARCHIVO_COMPACTAR", nullptr},
         }},
    },
    {{"Ctrl+R", 101}, {"Alt+F4", 102}},
    {{2, 101, "Recetas", "Recetas"}, {}, {9, 102, "Salida", "Salir del programa"}},
};

// Ctrl+O runs the same command that Ctrl+R runs in the main menu, so a single OPENRECIPES in the
// log shows that just one of the two keys was live. The closing true marks the popup that gets the
// list of open windows.
const gui::MenuTable kSecondMenu = {
    "SecondMenu",
    {
        {"&Archivo", "FILE", {{201, "R&ecetas\tCTRL+O", "OPENRECIPES", nullptr}}},
        {"Ve&ntana", "WINDOW", {{202, "&Cascada", "WINDOWCASCADE", nullptr}}, nullptr, true},
    },
    {{"Ctrl+O", 201}},
    {},
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool declared = false;
        if (!declared) {
            declared = true;
            gui::DeclareClass<MenuShell>(QStringLiteral("MENUSHELL"), QStringLiteral("SHELLWINDOW"))
                .Method(QStringLiteral("OPENRECIPES"), &MenuShell::OPENRECIPES)
                .Method(QStringLiteral("QUIT"), &MenuShell::QUIT);
        }
        g_log.clear();
        m_shell = new MenuShell();
        m_shell->resize(990, 720);
        // The shell is passed as the receiver of this menu's commands. OpenChild passes none and
        // leaves the link to the child to SetMenu.
        m_shell->SetMenu(std::make_unique<gui::Menu>(kMainMenu, m_shell));
        m_shell->EnableStatusBar(true);
        m_app.setMainWindow(m_shell);
        m_shell->show();
        // Qt delivers shortcuts only to the active window, so the key tests would log nothing
        // without this.
        QApplication::setActiveWindow(m_shell);
    }
    void TearDown() override { delete m_shell.data(); }

    QStringList MenuBarTitles() const {
        QStringList titles;
        for (QAction* a : m_shell->menuBar()->actions()) titles << a->text();
        return titles;
    }
    // A null table leaves the child without a menu, so the shell goes on showing its own. Show
    // also makes the new window the active child, which the menu tests depend on.
    gui::DataWindow* OpenChild(const gui::MenuTable* table, const QString& caption) {
        auto* w = new gui::DataWindow(m_shell);
        w->SetCaption(caption);
        if (table) w->SetMenu(std::make_unique<gui::Menu>(*table));
        w->SetSize(QSize(300, 200));
        w->Show();
        return w;
    }

    gui::App m_app;
    QPointer<MenuShell> m_shell;
};

TEST_F(MenuTest, MainMenuItemsCarryCaptionsCommandsAndStatusTexts) {
    EXPECT_EQ(MenuBarTitles(), QStringList{QStringLiteral("&Archivo")});
    gui::Menu* menu = m_shell->menu();
    QAction* recetas = menu->Item(101);
    ASSERT_NE(recetas, nullptr);
    EXPECT_EQ(recetas->text(), QStringLiteral("&Recetas\tCTRL+R"));
    EXPECT_EQ(menu->ItemByCommand(QStringLiteral("quit")), menu->Item(102));
    // Three items and one separator make four actions, so positions in the popup do not match
    // positions among the items.
    EXPECT_EQ(menu->popups()[0]->actions().size(), 4);  // the separator included
    EXPECT_TRUE(menu->popups()[0]->actions()[1]->isSeparator());

    // Sends the item's status text to the shell as a hover over the item would, with no need to
    // open the menu.
    recetas->showStatusText(m_shell);
    EXPECT_EQ(m_shell->StatusText(), QStringLiteral("Abre el catálogo de recetas"));

    recetas->trigger();
    EXPECT_EQ(g_log, QStringList{QStringLiteral("OPENRECIPES")});
    EXPECT_EQ(menu->Choose(103), gui::Routed::kNothing);
}

TEST_F(MenuTest, AcceleratorsOfTheShownMenuAreTheOnesThatWork) {
    QTest::keyClick(m_shell, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(m_shell, Qt::Key_O, Qt::ControlModifier);  // the second menu's: nothing
    EXPECT_EQ(g_log, QStringList{QStringLiteral("OPENRECIPES")});

    gui::DataWindow* child = OpenChild(&kSecondMenu, QStringLiteral("Proveedores"));
    ASSERT_EQ(m_shell->ActiveChild(), child);
    EXPECT_EQ(m_shell->shownMenu(), child->menu());
    EXPECT_EQ(MenuBarTitles(), (QStringList{QStringLiteral("&Archivo"), QStringLiteral("Ve&ntana")}));
    g_log.clear();
    // Ctrl+O goes from the child up its owner chain to the main window's method.
    QTest::keyClick(child, Qt::Key_O, Qt::ControlModifier);
    // The log must hold one entry after both keys: Ctrl+O reached the shell's method and Ctrl+R,
    // known only to the hidden main menu, did nothing.
    QTest::keyClick(child, Qt::Key_R, Qt::ControlModifier);  // the main menu's: nothing now
    EXPECT_EQ(g_log, QStringList{QStringLiteral("OPENRECIPES")});

    // A child without a menu of its own shows the main menu and its accelerators.
    gui::DataWindow* plain = OpenChild(nullptr, QStringLiteral("Categorías"));
    ASSERT_EQ(m_shell->ActiveChild(), plain);
    EXPECT_EQ(m_shell->shownMenu(), m_shell->menu());
    g_log.clear();
    QTest::keyClick(plain, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(g_log, QStringList{QStringLiteral("OPENRECIPES")});

    // Back to the child with the second menu, then it ends: the main menu returns.
    child->Show();
    // Showing a child that is already open activates it again, and its menu comes back with it.
    EXPECT_EQ(m_shell->shownMenu(), child->menu());
    child->Destroy();
    plain->Destroy();
    // Both children are only marked for deletion until this point. The DeferredDelete events go
    // first, then the remaining events are processed, so that the shell has settled on its own
    // menu before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_shell->shownMenu(), m_shell->menu());
    EXPECT_EQ(MenuBarTitles(), QStringList{QStringLiteral("&Archivo")});
}

TEST_F(MenuTest, ToolbarButtonsSendTheirItemsCommands) {
    QToolBar* bar = m_shell->toolBar();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    // Two buttons and the separator between them, which also takes an index: the second button is
    // actions[2].
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Recetas"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->toolTip(), QStringLiteral("Salir del programa"));
    actions[2]->trigger();
    EXPECT_EQ(g_log, QStringList{QStringLiteral("QUIT")});
    EXPECT_GT(m_shell->ToolBarHeight(), 0);
}

TEST_F(MenuTest, WindowListShowsTheOpenChildrenAndActivatesThePickedOne) {
    gui::DataWindow* a = OpenChild(&kSecondMenu, QStringLiteral("Recetas"));
    gui::DataWindow* b = OpenChild(&kSecondMenu, QStringLiteral("Menús"));
    ASSERT_EQ(m_shell->ActiveChild(), b);
    gui::Menu* menu = b->menu();
    // The popup is never opened in this test, so the list is filled by an explicit call.
    menu->RefreshWindowList();
    QMenu* window = menu->popups()[1];
    QStringList texts;
    for (QAction* act : window->actions()) texts << act->text();
    // The empty string is the separator between the fixed item and the windows. The numbers follow
    // the order of opening, not of activation: b is active yet comes second.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Cascada"), QString(),
                                  QStringLiteral("&1 Recetas"), QStringLiteral("&2 Menús")}));
    // Index 2 is the first window, after the fixed item and the separator. Window b is active
    // until now, so the check proves that the pick has switched to a.
    window->actions()[2]->trigger();
    EXPECT_EQ(m_shell->ActiveChild(), a);
}

TEST_F(MenuTest, StatusBarClockShowsTheTimeOfDay) {
    // The time is passed in, so the result does not hang on the real clock; single digits in all
    // three parts show the padding with zeros.
    m_shell->UpdateClock(QTime(9, 5, 7));
    EXPECT_EQ(m_shell->ClockText(), QStringLiteral("09:05:07"));
}

}  // namespace
