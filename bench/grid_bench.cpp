// Opening a grid over a large table in name order and moving to its last row: the order's
// keys place the rows, so only the rows shown are read. Prints the time and the records read.
// TALVENORA_BENCH_N records (default 100,000).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include "bench_size.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/table_source.h"
#include "platform/xbase/db_server.h"

namespace {

using xbase::DbServer;

int64_t RecordCount() { return BenchRecordCount(100000); }

// A table of names in scattered order with the tag NOMBRE, made once.
const QString& NamesTable() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("nombres.dbf"));
        const xbase::FieldList fields{{QStringLiteral("CLAVE"), 'N', 7, 0},
                                      {QStringLiteral("NOMBRE"), 'C', 40, 0},
                                      {QStringLiteral("PESO"), 'N', 8, 2}};
        if (!DbServer::Create(p, fields).ok()) return QString();
        DbServer t(p, DbServer::Share::kExclusive);
        const int64_t n = RecordCount();
        for (int64_t k = 0; k < n; ++k) {
            const int64_t scattered = (k * 7919) % n;
            if (!t.Append().ok() || !t.FieldPut(1, double(k + 1)).ok() ||
                !t.FieldPut(2, QStringLiteral("Ingrediente %1").arg(scattered, 8, 10, QLatin1Char('0'))).ok() ||
                !t.FieldPut(3, double(k % 1000) / 10.0).ok()) {
                return QString();
            }
        }
        if (!t.CreateOrder(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")).ok()) return QString();
        if (!t.Close().ok()) return QString();
        return p;
    }();
    return path;
}

void BM_OpenGridAndGoToLastRow(benchmark::State& state) {
    const QString& path = NamesTable();
    if (path.isEmpty()) {
        state.SkipWithError("table");
        return;
    }
    int64_t read = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        DbServer db(path);  // shared, in its first tag: NOMBRE
        grid::bBrowser grid;
        grid.resize(600, 400);
        grid.Use(&db);
        grid.show();
        grid.repaint();
        if (!grid.GoBottom()) state.SkipWithError("last row");
        grid.repaint();
        read = grid.tableSource()->RecordsRead();
        rows = grid.model()->rowCount();
        benchmark::DoNotOptimize(grid.CurrentRecNo());
    }
    state.counters["records_read"] = double(read);
    state.counters["rows"] = double(rows);
    std::printf("grid over %lld records: %lld records read\n", static_cast<long long>(rows),
                static_cast<long long>(read));
}
BENCHMARK(BM_OpenGridAndGoToLastRow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
