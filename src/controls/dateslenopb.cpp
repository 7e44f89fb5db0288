/*
 * Prepares edits for dates and answers two keys. SetUpDateEdit is static and takes the edit as an
 * argument, so classes that do not derive from this one can use it too; DISPATCH acts on key
 * releases and passes other events to RIGHTSLE.
 */
#include "controls/dateslenopb.h"

#include <QKeyEvent>

#include "controls/qv_date_sle_context_menu.h"
#include "controls/runtime_date.h"
#include "platform/xbase/user_locale.h"

DATESLENOPB::DATESLENOPB(QWidget* owner, const QRect& geometry) : RIGHTSLE(owner) {
    if (geometry.isValid()) setGeometry(geometry);
    SetUpDateEdit(this);
}

void DATESLENOPB::SetUpDateEdit(RIGHTSLE* edit) {
    edit->FIELDSPEC(FieldSpec::DateFS());
    edit->CONTEXTMENU(new QVDATESLECONTEXTMENU(edit, edit));
    edit->VALUE(xbase::Value(QDate()));
    edit->TextValue(runtime_date::Text(QDate()));
    // Monday or Sunday from the locale; any other day is looked up again when the
    // calendar opens (99).
    const int day = xbase::CurrentLocale().firstDayOfWeek;  // 0 Monday .. 6 Sunday
    // The two numberings differ: Monday is 0 in the locale and 2 in the edit, Sunday 6 and 1. A
    // Wednesday (2) leaves the member untouched.
    if (day == 0) edit->FIRSTDAYOFTHEWEEK = 2;
    if (day == 6) edit->FIRSTDAYOFTHEWEEK = 1;
}

bool DATESLENOPB::DISPATCH(QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space) {
            VALUE(xbase::Value(Today()));
            // Returning true keeps RIGHTSLE from handling the same release.
            return true;
        }
        if (key->key() == Qt::Key_F4) {
            SHOWCALENDAR();
            return true;
        }
    }
    return RIGHTSLE::DISPATCH(event);
}
