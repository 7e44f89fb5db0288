/*
 * Drives an in-memory table of rows through the calls of a table server: picking an order by
 * field, seeking, walking, and reading and writing fields. Record numbers are 1-based places in
 * the list of rows, and an order changes the sequence of a walk but not those numbers. Seek works
 * on the order that SetOrder chose before it. The outcome is read back through RecNo, Eof and
 * FieldGet, where LastRec()+1 stands for the position at the end.
 */
#include "platform/rows/b_array_server.h"

#include <gtest/gtest.h>

namespace {

using grid::bArrayServer;
using xbase::Value;

// The names are out of alphabetical order on purpose: by name the records run 3, 2, 1, 4, so a
// walk or seek that ignored the order would give other record numbers.
bArrayServer Fruits() {
    return bArrayServer({{Value(QStringLiteral("Pera")), Value(3)},
                         {Value(QStringLiteral("Manzana")), Value(1)},
                         {Value(QStringLiteral("Mango")), Value(2)},
                         {Value(QStringLiteral("Uva")), Value(4)}},
                        {{QStringLiteral("Alimento"), 'C', 20, 0}, {QStringLiteral("Clave"), 'N', 7, 0}});
}

TEST(bArrayServer, SeeksInTheOrderOfAFieldAsAnIndexDoes) {
    struct Case {
        const char* key;
        bool soft;
        bool found;
        qint64 recNo;  // LastRec()+1 = at the end
    };
    const Case cases[] = {
        {"Man", false, true, 3},     // prefix: first of Mango, Manzana in order
        {"Manz", false, true, 2},
        {"Mb", false, false, 5},     // not found, hard: at the end
        {"Mb", true, false, 1},      // soft: the next name (Pera)
        {"Zzz", true, false, 5},     // beyond every name
        {"", true, true, 3},         // empty key: the first in order
        {"Uva", false, true, 4},
    };
    for (const Case& c : cases) {
        // A fresh server for each case, so that a position left by the former seek cannot pass for
        // the result of this one.
        bArrayServer s = Fruits();
        // The field is declared as "Alimento"; the lower-case name must find it too.
        ASSERT_TRUE(s.SetOrder(QStringLiteral("alimento")));
        EXPECT_EQ(s.Seek(Value(QString::fromUtf8(c.key)), c.soft), c.found) << c.key;
        EXPECT_EQ(s.RecNo(), c.recNo) << c.key;
        // Four rows, so record 5 is the end and must agree with Eof.
        EXPECT_EQ(s.Eof(), c.recNo == 5) << c.key;
    }
}

TEST(bArrayServer, WalksRowsInOrderAndRecordOrder) {
    bArrayServer s = Fruits();
    ASSERT_TRUE(s.SetOrder(QStringLiteral("Alimento")));
    QStringList names;
    for (s.GoTop(); !s.Eof(); s.Skip()) names << s.FieldGet(1).string();
    EXPECT_EQ(names, (QStringList{"Mango", "Manzana", "Pera", "Uva"}));
    // Clearing the order brings the walk back to the sequence of the rows, with Pera first again.
    ASSERT_TRUE(s.SetOrder(QString()));
    names.clear();
    for (s.GoTop(); !s.Eof(); s.Skip()) names << s.FieldGet(1).string();
    EXPECT_EQ(names, (QStringList{"Pera", "Manzana", "Mango", "Uva"}));
    EXPECT_FALSE(s.SetOrder(QStringLiteral("NoSuchField")));
}

TEST(bArrayServer, AReadingOrderSortsAndSeeksAccentsAndCaseAside) {
    bArrayServer s({{Value(QStringLiteral("cupuaçu"))},
                    {Value(QStringLiteral("Zanahoria"))},
                    {Value(QStringLiteral("Cártamo, semillas"))},
                    {Value(QStringLiteral("arroz"))},
                    {Value(QStringLiteral("Cebolla"))}},
                   {{QStringLiteral("Alimento"), 'C', 20, 0}});
    // By plain character codes "Zanahoria" would come before "arroz", and "Cebolla" before
    // "Cártamo"; a reading order puts them as a person would look them up.
    ASSERT_TRUE(s.SetOrder(QStringLiteral("Alimento"), bArrayServer::TextOrder::kReading));
    QStringList names;
    for (s.GoTop(); !s.Eof(); s.Skip()) names << s.FieldGet(1).string().trimmed();
    EXPECT_EQ(names, (QStringList{QStringLiteral("arroz"), QStringLiteral("Cártamo, semillas"),
                                  QStringLiteral("Cebolla"), QStringLiteral("cupuaçu"),
                                  QStringLiteral("Zanahoria")}));
    struct Case {
        const char* key;
        bool found;
        qint64 recNo;
    };
    // "carta" matches because the stored name folds to "cartamo, semillas". Nothing begins with
    // "d", so the soft seek passes "cupuaçu" and stops at "Zanahoria", record 2.
    const Case cases[] = {
        {"carta", true, 3}, {"CÁRTAMO", true, 3}, {"CUPUACU", true, 1},
        {"ARR", true, 4},   {"d", false, 2},      // soft: the next name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.Seek(Value(QString::fromUtf8(c.key)), true), c.found) << c.key;
        EXPECT_EQ(s.RecNo(), c.recNo) << c.key;
    }
}

// Row 1 does hold "Pera", but without an order there are no sorted keys to search, and even a soft
// seek ends at the end.
TEST(bArrayServer, SeekWithoutAnOrderFindsNothing) {
    bArrayServer s = Fruits();
    EXPECT_FALSE(s.Seek(Value(QStringLiteral("Pera")), true));
    EXPECT_TRUE(s.Eof());
}

TEST(bArrayServer, FieldPutConvertsToTheFieldType) {
    // One row that holds no values under two declared fields.
    bArrayServer s({{}}, {{QStringLiteral("Txt"), 'C', 4, 0}, {QStringLiteral("Num"), 'N', 8, 3}});
    ASSERT_TRUE(s.GoTo(1));
    // A short row reads blank values of its fields.
    EXPECT_EQ(s.FieldGet(1), Value(QString()));
    EXPECT_EQ(s.FieldGet(2), Value(0.0));
    // Text put into a numeric field is read as a number, blanks around it aside.
    ASSERT_TRUE(s.FieldPut(QStringLiteral("num"), Value(QStringLiteral(" 1.5 "))).ok());
    // The field is 4 wide, so "abcdef" is stored as "abcd".
    ASSERT_TRUE(s.FieldPut(1, Value(QStringLiteral("abcdef"))).ok());
    EXPECT_EQ(s.FieldGet(2), Value(1.5));
    EXPECT_EQ(s.FieldGet(1), Value(QStringLiteral("abcd")));
    // rows() counts from 0 where fields count from 1; the write has also lengthened the short row
    // to reach its second value.
    EXPECT_EQ(s.rows()[0][1], Value(1.5));
    EXPECT_FALSE(s.FieldPut(3, Value(1)).ok());
    // Past the last row a write is refused and a read gives nil, unlike the blank value that a
    // short row gives.
    s.GoTo(9);
    EXPECT_TRUE(s.Eof());
    EXPECT_FALSE(s.FieldPut(1, Value(QStringLiteral("x"))).ok());
    EXPECT_TRUE(s.FieldGet(1).isNil());
}

TEST(bArrayServer, UseReplacesTheRowsAndKeepsTheOrder) {
    bArrayServer s = Fruits();
    ASSERT_TRUE(s.SetOrder(QStringLiteral("Alimento")));
    // The new rows are sorted by the order already set and the position moves to the first of
    // them, without another SetOrder or GoTop.
    s.Use({{Value(QStringLiteral("Kiwi")), Value(9)}, {Value(QStringLiteral("Higo")), Value(8)}});
    EXPECT_EQ(s.LastRec(), 2);
    EXPECT_EQ(s.RecNo(), 2);  // Higo comes first by name
    EXPECT_TRUE(s.Seek(Value(QStringLiteral("Ki"))));
    EXPECT_EQ(s.FieldGet(2), Value(9.0));
}

TEST(bArrayServer, AChangedKeyIsSortedBeforeTheNextSeek) {
    bArrayServer s = Fruits();
    ASSERT_TRUE(s.SetOrder(QStringLiteral("Alimento")));
    ASSERT_TRUE(s.GoTo(4));
    // Record 4 was "Uva", last by name, and now belongs first. The seek for "A" finds it only if
    // the order is sorted again after the write.
    ASSERT_TRUE(s.FieldPut(1, Value(QStringLiteral("Aguacate"))).ok());
    EXPECT_TRUE(s.Seek(Value(QStringLiteral("A")), true));
    EXPECT_EQ(s.RecNo(), 4);
}

}  // namespace
