#pragma once

#include <utility>
#include <vector>

#include <QString>

#include "menus/purchase_lists/purchase_list.h"
#include "platform/xbase/value.h"

class QObject;

// One run of a menu report through the report class, free of widgets: the menu window gathers
// the diners and saves the menu first, then hands what the report needs here.

// What a menu report is run for.
struct MenuReportRequest {
    int report = 1;   // position in the menu window's report list, 1 to 5
    QString file;     // the report file, in the current folder
    qint64 menu = 0;  // the menu number
    // For the store and purchase orders (3 and 4): the diners and the dish lines, to build
    // the purchase list.
    std::vector<MealDiners> diners;
    PurchaseList::DishSource dishes;
    bool preview = false;
};

// "Titulo" of reports 3, 4 and 5 ("Orden de Almacén para el Menú ", "Orden de Compras para el
// Menú ", "Costos del Menú "); empty for 1 and 2, which set none.
QString MenuReportTitle(int report);

// True for the reports that read the purchase list: the store order and the purchase order.
bool MenuReportNeedsPurchaseList(int report);

// The variables every menu report gets, in the order they are set: the report header
// (ReportHeaderVariables: Usuario, dgp, ssa, Direccion, Telefonos, Email) and NumMenu (the menu
// number).
std::vector<std::pair<QString, xbase::Value>> MenuReportVariables(qint64 menu);

// Runs the report through the kitchen report runner (shell/report_runner.h): letter paper,
// landscape for report 1 and portrait otherwise; the title of reports 3 to 5; for 3 and 4 the
// purchase list built afresh (PurchaseList::Rebuild) before the report connects to its data (a
// list held by someone else is told with the table's in-use message, a list that cannot be
// built with its fault, and then nothing is printed); the variables as values (texts as
// typed); then a preview or a print with the job "Menús", the print file "Menús.PRN", the
// title "Talvenora SA" and the message "Imprimiendo". The shipped catalogue is bound to the
// aliases "TlIngreds" and "TlIngredSA". A report file that is missing or cannot be read is
// told as "No se pudo abrir el reporte " and its name. `owner` hears RPREPORTENDED. True when
// the report ran.
bool RunMenuReport(QObject* owner, const MenuReportRequest& request);

// What the weekly window's store order is run for: the week, the diners and the week's dish
// lines.
struct WeekReportRequest {
    qint64 week = 0;
    std::vector<MealDiners> diners;
    PurchaseList::DishSource dishes;
    bool preview = false;
};

// The week's store order "RSemanal" (the engine completes ".rpt"), run like the menu's store
// order: letter paper, portrait, no aliases, the week's purchase list built afresh, the
// report header's variables and NumSemana, the title of report 3, the job "Semanas" and the
// print file "Semanas.PRN". True when the report ran.
bool RunWeekStoreOrder(QObject* owner, const WeekReportRequest& request);
