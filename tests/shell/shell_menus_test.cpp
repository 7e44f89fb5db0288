/*
 * Compares the program's two menus with literal tables of what they must contain. ExpectItems
 * finds actions by number and checks the caption, command name and status text, while PopupTexts
 * reads a popup in display order to place the separators. Shortcuts and toolbar buttons refer to
 * items by the same numbers, so a renumbered item has to be changed in every table here. The menus
 * are built without a window, and commands are compared by name but not run.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "platform/gui/menu.h"
#include "shell/empty_shell_menu.h"
#include "shell/standard_shell_menu.h"

namespace {

// One expected menu item. The command is compared with the action's object name, and the id is the
// number under which the menu finds the action.
struct ItemCase {
    int id;
    const char* caption;
    const char* command;
    const char* statusText;  // "" for none
};

// Every item of a popup, in order, with separators as "-".
QStringList PopupTexts(const QMenu* popup) {
    QStringList texts;
    // Separators are entries too, so sizes and positions taken from this list include them.
    for (QAction* a : popup->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// Items are looked up by id, so the order of the cases does not matter and the popup that holds an
// item is not checked. Captions and status texts are read as UTF-8 because of their accents. A
// missing item ends this helper at once, before its null pointer could be used, but the calling
// test goes on.
void ExpectItems(const gui::Menu& menu, const std::vector<ItemCase>& cases) {
    for (const ItemCase& c : cases) {
        QAction* a = menu.Item(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.id;
        EXPECT_EQ(a->objectName(), QLatin1String(c.command)) << c.id;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.statusText)) << c.id;
    }
}

// The text after the tab in a caption is only the shortcut shown beside the item. The shortcuts
// that work come from the accelerator table, which the next test compares.
TEST(EMPTYSHELLMENU, ItemsCarryTheirIdsCaptionsCommandsAndStatusTexts) {
    EMPTYSHELLMENU menu;
    ASSERT_EQ(menu.popups().size(), 2);
    EXPECT_EQ(menu.popups()[0]->title(), QStringLiteral("&Archivo"));
    EXPECT_EQ(menu.popups()[1]->title(), QStringLiteral("Ay&uda"));
    ExpectItems(menu, {
        {26683, "&Recetas\tCTRL+R", "PRECETAS", "Abre el catálogo de recetas"},
        {26684, "&Ingredientes\tCTRL+I", "INGREDIENTES", ""},
        {26685, "Ingredientes &Personales\tCTRL+P", "MODIFICAINGRED", ""},
        {26686, "&Menús\tCTRL+M", "PANTMENU", ""},
        {26687, "Pro&veedores", "PPROVEEDORES", ""},
        {26688, "Pr&ecios\tCTRL+E", "PRECIOS", ""},
        {26689, "Pro&gramación Semanal", "SEMANAL", ""},
        {26690, "Define Comidas", "PCOMIDAS", ""},
        {26691, "Define Categorías de Recetas", "PCATEGORIAS", ""},
        {26693, "&Datos Generales", "DATOSGRALES", ""},
        {26696, "Respaldo de la In&formación", "RESPALDO", ""},
        {26697, "Regenera I&ndices", "REGENERAINDICES", ""},
        {26698, "C&ompactar", "ARCHIVO_COMPACTAR", "Compactar los archivos para su envío"},
        {26700, "&Configurar Impresora", "FILEPRINTERSETUP",
         "Seleccionar las opciones de impresión"},
        {26702, "&Salida\tALT+F4", "FILEEXIT", "Salir"},
        {26704, "&Acerca de...", "HELPABOUT", "Acerca de la Aplicación"},
    });
    // Separators after the category item, the general data, the maintenance commands and
    // the printer set-up.
    const QStringList file = PopupTexts(menu.popups()[0]);
    // Fifteen items and four separators make 19. Nine items fill positions 0 to 8, the general
    // data stand at 10, the three maintenance commands at 12 to 14, the printer set-up at 16 and
    // the exit at 18, which leaves 9, 11, 15 and 17. The size is asserted first because the loop
    // indexes the list.
    ASSERT_EQ(file.size(), 19);
    for (int i : {9, 11, 15, 17}) EXPECT_EQ(file[i], QStringLiteral("-")) << i;
}

TEST(EMPTYSHELLMENU, AcceleratorsAndToolbarNameTheMenuItems) {
    EMPTYSHELLMENU menu;
    const auto& accelerators = menu.table().accelerators;
    // Order matters: entry i is compared both with the shortcut object i and with entry i of the
    // menu's table. "Ctrl+E" goes to 26688, since 26687 has no shortcut.
    const std::vector<std::pair<QString, int>> expected = {
        {QStringLiteral("Ctrl+R"), 26683}, {QStringLiteral("Ctrl+I"), 26684},
        {QStringLiteral("Ctrl+P"), 26685}, {QStringLiteral("Ctrl+M"), 26686},
        {QStringLiteral("Ctrl+E"), 26688}, {QStringLiteral("Alt+F4"), 26702}};
    ASSERT_EQ(accelerators.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Key sequences are compared instead of strings, so the spelling of a shortcut in the
        // table is not tested. The portable form reads the same in any language of the system.
        EXPECT_EQ(menu.accelerators()[int(i)]->shortcut(),
                  QKeySequence::fromString(expected[i].first, QKeySequence::PortableText));
        EXPECT_EQ(accelerators[i].itemId, expected[i].second);
    }
    struct Button {
        int image, item;
        const char* title;
        const char* tip;
    };
    // The rows follow the toolbar from left to right. The second one names no item and has no
    // texts, but it takes a position and so counts in the size.
    const std::vector<Button> buttons = {
        {2, 26683, "Recetas", "Recetas"},
        {0, 0, nullptr, nullptr},
        {9, 26684, "Ingredientes", "Ingredientes"},
        {96, 26685, "Ing. Personales", "Ing. Personales"},
        {27, 26686, "Menús", "Menús"},
        {16, 26688, "Precios", "Precios"},  // before "Proveedores", unlike the menu
        {33, 26687, "Proveedores", "Proveedores"},
        {122, 26689, "Prog. Semanal", "Programación Semanal"},
    };
    const auto& toolBar = menu.table().toolBar;
    ASSERT_EQ(toolBar.size(), buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(toolBar[i].image, buttons[i].image) << i;
        EXPECT_EQ(toolBar[i].itemId, buttons[i].item) << i;
        // A null title or tip is treated as empty, so the table may use either for an entry
        // without text.
        EXPECT_EQ(QString::fromUtf8(toolBar[i].title ? toolBar[i].title : ""),
                  QString::fromUtf8(buttons[i].title ? buttons[i].title : ""));
        EXPECT_EQ(QString::fromUtf8(toolBar[i].tip ? toolBar[i].tip : ""),
                  QString::fromUtf8(buttons[i].tip ? buttons[i].tip : ""));
    }
}

TEST(STANDARDSHELLMENU, ItemsWindowListAndAccelerators) {
    STANDARDSHELLMENU menu;
    ASSERT_EQ(menu.popups().size(), 3);
    EXPECT_EQ(menu.popups()[1]->title(), QStringLiteral("Ve&ntana"));
    // The status text of a popup itself sits on its menu action, not on the QMenu.
    EXPECT_EQ(menu.popups()[1]->menuAction()->statusTip(), QStringLiteral("Arregla las ventanas"));
    // Marks the popup that carries the list of open windows; it must be the window popup, at index
    // 1.
    EXPECT_TRUE(menu.table().popups[1].windowList);
    // Commands that exist in both menus, such as PRECETAS, keep their name but have other ids
    // here, and recipes open with Ctrl+O instead of Ctrl+R.
    ExpectItems(menu, {
        {26647, "R&ecetas\tCTRL+O", "PRECETAS", "Abre las recetas"},
        {26648, "&Ingredientes", "INGREDIENTES", ""},
        {26649, "Ingredientes &Personales", "MODIFICAINGRED",
         "Abre el catálogo de Ingredientes Personales"},
        {26650, "&Menús", "PANTMENU", ""},
        {26651, "P&roveedores", "PPROVEEDORES", ""},
        {26652, "Pre&cios", "PRECIOS", ""},
        {26654, "Con&figurar Impresora", "FILEPRINTERSETUP", ""},
        {26656, "&Salida\tALT+F4", "FILEEXIT", "Salir"},
        {26658, "&Cascada", "WINDOWCASCADE", "Arregla las ventanas en cascada"},
        {26659, "&Mosaico", "WINDOWTILE", "Arregla las ventanas en mosaico"},
        {26660, "Cierra &Todas", "CLOSEALLCHILDREN", "Cierra todas las ventanas"},
        {26662, "&Acerca de...", "HELPABOUT", "Acerca de Talvenora Servicio de Alimentos"},
    });
    // The size counts separators along with the items.
    EXPECT_EQ(PopupTexts(menu.popups()[0]).size(), 10);
    ASSERT_EQ(menu.table().accelerators.size(), 2u);
    // The shortcut object and the table entry at the same index must agree: Ctrl+O leads to the
    // recipes and Alt+F4 to the exit.
    EXPECT_EQ(menu.accelerators()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(menu.table().accelerators[0].itemId, 26647);
    EXPECT_EQ(menu.accelerators()[1]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    EXPECT_EQ(menu.table().accelerators[1].itemId, 26656);
    // Unlike the other menu, this one defines no toolbar buttons.
    EXPECT_TRUE(menu.table().toolBar.empty());
}

}  // namespace
