#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "data/shared_servers.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/data_window.h"
#include "platform/gui/menu.h"
#include "shell/change_my_dialog.h"
#include "shell/datos_grales.h"
#include "shell/help_about.h"
#include "shell/standard_shell_menu.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"
#include "test_support.h"

namespace {

// A stand-in for a catalogue window, registered under a catalogue's class name: it carries
// the second menu and greys Close, as the catalogue windows do.
template <int kTag>
class FakeCatalogue : public gui::DataWindow {
public:
    explicit FakeCatalogue(gui::Window* owner) : gui::DataWindow(owner) {
        SetMenu(std::make_unique<STANDARDSHELLMENU>());
        CHANGEMYDIALOG(this, true, false, false);
        SetSize(QSize(300, 200));
        // Each tag makes its own class with its own counter, so a new recipe window does not raise
        // the count for meals. The counters are not reset between tests, which is why tests
        // compare against a value read beforehand.
        ++s_created;
    }
    static inline int s_created = 0;
};

using Recipes = FakeCatalogue<1>;
using Suppliers = FakeCatalogue<2>;
using Prices = FakeCatalogue<3>;
using Meals = FakeCatalogue<4>;

// The ingredient window: created with its editable flag (the personal catalogue).
class Ingredients : public gui::DataWindow {
public:
    Ingredients(gui::Window* owner, bool editable) : gui::DataWindow(owner) {
        SetMenu(std::make_unique<STANDARDSHELLMENU>());
        // Records the flag of each window made, so the list shows both how many were created and
        // in which mode.
        s_editable << editable;
    }
    static inline QList<bool> s_editable;
};

QStringList g_opened;

// Starts a program for each test and leaves its main window in m_main. That pointer is a plain
// one: after a test has closed the main window it must ask m_program.shell() instead.
class ShellWindowTest : public ::testing::Test {
protected:
    // Declared for each test, after the started program has declared the real windows.
    static void DeclareFakes() {
        gui::DeclareClass<Recipes>(QStringLiteral("PRECETAS"), QStringLiteral("DATAWINDOW"))
            .Creatable();
        gui::DeclareClass<Suppliers>(QStringLiteral("PPROVEEDORES"), QStringLiteral("DATAWINDOW"))
            .Creatable();
        gui::DeclareClass<Prices>(QStringLiteral("PRECIOS"), QStringLiteral("DATAWINDOW"))
            .Creatable();
        gui::DeclareClass<Meals>(QStringLiteral("PCOMIDAS"), QStringLiteral("DATAWINDOW"))
            .Creatable();
        // Unlike the others, this class is created with an extra bool, which reaches the
        // constructor as the editable flag.
        gui::DeclareClass<Ingredients>(QStringLiteral("INGREDIENTES"),
                                       QStringLiteral("DATAWINDOW"))
            .CreatableWith<bool>();
    }

    void SetUp() override {
        DeclareFakes();
        m_program.Start();
        if (DATOSGRALES* general = m_program.app().firstStartWindow()) general->Destroy();
        DrainEvents();
        m_main = m_program.shell();
        ASSERT_NE(m_main, nullptr);
        // Qt matches window shortcuts against the active window, so the key clicks in the tests
        // need this.
        QApplication::setActiveWindow(m_main);
    }

    gui::Routed Choose(gui::Menu* menu, int id) { return menu->Choose(id); }
    // The slots point at plain widgets; this turns one back into the window that the tests compare
    // and command.
    gui::Window* Slot(const QPointer<QWidget>& slot) { return gui::Window::Of(slot.data()); }
    int ChildrenOf(const QString& className) {
        int n = 0;
        // The comparison gives 1 or 0, so the sum counts the children with that class name.
        for (gui::Window* w : m_main->Children()) n += w->className() == className;
        return n;
    }

    StartedProgram m_program;
    STANDARDSHELLWINDOW* m_main = nullptr;
};

// Opens the recipes by key and then by menu item: the creation count rises by one only, since the
// second command finds the slot filled. Once the window is destroyed the slot is null, and the
// same item makes a second window, so the count ends at two more than before.
TEST_F(ShellWindowTest, AnOpenerShowsOneWindowUntilItsTerminateButtonEndsIt) {
    const int before = Recipes::s_created;
    QTest::keyClick(m_main, Qt::Key_R, Qt::ControlModifier);
    gui::Window* first = Slot(m_main->ORECETAS);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner(), m_main);
    m_main->menu()->Item(26683)->trigger();  // "&Recetas" again: the same window
    EXPECT_EQ(Slot(m_main->ORECETAS), first);
    EXPECT_EQ(Recipes::s_created, before + 1);
    EXPECT_EQ(m_main->ActiveChild(), first);

    first->Destroy();  // the window's own terminate button
    DrainEvents();
    EXPECT_EQ(m_main->ORECETAS, nullptr);
    m_main->menu()->Item(26683)->trigger();
    ASSERT_NE(Slot(m_main->ORECETAS), nullptr);
    EXPECT_EQ(Recipes::s_created, before + 2);
}

TEST_F(ShellWindowTest, SlotsEmptyWhenTheirWindowGoesAnyOtherWay) {
    m_main->PPROVEEDORES();
    QPointer<QWidget> window = m_main->OPROVEEDORES;
    ASSERT_NE(window, nullptr);
    // Deletes the frame directly instead of calling Destroy, so the slot has to empty without the
    // window's usual way of ending.
    delete gui::Window::Of(window.data())->frame();
    EXPECT_EQ(m_main->OPROVEEDORES, nullptr);
}

// Contrast with the slot commands: two picks of the same item give two windows, and both stay
// children of the main window.
TEST_F(ShellWindowTest, PerPickCommandsMakeANewWindowEachTime) {
    const int before = Meals::s_created;
    EXPECT_EQ(Choose(m_main->menu(), 26690), gui::Routed::kCreated);  // "Define Comidas"
    EXPECT_EQ(Choose(m_main->menu(), 26690), gui::Routed::kCreated);
    EXPECT_EQ(Meals::s_created, before + 2);
    EXPECT_EQ(ChildrenOf(QStringLiteral("PCOMIDAS")), 2);

    Choose(m_main->menu(), 26693);  // "&Datos Generales"
    Choose(m_main->menu(), 26693);
    EXPECT_EQ(ChildrenOf(QStringLiteral("DATOSGRALES")), 2);
}

// Tells two kinds of nothing apart. The first item finds neither a window class nor a method and
// reports kNothing; the second reports kReceiver because its opener method ran, although no window
// came of it.
TEST_F(ShellWindowTest, CommandsWithoutAWindowOrMethodDoNothing) {
    const QList<gui::Window*> before = m_main->Children();
    EXPECT_EQ(Choose(m_main->menu(), 26698), gui::Routed::kNothing);  // "C&ompactar"
    // Catalogue classes that are not registered: the opener runs and makes nothing.
    EXPECT_EQ(Choose(m_main->menu(), 26689), gui::Routed::kReceiver);  // "Pro&gramación Semanal"
    EXPECT_EQ(m_main->OSEMANAL, nullptr);
    DrainEvents();
    // Compares the window pointers themselves, so a child replaced by another would show as well
    // as one added or lost.
    EXPECT_EQ(m_main->Children(), before);
    EXPECT_TRUE(m_program.notifier().entries().empty());
}

// Two menus define different accelerators, and only those of the shown menu may act. Ctrl+O fails
// while the main menu is up and works once a supplier window brings its own menu; Ctrl+E fails in
// that second state.
TEST_F(ShellWindowTest, EachAcceleratorWorksWhileItsMenuIsShown) {
    QTest::keyClick(m_main, Qt::Key_O, Qt::ControlModifier);  // the second menu's: nothing
    EXPECT_EQ(m_main->ORECETAS, nullptr);

    m_main->PPROVEEDORES();
    gui::Window* suppliers = Slot(m_main->OPROVEEDORES);
    ASSERT_EQ(m_main->ActiveChild(), suppliers);
    // The frame's menu follows the active child, which is what switches the set of accelerators.
    EXPECT_EQ(m_main->shownMenu(), suppliers->menu());
    QTest::keyClick(suppliers->widget(), Qt::Key_E, Qt::ControlModifier);  // main menu's
    EXPECT_EQ(m_main->OPRECIOS, nullptr);
    QTest::keyClick(suppliers->widget(), Qt::Key_O, Qt::ControlModifier);
    gui::Window* recipes = Slot(m_main->ORECETAS);
    ASSERT_NE(recipes, nullptr);
    EXPECT_EQ(recipes->owner(), m_main);  // the main window's slot holds it

    // "Pre&cios" of the second menu opens the price window through the main window.
    Choose(recipes->menu(), 26652);
    ASSERT_NE(m_main->OPRECIOS, nullptr);
    m_main->menu()->Item(26685)->trigger();  // Ingredientes &Personales
    gui::Window* personal = Slot(m_main->OPINGREDIENTES);
    ASSERT_NE(personal, nullptr);
    EXPECT_EQ(personal->Caption(), QStringLiteral(u"Catálogo Personal de Ingredientes"));
    // The shipped catalogue is the same class without the flag.
    Ingredients::s_editable.clear();
    // The list was just emptied, so two calls that leave a single false in it prove that the
    // second call created nothing.
    m_main->INGREDIENTES();
    m_main->MODIFICAINGRED();  // shows the open one again
    EXPECT_EQ(Ingredients::s_editable, QList<bool>{false});
    // Both windows are of one class, yet each has its own slot, so the personal and the shipped
    // catalogue can be open together.
    EXPECT_NE(m_main->OINGREDIENTES, m_main->OPINGREDIENTES);
}

TEST_F(ShellWindowTest, ToolbarButtonsSendTheirItemsCommands) {
    QToolBar* bar = m_main->toolBar();
    ASSERT_NE(bar, nullptr);
    QStringList titles, tips;
    for (QAction* a : bar->actions()) {
        titles << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // Separators have no command, so they count in titles but not in tips or in the icon
        // check.
        if (!a->isSeparator()) tips << a->toolTip();
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull());
        }
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Recetas"), QStringLiteral("-"),
                                   QStringLiteral("Ingredientes"),
                                   QStringLiteral("Ing. Personales"), QStringLiteral(u"Menús"),
                                   QStringLiteral("Precios"), QStringLiteral("Proveedores"),
                                   QStringLiteral("Prog. Semanal")}));
    // The short button text and the tip differ: "Prog. Semanal" is spelled out in the tip.
    EXPECT_EQ(tips.last(), QStringLiteral(u"Programación Semanal"));
    // The separator takes index 1, which puts "Precios" at 5: Recetas 0, separator 1, Ingredientes
    // 2, Ing. Personales 3, Menús 4.
    bar->actions()[5]->trigger();  // "Precios"
    EXPECT_NE(m_main->OPRECIOS, nullptr);
    // The neighbouring button's slot stays empty, so the trigger ran just its own command.
    EXPECT_EQ(m_main->OPROVEEDORES, nullptr);
}

// The command is picked in a child's menu and answered by that child's owner, hence kOwner. Three
// windows go, the list and the slots checked here empty with them, and no message is shown.
TEST_F(ShellWindowTest, CloseAllEndsEveryCatalogueWindowWithNothingToAsk) {
    m_main->PRECETAS();
    m_main->PPROVEEDORES();
    m_main->PRECIOS();
    EXPECT_EQ(m_main->GETCHILDWINDOWS().size(), 3);
    gui::Menu* second = Slot(m_main->OPRECIOS)->menu();
    EXPECT_EQ(second->Choose(26660), gui::Routed::kOwner);  // "Cierra &Todas"
    DrainEvents();
    EXPECT_TRUE(m_main->Children().isEmpty());
    EXPECT_TRUE(m_main->GETCHILDWINDOWS().isEmpty());
    EXPECT_TRUE(m_main->ORECETAS.isNull());
    EXPECT_TRUE(m_main->OPRECIOS.isNull());
    // With no children left there is nothing that could refuse, so the call still reports success.
    EXPECT_TRUE(m_main->CLOSEALLCHILDREN());
    EXPECT_TRUE(m_program.notifier().entries().empty());
}

// Uses the list calls directly, without the opener commands, so the windows in the list are just
// the ones added here.
TEST_F(ShellWindowTest, ChildWindowListAddsRemovesAndBroadcasts) {
    static QStringList received;
    // Declares the class under the same name again, now with a method that receives broadcasts.
    // The handler captures nothing, so it can reach received only because that is static.
    gui::DeclareClass<Prices>(QStringLiteral("PRECIOS"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("RECEIVEBROADCASTMESSAGE"),
                [](Prices& w, const QVariantList& args) {
                    received << w.Caption() + QLatin1Char(':') + args.value(0).toString();
                    return QVariant();
                });
    auto* a = new Prices(m_main);
    a->SetCaption(QStringLiteral("a"));
    auto* b = new Prices(m_main);
    b->SetCaption(QStringLiteral("b"));
    m_main->ADDCHILDWINDOW(a);
    m_main->ADDCHILDWINDOW(b);
    m_main->DELETECHILDWINDOW(m_main);  // not in the list: nothing changes
    EXPECT_EQ(m_main->GETCHILDWINDOWS(), (QList<gui::Window*>{a, b}));
    // The window passed first is the sender and is left out: of a and b, only b records the text.
    m_main->BROADCASTMESSAGE(a, QStringLiteral("hola"), 2);
    EXPECT_EQ(received, QStringList{QStringLiteral("b:hola")});
    // Returns how many windows it dealt with, here the two in the list.
    EXPECT_EQ(m_main->MINIALLCHILDREN(), 2);
    m_main->DELETECHILDWINDOW(a);
    EXPECT_EQ(m_main->GETCHILDWINDOWS(), QList<gui::Window*>{b});
}

// The item has a different number in each menu, 26700 and 26654, but both must lead to the same
// printer request, so two requests are recorded.
TEST_F(ShellWindowTest, PrinterSetupOfEitherMenuAsksForThePrinter) {
    Choose(m_main->menu(), 26700);
    m_main->PPROVEEDORES();
    Choose(Slot(m_main->OPROVEEDORES)->menu(), 26654);
    ASSERT_EQ(m_program.prompter().requests().size(), 2u);
    for (const auto& r : m_program.prompter().requests()) {
        EXPECT_EQ(r.kind, notify::FileRequest::Kind::kPrinterSetup);
    }
}

TEST_F(ShellWindowTest, AboutOpensModallyFromEitherMenu) {
    int shown = 0;
    // Choose does not return while the dialog is open, so the click on OK is queued first. The
    // zero timer fires inside the dialog's own event loop, finds the dialog as the active modal
    // widget and ends it.
    auto pressOkLater = [&shown] {
        QTimer::singleShot(0, [&shown] {
            auto* about = dynamic_cast<HELPABOUT*>(QApplication::activeModalWidget());
            ASSERT_NE(about, nullptr);
            ++shown;
            QTest::mouseClick(qobject_cast<QPushButton*>(about->Control(QStringLiteral("PUSHBUTTON1"))),
                              Qt::LeftButton);
        });
    };
    pressOkLater();
    EXPECT_EQ(Choose(m_main->menu(), 26704), gui::Routed::kCreated);
    m_main->PPROVEEDORES();
    pressOkLater();
    EXPECT_EQ(Choose(Slot(m_main->OPROVEEDORES)->menu(), 26662), gui::Routed::kCreated);
    // One count for each menu shows that both dialogs really opened and were answered by the
    // queued click.
    EXPECT_EQ(shown, 2);
}

TEST_F(ShellWindowTest, DroppedFilesThatExistGoToTheOpener) {
    static QStringList opened;
    // Takes the place of the method that opens a file, so the test sees the names handed over
    // without opening anything.
    gui::ClassRegistry::Instance().DeclareMethod(
        QStringLiteral("STANDARDSHELLWINDOW"), QStringLiteral("DOOPENFILE"),
        [](gui::Window&, const QVariantList& args) {
            opened << QFileInfo(args.value(0).toString()).fileName();
            return QVariant();
        });
    // Two of the names are tables that the first start created; the one between them does not
    // exist and must be skipped without stopping the rest.
    m_main->DROP({m_program.File(QStringLiteral("Personal.DBF")),
                  m_program.File(QStringLiteral("missing.dbf")),
                  m_program.File(QStringLiteral("RecCateg.Dbf"))});
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Personal.DBF"), QStringLiteral("RecCateg.Dbf")}));
}

TEST_F(ShellWindowTest, TheFirstStartWindowsCommandsReachTheMainWindowsSlots) {
    // The general-data window of a first start belongs to the application, not the main
    // window; its catalogue commands still fill the main window's slots.
    auto* general = new DATOSGRALES(nullptr);
    general->Show();
    ASSERT_EQ(m_main->ActiveChild(), general);
    // The accelerator belongs to the menu that this window brings, not to the main menu.
    QTest::keyClick(general, Qt::Key_O, Qt::ControlModifier);
    gui::Window* recipes = Slot(m_main->ORECETAS);
    ASSERT_NE(recipes, nullptr);
    EXPECT_EQ(recipes->owner(), m_main);
    // It has no owner that would end it along with the main window, so the test ends it here.
    general->Destroy();
}

TEST_F(ShellWindowTest, ClosingTheMainWindowEndsItsChildrenAndClosesTheTables) {
    m_main->PRECETAS();
    m_main->PPROVEEDORES();
    Choose(m_main->menu(), 26693);
    // A separate guarded pointer, because the slot itself disappears with the main window.
    QPointer<QWidget> recipes = m_main->ORECETAS;
    EXPECT_EQ(Choose(m_main->menu(), 26702), gui::Routed::kReceiver);  // "&Salida"
    DrainEvents();
    EXPECT_EQ(recipes, nullptr);
    // From here on m_main points at a window that is gone, so the checks use the program and the
    // global table pointers.
    EXPECT_EQ(m_program.shell(), nullptr);
    EXPECT_EQ(GDBGENERAL, nullptr);
    EXPECT_EQ(GDBINGRED, nullptr);
    EXPECT_EQ(GDBPERSONAL, nullptr);
    EXPECT_EQ(GDBCATEGORIAS, nullptr);
    // An exclusive open succeeds only when nobody else holds the table, so this proves that the
    // files were really released and not just the pointers cleared.
    xbase::DbServer general;
    EXPECT_TRUE(general.Open(m_program.File(QStringLiteral("TalvenoraSA.DBF")),
                             xbase::DbServer::Share::kExclusive)
                    .ok());
}

}  // namespace
