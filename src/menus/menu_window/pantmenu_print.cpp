// The menu window's print buttons: the chosen report of the report page, after the diners.

#include "menus/common/menu_reports.h"
#include "menus/menu_window/pantmenu.h"
#include "platform/xbase/db_server.h"

void PANTMENU::PVISTAPREVIA() { PIMPRIME(true); }

void PANTMENU::PIMPRIME(bool lPreview) {
    if (!SaveBeforePrint()) return;
    const int n = ChosenReport();
    const auto& reports = AREPORTES();
    if (n < 1 || n > int(reports.size())) return;
    // The nutrient contribution needs no diners.
    if (!DinersForPrint(*m_t.comidas, n > 1)) return;

    MenuReportRequest request;
    request.report = n;
    request.file = reports[size_t(n - 1)].file;
    request.menu = NNUMMENU;
    request.diners = ACOMENSALES;
    xbase::DbServer* details = m_t.detail.get();
    const int menu = int(NNUMMENU);
    request.dishes = [details, menu] { return MenuDishLines(*details, menu); };
    request.preview = lPreview;
    RunMenuReport(this, request);
}
