/*
 * Checks how a field's value becomes cell text and how typed text becomes a value again, calling
 * the grid's free functions directly with no window or table. Both directions run a list of cases,
 * and typed text comes back as a result holding either a value or a status with a message.
 * Captions and alignment are checked last with single calls.
 */
#include "platform/grid/cell_text.h"

#include <gtest/gtest.h>

namespace {

using xbase::FieldSpec;
using xbase::Value;

TEST(CellText, ShowsValuesByFieldAndPicture) {
    struct Case {
        FieldSpec field;
        QString picture;
        Value value;
        QString text;
    };
    // An empty picture leaves the format to the field: 1.5 with three decimals shows as 1.500. A
    // picture overrides it, so 12.4 under 999% loses its decimal and is padded to " 12%".
    const Case cases[] = {
        {{QStringLiteral("N"), 'N', 8, 3}, {}, Value(1.5), QStringLiteral("1.500")},
        {{QStringLiteral("N"), 'N', 7, 0}, {}, Value(20001.0), QStringLiteral("20001")},
        {{QStringLiteral("C"), 'C', 10, 0},
         {},
         Value(QStringLiteral("Sal   ")),
         QStringLiteral("Sal")},
        {{QStringLiteral("L"), 'L', 1, 0}, {}, Value(true), QStringLiteral("T")},
        {{QStringLiteral("N"), 'N', 5, 1},
         QStringLiteral("999%"),
         Value(12.4),
         QStringLiteral(" 12%")},
        {{QStringLiteral("C"), 'C', 10, 0}, {}, Value(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid::CellText(c.field, c.picture, c.value), c.text) << c.text.toStdString();
    }
}

TEST(CellText, ReadsEditorTextAsTheFieldsValue) {
    const FieldSpec num{QStringLiteral("N"), 'N', 8, 2};
    struct Case {
        QString text;
        bool ok;
        double number;
    };
    // Commas are dropped wherever they stand, so "0,75" reads as 75; empty text counts as zero.
    const Case cases[] = {
        {QStringLiteral(" 12.5 "), true, 12.5},
        {QStringLiteral("0,75"), true, 75.0},
        {QStringLiteral("1,234.50"), true, 1234.5},
        {QStringLiteral("1,2,3"), true, 123.0},
        {QString(), true, 0.0},
        {QStringLiteral("-3"), true, -3.0},
        {QStringLiteral(".5"), true, 0.5},
        {QStringLiteral("abc"), false, 0},
        {QStringLiteral("1 1/2"), false, 0},
        {QStringLiteral("1.2.3"), false, 0},
    };
    for (const Case& c : cases) {
        auto v = grid::ValueFromText(num, c.text);
        EXPECT_EQ(v.ok(), c.ok) << c.text.toStdString();
        if (v.ok()) {
            EXPECT_EQ(v->number(), c.number) << c.text.toStdString();
        } else {
            EXPECT_TRUE(v.status().message().contains(c.text.trimmed()));
        }
    }
    // A text field keeps the blanks around what was typed, unlike a number.
    auto text = grid::ValueFromText({QStringLiteral("C"), 'C', 5, 0}, QStringLiteral(" a "));
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, Value(QStringLiteral(" a ")));
}

TEST(CellText, CaptionsBreakAtCrLfAndAlignByCode) {
    EXPECT_EQ(grid::CaptionText(QStringLiteral("Peso Neto\r\npor Porción")),
              QStringLiteral("Peso Neto\npor Porción"));
    // Code 0 lets the field type choose the side; 1 and 3 override it.
    EXPECT_EQ(grid::CellAlignment(0, 'N'), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid::CellAlignment(0, 'C'), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(grid::CellAlignment(3, 'C'), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(grid::CellAlignment(1, 'N'), Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace
