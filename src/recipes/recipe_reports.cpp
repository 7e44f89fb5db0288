#include "recipes/recipe_reports.h"

#include "data/quantities.h"
#include "data/shared_servers.h"
#include "platform/xbase/picture.h"
#include "shell/report_globals.h"
#include "shell/report_runner.h"

QList<RecipeReportEntry> RecipeReportList() {
    return {{1, QStringLiteral(u"Análisis Nutrimental"), QStringLiteral("RecAporNutrim.rpt")},
            {2, QStringLiteral("Receta con Procedimiento"), QStringLiteral("RecProceso.rpt")},
            {3, QStringLiteral("Costeo de la Receta"), QStringLiteral("RecCosto.rpt")}};
}

QString DollarText(double value) {
    return QLatin1Char('$') + xbase::TransformNumber(value, QStringLiteral("99,999.99"));
}

std::vector<std::pair<QString, xbase::Value>> RecipeReportVariables(
    const RecipeReportSubject& recipe, int diners) {
    const double total = RoundDecimals(recipe.costPerPortion * diners, 2);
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
