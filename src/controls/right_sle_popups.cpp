// The right-aligned edit's attached button and its two popups, the calculator and the
// calendar dialog: where a popup opens, what it starts from and how its result comes back.
#include <QDialog>

#include "controls/dlgqvcalendar.h"
#include "controls/edit_button_link.h"
#include "controls/popup_placement.h"
#include "controls/popupcalc.h"
#include "controls/runtime_date.h"
#include "controls/right_sle.h"
#include "controls/slebutton.h"
#include "platform/gui/owner_alignment.h"
#include "platform/gui/window.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/runtime_settings.h"
#include "platform/xbase/user_locale.h"

namespace {

// The window a popup belongs to: the window that holds the edit.
QWidget* PopupOwner(const RIGHTSLE* edit) {
    return edit->parentWidget() != nullptr ? edit->parentWidget() : nullptr;
}

QString DateText(const QDate& d) { return runtime_date::Text(d); }

}  // namespace

void RIGHTSLE::ASSIGNIMAGE(const QString& imageName) {
    auto* button = qobject_cast<SLEBUTTON*>(PB());
    const int oldWidth = button != nullptr ? button->width() : 0;
    if (button == nullptr) {
        button = new SLEBUTTON(parentWidget(), this);
        button->setObjectName(objectName() + QStringLiteral("_PB"));
        SetPB(button);
    }
    button->USERESOURCE(true);
    const QPixmap picture = button->ASSIGNBITMAP(imageName);
    const int width = picture.width() + 8;
    // The button takes the right end of the edit's rectangle (the edit's and an earlier
    // button's together) and reaches one pixel below the edit.
    const int right = x() + this->width() + oldWidth;
    button->setGeometry(right - width, y(), width, height() + 1);
    resize(right - width - x(), height());
    // Registered again so that the button is aligned too, from the new places.
    if (m_ownerAlignment != 0) OWNERALIGNMENT(m_ownerAlignment);
    SHOWPB();
}

void RIGHTSLE::SHOWPB() {
    if (auto* link = EditButtonLink::Of(PB())) link->FollowEdit();
}

void RIGHTSLE::OWNERALIGNMENT(int value) {
    gui::Window* holder = gui::Window::OwnerOf(this);
    if (holder == nullptr || gui::Window::Of(parentWidget()) == nullptr) {
        m_ownerAlignment = 0;
        return;
    }
    gui::AddAlign(*holder, this, value);
    if (PB() != nullptr) gui::AddAlign(*holder, PB(), value);
    m_ownerAlignment = value;
}

void RIGHTSLE::SETORIGIN(QWidget* popup) const { popup_placement::Place(popup, this); }

void RIGHTSLE::SHOWCALC() {
    if (SYMCALCCLASS.compare(QStringLiteral("POPUPCALC"), Qt::CaseInsensitive) != 0) {
        notify::CurrentNotifier().Error(
            QStringLiteral("No calculator class %1").arg(SYMCALCCLASS), QStringLiteral("ERROR"));
        return;
    }
    const QString picture = FieldSpecification() ? FieldSpecification()->Picture() : Picture();
    const double n = xbase::PicTextToValue(text(), picture, QStringLiteral("N")).number();
    POPUPCALC calculator(PopupOwner(this), QString::number(n, 'f', xbase::Decimals()));
    calculator.adjustSize();
    SETORIGIN(&calculator);
    calculator.exec();
    if (!calculator.SEXPORT.isEmpty()) {
        const QString shown = SETFIELD(calculator.SEXPORT, 1);
        if (FieldSpecification()) {
            VALUE(FieldSpecification()->Val(shown));
        }
        TextValue(shown);
        SetModified(true);
        SetForceModified(true);
    }
    setFocus(Qt::OtherFocusReason);
}

void RIGHTSLE::SHOWCALENDAR() {
    if (PB() != nullptr && DoubleAsToday() && !LSENDFROMBUTTON) {
        // A double click on the edit itself (not its button) puts today in.
        TextValue(DateText(Today()));
        SetValueChanged(true);
        return;
    }
    LSENDFROMBUTTON = false;
    if (FIRSTDAYOFTHEWEEK == 99) {
        const int day = xbase::CurrentLocale().firstDayOfWeek;  // 0 Monday .. 6 Sunday
        if (day == 0) FIRSTDAYOFTHEWEEK = 2;
        if (day == 6) FIRSTDAYOFTHEWEEK = 1;
    }
    const QString saved = text();
    if (!runtime_date::OfEdit(*this).isValid()) {
        VALUE(xbase::Value(Today()));  // the calendar reads today from the edit
        TextValue(DateText(Today()));
        SetValueChanged(true);
    }
    DLGQVCALENDAR calendar(PopupOwner(this), this);
    SETORIGIN(&calendar);
    calendar.exec();
    if (!calendar.DSELECTED.isValid()) {
        if (ValueChanged()) {
            TextValue(saved);
            SetValueChanged(false);
        }
    } else {
        VALUE(xbase::Value(calendar.DSELECTED));
        const QString shown = DateText(calendar.DSELECTED);
        TextValue(shown);
        SetValueChanged(!shown.isEmpty() && shown[0] > u' ');
    }
    setFocus(Qt::OtherFocusReason);
}
