#include "recipes/core/recipe_tables.h"

#include "data/schema.h"
#include "data/shared_servers.h"

RecipeTables RecipeTables::Open() {
    RecipeTables t;
    t.master = OpenSharedTable(ProgramTable::kTlRecetasMast, QStringLiteral("NOMBRE"));
    if (t.master) t.lines = OpenSharedTable(ProgramTable::kTlRecetasIng, QStringLiteral("RECETA"));
    if (t.lines) t.steps = OpenSharedTable(ProgramTable::kTlRecetasProc, QStringLiteral("PROCESO"));
    if (!t.steps) t = RecipeTables();
    return t;
}
