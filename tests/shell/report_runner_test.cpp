// The kitchen report runner over an in-memory table: what reaches the engine and the printer,
// and what the user is told when the report cannot run.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/notify/notifier.h"
#include "platform/report/memory_cursor.h"
#include "platform/report/rp_report.h"
#include "shell/report_runner.h"
#include "test_support.h"

namespace {

using report::RpReport;
using xbase::Value;

// The page header prints the variable and the detail band prints one line per record, so a single
// page shows both the values passed in and the rows that were selected.
const char* kReport = R"json({
  "format": "talvenora-report", "version": 1,
  "sources": [{"alias": "Lineas", "table": "lineas.dbf"}],
  "variables": [{"name": "Telefonos"}],
  "bands": {
    "pageHeader": {"height": 6, "items": [{"type": "field", "expression": "Telefonos", "x": 0, "y": 0, "w": 80}]},
    "detail": {"height": 5, "items": [{"type": "field", "expression": "NOMBRE", "x": 0, "y": 0, "w": 80}]}
  }})json";

// Replaces both ends of the report engine: records come from memory, and finished pages go to a
// list instead of a printer. The job names and page models are stored together, so the same index
// in both lists belongs to one print.
class ReportRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        testing_support::WriteFileBytes(m_dir.filePath(QStringLiteral("Lista.rpt")), kReport);
        // The factory ignores the source it is given and answers with the same two records, so the
        // table named in the report need not exist.
        RpReport::SetCursorFactory([](const report::Source&, const QString&, const QString&) {
            return core::Result<std::unique_ptr<report::Cursor>>(std::make_unique<MemoryCursor>(
                QStringList{QStringLiteral("NOMBRE")},
                std::vector<std::vector<Value>>{{Value(QStringLiteral("Arroz"))},
                                                {Value(QStringLiteral("Frijol"))}}));
        });
        // Setting a handler returns the previous one, which is kept for TearDown.
        m_savedPrint = RpReport::SetPrintHandler([this](const report::PageModel& m, const QString& job) {
            m_jobs << job;
            m_models.push_back(m);
            return core::Status::Ok();
        });
    }
    // The print handler holds a pointer to this fixture, so it must be replaced before the fixture
    // is destroyed. An empty function removes the cursor factory.
    void TearDown() override {
        RpReport::SetCursorFactory({});
        RpReport::SetPrintHandler(m_savedPrint);
    }

    // The value "1/0" would be a division if it were evaluated as an expression; it has to be
    // printed as plain text. A test changes the returned job before running it.
    KitchenReport Job(const QString& file = QStringLiteral("Lista.rpt")) const {
        KitchenReport job;
        job.file = m_dir.filePath(file);
        job.job = QStringLiteral("Cocina");
        job.variables = {{QStringLiteral("Telefonos"), Value(QStringLiteral("1/0"))}};
        return job;
    }

    QTemporaryDir m_dir;
    QStringList m_jobs;
    std::vector<report::PageModel> m_models;
    RpReport::PrintHandler m_savedPrint;
};

TEST_F(ReportRunnerTest, PrintsWithTheValuesAsTypedInTheOrientationAsked) {
    notify::RecordingNotifier notifier;
    KitchenReport job = Job();
    job.landscape = true;
    // The comparison matches on the beginning of the name, as xBase does when the right side is
    // shorter: 'F' keeps "Frijol" and drops "Arroz".
    job.filter = QStringLiteral("NOMBRE = 'F'");
    const KitchenReportOutcome outcome = RunKitchenReport(nullptr, job);
    EXPECT_TRUE(outcome.ran) << outcome.fault.toStdString();
    // Must hold before the page models are indexed, as an entry here means that a model was stored
    // too.
    ASSERT_EQ(m_jobs, QStringList{QStringLiteral("Cocina")});
    EXPECT_TRUE(m_models[0].landscape);
    // The text form puts each printed field in brackets, so the search matches the whole value,
    // and a count of one means that the header was printed once.
    EXPECT_EQ(m_models[0].ToText().count(QStringLiteral("[1/0]")), 1) << m_models[0].ToText().toStdString();
    EXPECT_TRUE(m_models[0].ToText().contains(QStringLiteral("[Frijol]")));
    EXPECT_FALSE(m_models[0].ToText().contains(QStringLiteral("[Arroz]")));
    EXPECT_TRUE(notifier.entries().empty());
}

// Three failures are run: a missing file told to the user, the same file reported only to the
// caller, and a refusal before printing. The first two have a notifier each in its own block, so
// messages of one cannot be counted for the other.
TEST_F(ReportRunnerTest, AReportThatCannotRunIsToldOnceOrAnsweredToTheCaller) {
    {
        notify::RecordingNotifier notifier;
        const KitchenReportOutcome outcome = RunKitchenReport(nullptr, Job(QStringLiteral("Nada.rpt")));
        EXPECT_FALSE(outcome.ran);
        ASSERT_EQ(notifier.entries().size(), 1u);
        EXPECT_TRUE(notifier.entries()[0].text.startsWith(QStringLiteral("No se pudo abrir el reporte ")))
            << notifier.entries()[0].text.toStdString();
        EXPECT_TRUE(notifier.entries()[0].text.contains(QStringLiteral("Nada.rpt")));
    }
    {
        notify::RecordingNotifier notifier;
        KitchenReport job = Job(QStringLiteral("Nada.rpt"));
        // With this off the reason is returned in the outcome's fault text and no message is
        // shown.
        job.tellFaults = false;
        const KitchenReportOutcome outcome = RunKitchenReport(nullptr, job);
        EXPECT_FALSE(outcome.ran);
        EXPECT_TRUE(outcome.fault.contains(QStringLiteral("Nada.rpt"))) << outcome.fault.toStdString();
        EXPECT_TRUE(notifier.entries().empty());
    }
    // A preparation that refuses stops the run before anything is printed.
    int prepared = 0;
    KitchenReport job = Job();
    // Counts its calls and refuses at once: the first call raises the counter to 1, and 1 < 0 is
    // false.
    job.prepare = [&prepared] { return ++prepared < 0; };
    EXPECT_FALSE(RunKitchenReport(nullptr, job).ran);
    EXPECT_EQ(prepared, 1);
    // The list is shared by the whole test, so this also shows that neither run with the missing
    // file printed anything.
    EXPECT_TRUE(m_jobs.isEmpty());
}

}  // namespace
