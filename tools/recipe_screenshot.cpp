// Takes docs/recipe-window.png: the recipe window in its list view over a few of a kitchen's
// recipes (saved as the window saves them, with their totals), and below it the same window
// with one recipe loaded into its form, as the screen of an X display shows them (run it
// under Xvfb: tools/screenshot.sh recipe).
//   recipe_screenshot <data folder> <file.png>
#include <cstdio>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "data/lookup_lists.h"
#include "data/quantities.h"
#include "data/shared_servers.h"
#include "recipes/core/recipe_save.h"
#include "recipes/precetas.h"
#include "screenshot_program.h"
#include "shell/standard_shell_window.h"

namespace {

// One ingredient of a recipe. SaveKitchen looks the key up with ByKey and takes the name, base
// unit, unit weight and edible part from the catalogue row, so they aren't repeated here.
struct Line {
    int key;           // in the shipped catalogue
    double quantity;   // in the unit below
    const char16_t* unit;
    // Indexes the order counters in SaveKitchen, which have room for 0 to 2; the recipes below use
    // 1 and 2.
    int process;
    const char16_t* note;
};

// Texts are UTF-16 literals, read with QString::fromUtf16, so accents don't depend on the locale.
// Lines and steps are saved in the order written here.
struct Recipe {
    const char16_t* name;
    int category;
    int portions;
    int prep, cook;
    const char16_t* cooked;
    std::vector<Line> lines;
    std::vector<const char16_t*> steps;
};

// A food may appear twice in one recipe: the flan takes key 6319 once in process 1 (0.75 taza) and
// again in process 2 (0.5 taza) for the caramel.
const Recipe kRecipes[] = {
    {u"Flan de vainilla", 9, 8, 20, 50, u"Cocinado",
     {{70, 4, u"taza", 1, u"tibia"}, {112, 6, u"pieza", 1, u"batidos"},
      {6319, 0.75, u"taza", 1, u""}, {299, 1, u"cucharadita", 1, u""},
      {6319, 0.5, u"taza", 2, u"para el caramelo"}},
     {u"Batir los huevos con el azúcar, la leche tibia y la vainilla.",
      u"Caramelizar media taza de azúcar en el molde y verter la mezcla.",
      u"Hornear a baño María a 180 °C durante 50 minutos; enfriar antes de desmoldar."}},
    {u"Arroz blanco a la casa", 6, 4, 10, 25, u"Cocinado",
     {{6511, 1.5, u"taza", 1, u"lavado"}, {3030, 0.25, u"pieza", 1, u"picada"},
      {2968, 2, u"diente", 1, u"picado"}, {687, 2, u"cucharada", 1, u""},
      {296, 0.5, u"cucharadita", 2, u""}},
     {u"Freír el arroz con la cebolla y el ajo hasta que esté transparente.",
      u"Añadir tres tazas de agua y la sal; cocer tapado a fuego bajo."}},
    {u"Sopa de verduras", 1, 6, 15, 30, u"Cocinado",
     {{3080, 2, u"pieza", 1, u"en cubos"}, {2901, 2, u"pieza", 1, u"en rodajas"},
      {3173, 1.5, u"taza", 1, u""}, {3030, 0.5, u"pieza", 1, u""},
      {687, 1, u"cucharada", 1, u""}, {296, 1, u"cucharadita", 2, u""}},
     {u"Sofreír la cebolla en el aceite.", u"Agregar las verduras y seis tazas de agua; cocer 30 minutos."}},
    {u"Puré de papa", 6, 4, 10, 25, u"Cocinado",
     {{3080, 4, u"pieza", 1, u"peladas"}, {70, 0.5, u"taza", 2, u"caliente"},
      {296, 0.5, u"cucharadita", 2, u""}},
     {u"Cocer las papas en agua.", u"Machacar con la leche y la sal."}},
    {u"Arroz con leche", 9, 6, 5, 40, u"Cocinado",
     {{6511, 1, u"taza", 1, u""}, {70, 4, u"taza", 1, u""}, {6319, 0.75, u"taza", 2, u""},
      {299, 1, u"cucharadita", 2, u""}},
     {u"Cocer el arroz en la leche a fuego bajo.", u"Endulzar y perfumar con la vainilla."}},
};

// Returns a pointer into GINGREDIENTES, good only while that list isn't refilled, or null when no
// row has the key.
const IngredientRow* ByKey(int key) {
    for (const IngredientRow& row : GINGREDIENTES) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// Stops at the first failure; recipes saved before it stay in the tables. GDBINGRED and
// GDBPERSONAL are dereferenced here, so the caller checks them for null first.
bool SaveKitchen() {
    auto masterOpen = OpenSharedTable(TableFile(ProgramTable::kTlRecetasMast), QStringLiteral("NOMBRE"));
    auto linesOpen = OpenSharedTable(QStringLiteral("TlRecetasIng.DBF"), QStringLiteral("RECETA"));
    auto stepsOpen = OpenSharedTable(QStringLiteral("TlRecetasProc.DBF"), QStringLiteral("PROCESO"));
    // All three results are checked before any value is moved out of them.
    if (!masterOpen.ok() || !linesOpen.ok() || !stepsOpen.ok()) return false;
    auto master = std::move(masterOpen).value();
    auto lines = std::move(linesOpen).value();
    auto steps = std::move(stepsOpen).value();
    RecipeStore store{*master, *lines, *steps, *GDBINGRED, *GDBPERSONAL};
    for (const Recipe& r : kRecipes) {
        RecipeDraft d;
        d.name = QString::fromUtf16(r.name);
        d.category = double(r.category);
        d.portions = r.portions;
        d.prepMinutes = r.prep;
        d.cookMinutes = r.cook;
        d.cooked = QString::fromUtf16(r.cooked);
        // The loop below fills rows that already exist, so a recipe can't have more lines than
        // BlankIngredientRows() supplies.
        d.ingredients = BlankIngredientRows();
        // Last order number given in each process; slot 0 isn't used. The flan's first four lines
        // get 1 to 4 in process 1, and its fifth gets 1 in process 2.
        int order[3] = {0, 0, 0};
        for (size_t i = 0; i < r.lines.size(); ++i) {
            const Line& l = r.lines[i];
            const IngredientRow* food = ByKey(l.key);
            // A key absent from the catalogue ends the whole save, since the row's name and
            // weights would have no source.
            if (!food) return false;
            RecipeRow& row = d.ingredients[i];
            // The ing:: positions count from 1, the row's cells from 0.
            auto set = [&row](int pos, const xbase::Value& v) { row[size_t(pos - 1)] = v; };
            set(ing::kProceso, double(l.process));
            set(ing::kOrden, double(++order[l.process]));
            set(ing::kCveIng, double(l.key));
            set(ing::kCantidad, l.quantity);
            set(ing::kCantCar, FCANTCARACTER(l.quantity));
            set(ing::kUnidad, QString::fromUtf16(l.unit));
            set(ing::kEspecial, QString::fromUtf16(l.note));
            set(ing::kIngred, food->name);
            set(ing::kUnidadB, food->baseUnit);
            set(ing::kPesoUnit, food->unitWeight);
            set(ing::kPorComes, food->edible);
        }
        // Only the description of a step is set; the other cells keep their blank values, and so
        // do the rows after the last step.
        d.steps = BlankStepRows();
        for (size_t i = 0; i < r.steps.size(); ++i) {
            d.steps[i][paso::kDescrip - 1] = QString::fromUtf16(r.steps[i]);
        }
        const SaveOutcome out = SaveRecipe(store, d);
        if (!out.answer.saved()) {
            std::fprintf(stderr, "%s\n", qPrintable(out.answer.message));
            return false;
        }
    }
    for (auto* t : {master.get(), lines.get(), steps.get()}) (void)t->Close();
    return true;
}

// Copies the window's rectangle from the screen, so the window must be visible there and anything
// lying over it is copied too. Window id 0 means the whole screen, which is why the position is
// first mapped to global coordinates.
QPixmap Grab(gui::Window* w) {
    QWidget* frame = w->frame();
    const QRect r(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QString out;
    if (!ReadScreenshotArguments(argc, argv, "recipe_screenshot", &out)) return 2;
    APP app;
    PrepareScreenshotData(app);
    STANDARDSHELLWINDOW* main = OpenScreenshotMainWindow(app);
    // The order matters: SaveKitchen runs only once the main window is open and both shared
    // servers are known to exist.
    if (!main || !GDBINGRED || !GDBPERSONAL || !SaveKitchen()) {
        std::fprintf(stderr, "cannot prepare the data folder\n");
        return 1;
    }
    FILLINGREDS();
    main->PRECETAS();
    auto* window = dynamic_cast<PRECETAS*>(gui::Window::Of(main->ORECETAS.data()));
    if (!window) return 1;
    window->frame()->move(8, 8);
    // Of the recipes saved above, only "Flan de vainilla" begins with F, so that is the one whose
    // form is shown.
    window->SetCBUSCAR(QStringLiteral("F"));
    // Stays 1 unless the picture is written.
    int rc = 1;
    QPixmap list;
    // The timers fire inside exec() below. Their lambdas hold references to main's locals, which
    // remain valid because exec() returns only after the quit. The waits give the list, and then
    // the form, time to be painted before each grab.
    QTimer::singleShot(1500, [&] {
        list = Grab(window);
        window->PGUARDAREDITAR();  // the recipe the search made current
        QTimer::singleShot(1000, [&] {
            const QPixmap form = Grab(window);
            // As wide as the wider picture, with a gap of 12 pixels between them: 800x500 over
            // 700x600 gives 800x1112, the form starting at y = 512.
            QPixmap both(std::max(list.width(), form.width()), list.height() + 12 + form.height());
            // A new pixmap's contents are undefined, so the gap and the strip beside the narrower
            // picture need filling.
            both.fill(Qt::white);
            QPainter p(&both);
            p.drawPixmap(0, 0, list);
            p.drawPixmap(0, list.height() + 12, form);
            p.end();
            // The conditional binds more loosely than &&, so rc is 0 only if both grabs hold an
            // image and the file was saved.
            rc = !list.isNull() && !form.isNull() && both.save(out, "PNG") ? 0 : 1;
            main->close();
            QCoreApplication::quit();
        });
    });
    QApplication::exec();
    return rc;
}
