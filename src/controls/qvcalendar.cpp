/*
 * Turns mouse and keyboard input into moves of the calendar model and into requests to the parent
 * widget. A change saves the current date, lets the model move, and gives both the answer and the
 * saved date to apply, which schedules the painting. Choosing a day stores it in the parent's
 * DSELECTED property and closes the parent. The year edit and its spinner are temporary children:
 * EDITYEAR creates them, and HANDLEYEARSLE applies the year and removes them when the calendar
 * regains the focus or is clicked.
 */
#include "controls/qvcalendar.h"

#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QMouseEvent>

#include "controls/owner_method.h"
#include "controls/qv_year_spinner.h"
#include "controls/qvcalendarsle.h"

namespace {

// Base of the month menu's item data: January is 3001, December 3012.
constexpr int kMonthCommand = 3000;

}  // namespace

QVCALENDAR::QVCALENDAR(QWidget* owner)
    : QWidget(owner),
      m_model(QDate::currentDate(), QvCalendarModel::LocaleFirstDay()),
      m_geometry(size()) {
    setObjectName(QStringLiteral("CALENDAR"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would arrive only while a button is held, and holiday tooltips
    // would not follow the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so the paint code has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The owner is asked for its handlers once, here, and the answers are kept.
    m_onMonthYearMove = owner_method::Has(owner, "ONMONTHYEARMOVE", 1);
    m_onHolidayRightClick = owner_method::Has(owner, "ONHOLIDAYDATERIGHTCLICK", 1);
    m_onDayMove = owner_method::Has(owner, "ONDAYMOVE", 1);
}

QVCALENDAR::~QVCALENDAR() = default;

QString QVCALENDAR::MonthName(int month) {
    static const char* const kNames[] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? QLatin1String(kNames[month - 1]) : QString();
}

QStringList QVCALENDAR::WeekdayNames() const {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList names;
    // With Monday first (2), i = 0 gives index 1, "Mon", and i = 6 wraps to index 0, "Sun".
    for (int i = 0; i < 7; ++i) names.append(QLatin1String(kDays[(m_model.firstDay() - 1 + i) % 7]));
    return names;
}

void QVCALENDAR::resizeEvent(QResizeEvent* event) {
    m_geometry = QvCalendarGeometry(size());
    QWidget::resizeEvent(event);
}

// The row is counted within the month of d itself, so the rectangle fits the screen only for dates
// in the month on display. It is 2 pixels wider and higher than the cell.
QRect QVCALENDAR::cellRect(const QDate& d) const {
    const int row = (d.day() + m_model.Column(QvCalendarModel::FirstDayOfMonth(d)) - 2) / 7 + 1;
    return QRect(m_geometry.cellLeft(m_model.Column(d)), m_geometry.cellTop(row),
                 m_geometry.columnWidth() + 2, m_geometry.rowHeight() + 2);
}

// `previous` must be read before the model changes, or the old day would stay marked. update()
// only schedules painting, so the two rectangles can be drawn in one pass.
void QVCALENDAR::apply(QvCalendarModel::Repaint repaint, const QDate& previous) {
    using Repaint = QvCalendarModel::Repaint;
    if (repaint == Repaint::kNone) return;
    m_lastRepaint = repaint;
    if (repaint == Repaint::kFull || !previous.isValid()) {
        update();
    } else {
        // A move inside the month on display draws only the old and the new day again.
        update(cellRect(previous));
        update(cellRect(m_model.current()));
    }
}

void QVCALENDAR::setCURRENTDATE(const QDate& d) {
    const QDate previous = m_model.current();
    apply(m_model.SetCurrent(d), previous);
}

void QVCALENDAR::FIRSTDAYOFTHEWEEK(int day) { m_model.SetFirstDay(day); }

void QVCALENDAR::setDATERANGE(const std::optional<WMDATERANGE>& range) {
    const QDate previous = m_model.current();
    apply(m_model.SetRange(range), previous);
}

void QVCALENDAR::notify(const char* method, const QDate& d) {
    owner_method::Call(parentWidget(), method, {QVariant(d)});
}

void QVCALENDAR::closeOwner() {
    if (parentWidget() != nullptr) {
        // The close is queued so that the running event handler returns first; closing may destroy
        // the parent and this calendar with it.
        QMetaObject::invokeMethod(parentWidget(), "close", Qt::QueuedConnection);
    }
}

void QVCALENDAR::Pick() {
    if (parentWidget() != nullptr) {
        // The date is stored before the close is requested, so it is there when the parent closes.
        parentWidget()->setProperty("DSELECTED", m_model.current());
    }
    closeOwner();
}

void QVCALENDAR::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Pick();
        return;
    }
    if (key == Qt::Key_Escape) return;  // acts on release
    const QDate previous = m_model.current();
    // Keys the model does not know give kNone and end here; they are not passed on to the parent.
    apply(m_model.Key(key), previous);
}

void QVCALENDAR::keyReleaseEvent(QKeyEvent* event) {
    // A held key also produces repeated releases; the check waits for the real one.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        closeOwner();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Returning false tells Qt that the focus did not move, and Tab then arrives in keyPressEvent like
// other keys.
bool QVCALENDAR::focusNextPrevChild(bool next) {
    // The calendar takes every key, Tab included, while it has the focus.
    if (hasFocus()) return false;
    return QWidget::focusNextPrevChild(next);
}

void QVCALENDAR::mouseMoveEvent(QMouseEvent* event) {
    if (m_model.holidays().isEmpty()) return;
    int row = 0;
    int column = 0;
    const QPoint pos = event->position().toPoint();
    if (!m_geometry.HitCell(pos.x(), pos.y(), &row, &column)) return;
    const QDate d = m_model.CellDate(row, column);
    // The tooltip is changed when the pointer reaches another day, not on each pixel of movement.
    if (d == m_lastHover) return;
    const int index = m_model.HolidayIndex(d);
    setToolTip(index > 0 ? m_model.holidays()[index - 1].text : QString());
    m_lastHover = d;
}

void QVCALENDAR::mousePressEvent(QMouseEvent* event) {
    int row = 0;
    int column = 0;
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::RightButton ||
        !m_geometry.HitCell(pos.x(), pos.y(), &row, &column)) {
        return;
    }
    const QDate d = m_model.CellDate(row, column);
    if (m_model.HolidayIndex(d) > 0 && m_onHolidayRightClick) {
        notify("ONHOLIDAYDATERIGHTCLICK", d);
    }
}

void QVCALENDAR::mouseReleaseEvent(QMouseEvent* event) {
    // Taking the focus can already finish the year edit through focusInEvent; the explicit call
    // covers a calendar that had the focus, and is harmless otherwise. Both come before the hit
    // test because a new year changes the dates under the cells.
    setFocus(Qt::MouseFocusReason);
    HANDLEYEARSLE();  // a year edit that had the focus is applied first
    const QPoint pos = event->position().toPoint();
    const int x = pos.x();
    const int y = pos.y();
    if (y <= QvCalendarGeometry::kTitleHeight) {
        // The outer 20 pixels on each side of the title act as month arrows and are tested before
        // the month and year texts. With a grid 147 wide, the right arrow begins after x = 127.
        if (x < 20) {
            MOVEMONTHS(-1);
        } else if (x > m_geometry.gridRight() - 20) {
            MOVEMONTHS(1);
        } else if (MONTHTEXTRECT.contains(pos)) {
            EDITMONTH();
        } else if (YEARTEXTRECT.contains(pos)) {
            EDITYEAR();
        }
        return;
    }
    int row = 0;
    int column = 0;
    // The return value is not used: row and column are checked below, and stay 0 when the cells
    // have no size.
    m_geometry.HitCell(x, y, &row, &column);
    if (row <= 0 || row > 6 || column <= 0 || column > 7) return;
    const QDate d = m_model.CellDate(row, column);
    // setCURRENTDATE does not check the range, so it is checked here. Comparing the month alone is
    // enough, as six weeks cannot reach the same month of another year.
    if (m_model.Outside(d) || d.month() != m_model.shownMonth()) return;
    setCURRENTDATE(d);
}

void QVCALENDAR::mouseDoubleClickEvent(QMouseEvent* event) {
    int row = 0;
    int column = 0;
    const QPoint pos = event->position().toPoint();
    if (!m_geometry.HitCell(pos.x(), pos.y(), &row, &column)) return;
    const QDate d = m_model.CellDate(row, column);
    if (m_model.Outside(d) || d.month() != m_model.shownMonth()) return;
    // The first click of the double click has normally selected the day already.
    setCURRENTDATE(d);
    Pick();
}

void QVCALENDAR::focusInEvent(QFocusEvent* event) {
    HANDLEYEARSLE();
    QWidget::focusInEvent(event);
}

void QVCALENDAR::EDITMONTH() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MonthMenu"));
    for (int m = 1; m <= 12; ++m) {
        QAction* a = menu->addAction(MonthName(m));
        a->setData(kMonthCommand + m);
    }
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
        // The distance is taken when the item is picked: August with May on display gives 3008 -
        // 3000 - 5 = 3.
        MOVEMONTHS(a->data().toInt() - kMonthCommand - m_model.shownMonth());
    });
    // deleteLater keeps the menu and its actions alive until control returns to the event loop, so
    // a pick can still be delivered while the menu hides.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(mapToGlobal(QPoint(MONTHTEXTRECT.left(), MONTHTEXTRECT.bottom())));
}

void QVCALENDAR::EDITYEAR() {
    if (m_yearEdit) return;
    m_yearEdit = new QVCALENDARSLE(this);
    m_yearEdit->SetFocusSelect(0);  // the whole year is selected when it takes the focus
    m_yearEdit->OBEYFOCUS(true);
    m_yearEdit->PROCESSENTERKEY(true);
    m_yearEdit->setGeometry(YEARTEXTRECT.left(), YEARTEXTRECT.top(), YEARTEXTRECT.width(),
                            YEARTEXTRECT.height());
    m_yearSpinner = new QvYearSpinner(this);
    // QRect's right() and bottom() name the last pixel inside, hence the + 1. The spinner touches
    // the edit's right side and their lower edges line up.
    m_yearSpinner->move(m_yearEdit->geometry().right() + 1,
                        m_yearEdit->geometry().bottom() + 1 - m_yearSpinner->height());
    // The spinner follows the date range when both ends are set; a range open at one end gets the
    // default years.
    if (const auto& range = m_model.range(); range && range->MIN.isValid() &&
                                            range->MAX.isValid()) {
        m_yearSpinner->setRange(range->MIN.year(), range->MAX.year());
    } else {
        m_yearSpinner->setRange(1752, 2999);
    }
    m_yearSpinner->setPosition(m_model.shownYear());
    // A click on the arrows leaves the focus in the edit; the calendar taking it would close
    // the edit.
    m_yearSpinner->setFocusPolicy(Qt::ClickFocus);
    m_yearSpinner->setFocusProxy(m_yearEdit);
    connect(m_yearSpinner, &QvYearSpinner::Stepped, this, [this](int position, int delta) {
        // The edit pointer is cleared before the spinner is deleted, so it is checked here.
        if (m_yearEdit) m_yearEdit->setText(QString::number(position + delta));
    });
    // Years below 1000 are padded with spaces to four characters, which the pattern in
    // HANDLEYEARSLE accepts.
    m_yearEdit->setText(QStringLiteral("%1").arg(m_model.current().year(), 4));
    m_yearEdit->show();
    m_yearSpinner->show();
    m_yearEdit->setFocus(Qt::OtherFocusReason);
    m_yearEdit->selectAll();
}

void QVCALENDAR::HANDLEYEARSLE() {
    if (!m_yearEdit) return;
    QVCALENDARSLE* edit = m_yearEdit;
    QvYearSpinner* spinner = m_yearSpinner;
    // Both pointers are cleared first because hiding the edit can return the focus to the
    // calendar, whose focusInEvent calls this method again; the second call then finds nothing to
    // do.
    m_yearEdit = nullptr;
    m_yearSpinner = nullptr;
    static const QRegularExpression kLeading(QStringLiteral("^\\s*([+-]?\\d{1,9})"));
    const QRegularExpressionMatch m = kLeading.match(edit->text());
    // Nine digits fit an int. " 2024" with 2021 on display asks for a move of 3; text without a
    // leading number counts as year 0, which the model's MoveYears refuses.
    const int year = m.hasMatch() ? m.captured(1).toInt() : 0;
    MOVEYEARS(year - m_model.current().year());
    edit->hide();
    // Deletion is deferred since this can run while an event of the edit is still being handled.
    edit->deleteLater();
    if (spinner != nullptr) {
        spinner->hide();
        spinner->deleteLater();
    }
}
