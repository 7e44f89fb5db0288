#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QVariant>

class QVCALENDAR;
class RIGHTSLE;

// The calendar popup of the date edits: a modal dialog around one month calendar. It starts
// on the edit's date with the edit's first day of the week, date range and holidays, and
// passes the calendar's notifications on to the window that holds the edit when that window
// has the methods (ONDAYMOVE(QDate) and ONMONTHYEARMOVE(QDate), whose returned holiday list
// - a QList<QvHoliday> in a QVariant - replaces the calendar's; ONHOLIDAYDATERIGHTCLICK(dialog,
// QDate)). A pick leaves the date in DSELECTED; closing without one leaves it empty.
class DLGQVCALENDAR : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QDate DSELECTED MEMBER DSELECTED)
public:
    DLGQVCALENDAR(QWidget* owner, RIGHTSLE* edit);

    QDate DSELECTED;
    QPointer<RIGHTSLE> ODATESLE;

    QVCALENDAR* CALENDAR() const { return m_calendar; }

    Q_INVOKABLE void ONDAYMOVE(const QDate& d);
    Q_INVOKABLE void ONMONTHYEARMOVE(const QDate& d);
    Q_INVOKABLE QVariant ONHOLIDAYDATERIGHTCLICK(const QDate& d);

private:
    void POSTINIT(RIGHTSLE* edit);
    void passOn(const char* method, const QDate& d);

    QVCALENDAR* m_calendar;
    bool m_passDayMove = false;
    bool m_passMonthYearMove = false;
    bool m_passRightClick = false;
};
