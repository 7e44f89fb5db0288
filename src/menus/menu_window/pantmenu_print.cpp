// The menu window's print buttons: the chosen report of the report page, after the diners.

#include "menus/common/meal_diners.h"
#include "menus/common/menu_reports.h"
#include "menus/common/reportesm.h"
#include "menus/menu_window/pantmenu.h"
#include "platform/xbase/db_server.h"

void PANTMENU::PVISTAPREVIA() { PIMPRIME(true); }

void PANTMENU::PIMPRIME(bool lPreview) {
    if (LMODIFICADO && !PBGUARDAR()) return;
    const int n = ChosenReport();
    const auto& reports = AREPORTES();
    if (n < 1 || n > int(reports.size())) return;
    if (n > 1) {
        bool edited = false;
        const auto diners = AskMealDiners(this, *m_t.comidas, &edited);
        // An edited diners cell marks the menu changed, whether or not the print goes on.
        if (edited) MarkModified();
        if (!diners) return;
    }
    const std::vector<MealDiners> meals = ReadMealDiners(*m_t.comidas);
    if (!meals.empty()) ACOMENSALES = meals;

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
