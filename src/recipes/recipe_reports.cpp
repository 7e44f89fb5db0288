#include "recipes/recipe_reports.h"

#include <memory>

#include <QDir>

#include "data/quantities.h"
#include "data/shared_servers.h"
#include "platform/notify/held_notices.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/picture.h"
#include "shell/report_globals.h"
#include "shell/rpreport2.h"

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
    return {
        {QStringLiteral("Usuario"), GUSUARIO},
        {QStringLiteral("dgp"), GREG01},
        {QStringLiteral("ssa"), GREG02},
        {QStringLiteral("Direccion"), GDIR1},
        {QStringLiteral("Telefonos"), GDIR2},
        {QStringLiteral("Email"), GDIR3},
        {QStringLiteral("nReceta"), xbase::Value(recipe.number)},
        {QStringLiteral("nPorcionOrig"), xbase::Value(recipe.portions)},
        {QStringLiteral("nPorcionRep"), xbase::Value(diners)},
        {QStringLiteral("nPrecio"), xbase::Value(recipe.costPerPortion)},
        {QStringLiteral("cPrecio"), DollarText(recipe.costPerPortion)},
        {QStringLiteral("cPrecioTot"), DollarText(total)},
    };
}

bool RunRecipeReport(QObject* owner, const QString& file, const RecipeReportSubject& recipe,
                     int diners, bool preview) {
    const std::vector<report::RpReport::TableAlias> aliases{
        {QStringLiteral("TlIngredSA"), GBASEINGRED, GINDICEINGRED}};
    auto held = std::make_unique<notify::HeldNotices>();
    RPREPORT2 rep(owner, file, QDir::currentPath(), aliases);
    held.reset();
    if (!rep.IsValid()) {
        notify::CurrentNotifier().Error(
            QStringLiteral("No se pudo abrir el reporte ") + file + QStringLiteral("\n") +
                rep.errorText(),
            QStringLiteral("Talvenora SA"));
        rep.Close();
        return false;
    }
    bool ran = rep.Connect2Source();
    if (ran) {
        const auto variables = RecipeReportVariables(recipe, diners);
        for (const auto& [name, value] : variables) rep.SetVariableValue(name, value);
        for (const auto& [name, value] : variables) rep.SetVarUpdateExpression(name, value);
        rep.SetLandscape(false);
        const QString job = QStringLiteral("Marquell");
        const QString printFile = QStringLiteral("Marquell.PRN");
        const QString title = QStringLiteral("Talvenora SA");
        const QString message = QStringLiteral("Imprimiendo");
        if (preview) {
            rep.PrintPreview(job, printFile, title, message);
        } else {
            ran = rep.Print(job, printFile, title, message);
        }
    }
    rep.Close();
    return ran;
}
