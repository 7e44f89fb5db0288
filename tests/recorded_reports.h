#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>

#include "platform/report/report_output.h"
#include "platform/report/rp_report.h"
#include "shell/report_globals.h"
#include "test_support.h"

// Stands in for the printer and the preview window while installed: every printed or
// previewed report is recorded with its page model, its job or preview title, its file name
// and the variables it ended with. Install() in a test's SetUp, Restore() in its TearDown.
class RecordedReports {
public:
    void Install() {
        m_savedPrint = report::RpReport::SetPrintHandler(
            [this](const report::PageModel& model, const QString& job) {
                jobs << job;
                models.push_back(model);
                return core::Status::Ok();
            });
        m_savedPreview = report::RpReport::SetPreviewHandler(
            [this](const report::PageModel& model, const QString& title) {
                titles << title;
                models.push_back(model);
            });
        report::RpReport::SetEndedHandler([this](QObject*, report::RpReport* r) {
            files << QFileInfo(r->reportFile()).fileName();
            vars.clear();
            for (const auto& [name, setting] : r->variables()) vars[name] = setting;
        });
    }
    void Restore() {
        report::RpReport::SetPrintHandler(m_savedPrint);
        report::RpReport::SetPreviewHandler(m_savedPreview);
        report::RpReport::SetEndedHandler({});
    }

    // The last recorded report as pdftotext reads it, its pages written to "<name>.pdf" (kept
    // in TALVENORA_REPORT_PDF_DIR when that is set); "" when none was recorded.
    QString LastPdfText(const QString& name) {
        EXPECT_FALSE(models.empty());
        if (models.empty()) return {};
        QString dir = qEnvironmentVariable("TALVENORA_REPORT_PDF_DIR");
        if (dir.isEmpty()) dir = m_pdfDir.path();
        const QString pdf = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::WritePdf(models.back(), pdf, name).ok());
        return QString::fromUtf8(testing_support::RunProgram(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    }

    QStringList jobs;    // job names of printed reports
    QStringList titles;  // titles of previewed reports
    QStringList files;   // report file names, in the order the reports ended
    std::vector<report::PageModel> models;
    std::map<QString, report::VariableSetting> vars;  // of the last report that ended

private:
    report::RpReport::PrintHandler m_savedPrint;
    report::RpReport::PreviewHandler m_savedPreview;
    QTemporaryDir m_pdfDir;
};

// The recorded reports as members of a report test's fixture, under the names its tests use.
struct RecordedReportsMembers {
    RecordedReports m_recorded;
    QStringList& m_jobs = m_recorded.jobs;
    QStringList& m_titles = m_recorded.titles;
    QStringList& m_files = m_recorded.files;
    std::vector<report::PageModel>& m_models = m_recorded.models;
    std::map<QString, report::VariableSetting>& m_vars = m_recorded.vars;
};

// The figures (numbers with decimals, thousands grouped with commas) that follow `label` on
// the first printed line that holds it, in the order they stand; none when no line holds it.
inline std::vector<double> PrintedFigures(const QString& text, const QString& label) {
    for (const QString& line : text.split(u'\n')) {
        const qsizetype at = line.indexOf(label);
        if (at < 0) continue;
        std::vector<double> figures;
        static const QRegularExpression kFigure(QStringLiteral("(\\d[\\d,]*\\.\\d+)"));
        for (auto it = kFigure.globalMatch(line.mid(at + label.size())); it.hasNext();) {
            figures.push_back(it.next().captured(1).remove(u',').toDouble());
        }
        return figures;
    }
    return {};
}

// The organisation the report tests print for, in the report-header globals.
inline void SetKitchenReportHeader() {
    GUSUARIO = QStringLiteral("Comedor Industrial del Norte");
    GDIR1 = QStringLiteral(u"Av. Juárez 100, Monterrey");
    GDIR2 = QStringLiteral("Tel. 81 1234 5678");
    GDIR3 = QStringLiteral("cocina@comedor.mx");
}

// Header texts as a kitchen may type them that read as expressions, or would break one: each
// prints exactly as typed.
inline QStringList TypedHeaderTexts() {
    return {QStringLiteral("55-12-34-56"), QStringLiteral("1/0"), QStringLiteral("DATE()"),
            QStringLiteral("Comedor \"El Sol\""), QStringLiteral("a'b"),
            // 70 characters, as long as the general data keep.
            QStringLiteral("Calzada de los Insurgentes Sur 1234, Colonia Del Valle, CDMX, 03100 MX")};
}

// The organisation's address, phone and e-mail all set to `text`.
inline void SetReportHeaderTexts(const QString& text) {
    GUSUARIO = QStringLiteral("Comedor Industrial del Norte");
    GDIR1 = text;
    GDIR2 = text;
    GDIR3 = text;
}
