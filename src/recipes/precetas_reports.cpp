#include "recipes/precetas_reports.h"

#include "data/fault_text.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "data/totals_units.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"
#include "recipes/precetas.h"
#include "recipes/recipe_reports.h"
#include "recipes/reportesr.h"

void OpenRecipeReports(PRECETAS& window) {
    xbase::DbServer* master = window.ORECETASMASTER();
    if (!master || window.NNUMRECETA == 0) return;
    RecipeReportSubject recipe;
    recipe.number = window.NNUMRECETA;
    {
        // The recipe is taken by its number, whatever the list stands on, and kept by the
        // dialog: a report never mixes two recipes.
        xbase::OrderGuard order(*master, QStringLiteral("NUMERO"));
        if (!order.ok() || !master->Seek(xbase::Value(double(recipe.number)))) {
            notify::CurrentNotifier().Error(
                QStringLiteral("No se encontró la receta %1.").arg(recipe.number),
                QStringLiteral("Recetas"));
            return;
        }
        recipe.name = master->FieldGet(recipe_master_field::kNombre.position).string().trimmed();
        recipe.portions = int(master->FieldGet(recipe_master_field::kPorcion.position).number());
        recipe.costPerPortion = master->FieldGet(recipe_master_field::kCosto.position).number();
    }
    if (xbase::DbServer* lines = window.ORECETASDETALLE(); lines && GDBINGRED && GDBPERSONAL) {
        const core::Result<double> cost =
            RecipeLinesCost(*lines, *GDBINGRED, *GDBPERSONAL, recipe.number);
        if (cost.ok()) {
            recipe.recipeCost = cost.value();
        } else if (IsUnitWithoutWeight(cost.status())) {
            // The reports still open, costed from the cost per portion; the cook learns which
            // unit to correct. A table that cannot be read costs the same way, silently.
            notify::CurrentNotifier().Error(FaultText(cost.status()), QStringLiteral("Recetas"));
        }
    }
    auto* dialog = new REPORTESR(&window, recipe);
    dialog->Show();
}
