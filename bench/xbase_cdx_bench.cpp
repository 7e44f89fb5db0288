// Compound-index speed on the lines layout with the tag
// "Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)", N records (env TALVENORA_BENCH_N,
// default 100000), k = 0..N-1:
//   NUMERO = (k*37 mod 5000)+1, COMIDA = (k div 5000) mod 5 + 1, ORDEN = (k div 25000) mod 3 + 1,
//   CLAVE = (k*7919) mod 30000 + 1, CANTIDAD = ((k*13) mod 100000)/1000, UNIDAD from a list.
// Goals for 100,000 (a third of the reference engine's figures): appends with the tag kept,
// exclusive 0.61 s and shared 0.89 s; appends then one build 0.18 s; 100,000 exact seeks
// 0.26 s; reindex 0.04 s; a scan in tag order 0.11 s. The appends also print "calls": the
// file calls (each one system call) per append, counted through a counting wrapper of the
// files; the goal for a shared append with the tag kept is at most 9. The appends, the
// appends then one build and the reindex count the instructions of their measured part
// (bench_instructions.h): printed as "instr_per_key" where the processor's counter is
// available, else through bench/instructions (callgrind). They also print "minflt", the minor
// page faults per run of their measured part (getrusage): memory the kernel had to map and
// zero for it, which costs most when the machine is busy. The time of the appends and builds
// is that of their measured part alone: making the empty table (which forces it to disk) and
// removing the folder are left out, as their wait on the disk is no part of the engine's work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>

#include "bench_instructions.h"
#include "bench_size.h"
#include "platform/core/file.h"
#include "platform/xbase/db_server.h"

namespace {

using xbase::DbServer;

const QString kKey = QStringLiteral("Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)");

int RecordCount() { return BenchRecordCount(100000); }

int Numero(int k) { return k * 37 % 5000 + 1; }
int Comida(int k) { return k / 5000 % 5 + 1; }
int Orden(int k) { return k / 25000 % 3 + 1; }

QString Key(int k) {
    return QString::number(Numero(k)).rightJustified(6) +
           QString::number(Comida(k)).rightJustified(2) +
           QString::number(Orden(k)).rightJustified(2);
}

struct Folder {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Lines.DBF"));
};

void CreateTable(const QString& path) {
    const xbase::FieldList fields{{QStringLiteral("NUMERO"), 'N', 6, 0},
                                  {QStringLiteral("COMIDA"), 'N', 2, 0},
                                  {QStringLiteral("ORDEN"), 'N', 2, 0},
                                  {QStringLiteral("CLAVE"), 'N', 6, 0},
                                  {QStringLiteral("CANTIDAD"), 'N', 10, 3},
                                  {QStringLiteral("UNIDAD"), 'C', 12, 0}};
    if (!DbServer::Create(path, fields).ok()) std::abort();
}

void Fill(DbServer& db, int n) {
    static const QString kUnits[] = {QStringLiteral("gramos"), QStringLiteral("taza"),
                                     QStringLiteral("cucharada"), QStringLiteral("pieza"),
                                     QStringLiteral(u"porción"), QStringLiteral("litro")};
    for (int k = 0; k < n; ++k) {
        if (!db.Append().ok()) std::abort();
        (void)db.FieldPut(1, Numero(k));
        (void)db.FieldPut(2, Comida(k));
        (void)db.FieldPut(3, Orden(k));
        (void)db.FieldPut(4, k * 7919 % 30000 + 1);
        (void)db.FieldPut(5, double(k * 13 % 100000) / 1000.0);
        (void)db.FieldPut(6, kUnits[k % 6]);
    }
    if (!db.Commit().ok()) std::abort();
}

// Minor page faults of this process so far.
int64_t MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return int64_t(usage.ru_minflt);
}

// Page faults of the measured parts, summed over the runs.
class FaultCount {
public:
    void Start() { m_started = MinorFaults(); }
    void Stop() { m_total += MinorFaults() - m_started; }
    void Report(benchmark::State& state) const {
        state.counters["minflt"] =
            double(m_total) / double(std::max<int64_t>(1, state.iterations()));
    }

private:
    int64_t m_started = 0;
    int64_t m_total = 0;
};

// Instructions per key of the measured parts, when the processor's counter is there.
void CountInstructions(benchmark::State& state, const InstructionCount& counted) {
    if (!counted.available()) return;
    state.counters["instr_per_key"] = double(counted.count()) /
                                      double(std::max<int64_t>(1, state.iterations() * RecordCount()));
}

void AppendsWithTagKept(benchmark::State& state, DbServer::Share share) {
    auto calls = std::make_shared<core::FileCallCounts>();
    int64_t appendCalls = 0;
    InstructionCount counted;
    FaultCount faults;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Folder f;
            CreateTable(f.path);
            core::CountFileCalls(calls);
            DbServer db(f.path, share);
            if (!db.CreateOrder(QStringLiteral("NUMERO"), kKey).ok()) std::abort();
            core::CountFileCalls(nullptr);
            const int64_t before = calls->total();
            faults.Start();
            counted.Start();
            state.ResumeTiming();
            Fill(db, RecordCount());
            state.PauseTiming();
            counted.Stop();
            faults.Stop();
            appendCalls += calls->total() - before;
            if (!db.Close().ok()) std::abort();
        }
        state.ResumeTiming();
    }
    state.counters["calls"] =
        double(appendCalls) / double(std::max<int64_t>(1, state.iterations() * RecordCount()));
    CountInstructions(state, counted);
    faults.Report(state);
}

void BM_AppendsTagKeptExclusive(benchmark::State& state) {
    AppendsWithTagKept(state, DbServer::Share::kExclusive);
}
void BM_AppendsTagKeptShared(benchmark::State& state) {
    AppendsWithTagKept(state, DbServer::Share::kShared);
}

void BM_AppendsThenBuild(benchmark::State& state) {
    InstructionCount counted;
    FaultCount faults;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Folder f;
            CreateTable(f.path);
            faults.Start();
            counted.Start();
            state.ResumeTiming();
            DbServer db(f.path, DbServer::Share::kExclusive);
            Fill(db, RecordCount());
            if (!db.CreateOrder(QStringLiteral("NUMERO"), kKey).ok()) std::abort();
            if (!db.Close().ok()) std::abort();
            state.PauseTiming();
            counted.Stop();
            faults.Stop();
        }
        state.ResumeTiming();
    }
    CountInstructions(state, counted);
    faults.Report(state);
}

// One indexed table for the reading benchmarks.
Folder& Built() {
    static Folder* f = [] {
        auto* folder = new Folder;
        CreateTable(folder->path);
        DbServer db(folder->path, DbServer::Share::kExclusive);
        Fill(db, RecordCount());
        if (!db.CreateOrder(QStringLiteral("NUMERO"), kKey).ok()) std::abort();
        return folder;
    }();
    return *f;
}

void BM_ExactSeeks(benchmark::State& state) {
    DbServer db(Built().path, DbServer::Share::kExclusive);
    const int n = RecordCount();
    for (auto _ : state) {
        uint64_t s = 12345;
        int found = 0;
        for (int i = 0; i < n; ++i) {
            s = (s * 1103515245 + 12345) % 2147483648ull;
            found += db.Seek(Key(int(s / 16 % uint64_t(n))));
        }
        if (found != n) state.SkipWithError("a seek failed");
    }
}

void BM_Reindex(benchmark::State& state) {
    DbServer db(Built().path, DbServer::Share::kExclusive);
    InstructionCount counted;
    FaultCount faults;
    for (auto _ : state) {
        faults.Start();
        counted.Start();
        if (!db.Reindex().ok()) std::abort();
        counted.Stop();
        faults.Stop();
    }
    CountInstructions(state, counted);
    faults.Report(state);
}

void BM_ScanInTagOrder(benchmark::State& state) {
    DbServer db(Built().path, DbServer::Share::kShared);
    for (auto _ : state) {
        double sum = 0;
        int count = 0;
        for (db.GoTop(); !db.Eof(); db.Skip(1)) {
            sum += db.FieldGet(5).number();
            ++count;
        }
        if (count != RecordCount()) state.SkipWithError("the scan missed records");
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_AppendsTagKeptExclusive)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AppendsTagKeptShared)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AppendsThenBuild)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExactSeeks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reindex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScanInTagOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
