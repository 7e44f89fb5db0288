/*
 * Wraps a month calendar in a fixed-size modal dialog and links it to two partners. POSTINIT
 * copies the edit's settings into the calendar once, at construction; afterwards the ON... methods
 * forward notifications to the parent window, but only those for which POSTINIT found a method
 * there.
 */
#include "controls/dlgqvcalendar.h"

#include "controls/owner_method.h"
#include "controls/qvcalendar.h"
#include "controls/right_sle.h"
#include "controls/runtime_date.h"

namespace {

// Dialog units as "MS Sans Serif" 8 at 96 dpi.
QRect DialogUnits(int x, int y, int w, int h) {
    // A horizontal unit is 6/4 pixel and a vertical one 13/8, with fractions cut off: 153 by 88
    // units become 229 by 143 pixels.
    return QRect(x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8);
}

}  // namespace

DLGQVCALENDAR::DLGQVCALENDAR(QWidget* owner, RIGHTSLE* edit)
    : QDialog(owner), m_calendar(nullptr) {
    setObjectName(QStringLiteral("_DLGQVCALENDAR"));
    setWindowTitle(QStringLiteral("Calendar"));
    setModal(true);
    setFixedSize(DialogUnits(0, 0, 153, 88).size());
    m_calendar = new QVCALENDAR(this);
    m_calendar->setGeometry(DialogUnits(1, 0, 150, 87));
    // Comes last because POSTINIT writes into the calendar created above.
    POSTINIT(edit);
}

void DLGQVCALENDAR::POSTINIT(RIGHTSLE* edit) {
    ODATESLE = edit;
    // Without an edit the calendar keeps its own defaults, and the three pass-on flags stay false.
    if (edit == nullptr) return;
    QDate start = runtime_date::OfEdit(*edit);
    // An edit with an empty date opens the calendar on today.
    if (!start.isValid()) start = RIGHTSLE::Today();
    // The dialog's top edge on the edit's bottom edge (the opener places it again).
    const QPoint corner = edit->mapToGlobal(
        QPoint(edit->LALIGNCALENDARLEFT ? 0 : edit->width(), edit->height()));
    move(corner);
    m_calendar->setCURRENTDATE(start);
    m_calendar->FIRSTDAYOFTHEWEEK(int(edit->FIRSTDAYOFTHEWEEK));
    const QVariant range = edit->DATERANGE();
    // A variant of another type, or an empty one, leaves the calendar's range as it is.
    if (range.canConvert<WMDATERANGE>()) m_calendar->setDATERANGE(range.value<WMDATERANGE>());
    const QVariant holidays = edit->HOLIDAY();
    if (holidays.canConvert<QList<QvHoliday>>()) {
        m_calendar->HOLIDAY(holidays.value<QList<QvHoliday>>());
    }
    QWidget* window = parentWidget();
    // Until these flags are set, notifications are dropped, so filling the calendar above does not
    // reach the window. The last argument, like the names, must match what passOn and the
    // right-click method send: one date, or dialog and date.
    m_passMonthYearMove = owner_method::Has(window, "ONMONTHYEARMOVE", 1);
    m_passRightClick = owner_method::Has(window, "ONHOLIDAYDATERIGHTCLICK", 2);
    m_passDayMove = owner_method::Has(window, "ONDAYMOVE", 1);
}

void DLGQVCALENDAR::passOn(const char* method, const QDate& d) {
    QVariant result;
    owner_method::Call(parentWidget(), method, {QVariant(d)}, &result);
    // A window that answers with a holiday list supplies the holidays of what is shown.
    if (result.canConvert<QList<QvHoliday>>()) {
        m_calendar->HOLIDAY(result.value<QList<QvHoliday>>());
    }
}

void DLGQVCALENDAR::ONDAYMOVE(const QDate& d) {
    if (m_passDayMove) passOn("ONDAYMOVE", d);
}

void DLGQVCALENDAR::ONMONTHYEARMOVE(const QDate& d) {
    if (m_passMonthYearMove) passOn("ONMONTHYEARMOVE", d);
}

QVariant DLGQVCALENDAR::ONHOLIDAYDATERIGHTCLICK(const QDate& d) {
    // Stays empty when the window lacks the method.
    QVariant result;
    if (m_passRightClick) {
        owner_method::Call(parentWidget(), "ONHOLIDAYDATERIGHTCLICK",
                           {QVariant::fromValue<QObject*>(this), QVariant(d)}, &result);
    }
    return result;
}
