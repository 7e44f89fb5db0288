/*
 * Runs the shared keying cases on the number keying functions alone, with EngineEdit playing the
 * part of the widget. A key becomes a KeyStroke, the engine returns an outcome for the current
 * state, and EngineEdit stores that outcome before the next key, so the steps of a case build on
 * each other. Two further tests look below that level: at how the formatted string closes up after
 * a deletion, and at formatting with separators that are passed in.
 */
#include "controls/numeric_keying.h"

#include <gtest/gtest.h>

#include "controls/right_sle_formatted_string.h"
#include "numeric_keying_cases.h"
#include "platform/xbase/picture.h"
#include "qt_print.h"

namespace {

// The keying engine with what an edit does around it: it keeps the text, the selection and
// the flags, lets the move keys move the caret after the engine has seen them, and counts
// the beeps. No widget anywhere.
class EngineEdit {
public:
    // The order matters: the picture comes from the formatted string, the field specification
    // needs that picture, and Format needs the finished field to produce the starting text. A
    // field length of 0 leaves the specification at its default, and the type then comes from the
    // picture.
    explicit EngineEdit(const KeyingCase& c)
        : m_formatted(QString::fromLatin1(c.picture), TypeOf(c), 0, QString(), 0, Symbols(c)) {
        m_field.picture = m_formatted.Picture();
        if (c.fieldLength > 0) {
            m_field.fieldSpec = FieldSpec('N', c.fieldLength, c.fieldDecimals, m_field.picture);
        }
        m_field.type = TypeOf(c);
        m_field.length = m_formatted.ITEMPLLEN();
        m_field.symbols = Symbols(c);
        // The thousands separator belongs in this set and the decimal point does not. A locale
        // that swaps the two needs the set changed as well, as the last test does.
        m_field.stripSet = QStringLiteral(",()$ ") + m_field.symbols.currencySymbol;
        m_state.text = m_field.Format(c.value);
        m_state.selectionStart = c.start;
        m_state.selectionFinish = c.finish;
    }

    // A refused key beeps and returns before Move, so the caret stays put. Other outcomes go on to
    // Move, which acts after the engine. That is why a collapse is one position off the final
    // caret: with 1 to 4 selected, Left must end at 1, so the engine hands back 2 and Move takes
    // one off.
    void Press(const QString& key) {
        const KeyStroke stroke = StrokeOf(key);
        const KeyingResult result = key == u"CUT" ? CutNumber(m_field, m_formatted, m_state)
                                                  : KeyNumber(m_field, m_state, stroke);
        switch (result.outcome) {
            case KeyingResult::Outcome::kRefused: ++m_beeps; return;
            case KeyingResult::Outcome::kCollapsed:
                m_state.wholeSelected = false;
                // A negative caret means the selection stays as it is.
                if (result.caret >= 0) Place(result.caret);
                break;
            case KeyingResult::Outcome::kKeyed:
                m_state.text = result.text;
                m_state.wholeSelected = result.wholeSelected;
                // The flag has to survive until the next key: "-" on zero still shows "  0.00",
                // and the following "3" gives " -3.00".
                m_state.minusPending = result.minusPending;
                Place(result.caret);
                break;
        }
        Move(stroke.key);
    }

    const QString& text() const { return m_state.text; }
    int caret() const { return m_state.selectionFinish; }
    int beeps() const { return m_beeps; }

private:
    static char TypeOf(const KeyingCase& c) {
        return c.fieldLength > 0 ? 'N' : xbase::PictureType(QString::fromLatin1(c.picture));
    }
    // The edit hands in the currency symbol it looked up for a picture with "$".
    static xbase::UserLocale Symbols(const KeyingCase& c) {
        xbase::UserLocale symbols;
        const bool currency = QString::fromLatin1(c.picture).contains(u'$');
        // Without "$" in the picture the symbol is empty and adds nothing to the strip set.
        symbols.currencySymbol = currency ? QString::fromUtf8(c.currency) : QString();
        symbols.currencyPosition = c.currencyPosition;
        return symbols;
    }
    // Names are matched whole. Any other key is reduced to its first character, so a misspelt name
    // in a case would be typed as a letter, and an empty key is not allowed.
    static KeyStroke StrokeOf(const QString& key) {
        static const std::pair<const char*, NumericKey> kNamed[] = {
            {"BS", NumericKey::kBackspace}, {"DEL", NumericKey::kDelete},
            {"HOME", NumericKey::kHome},    {"END", NumericKey::kEnd},
            {"LEFT", NumericKey::kLeft},    {"RIGHT", NumericKey::kRight},
            {"CUT", NumericKey::kOther},
        };
        KeyStroke stroke;
        for (const auto& [name, code] : kNamed) {
            if (key == QLatin1String(name)) {
                stroke.key = code;
                return stroke;
            }
        }
        stroke.key = NumericKey::kCharacter;
        stroke.character = key[0];
        return stroke;
    }
    void Place(int caret) { m_state.selectionStart = m_state.selectionFinish = caret; }
    // What a plain edit does with the move keys once the keying has seen them.
    void Move(NumericKey key) {
        const int end = int(m_state.text.size());
        switch (key) {
            case NumericKey::kHome: Place(0); break;
            case NumericKey::kEnd: Place(end); break;
            case NumericKey::kLeft: Place(qMax(0, caret() - 1)); break;
            case NumericKey::kRight: Place(qMin(end, caret() + 1)); break;
            default: break;
        }
    }

    RIGHTSLEFORMATTEDSTRING m_formatted;
    NumberField m_field;
    NumericEditState m_state;
    int m_beeps = 0;
};

TEST(NumericKeyingEngine, KeysGiveTextCaretAndBeepsPerPictureFamily) {
    for (const KeyingCase& c : KeyingCases()) {
        EngineEdit edit(c);
        // One edit serves all steps of a case, and the beeps add up: on a full "12345" a "6" gives
        // 1 and the "-" after it gives 2.
        for (const KeyStep& step : c.steps) {
            edit.Press(QString::fromUtf8(step.key));
            EXPECT_EQ(edit.text(), QString::fromUtf8(step.text)) << c.name << ", key " << step.key;
            EXPECT_EQ(edit.caret(), step.caret) << c.name << ", key " << step.key;
            EXPECT_EQ(edit.beeps(), step.beeps) << c.name << ", key " << step.key;
        }
    }
}

// The formatted string's own deletion, before the number is formatted again: each side of
// the separator closes up toward it, the caret stands in the gap.
TEST(NumericKeyingEngine, DeletedSelectionLeavesTheCaretInTheGap) {
    struct Case {
        const char* name;
        const char* picture;
        const char* text;
        int start, end;
        const char* result;
        int caret;
    };
    // In the first case positions 2 to 5 of " 52.75" cover "2.7", but the point stays. The 5
    // before it moves right and the 5 behind it moves left, giving "  5.5 " with the caret at 3,
    // in front of the point. Likewise the comma in " 1,234.00" keeps its place while the 1 moves
    // across it.
    const Case cases[] = {
        {"across the separator", "999.99", " 52.75", 2, 5, "  5.5 ", 3},
        {"integer part, sign cleared", "9,999.99", " -123.45", 3, 4, "   13.45", 4},
        {"integer part with a separator", "99,999.99", " 1,234.00", 3, 5, "  , 14.00", 5},
        {"fraction", "999.99", " 52.75", 4, 5, " 52.5 ", 4},
        {"whole number", "@R 99,999", "12,345", 0, 2, "  ,345", 2},
    };
    for (const Case& c : cases) {
        const RIGHTSLEFORMATTEDSTRING formatted(QString::fromLatin1(c.picture), 'N', 0, QString(),
                                                0, xbase::UserLocale{});
        const RIGHTSLEFORMATTEDSTRING::Deleted deleted =
            formatted.DELETESELECTION(QString::fromLatin1(c.text), c.start, c.end);
        EXPECT_EQ(deleted.text, QString::fromLatin1(c.result)) << c.name;
        EXPECT_EQ(deleted.caret, c.caret) << c.name;
    }
}

// The symbols are handed in: another locale's separators without touching the one in force.
TEST(NumericKeyingEngine, UsesTheHandedSymbols) {
    NumberField field;
    field.picture = QStringLiteral("99,999.99");
    field.length = 9;
    field.symbols.decimalPoint = u',';
    field.symbols.thousandsSeparator = u'.';
    field.stripSet = QStringLiteral(".()$ ");
    // Position 6 is right in front of the decimal comma, so the 5 pushes the integer digits left
    // and the caret stays at 6.
    const NumericEditState state{field.Format(1234), 6, 6, false, false};
    EXPECT_EQ(state.text, QStringLiteral(" 1.234,00"));
    const KeyingResult result = KeyNumber(field, state, {NumericKey::kCharacter, u'5'});
    EXPECT_EQ(result.text, QStringLiteral("12.345,00"));
    EXPECT_EQ(result.caret, 6);
    // The sign is passed separately, and the single decimal is filled up to the picture's two.
    EXPECT_EQ(field.SetField(QStringLiteral(" 1.234,5"), -1), QStringLiteral("-1.234,50"));
}

}  // namespace
