/*
 * These tests check how a report tells the window that owns it that a run has ended. Print,
 * PrintPreview and PrintExport each end by calling the owner's RPREPORTENDED, which is found
 * through the class registry, so the window classes must be declared there before a test runs. The
 * owner may close the report inside that call, may lack the method, or may already be destroyed,
 * and the run still has to succeed.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>

#include "platform/gui/class_registry.h"
#include "platform/gui/data_window.h"
#include "platform/report/rp_report.h"
#include "platform/xbase/db_server.h"
#include "test_support.h"

namespace {

using report::RpReport;

// A window that runs reports and closes each one when the engine says it has ended, as the
// report selector does.
class Selector : public gui::DataWindow {
public:
    Selector() : DataWindow(nullptr) {}
    // An empty argument list makes args.value(0) an invalid QVariant, which converts to a null
    // pointer. The null is still recorded, so a call without its report would show up in the
    // comparison of ended.
    QVariant RPREPORTENDED(const QVariantList& args) {
        RpReport* report = args.value(0).value<RpReport*>();
        ended.push_back(report);
        if (report) report->Close();
        return {};
    }
    std::vector<RpReport*> ended;
};

// A window without the method: the end of a run passes it by.
class Bystander : public gui::DataWindow {
public:
    Bystander() : DataWindow(nullptr) {}
};

class ReportOwner : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gui::DeclareClass<Selector>(QStringLiteral("TESTSELECTOR"), QStringLiteral("DATAWINDOW"))
            .Method(QStringLiteral("RPREPORTENDED"), &Selector::RPREPORTENDED);
        gui::DeclareClass<Bystander>(QStringLiteral("TESTBYSTANDER"), QStringLiteral("DATAWINDOW"));
    }
    void SetUp() override {
        ASSERT_TRUE(xbase::DbServer::Create(m_dir.filePath(QStringLiteral("t.dbf")),
                                            {{QStringLiteral("A"), 'C', 5, 0}})
                        .ok());
        m_report = m_dir.filePath(QStringLiteral("r.rpt"));
        // The only band is a title with fixed text, so the output does not depend on the table,
        // which has no records.
        testing_support::WriteFileBytes(m_report, R"json({"format": "talvenora-report",
            "version": 1, "sources": [{"table": "t.dbf"}],
            "bands": {"title": {"height": 5, "items": [{"type": "text", "text": "Hola", "x": 0, "y": 0, "w": 20}]}}})json");
        // The preview handler is static and outlives the test. The one installed here does
        // nothing, and the one it replaces is kept for TearDown.
        m_previous = RpReport::SetPreviewHandler([](const report::PageModel&, const QString&) {});
    }
    void TearDown() override { RpReport::SetPreviewHandler(m_previous); }

    QTemporaryDir m_dir;
    QString m_report;
    RpReport::PreviewHandler m_previous;
};

TEST_F(ReportOwner, EveryRunEndsInTheOwnersRPREPORTENDEDWithTheReport) {
    auto* selector = new Selector;
    // The QPointer turns null if the widget is destroyed during a run, and the delete at the end
    // of the test then does nothing instead of deleting twice.
    QPointer<QWidget> guard(selector);
    RpReport report(selector, m_report, m_dir.path());
    ASSERT_TRUE(report.Connect2Source());
    report.printerDevice().Print2File = true;
    EXPECT_TRUE(report.Print(QStringLiteral("Generación de Documentos"), m_dir.filePath(QStringLiteral("a.pdf")),
                             QStringLiteral("Generación de Documentos"), QString()));
    EXPECT_TRUE(report.PrintPreview(QStringLiteral("Generación de Documentos"), QStringLiteral("Excepcn.Prn"),
                                    QStringLiteral("Generación de Documentos"), QString(), true));
    EXPECT_TRUE(report.PrintExport(QString(), QString(), report::ExportKind::RP_ASCII,
                                   m_dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_EQ(selector->ended, (std::vector<RpReport*>{&report, &report, &report}));
    // The owner closed the report each time; a later run connects it again.
    EXPECT_TRUE(testing_support::ReadFileBytes(m_dir.filePath(QStringLiteral("a.txt"))).startsWith("Hola"));
    delete guard.data();
}

TEST_F(ReportOwner, OwnersWithoutTheMethodOrGoneBeforeTheEndAreLeftAlone) {
    auto* bystander = new Bystander;
    RpReport quiet(bystander, m_report, m_dir.path());
    EXPECT_TRUE(quiet.PrintPreview(QString(), QString(), QString(), QString()));
    delete bystander;

    auto* selector = new Selector;
    RpReport orphan(selector, m_report, m_dir.path());
    delete selector;  // the owner went while the report object lived on
    EXPECT_TRUE(orphan.PrintPreview(QString(), QString(), QString(), QString()));
}

}  // namespace
