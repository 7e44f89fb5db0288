/*
 * Lays out two dialogs as data: the choice of a report's destination and the choice of a printer.
 * PRINTREPORTDIALOG looks up its radio buttons and printer line by the names given here, and its
 * button names equal its registered methods, so a renamed control needs the same change there.
 */
#include "reports/print_report_dialog.h"
#include "reports/printer_dialog.h"

// No radio button is marked as pressed here and PRINTERTEXT is empty; the constructor of
// PRINTREPORTDIALOG supplies both.
const gui::DialogTemplate kPrintReportDialog = {
    "_PrintReportDialog",
    "Reporte",
    351,
    84,
    {"MS Sans Serif", 8},
    gui::kStyleNone,
    {
        {100, "GROUPBOX", "DESTINATIONGROUPBOX", "Destino", 8, 10, 270, 62},
        {101, "RADIOBUTTON", "PRINTERRADIOBUTTON", "&Impresora", 16, 23, 52, 12},
        {102, "RADIOBUTTON", "SCREENRADIOBUTTON", "&Pantalla", 16, 38, 44, 12},
        {103, "RADIOBUTTON", "TOFILERADIOBUTTON", "&Archivo", 16, 52, 44, 12},
        {104, "FIXEDTEXT", "PRINTERTEXT", "", 72, 22, 204, 14},
        {105, "PUSHBUTTON", "OKBUTTON", "Acep&tar", 292, 7, 53, 15, gui::kStyleDefault},
        {106, "PUSHBUTTON", "CANCELBUTTON", "&Cancela", 291, 25, 53, 15},
        {107, "PUSHBUTTON", "PRINTERBUTTON", "I&mpresoras", 291, 44, 53, 15},
        {108, "PUSHBUTTON", "SETUPBUTTON", "P&repara", 291, 62, 53, 15},
    },
};

// Some control names recur from the template above, which works because a control is looked up
// within its own dialog.
const gui::DialogTemplate kPrinterDialog = {
    "_PrinterDialog",
    "Selección de Impresoras",
    303,
    122,
    {"MS Sans Serif", 8},
    gui::kStyleNone,
    {
        {100, "FIXEDTEXT", "THEFIXEDTEXT2", "Predeterminada:", 4, 11, 56, 12},
        {101, "FIXEDTEXT", "CURRENTPRINTERTEXT", "", 64, 11, 208, 12},
        {102, "GROUPBOX", "THEGROUPBOX1", "Impresoras Disponibles", 8, 33, 213, 78},
        {103, "LISTBOX", "PRINTERLISTBOX", "", 16, 41, 197, 65,
         gui::kStyleSort | gui::kStyleVScroll | gui::kStyleBorder},
        {104, "PUSHBUTTON", "OKBUTTON", "Aceptar", 232, 30, 53, 14, gui::kStyleDefault},
        {105, "PUSHBUTTON", "CANCELBUTTON", "Cancela", 232, 52, 53, 14},
        {106, "PUSHBUTTON", "SETUPBUTTON", "&Prepara", 232, 78, 53, 14},
    },
};
