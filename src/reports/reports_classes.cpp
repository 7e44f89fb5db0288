/*
 * Makes the report windows' classes known by calling the declaring function of each window source.
 */
#include "reports/reports_classes.h"

#include "reports/miventana.h"
#include "reports/print_report_dialog.h"
#include "reports/printer_dialog.h"
#include "reports/selreporte.h"

void RegisterReportsClasses() {
    DeclareSelReporte();
    DeclareMiVentana();
    DeclarePrintReportDialog();
    DeclarePrinterDialog();
}
