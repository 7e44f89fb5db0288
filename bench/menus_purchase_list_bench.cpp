// The purchase list of a menu of 5 meals x 20 dishes, each dish a recipe of 10 ingredient
// lines, for 500 diners, rebuilt from scratch each time (the control record dropped), against
// a catalogue of TALVENORA_BENCH_N ingredients (default 10,000). Goal: under 20 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "bench_size.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/table_builders.h"
#include "menus/purchase_list.h"
#include "platform/xbase/db_server.h"

namespace {

constexpr int kMeals = 5;
constexpr int kDishesPerMeal = 20;
constexpr int kLinesPerRecipe = 10;
constexpr int kFirstRecipe = 40001;

using xbase::DbServer;
using xbase::Value;

bool Put(DbServer& t, std::initializer_list<std::pair<const char16_t*, Value>> fields) {
    if (!t.Append().ok()) return false;
    for (const auto& [name, value] : fields) {
        if (!t.FieldPut(QString::fromUtf16(name), value).ok()) return false;
    }
    return true;
}

bool FillCatalogue(int size) {
    DbServer t;
    if (!t.Open(GBASEINGRED, DbServer::Share::kExclusive).ok()) return false;
    const char* units[] = {"g", "ml", "pieza", "taza"};
    for (int key = 1; key <= size; ++key) {
        if (!t.Append().ok()) return false;
        const bool ok = t.FieldPut(2, key).ok() &&
                        t.FieldPut(3, QStringLiteral("Ingrediente %1").arg(key)).ok() &&
                        t.FieldPut(6, QString::fromLatin1(units[key % 4])).ok() &&
                        t.FieldPut(7, 50 + key % 40).ok() &&
                        t.FieldPut(77, key % 3 == 0 ? QStringLiteral("bolsa") : QString()).ok() &&
                        t.FieldPut(79, 1.5).ok() && t.FieldPut(80, key % 3 == 0 ? 12 : 0).ok();
        if (!ok) return false;
    }
    return t.Close().ok();
}

bool FillRecipes(int catalogueSize) {
    DbServer masters, lines, personal;
    if (!masters.Open(RecipeMasterFile(), DbServer::Share::kExclusive).ok() ||
        !lines.Open(TableFileOf(TableLayoutOf(ProgramTable::kTlRecetasIng)),
                    DbServer::Share::kExclusive)
             .ok() ||
        !personal.Open(PersonalFile(), DbServer::Share::kExclusive).ok()) {
        return false;
    }
    const char* units[] = {"g", "ml", "pieza", "taza", "Kg"};
    for (int r = 0; r < kMeals * kDishesPerMeal; ++r) {
        const int recipe = kFirstRecipe + r;
        if (!Put(masters, {{u"Campo01", recipe}, {u"Campo07", 4 + r % 8}})) return false;
        // The recipe's own ingredient record: key, base unit, grams per portion.
        if (!personal.Append().ok() || !personal.FieldPut(2, recipe).ok() ||
            !personal.FieldPut(6, QStringLiteral("porción")).ok() ||
            !personal.FieldPut(7, 250).ok()) {
            return false;
        }
        for (int l = 0; l < kLinesPerRecipe; ++l) {
            const int key = 1 + (r * 131 + l * 17) % catalogueSize;
            if (!Put(lines, {{u"RIRECETA", recipe}, {u"RIPROCESO", 1}, {u"RIORDEN", l + 1},
                             {u"RICVEING", key}, {u"RICANTIDAD", 100 + l},
                             {u"RIUNIDAD", QString::fromLatin1(units[l % 5])}})) {
                return false;
            }
        }
    }
    return masters.Close().ok() && lines.Close().ok() && personal.Close().ok();
}

bool FillMenu() {
    DbServer details;
    if (!details.Open(TableFileOf(TableLayoutOf(ProgramTable::kMenuDetail)),
                      DbServer::Share::kExclusive)
             .ok()) {
        return false;
    }
    for (int meal = 1; meal <= kMeals; ++meal) {
        for (int d = 1; d <= kDishesPerMeal; ++d) {
            const int recipe = kFirstRecipe + (meal - 1) * kDishesPerMeal + d - 1;
            if (!Put(details, {{u"NUMERO", 1}, {u"COMIDA", meal}, {u"ORDEN", d},
                               {u"CLAVE", recipe}, {u"CANTIDAD", 1},
                               {u"UNIDAD", QStringLiteral("porción")}})) {
                return false;
            }
        }
    }
    return details.Close().ok();
}

void BM_MenuPurchaseList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    GBASEINGRED = QStringLiteral("TlIngredSA.Dbf");
    const int size = BenchRecordCount(10000);
    bool ok = BuildTable(TableLayoutOf(ProgramTable::kPersonal)
                             .renamed(QStringLiteral("TlIngredSA")))
                  .ok();
    for (ProgramTable t : {ProgramTable::kPersonal, ProgramTable::kTlRecetasIng,
                           ProgramTable::kTlRecetasMast, ProgramTable::kMenuIngs,
                           ProgramTable::kMenuIngCtl, ProgramTable::kMenuDetail}) {
        ok = ok && BuildTable(TableLayoutOf(t)).ok();
    }
    ok = ok && FillCatalogue(size) && FillRecipes(size) && FillMenu();
    if (!ok) {
        state.SkipWithError("fixture tables could not be written");
        return;
    }
    std::vector<MealDiners> diners;
    for (int meal = 1; meal <= kMeals; ++meal) diners.push_back({QString(), 500, meal});
    const PurchaseList list = PurchaseList::Menus();
    DbServer details;
    (void)details.Open(TableFileOf(TableLayoutOf(ProgramTable::kMenuDetail)));
    for (auto _ : state) {
        state.PauseTiming();
        list.Forget(1);
        state.ResumeTiming();
        const PurchaseList::Result r =
            list.Update(1, {}, diners, [&] { return MenuDishLines(details, 1); });
        if (r.outcome != PurchaseList::Outcome::kRebuilt) {
            state.SkipWithError("the list was not rebuilt");
            break;
        }
    }
    (void)details.Close();
    QDir::setCurrent(previous);
}
BENCHMARK(BM_MenuPurchaseList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
