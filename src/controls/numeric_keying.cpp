#include "controls/numeric_keying.h"

#include <QtGlobal>

#include "controls/numeric_keying_steps.h"
#include "controls/right_sle_formatted_string.h"

namespace numeric_keying {

QString TrimLeft(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

KeyingResult Keying::Run() {
    DropStaleWholeSelection();
    LocateCaretInFraction();
    WidenSelectionToOverwrite();
    RemoveSelection();
    BlankCurrencySymbol();
    if (IsMoveKey() && (m_wholeSelected || m_start != m_finish)) return CollapseSelection();
    SplitAtSeparator();
    if (m_wholeSelected) {
        ReplaceWholeValue();
    } else if (IsDeletion()) {
        DeleteOneDigit();
    } else {
        KeyIntoNumber();
    }
    if (m_refused) return KeyingResult{KeyingResult::Outcome::kRefused, {}, -1, false, false};
    return Finish();
}

// A whole selection that no longer covers the text is a whole selection no more.
void Keying::DropStaleWholeSelection() {
    if (m_wholeSelected && !(m_start == 0 && m_finish == m_text.size())) {
        m_wholeSelected = false;
    }
}

void Keying::LocateCaretInFraction() {
    if (m_decimals <= 0) return;
    const int separator = SeparatorPosition();
    if (separator > 0 && separator < m_start + 1) {
        m_inFraction = true;
    } else if (separator > 0 && separator == m_start + 1 && m_finish > m_start + 1) {
        m_inFraction = true;
        m_start += 1;  // a selection that starts at the separator starts behind it
    }
}

// Overwriting: the next digit, with a thousand separator in front of it, becomes the
// selection that the key replaces.
void Keying::WidenSelectionToOverwrite() {
    if (!m_key.overwrite || m_start != m_finish || IsMoveKey() || IsDeletion() || PointTyped()) {
        return;
    }
    const int width = m_start < m_text.size() && m_text[m_start] == m_thousands ? 2 : 1;
    if (m_start + width <= m_text.size()) m_finish += width;
}

void Keying::RemoveSelection() {
    if (m_start == m_finish || m_wholeSelected) return;
    if (m_start == 0 && m_finish == m_text.size()) {
        m_wholeSelected = true;
        m_inFraction = false;
    } else if (!IsMoveKey()) {
        const int separator = SeparatorPosition();
        m_separatorAtRemoval = separator;
        if (separator > 0 && separator <= m_finish) {
            RemoveSelectionReachingSeparator(separator);
        } else {
            // Within the integer part: the number closes up from the left, so the digits
            // right of the selection stay where they are and the caret stands in the gap.
            m_text.remove(m_start, m_finish - m_start);
            m_caret = m_finish;
        }
    }
    if (IsDeletion()) {
        m_start += 1;
        m_selectionRemoved = true;
    } else {
        m_selectionRemoved = m_key.key == NumericKey::kCharacter;
    }
}

// A selection that reaches the separator or lies behind it: the digits on each side go and
// the separator stays.
void Keying::RemoveSelectionReachingSeparator(int separator) {
    QString integerPart = m_text.left(separator - 1);
    QString fraction = m_text.mid(separator);
    if (m_start < integerPart.size()) integerPart.remove(m_start, m_finish - m_start);
    if (m_finish != separator) {
        if (m_start >= separator) {
            fraction.remove(m_start - separator, m_finish - m_start);
        } else {
            fraction.remove(0, m_finish - separator);
        }
    }
    m_text = SetField(integerPart + m_point + fraction, 1);
    if (m_inFraction) {
        m_caret = IsDeletion() ? m_start : m_start + 1;
    } else {
        m_start = m_caret = m_finish = SeparatorPosition() - 1;
    }
}

// The currency symbol does not count as a character of the number.
void Keying::BlankCurrencySymbol() {
    const QString& symbol = m_field.symbols.currencySymbol;
    const qsizetype at = symbol.isEmpty() ? -1 : m_text.indexOf(symbol);
    if (at >= 0) m_text.replace(at, symbol.size(), QStringLiteral(" "));
}

// Moving over a selection collapses it; the key then moves the caret as usual, so Left
// ends at the selection's start and Right at its end.
KeyingResult Keying::CollapseSelection() const {
    const bool hadSelection = m_start != m_finish;
    int caret = -1;
    if (m_key.key == NumericKey::kLeft) caret = hadSelection ? m_start + 1 : m_start;
    if (m_key.key == NumericKey::kRight) caret = hadSelection ? m_finish - 1 : m_finish;
    return KeyingResult{KeyingResult::Outcome::kCollapsed, m_original, caret, false,
                        m_minusPending};
}

void Keying::SplitAtSeparator() {
    if (m_decimals <= 0) {
        m_integerPart = m_text;
        m_fraction.clear();
        return;
    }
    const qsizetype at = m_text.indexOf(m_point);
    if (at < 0) {
        m_integerPart = QStringLiteral("0");
        m_fraction = QStringLiteral("0");
    } else {
        m_integerPart = m_text.left(at);
        m_fraction = m_text.mid(at + 1);
    }
    if (m_inFraction) m_fractionCaret = m_start - int(m_integerPart.size());
}

// The whole value is selected: the key replaces it.
void Keying::ReplaceWholeValue() {
    const QString zeros(m_decimals, u'0');
    if (PointTyped()) {
        if (m_inFraction) return;  // already behind the separator: nothing changes
        m_inFraction = true;
        m_integerPart = QStringLiteral("0");
        m_caret += 1;
    } else if (Typed(u'-')) {
        m_minusPending = true;
        m_integerPart = QStringLiteral("0");
    } else {
        // A digit becomes the whole value; anything else gives zero.
        m_integerPart =
            m_key.key == NumericKey::kCharacter ? QString(m_key.character) : QString();
    }
    m_fraction = zeros;
    m_markedNegative = false;  // the key is the new value, with its own sign
    m_text = SetField(m_integerPart + m_point + m_fraction, 1);
    m_wholeSelected = false;
    const int separator = SeparatorPosition();
    if (m_inFraction) {
        m_caret = separator;
    } else {
        m_caret = m_decimals > 0 ? separator - 1 : int(m_text.size());
    }
}

KeyingResult Keying::Finish() {
    // In the integer part the caret stays in front of the separator.
    if (!m_inFraction && m_decimals > 0) {
        const int beforeSeparator = SeparatorPosition() - 1;
        if (m_caret >= beforeSeparator && !m_selectionRemoved) m_caret = beforeSeparator;
    }
    // A number that no longer fits the picture is refused.
    if (!m_text.isEmpty() && m_text.count(u'*') == m_text.size()) {
        return KeyingResult{KeyingResult::Outcome::kRefused, {}, -1, false, false};
    }
    KeyingResult result;
    result.text = SetField(m_text, 1);
    result.caret = qBound(0, m_caret, int(result.text.size()));
    result.wholeSelected = m_wholeSelected;
    result.minusPending = m_minusPending;
    return result;
}

}  // namespace numeric_keying

using numeric_keying::Keying;

KeyingResult KeyNumber(const NumberField& field, const NumericEditState& state,
                       const KeyStroke& key) {
    return Keying(field, state, key).Run();
}

KeyingResult CutNumber(const NumberField& field, const RIGHTSLEFORMATTEDSTRING& formatted,
                       const NumericEditState& state) {
    const RIGHTSLEFORMATTEDSTRING::Deleted deleted =
        formatted.DELETESELECTION(state.text, state.selectionStart, state.selectionFinish);
    KeyingResult result;
    result.minusPending = state.minusPending;
    // Cutting may take one of the marks of a negative in parentheses; the sign stays.
    const QString plain = NumberField::BlankMarks(deleted.text);
    const int sign = NumberField::MarkedNegative(state.text) && !plain.contains(u'-') ? -1 : 1;
    result.text = field.SetField(plain, sign, result.minusPending);
    // Formatting keeps the width, so the gap keeps its distance from the end.
    const int fromEnd = int(deleted.text.size()) - deleted.caret;
    result.caret = qBound(0, int(result.text.size()) - fromEnd, int(result.text.size()));
    return result;
}
