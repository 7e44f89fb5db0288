// Numbers keyed from the right: the edit hands each key of a numeric edit, with its text,
// selection and flags, to the keying engine (numeric_keying.h) and shows what comes back.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include "controls/numeric_keying.h"
#include "controls/right_sle.h"
#include "controls/right_sle_formatted_string.h"
#include "platform/xbase/user_locale.h"

namespace {

KeyStroke StrokeOf(const QKeyEvent* event) {
    KeyStroke stroke;
    stroke.shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
        case Qt::Key_Backspace: stroke.key = NumericKey::kBackspace; return stroke;
        case Qt::Key_Delete: stroke.key = NumericKey::kDelete; return stroke;
        case Qt::Key_Home: stroke.key = NumericKey::kHome; return stroke;
        case Qt::Key_End: stroke.key = NumericKey::kEnd; return stroke;
        case Qt::Key_Left: stroke.key = NumericKey::kLeft; return stroke;
        case Qt::Key_Right: stroke.key = NumericKey::kRight; return stroke;
        default: break;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed[0].isPrint()) {
        stroke.key = NumericKey::kCharacter;
        stroke.character = typed[0];
    }
    return stroke;
}

}  // namespace

NumberField RIGHTSLE::NumberFieldOf() const {
    NumberField field;
    field.picture = m_formatted ? m_formatted->Picture() : m_picture;
    if (m_fieldSpec && !m_fieldSpec->isEmpty()) field.fieldSpec = m_fieldSpec;
    field.type = Type();
    field.length = Length();
    field.symbols = xbase::CurrentLocale();
    // Only a symbol the edit looked up for its picture counts as part of the text.
    field.symbols.currencySymbol = CCURRENCY;
    field.symbols.currencyPosition = NCURRENCYPOS;
    field.stripSet = CSTRIPSET;
    return field;
}

void RIGHTSLE::PROCESSNUM(QKeyEvent* event) {
    KeyStroke stroke = StrokeOf(event);
    stroke.overwrite = INSERTTOGGLEOFF() && (m_overWrite == 1 || m_overWrite == 2);
    const Selection selection = SELECTION();
    const NumericEditState state{text(), selection.start, selection.finish, LSELECTALL,
                                 LMINUSPENDING};
    const KeyingResult result = KeyNumber(NumberFieldOf(), state, stroke);
    switch (result.outcome) {
        case KeyingResult::Outcome::kRefused: INVALIDACTION(); return;
        case KeyingResult::Outcome::kCollapsed:
            LSELECTALL = false;
            if (result.caret >= 0) setCursorPosition(result.caret);
            return;
        case KeyingResult::Outcome::kKeyed: break;
    }
    LSELECTALL = result.wholeSelected;
    LMINUSPENDING = result.minusPending;
    SetKeyedText(result.text, result.caret);
}

// Ctrl+X in a numeric edit: the selection goes to the clipboard and out of the number.
void RIGHTSLE::NumericCut() {
    const Selection selection = SELECTION();
    if (selection.finish <= selection.start) return;
    const QString shown = text();
    QGuiApplication::clipboard()->setText(
        shown.mid(selection.start, selection.finish - selection.start));
    const NumericEditState state{shown, selection.start, selection.finish, LSELECTALL,
                                 LMINUSPENDING};
    const KeyingResult result = CutNumber(NumberFieldOf(), *m_formatted, state);
    LSELECTALL = false;
    LMINUSPENDING = result.minusPending;
    setText(result.text);
    setModified(true);
    m_forceModified = true;
    setCursorPosition(result.caret);
}
