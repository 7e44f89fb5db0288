#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QList>
#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/value.h"

class QObject;

namespace xbase {
class DbServer;
}

// The recipe reports: the list the recipe window offers, the variables a report of a recipe
// is given, and one run of a report file through the report class. Widget-free.

// The recipe a report is made for, as it stood when the reports dialog opened, so that the
// recipe list moving meanwhile cannot mix two recipes in one report.
struct RecipeReportSubject {
    qint64 number = 0;         // recipe number (field 1 of the recipe master)
    QString name;              // field 3, without its padding
    int portions = 0;          // field 7
    double costPerPortion = 0;  // field 72
    // The cost of all its portions from its stored lines, unrounded (RecipeLinesCost); a
    // total for any number of diners is worked out from it when the cost per portion is its
    // rounding. Otherwise, or with nothing here, the total is the cost per portion times the
    // diners.
    std::optional<double> recipeCost;
};

// One entry of the report list: {number, title, report file}.
struct RecipeReportEntry {
    int number = 0;
    QString title;
    QString file;
};

// "Análisis Nutrimental" RecAporNutrim.rpt, "Receta con Procedimiento" RecProceso.rpt,
// "Costeo de la Receta" RecCosto.rpt.
QList<RecipeReportEntry> RecipeReportList();

// A number through the picture "$99,999.99": a dollar sign, then the number right-aligned
// in nine characters with a thousands comma and two decimals ("$    12.50", "$ 1,234.50").
QString DollarText(double value);

// The twelve report variables in the order they are set: Usuario, dgp, ssa, Direccion,
// Telefonos, Email (from the report-header globals), nReceta, nPorcionOrig, nPorcionRep,
// nPrecio, cPrecio, cPrecioTot (the recipe's cost × diners / portions, rounded to 2
// decimals, so the total agrees to the cent with the lines the report prints).
std::vector<std::pair<QString, xbase::Value>> RecipeReportVariables(
    const RecipeReportSubject& recipe, int diners);

// The cost of every portion of recipe `number`: the totals (CALCULADATOS, one portion) of
// its lines in `lines` ("TlRecetasIng.DBF", any order; it gets its order back) over the
// catalogue and "Personal.DBF". A unit without weight (IsUnitWithoutWeight) or a table that
// cannot be read is the answer instead; tells nobody.
core::Result<double> RecipeLinesCost(xbase::DbServer& lines, xbase::DbServer& catalogue,
                                      xbase::DbServer& personal, qint64 number);

// Runs report `file` of the current folder for `recipe` scaled to `diners` through the
// kitchen report runner (shell/report_runner.h): the shipped catalogue is bound to the alias
// "TlIngredSA", the twelve variables are set as values (texts as typed), portrait; then a
// preview or a print with the job "Marquell",
// the print file "Marquell.PRN", the title "Talvenora SA" and the message "Imprimiendo".
// A report file that is missing or cannot be read is told to the user as "No se pudo abrir el
// reporte " and its name, and nothing is printed. `owner` hears RPREPORTENDED.
// Returns true when the report ran.
bool RunRecipeReport(QObject* owner, const QString& file, const RecipeReportSubject& recipe,
                     int diners, bool preview);
