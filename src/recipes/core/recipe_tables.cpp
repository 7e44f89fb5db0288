/*
 * Opens the master, lines and steps tables in turn, each with its own index order, and hands them
 * over as one movable bundle. The result is all or nothing, so a caller need only test `master`.
 */
#include "recipes/core/recipe_tables.h"

#include "data/schema.h"
#include "data/shared_servers.h"

RecipeTables RecipeTables::Open(core::Status* fault) {
    RecipeTables t;
    const std::pair<std::unique_ptr<xbase::DbServer>*, std::pair<ProgramTable, const char*>>
        tables[] = {{&t.master, {ProgramTable::kTlRecetasMast, "NOMBRE"}},
                    {&t.lines, {ProgramTable::kTlRecetasIng, "RECETA"}},
                    {&t.steps, {ProgramTable::kTlRecetasProc, "PROCESO"}}};
    for (const auto& [slot, table] : tables) {
        auto opened = OpenSharedTable(table.first, QString::fromLatin1(table.second));
        if (!opened.ok()) {
            if (fault != nullptr) *fault = opened.status();
            // Returning a fresh value leaves the servers opened so far to be destroyed with `t`.
            return RecipeTables();
        }
        *slot = std::move(opened).value();
    }
    return t;
}
