#pragma once

#include <vector>

#include <QString>

#include "data/read_only_expression.h"
#include "platform/core/status.h"
#include "platform/report/rp_report.h"
#include "platform/xbase/value.h"

// The report catalogue "REPORTES.DBF" without its windows: its rows, the syntax of its three
// memo fields, where its report files and tables may be, and the texts handed to the report
// engine. Everything that comes from the catalogue or the settings is checked here: a report
// folder stays inside the data folder, a report file is one plain name, a table is a bare
// name in the data folder, and a value typed by the user reaches the engine as a literal that
// cannot be broken out of.

// One row of the catalogue, its memos with their line breaks removed.
struct CatalogueRow {
    QString description;  // RPDESCRIP as stored
    QString file;         // RPRPTFILE as stored
    QString variables;    // RPVARIABLE
    QString filters;      // RPFILTRO
    QString tables;       // RPTABLAS
};

// Every row of the catalogue at `path` in record order (deleted rows hidden as the program
// hides them), read through a read-only server that is closed before returning.
core::Result<std::vector<CatalogueRow>> ReadCatalogue(const QString& path);

// The first row whose file name, trimmed and upper-cased, is `name` trimmed and upper-cased;
// nullptr when none.
const CatalogueRow* FindRow(const std::vector<CatalogueRow>& rows, const QString& name);

// `text` with every CR LF replaced by `hard` and then every Chr(141) LF by `soft`.
QString MYMEMOTRAN(const QString& text, const QString& hard = QString(),
                   const QString& soft = QString());

// One variable of a catalogue row: name, type ("C", "N" or "D" as written), length,
// decimals, prompt, picture, extra number and initial text.
struct ReportVariable {
    QString name;
    QString type;
    double length = 0;
    double decimals = 0;
    QString prompt;
    QString picture;
    double extra = 0;
    QString initial;

    // The type upper-cased: 'N', 'D', or 'C' for anything else.
    char Kind() const;
};

// The variables of an RPVARIABLE text: pieces split at ";", fields at ","; a piece without ","
// is no variable.
std::vector<ReportVariable> ParseVariables(const QString& text);

// One filter entry of RPFILTRO: the report level and the expression with its placeholders.
struct FilterEntry {
    int level = 0;
    QString expression;
};

// The entries of an RPFILTRO text; an entry with an empty expression gives nothing. A
// remainder too short to reach an expression (one to three characters) is refused, naming it.
core::Result<std::vector<FilterEntry>> ParseFilters(const QString& text);

// The table pairs of an RPTABLAS text for the engine: each an identifier (the report's alias)
// and a bare table name found in `dataFolder`. An odd number of items, an alias that is no
// identifier, or a table name with a folder, drive or ".." is refused, naming the item.
core::Result<std::vector<report::RpReport::TableAlias>> ParseTables(const QString& text,
                                                                   const QString& dataFolder);

// The report folder for the setting "Tablas": "\" read as "/", a drive letter and leading
// separators dropped, taken inside `dataFolder` ("C:\Rep" is the data folder's "Rep"); empty
// is the data folder itself. A folder with ".." is refused.
core::Result<QString> ReportFolder(const QString& tablas, const QString& dataFolder);

// The report file of catalogue name `name` in `folder`: the name trimmed, upper-cased and
// ".RPT" added, found there without regard to case. A name that is not one plain name (with
// "/", "\", ":", "..", or a control character) is refused, naming the entry; so is one that
// is not in the folder.
core::Result<QString> ReportFilePath(const QString& folder, const QString& name);

// The one way a value becomes a text of the engine's expression language: a number in the C
// locale, a date as the date literal of its eight digits (the empty-date literal when empty),
// a logic value as .T. or .F., and any text as a literal that holds exactly that text,
// whatever quotes it contains.
QString ReportLiteral(const xbase::Value& value);

// What a filter placeholder is replaced by: a number's text, a date's eight digits (blanks
// when empty), a text's literal.
QString PlaceholderText(const xbase::Value& value);

// `expression` with each "$name$" replaced by PlaceholderText of the variable `name`,
// evaluated by the read-only evaluator over `variables`; inserted texts are not scanned
// again. A name that is no variable, or an opening "$" without its closing one, is refused
// with a message naming it.
core::Result<QString> FillPlaceholders(const QString& expression,
                                       const ExpressionVariables& variables);

// The GETTOKEN of the printer dialogs: the n-th (1-based) longest run of characters none of
// which is in `delimiters`; "" when there are fewer tokens.
QString GETTOKEN(const QString& text, int n, const QString& delimiters);

// "Default Printer - ( <name> on <port> )" for a printer entry "name,driver,port".
QString DefaultPrinterLine(const QString& entry);
