// Table engine speed over the lines layout: appends (exclusive, and shared with a lock per
// append), a full scan summing CANTIDAD, random reads and random single-field writes.
// TALVENORA_BENCH_N records (default 100,000). The appends also print "calls": the file
// calls (each one system call) per append, counted through a counting wrapper of the files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "bench_size.h"
#include "platform/core/file.h"
#include "platform/xbase/db_server.h"

namespace {

using xbase::DbServer;

int64_t RecordCount() { return BenchRecordCount(100000); }

// Made on first use and shared by every benchmark here; QTemporaryDir deletes the folder and its
// tables when this static is destroyed at exit.
const QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

QString TablePath(const char* name) { return Folder().filePath(QLatin1String(name)); }

// The order matters: fields are addressed by 1-based position, so FieldPut(4) writes CLAVE and
// FieldGet(5) reads CANTIDAD. Moving a field means changing those numbers too.
const xbase::FieldList& Layout() {
    static const xbase::FieldList fields{
        {QStringLiteral("NUMERO"), 'N', 6, 0},   {QStringLiteral("COMIDA"), 'N', 2, 0},
        {QStringLiteral("ORDEN"), 'N', 2, 0},    {QStringLiteral("CLAVE"), 'N', 6, 0},
        {QStringLiteral("CANTIDAD"), 'N', 10, 3}, {QStringLiteral("UNIDAD"), 'C', 12, 0}};
    return fields;
}

// Fills the current record from k alone, so equal counts give equal tables; the chain stops at the
// first field that fails. For k = 30000: NUMERO 1, COMIDA 2, ORDEN 2, CLAVE 1, CANTIDAD 90.0,
// "gramos".
bool Fill(DbServer& t, int64_t k) {
    static const QString kUnits[] = {QStringLiteral("gramos"),    QStringLiteral("taza"),
                                     QStringLiteral("cucharada"), QStringLiteral("pieza"),
                                     QStringLiteral(u"porción"),  QStringLiteral("litro")};
    return t.FieldPut(1, double((k * 37) % 5000 + 1)).ok() &&
           t.FieldPut(2, double((k / 5000) % 5 + 1)).ok() &&
           t.FieldPut(3, double((k / 25000) % 3 + 1)).ok() &&
           t.FieldPut(4, double((k * 7919) % 30000 + 1)).ok() &&
           t.FieldPut(5, double((k * 13) % 100000) / 1000.0).ok() &&
           t.FieldPut(6, kUnits[k % 6]).ok();
}

// Each timed pass creates the table, opens it, appends n records and closes it, so the time covers
// more than the appends, while "calls" covers the append loop alone.
void AppendAll(benchmark::State& state, const char* name, DbServer::Share share) {
    const int64_t n = RecordCount();
    auto calls = std::make_shared<core::FileCallCounts>();
    int64_t appendCalls = 0;
    for (auto _ : state) {
        if (!DbServer::Create(TablePath(name), Layout()).ok()) state.SkipWithError("create");
        // Counting is switched on just around the opening, so that only this table's files report
        // to `calls`; the total read after the loop relies on them still counting then.
        core::CountFileCalls(calls);
        DbServer t(TablePath(name), share);
        core::CountFileCalls(nullptr);
        // `calls` lives through all passes, so each pass adds only its own difference, without the
        // calls of opening or closing.
        const int64_t before = calls->total();
        for (int64_t k = 0; k < n; ++k) {
            if (!t.Append().ok() || !Fill(t, k)) {
                state.SkipWithError("append");
                break;
            }
            if (share == DbServer::Share::kShared && !t.Unlock().ok()) state.SkipWithError("unlock");
        }
        appendCalls += calls->total() - before;
        if (!t.Close().ok()) state.SkipWithError("close");
    }
    state.SetItemsProcessed(state.iterations() * n);
    // The max avoids a division by zero when nothing was processed. With 2 passes of 100,000
    // records, 300,000 calls would show as 1.5.
    state.counters["calls"] =
        double(appendCalls) / double(std::max<int64_t>(1, state.iterations() * n));
}

void BM_AppendExclusive(benchmark::State& state) {
    AppendAll(state, "excl.dbf", DbServer::Share::kExclusive);
}

void BM_AppendSharedLockPerAppend(benchmark::State& state) {
    AppendAll(state, "shared.dbf", DbServer::Share::kShared);
}

// The table the read benchmarks use, made once.
QString ReadTable() {
    // The static's initializer builds the table on the first call; callers open it before their
    // timed loop, so the building is not measured.
    static const QString path = [] {
        const QString p = TablePath("lines.dbf");
        (void)DbServer::Create(p, Layout());
        DbServer t(p, DbServer::Share::kExclusive);
        for (int64_t k = 0, n = RecordCount(); k < n; ++k) {
            if (!t.Append().ok() || !Fill(t, k)) break;
        }
        (void)t.Close();
        return p;
    }();
    return path;
}

void BM_ScanSumShared(benchmark::State& state) {
    DbServer t(ReadTable(), DbServer::Share::kShared);
    // Kept outside the loop so that the last pass's sum can be shown as a counter, a check that
    // runs over the same data agree.
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (t.GoTop(); !t.Eof(); t.Skip()) sum += t.FieldGet(5).number();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["sum"] = sum;
    state.SetItemsProcessed(state.iterations() * t.LastRec());
}

// Record numbers from the LCG s <- (s * 1103515245 + 12345) mod 2^31, k = (s / 16) mod n.
class RandomRecords {
public:
    explicit RandomRecords(int64_t n) : m_n(n) {}
    // Gives a record number from 1 to n, so n must not be 0. Dividing by 16 drops the low bits,
    // which repeat quickly in a generator with a power-of-two modulus. With n = 100,000 the first
    // state is 1406932606, giving record 33288.
    int64_t Next() {
        m_s = (m_s * 1103515245ull + 12345ull) % 2147483648ull;
        return int64_t((m_s / 16) % uint64_t(m_n)) + 1;
    }

private:
    int64_t m_n;
    uint64_t m_s = 12345;
};

void RandomReads(benchmark::State& state, DbServer::Share share) {
    DbServer t(ReadTable(), share);
    const int64_t n = RecordCount();
    for (auto _ : state) {
        // Restarted in each pass, so all passes visit the same records in the same order; a record
        // may come up more than once.
        RandomRecords records(n);
        double sum = 0;
        for (int64_t i = 0; i < n; ++i) {
            t.GoTo(records.Next());
            sum += t.FieldGet(5).number();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_RandomReadExclusive(benchmark::State& state) {
    RandomReads(state, DbServer::Share::kExclusive);
}

void BM_RandomReadShared(benchmark::State& state) { RandomReads(state, DbServer::Share::kShared); }

// Writes only CLAVE, leaving the CANTIDAD values summed by the read benchmarks as they were,
// although the table is shared with them.
void BM_RandomWriteOneField(benchmark::State& state) {
    DbServer t(ReadTable(), DbServer::Share::kExclusive);
    const int64_t n = RecordCount();
    for (auto _ : state) {
        RandomRecords records(n);
        for (int64_t i = 0; i < n; ++i) {
            t.GoTo(records.Next());
            if (!t.FieldPut(4, double(i % 30000)).ok()) state.SkipWithError("write");
        }
        // Inside the timed loop, so each pass also pays for committing its writes.
        if (!t.Commit().ok()) state.SkipWithError("commit");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The times are per whole pass, not per record; the items processed give the rate per record.
BENCHMARK(BM_AppendExclusive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendSharedLockPerAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSumShared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomReadExclusive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomReadShared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomWriteOneField)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
