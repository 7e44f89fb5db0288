// A listing report over a table of 5,000 records (about 50 pages of legal paper, grouped,
// with totals and "page n of m"), laid out and written to PDF, and to RTF. Record count from
// TALVENORA_BENCH_N.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench_size.h"
#include "platform/report/rp_report.h"
#include "platform/xbase/db_server.h"

namespace {

// Both the fixture and the reported counter take the size from here, so they agree.
int RecordCount() { return BenchRecordCount(5000); }

// The table name, order name and field names must match what `WriteFixture` creates. The group
// footer's sum restarts with each group, while the summary's sum has no reset. The `json`
// delimiter is required: the text contains a closing parenthesis followed by a quote, which would
// end a plain raw string early.
const char* kReport = R"json({
  "format": "talvenora-report", "version": 1, "paper": "legal",
  "fonts": {"normal": {"size": 7}},
  "sources": [{"alias": "Lineas", "table": "lineas.dbf", "order": "GRUPO"}],
  "groups": [{"name": "g", "expression": "GRUPO",
    "header": {"height": 7, "items": [{"type": "field", "expression": "'Grupo ' + Str(GRUPO, 3)", "x": 0, "y": 1, "w": 80}]},
    "footer": {"height": 6, "items": [{"type": "field", "expression": "CANTIDAD", "aggregate": "sum", "reset": "group:g", "picture": "999,999.99", "x": 120, "y": 0, "w": 30, "align": "right"}]}}],
  "bands": {
    "pageHeader": {"height": 12, "items": [{"type": "text", "text": "Listado de líneas", "x": 0, "y": 0, "w": 150}]},
    "detail": {"height": 3, "items": [{"type": "field", "expression": "NOMBRE", "x": 0, "y": 0, "w": 100},
                                      {"type": "field", "expression": "CANTIDAD", "picture": "999,999.99", "x": 120, "y": 0, "w": 30, "align": "right"}]},
    "summary": {"height": 8, "items": [{"type": "field", "expression": "CANTIDAD", "aggregate": "sum", "picture": "9,999,999.99", "x": 120, "y": 1, "w": 30, "align": "right"}]},
    "pageFooter": {"height": 6, "items": [{"type": "field", "expression": "'Hoja ' + LTrim(Str(PAGENO)) + ' de ' + LTrim(Str(PAGECOUNT))", "x": 0, "y": 0, "w": 150, "align": "center"}]}
  }})json";

// Writes the table (records in reverse group order, so the tag decides the order) and the
// report file; false when a file cannot be written.
bool WriteFixture(const QTemporaryDir& dir) {
    const QString table = dir.filePath(QStringLiteral("lineas.dbf"));
    if (!xbase::DbServer::Create(table, {{QStringLiteral("GRUPO"), 'N', 3, 0},
                                         {QStringLiteral("NOMBRE"), 'C', 40, 0},
                                         {QStringLiteral("CANTIDAD"), 'N', 10, 2}})
             .ok()) {
        return false;
    }
    // Opened exclusively for the filling and the index build, and closed again before any report
    // reads it.
    xbase::DbServer db(table, xbase::DbServer::Share::kExclusive);
    const int n = RecordCount();
    // A hundred records share a group, so 5,000 records make groups 0 to 49. The first record
    // written has k = 4999: group 49, "Línea 5000", and 4999 % 97 = 52, which gives 65.00. The
    // three-digit GRUPO field holds groups up to 999, enough for 100,000 records.
    for (int k = n - 1; k >= 0; --k) {
        if (!db.Append().ok() || !db.FieldPut(1, xbase::Value(k / 100)).ok() ||
            !db.FieldPut(2, xbase::Value(QStringLiteral(u"Línea %1").arg(k + 1))).ok() ||
            !db.FieldPut(3, xbase::Value((k % 97) * 1.25)).ok()) {
            return false;
        }
    }
    // The order is created after the appends, so the index is built once over the full table and
    // not updated for each record.
    if (!db.CreateOrder(QStringLiteral("GRUPO"), QStringLiteral("GRUPO")).ok() || !db.Close().ok()) {
        return false;
    }
    QFile f(dir.filePath(QStringLiteral("listado.rpt")));
    // Compares the bytes written with the full length, so a short write also counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(kReport) == qint64(qstrlen(kReport));
}

// Each run: load the report file, open the table, lay out and write `extension`'s format.
void ReportToFile(benchmark::State& state, const QString& extension) {
    QTemporaryDir dir;
    if (!dir.isValid() || !WriteFixture(dir)) {
        state.SkipWithError("cannot write the table or the report file");
        return;
    }
    // The extension is the only difference between the two benchmarks. Each pass writes to this
    // same path.
    const QString out = dir.filePath(QStringLiteral("listado.") + extension);
    const QString file = dir.filePath(QStringLiteral("listado.rpt"));
    size_t pages = 0;
    {
        // An untimed layout first, to get the page count and to stop early if the report cannot be
        // laid out. The inner scope destroys this report before timing starts.
        report::RpReport rep(nullptr, file, dir.path());
        auto model = rep.Render();
        if (!model.ok()) {
            state.SkipWithError("cannot lay the report out");
            return;
        }
        pages = model->pages.size();
    }
    for (auto _ : state) {
        // A new report object in each pass, so loading the file and connecting to the table are
        // measured along with the output.
        report::RpReport rep(nullptr, file, dir.path());
        rep.printerDevice().Print2File = true;
        // `Print` runs only when the source was connected. On failure the loop is left with
        // `break`, so the counters below are still set.
        if (!rep.Connect2Source() || !rep.Print(QStringLiteral("bench"), out, QString(), QString())) {
            state.SkipWithError("cannot write the file");
            break;
        }
    }
    state.counters["pages"] = double(pages);
    state.counters["records"] = double(RecordCount());
}

void BM_ReportToPdf(benchmark::State& state) { ReportToFile(state, QStringLiteral("pdf")); }
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

void BM_ReportToRtf(benchmark::State& state) { ReportToFile(state, QStringLiteral("rtf")); }
BENCHMARK(BM_ReportToRtf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the QApplication is constructed, because the platform plugin is chosen there.
    // This replaces any value from the environment, so the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
