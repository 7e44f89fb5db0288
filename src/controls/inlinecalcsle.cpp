/*
 * Routes the keys of a numeric edit through a calculator engine that works on the edit's own text.
 * DISPATCH sorts the events: focus changes reset the key flags, Enter goes to PROCESSENTER, and
 * printable keys and Backspace go to dispatchCharacter, which feeds DOOPERATION. The engine reads
 * and writes the edit through EditDisplay. LKEYSEEN and LENTERDONE carry the state between keys
 * and decide whether Enter calculates or moves on.
 */
#include "controls/inlinecalcsle.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/calcslecontextmenu.h"
#include "controls/edit_command_event.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/user_locale.h"

// m_display must stay declared before m_engine, since the engine is handed it during construction.
INLINECALCSLE::INLINECALCSLE(QWidget* owner, const QRect& geometry)
    : RIGHTSLE(owner), m_display(this), m_engine(m_display, CalcEngine::Flavour::kInEdit) {
    if (geometry.isValid()) setGeometry(geometry);
    CONTEXTMENU(new CALCSLECONTEXTMENU(this));
    PROCESSENTERKEY(true);
    SYMCALCMETHOD = QStringLiteral("SHOWCALC");
    INITCALC();
}

void INLINECALCSLE::INITCALC() {
    m_engine.Reset();
    LKEYSEEN = false;
}

bool INLINECALCSLE::CalculatorApplies() const {
    return FieldSpecification() && FieldSpecification()->ValType() == 'N' && !ReadOnly();
}

void INLINECALCSLE::EditDisplay::setResult(const QString& numberText) {
    // The value is set from the plain number text, while the shown text goes through SETFIELD with
    // sign 1 to take the picture's form.
    m_edit->VALUE(xbase::Value(CalcEngine::LeadingNumber(numberText)));
    m_edit->TextValue(m_edit->SETFIELD(numberText, 1));
    m_edit->SetValueChanged(true);
}

double INLINECALCSLE::EditDisplay::read(const QString& shown) const {
    // The edit's own form, thousand separators and the locale's decimal point included.
    return xbase::PicTextToValue(shown, QStringLiteral("999999999999999999.999999"),
                                 QStringLiteral("n"))
        .number();
}

void INLINECALCSLE::EditDisplay::clearValue() { m_edit->VALUE(xbase::Value(0.0)); }

void INLINECALCSLE::DOOPERATION(QChar key) {
    // An ignored key leaves the caret and both flags alone.
    if (m_engine.DoOperation(key) == CalcEngine::Outcome::kIgnored) return;
    if (key != u'=') LENTERDONE = false;
    if (key == u'+' || key == u'/' || key == u'-' || key == u'*' || key == u'=' || key == u'C') {
        // The caret goes before the decimal separator, where the next digits are keyed.
        const qsizetype point = text().indexOf(xbase::CurrentLocale().decimalPoint);
        // "12.00" puts the caret at 2; a text without a separator puts it at the end.
        const int at = point < 0 ? int(text().size()) : int(point);
        PostSelect(at, at);
    }
    LKEYSEEN = true;
}

int INLINECALCSLE::PROCESSENTER() {
    // After 12 + 5 the first Enter calculates and returns 1, which keeps the focus. LENTERDONE
    // then makes the next Enter skip this branch, clear the flag and go to the base class.
    if (!LENTERDONE && LKEYSEEN && m_engine.operand() > 1) {
        DOOPERATION(u'=');
        LENTERDONE = true;
        return 1;
    }
    LENTERDONE = false;
    return RIGHTSLE::PROCESSENTER();
}

bool INLINECALCSLE::dispatchCharacter(QKeyEvent* key) {
    // at(0) needs a non-empty text; DISPATCH sends only Backspace or keys with a printable first
    // character.
    const QChar c = key->key() == Qt::Key_Backspace ? QChar(8) : key->text().at(0);
    if (hasSelectedText()) m_engine.setTyping(false);
    m_engine.AutoClear();
    if (c == QChar(8) || (c >= u'0' && c <= u'9') || c == u'.') {
        // The engine sees the digit before the base class changes the text.
        DOOPERATION(c);
        return RIGHTSLE::DISPATCH(key);  // keyed as in any numeric edit
    }
    if (QStringLiteral("cC+*-/=^").contains(c)) DOOPERATION(c);
    return true;  // operators are not keyed; anything else is dropped
}

bool INLINECALCSLE::DISPATCH(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const bool result = RIGHTSLE::DISPATCH(event);
        LENTERDONE = false;
        if (FocusSelect() == 0) m_engine.setTyping(false);
        // With no key seen since the focus change, Enter moves on instead of calculating.
        LKEYSEEN = false;
        return result;
    }
    // Tested before CalculatorApplies, so Enter works the same for text and date specifications.
    if (type == QEvent::KeyPress && !ReadOnly() && ProcessEnterKey()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            if (PROCESSENTER() != 0) return true;
            event->ignore();
            return false;
        }
    }
    if (!CalculatorApplies()) return RIGHTSLE::DISPATCH(event);
    if (OpenCalculatorOn(event, CALCSLECONTEXTMENU::kCalculator)) return true;
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Characters with Ctrl or Alt held are left to the base class, since dispatchCharacter
        // would drop those it does not know.
        const bool character = key->key() == Qt::Key_Backspace ||
                               (!key->text().isEmpty() && key->text().at(0).isPrint() &&
                                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (character) return dispatchCharacter(key);
    }
    return RIGHTSLE::DISPATCH(event);
}
