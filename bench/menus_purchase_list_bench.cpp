// The purchase list of a menu of 5 meals x 20 dishes, each dish a recipe of 10 ingredient
// lines, for 500 diners, rebuilt from scratch each time (the control record dropped), against
// a catalogue of TALVENORA_BENCH_N ingredients (default 10,000). Goal: under 20 ms.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_size.h"
#include "menus/purchase_lists/purchase_list.h"
#include "purchase_list_fixture.h"

namespace {

using namespace purchase_list_fixture;

void BM_MenuPurchaseList(benchmark::State& state) {
    FixtureFolder folder;
    const int size = BenchRecordCount(10000);
    const bool ok = BuildTables({ProgramTable::kMenuIngs, ProgramTable::kMenuIngCtl}) &&
                    FillCatalogue(size) && FillRecipes(kDishesPerMenu, size) && FillMenus(1);
    if (!ok) {
        state.SkipWithError("fixture tables could not be written");
        return;
    }
    const std::vector<MealDiners> diners = BenchDiners();
    const PurchaseList list = PurchaseList::Menus();
    xbase::DbServer details;
    (void)details.Open(TableFile(ProgramTable::kMenuDetail));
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
}
BENCHMARK(BM_MenuPurchaseList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
