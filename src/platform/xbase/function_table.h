#pragma once

#include <memory>

#include <QHash>
#include <QString>
#include <QStringView>

#include "platform/xbase/expression.h"

// The table of functions that expressions call by name. Compiled expressions hold their
// entries, so registering a function anew changes later compilations only.
namespace xbase {

struct FunctionEntry {
    QString name;  // as registered
    int minArgs = 0;
    int maxArgs = 0;
    Function fn;
};

class FunctionTable {
public:
    // Adds or replaces `name` (case-insensitive).
    void Add(const QString& name, int minArgs, int maxArgs, Function fn);
    std::shared_ptr<const FunctionEntry> Find(QStringView name) const;

private:
    QHash<QString, std::shared_ptr<const FunctionEntry>> m_entries;  // by upper-case name
};

// The program-wide table, with the standard functions in it.
std::shared_ptr<const FunctionEntry> FindFunction(QStringView name);

// The standard function `name` as first registered, whatever the program registered over
// it since; null when there is none.
std::shared_ptr<const FunctionEntry> FindStandardFunction(QStringView name);

// The standard functions, by group.
void AddStringFunctions(FunctionTable& table);
void AddNumberFunctions(FunctionTable& table);
void AddDateFunctions(FunctionTable& table);

}  // namespace xbase
