/*
 * Opens ready-made tables from a temporary copy and compares their records with values computed
 * from the record number, so the expected data is mostly formulas. PeopleName and PeopleNote
 * rebuild the texts of the largest check, while the other tests keep their formulas inline.
 * Records that break a pattern, such as deleted ones or empty dates, are named by number.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/codepage.h"
#include "platform/xbase/db_server.h"
#include "test_support.h"

// Tables written by another xBase engine read with the values their manifest states.
namespace {

using xbase::DbServer;

// Copies of the fixtures, so a test can never change the originals.
class FixtureCopy {
public:
    // Copies the whole folder, so a memo file lands next to its table.
    FixtureCopy() {
        const QDir src(testing_support::FixturesDir());
        for (const QString& name : src.entryList(QDir::Files)) {
            QFile::copy(src.filePath(name), m_dir.filePath(name));
        }
    }
    // Joins the name as given; several tests leave out the extension and rely on DbServer to find
    // the table.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    // The folder is removed with this object. Tests declare the copy before their DbServer, so the
    // server is destroyed first.
    QTemporaryDir m_dir;
};

// Gives the name at its full width of 30, trailing blanks included. For i = 1 the word index is 7
// % 12 = 7, giving "Ñandú 001" plus 21 blanks. As 7 and 12 share no factor, 12 records in a row
// use each word once.
QString PeopleName(int i) {
    static const char16_t* const kWords[] = {u"Catálogo", u"porción", u"año",     u"Piña",
                                             u"azúcar",   u"Jalapeño", u"limón",  u"Ñandú",
                                             u"catarata", u"Éclair",  u"café",    u"Zanahoria"};
    // Two exceptions to the pattern: record 100 is blank, and the name of record 150 fills all 30
    // characters.
    if (i == 100) return QString(30, QLatin1Char(' '));
    if (i == 150) return QStringLiteral(u"Catálogo de la porción del año");
    const QString s = QString::fromUtf16(kWords[(i * 7) % 12]) + QLatin1Char(' ') +
                      QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return s.leftJustified(30, QLatin1Char(' '));
}

// Repeats a line and cuts it to a length chosen by i % 7. For i = 2 the line has 36 bytes, so two
// copies make 72, cut to 56. Lengths count Windows-1252 bytes, one per character, so a cut cannot
// split a letter; length 0 skips the loop.
QString PeopleNote(int i) {
    static const int kLengths[] = {0, 1, 56, 57, 120, 600, 1500};
    const int length = kLengths[i % 7];
    const QByteArray base =
        core::ToCp1252(QStringLiteral(u"Nota %1: porción del año, Catálogo.\r\n").arg(i));
    QByteArray text;
    while (text.size() < length) text += base;
    return core::FromCp1252(text.left(length));
}

TEST(DbfFixture, PeopleReadsEveryFieldAndMemo) {
    FixtureCopy fx;
    DbServer people(fx.Path(QStringLiteral("PEOPLE")), DbServer::Share::kShared, true);
    ASSERT_TRUE(people.Used()) << people.LastError().message().toStdString();
    EXPECT_EQ(people.LastRec(), 200);
    const xbase::FieldList expected{{QStringLiteral("NUMERO"), 'N', 6, 0},
                                    {QStringLiteral("NOMBRE"), 'C', 30, 0},
                                    {QStringLiteral("PRECIO"), 'N', 10, 4},
                                    {QStringLiteral("ACTIVO"), 'L', 1, 0},
                                    {QStringLiteral("ALTA"), 'D', 8, 0},
                                    {QStringLiteral("NOTAS"), 'M', 10, 0}};
    // Compares order, types and sizes together, since the loop below reads most fields by number.
    EXPECT_EQ(people.DbStruct(), expected);
    int64_t memoTotal = 0;
    int records = 0;
    ASSERT_TRUE(people.GoTop());
    for (; !people.Eof(); people.Skip()) {
        const int i = int(people.RecNo());
        ++records;
        EXPECT_EQ(people.FieldGet(1).number(), i);
        // The lookup uses a lower-case name, and the value is expected with its padding.
        EXPECT_EQ(people.FieldGet(u"nombre").string(), PeopleName(i)) << i;
        EXPECT_DOUBLE_EQ(people.FieldGet(3).number(), i * 1.25);
        EXPECT_EQ(people.FieldGet(4).logic(), i % 3 == 0);
        EXPECT_EQ(people.FieldGet(5).date(), QDate(2024, 1, 1).addDays(i));
        const xbase::Value note = people.FieldGet(6);
        ASSERT_TRUE(note.isString()) << people.LastError().message().toStdString();
        EXPECT_EQ(note.string(), PeopleNote(i)) << i;
        memoTotal += core::ToCp1252(note.string()).size();
        // Deleted records are still visited by Skip, which is why the count below reaches 200.
        EXPECT_EQ(people.Deleted(), i == 7 || i == 50);
    }
    EXPECT_EQ(records, 200);
    // Seven records add up to 2334 bytes. 28 such rounds give 65352, and records 197 to 200 add 1
    // + 56 + 57 + 120 = 234.
    EXPECT_EQ(memoTotal, 65586);
}

TEST(DbfFixture, LinesSumsCantidad) {
    FixtureCopy fx;
    DbServer lines(fx.Path(QStringLiteral("lines.dbf")));
    ASSERT_TRUE(lines.Used()) << lines.LastError().message().toStdString();
    static const char16_t* const kUnits[] = {u"gramos", u"taza", u"cucharada",
                                             u"pieza",  u"porción", u"litro"};
    double sum = 0;
    for (lines.GoTop(); !lines.Eof(); lines.Skip()) {
        // The formulas count from zero: record 1 has NUMERO 1 and CLAVE 1, record 2 has 38 and
        // 7920.
        const int k = int(lines.RecNo()) - 1;
        sum += lines.FieldGet(u"CANTIDAD").number();
        EXPECT_EQ(lines.FieldGet(u"NUMERO").number(), (k * 37) % 100 + 1);
        EXPECT_EQ(lines.FieldGet(u"CLAVE").number(), (k * 7919) % 30000 + 1);
        EXPECT_EQ(lines.FieldGet(u"UNIDAD").string().trimmed(), QString::fromUtf16(kUnits[k % 6]));
    }
    EXPECT_EQ(lines.LastRec(), 5000);
    // CANTIDAD is checked just through its total; the tolerance allows for rounding over 5000
    // additions.
    EXPECT_NEAR(sum, 162467.5, 1e-6);
}

TEST(DbfFixture, SinmemoHasNegativesAndAnEmptyDate) {
    FixtureCopy fx;
    DbServer t(fx.Path(QStringLiteral("SinMemo")));
    ASSERT_TRUE(t.Used()) << t.LastError().message().toStdString();
    ASSERT_EQ(t.LastRec(), 20);
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(t.GoTo(i));
        // Runs from -33.75 in record 1 through 0 in record 10 to 37.5 in record 20.
        EXPECT_DOUBLE_EQ(t.FieldGet(u"IMPORTE").number(), (i - 10) * 3.75);
        // The number counts down while the capital alternates: record 1 is "Item 20", record 20 is
        // "item 01".
        const QString name = QStringLiteral("%1%2")
                                 .arg(i % 2 == 0 ? QStringLiteral("item ") : QStringLiteral("Item "))
                                 .arg(21 - i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(t.FieldGet(u"NOMBRE").string().trimmed(), name);
        EXPECT_EQ(t.FieldGet(u"ACTIVO").logic(), i % 2 == 1);
        const QDate alta = t.FieldGet(u"ALTA").date();
        if (i == 13) {
            EXPECT_TRUE(alta.isNull());
        } else {
            EXPECT_EQ(alta, QDate(2023, 12, 31).addDays(30 * i));
        }
    }
}

TEST(DbfFixture, FechasReadsTheTenTwentyFourByteMemoHeader) {
    FixtureCopy fx;
    DbServer t(fx.Path(QStringLiteral("fechas")));
    ASSERT_TRUE(t.Used()) << t.LastError().message().toStdString();
    // Memo sizes in Windows-1252 bytes for records 1 to 10; 0 stands for an empty text.
    const int lengths[] = {14, 14, 14, 0, 220, 0, 14, 0, 14, 14};
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(t.GoTo(i));
        EXPECT_EQ(core::ToCp1252(t.FieldGet(u"TEXTO").string()).size(), lengths[i - 1]) << i;
    }
    ASSERT_TRUE(t.GoTo(5));
    QString newYear;
    // 20 times 11 characters gives the 220 listed for record 5. The final blank counts, so memo
    // text must come back untrimmed.
    for (int k = 0; k < 20; ++k) newYear += QStringLiteral(u"Año nuevo. ");
    EXPECT_EQ(t.FieldGet(u"TEXTO").string(), newYear);
    ASSERT_TRUE(t.GoTo(15));
    EXPECT_EQ(t.FieldGet(u"TEXTO").string(), QStringLiteral(u"Fecha (vacía)"));
    EXPECT_TRUE(t.FieldGet(u"ALTA").date().isNull());
}

TEST(DbfFixture, SimpleAndEmptyTables) {
    FixtureCopy fx;
    DbServer simple(fx.Path(QStringLiteral("SIMPLE.DBF")));
    ASSERT_TRUE(simple.Used());
    QStringList texts;
    for (simple.GoTop(); !simple.Eof(); simple.Skip()) {
        EXPECT_EQ(simple.FieldGet(1).number(), 10 * simple.RecNo());
        texts << simple.FieldGet(2).string().trimmed();
    }
    // Comparing the whole list also fixes the number of records at five.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("A"), QStringLiteral("BB"), QStringLiteral("CCC"),
                                  QStringLiteral("DDDD"), QStringLiteral("EEEEE")}));

    DbServer vacia(fx.Path(QStringLiteral("vacia")));
    ASSERT_TRUE(vacia.Used());
    EXPECT_EQ(vacia.LastRec(), 0);
    // With no records, both end flags are set at once and the position is LastRec + 1, here 1.
    EXPECT_TRUE(vacia.Eof());
    EXPECT_TRUE(vacia.Bof());
    EXPECT_EQ(vacia.RecNo(), 1);
}

}  // namespace
