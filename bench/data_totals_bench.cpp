// CALCULADATOS over a recipe of 20 lines against a catalogue of TALVENORA_BENCH_N ingredients
// (default 10,000), run TALVENORA_BENCH_N times: the cost of a recipe save's totals, with
// the tables shared as the program opens them. "calls" is the file calls (each one system
// call) per CALCULADATOS, counted through a counting wrapper of the files. Goals: at most
// 22 calls (one per line and two per call) and under 40 us.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "bench_size.h"
#include "data/schema.h"
#include "data/table_builders.h"
#include "data/totals_calculadatos.h"
#include "platform/core/file.h"
#include "platform/xbase/db_server.h"

namespace {

// One number sets both the catalogue's size and the iteration count, so a tiny smoke value shrinks
// the setup and the measured loop together.
int BenchSize() { return BenchRecordCount(10000); }

// Fills `file` with `count` ingredients numbered from `firstKey`.
bool FillIngredients(const QString& file, int firstKey, int count) {
    xbase::DbServer table;
    if (!table.Open(file, xbase::DbServer::Share::kExclusive).ok()) return false;
    for (int i = 0; i < count; ++i) {
        // Keys run from firstKey without gaps, which lets RecipeRows pick any key in the range and
        // know its record exists.
        const int key = firstKey + i;
        if (!table.Append().ok()) return false;
        bool ok = table.FieldPut(2, xbase::Value(key)).ok() &&
                  table.FieldPut(3, xbase::Value(QStringLiteral("Ingrediente %1").arg(key))).ok() &&
                  table.FieldPut(4, xbase::Value(i % 7 == 0)).ok() &&
                  table.FieldPut(6, xbase::Value(QStringLiteral("pieza"))).ok() &&
                  table.FieldPut(7, xbase::Value(40 + i % 50)).ok() &&
                  table.FieldPut(8, xbase::Value(0.5 + (i % 5) / 10.0)).ok() &&
                  table.FieldPut(79, xbase::Value(1.25 + i % 13)).ok();
        for (int position = 1; ok && position <= kBlockSize; ++position) {
            // Varies by record and position so that neighbouring values differ: record i = 2 at
            // position 4 gets (14 + 12) % 90 + 0.5 = 26.5.
            const double value = (i * 7 + position * 3) % 90 + position / 8.0;
            ok = table.FieldPut(ingredient_field::kBlock.Position(position), xbase::Value(value))
                     .ok();
        }
        if (!ok) return false;
    }
    // The exclusive hold must end before main opens the same file again, and a failed close counts
    // as a failed fill.
    return table.Close().ok();
}

// Builds the 20 lines the totals are taken over. catalogueSize must be above zero, because it is
// the divisor of the key's remainder.
std::vector<TotalsRow> RecipeRows(int catalogueSize) {
    const char* units[] = {"g", "taza", "Kg", "pieza", "cucharada", "ml"};
    std::vector<TotalsRow> rows;
    for (int line = 0; line < 20; ++line) {
        const bool personal = line % 5 == 4;
        const int key = personal ? 20001 + line % 10 : 1 + (line * 997) % catalogueSize;
        TotalsRow row(12);
        row[3] = xbase::Value(key);
        row[4] = xbase::Value(1.5 + line % 3);
        // Units repeat every six lines and personal lines come every five, so the four personal
        // lines get four different units.
        row[5] = xbase::Value(QString::fromLatin1(units[line % 6]));
        row[11] = xbase::Value(QStringLiteral("pieza"));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = BenchSize();
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) return 1;
    if (!BuildTable(TableLayoutOf(ProgramTable::kTlIngredSA)).ok() ||
        !BuildTable(TableLayoutOf(ProgramTable::kPersonal)).ok() ||
        !FillIngredients(TableFile(ProgramTable::kTlIngredSA), 1, n) ||
        !FillIngredients(TableFile(ProgramTable::kPersonal), 20001, 10)) {
        std::fprintf(stderr, "cannot build the ingredient tables\n");
        return 1;
    }
    auto calls = std::make_shared<core::FileCallCounts>();
    // Counting is switched on just around the two opens. The servers opened here go on adding to
    // `calls`, which the benchmark reads later.
    core::CountFileCalls(calls);
    xbase::DbServer catalogue(TableFile(ProgramTable::kTlIngredSA));
    xbase::DbServer personal(TableFile(ProgramTable::kPersonal));
    core::CountFileCalls(nullptr);
    if (!catalogue.Used() || !personal.Used()) return 1;
    const std::vector<TotalsRow> rows = RecipeRows(n);

    // Registered at run time because the lambda captures main's locals by reference; they must
    // stay alive until RunSpecifiedBenchmarks returns.
    benchmark::RegisterBenchmark("CALCULADATOS/20_lines", [&](benchmark::State& state) {
        // The starting total is subtracted below, so calls made while opening the tables are not
        // charged to CALCULADATOS.
        const int64_t before = calls->total();
        for (auto _ : state) {
            core::Result<Totals> totals = CALCULADATOS(catalogue, personal, rows, 4, 1);
            benchmark::DoNotOptimize(totals);
            if (!totals.ok()) state.SkipWithError("no totals");
        }
        state.counters["catalogue"] = n;
        // The lower bound of 1 avoids dividing by zero. 44 calls in 2 iterations would give 22.
        state.counters["calls"] =
            double(calls->total() - before) / double(std::max<int64_t>(1, state.iterations()));
    })->Iterations(n)->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    (void)catalogue.Close();
    (void)personal.Close();
    // Leaves the temporary folder before its destructor deletes it, since some systems refuse to
    // remove the current folder.
    QDir::setCurrent(previous);
    return 0;
}
