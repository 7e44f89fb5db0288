// The weekly window's print buttons: the week's store order, after the diners.

#include "menus/common/core/meal_diners.h"
#include "menus/common/menu_reports.h"
#include "menus/common/reportesm.h"
#include "menus/week/core/week_store.h"
#include "menus/week/semanal.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"

void SEMANAL::PVISTAPREVIA() { PIMPRIME(true); }

void SEMANAL::PIMPRIME(bool lPreview) {
    if (!SaveBeforePrint()) return;
    if (!DinersForPrint(*m_t.comidas, true)) return;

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
