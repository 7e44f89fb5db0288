/*
 * Prepares and runs the printed reports of one recipe. RecipeLinesCost adds up the cost from the
 * stored ingredient lines, and its result reaches RecipeReportVariables inside the
 * RecipeReportSubject. RunRecipeReport combines those variables with a report file, such as one
 * named in RecipeReportList, and hands the job to RunKitchenReport.
 */
#include "recipes/recipe_reports.h"

#include "data/quantities.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "data/totals_calculadatos.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/number_text.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/server_guards.h"
#include "shell/report_globals.h"
#include "shell/report_runner.h"

QList<RecipeReportEntry> RecipeReportList() {
    return {{1, QStringLiteral(u"Análisis Nutrimental"), QStringLiteral("RecAporNutrim.rpt")},
            {2, QStringLiteral("Receta con Procedimiento"), QStringLiteral("RecProceso.rpt")},
            {3, QStringLiteral("Costeo de la Receta"), QStringLiteral("RecCosto.rpt")}};
}

// The picture has room for five digits before the point, so for amounts up to 99,999.99.
QString DollarText(double value) {
    return QLatin1Char('$') + xbase::TransformNumber(value, QStringLiteral("99,999.99"));
}

std::vector<std::pair<QString, xbase::Value>> RecipeReportVariables(
    const RecipeReportSubject& recipe, int diners) {
    // The lines' cost is taken when the stored cost per portion is its rounding (lines
    // stored by another program may tell another story; the stored figure then rules).
    const bool fromLines =
        recipe.recipeCost && recipe.portions > 0 &&
        RoundDecimals(*recipe.recipeCost / recipe.portions, 2) ==
            RoundDecimals(recipe.costPerPortion, 2);
    // Multiplying before rounding keeps the cents right. Lines costing 100.00 for 3 portions match
    // a stored 33.33, and 6 diners then cost 200.00, where 33.33 times 6 would give 199.98. With a
    // stored 35.00 the two disagree and the total is 210.00.
    const double total = fromLines
                             ? RoundDecimals(*recipe.recipeCost * diners / recipe.portions, 2)
                             : RoundDecimals(recipe.costPerPortion * diners, 2);
    std::vector<std::pair<QString, xbase::Value>> variables = ReportHeaderVariables();
    variables.insert(variables.end(),
                     {{QStringLiteral("nReceta"), xbase::Value(recipe.number)},
                      {QStringLiteral("nPorcionOrig"), xbase::Value(recipe.portions)},
                      {QStringLiteral("nPorcionRep"), xbase::Value(diners)},
                      {QStringLiteral("nPrecio"), xbase::Value(recipe.costPerPortion)},
                      {QStringLiteral("cPrecio"), DollarText(recipe.costPerPortion)},
                      {QStringLiteral("cPrecioTot"), DollarText(total)}});
    return variables;
}

// The result is the cost of the whole recipe, which RecipeReportVariables divides by the portions.
// A failed read or calculation comes back as its status, never as a partial cost.
core::Result<double> RecipeLinesCost(xbase::DbServer& lines, xbase::DbServer& catalogue,
                                      xbase::DbServer& personal, qint64 number) {
    std::vector<TotalsLine> read;
    {
        xbase::OrderGuard byRecipe(lines, QStringLiteral("RECETA"));
        if (!byRecipe.ok()) return byRecipe.status();
        namespace l = recipe_line_field;
        // The order is searched by the number as text, formatted to width 7 without decimals. The
        // loop compares the recipe number of each line itself, so landing on another recipe's line
        // reads nothing.
        lines.Seek(xbase::Value(xbase::FormatNumber(double(number), 7, 0)), true);
        while (!lines.Eof() && qint64(lines.FieldGet(l::kReceta.position).number()) == number) {
            read.push_back({lines.FieldGet(l::kCveIng.position).number(),
                            lines.FieldGet(l::kCantidad.position).number(),
                            lines.FieldGet(l::kUnidad.position).string(),
                            lines.FieldGet(l::kUnidadB.position).string()});
            if (!lines.Skip()) break;
        }
        // The loop also ends when Skip fails; without this check the lines read so far would be
        // costed as if they were all.
        if (!lines.LastError().ok()) return lines.LastError();
    }
    const core::Result<Totals> totals =
        CALCULADATOS(catalogue, personal, std::span<const TotalsLine>(read), 1);
    if (!totals.ok()) return totals.status();
    // kCostPosition counts from 1, the totals from 0.
    return totals.value()[kCostPosition - 1];
}

// The diners change only the variables, not the recipe. The result tells whether the report ran.
bool RunRecipeReport(QObject* owner, const QString& file, const RecipeReportSubject& recipe,
                     int diners, bool preview) {
    KitchenReport job;
    job.file = file;
    job.aliases = {{QStringLiteral("TlIngredSA"), GBASEINGRED, GINDICEINGRED}};
    job.variables = RecipeReportVariables(recipe, diners);
    job.landscape = false;
    job.output = preview ? KitchenReport::Output::kPreview : KitchenReport::Output::kPrint;
    job.job = QStringLiteral("Marquell");
    job.printFile = QStringLiteral("Marquell.PRN");
    job.message = QStringLiteral("Imprimiendo");
    return RunKitchenReport(owner, job).ran;
}
