// Takes docs/menu-window.png: the menu window's edit view on a breakfast page with three
// dishes from the shipped catalogue, on a fresh data folder whose meal types are breakfast,
// lunch and dinner, as the screen of an X display shows it (run it under Xvfb:
// tools/screenshot.sh menu).
//   menu_screenshot <data folder> <file.png>
#include <QApplication>

#include "data/lookup_lists.h"
#include "data/net_grams.h"
#include "data/schema.h"
#include "data/table_builders.h"
#include "menus/menu_window/meal_line_edit.h"
#include "menus/menu_window/pantmenu.h"
#include "menus/store/menu_rows.h"
#include "platform/gui/tab_control.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "screenshot_program.h"
#include "shell/standard_shell_window.h"

namespace {

bool WriteMealTypes() {
    if (!BuildTable(TableLayoutOf(ProgramTable::kComidas)).ok()) return false;
    xbase::DbServer t;
    if (!t.Open(QStringLiteral("TlComidas.DBF"), xbase::DbServer::Share::kExclusive).ok()) {
        return false;
    }
    int n = 0;
    for (const char* meal : {"Desayuno", "Comida", "Cena"}) {
        ++n;
        if (!t.Append().ok() || !t.FieldPut(1, QString::fromLatin1(meal)).ok() ||
            !t.FieldPut(2, 100).ok() || !t.FieldPut(3, n).ok()) {
            return false;
        }
    }
    return t.Close().ok();
}

// The first catalogue food whose name begins with `start`, as a dish line of `quantity`.
grid::Row Dish(int number, const QString& start, double quantity) {
    grid::Row row = BlankMealRow(xbase::Value(0), 0, number);
    for (const IngredientRow& e : GINGREDIENTES) {
        if (!e.name.startsWith(start)) continue;
        PickDish(row, e.name);
        row[meal_row::kPlatillo - 1] = e.name;
        row[meal_row::kCantidad - 1] = quantity;
        row[meal_row::kPesoNeto - 1] =
            NetGrams(quantity, e.baseUnit, e.baseUnit, e.unitWeight, e.edible);
        break;
    }
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QString out;
    if (!ReadScreenshotArguments(argc, argv, "menu_screenshot", &out)) return 2;
    APP app;
    PrepareScreenshotData(app);
    if (!WriteMealTypes()) {
        std::fprintf(stderr, "cannot write the meal types\n");
        return 1;
    }
    STANDARDSHELLWINDOW* main = OpenScreenshotMainWindow(app);
    if (!main) return 1;
    main->PANTMENU();
    auto* window = dynamic_cast<PANTMENU*>(gui::Window::Of(main->OMENUS.data()));
    if (!window) return 1;
    window->frame()->move(8, 8);
    window->NUEVO();
    window->SetCMENU(QStringLiteral(u"Menú del lunes"));
    grid::Rows rows = BlankMealRows(xbase::Value(0), 0);
    rows[0] = Dish(1, QStringLiteral("Avena"), 1);
    rows[1] = Dish(2, QStringLiteral("Leche"), 1);
    rows[2] = Dish(3, QStringLiteral("Pan"), 60);
    window->ASERVIDORES[0]->Use(rows);
    window->ASERVIDORES[0]->Refresh();
    window->TCOMIDADET()->setCurrentIndex(0);
    return GrabScreenWhenSettled(main, out);
}
