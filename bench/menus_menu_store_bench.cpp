// Saving and loading a menu of 5 meals of 20 dish lines each, against a catalogue of
// TALVENORA_BENCH_N ingredients (default 10,000) and a tenth as many recipes in
// "Personal.DBF" (default 1,000). Goal: each under 10 ms.

#include <benchmark/benchmark.h>

#include <cstdio>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include "bench_size.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/table_builders.h"
#include "data/totals.h"
#include "menus/store/menu_rows.h"
#include "menus/store/menu_store.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"

namespace {

// The menu's meals, the titles and the check after loading all depend on this count, so they
// change together.
constexpr int kMeals = 5;

// Fills `file` with `count` ingredients (or recipes) numbered from `firstKey`.
bool Fill(const QString& file, int firstKey, int count, const QString& unit) {
    // One routine fills both the catalogue and "Personal.DBF", since the same field positions are
    // written in each. The first failed write ends the work and returns false.
    xbase::DbServer table;
    if (!table.Open(file, xbase::DbServer::Share::kExclusive).ok()) return false;
    for (int i = 0; i < count; ++i) {
        const int key = firstKey + i;
        bool ok = table.Append().ok() && table.FieldPut(2, xbase::Value(key)).ok() &&
                  table.FieldPut(3, xbase::Value(QStringLiteral("Alimento %1").arg(key))).ok() &&
                  table.FieldPut(4, xbase::Value(i % 7 == 0)).ok() &&
                  table.FieldPut(6, xbase::Value(unit)).ok() &&
                  table.FieldPut(7, xbase::Value(40 + i % 50)).ok() &&
                  table.FieldPut(8, xbase::Value(0.5 + (i % 5) / 10.0)).ok() &&
                  table.FieldPut(79, xbase::Value(1.25 + i % 13)).ok();
        for (int position = 1; ok && position <= kBlockSize; ++position) {
            // Positions above kNutrientCount get values ten times smaller: a remainder of 17
            // becomes 4.25 up to that position and 0.425 beyond it.
            const double value = ((i * 7 + position * 3) % 20) / (position > kNutrientCount ? 40.0 : 4.0);
            ok = table.FieldPut(ingredient_field::kBlock.Position(position), xbase::Value(value))
                     .ok();
        }
        if (!ok) return false;
    }
    return table.Close().ok();
}

// Five meals of 20 lines: ingredients in grams, cups and pieces, and every fourth a recipe.
MenuDraft Menu(int catalogueSize, int recipes) {
    // Both arguments must be above zero, as each is the divisor of a key's remainder, and must
    // match the counts given to Fill, or lines would name records that don't exist.
    MenuDraft d;
    d.name = QStringLiteral("Menú de prueba");
    d.diners = 80;
    const char* units[] = {"g", "taza", "pieza", "ml", "g"};
    for (int meal = 1; meal <= kMeals; ++meal) {
        grid::Rows rows;
        for (int j = 1; j <= kMealPageRows; ++j) {
            grid::Row row = BlankMealRow(xbase::Value(0), meal, j);
            const bool recipe = j % 4 == 0;
            const int key = recipe ? 40001 + (meal * 31 + j) % recipes
                                   : 1 + (meal * 997 + j * 131) % catalogueSize;
            // The meal_row constants count columns from 1, while the row is indexed from 0.
            row[meal_row::kCveIng - 1] = key;
            row[meal_row::kCantidad - 1] = recipe || j % 5 == 1 || j % 5 == 2 ? 1.0 : 80.0;
            row[meal_row::kUnidad - 1] = QString::fromLatin1(recipe ? "pieza" : units[j % 5]);
            row[meal_row::kUnidadb - 1] = QStringLiteral("pieza");
            row[meal_row::kPesoUnit - 1] = 40.0;
            row[meal_row::kPorComes - 1] = 1.0;
            rows.push_back(std::move(row));
        }
        d.meals.push_back(std::move(rows));
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = BenchRecordCount(10000);
    // At least one recipe, because a size below 10 divides to zero and Menu takes a remainder by
    // this number.
    const int recipes = std::max(1, n / 10);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) return 1;
    xbase::DbServer::SetDeleted(true);
    // The global catalogue name is pointed at the table built here before FILLINGREDS and the
    // store run.
    GBASEINGRED = TableFile(ProgramTable::kTlIngredSA);
    // The order matters: Fill opens files that BuildTable must already have made. The first
    // failure skips the rest.
    if (!BuildTable(TableLayoutOf(ProgramTable::kTlIngredSA)).ok() ||
        !BuildTable(TableLayoutOf(ProgramTable::kPersonal)).ok() ||
        !BuildTable(TableLayoutOf(ProgramTable::kMenuMaster)).ok() ||
        !BuildTable(TableLayoutOf(ProgramTable::kMenuDetail)).ok() ||
        !BuildTable(TableLayoutOf(ProgramTable::kTalvenoraSA), WriteFirstGeneralData).ok() ||
        !Fill(TableFile(ProgramTable::kTlIngredSA), 1, n, QStringLiteral("pieza")) ||
        !Fill(TableFile(ProgramTable::kPersonal), 40001, recipes, QStringLiteral("pieza"))) {
        std::fprintf(stderr, "cannot build the tables\n");
        return 1;
    }
    FILLINGREDS();
    // Opened once, after Fill has closed its exclusive handles, and kept open for both benchmarks,
    // so opening is not part of either time.
    xbase::DbServer ingreds(TableFile(ProgramTable::kTlIngredSA)),
        personal(TableFile(ProgramTable::kPersonal)), master(TableFile(ProgramTable::kMenuMaster)),
        detail(QStringLiteral("MenuDetail.DBF")), general(TableFile(ProgramTable::kTalvenoraSA));
    if (!ingreds.Used() || !personal.Used() || !master.Used() || !detail.Used() ||
        !general.Used()) {
        std::fprintf(stderr, "cannot open the tables\n");
        return 1;
    }
    // The store is given pointers to these servers, which are declared before it and so outlive
    // it.
    MenuStore store({&ingreds, &personal, &master, &detail, &general});
    MenuDraft saved = Menu(n, recipes);
    // Kept until the end of main, because the failure messages here and in the Save benchmark
    // print the texts it collected.
    notify::RecordingNotifier notifier;
    // This first save is needed even when a filter runs Load alone: Load asks for saved.number,
    // and the menu must be in the tables by then.
    if (const SaveAnswer answer = store.Save(saved, QDateTime::currentDateTime()); !answer) {
        std::fprintf(stderr, "the menu was not saved: %s\n",
                     qPrintable(notifier.texts().join(QStringLiteral(" | ")) + answer.message));
        return 1;
    }
    QStringList titles;
    for (int i = 1; i <= kMeals; ++i) titles << QStringLiteral("Comida %1").arg(i);

    benchmark::RegisterBenchmark("MenuStore/Save/5x20_lines", [&](benchmark::State& state) {
        int round = 0;
        for (auto _ : state) {
            // Every save rewrites the quantities, so each line's record really changes.
            for (grid::Rows& rows : saved.meals) {
                for (grid::Row& row : rows) {
                    // Within one run the amounts alternate: 80 becomes 80.5, then 80 again.
                    // Consecutive saves therefore never carry the same quantities.
                    row[meal_row::kCantidad - 1] = row[meal_row::kCantidad - 1].number() +
                                                   (round % 2 ? -0.5 : 0.5);
                }
            }
            ++round;
            if (!store.Save(saved, QDateTime::currentDateTime())) {
                state.SkipWithError(qPrintable(notifier.texts().join(QStringLiteral(" | "))));
            }
        }
        state.counters["catalogue"] = n;
        state.counters["recipes"] = recipes;
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("MenuStore/Load/5x20_lines", [&](benchmark::State& state) {
        for (auto _ : state) {
            LoadedMenu menu = store.Load(saved.number, titles);
            // Keeps the compiler from dropping the loaded menu as an unused result.
            benchmark::DoNotOptimize(menu);
            if (menu.meals.size() != size_t(kMeals)) state.SkipWithError("not loaded");
        }
        state.counters["catalogue"] = n;
        state.counters["recipes"] = recipes;
    })->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The tables are closed before the folder is left, and the temporary folder is deleted when
    // main returns. The results are ignored, as the measuring is over.
    for (auto* s : {&ingreds, &personal, &master, &detail, &general}) (void)s->Close();
    QDir::setCurrent(previous);
    return 0;
}
