/*
 * Puts a right-aligned picture edit through its paces in the fixture's window, where edit() hands
 * out an edit and Focus() moves the keyboard focus by index. A picture or field specification goes
 * in first, then a value or a text, and the shown text is compared with what VALUE() reads back.
 * Currency pictures depend on the user locale, so those tests set a locale before they assign the
 * picture.
 */
#include "controls/right_sle.h"

#include <QMenu>

#include "controls/right_sle_formatted_string.h"
#include "qt_print.h"
#include "right_sle_fixture.h"

namespace {

using xbase::Value;

TEST_F(RightSleWindow, FreshEditHasItsDefaults) {
    RIGHTSLE& e = edit();
    EXPECT_EQ(e.NDIRECTION, 1);
    EXPECT_EQ(e.FIRSTDAYOFTHEWEEK, 99u);
    EXPECT_EQ(e.FocusSelect(), 2);
    EXPECT_EQ(e.PB(), nullptr);
    EXPECT_TRUE(e.ProcessEnterKey());
    EXPECT_FALSE(e.ProcessArrowKeys());
    EXPECT_TRUE(e.LALIGNCALENDARLEFT);
    EXPECT_EQ(e.SYMMETHOD, QStringLiteral("SHOWCALENDAR"));
    EXPECT_EQ(e.SYMCALCCLASS, QStringLiteral("POPUPCALC"));
}

// One SETFIELD call: text goes in under picture with sign 1 or -1, and result is the exact display
// expected, blanks included. name only labels a failure.
struct SetFieldCase {
    const char* name;
    const char* picture;
    const char* text;
    int sign;
    const char* result;
};

TEST_F(RightSleWindow, SetFieldStripsAndFormatsAgain) {
    // Two rows traced: " 1,234" loses its blank and comma, becomes -1234 through the sign and
    // comes out as "-1,234"; 12345 needs five digits, so the picture "999" is filled with three
    // asterisks instead of a cut number.
    const SetFieldCase cases[] = {
        {"separator and blank stripped, sign applied", "@R 99,999", " 1,234", -1, "-1,234"},
        {"time keeps no sign", "99:99", "12:34", -1, "12:34"},
        {"plain digits", "@R 99,999", "   12345", 1, "12,345"},
        {"decimals", "999.99", " 52.7", 1, " 52.70"},
        {"parentheses stay negative", "@( 999", "(15)", 1, "(15)"},
        {"parentheses in the template's width", "@( 999.99", "  15.00", -1, "(15.00)"},
        {"blanks inside the parentheses", "@( 99999.99", "(  15.00)", 1, "(  15.00)"},
        {"parentheses with separators", "@( 99,999.99", "-1,234.5", 1, "(1,234.50)"},
        {"debit stays negative", "@X 999", " 15 DB", 1, " 15 DB"},
        {"letters end the number", "999.99", "12.5abc", 1, " 12.50"},
        {"overflow", "999", "12345", 1, "***"},
        {"empty display", "99,999.99", "  ,   .  ", 1, "     0.00"},
    };
    for (const auto& c : cases) {
        edit().PICTURE(QString::fromLatin1(c.picture));
        EXPECT_EQ(edit().SETFIELD(QString::fromLatin1(c.text), c.sign),
                  QString::fromLatin1(c.result))
            << c.name;
    }
}

TEST_F(RightSleWindow, SetFieldUsesTheFieldSpecification) {
    // Length 8 with 2 decimals sets the width without a picture: 1234.5 becomes " 1234.50", eight
    // characters, and the typed comma is not put back.
    edit().FIELDSPEC(FieldSpec('N', 8, 2));
    EXPECT_EQ(edit().SETFIELD(QStringLiteral("1,234.5"), 1), QStringLiteral(" 1234.50"));
    EXPECT_EQ(edit().Type(), 0);  // no picture: no formatted string
}

TEST_F(RightSleWindow, ShowsAssignedNumberRightAlignedAndReadsItBack) {
    RIGHTSLE& e = edit();
    e.PICTURE(QStringLiteral("99,999"));
    EXPECT_EQ(e.Type(), 'N');
    EXPECT_EQ(e.Length(), 6);
    e.VALUE(Value(1234));
    EXPECT_EQ(e.text(), QStringLiteral(" 1,234"));
    EXPECT_TRUE(e.alignment() & Qt::AlignRight);
    EXPECT_EQ(e.VALUE(), Value(1234));
    // Text set directly bypasses VALUE(Value), so 250 has to be read from what the edit shows.
    e.setText(QStringLiteral("   250"));
    EXPECT_EQ(e.VALUE(), Value(250));
}

TEST_F(RightSleWindow, EmptyValueShowsTheTemplate) {
    RIGHTSLE& e = edit();
    e.PICTURE(QStringLiteral("99,999.99"));
    // An empty value is not zero: each 9 becomes a blank while comma and point stay, and reading
    // it back gives the empty value again.
    e.VALUE(Value());
    EXPECT_EQ(e.text(), QStringLiteral("  ,   .  "));
    EXPECT_EQ(e.VALUE(), Value());
}

TEST_F(RightSleWindow, CurrencyPictureIsRewrittenOnce) {
    xbase::UserLocale euro;
    euro.currencySymbol = QStringLiteral("€");
    // Position 3 puts the symbol behind the number with a blank between, so the "$ " in front
    // becomes " €" at the end.
    euro.currencyPosition = 3;
    xbase::ScopedLocale scoped(euro);
    RIGHTSLE& e = edit();
    e.PICTURE(QStringLiteral("@R $ 9,999.99"));
    EXPECT_EQ(e.FormattedString()->Picture(), QStringLiteral("@R 9,999.99 €"));
    // Asked several times because reading the empty display must not rewrite the picture again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e.FormattedString()->EMPTYVALUE(), QStringLiteral(" ,   .   €"));
    EXPECT_EQ(e.FormattedString()->Picture(), QStringLiteral("@R 9,999.99 €"));

    euro.currencyPosition = 0;
    // Position 0 puts the symbol directly in front. This scope nests in the first one and ends
    // before it, as locals are destroyed in reverse order.
    xbase::ScopedLocale front(euro);
    e.PICTURE(QStringLiteral("@R $9,999"));  // no blank after "$": nothing of the template lost
    EXPECT_EQ(e.FormattedString()->Picture(), QStringLiteral("@R €9,999"));
    EXPECT_EQ(e.FormattedString()->EMPTYVALUE(), QStringLiteral("€ ,   "));
    EXPECT_EQ(e.FormattedString()->EMPTYVALUE(), QStringLiteral("€ ,   "));
}

TEST_F(RightSleWindow, DollarBehindTheNumberIsALiteral) {
    xbase::UserLocale dollarsBehind;
    // Position 1 puts the symbol behind the number without a blank. The trailing "$" must then be
    // shown as it stands and skipped when 1234.5 is read back.
    dollarsBehind.currencyPosition = 1;
    xbase::ScopedLocale scoped(dollarsBehind);
    RIGHTSLE& e = edit();
    e.PICTURE(QStringLiteral("@R $ 9,999.99"));
    EXPECT_EQ(e.FormattedString()->Picture(), QStringLiteral("@R 9,999.99$"));
    e.VALUE(Value(1234.5));
    EXPECT_EQ(e.text(), QStringLiteral("1,234.50$"));
    EXPECT_EQ(e.VALUE(), Value(1234.5));
    e.PICTURE(e.FormattedString()->Picture());  // assigned again: not rewritten twice
    EXPECT_EQ(e.FormattedString()->Picture(), QStringLiteral("@R 9,999.99$"));
    e.FIELDSPEC(FieldSpec('N', 9, 2, QStringLiteral("@R $ 9,999.99")));
    e.FIELDSPEC(*e.FieldSpecification());
    EXPECT_EQ(e.Picture(), QStringLiteral("@R 9,999.99$"));
}

TEST_F(RightSleWindow, TrimValueAndZeroPad) {
    RIGHTSLE& e = edit();
    EXPECT_EQ(e.TRIMVALUE(), QString());
    e.VALUE(Value(QStringLiteral("  abc  ")));
    EXPECT_EQ(e.TRIMVALUE(), QStringLiteral("abc"));
    e.PICTURE(QStringLiteral("99999"));
    e.VALUE(Value(42));
    EXPECT_EQ(e.TRIMVALUE(), QStringLiteral("42"));
    EXPECT_EQ(e.ZEROPAD(), QStringLiteral("00042"));
}

TEST_F(RightSleWindow, FieldSpecAssignClearsTextAndBringsItsPicture) {
    RIGHTSLE& e = edit();
    e.PICTURE(QStringLiteral("99,999"));
    e.VALUE(Value(12));
    e.FIELDSPEC(FieldSpec('N', 6, 2, QStringLiteral("999.99")));
    // The 12 shown so far goes with the old picture, unlike UPDATEFIELDSPEC below, which keeps the
    // text "  5.50" although the new picture has one decimal.
    EXPECT_EQ(e.text(), QString());
    EXPECT_EQ(e.Picture(), QStringLiteral("999.99"));
    e.VALUE(Value(5.5));
    EXPECT_EQ(e.text(), QStringLiteral("  5.50"));
    EXPECT_EQ(e.VALUE(), Value(5.5));
    e.UPDATEFIELDSPEC(FieldSpec('N', 6, 1, QStringLiteral("9999.9")));
    EXPECT_EQ(e.text(), QStringLiteral("  5.50"));
    EXPECT_TRUE(e.Modified());
    e.FIELDSPEC(FieldSpec::DateFS());
    EXPECT_TRUE(e.IsDateEdit());
}

// start and finish are the selection expected once the edit has the focus; equal numbers mean a
// bare caret, and -1 means that no fixed place is expected.
struct FocusCase {
    const char* name;
    int focusSelect;
    bool obey;
    const char* shown;
    int start, finish;
};

TEST_F(RightSleWindow, FocusPlacementByMode) {
    // Without obey the mode is expected to apply to an empty edit, and a numeric 0 counts as
    // empty: "   0" in mode 2 puts the caret at 0, while "  12" is left to the plain edit.
    const FocusCase cases[] = {
        {"select all", 0, false, "   0", 0, 4},
        {"trimmed", 1, true, "ab  ", 0, 2},
        {"home", 2, false, "   0", 0, 0},
        {"last input position", 3, false, "   0", 3, 3},
        {"value kept without obey", 2, false, "  12", -1, -1},
        {"obey with a value", 2, true, "  12", 0, 0},
    };
    for (const auto& c : cases) {
        // The focus must be elsewhere first, or Focus(0) would change nothing and no placement
        // would run.
        Focus(1);
        RIGHTSLE& e = edit();
        e.PICTURE(c.focusSelect == 1 ? QStringLiteral("XXXX") : QStringLiteral("9999"));
        if (c.focusSelect == 1) e.VALUE(Value(QString::fromLatin1(c.shown)));
        else e.VALUE(Value(QString::fromLatin1(c.shown).trimmed().toInt()));
        e.SetFocusSelect(c.focusSelect);
        e.OBEYFOCUS(c.obey);
        // A caret at 1 matches no expected row, so a leftover position cannot pass for a
        // placement.
        e.setCursorPosition(1);
        Focus(0);
        const RIGHTSLE::Selection sel = e.SELECTION();
        if (c.start < 0) {
            // The plain edit's own placement stands.
            EXPECT_EQ(sel.start, sel.finish) << c.name;
        } else {
            EXPECT_EQ(sel.start, c.start) << c.name;
            EXPECT_EQ(sel.finish, c.finish) << c.name;
        }
    }
}

TEST_F(RightSleWindow, RemembersTheCaretWhenAsked) {
    RIGHTSLE& e = edit();
    e.PICTURE(QStringLiteral("@R 99,999"));
    e.VALUE(Value(12345));
    e.LREMEMBERPOSITION = true;
    Focus(0);
    // The 3 is remembered when the focus leaves; the caret is then moved to 0 so that only the
    // remembered place can bring 3 back.
    e.setCursorPosition(3);
    Focus(1);
    e.setCursorPosition(0);
    Focus(0);
    EXPECT_EQ(e.SELECTION().start, 3);
    EXPECT_EQ(e.SELECTION().finish, 3);
}

TEST_F(RightSleWindow, BeforeTheFirstLossTheModeApplies) {
    RIGHTSLE& e = edit(1);  // has never had the focus
    e.PICTURE(QStringLiteral("@R 99,999"));
    e.VALUE(Value(0));
    e.LREMEMBERPOSITION = true;
    Focus(1);
    EXPECT_EQ(e.SELECTION().start, 0);
}

// The lower-case and the upper-case name both have to be found, so the lookup ignores case.
TEST_F(RightSleWindow, MethodsByName) {
    // The popups are the edit's own methods; a search method belongs to its window.
    EXPECT_TRUE(edit().HasMethod(QStringLiteral("showcalendar")));
    EXPECT_TRUE(edit().HasMethod(QStringLiteral("SHOWCALC")));
    EXPECT_FALSE(edit().HasMethod(QStringLiteral("sleSearch")));
    EXPECT_FALSE(edit().SendMethod(QStringLiteral("sleSearch")));
}

}  // namespace

namespace {

TEST_F(RightSleWindow, FieldSpecFromATableColumn) {
    xbase::FieldSpec column;
    column.name = QStringLiteral("PRECIO");
    column.type = 'N';
    column.length = 8;
    column.decimals = 2;
    edit().FIELDSPEC(FieldSpec(column));
    edit().VALUE(xbase::Value(12.5));
    EXPECT_EQ(edit().text(), QStringLiteral("   12.50"));
    edit().setText(QStringLiteral("  7.25"));
    EXPECT_EQ(edit().VALUE(), xbase::Value(7.25));
}

}  // namespace

namespace {

TEST_F(RightSleWindow, EditWithoutPictureReadsTypedTextAsTheAssignedType) {
    RIGHTSLE& e = edit();
    e.VALUE(xbase::Value(4));
    EXPECT_EQ(e.text(), QStringLiteral("4"));
    EXPECT_FALSE(e.IsNumericEdit());
    // Selected first so that typing replaces the 4. With no picture to give a type, the number
    // assigned before decides that "12" reads back as 12 and not as text.
    e.selectAll();
    QTest::keyClicks(&e, QStringLiteral("12"));
    EXPECT_EQ(e.text(), QStringLiteral("12"));
    EXPECT_EQ(e.VALUE(), xbase::Value(12));
}

}  // namespace
