#include "controls/qv_date_sle_context_menu.h"

QVDATESLECONTEXTMENU::QVDATESLECONTEXTMENU(RIGHTSLE* /*edit*/, QWidget* parent) : QMenu(parent) {
    // The resource's popup "&File" holds the two commands; as a context menu it shows them.
    setObjectName(QStringLiteral("FILE"));
    setTitle(QStringLiteral("&File"));
    m_today = addAction(QStringLiteral("&Today"));
    m_today->setObjectName(QStringLiteral("FILE_TODAY"));
    m_today->setStatusTip(QStringLiteral("Today's Date"));
    m_today->setData(kToday);
    m_calendar = addAction(QStringLiteral("&Calendar..."));
    m_calendar->setObjectName(QStringLiteral("FILE_CALENDAR"));
    m_calendar->setStatusTip(QStringLiteral("Open the calendar"));
    m_calendar->setData(kCalendar);
}
