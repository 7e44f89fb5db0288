#include "recipes/precetas_reports.h"

#include "data/schema_fields.h"
#include "data/shared_servers.h"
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
        recipe.recipeCost = RecipeLinesCost(*lines, *GDBINGRED, *GDBPERSONAL, recipe.number);
    }
    auto* dialog = new REPORTESR(&window, recipe);
    dialog->Show();
}
