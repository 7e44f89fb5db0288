/*
 * Takes a catalogue row through to a printed, previewed or written report. Prepare checks and
 * parses the row and makes the report object; Apply turns the values into literals and filled
 * filters and hands them to that object; Output sends it to the chosen destination. The calls go
 * in that order on the one object the run holds, so what Apply sets is in place when Output
 * starts.
 */
#include "reports/catalogue_run.h"

#include <utility>

const QString& CatalogueRun::JobName() {
    // A static local lets callers keep the returned reference for as long as the program runs.
    static const QString kJob = QStringLiteral(u"Generación de Documentos");
    return kJob;
}

const QString& CatalogueRun::Message() {
    static const QString kMessage = QStringLiteral("Un momento... Generando el Reporte");
    return kMessage;
}

const QString& CatalogueRun::PrintFile() {
    static const QString kFile = QStringLiteral("Excepcn.Prn");
    return kFile;
}

core::Result<std::unique_ptr<CatalogueRun>> CatalogueRun::Prepare(const CatalogueRow& row,
                                                                 const QString& reportFolder,
                                                                 const QString& dataFolder,
                                                                 QObject* owner) {
    // File, tables and filters are checked in this order and the first refusal is the answer; no
    // report object is made for a refused row.
    const core::Result<QString> file = ReportFilePath(reportFolder, row.file);
    if (!file.ok()) return file.status();
    auto tables = ParseTables(row.tables, dataFolder);
    if (!tables.ok()) return tables.status();
    auto filters = ParseFilters(row.filters);
    if (!filters.ok()) return filters.status();
    std::unique_ptr<CatalogueRun> run(new CatalogueRun);
    run->m_description = row.description.trimmed();
    run->m_variables = ParseVariables(row.variables);
    run->m_asks = !MYMEMOTRAN(row.variables).isEmpty();
    run->m_filters = std::move(filters).value();
    run->m_report = std::make_unique<report::RpReport>(owner, *file, dataFolder,
                                                       std::move(tables).value());
    return run;
}

CatalogueRun::~CatalogueRun() = default;

core::Status CatalogueRun::Apply(const std::optional<std::vector<xbase::Value>>& values) {
    // Emptied first, so that a second Apply does not append to the texts of the first.
    m_expressions.clear();
    // Having no values is a success, not a refusal: the report object stays as it was.
    if (!values || values->empty() || !m_report) return core::Status::Ok();
    ExpressionVariables named;
    // The shorter list decides: with 3 variables and 2 values only the first two get an
    // expression, and m_expressions holds exactly `count` texts for the loop further down.
    const size_t count = std::min(values->size(), m_variables.size());
    for (size_t i = 0; i < count; ++i) {
        named.Set(m_variables[i].name, (*values)[i]);
        m_expressions << ReportLiteral((*values)[i]);
    }
    // Every filter is filled before any reaches the engine, so a refusal leaves it untouched.
    std::vector<FilterEntry> filled;
    for (const FilterEntry& entry : m_filters) {
        core::Result<QString> text = FillPlaceholders(entry.expression, named);
        if (!text.ok()) return text.status();
        filled.push_back({entry.level, *text});
    }
    for (size_t i = 0; i < count; ++i) {
        const ReportVariable& v = m_variables[i];
        const xbase::Value expression(m_expressions[qsizetype(i)]);
        const int extra = int(v.extra);
        m_report->SetVarInitExpression(v.name, expression, extra);
        m_report->SetVarUpdateExpression(v.name, expression, extra);
    }
    for (const FilterEntry& entry : filled) {
        m_report->SetFilterExpression(entry.expression, entry.level);
    }
    return core::Status::Ok();
}

bool CatalogueRun::Output(const ReportDestination& destination) {
    // An unconfirmed destination stops here, before the printer device is touched.
    if (!destination.confirmed || !m_report) return false;
    report::RpReport& r = *m_report;
    switch (destination.kind) {
        case ReportDestination::kFile:
            if (destination.file.isEmpty()) return false;
            r.printerDevice().Print2File = true;
            return r.Print(JobName(), destination.file, JobName(), Message());
        case ReportDestination::kScreen:
            return r.PrintPreview(JobName(), PrintFile(), JobName(), Message(), true);
        // Since kind is a plain int, a value that is neither file nor screen also goes to the
        // printer.
        default:
            // Set explicitly because the file branch turns the same flag on for this report
            // object.
            r.printerDevice().Print2File = false;
            return r.Print(JobName(), PrintFile(), JobName(), Message(), true);
    }
}
