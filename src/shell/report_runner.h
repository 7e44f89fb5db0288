#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QString>

#include "platform/report/rp_report.h"
#include "platform/xbase/value.h"

class QObject;

// One run of a kitchen report (recipe, menu and weekly reports, the weekly export) through the
// report class, the same sequence for every window: create the report object for the file,
// check it, prepare its data, connect, set the variables, paper and orientation, the filter,
// then print, preview or export, and close. Widget-free; the windows gather what the report
// needs and call it.

// Named values, in the order they are set.
using ReportVariables = std::vector<std::pair<QString, xbase::Value>>;

struct KitchenReport {
    enum class Output { kPrint, kPreview, kExport };

    QString file;  // the report file, in the current folder (the data folder)
    std::vector<report::RpReport::TableAlias> aliases;
    // Values the program hands over (the header texts, names, numbers): each set as the
    // variable's value and kept as its update, never read as an expression.
    ReportVariables variables;
    int paper = 0;  // printer paper code (1 letter); 0 keeps the report file's
    bool landscape = false;
    QString filter;  // a level-1 filter the program built from numbers; "" for none
    // Runs after the report file was read and before the report connects to its tables;
    // false stops the run (having told the user why).
    std::function<bool()> prepare;
    Output output = Output::kPrint;
    QString job;        // print and preview
    QString printFile;  // print and preview
    QString message;
    QString exportFile;  // kExport: the text file written
    // True: a report file that cannot be read is told as "No se pudo abrir el reporte " and
    // its name, later faults by the engine itself. False: nothing is told; the caller tells
    // the outcome's fault once.
    bool tellFaults = true;
};

struct KitchenReportOutcome {
    bool ran = false;  // the report was printed, previewed or exported
    QString fault;     // the engine's words when it was not
};

// The title every kitchen report run gives the engine.
const QString& KitchenReportTitle();

// Runs `job` with `owner` as the report's owner (it hears RPREPORTENDED).
KitchenReportOutcome RunKitchenReport(QObject* owner, const KitchenReport& job);
