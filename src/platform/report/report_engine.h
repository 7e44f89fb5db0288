#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "platform/core/status.h"
#include "platform/report/cursor.h"
#include "platform/report/page_model.h"
#include "platform/report/report_definition.h"
#include "platform/xbase/value.h"

// Lays a report out: reads its rows from the cursors, evaluates variables, groups, bands and
// fields, and fills pages. Widget-free; the painters turn the result into output.
namespace report {

// What the caller set on a variable. A value is the variable's starting value; an init or
// update text is compiled as an expression. An update given as a value that is not text
// (or text that is not a valid expression), or marked as a value, keeps that value: a text
// the program hands over as it was typed is never run.
struct VariableSetting {
    bool hasValue = false;
    xbase::Value value;
    QString init;
    bool hasUpdate = false;
    xbase::Value update;
    bool updateIsValue = false;
};

struct LayoutInput {
    const Definition* definition = nullptr;
    QString fileName;                       // for messages
    std::vector<Cursor*> cursors;           // one per source, in the definition's order
    std::map<QString, VariableSetting> variables;  // keys upper-cased
    std::map<int, QString> filters;         // level -> expression; adds to the report's own
    QPageSize::PageSizeId paper = QPageSize::Letter;
    bool landscape = false;
};

// Lays the report out. Errors (an expression that does not compile or cannot be evaluated,
// a table that cannot be read) name the report file and the expression.
core::Result<PageModel> LayoutReport(const LayoutInput& input);

// The text a value shows as when a field has no picture.
QString DefaultText(const xbase::Value& v);

}  // namespace report
