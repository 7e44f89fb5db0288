#pragma once

#include <utility>
#include <vector>

#include <QList>
#include <QString>

#include "platform/xbase/value.h"

class QObject;

// The recipe reports: the list the recipe window offers, the variables a report of a recipe
// is given, and one run of a report file through the report class. Widget-free.

// The recipe a report is made for, as it stood when the reports dialog opened, so that the
// recipe list moving meanwhile cannot mix two recipes in one report.
struct RecipeReportSubject {
    qint64 number = 0;         // recipe number (field 1 of the recipe master)
    QString name;              // field 3, without its padding
    int portions = 0;          // field 7
    double costPerPortion = 0;  // field 72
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
// nPrecio, cPrecio, cPrecioTot (cost per portion × diners, rounded to 2 decimals).
std::vector<std::pair<QString, xbase::Value>> RecipeReportVariables(
    const RecipeReportSubject& recipe, int diners);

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
