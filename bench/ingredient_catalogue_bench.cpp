// The shipped ingredient catalogue (8,789 foods) in its window: opening the window and
// moving to its last row, and a search typed letter by letter into its search edit, each
// letter followed by the grid painted. Runs the started program in process under the
// offscreen platform on a fresh data folder. Goal: each under 50 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include <QElapsedTimer>
#include <QLineEdit>

#include "bench_program.h"
#include "data/shipped_files.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/table_source.h"
#include "recipes/ingredientes.h"
#include "shell/standard_shell_window.h"

namespace {

INGREDIENTES* Shipped(STANDARDSHELLWINDOW* main) {
    main->INGREDIENTES();
    return dynamic_cast<INGREDIENTES*>(gui::Window::Of(main->OINGREDIENTES.data()));
}

void BM_OpenShippedCatalogueToLastRow(benchmark::State& state) {
    STANDARDSHELLWINDOW* main = StartedProgram();
    int64_t rows = 0, read = 0;
    for (auto _ : state) {
        INGREDIENTES* w = Shipped(main);
        if (!w) {
            state.SkipWithError("no window");
            return;
        }
        grid::bBrowser* g = w->BRINGREDIENTES();
        g->repaint();
        g->GoBottom();
        g->repaint();
        rows = g->model()->rowCount();
        read = g->tableSource()->RecordsRead();
        benchmark::DoNotOptimize(g->CurrentRecNo());
        state.PauseTiming();
        w->CERRAR();
        DrainEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["records_read"] = double(read);
    std::printf("shipped catalogue: %lld rows, %lld records read to show the last row\n",
                static_cast<long long>(rows), static_cast<long long>(read));
}
BENCHMARK(BM_OpenShippedCatalogueToLastRow)->Unit(benchmark::kMillisecond);

void BM_SearchTypedLetterByLetter(benchmark::State& state) {
    STANDARDSHELLWINDOW* main = StartedProgram();
    INGREDIENTES* w = Shipped(main);
    auto* edit = w ? qobject_cast<QLineEdit*>(w->Control(QStringLiteral("BUSCAR"))) : nullptr;
    if (!edit) {
        state.SkipWithError("no search edit");
        return;
    }
    grid::bBrowser* g = w->BRINGREDIENTES();
    const QString word = QStringLiteral("Queso fresco");
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit->clear();
        g->repaint();
        state.ResumeTiming();
        for (QChar c : word) {
            QElapsedTimer t;
            t.start();
            edit->insert(QString(c));  // as a typed letter: textChanged, the search, redraw
            g->repaint();
            slowest = std::max(slowest, t.nsecsElapsed() / 1e6);
        }
        benchmark::DoNotOptimize(g->CurrentRecNo());
    }
    state.counters["letters"] = double(word.size());
    state.counters["slowest_letter_ms"] = slowest;
    std::printf("search \"%s\" letter by letter: slowest letter %.2f ms\n", qPrintable(word),
                slowest);
    w->CERRAR();
    DrainEvents();
}
BENCHMARK(BM_SearchTypedLetterByLetter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProgramBenchmarks(argc, argv); }
