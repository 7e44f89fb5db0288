// The purchase list of a week whose seven days hold seven different menus of 5 meals x 20
// dishes, each dish a recipe of 10 ingredient lines, for 500 diners, rebuilt from scratch each
// time (the control record dropped) through the day records as the weekly window reads them,
// against a catalogue of TALVENORA_BENCH_N ingredients (default 10,000). Goal: under 50 ms.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_size.h"
#include "menus/purchase_lists/purchase_list.h"
#include "purchase_list_fixture.h"

namespace {

using namespace purchase_list_fixture;

constexpr int kWeek = 12;
constexpr int kDays = 7;

// The seven day records of week kWeek, day d holding menu d.
bool FillWeek() {
    xbase::DbServer days;
    if (!days.Open(TableFile(ProgramTable::kTlSamSemana), xbase::DbServer::Share::kExclusive)
             .ok()) {
        return false;
    }
    for (int day = 1; day <= kDays; ++day) {
        if (!Put(days, {{u"SEMANA", kWeek},
                        {u"DIA", day},
                        {u"MENU", day},
                        {u"NOMBRE", QStringLiteral("Menú %1").arg(day)}})) {
            return false;
        }
    }
    return days.Close().ok();
}

void BM_WeekPurchaseList(benchmark::State& state) {
    FixtureFolder folder;
    const int size = BenchRecordCount(10000);
    const bool ok = BuildTables({ProgramTable::kSemanaIngs, ProgramTable::kSemanaIngCtl,
                                 ProgramTable::kTlSamSemana}) &&
                    FillCatalogue(size) && FillRecipes(kDays * kDishesPerMenu, size) &&
                    FillMenus(kDays) && FillWeek();
    if (!ok) {
        state.SkipWithError("fixture tables could not be written");
        return;
    }
    const std::vector<MealDiners> diners = BenchDiners();
    const PurchaseList list = PurchaseList::Weeks();
    xbase::DbServer days, details;
    (void)days.Open(TableFile(ProgramTable::kTlSamSemana));
    (void)details.Open(TableFile(ProgramTable::kMenuDetail));
    for (auto _ : state) {
        state.PauseTiming();
        list.Forget(kWeek);
        state.ResumeTiming();
        const PurchaseList::Result r =
            list.Update(kWeek, {}, diners, [&] { return WeekDishLines(days, details, kWeek); });
        if (r.outcome != PurchaseList::Outcome::kRebuilt) {
            state.SkipWithError("the list was not rebuilt");
            break;
        }
    }
    (void)days.Close();
    (void)details.Close();
}
BENCHMARK(BM_WeekPurchaseList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
