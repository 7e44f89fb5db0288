#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "platform/core/status.h"
#include "platform/report/rp_report.h"
#include "reports/report_catalogue.h"

class QObject;

// Where a catalogue report goes: the destination dialog's answer.
struct ReportDestination {
    enum Kind { kScreen = 1, kPrinter = 2, kFile = 3 };
    bool confirmed = false;
    int kind = kPrinter;
    QString file;  // the chosen file for kFile
};

// One run of a catalogue entry, from the pick to the output, without windows: the report
// object for the row's file and tables, the row's variables and filters, the texts handed to
// the engine and the output. Each variable window holds a run of its own.
class CatalogueRun {
public:
    // The job name, title and message of every run, and the print file of printer and screen.
    static const QString& JobName();
    static const QString& Message();
    static const QString& PrintFile();

    // Checks the row's file name and tables (see report_catalogue.h), parses its variables and
    // filters and makes the report object owned by `owner` for the file in `reportFolder`,
    // its tables in `dataFolder`. A refusal names the entry; an engine that refuses the file
    // has told the user itself.
    static core::Result<std::unique_ptr<CatalogueRun>> Prepare(const CatalogueRow& row,
                                                              const QString& reportFolder,
                                                              const QString& dataFolder,
                                                              QObject* owner);
    ~CatalogueRun();

    const QString& description() const { return m_description; }
    const std::vector<ReportVariable>& variables() const { return m_variables; }
    // The entry has a variable list (even one that yields no variable): the user is asked.
    bool asksForValues() const { return m_asks; }
    report::RpReport* report() const { return m_report.get(); }

    // The values the user gave (one per variable; none when the run asks for nothing) as
    // expressions and filters of the engine: each variable's literal as its init and update
    // expression (with its extra number when not 0), then, only with values, each filter
    // entry with its placeholders filled, at its level. A placeholder that names no variable
    // refuses the run; nothing is output then.
    core::Status Apply(const std::optional<std::vector<xbase::Value>>& values);
    // The variable's expression texts as handed to the engine, in variable order.
    const QStringList& expressions() const { return m_expressions; }

    // Prints, previews or writes the report as `destination` says. False when nothing was
    // output (not confirmed, no file chosen, or the engine failed and told the user).
    bool Output(const ReportDestination& destination);

private:
    CatalogueRun() = default;

    QString m_description;
    std::vector<ReportVariable> m_variables;
    bool m_asks = false;
    std::vector<FilterEntry> m_filters;
    std::unique_ptr<report::RpReport> m_report;
    QStringList m_expressions;
};
