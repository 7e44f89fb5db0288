// The recipe window over a kitchen of 1,000 recipes and 10,000 personal ingredients: the
// window shown in its list view, a recipe of 20 lines loaded into the form, and that recipe
// saved (totals, master, personal record, lines and steps). Runs the started program in
// process under the offscreen platform on a fresh data folder.
// Goals: opening and loading each under 100 ms; saving under 5 ms.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_program.h"
#include "bench_size.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "platform/grid/b_browser.h"
#include "platform/xbase/db_server.h"
#include "recipes/bmybrowser.h"
#include "recipes/core/recipe_save.h"
#include "recipes/precetas.h"
#include "shell/standard_shell_window.h"

namespace {

using xbase::DbServer;

// Opens an existing table exclusively and calls `put` once for each new record, with i counting
// from 1. The append comes first, so `put` writes into the record just added. A failed open,
// append or close aborts the process, as a half-filled kitchen would give a meaningless figure.
void Fill(const QString& file, int count, const std::function<void(DbServer&, int)>& put) {
    DbServer t;
    if (!t.Open(file, DbServer::Share::kExclusive).ok()) std::abort();
    for (int i = 1; i <= count; ++i) {
        if (!t.Append().ok()) std::abort();
        put(t, i);
    }
    if (!t.Close().ok()) std::abort();
}

// The recipe of 20 lines is recipe 40001, record 1 of the master.
constexpr int kLines = 20;

// The kitchen filled in before the program starts on it.
void FillKitchen() {
    // Keys run upwards from 20001, which is what lets the recipe lines below name their
    // ingredients by arithmetic.
    Fill(TableFile(ProgramTable::kPersonal), BenchRecordCount(10000), [](DbServer& t, int i) {
        (void)t.FieldPut(2, 20000.0 + i);
        (void)t.FieldPut(3, QStringLiteral("Ingrediente %1").arg(i, 5, 10, QLatin1Char('0')));
        (void)t.FieldPut(6, QStringLiteral("g"));
        (void)t.FieldPut(7, 1.0);
        (void)t.FieldPut(8, 1.0);
        (void)t.FieldPut(11, 100.0 + i % 300);
        (void)t.FieldPut(79, 1.5);
    });
    // Names run against record order: with 1,000 recipes, record 1 (number 40001) is "Receta 1000"
    // and record 1,000 is "Receta 0001". Sorting by name therefore differs from reading the file
    // straight through.
    Fill(TableFile(ProgramTable::kTlRecetasMast), BenchRecordCount(1000), [](DbServer& t, int i) {
        (void)t.FieldPut(1, 40000.0 + i);
        (void)t.FieldPut(2, 1.0);
        (void)t.FieldPut(3, QStringLiteral("Receta %1").arg(1001 - i, 4, 10, QLatin1Char('0')));
        (void)t.FieldPut(7, 4.0);
        (void)t.FieldPut(22, QStringLiteral("Crudo"));
    });
    // The 20 lines all belong to recipe 40001 and name every seventh ingredient, 20007 to 20140,
    // so the personal table needs at least 140 records for each line to find its own.
    Fill(QStringLiteral("TlRecetasIng.DBF"), kLines, [](DbServer& t, int i) {
        (void)t.FieldPut(1, 40001.0);
        (void)t.FieldPut(2, 1.0);
        (void)t.FieldPut(3, double(i));
        (void)t.FieldPut(4, 20000.0 + i * 7);
        (void)t.FieldPut(5, 125.0);
        (void)t.FieldPut(6, QStringLiteral("g"));
        (void)t.FieldPut(13, QStringLiteral("g"));
        (void)t.FieldPut(14, 1.0);
        (void)t.FieldPut(15, 1.0);
    });
}

STANDARDSHELLWINDOW* Program() { return StartedProgram(FillKitchen); }

// Opens the window through the main window's own method, then looks it up from the handle in
// `ORECETAS`. The result is null when that handle does not lead to a PRECETAS window.
PRECETAS* Recipes(STANDARDSHELLWINDOW* main) {
    main->PRECETAS();
    return dynamic_cast<PRECETAS*>(gui::Window::Of(main->ORECETAS.data()));
}

void BM_RecipeListViewShown(benchmark::State& state) {
    STANDARDSHELLWINDOW* main = Program();
    for (auto _ : state) {
        PRECETAS* w = Recipes(main);
        if (!w) {
            state.SkipWithError("no window");
            return;
        }
        // `repaint()` paints at once, whereas `update()` would only queue the work and could leave
        // it outside the timed part.
        w->OBROWSER()->repaint();
        benchmark::DoNotOptimize(w->OBROWSER()->CurrentRecNo());
        state.PauseTiming();
        // Ending the window and draining its leftover events happen with the clock stopped, so the
        // next pass is not charged for them.
        w->PTERMINAR();
        DrainEvents();
        state.ResumeTiming();
    }
    std::printf("recipe list view over %d recipes\n", BenchRecordCount(1000));
}
BENCHMARK(BM_RecipeListViewShown)->Unit(benchmark::kMillisecond);

// Keeps one window and reloads the same record in each pass, so opening the window is not part of
// the figure.
void BM_TwentyLineRecipeLoaded(benchmark::State& state) {
    PRECETAS* w = Recipes(Program());
    for (auto _ : state) {
        if (!w->INICIA(1)) {
            state.SkipWithError("recipe not loaded");
            return;
        }
        w->FORMA();
        // Both grids are painted immediately, so the figure covers drawing the ingredient lines
        // and the steps as well as reading them.
        w->DBINGRED()->repaint();
        w->DBPROCEDIMIENTO()->repaint();
        benchmark::DoNotOptimize(w->IngredientRows().size());
    }
    w->TABLA();
}
BENCHMARK(BM_TwentyLineRecipeLoaded)->Unit(benchmark::kMillisecond);

// Loads the recipe once to get real rows, then times `SaveRecipe` directly with a hand-made draft,
// without going through the form.
void BM_TwentyLineRecipeSaved(benchmark::State& state) {
    PRECETAS* w = Recipes(Program());
    if (!w->INICIA(1)) {
        state.SkipWithError("recipe not loaded");
        return;
    }
    // The save works on the tables the window already has open, together with two shared ones, so
    // the window has to stay open during the loop.
    RecipeStore store{*w->ORECETASMASTER(), *w->ORECETASDETALLE(), *w->ORECETASPROC(),
                      *GDBINGRED, *GDBPERSONAL};
    RecipeDraft draft;
    draft.number = w->NNUMRECETA;
    draft.record = 1;
    // The name that `FillKitchen` gave record 1 when there are 1,000 recipes (1001 - 1).
    draft.name = QStringLiteral("Receta 1000");
    draft.category = 1.0;
    draft.portions = 4;
    draft.cooked = QStringLiteral("Cocinado");
    draft.ingredients = w->IngredientRows();
    draft.steps = w->StepRows();
    for (auto _ : state) {
        SaveOutcome out = SaveRecipe(store, draft);
        if (!out.answer.saved()) {
            state.SkipWithError(qPrintable(out.answer.message));
            return;
        }
        // The next pass saves the lines as the last save returned them. They are moved, which
        // keeps the copying of 20 rows out of the timed loop.
        draft.ingredients = std::move(out.ingredients);
    }
    std::printf("saving a %d-line recipe against %d personal ingredients\n", kLines,
                BenchRecordCount(10000));
}
BENCHMARK(BM_TwentyLineRecipeSaved)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProgramBenchmarks(argc, argv); }
