#pragma once

// The working state of one key of the right-to-left keying and its steps, shared by the two
// files that hold the steps (numeric_keying.cpp: the selection and the finish;
// numeric_keying_keys.cpp: what each key does to the number). Not for use elsewhere.
#include "controls/numeric_keying.h"

namespace numeric_keying {

QString TrimLeft(const QString& s);

// One key on one edit: the steps below run in order over this state.
class Keying {
public:
    Keying(const NumberField& field, const NumericEditState& state, const KeyStroke& key)
        : m_field(field),
          m_key(key),
          m_point(field.symbols.decimalPoint),
          m_thousands(field.symbols.thousandsSeparator),
          m_decimals(field.Decimals()),
          m_text(NumberField::BlankMarks(state.text)),
          m_original(state.text),
          m_start(state.selectionStart),
          m_finish(state.selectionFinish),
          m_caret(state.selectionStart),
          m_wholeSelected(state.wholeSelected),
          m_minusPending(state.minusPending),
          m_markedNegative(NumberField::MarkedNegative(state.text)) {}

    KeyingResult Run();

private:
    void DropStaleWholeSelection();
    void LocateCaretInFraction();
    void WidenSelectionToOverwrite();
    void RemoveSelection();
    void RemoveSelectionReachingSeparator(int separator);
    void BlankCurrencySymbol();
    KeyingResult CollapseSelection() const;
    void SplitAtSeparator();
    void ReplaceWholeValue();
    void DeleteOneDigit();
    void DeleteFractionDigit();
    void DeleteIntegerDigit();
    void KeyIntoNumber();
    void TypeMinus();
    void JumpIntoFraction();
    void DigitIntoFraction(QChar digit);
    void DigitIntoInteger(QChar digit);
    int SkipLeadingBlanks(int at);
    KeyingResult Finish();

    bool IsMoveKey() const {
        return m_key.key == NumericKey::kHome || m_key.key == NumericKey::kEnd ||
               m_key.key == NumericKey::kLeft || m_key.key == NumericKey::kRight;
    }
    bool IsDeletion() const {
        return m_key.key == NumericKey::kBackspace || m_key.key == NumericKey::kDelete;
    }
    bool Typed(QChar c) const {
        return m_key.key == NumericKey::kCharacter && m_key.character == c;
    }
    bool PointTyped() const { return Typed(u'.') || Typed(u','); }
    // Position of the decimal separator in the text, counted from 1; 0 when it has none.
    int SeparatorPosition() const { return int(m_text.indexOf(m_point)) + 1; }
    int KeyedSign() const { return m_minusPending ? -1 : 1; }
    QString Fraction() const { return m_fraction.left(m_decimals); }
    // SETFIELD, keeping a sign shown by marks. Parentheses and "DB" stand around the whole
    // text, and the steps cut it apart (the fraction keeps its digits only), which would drop
    // the sign: the steps work on the text with its marks blanked, and the sign the marks
    // showed is given back here, until a key changes it (m_markedNegative).
    QString SetField(const QString& text, int sign) {
        const QString plain = NumberField::BlankMarks(text);
        if (m_markedNegative && !plain.contains(u'-')) sign = -sign;
        QString result = m_field.SetField(plain, sign, m_minusPending);
        m_markedNegative = NumberField::MarkedNegative(result);
        return result;
    }

    const NumberField& m_field;
    const KeyStroke& m_key;
    const QChar m_point;
    const QChar m_thousands;
    const int m_decimals;
    QString m_text;
    const QString m_original;
    int m_start;
    int m_finish;
    int m_caret;
    bool m_inFraction = false;
    bool m_selectionRemoved = false;
    int m_separatorAtRemoval = 0;  // where the separator stood when a selection went
    QString m_integerPart;
    QString m_fraction;
    int m_fractionCaret = 0;  // the caret within the fraction, from 1
    bool m_wholeSelected;
    bool m_minusPending;
    bool m_markedNegative;  // the text shows a negative in parentheses or with "DB"
    bool m_refused = false;
};

}  // namespace numeric_keying
