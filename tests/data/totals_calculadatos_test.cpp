/*
 * Runs CALCULADATOS against real table files in a temporary directory and compares its 49 totals,
 * its errors and its effect on the open servers with hand-computed values. The fixture builds the
 * catalogue and personal tables in SetUp; a test then calls Fill for each table and OpenServers
 * last, because Fill needs its file exclusively. The expected values start from what the file
 * holds after its own rounding, not from the exact number that was written. CALCULADATOS receives
 * both servers already open, and the tests check that it puts their orders back.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "data/index_ops.h"
#include "data/quantities.h"
#include "data/schema.h"
#include "data/table_builders.h"
#include "data/totals_calculadatos.h"
#include "data/totals_units.h"
#include "platform/notify/notifier.h"
#include "test_support.h"

namespace {

// Halves go away from zero, as RoundDecimals (tested on its own) rounds them.
double Round(double x, int decimals) { return RoundDecimals(x, decimals); }

// One ingredient record to write: the values the totals read.
struct Ingredient {
    int key;
    // Grams that one base unit of the ingredient weighs; a line counted in that unit multiplies by
    // it.
    double unitWeight;
    // Usable share of the weight, from 0 to 1: 150 g of an ingredient with 0.8 gives 120 net
    // grams.
    double edible;
    bool liquid;
    double blockBase;  // block position p holds blockBase + p / 7
    double price100;
};

// The sevenths give each position its own value, nearly always with endless decimals, so a swapped
// position or a skipped rounding changes a total. With base 10, position 2 is 10.2857..., which a
// two-decimal field keeps as 10.29.
double BlockValue(const Ingredient& in, int position) { return in.blockBase + position / 7.0; }

class CalculadatosTest : public ::testing::Test {
protected:
    // Tables are created and opened through the current directory, so it has to point into the
    // temporary one before the first BuildTable.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        // A catalogue in the personal layout, but declaring energy with one decimal: the
        // totals must take their decimals from the catalogue server they are given.
        TableLayout catalogue =
            TableLayoutOf(ProgramTable::kPersonal).renamed(QStringLiteral("TlIngredSA"));
        // Index 10 is field 11, the first block position (energy). The personal table keeps its
        // own layout, so the two tables differ in this field's decimals.
        catalogue.fields[10].width = 7;
        catalogue.fields[10].decimals = 1;
        ASSERT_TRUE(BuildTable(catalogue).ok());
        ASSERT_TRUE(BuildTable(TableLayoutOf(ProgramTable::kPersonal)).ok());
    }
    // The servers are closed first, so that no file is still open when the temporary directory is
    // removed with the fixture.
    void TearDown() override {
        (void)ingreds.Close();
        (void)personal.Close();
        // Leaves the directory before it is deleted; some systems refuse to remove the current
        // directory of a process.
        QDir::setCurrent(previous);
    }

    // Appends the rows to an existing table and closes it again. Call it before OpenServers, as
    // the exclusive open needs the file to itself. A failed ASSERT returns from this helper only:
    // the test is marked as failed, but its body goes on.
    void Fill(const QString& file, const std::vector<Ingredient>& rows) {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(file, xbase::DbServer::Share::kExclusive).ok());
        for (const Ingredient& in : rows) {
            ASSERT_TRUE(t.Append().ok());
            ASSERT_TRUE(t.FieldPut(2, in.key).ok());
            ASSERT_TRUE(t.FieldPut(3, QStringLiteral("Ingrediente %1").arg(in.key)).ok());
            ASSERT_TRUE(t.FieldPut(4, in.liquid).ok());
            ASSERT_TRUE(t.FieldPut(6, QStringLiteral("pieza")).ok());
            ASSERT_TRUE(t.FieldPut(7, in.unitWeight).ok());
            ASSERT_TRUE(t.FieldPut(8, in.edible).ok());
            // Block positions are not consecutive fields: 1 to 34 lie in fields 11 to 44, and 35
            // to 46 in fields 50 to 61. Position() makes the jump.
            for (int p = 1; p <= kBlockSize; ++p) {
                ASSERT_TRUE(
                    t.FieldPut(ingredient_field::kBlock.Position(p), BlockValue(in, p)).ok())
                    << p;
            }
            ASSERT_TRUE(t.FieldPut(79, in.price100).ok());
        }
        ASSERT_TRUE(t.Close().ok());
    }

    void OpenServers() {
        ASSERT_TRUE(ingreds.Open(TableFile(ProgramTable::kTlIngredSA)).ok());
        ASSERT_TRUE(personal.Open(TableFile(ProgramTable::kPersonal)).ok());
    }

    // Builds a recipe row for mode 1, which takes the base unit from element 12, index 11 here.
    // Elements not set keep their default value.
    static TotalsRow Row(double key, double quantity, const QString& unit, const QString& base) {
        TotalsRow row(12);
        row[3] = key;
        row[4] = quantity;
        row[5] = unit;
        row[11] = base;
        return row;
    }

    // Declared before the servers and so destroyed after them, since members are destroyed in
    // reverse order.
    QTemporaryDir dir;
    QString previous;
    xbase::DbServer ingreds;
    xbase::DbServer personal;
};

// The values as stored: the fields keep the decimals their layout declares.
double Stored(const Ingredient& in, int position, const TableLayout& layout) {
    // Position() counts fields from 1 and the layout's vector from 0, hence the -1. Carrot's
    // energy, 10 + 1/7, becomes 10.1 in the catalogue, where the personal layout would keep 10.
    return Round(BlockValue(in, position),
                 layout.fields[size_t(ingredient_field::kBlock.Position(position) - 1)].decimals);
}

TEST_F(CalculadatosTest, AddsEveryPositionRoundedLineByLine) {
    const Ingredient carrot{101, 60, 0.8, false, 10, 12.5};
    const Ingredient milk{102, 0, 1, true, 80, 2.25};
    const Ingredient sauce{20001, 35, 0.5, false, 3, 40};
    const Ingredient shadow{20001, 1, 1, false, 50, 99};  // a catalogue key 20001 is never read
    // Key 20001 is put in both tables with different values, so reading it from the wrong one
    // would change the totals.
    Fill(TableFile(ProgramTable::kTlIngredSA), {carrot, milk, shadow});
    Fill(TableFile(ProgramTable::kPersonal), {sauce});
    OpenServers();

    const std::vector<TotalsRow> rows = {
        Row(101, 150, QStringLiteral("g"), QStringLiteral("pieza")),      // 120 net g
        Row(102, 0.25, QStringLiteral("Litro "), QStringLiteral("ml")),   // 250 net g
        Row(20001, 2, QStringLiteral("pieza"), QStringLiteral("PIEZA")),  // 35 net g
        Row(555, 100, QStringLiteral("g"), QStringLiteral("pieza")),      // unknown: skipped
        Row(101, 0, QStringLiteral("vaso"), QStringLiteral("pieza")),     // zero: skipped
    };
    const int portions = 3;
    const core::Result<Totals> answer = CALCULADATOS(ingreds, personal, rows, portions, 1);
    ASSERT_TRUE(answer.ok()) << answer.status().message().toStdString();
    const Totals& totals = answer.value();
    ASSERT_EQ(totals.size(), size_t(kTotalsSize));

    // Repeats the one-decimal change SetUp made, to know what the catalogue file really keeps.
    TableLayout catalogue = TableLayoutOf(ProgramTable::kPersonal);
    catalogue.fields[10].decimals = 1;
    const TableLayout& personalLayout = TableLayoutOf(ProgramTable::kPersonal);
    for (int p = 1; p <= kBlockSize; ++p) {
        // The catalogue's decimals round every line and the final quotient, the personal
        // ingredient's line too; only the stored value of the sauce follows the personal layout.
        const int d = catalogue.fields[size_t(ingredient_field::kBlock.Position(p) - 1)].decimals;
        // The factors are net grams over 100: 120, 250 and 35 g. Carrot's energy line is 10.1 *
        // 1.2 = 12.12, rounded to 12.1 before it is added.
        const double sum = Round(Stored(carrot, p, catalogue) * 1.2, d) +
                           Round(Stored(milk, p, catalogue) * 2.5, d) +
                           Round(Stored(sauce, p, personalLayout) * 0.35, d);
        EXPECT_DOUBLE_EQ(totals[size_t(p - 1)], Round(sum / portions, d)) << "position " << p;
    }
    // Liquids: the moisture of the flagged milk only (position 2 holds moisture).
    const double liquids = Round(250 * Stored(milk, 2, catalogue) / 100, 0);
    // Moisture 80.29 in 250 g gives 200.725, rounded to 201, and 67 for each of the 3 portions.
    EXPECT_DOUBLE_EQ(totals[kLiquidsPosition - 1], Round(liquids / portions, 0));
    EXPECT_DOUBLE_EQ(totals[kNetWeightPosition - 1], Round(405.0 / portions, 3));
    // 15 + 5.625 + 14 = 34.625, which over 3 portions is 11.5417.
    const double cost = Round(12.5 * 1.2, 4) + Round(2.25 * 2.5, 4) + Round(40 * 0.35, 4);
    EXPECT_DOUBLE_EQ(totals[kCostPosition - 1], Round(cost / portions, 4));
    EXPECT_DOUBLE_EQ(totals[0], Round(totals[0], 1)) << "energy takes the catalogue's decimal";
}

TEST_F(CalculadatosTest, ReadsTheBaseUnitWhereTheModeSaysAndKeepsOrders) {
    Fill(TableFile(ProgramTable::kTlIngredSA), {{101, 60, 1, false, 10, 0}});
    Fill(TableFile(ProgramTable::kPersonal), {});
    OpenServers();
    // Selects an order explicitly, so that a search which left another one active would show in
    // the comparison below.
    ASSERT_TRUE(UseTag(personal, QStringLiteral("NOMBRE")).ok());
    const QString ingredsOrder = ingreds.OrderName();
    const QString personalOrder = personal.OrderName();

    TotalsRow dish(7);
    // Mode 2 takes the base unit from element 7, index 6, so a dish row needs only seven elements.
    dish[3] = 101;
    dish[4] = 1;
    dish[5] = QStringLiteral("pieza");
    dish[6] = QStringLiteral("pieza");
    const std::vector<TotalsRow> dishes = {dish};
    EXPECT_DOUBLE_EQ(CALCULADATOS(ingreds, personal, dishes, 1, 2).value()[kNetWeightPosition - 1],
                     60);
    EXPECT_EQ(ingreds.OrderName(), ingredsOrder);
    EXPECT_EQ(personal.OrderName(), personalOrder);

    // The same row read as a recipe row has no base unit at 12: "pieza" weighs nothing.
    const core::Result<Totals> asRecipe = CALCULADATOS(ingreds, personal, dishes, 1, 1);
    EXPECT_TRUE(!asRecipe.ok() && IsUnitWithoutWeight(asRecipe.status()));
}

// The failing line is the second and its key belongs to the personal table, so a valid line has
// already been added when the error comes. The orders must be restored on this path as well.
TEST_F(CalculadatosTest, AUnitWithoutWeightGivesItsTextAndNothingElse) {
    Fill(TableFile(ProgramTable::kTlIngredSA), {{101, 60, 1, false, 10, 0}});
    Fill(TableFile(ProgramTable::kPersonal), {{20001, 60, 1, false, 10, 0}});
    OpenServers();
    ASSERT_TRUE(UseTag(personal, QStringLiteral("NOMBRE")).ok());
    const QString ingredsOrder = ingreds.OrderName();
    const QString personalOrder = personal.OrderName();
    notify::RecordingNotifier notifier;
    const std::vector<TotalsRow> rows = {
        Row(101, 100, QStringLiteral("g"), QStringLiteral("pieza")),
        Row(20001, 1, QStringLiteral("Pieza "), QStringLiteral("Taza")),
    };
    const core::Result<Totals> answer = CALCULADATOS(ingreds, personal, rows, 1, 1);
    ASSERT_FALSE(answer.ok());
    EXPECT_TRUE(IsUnitWithoutWeight(answer.status()));
    EXPECT_EQ(answer.status().message(),
              QStringLiteral(u"No se puede determinar el peso con la unidad indicada PIEZA "
                             u"Favor de substituírla por taza, g, Kg, ml, o litro"));
    EXPECT_TRUE(notifier.entries().empty()) << "the window that asked shows it, once";
    EXPECT_EQ(ingreds.OrderName(), ingredsOrder);
    EXPECT_EQ(personal.OrderName(), personalOrder);
}

// Another program changes a nutrient between two totals: the second sees it, since each
// call reads every record from the file.
TEST_F(CalculadatosTest, SeesAnotherProgramsChangeBetweenTwoCalls) {
    Fill(TableFile(ProgramTable::kTlIngredSA),
         {{101, 60, 1, false, 10, 0}, {102, 60, 1, false, 20, 0}});
    Fill(TableFile(ProgramTable::kPersonal), {});
    OpenServers();
    const std::vector<TotalsRow> rows = {
        Row(101, 100, QStringLiteral("g"), QStringLiteral("pieza")),
        Row(102, 100, QStringLiteral("g"), QStringLiteral("pieza")),
    };
    // Energy keeps one decimal in this catalogue: 10 + 1/7 and 20 + 1/7 are stored as 10.1
    // and 20.1.
    EXPECT_DOUBLE_EQ(CALCULADATOS(ingreds, personal, rows, 1, 1).value()[0], Round(10.1 + 20.1, 1));

    // A separate process makes the change, so the new value can reach the open servers only
    // through the file. It is given the key field and key to look for, then the field number and
    // the value to store.
    QProcess other;
    other.start(testing_support::BinaryDir() + QStringLiteral("/tests/xbase_field_setter"),
                {QDir::current().absoluteFilePath(TableFile(ProgramTable::kTlIngredSA)),
                 QStringLiteral("CLAVE"), QStringLiteral("101"),
                 QString::number(ingredient_field::kBlock.Position(1)), QStringLiteral("55.5")});
    ASSERT_TRUE(other.waitForFinished(30000));
    // The helper's answer is checked before the second total, so a failed write is not mistaken
    // for a stale read.
    ASSERT_EQ(other.readAllStandardOutput().trimmed(), QByteArray("done"));

    EXPECT_DOUBLE_EQ(CALCULADATOS(ingreds, personal, rows, 1, 1).value()[0], Round(55.5 + 20.1, 1));
}

TEST_F(CalculadatosTest, NoLinesGiveFortyNineZeros) {
    Fill(TableFile(ProgramTable::kTlIngredSA), {});
    Fill(TableFile(ProgramTable::kPersonal), {});
    OpenServers();
    EXPECT_EQ(CALCULADATOS(ingreds, personal, std::vector<TotalsRow>{}, 1, 1).value(),
              Totals(kTotalsSize, 0.0));
    // Zero portions must still give zeros, not the result of a division by zero.
    EXPECT_EQ(CALCULADATOS(ingreds, personal, std::vector<TotalsRow>{}, 0, 1).value(),
              Totals(kTotalsSize, 0.0));
}

}  // namespace
