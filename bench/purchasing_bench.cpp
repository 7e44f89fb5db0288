// The speed goals of the price window: opening it over 10,000 ingredients with 20,000 price
// records (goal under 300 ms), and carrying one price change through 1,000 recipes over three
// levels (goal under 200 ms). TALVENORA_BENCH_N sets the number of ingredients (default
// 10,000); the recipes are a tenth of that.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "bench_size.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/table_builders.h"
#include "platform/grid/grid_registration.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "program/program_classes.h"
#include "purchasing/core/price_save.h"
#include "purchasing/precios.h"

namespace {

// Prints the status message to stderr and returns false, so a bool helper can report and give up
// in one step with `return Fail(st)`.
bool Fail(const core::Status& st) {
    std::fprintf(stderr, "%s\n", qPrintable(st.message()));
    return false;
}

// Appends one record and fills it by field name. The first error sticks in `st`: later fields are
// then skipped, and that error is the one printed. Fields not named in the list are not written.
bool Put(xbase::DbServer& t, std::initializer_list<std::pair<const char16_t*, xbase::Value>> f) {
    core::Status st = t.Append();
    for (const auto& [name, value] : f) {
        if (st.ok()) st = t.FieldPut(QStringView(name), value);
    }
    return st.ok() || Fail(st);
}

// Stops at the first table that cannot be built, so true means the whole list is there.
bool Build(std::initializer_list<ProgramTable> tables) {
    for (ProgramTable t : tables) {
        if (core::Status st = BuildTable(TableLayoutOf(t)); !st.ok()) return Fail(st);
    }
    return true;
}

// Ingredients named in a scattered order, two prices each, twenty suppliers.
bool MakePriceFolder(int ingredients) {
    if (!Build(
            {ProgramTable::kPrecios, ProgramTable::kTlRecetasIng, ProgramTable::kTlRecetasMast})) {
        return false;
    }
    // These lists are globals that outlive one call. Without clearing them, a second build would
    // add its rows to the old ones.
    GINGREDIENTES.clear();
    GPROVEEDORES.clear();
    GNOMBRESPROV.clear();
    for (int s = 1; s <= 20; ++s) {
        // The supplier key is `s`, 1 to 20, and the short name is that number padded to four
        // digits: 7 gives PROV0007.
        GPROVEEDORES.push_back(
            SupplierRow{QStringLiteral("PROV%1").arg(s, 4, 10, QLatin1Char('0')), s});
        GNOMBRESPROV.push_back(GPROVEEDORES.back().shortName);
    }
    xbase::DbServer prices;
    // The table made by `Build` is opened by its bare name, so the current directory must already
    // be the data folder.
    if (core::Status st =
            prices.Open(QStringLiteral("Precios.DBF"), xbase::DbServer::Share::kExclusive);
        !st.ok()) {
        return Fail(st);
    }
    for (int i = 0; i < ingredients; ++i) {
        IngredientRow r;
        r.key = 20001 + i;
        // Multiplying by the prime 7919 spreads the names: with 10,000 ingredients, i = 1 gives
        // 007919 and i = 2 gives 005838. Names stay unique as long as the count is not a multiple
        // of 7919.
        r.name =
            QStringLiteral("Ingrediente %1").arg((i * 7919) % ingredients, 6, 10, QLatin1Char('0'));
        r.baseUnit = QStringLiteral("g");
        r.unitWeight = 1;
        r.edible = 1;
        r.supplier = 1 + i % 20;
        GINGREDIENTES.push_back(r);
        // The first price comes from the ingredient's own supplier and the second from the one
        // seven places further, wrapping after 20. For i = 0 these are suppliers 1 and 8, for i =
        // 15 they are 16 and 3, so the two never coincide.
        for (int k = 0; k < 2; ++k) {
            if (!Put(prices, {{u"PRODUCTO", double(r.key)},
                              {u"PROVEEDOR", double(1 + (i + k * 7) % 20)},
                              {u"PRECIO", 10.0 + k},
                              {u"UNIDAD_CMP", QStringLiteral("Kg")},
                              {u"CANT_CMP", 1.0},
                              {u"PRECIO_100", 1.0 + k / 10.0}})) {
                return false;
            }
        }
    }
    return prices.Close().ok();
}

// Builds the folder once, then times construction, showing, the pending events and the row count
// of a new window in each pass. Taking the window down is not timed.
void BM_PriceWindowOpens(benchmark::State& state) {
    const int n = BenchRecordCount(10000);
    QTemporaryDir data;
    const QString saved = QDir::currentPath();
    // The tables are opened by bare file name, so the temporary folder has to be the current
    // directory. Each way out restores the old one before `data` goes out of scope and removes the
    // folder.
    QDir::setCurrent(data.path());
    if (!MakePriceFolder(n)) {
        state.SkipWithError("cannot build the data folder");
        QDir::setCurrent(saved);
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        auto* w = new PRECIOS(nullptr);
        w->Show();
        // Events queued by showing the window are handled inside the timed part, so the work they
        // cause counts as opening time.
        QCoreApplication::processEvents();
        rows = w->rows()->RowCount();
        state.PauseTiming();
        w->Destroy();
        // No event loop is running here, and `processEvents()` alone does not deliver deferred
        // deletions. Sending them by hand keeps closed windows from piling up across passes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    QDir::setCurrent(saved);
}
// The fixed count means five windows are opened on the one folder, instead of the library choosing
// how many.
BENCHMARK(BM_PriceWindowOpens)->Unit(benchmark::kMillisecond)->Iterations(5);

// Three levels over `recipes` recipes: half use the ingredient, three tenths use two recipes
// of the first level each, the rest one recipe of the second level each.
bool MakeRecipeFolder(int recipes) {
    if (!Build({ProgramTable::kPrecios, ProgramTable::kTlRecetasIng, ProgramTable::kTlRecetasMast,
                ProgramTable::kPersonal, ProgramTable::kTlIngredSA})) {
        return false;
    }
    xbase::DbServer catalogue, personal, masters, lines;
    // The four tables share one open and error path. Precios.DBF is built above but gets no
    // records here.
    for (auto [t, file] : {std::pair{&catalogue, QStringLiteral("TlIngredSA.Dbf")},
                           std::pair{&personal, QStringLiteral("Personal.DBF")},
                           std::pair{&masters, QStringLiteral("TlRecetasMast.DBF")},
                           std::pair{&lines, QStringLiteral("TlRecetasIng.DBF")}}) {
        if (core::Status st = t->Open(file, xbase::DbServer::Share::kExclusive); !st.ok()) {
            return Fail(st);
        }
    }
    // The ingredient, and each recipe as an ingredient of others, weigh as the recipe window
    // weighs them: by the gram, and by the portion of 250 g.
    auto putIngredient = [](xbase::DbServer& t, int key, const QString& unit, double weight) {
        core::Status put = t.Append();
        // Fields are addressed by position, which lets one helper fill both the catalogue and the
        // personal table.
        const std::pair<int, xbase::Value> fields[] = {
            {2, key}, {6, unit}, {7, weight}, {8, 1.0}};
        for (const auto& [pos, v] : fields) {
            if (put.ok()) put = t.FieldPut(pos, v);
        }
        return put;
    };
    // Ingredient 100 is the root of the whole tree: each recipe reaches it directly or through
    // other recipes, so one price change concerns them all.
    core::Status st = putIngredient(catalogue, 100, QStringLiteral("g"), 1.0);
    if (!st.ok()) return Fail(st);
    // For 1,000 recipes this gives 500 on the first level (40001 to 40500), 300 on the second
    // (40501 to 40800) and the remaining 200 on the third.
    const int first = recipes / 2;
    const int second = recipes * 3 / 10;
    for (int i = 0; i < recipes; ++i) {
        const int number = 40001 + i;
        if (!Put(masters,
                 {{u"Campo01", number}, {u"Campo07", 4}, {u"Campo71", 250}, {u"Campo72", 10.0}})) {
            return false;
        }
        // The recipe is also entered as a personal ingredient under its own number, the number
        // that lines of higher recipes put in RICVEING.
        st = putIngredient(personal, number, QStringLiteral(u"porción"), 250.0);
        if (!st.ok()) return Fail(st);
        std::vector<int> components;
        if (i < first) {
            components = {100};
        } else if (i < first + second) {
            // Two neighbouring first-level recipes, with the modulo wrapping at the end of that
            // level. For 1,000 recipes, i = 500 uses 40001 and 40002, and i = 799 uses 40300 and
            // 40301.
            components = {40001 + (i - first) % first, 40001 + (i - first + 1) % first};
        } else {
            // One second-level recipe each: for 1,000 recipes, i = 800 uses 40501 and i = 999 uses
            // 40700.
            components = {40001 + first + (i - first - second) % second};
        }
        for (int c : components) {
            // Lines weighed in grams, as the re-costing reads them like the recipe window.
            if (!Put(lines, {{u"RIRECETA", number},
                             {u"RICVEING", c},
                             {u"RICANTIDAD", 100.0},
                             {u"RIUNIDAD", QStringLiteral("g")},
                             {u"UNIDADB", QStringLiteral("g")},
                             {u"PesoUnit", 1.0},
                             {u"PorComes", 1.0},
                             {u"PesoNeto", 100.0}})) {
                return false;
            }
        }
    }
    // The tables were opened exclusively, so they are closed and checked here before the benchmark
    // opens them again.
    for (xbase::DbServer* t : {&catalogue, &personal, &masters, &lines}) {
        if (core::Status c = t->Close(); !c.ok()) return Fail(c);
    }
    return true;
}

// Times `SavePriceRows` for a single changed price. The tables are opened once before the loop and
// stay open through all passes.
void BM_PriceChangeThroughThreeLevels(benchmark::State& state) {
    const int recipes = BenchRecordCount(10000) / 10;
    QTemporaryDir data;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(data.path());
    if (!MakeRecipeFolder(recipes)) {
        state.SkipWithError("cannot build the data folder");
        QDir::setCurrent(saved);
        return;
    }
    auto open = [](const char* file) {
        auto t = std::make_unique<xbase::DbServer>();
        (void)t->Open(QString::fromLatin1(file));
        return t;
    };
    auto prices = open("Precios.DBF"), lines = open("TlRecetasIng.DBF"),
         masters = open("TlRecetasMast.DBF"), catalogue = open("TlIngredSA.Dbf"),
         personal = open("Personal.DBF");
    // Holds plain pointers, so the five `unique_ptr` owners above must outlive it. All five have
    // the same type: a swapped pair would still compile.
    const PriceTables tables{prices.get(), lines.get(), masters.get(), catalogue.get(),
                             personal.get()};
    // Carried from pass to pass so that each save is a real change: the first goes from 1.0 to
    // 1.5, the second from 1.5 to 2.0. Resetting it would make later passes start from a price
    // that is no longer current.
    double per100 = 1.0;
    size_t recosted = 0;
    for (auto _ : state) {
        PriceRow row;
        row.key = 100;
        row.originalPer100 = per100;
        per100 += 0.5;
        row.per100 = per100;
        row.modified = true;
        std::vector<PriceRow> rows{row};
        recosted = SavePriceRows(rows, tables).recosted.size();
    }
    state.counters["recipes"] = double(recosted);
    QDir::setCurrent(saved);
}
BENCHMARK(BM_PriceChangeThroughThreeLevels)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin. A value already in the environment wins, so the windows can be watched on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // Both registrations come before the benchmarks run, since those construct program windows.
    grid::RegisterControlKinds();
    RegisterProgramClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
