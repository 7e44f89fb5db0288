// The program's start up to the main window shown, on a data folder that holds
// TALVENORA_BENCH_N personal ingredients (default 10,000) and a tenth as many recipes (each
// also a personal ingredient, as saving a recipe makes it). Runs the start in process under
// the offscreen platform: settings, splash, table checks, folder settings, report-header
// globals, main window (shared tables, lookup lists, menus, background), supplier list; the
// splash's fixed one-second pause is left out of the figure, the real start adds it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QTemporaryDir>

#include "bench_program.h"
#include "bench_size.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/shipped_files.h"
#include "data/startup_checks.h"
#include "platform/xbase/db_server.h"
#include "shell/standard_shell_window.h"

namespace {

int BenchSize() { return BenchRecordCount(10000); }

bool Fail(const core::Status& st) {
    std::fprintf(stderr, "%s\n", qPrintable(st.message()));
    return false;
}

bool AppendIngredients(xbase::DbServer& table, int firstKey, int count, const QString& prefix) {
    for (int i = 0; i < count; ++i) {
        const int key = firstKey + i;
        for (const core::Status& st :
             {table.Append(), table.FieldPut(2, xbase::Value(key)),
              table.FieldPut(3, xbase::Value(prefix + QString::number(key))),
              table.FieldPut(6, xbase::Value(QStringLiteral("pieza"))),
              table.FieldPut(7, xbase::Value(40 + i % 50)), table.FieldPut(8, xbase::Value(1))}) {
            if (!st.ok()) return Fail(st);
        }
    }
    return true;
}

// A data folder after a first start, then filled.
bool MakeDataFolder(const QString& folder, int ingredients, int recipes) {
    QDir::setCurrent(folder);
    Notices told;
    CopyShippedFiles(QStringLiteral(TALVENORA_SOURCE_DIR "/resources/shipped"), folder, told);
    CheckFirstStart(told);
    if (!told.empty()) return Fail(core::Status::IoError(told.texts().join(QLatin1Char('\n'))));
    xbase::DbServer personal;
    core::Status st =
        personal.Open(TableFile(ProgramTable::kPersonal), xbase::DbServer::Share::kExclusive);
    if (!st.ok()) return Fail(st);
    if (!AppendIngredients(personal, 20001, ingredients, QStringLiteral("Ingrediente ")) ||
        !AppendIngredients(personal, 40001, recipes, QStringLiteral("Receta ")) ||
        !personal.Close().ok()) {
        return Fail(personal.LastError());
    }
    xbase::DbServer master;
    st = master.Open(TableFile(ProgramTable::kTlRecetasMast), xbase::DbServer::Share::kExclusive);
    if (!st.ok()) return Fail(st);
    for (int i = 0; i < recipes; ++i) {
        for (const core::Status& s :
             {master.Append(), master.FieldPut(1, xbase::Value(40001 + i)),
              master.FieldPut(3, xbase::Value(QStringLiteral("Receta %1").arg(40001 + i)))}) {
            if (!s.ok()) return Fail(s);
        }
    }
    return master.Close().ok();
}

void BM_StartToMainWindowShown(benchmark::State& state) {
    const int n = BenchSize();
    QTemporaryDir data;
    const QString saved = QDir::currentPath();
    if (!MakeDataFolder(data.path(), n, n / 10)) {
        state.SkipWithError("cannot build the data folder");
        return;
    }
    const auto previousPause = SPLASHSCREEN::SetPause([](int) {});
    for (auto _ : state) {
        APP app;
        app.SetResourceFolder(QStringLiteral(TALVENORA_SOURCE_DIR "/resources/shipped"));
        app.PrepareData();
        STANDARDSHELLWINDOW* main = app.OpenMainWindow();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(main->isVisible());
        state.PauseTiming();
        main->close();
        delete app.splash();
        DrainEvents();
        state.ResumeTiming();
    }
    SPLASHSCREEN::SetPause(previousPause);
    state.counters["ingredients"] = GINGREDIENTES.size();
    QDir::setCurrent(saved);
}
BENCHMARK(BM_StartToMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(5);

// The start's check of every key of every tag against its record: the shipped catalogue,
// TALVENORA_BENCH_N recipes (default 1,000; each also a personal ingredient) with 20 lines
// each, and the other tables of a first start. Goal: under 150 ms.
bool AppendRecipeLines(int recipes) {
    xbase::DbServer lines;
    core::Status st =
        lines.Open(TableFile(ProgramTable::kTlRecetasIng), xbase::DbServer::Share::kExclusive);
    if (!st.ok()) return Fail(st);
    for (int r = 0; r < recipes; ++r) {
        for (int l = 0; l < 20; ++l) {
            for (const core::Status& s :
                 {lines.Append(), lines.FieldPut(1, xbase::Value(40001 + r)),
                  lines.FieldPut(2, xbase::Value(1 + l / 10)),
                  lines.FieldPut(3, xbase::Value(1 + l % 10)),
                  lines.FieldPut(4, xbase::Value(1 + (r * 20 + l) * 7 % 8000)),
                  lines.FieldPut(5, xbase::Value(100)),
                  lines.FieldPut(6, xbase::Value(QStringLiteral("g")))}) {
                if (!s.ok()) return Fail(s);
            }
        }
    }
    return lines.Close().ok();
}

void BM_StartupKeyCheck(benchmark::State& state) {
    const int recipes = BenchRecordCount(1000);
    QTemporaryDir data;
    const QString saved = QDir::currentPath();
    if (!MakeDataFolder(data.path(), 0, recipes) || !AppendRecipeLines(recipes)) {
        state.SkipWithError("cannot build the data folder");
        return;
    }
    for (auto _ : state) {
        Notices told;
        const QStringList log = CheckIndexKeyCounts(told);
        if (!log.isEmpty()) state.SkipWithError(qPrintable(log.join(QLatin1Char('\n'))));
    }
    state.counters["recipes"] = recipes;
    QDir::setCurrent(saved);
}
BENCHMARK(BM_StartupKeyCheck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProgramBenchmarks(argc, argv); }
