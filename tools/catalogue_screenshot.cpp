// Takes docs/ingredient-catalogue.png: the personal ingredient catalogue in the main window,
// on a fresh data folder given a few of a kitchen's own products (each copied from a food of
// the shipped catalogue and renamed), as the screen of an X display shows it (run it under
// Xvfb: tools/screenshot.sh catalogue).
//   catalogue_screenshot <data folder> <file.png>
#include <QApplication>

#include "data/lookup_lists.h"
#include "data/shared_servers.h"
#include "platform/grid/b_browser.h"
#include "platform/xbase/db_server.h"
#include "recipes/ingredientes.h"
#include "screenshot_program.h"
#include "shell/standard_shell_window.h"

namespace {

// {name in the shipped catalogue to copy, the kitchen's name for it}
const char16_t* const kProducts[][2] = {
    {u"Salsa", u"Salsa verde de la casa"},
    {u"Tortilla", u"Tortilla de maíz hecha a mano"},
    {u"Queso", u"Queso fresco de rancho"},
    {u"Mole", u"Mole poblano casero"},
    {u"Pan", u"Pan de dulce (concha)"},
    {u"Frijol", u"Frijoles de la olla"},
    {u"Arroz", u"Arroz a la mexicana"},
    {u"Jamaica", u"Agua de jamaica"},
    {u"Pollo", u"Pollo deshebrado"},
    {u"Crema", u"Crema de rancho"},
};

bool AddProducts() {
    xbase::DbServer& shipped = *GDBINGRED;
    xbase::DbServer& personal = *GDBPERSONAL;
    if (!shipped.SetOrder(QStringLiteral("Nombre")).ok()) return false;
    int key = 20001;
    for (const auto& product : kProducts) {
        shipped.Seek(xbase::Value(QString::fromUtf16(product[0])), true);
        if (shipped.Eof()) continue;
        QList<xbase::Value> values;
        for (int f = 1; f <= shipped.FCount(); ++f) values << shipped.FieldGet(f);
        if (!personal.Append().ok()) return false;
        for (int f = 1; f <= personal.FCount() && f <= values.size(); ++f) {
            (void)personal.FieldPut(f, values[f - 1]);
        }
        (void)personal.FieldPut(2, xbase::Value(key++));
        (void)personal.FieldPut(3, xbase::Value(QString::fromUtf16(product[1])));
        if (!personal.Commit().ok() || !personal.Unlock().ok()) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QString out;
    if (!ReadScreenshotArguments(argc, argv, "catalogue_screenshot", &out)) return 2;
    APP app;
    PrepareScreenshotData(app);
    STANDARDSHELLWINDOW* main = OpenScreenshotMainWindow(app);
    if (!main || !GDBINGRED || !GDBPERSONAL || !AddProducts()) {
        std::fprintf(stderr, "cannot prepare the data folder\n");
        return 1;
    }
    main->MODIFICAINGRED();
    auto* window = dynamic_cast<INGREDIENTES*>(gui::Window::Of(main->OPINGREDIENTES.data()));
    if (!window) return 1;
    window->frame()->move(8, 8);
    window->SetBUSCAR(QStringLiteral("Q"));
    return GrabScreenWhenSettled(main, out);
}
