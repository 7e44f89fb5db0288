// What each key does to the number once the selection is dealt with.
#include <QtGlobal>

#include "controls/numeric_keying_steps.h"

namespace numeric_keying {

// Backspace and Delete without a selection remove one digit.
void Keying::DeleteOneDigit() {
    if (m_selectionRemoved) return;  // removing the selection was all the key did
    if (m_inFraction) {
        DeleteFractionDigit();
    } else {
        DeleteIntegerDigit();
    }
    if (m_field.type == 'N') {
        m_text = SetField(m_integerPart + m_point + Fraction(), 1);
        QString plain = NumberField::BlankMarks(m_text).trimmed();
        if (plain.startsWith(u'$')) plain.remove(0, 1);
        if (m_field.Number(plain) == 0) {
            m_start = m_caret = m_decimals > 0 ? SeparatorPosition() - 1 : int(m_text.size());
        }
    } else if (m_field.type == 'C') {
        m_text = SetField(m_integerPart, 1);
    }
}

// The fraction digits behind the removed one move one place left; a zero fills the end.
void Keying::DeleteFractionDigit() {
    const bool backspace = m_key.key == NumericKey::kBackspace;
    if (backspace) m_fractionCaret -= 1;
    // Right behind the separator Backspace steps over it and removes nothing.
    if (m_fractionCaret >= 1 && m_fractionCaret <= m_fraction.size()) {
        m_fraction.remove(m_fractionCaret - 1, 1).append(u'0');
    }
    if (backspace) m_caret -= 1;
}

// The right-aligned integer part moves toward the caret.
void Keying::DeleteIntegerDigit() {
    QString& digits = m_integerPart;
    if (m_key.key == NumericKey::kDelete) {
        if (m_start < digits.size()) digits.remove(m_start, 1);
        m_caret += 1;
    } else if (m_start >= 2 && m_start <= digits.size()) {
        // Behind a thousand separator the separator and the digit before it go.
        if (digits[m_start - 1] == m_thousands) {
            digits.remove(m_start - 2, 2);
        } else {
            digits.remove(m_start - 1, 1);
        }
    } else if (m_start < 2) {
        digits = digits.mid(m_start);
    }
}

// Every other key: typed characters and the moves without a selection.
void Keying::KeyIntoNumber() {
    switch (m_key.key) {
        case NumericKey::kEnd:
            if (m_decimals > 0) m_inFraction = true;
            return;
        case NumericKey::kHome:
            if (!m_key.shift) m_inFraction = false;
            return;
        case NumericKey::kCharacter: break;
        default: return;
    }
    const QChar c = m_key.character;
    if (c == u'-') {
        TypeMinus();
    } else if (c == u'+') {
        if (m_text.contains(u'-')) {
            m_text = SetField(m_integerPart + m_point + Fraction(), -1);
        } else if (m_markedNegative) {
            m_markedNegative = false;
            m_text =
                SetField(m_decimals > 0 ? m_integerPart + m_point + Fraction() : m_integerPart, 1);
        }
    } else if (c == u'.' || c == u',') {
        JumpIntoFraction();
    } else if (c.isDigit()) {
        if (m_inFraction) {
            DigitIntoFraction(c);
        } else {
            DigitIntoInteger(c);
        }
    }
}

// A "-" over zero waits for the digits; otherwise it makes the value negative when the
// sign has room.
void Keying::TypeMinus() {
    if (m_text.contains(u'-') || m_markedNegative) return;  // negative already
    const QString digits = TrimLeft(m_integerPart);
    if (m_field.Number(digits) == 0 && m_field.Number(m_fraction) == 0) {
        m_minusPending = true;
        return;
    }
    const QString candidate = digits + (m_decimals > 0 ? m_point + Fraction() : QString());
    if (candidate.size() >= m_field.length) {
        m_refused = true;
        return;
    }
    m_text = m_decimals > 0 ? SetField(m_integerPart + m_point + Fraction(), -1)
                            : SetField(m_integerPart, -1);
}

// A typed separator in the integer part moves the caret behind the separator.
void Keying::JumpIntoFraction() {
    if (m_inFraction || m_decimals <= 0) return;
    m_caret = SeparatorPosition();
    m_inFraction = true;
}

// Digits beyond the last decimal drop out at the right.
void Keying::DigitIntoFraction(QChar digit) {
    QString fraction = m_fraction;
    fraction.insert(qBound(0, m_fractionCaret - 1, int(fraction.size())), digit);
    m_text = SetField(m_integerPart + m_point + fraction.left(m_decimals), KeyedSign());
    if (!m_selectionRemoved) m_caret += 1;
}

void Keying::DigitIntoInteger(QChar digit) {
    const int caretBefore = m_start;
    const int at = SkipLeadingBlanks(m_start);
    const int skipped = at - caretBefore;  // the caret follows the digit over the blanks
    const QString digits = TrimLeft(m_integerPart);
    const bool zero = m_field.Number(m_integerPart) == 0;
    const int width = m_field.length;
    QString keyed;
    if (m_decimals > 0) {
        if ((digits + m_point + Fraction()).size() >= width && !zero) {
            m_refused = true;
            return;
        }
        if (zero && (m_field.Number(NumberField::BlankMarks(m_original)) == 0 ||
                     m_finish >= m_separatorAtRemoval)) {
            m_integerPart = QString(digit);  // the digit replaces the zero
            m_caret = 32767;
            m_selectionRemoved = false;
        } else {
            m_integerPart.insert(qMin(at, int(m_integerPart.size())), digit);
            m_caret = m_finish + skipped;
        }
        keyed = (m_integerPart + m_point + Fraction()).right(width);
    } else {
        if (m_field.type == 'C' && digits.size() < width) {
            m_integerPart.insert(qMin(at, int(m_integerPart.size())), digit);
            m_caret = m_finish + skipped;
        } else if (digits.size() >= width && !zero) {
            m_refused = true;
            return;
        } else if (zero && m_field.Number(NumberField::BlankMarks(m_original)) == 0) {
            m_integerPart = QString(digit);
            m_caret = width;
        } else {
            m_integerPart.insert(qMin(at, int(m_integerPart.size())), digit);
            m_caret = m_finish + skipped;
        }
        keyed = m_integerPart.right(width);
    }
    m_text = SetField(keyed, KeyedSign());
}

// A digit typed into the blank left part of the number, or at its very start while blanks
// stand in front of it, lands in front of its first digit (past blanks, a sign, a colon):
// returns where it goes. Anywhere else it goes at the caret.
int Keying::SkipLeadingBlanks(int at) {
    const QString& part = m_integerPart;
    const bool blankLeft = at >= 1 && at <= part.size() && part[at - 1] == u' ';
    const bool atBlankStart = at == 0 && !part.isEmpty() && part[0] == u' ';
    if (!blankLeft && !atBlankStart) return at;
    int first = qMax(0, at - 1);
    while (first < part.size() &&
           (part[first] == u' ' || part[first] == u'-' || part[first] == u':')) {
        ++first;
    }
    return qMax(first, at);
}

}  // namespace numeric_keying
