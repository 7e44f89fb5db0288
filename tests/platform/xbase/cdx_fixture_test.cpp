// The bags of another xBase engine: tag lists, full orders and seeks.
#include <gtest/gtest.h>

#include <map>

#include <QDate>
#include <QFile>

#include "platform/core/codepage.h"
#include "platform/core/file.h"
#include "platform/xbase/cdx_bag.h"
#include "platform/xbase/cdx_key.h"
#include "platform/xbase/cdx_order.h"
#include "test_support.h"

namespace {

using xbase::CdxBag;
using xbase::CdxCursor;
using xbase::CdxKeyType;
using xbase::CdxOrder;

// Which fixture tags hold numbers or dates (the file does not say).
CdxKeyType TypeOf(const QString& table, const QString& tag) {
    static const std::map<QString, CdxKeyType> kTypes = {
        {QStringLiteral("people.NUMN"), CdxKeyType::kNumeric},
        {QStringLiteral("lines.CLAVE"), CdxKeyType::kNumeric},
        {QStringLiteral("vacia.CODIGO"), CdxKeyType::kNumeric},
        {QStringLiteral("sinmemo.IMPORTE"), CdxKeyType::kNumeric},
        {QStringLiteral("fechas.ALTA"), CdxKeyType::kDate},
    };
    // A tag missing from the map counts as character, so a new fixture tag with numbers or dates
    // must be added above or its seeks will build the wrong kind of key.
    auto it = kTypes.find(table + QLatin1Char('.') + tag);
    return it == kTypes.end() ? CdxKeyType::kCharacter : it->second;
}

// Gives the fixture as a bag over memory with its key types set, or null after a reported failure;
// callers must check the pointer before use.
std::unique_ptr<CdxBag> OpenFixture(const QString& table) {
    auto bytes = std::make_shared<QByteArray>(testing_support::ReadFileBytes(
        testing_support::FixturesDir() + QLatin1Char('/') + table + QStringLiteral(".cdx")));
    auto bag = CdxBag::Open(core::NewMemFile(table + QStringLiteral(".cdx"), bytes), false);
    EXPECT_TRUE(bag.ok()) << bag.status().message().toStdString();
    if (!bag.ok()) return nullptr;
    for (int i = 0; i < (*bag)->tagCount(); ++i) {
        (*bag)->tag(i)->SetKeyType(TypeOf(table, (*bag)->tag(i)->name()));
    }
    return std::move(*bag);
}

// Record numbers in the sequence of the tag. The cursor turns invalid beyond either end, which
// stops the loop; an empty tag gives an empty list.
std::vector<uint32_t> Walk(CdxBag* bag, int tag, bool backwards = false) {
    CdxOrder order(bag, bag->tag(tag));
    CdxCursor c;
    std::vector<uint32_t> out;
    EXPECT_TRUE((backwards ? order.Bottom(&c) : order.Top(&c)).ok());
    while (c.valid) {
        out.push_back(c.record);
        EXPECT_TRUE((backwards ? order.Prev(&c) : order.Next(&c)).ok());
    }
    return out;
}

TEST(CdxFixtures, WalkEveryTagInTheOtherEnginesOrderBothWays) {
    QFile f(testing_support::FixturesDir() + QStringLiteral("/orders.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int tags = 0;
    while (!f.atEnd()) {
        // A line holds the table, the tag with one closing character that is chopped off below,
        // and then the record numbers in order. A tag without keys has just the first two words
        // and is still checked, against an empty list.
        const QList<QByteArray> parts = f.readLine().simplified().split(' ');
        if (parts.size() < 2) continue;
        const QString table = QString::fromLatin1(parts[0]);
        const QString tagName = QString::fromLatin1(parts[1]).chopped(1);
        std::vector<uint32_t> expected;
        for (qsizetype i = 2; i < parts.size(); ++i) expected.push_back(parts[i].toUInt());
        auto bag = OpenFixture(table);
        ASSERT_TRUE(bag);
        const int tag = bag->FindTag(tagName);
        ASSERT_GE(tag, 0) << table.toStdString() << " " << tagName.toStdString();
        EXPECT_EQ(Walk(bag.get(), tag), expected) << table.toStdString() << " "
                                                  << tagName.toStdString();
        // The backward walk must be the exact mirror, records with equal keys included.
        std::vector<uint32_t> reversed(expected.rbegin(), expected.rend());
        EXPECT_EQ(Walk(bag.get(), tag, true), reversed) << tagName.toStdString();
        auto count = CdxOrder(bag.get(), bag->tag(tag)).KeyCount();
        ASSERT_TRUE(count.ok());
        EXPECT_EQ(*count, int64_t(expected.size()));
        ++tags;
    }
    // Without this count an empty or shortened list would pass with little or nothing compared.
    EXPECT_EQ(tags, 14);
}

TEST(CdxFixtures, ListsTagsInCreationOrderWithTheirHeaders) {
    auto people = OpenFixture(QStringLiteral("people"));
    ASSERT_TRUE(people);
    QStringList names;
    for (int i = 0; i < people->tagCount(); ++i) names << people->tag(i)->name();
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("NUMERO NOMBRE COMPUESTO ACTIVOS NOMDESC NUMN"));
    // Tag names are found whatever their case, and the result is a place counted from 0 in the
    // list above.
    const int activos = people->FindTag(u"activos");
    ASSERT_EQ(activos, 3);
    EXPECT_EQ(people->tag(activos)->forExpr(), QStringLiteral("ACTIVO"));
    EXPECT_EQ(people->tag(activos)->keyExpr(), QStringLiteral("Str(NUMERO,6,0)"));
    EXPECT_TRUE(people->tag(people->FindTag(u"NOMDESC"))->descending());
    EXPECT_EQ(people->tag(people->FindTag(u"NOMBRE"))->keyLength(), 30);

    auto lines = OpenFixture(QStringLiteral("lines"));
    ASSERT_TRUE(lines);
    // The expression comes back as it was written, with its inner blanks and mixed case.
    EXPECT_EQ(lines->tag(0)->keyExpr(),
              QStringLiteral("Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)"));
}

// One seek and where it must land. Records count from 1, which leaves 0 free to mean the end.
struct SeekCase {
    const char* table;
    const char* tag;
    xbase::Value value;
    bool soft;
    int record;  // 0 = EOF
    bool found;
};

// Accented letters are given as Windows-1252 bytes, so they do not depend on the encoding of the
// source. Where a letter from A to F follows such an escape the literal is split, as in "\xD1"
// "AND", or the compiler would take the A as another hex digit.
QString L1(const char* s) { return core::FromCp1252(QByteArray(s)); }

TEST(CdxFixtures, SeeksAsTheOtherEngine) {
    // Text keys match by their beginning. NUMERO keys are 6 wide, so "   1" first meets "   100"
    // at record 100, while "  1" sorts after "   200" and ends at the end. NOMDESC runs downwards:
    // "CAT" meets the greatest such name first, record 150 where NOMBRE gives 8, and a soft miss
    // on "B" rests on the next smaller name. ACTIVOS holds only records that pass its condition,
    // so a soft seek for 4 goes on to 6.
    const SeekCase cases[] = {
        {"people", "NUMERO", L1("  1"), true, 0, false},
        {"people", "NUMERO", L1("   1"), false, 100, true},
        {"people", "NUMERO", L1("     1"), false, 1, true},
        {"people", "NUMERO", L1("    50"), false, 50, true},
        {"people", "NUMERO", L1("   201"), true, 0, false},
        {"people", "NUMERO", L1(""), false, 1, true},
        {"people", "NOMBRE", L1("CAT"), false, 8, true},
        {"people", "NOMBRE", L1("CAT\xC1"), false, 12, true},
        {"people", "NOMBRE", L1("cat\xE1"), false, 0, false},
        {"people", "NOMBRE", L1("\xD1" "AND\xDA 0"), false, 1, true},
        {"people", "NOMBRE", L1("ZZZ"), true, 3, false},
        {"people", "NOMBRE", L1("ZZZ"), false, 0, false},
        {"people", "NOMBRE", QString(30, QLatin1Char(' ')), false, 100, true},
        {"people", "NOMBRE", L1("CAT\xC1LOGO DE LA PORCI\xD3N DEL A\xD1O"), false, 150, true},
        {"people", "NOMDESC", L1("CAT"), false, 150, true},
        {"people", "NOMDESC", L1("CAT\xC1"), false, 150, true},
        {"people", "NOMDESC", L1("B"), true, 194, false},
        {"people", "COMPUESTO", L1("    10  12"), false, 10, true},
        {"people", "COMPUESTO", L1("    10  13"), true, 11, false},
        {"people", "COMPUESTO", L1("    10"), false, 10, true},
        {"people", "ACTIVOS", L1("     4"), true, 6, false},
        {"people", "ACTIVOS", L1("     4"), false, 0, false},
        {"people", "ACTIVOS", L1("     6"), false, 6, true},
        {"people", "NUMN", 50, false, 50, true},
        {"people", "NUMN", 0.5, true, 1, false},
        {"people", "NUMN", -1, true, 1, false},
        {"people", "NUMN", 200.5, true, 0, false},
        {"people", "NUMN", L1("    50"), false, 0, false},
        {"lines", "NUMERO", L1("     1 1 1"), false, 1, true},
        {"lines", "NUMERO", L1("    38 3 2"), false, 702, true},
        {"lines", "NUMERO", L1("   100"), false, 28, true},
        {"lines", "NUMERO", L1("   101"), true, 0, false},
        {"lines", "NUMERO", L1("     0"), true, 1, false},
        {"lines", "CLAVE", 1, false, 1, true},
        {"lines", "CLAVE", 7920, false, 2, true},
        {"lines", "CLAVE", 2, true, 717, false},
        {"vacia", "CODIGO", 1, true, 0, false},
        {"sinmemo", "IMPORTE", -33.75, false, 1, true},
        {"sinmemo", "IMPORTE", -37.5, false, 0, false},
        {"sinmemo", "IMPORTE", -31, true, 2, false},
        {"sinmemo", "IMPORTE", 0, false, 10, true},
        {"sinmemo", "IMPORTE", -1, true, 10, false},
        {"sinmemo", "IMPORTE", 1000, true, 0, false},
        {"sinmemo", "NOMBRE", L1("Item"), false, 19, true},
        {"sinmemo", "NOMBRE", L1("item"), false, 20, true},
        {"sinmemo", "NOMBRE", L1("ITEM"), true, 19, false},
        {"fechas", "FECHA", L1("20240101"), false, 17, true},
        {"fechas", "FECHA", L1("202401"), false, 17, true},
        {"fechas", "FECHA", L1("20231224"), true, 11, false},
        {"fechas", "FECHA", L1("        "), false, 15, true},
        {"fechas", "ALTA", QDate(2024, 1, 1), false, 17, true},
        {"fechas", "ALTA", QDate(), false, 15, true},
        {"fechas", "ALTA", QDate(2024, 2, 22), true, 49, true},
        {"fechas", "ALTA", QDate(2024, 3, 2), true, 0, false},
    };
    for (const SeekCase& sc : cases) {
        // The bag is opened again for each case, so no cursor or cached page is carried over from
        // the one before.
        auto bag = OpenFixture(QLatin1String(sc.table));
        ASSERT_TRUE(bag);
        CdxOrder order(bag.get(), bag->tag(bag->FindTag(QString::fromLatin1(sc.tag))));
        CdxCursor c;
        bool found = false;
        // The tag's key type, set by OpenFixture, decides how the value becomes key bytes.
        const auto key = order.SeekKey(sc.value);
        // A value that gives no key is not sought at all, and its case must then come out as a
        // miss: record 0, not found.
        if (key) {
            ASSERT_TRUE(order.Seek(&c, *key, sc.soft, &found).ok());
        }
        const int record = c.valid ? int(c.record) : 0;
        EXPECT_EQ(record, sc.record) << sc.table << " " << sc.tag << " "
                                     << sc.value.string().toStdString() << sc.value.number();
        EXPECT_EQ(found, sc.found) << sc.table << " " << sc.tag << " " << record;
    }
}

TEST(CdxFixtures, DecodesNumericAndDateKeys) {
    // A number key is the 8-byte double, high byte first, changed so that comparing bytes compares
    // numbers. For zero and above the sign bit is set: 1 is 3FF0... and becomes BFF0...
    EXPECT_EQ(xbase::CdxNumberKey(1).toHex(), QByteArray("bff0000000000000"));
    EXPECT_EQ(xbase::CdxNumberKey(0).toHex(), QByteArray("8000000000000000"));
    // Minus zero has its own bit pattern but equals zero, so both must give one key or a seek for
    // 0 could miss.
    EXPECT_EQ(xbase::CdxNumberKey(-0.0).toHex(), QByteArray("8000000000000000"));
    // Below zero all the bits are inverted, so that larger magnitudes sort first: -33.75 is
    // C040E000... and becomes 3FBF1FFF...
    EXPECT_EQ(xbase::CdxNumberKey(-33.75).toHex(), QByteArray("3fbf1fffffffffff"));
    // A date is keyed as its Julian day number, 2460311 for the first of January 2024. An empty
    // date is keyed as 0 and so sorts before real dates.
    EXPECT_EQ(xbase::CdxDateKey(QDate(2024, 1, 1)), xbase::CdxNumberKey(2460311));
    EXPECT_EQ(xbase::CdxDateKey(QDate()), xbase::CdxNumberKey(0));
    // Held in a variable because the decoder reads through a pointer into its bytes. The inversion
    // loses no bits, so the number comes back exactly.
    const QByteArray k = xbase::CdxNumberKey(-33.75);
    EXPECT_EQ(xbase::CdxDecodeNumberKey(reinterpret_cast<const uint8_t*>(k.constData())),
              -33.75);
}

}  // namespace
