/*
 * Keeps one program-wide table of callable functions, filled with the standard ones when it is
 * first asked for. Lookups and registrations in that table take its mutex, while a second copy
 * made during construction is read without it. Entries go out as shared pointers, so one already
 * found stays valid after its name is registered again.
 */
#include "platform/xbase/function_table.h"

#include <mutex>

namespace xbase {
namespace {

struct Registry {
    std::mutex mutex;
    FunctionTable table;
    FunctionTable standard;  // never changed after construction

    Registry() {
        AddStringFunctions(table);
        AddNumberFunctions(table);
        AddDateFunctions(table);
        // The copy holds the same entry pointers. A later Add swaps a pointer in `table` alone, so
        // the first registrations stay reachable here.
        standard = table;
    }
};

Registry& Global() {
    static Registry registry;
    return registry;
}

}  // namespace

void FunctionTable::Add(const QString& name, int minArgs, int maxArgs, Function fn) {
    auto entry = std::make_shared<FunctionEntry>();
    entry->name = name;
    entry->minArgs = minArgs;
    entry->maxArgs = maxArgs;
    entry->fn = std::move(fn);
    m_entries.insert(name.toUpper(), std::move(entry));
}

std::shared_ptr<const FunctionEntry> FunctionTable::Find(QStringView name) const {
    return m_entries.value(name.toString().toUpper());
}

std::shared_ptr<const FunctionEntry> FindFunction(QStringView name) {
    Registry& r = Global();
    std::lock_guard lock(r.mutex);
    return r.table.Find(name);
}

std::shared_ptr<const FunctionEntry> FindStandardFunction(QStringView name) {
    return Global().standard.Find(name);
}

void RegisterFunction(const QString& name, int minArgs, int maxArgs, Function fn) {
    Registry& r = Global();
    std::lock_guard lock(r.mutex);
    r.table.Add(name, minArgs, maxArgs, std::move(fn));
}

bool HasFunction(const QString& name) { return FindFunction(name) != nullptr; }

}  // namespace xbase
