// Building the keys of the lines tag "Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)" for
// N records (env TALVENORA_BENCH_N, default 100000), with the fields read through the
// evaluation context as the table engine supplies them. Goal: well under 0.1 s for 100,000.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

#include "bench_size.h"
#include "platform/xbase/expression.h"

namespace {

int RecordCount() { return BenchRecordCount(100000); }

// The lines layout: k = 0..N-1, NUMERO = (k*37 mod 5000)+1, COMIDA = (k div 5000) mod 5 + 1,
// ORDEN = (k div 25000) mod 3 + 1.
class LinesRecords : public xbase::Binder, public xbase::EvalContext {
public:
    int k = 0;

    std::optional<xbase::FieldRef> Resolve(QStringView alias, QStringView field) const override {
        if (!alias.isEmpty()) return std::nullopt;
        static const char* const kNames[] = {"NUMERO", "COMIDA", "ORDEN"};
        for (int i = 0; i < 3; ++i) {
            if (field.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0) {
                return xbase::FieldRef{0, i};
            }
        }
        return std::nullopt;
    }
    xbase::Value FieldValue(xbase::FieldRef ref) override {
        switch (ref.field) {
            case 0: return xbase::Value(k * 37 % 5000 + 1);
            case 1: return xbase::Value(k / 5000 % 5 + 1);
            default: return xbase::Value(k / 25000 % 3 + 1);
        }
    }
    int64_t RecNo(int) override { return k + 1; }
    bool Deleted(int) override { return false; }
};

void BM_LinesKeys(benchmark::State& state) {
    LinesRecords records;
    auto e = xbase::Expression::Compile(
        QStringLiteral("Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)"), &records);
    if (!e.ok()) {
        state.SkipWithError("compile failed");
        return;
    }
    const int n = RecordCount();
    for (auto _ : state) {
        qsizetype total = 0;
        for (records.k = 0; records.k < n; ++records.k) {
            auto v = e->Evaluate(records);
            total += v->string().size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LinesKeys)->Unit(benchmark::kMillisecond);

void BM_CompileKey(benchmark::State& state) {
    LinesRecords records;
    for (auto _ : state) {
        auto e = xbase::Expression::Compile(
            QStringLiteral("Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)"), &records);
        benchmark::DoNotOptimize(e.ok());
    }
}
BENCHMARK(BM_CompileKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
