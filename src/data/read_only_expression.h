#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "platform/core/status.h"
#include "platform/xbase/value.h"

// Expressions over named values instead of tables: what a report's filter placeholders and
// similar texts from outside the program compute. They read values only: the language has no
// macro and no assignment, names are variables (no table, no alias), and calls reach only
// the standard functions and the program's pure report functions (GETCATEGORIA, VALOR,
// VALORF, REDONDO, FCANTIDAD, FCANTCARACTER): nothing reaches a file, a command or the
// environment, whatever else is registered.

// Named values, found without regard to case.
class ExpressionVariables {
public:
    // Adds `name`, or replaces its value.
    void Set(const QString& name, const xbase::Value& value);
    // The position of `name` (0-based), or -1.
    int IndexOf(QStringView name) const;
    const xbase::Value& At(int index) const { return m_values[size_t(index)]; }
    bool Has(QStringView name) const { return IndexOf(name) >= 0; }

private:
    QStringList m_names;
    std::vector<xbase::Value> m_values;
};

// Compiles `text` and evaluates it over `variables`. A name that is no variable is refused
// with "Unknown name NAME", a call outside the allowed functions with "Function NAME is not
// allowed here"; a malformed text or a failed evaluation gives the language's message.
core::Result<xbase::Value> EvaluateReadOnly(const QString& text,
                                            const ExpressionVariables& variables);
