// The weekly window's print buttons: the week's store order, after the diners.

#include "menus/common/meal_diners.h"
#include "menus/common/menu_reports.h"
#include "menus/common/reportesm.h"
#include "menus/week/semanal.h"
#include "menus/week/week_store.h"
#include "platform/grid/b_array_server.h"
#include "platform/xbase/db_server.h"

void SEMANAL::PVISTAPREVIA() { PIMPRIME(true); }

void SEMANAL::PIMPRIME(bool lPreview) {
    if (LMODIFICADO && !PBGUARDAR()) return;
    bool edited = false;
    const auto diners = AskMealDiners(this, *m_t.comidas, &edited);
    // An edited diners cell marks the week changed, whether or not the print goes on.
    if (edited) LMODIFICADO = true;
    if (!diners) return;
    const std::vector<MealDiners> meals = ReadMealDiners(*m_t.comidas);
    if (!meals.empty()) ACOMENSALES = meals;

    WeekReportRequest request;
    request.week = NNUMSEMANA;
    // The store order follows the week's menus: their newest save is the list's change time.
    request.diners = ACOMENSALES;
    xbase::DbServer* days = m_t.dias.get();
    xbase::DbServer* details = m_t.detail.get();
    const int week = int(NNUMSEMANA);
    request.dishes = [days, details, week] { return WeekDishLines(*days, *details, week); };
    request.preview = lPreview;
    RunWeekStoreOrder(this, request);
}
