#pragma once

#include <QPointer>
#include <QWidget>

#include "controls/qv_calendar_model.h"
#include "controls/qv_year_spinner.h"
#include "controls/qvcalendarsle.h"

class QPainter;

// The month calendar: a title band with the month, the year and two arrows, the weekday row
// and a grid of six weeks, painted by itself. Keys, clicks, a month menu and a year edit move
// its current date (QvCalendarModel holds the state).
//
// It talks to its owner (the parent widget) by method name, calling only what the owner has:
// ONDAYMOVE(QDate) each time the current day is drawn highlighted, ONMONTHYEARMOVE(QDate) at
// the start of every full paint, ONHOLIDAYDATERIGHTCLICK(QDate) on a right click on a holiday.
// A pick (Enter, double click) writes the owner's property DSELECTED and asks the owner to
// close; Escape only asks it to close.
class QVCALENDAR : public QWidget {
    Q_OBJECT
public:
    explicit QVCALENDAR(QWidget* owner);
    ~QVCALENDAR() override;

    QDate CURRENTDATE() const { return m_model.current(); }
    void setCURRENTDATE(const QDate& d);
    void FIRSTDAYOFTHEWEEK(int day);
    int FIRSTDAYOFWEEK() const { return m_model.firstDay(); }
    const std::optional<WMDATERANGE>& DATERANGE() const { return m_model.range(); }
    void setDATERANGE(const std::optional<WMDATERANGE>& range);
    void HOLIDAY(QList<QvHoliday> holidays) { m_model.SetHolidays(std::move(holidays)); }
    int CURRENTROWNUMBER() const { return m_model.CurrentRow(); }
    int CURRENTCOLUMNNUMBER() const { return m_model.CurrentColumn(); }

    void MOVEDAYS(int n) { apply(m_model.MoveDays(n)); }
    void MOVEMONTHS(int n) { apply(m_model.MoveMonths(n)); }
    void MOVEYEARS(int n) { apply(m_model.MoveYears(n)); }

    const QvCalendarModel& model() const { return m_model; }
    const QvCalendarGeometry& geometryInfo() const { return m_geometry; }
    // Where the title's month name and year were last drawn (edges included).
    QRect MONTHTEXTRECT;
    QRect YEARTEXTRECT;
    // The year edit and its up-down control while they are open.
    QVCALENDARSLE* yearEdit() const { return m_yearEdit; }
    QvYearSpinner* yearSpinner() const { return m_yearSpinner; }
    // How the last change of the current date was drawn again.
    QvCalendarModel::Repaint lastRepaint() const { return m_lastRepaint; }
    // The weekday row's abbreviations, left to right.
    QStringList WeekdayNames() const;
    // English names of months 1 to 12.
    static QString MonthName(int month);

    void EDITMONTH();
    void EDITYEAR();
    void HANDLEYEARSLE();
    // Puts the current date into the owner's DSELECTED and asks the owner to close.
    void Pick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void apply(QvCalendarModel::Repaint repaint, const QDate& previous = {});
    void notify(const char* method, const QDate& d);
    void closeOwner();
    QRect cellRect(const QDate& d) const;

    // Painting (qvcalendar_paint.cpp).
    void drawBox(QPainter& p) const;
    void drawOutline(QPainter& p) const;
    void drawTitle(QPainter& p);
    void drawWeekdays(QPainter& p) const;
    void drawDays(QPainter& p) const;
    void drawArrows(QPainter& p) const;
    void drawHighlight(QPainter& p);
    QFont boldFont() const;

    QvCalendarModel m_model;
    QvCalendarGeometry m_geometry;
    QvCalendarModel::Repaint m_lastRepaint = QvCalendarModel::Repaint::kNone;
    QDate m_lastHover;
    QPointer<QVCALENDARSLE> m_yearEdit;
    QPointer<QvYearSpinner> m_yearSpinner;
    bool m_onDayMove = false;
    bool m_onHolidayRightClick = false;
    bool m_onMonthYearMove = false;
};
