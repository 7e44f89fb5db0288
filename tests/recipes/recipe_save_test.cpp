/*
 * Checks what saving, editing and deleting a recipe leave in the tables. Tests type into the form,
 * click the window's buttons and read the records back through a DbServer of their own, so what is
 * compared is the file and not the window's memory. That a refused save wrote nothing is shown by
 * comparing the bytes of the table files before and after it. Other users are played by a
 * TableHolder that keeps a record locked and by recipe_saver processes working in the same folder.
 * The counter starts at 40000, so the recipes a test saves are 40001, then 40002.
 */
#include <gtest/gtest.h>

#include "grid_cell_typing.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <memory>
#include <set>

#include "data/lookup_lists.h"
#include "data/shared_servers.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/grid_model.h"
#include "platform/notify/notifier.h"
#include "recipe_fixture.h"
#include "recipes/bmybrowser.h"
#include "table_holder.h"
#include "test_support.h"

namespace {

using recipe_fixture::RecipeWindowTest;

// A saved recipe is also stored in the personal table, keyed by its recipe number from 40001 on;
// these two keys stay clear of that range.
constexpr qint64 kOats = 20010;
constexpr qint64 kEgg = 20011;

// The live records of `file` whose field `field` equals `value`, as their record numbers.
std::vector<int64_t> Live(const QString& file, int field, double value) {
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(file, xbase::DbServer::Share::kShared, true).ok());
    std::vector<int64_t> found;
    // Record numbers run from 1 up to and including LastRec. A deleted record keeps its place in
    // the file with a flag set, so it has to be skipped by hand.
    for (int64_t r = 1; r <= t.LastRec(); ++r) {
        t.GoTo(r);
        if (!t.Deleted() && t.FieldGet(field).number() == value) found.push_back(r);
    }
    (void)t.Close();
    return found;
}

// Reads by physical record number and does not look at the deleted flag, so callers take the
// number from Live. Field positions count from 1.
xbase::Value Field(const QString& file, int64_t rec, int field) {
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(file, xbase::DbServer::Share::kShared, true).ok());
    t.GoTo(rec);
    xbase::Value v = t.FieldGet(field);
    (void)t.Close();
    return v;
}

class RecipeSaveTest : public RecipeWindowTest {
protected:
    void SetUp() override {
        RecipeWindowTest::SetUp();
        // 350 kcal, 0.50 mg thiamine, 10 mg vitamin C, 100 mg calcium per 100 g; 2.50 per 100 g.
        recipe_fixture::AddIngredient(kOats, QStringLiteral("Avena en hojuelas"), QStringLiteral("g"),
                                      1, 1, {{11, 350.0}, {25, 0.5}, {29, 10.0}, {34, 100.0},
                                             {79, 2.5}});
        recipe_fixture::AddIngredient(kEgg, QStringLiteral("Huevo de gallina"),
                                      QStringLiteral("pieza"), 50, 1, {{11, 150.0}});
        // Has to follow both appends, which went straight to the table and not through the running
        // program, and to come before the form is used.
        FILLINGREDS();
        m_w = OpenWindow();
        ASSERT_NE(m_w, nullptr);
    }

    QString Lines() const { return File(QStringLiteral("TlRecetasIng.DBF")); }
    QString Master() const { return File(TableFile(ProgramTable::kTlRecetasMast)); }
    QString Personal() const { return File(TableFile(ProgramTable::kPersonal)); }

    // A new recipe in the form: name, category, portions, cooked state, and one row per
    // {name, quantity, unit, process, order}.
    struct Line {
        // All are text because they are typed into the cells key by key.
        QString name, quantity, unit, process, order;
    };
    // Fills the form and leaves it unsaved; the caller clicks the button that saves. The category
    // is 9 in every recipe made here.
    void NewRecipe(const QString& name, double portions, const QString& cooked,
                   std::initializer_list<Line> lines) {
        Click(m_w, "PNUEVO");
        auto* edit = qobject_cast<QLineEdit*>(m_w->Control(QStringLiteral("CNOMBRE")));
        edit->setFocus();
        QTest::keyClicks(edit, name);
        m_w->SetCATEGORIA(9);
        m_w->SetNPORCION(portions);
        m_w->SetCOCINADO(cooked);
        int row = 0;
        for (const Line& l : lines) {
            grid::bBrowser* g = m_w->DBINGRED();
            // TypeCell counts rows from 0 but columns from 1: name, quantity and unit are 1 to 3,
            // process and order 5 and 6.
            TypeCell(g, row, 1, l.name);
            TypeCell(g, row, 2, l.quantity);
            // An empty unit leaves the cell as the form filled it, which is how the egg lines are
            // entered.
            if (!l.unit.isEmpty()) TypeCell(g, row, 3, l.unit);
            TypeCell(g, row, 5, l.process);
            TypeCell(g, row, 6, l.order);
            ++row;
        }
    }

    // The base of the worked numbers below: 500 g over 2 portions is 250 g a portion.
    void OatsRecipe(const QString& cooked) {
        NewRecipe(QStringLiteral("Avena cocida"), 2, cooked,
                  {{QStringLiteral("Avena en hojuelas"), QStringLiteral("500"), QStringLiteral("g"),
                    QStringLiteral("1"), QStringLiteral("1")}});
    }

    // Every byte of the recipe tables, the personal ingredients and the general data.
    QList<QByteArray> Snapshot() const {
        QList<QByteArray> bytes;
        const QDir dir(m_program.folder());
        // Sorted by name, so two snapshots list the same files in the same order and can be
        // compared one by one.
        for (const QString& f : dir.entryList(QDir::Files, QDir::Name)) {
            const QString lower = f.toLower();
            // Matching by prefix also takes in files that share a table's name but have another
            // extension.
            if (lower.startsWith(u"tlrecetas") || lower.startsWith(u"personal") ||
                lower.startsWith(u"talvenorasa")) {
                QFile file(dir.filePath(f));
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                // The file name goes in front of the content, so a file that appears, vanishes or
                // changes its name makes the snapshots differ too.
                bytes.append(f.toUtf8() + file.readAll());
            }
        }
        return bytes;
    }

    // Finds a recipe by typing in the search and opens it with "&Editar".
    void TypeSearchAndEdit(const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(m_w->Control(QStringLiteral("CBUSCAR")));
        edit->setFocus();
        edit->selectAll();
        // Clears what an earlier search left in the box; otherwise the new text would be added to
        // it.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        // The same button opens the found recipe while the list is shown and saves it while the
        // form is open. LEDICION tells the two states apart.
        Click(m_w, "PGUARDAREDITAR");
        ASSERT_TRUE(m_w->LEDICION());
    }

    // Saves the oats recipe, opens it again and types 600 g of oats, unsaved: the master
    // record's number, or -1 (with a failure) when the save did not leave one record.
    int64_t SavedOatsEditedTo600() {
        OatsRecipe(QStringLiteral("Crudo"));
        Click(m_w, "PGUARDAREDITAR");
        const std::vector<int64_t> masters = Live(Master(), 1, 40001);
        EXPECT_EQ(masters.size(), 1u);
        // ASSERT macros need a function that returns nothing, so the failure is reported by the
        // EXPECT above and handed on as -1, which callers test for.
        if (masters.size() != 1) return -1;
        TypeSearchAndEdit(QStringLiteral("Avena"));
        // From here the form holds 600 and the table still 500, which lets a test tell whether a
        // later save went through.
        TypeCell(m_w->DBINGRED(), 0, 2, QStringLiteral("600"));
        return masters[0];
    }

    // The last recipe number given out, kept in record 1 of the general data table.
    double Counter() const {
        return Field(File(TableFile(ProgramTable::kTalvenoraSA)), 1, 8).number();  // NUMRECETA
    }

    PRECETAS* m_w = nullptr;
};

// Follows one save through every table it touches: the counter, the master record with its totals
// per portion, the personal ingredient the recipe becomes, and its line.
TEST_F(RecipeSaveTest, ANewRawRecipeIsNumberedTotalledAndStoredAsAnIngredient) {
    EXPECT_EQ(Counter(), 40000);
    OatsRecipe(QStringLiteral("Crudo"));
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_TRUE(m_program.notifier().entries().empty()) << m_program.notifier().texts().join(u'|').toStdString();
    EXPECT_FALSE(m_w->LEDICION());
    EXPECT_EQ(Counter(), 40001);

    const std::vector<int64_t> masters = Live(Master(), 1, 40001);
    ASSERT_EQ(masters.size(), 1u);
    const int64_t m = masters[0];
    EXPECT_EQ(Field(Master(), m, 2).number(), 9);
    EXPECT_EQ(Field(Master(), m, 3).string().trimmed(), QStringLiteral("Avena cocida"));
    EXPECT_EQ(Field(Master(), m, 7).number(), 2);
    EXPECT_EQ(Field(Master(), m, 22).string().trimmed(), QStringLiteral("Crudo"));
    // Energy per portion: 350 kcal per 100 g over 500 g is 1750, and half of that is 875.
    EXPECT_EQ(Field(Master(), m, 23).number(), 875);
    // 0.5 mg per 100 g gives 2.5 mg in all, 1.25 a portion; the tolerance leaves room for rounding
    // to two decimals.
    EXPECT_NEAR(Field(Master(), m, 37).number(), 1.25, 0.005);  // thiamine per portion
    EXPECT_EQ(Field(Master(), m, 71).number(), 250.0);
    // Cost per portion: 2.50 per 100 g makes 12.50 for 500 g, and half of that is 6.25.
    EXPECT_EQ(Field(Master(), m, 72).number(), 6.25);

    const std::vector<int64_t> personal = Live(Personal(), 2, 40001);
    ASSERT_EQ(personal.size(), 1u);
    const int64_t p = personal[0];
    EXPECT_EQ(Field(Personal(), p, 3).string().trimmed(), QStringLiteral("Avena cocida"));
    EXPECT_EQ(Field(Personal(), p, 5).number(), 1);
    EXPECT_EQ(Field(Personal(), p, 6).string().trimmed(), QStringLiteral(u"porción"));
    // One unit of the new ingredient is one portion, so its unit weight, field 7, is the 250 g of
    // a portion; the other two fields must agree with it.
    for (int f : {7, 9, 10}) EXPECT_EQ(Field(Personal(), p, f).number(), 250) << f;
    EXPECT_EQ(Field(Personal(), p, 8).number(), 1.0);
    // As an ingredient the recipe goes back to values per 100 g: 875 kcal in 250 g is 350.
    // Thiamine returns to 0.5 in the same way.
    EXPECT_EQ(Field(Personal(), p, 11).number(), 350);
    EXPECT_NEAR(Field(Personal(), p, 25).number(), 0.5, 0.005);
    // Field 76 has the cost of a whole portion, 6.25, and field 79 the cost per 100 g: 6.25 / 250
    // * 100 = 2.5.
    EXPECT_EQ(Field(Personal(), p, 76).number(), 6.25);
    EXPECT_EQ(Field(Personal(), p, 79).number(), 2.5);

    const std::vector<int64_t> lines = Live(Lines(), 1, 40001);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Field(Lines(), lines[0], 4).number(), kOats);
    EXPECT_EQ(Field(Lines(), lines[0], 5).number(), 500);
    EXPECT_EQ(Field(Lines(), lines[0], 6).string().trimmed(), QStringLiteral("g"));
    // Fields 13 and 16 are the base unit and the net grams; all 500 g count because the edible
    // fraction is 1.
    EXPECT_EQ(Field(Lines(), lines[0], 13).string().trimmed(), QStringLiteral("g"));
    EXPECT_EQ(Field(Lines(), lines[0], 16).number(), 500);

    bool listed = false;
    // The save has to bring the list of ingredient names up to date as well, so that the recipe
    // can be used in another one without a restart.
    for (const QString& n : GNOMBRESING) listed |= n.trimmed() == u"Avena cocida";
    EXPECT_TRUE(listed);
    EXPECT_EQ(m_w->OBROWSER()->gridModel()->rowCount(), 1);
}

// Same recipe as the raw one, so each expected value is the raw value per portion times the share
// that cooking leaves.
TEST_F(RecipeSaveTest, ACookedRecipeLosesVitaminsAndMineralsOnly) {
    OatsRecipe(QStringLiteral("Cocinado"));
    Click(m_w, "PGUARDAREDITAR");
    const std::vector<int64_t> masters = Live(Master(), 1, 40001);
    ASSERT_EQ(masters.size(), 1u);
    const int64_t m = masters[0];
    EXPECT_EQ(Field(Master(), m, 23).number(), 875);                // energy unchanged
    EXPECT_NEAR(Field(Master(), m, 37).number(), 1.25 * 0.2, 0.005);  // B1 loses 80 %
    // 10 mg per 100 g is 25 mg a portion raw, and a quarter of it, 6.25, remains.
    EXPECT_NEAR(Field(Master(), m, 41).number(), 25 * 0.25, 0.05);    // C loses 75 %
    // The raw 250 mg become 242.5, which a whole number cannot hold; the tolerance of 0.5 accepts
    // 242 as well as 243.
    EXPECT_NEAR(Field(Master(), m, 46).number(), 250 * 0.97, 0.5);  // calcium -3 %, whole mg
    EXPECT_EQ(Field(Master(), m, 71).number(), 250.0);
    EXPECT_EQ(Field(Master(), m, 22).string().trimmed(), QStringLiteral("Cocinado"));
}

TEST_F(RecipeSaveTest, EachRefusalShowsItsTextAndWritesNothing) {
    const QString oats = QStringLiteral("Avena en hojuelas");
    struct Case {
        const char* name;
        double portions;
        // False hands the form an invalid QVariant, as if no category had been picked.
        bool category;
        std::vector<Line> lines;
        // The complete list of messages expected, so a second message for the same mistake fails
        // the case.
        QStringList texts;
    };
    // Each case breaks one of the listed rules and meets the others. None of them types a name,
    // yet the name is not what gets reported, so these checks are answered ahead of the one for
    // the name.
    const Case cases[] = {
        {"no portions", 0, true, {{oats, "500", "g", "1", "1"}},
         {QStringLiteral("El número de Porciones debe ser mayor a 0")}},
        {"too many portions", 10000, true, {{oats, "500", "g", "1", "1"}},
         {QStringLiteral("El número de Porciones debe ser menor a 10000")}},
        {"quantity beyond its field", 2, true, {{oats, "10000", "g", "1", "1"}},
         {QStringLiteral("La cantidad de cada Ingrediente debe ser mayor o igual a 0 y menor a 10000")}},
        {"line without order", 2, true, {{oats, "500", "g", "1", "0"}},
         {QStringLiteral("Todos los Ingredientes deben tener un número de proceso y de Orden")}},
        {"same process and order", 2, true,
         {{oats, "500", "g", "1", "1"}, {QStringLiteral("Huevo de gallina"), "2", "", "1", "1"}},
         {QStringLiteral("Hay ingredientes con el mismo número de proceso y orden")}},
        // Told once: the text names the unit and what to put instead.
        {"unit that cannot be weighed", 2, true, {{oats, "2", "pieza", "1", "1"}},
         {QStringLiteral("No se puede determinar el peso con la unidad indicada PIEZA Favor de "
                         "substituírla por g, g, Kg, ml, o litro")}},
        {"no ingredient", 2, true, {},
         {QStringLiteral("Debe de anotar al menos un ingrediente")}},
        {"no category", 2, false, {{oats, "500", "g", "1", "1"}},
         {QStringLiteral("Debe indicar la categoría")}},
    };
    for (const Case& c : cases) {
        // The form of the case before, refused, is dropped at the question "&Nueva" asks.
        if (m_w->LEDICION() && m_w->FormChanged()) {
            // Scripted only when the question will really be asked; the answer has to be waiting
            // before the click below.
            m_program.notifier().ScriptAnswer(notify::Answer::kNo);
        }
        Click(m_w, "PNUEVO");
        m_w->SetCATEGORIA(c.category ? QVariant(9.0) : QVariant());
        m_w->SetNPORCION(c.portions);
        int row = 0;
        for (const Line& l : c.lines) {
            TypeCell(m_w->DBINGRED(), row, 1, l.name);
            TypeCell(m_w->DBINGRED(), row, 2, l.quantity);
            if (!l.unit.isEmpty()) TypeCell(m_w->DBINGRED(), row, 3, l.unit);
            TypeCell(m_w->DBINGRED(), row, 5, l.process);
            TypeCell(m_w->DBINGRED(), row, 6, l.order);
            ++row;
        }
        // The question about the dropped form is recorded like any other message, so it is cleared
        // here to leave only the texts of the save.
        m_program.notifier().clear();
        const QList<QByteArray> before = Snapshot();
        Click(m_w, "PGUARDAREDITAR");  // a refused save keeps the form
        EXPECT_EQ(m_program.notifier().texts(), c.texts) << c.name;
        // Comparing inside EXPECT_TRUE keeps a failure from printing whole table files.
        EXPECT_TRUE(Snapshot() == before) << c.name;
        EXPECT_TRUE(m_w->LEDICION()) << c.name;
    }
}

// One recipe goes through two saves in a row, a swap of its order numbers and the removal of a
// line, and after each the table must hold exactly one record per remaining row.
TEST_F(RecipeSaveTest, LinesFollowTheirRowsThroughSwapsDeletionsAndRepeatedSaves) {
    NewRecipe(QStringLiteral("Avena con huevo"), 2, QStringLiteral("Crudo"),
              {{QStringLiteral("Avena en hojuelas"), QStringLiteral("500"), QStringLiteral("g"),
                QStringLiteral("1"), QStringLiteral("1")},
               {QStringLiteral("Huevo de gallina"), QStringLiteral("2"), QString(),
                QStringLiteral("1"), QStringLiteral("2")}});
    Click(m_w, "PREPORTES");  // saves and stays in the form
    ASSERT_TRUE(m_w->LEDICION());
    Click(m_w, "PGUARDAREDITAR");
    ASSERT_FALSE(m_w->LEDICION());
    // The second save came from the same form as the first, so it had to update the records
    // already written and not append new ones.
    EXPECT_EQ(Live(Lines(), 1, 40001).size(), 2u);
    EXPECT_EQ(Live(Master(), 1, 40001).size(), 1u);
    EXPECT_EQ(Live(Personal(), 2, 40001).size(), 1u);

    TypeSearchAndEdit(QStringLiteral("Avena con"));
    // Until the next cell is typed both rows are process 1, order 2. That clash is judged only
    // when saving, and no message appears in between.
    TypeCell(m_w->DBINGRED(), 0, 6, QStringLiteral("2"));
    TypeCell(m_w->DBINGRED(), 1, 6, QStringLiteral("1"));
    Click(m_w, "PGUARDAREDITAR");
    std::vector<int64_t> lines = Live(Lines(), 1, 40001);
    ASSERT_EQ(lines.size(), 2u);
    for (int64_t r : lines) {
        const double order = Field(Lines(), r, 3).number();
        // After the swap the egg is first and the oats second; a record with the new order but the
        // old key would fail here.
        EXPECT_EQ(Field(Lines(), r, 4).number(), order == 1 ? kEgg : kOats);
    }

    TypeSearchAndEdit(QStringLiteral("Avena con"));
    // The egg is looked up by its key, so the test does not depend on which row it has after
    // loading. The ing:: positions count from 1, the row's values from 0.
    const int eggRow = m_w->IngredientRows()[0][ing::kCveIng - 1].number() == kEgg ? 0 : 1;
    // Zero is within the accepted range and means that the line goes: the save deletes its record.
    TypeCell(m_w->DBINGRED(), eggRow, 2, QStringLiteral("0"));
    Click(m_w, "PGUARDAREDITAR");
    lines = Live(Lines(), 1, 40001);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Field(Lines(), lines[0], 4).number(), kOats);
    EXPECT_TRUE(m_program.notifier().entries().empty());
}

// A quantity of 0 deletes a line, so mistyped text must not be read as 0. It is refused in the
// cell, and the stored 500 g survive the next save.
TEST_F(RecipeSaveTest, ATypoInAQuantityIsRefusedInItsCellAndNeverDeletesTheLine) {
    OatsRecipe(QStringLiteral("Crudo"));
    Click(m_w, "PGUARDAREDITAR");
    ASSERT_EQ(Live(Lines(), 1, 40001).size(), 1u);
    TypeSearchAndEdit(QStringLiteral("Avena"));
    grid::bBrowser* g = m_w->DBINGRED();
    // The model counts columns from 0, so this is the quantity cell that TypeCell reaches as
    // column 2.
    const QModelIndex cell = g->gridModel()->index(0, 1);
    const QString shown = g->gridModel()->data(cell, Qt::DisplayRole).toString();
    // Letters, two decimal points, a letter in a fraction, two numbers that form no fraction, and
    // a proper number that is below zero.
    for (const char16_t* typo : {u"abc", u"1..2", u"l/2", u"2 3", u"-1"}) {
        const QString text = QString::fromUtf16(typo);
        m_program.notifier().clear();
        TypeCell(g, 0, 2, text);
        DrainEvents();  // Enter ends the edit once the editor has had the key
        // Has to stop the test when it fails, since the next check reads the first text of the
        // list.
        ASSERT_EQ(m_program.notifier().texts().size(), 1) << text.toStdString();
        EXPECT_TRUE(m_program.notifier().texts()[0].startsWith(
            QStringLiteral(u"La cantidad \"%1\" no es válida").arg(text)))
            << m_program.notifier().texts()[0].toStdString();
        EXPECT_EQ(g->gridModel()->data(cell, Qt::DisplayRole).toString(), shown) << text.toStdString();
        // The value behind the cell is checked apart from the text it shows, because the value is
        // what a save would store.
        EXPECT_EQ(m_w->IngredientRows()[0][ing::kCantidad - 1].number(), 500);
    }
    m_program.notifier().clear();
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_TRUE(m_program.notifier().entries().empty());
    std::vector<int64_t> lines = Live(Lines(), 1, 40001);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Field(Lines(), lines[0], 5).number(), 500);  // RICANTIDAD

    // What a cook writes is taken: a whole number with a fraction, in kilograms.
    TypeSearchAndEdit(QStringLiteral("Avena"));
    // Read as 1.5; with the unit changed to Kg the line weighs 1.5 * 1000 = 1500 g net, while the
    // quantity is stored as typed, in kilograms.
    TypeCell(g, 0, 2, QStringLiteral("1 1/2"));
    TypeCell(g, 0, 3, QStringLiteral("Kg"));
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_TRUE(m_program.notifier().entries().empty())
        << m_program.notifier().texts().join(u'|').toStdString();
    lines = Live(Lines(), 1, 40001);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Field(Lines(), lines[0], 5).number(), 1.5);
    EXPECT_EQ(Field(Lines(), lines[0], 16).number(), 1500);  // PesoNeto
}

// A name made of blanks counts as no name, and blanks around a real one are cut off before it is
// stored.
TEST_F(RecipeSaveTest, ARecipeNeedsANameAndKeepsItWithoutBlanksAround) {
    NewRecipe(QStringLiteral("   "), 2, QStringLiteral("Crudo"),
              {{QStringLiteral("Avena en hojuelas"), QStringLiteral("500"), QStringLiteral("g"),
                QStringLiteral("1"), QStringLiteral("1")}});
    const QList<QByteArray> before = Snapshot();
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_EQ(m_program.notifier().texts(),
              QStringList{QStringLiteral(u"Debe indicar el nombre de la receta")});
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(m_w->LEDICION());

    m_program.notifier().clear();
    auto* edit = qobject_cast<QLineEdit*>(m_w->Control(QStringLiteral("CNOMBRE")));
    edit->setText(QStringLiteral(" Avena cocida  "));
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_TRUE(m_program.notifier().entries().empty());
    // The number is still 40001, so the refused attempt used none up.
    const std::vector<int64_t> masters = Live(Master(), 1, 40001);
    ASSERT_EQ(masters.size(), 1u);
    // Compared without trimming: the field is 40 characters wide and padded on the right, so a
    // blank left in front would show.
    EXPECT_EQ(Field(Master(), masters[0], 3).string(), QStringLiteral("Avena cocida").leftJustified(40));
    const std::vector<int64_t> personal = Live(Personal(), 2, 40001);
    ASSERT_EQ(personal.size(), 1u);
    EXPECT_TRUE(Field(Personal(), personal[0], 3).string().startsWith(u'A'));
}

TEST_F(RecipeSaveTest, TabInAStepMovesOnAndIsNeverStored) {
    OatsRecipe(QStringLiteral("Crudo"));
    grid::bBrowser* steps = m_w->DBPROCEDIMIENTO();
    steps->setFocus();
    steps->setCurrentIndex(steps->gridModel()->index(0, 1));
    // F2 opens the cell's editor. The key goes to the viewport, while the keys after it have to go
    // to the editor itself.
    QTest::keyClick(steps->viewport(), Qt::Key_F2);
    QWidget* editor = steps->EditControl();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Remojar"));
    // Tab has to end the edit and move on, not enter the text as a character.
    QTest::keyClick(editor, Qt::Key_Tab);
    DrainEvents();
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_TRUE(m_program.notifier().entries().empty());
    const std::vector<int64_t> stored = Live(File(QStringLiteral("TlRecetasProc.DBF")), 1, 40001);
    ASSERT_EQ(stored.size(), 1u);
    // Not trimmed, so that a tab stored after the word would make the comparison fail.
    EXPECT_EQ(Field(File(QStringLiteral("TlRecetasProc.DBF")), stored[0], 3).string(),
              QStringLiteral("Remojar"));
}

TEST_F(RecipeSaveTest, DeletingHidesTheRecipeEverywhereAndNeverReusesItsNumber) {
    OatsRecipe(QStringLiteral("Crudo"));
    m_w->SetCATEGORIA(9);
    Click(m_w, "PGUARDAREDITAR");
    ASSERT_EQ(Live(Master(), 1, 40001).size(), 1u);
    // The recipe was saved without steps; this one is added so that the deletion has a record to
    // remove in each of the four tables.
    recipe_fixture::AddStep(40001, 1, QStringLiteral("Remojar"));

    // The question is asked and answered during the click, so the answer must be set before it.
    m_program.notifier().ScriptAnswer(notify::Answer::kNo);
    QList<QByteArray> before = Snapshot();
    Click(m_w, "PDESCARTAR");
    EXPECT_TRUE(Snapshot() == before);
    ASSERT_EQ(m_program.notifier().texts(),
              QStringList{QStringLiteral("¿Desea Borrar la Receta\r\nAvena cocida?")});

    m_program.notifier().ScriptAnswer(notify::Answer::kYes);
    Click(m_w, "PDESCARTAR");
    EXPECT_TRUE(Live(Master(), 1, 40001).empty());
    EXPECT_TRUE(Live(Lines(), 1, 40001).empty());
    EXPECT_TRUE(Live(File(QStringLiteral("TlRecetasProc.DBF")), 1, 40001).empty());
    EXPECT_TRUE(Live(Personal(), 2, 40001).empty());
    for (const QString& n : GNOMBRESING) EXPECT_NE(n.trimmed(), QStringLiteral("Avena cocida"));
    // It was the only recipe, so the list is left without a current record.
    EXPECT_EQ(m_w->OBROWSER()->CurrentRecNo(), 0);

    // An independent reader sees the four records flagged deleted.
    QProcess py;
    // Python's dbf module reads the files on its own, without the program's DbServer. The number
    // beside each file is the recipe number's field counted from 0: the first field in the recipe
    // tables, the second in Personal.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import dbf,sys\n"
                             "n=0\n"
                             "for f,k in (('TlRecetasMast.DBF',0),('TlRecetasIng.DBF',0),"
                             "('TlRecetasProc.DBF',0),('Personal.DBF',1)):\n"
                             "  t=dbf.Table(f,codepage='cp1252'); t.open()\n"
                             "  for r in t:\n"
                             "    if r[k]==40001: n+=1; assert dbf.is_deleted(r)\n"
                             "print(n)\n")});
    // The script opens the tables by bare file name, so it has to run in the program's folder.
    py.setWorkingDirectory(m_program.folder());
    ASSERT_TRUE(py.waitForFinished(30000));
    // One master, one line, one step and one personal record make 4. A record that is not flagged
    // stops the script before it prints, and the count does not match.
    EXPECT_EQ(py.readAllStandardOutput().trimmed(), QByteArray("4")) << py.readAllStandardError().toStdString();

    m_program.notifier().clear();
    OatsRecipe(QStringLiteral("Crudo"));
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_EQ(Live(Master(), 1, 40002).size(), 1u);
    // Deleting does not turn the counter back, so the next recipe is 40002 although 40001 is no
    // longer in use.
    EXPECT_EQ(Counter(), 40002);
}

// A recipe inside a recipe inside the first: the save stores the other once and ends.
TEST_F(RecipeSaveTest, ARecipeThatContainsItselfThroughAnotherIsStoredAgainOnce) {
    OatsRecipe(QStringLiteral("Crudo"));  // 40001: 250 g a portion
    Click(m_w, "PGUARDAREDITAR");
    NewRecipe(QStringLiteral("Avena doble"), 1, QStringLiteral("Crudo"),
              {{QStringLiteral("Avena cocida"), QStringLiteral("1"), QString(), QStringLiteral("1"),
                QStringLiteral("1")}});
    Click(m_w, "PGUARDAREDITAR");  // 40002: one portion of 40001
    ASSERT_EQ(Live(Master(), 1, 40002).size(), 1u);
    // 40001 now takes a portion of 40002 too, and twice the oats.
    TypeSearchAndEdit(QStringLiteral("Avena cocida"));
    TypeCell(m_w->DBINGRED(), 0, 2, QStringLiteral("1000"));
    // Closes the circle: 40002 already contains 40001, and this new second row puts 40002 into
    // 40001.
    TypeCell(m_w->DBINGRED(), 1, 1, QStringLiteral("Avena doble"));
    TypeCell(m_w->DBINGRED(), 1, 2, QStringLiteral("1"));
    TypeCell(m_w->DBINGRED(), 1, 5, QStringLiteral("1"));
    TypeCell(m_w->DBINGRED(), 1, 6, QStringLiteral("2"));
    m_program.notifier().clear();
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_TRUE(m_program.notifier().entries().empty())
        << m_program.notifier().texts().join(u'|').toStdString();
    // 40001: 1000 g of oats and the 250 g portion of 40002 it took, over 2 portions.
    const int64_t first = Live(Master(), 1, 40001).at(0);
    // Going round the circle once more would take 40002 at its new 625 g and give (1000 + 625) / 2
    // = 812.5, so 625 shows that the save stopped in time.
    EXPECT_DOUBLE_EQ(Field(Master(), first, 71).number(), 625);
    // 40002 was stored again with the new portion of 40001, once: its chain went through it.
    const int64_t second = Live(Master(), 1, 40002).at(0);
    EXPECT_DOUBLE_EQ(Field(Master(), second, 71).number(), 625);
    const std::vector<int64_t> lines = Live(Lines(), 1, 40002);
    ASSERT_EQ(lines.size(), 1u);
    // The stored line of 40002 has to follow as well: its unit is one portion of 40001, and with a
    // quantity of 1 the net weight equals the unit weight.
    EXPECT_DOUBLE_EQ(Field(Lines(), lines[0], 14).number(), 625);  // PesoUnit
    EXPECT_DOUBLE_EQ(Field(Lines(), lines[0], 16).number(), 625);  // PesoNeto
}

TEST_F(RecipeSaveTest, ARecordHeldByAnotherProgramIsInUseAndNothingIsWritten) {
    const int64_t master = SavedOatsEditedTo600();
    ASSERT_GT(master, 0);

    TableHolder holder;
    // Locks only the recipe's master record, as another program would while it is saving it.
    ASSERT_TRUE(holder.Hold(Master(), QStringLiteral("rlock:%1").arg(master)));
    m_program.notifier().clear();
    const QList<QByteArray> before = Snapshot();
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_EQ(m_program.notifier().texts(),
              QStringList{QStringLiteral("El registro está en uso; intente más tarde")});
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(m_w->LEDICION());
    ASSERT_TRUE(holder.Release());
    // The same form is saved again without retyping, so the refusal must have left both the edits
    // and the window ready for another try.
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_FALSE(m_w->LEDICION());
    EXPECT_EQ(Field(Lines(), Live(Lines(), 1, 40001)[0], 5).number(), 600);
}

// The delete answers and the window tells: a master record another program holds is the
// lock rule's in-use answer, shown once after the question, and nothing goes.
TEST_F(RecipeSaveTest, DeletingARecipeInUseTellsItOnceAndDeletesNothing) {
    OatsRecipe(QStringLiteral("Crudo"));
    m_w->SetCATEGORIA(9);
    Click(m_w, "PGUARDAREDITAR");
    const std::vector<int64_t> masters = Live(Master(), 1, 40001);
    ASSERT_EQ(masters.size(), 1u);
    TableHolder holder;
    ASSERT_TRUE(holder.Hold(Master(), QStringLiteral("rlock:%1").arg(masters[0])));
    m_program.notifier().clear();
    const QList<QByteArray> before = Snapshot();
    // The answer is Yes, so it is the lock alone that stops the deletion.
    m_program.notifier().ScriptAnswer(notify::Answer::kYes);
    Click(m_w, "PDESCARTAR");
    ASSERT_EQ(m_program.notifier().texts(),
              (QStringList{QStringLiteral("¿Desea Borrar la Receta\r\nAvena cocida?"),
                           QStringLiteral("El registro está en uso; intente más tarde")}));
    // Entry 0 is the question, entry 1 the refusal that follows it.
    EXPECT_EQ(m_program.notifier().entries()[1].icon, notify::Icon::kWarning);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(Live(Master(), 1, 40001).size(), 1u);
    ASSERT_TRUE(holder.Release());
}

// Calls SaveRecipe directly, because a category can arrive as an empty QVariant of several types
// and not all of them are easy to produce through the form.
TEST_F(RecipeSaveTest, EveryFormOfAnEmptyCategoryIsRefused) {
    OatsRecipe(QStringLiteral("Crudo"));
    // The store works on the window's own open tables and the shared ones, so the save runs as it
    // does from the button.
    RecipeStore store{*m_w->ORECETASMASTER(), *m_w->ORECETASDETALLE(), *m_w->ORECETASPROC(),
                      *GDBINGRED, *GDBPERSONAL};
    RecipeDraft draft;
    draft.name = QStringLiteral("Avena cocida");
    draft.portions = 2;
    draft.cooked = QStringLiteral("Crudo");
    draft.ingredients = m_w->IngredientRows();
    draft.steps = m_w->StepRows();
    // In order: no value at all, a null number, an empty text, a text of blanks, and zero as a
    // double and as an int.
    const QVariant empties[] = {QVariant(), QVariant(QMetaType(QMetaType::Double)),
                                QVariant(QString()), QVariant(QStringLiteral("   ")),
                                QVariant(0.0), QVariant(0)};
    const QList<QByteArray> before = Snapshot();
    for (const QVariant& category : empties) {
        // An invalid QVariant may have no type name, and a null pointer must not reach the trace.
        SCOPED_TRACE(category.typeName() ? category.typeName() : "invalid");
        draft.category = category;
        const SaveOutcome out = SaveRecipe(store, draft);
        EXPECT_EQ(out.answer.kind, SaveAnswer::Kind::kRefused);
        EXPECT_EQ(out.answer.message, QStringLiteral(u"Debe indicar la categoría"));
    }
    EXPECT_TRUE(Snapshot() == before);
    draft.category = QVariant(QStringLiteral("9"));
    // Only the category has changed since the refusals, so nothing else in the draft caused them;
    // a number given as text is accepted.
    EXPECT_TRUE(SaveRecipe(store, draft).answer.saved());
}

// A new recipe needs its number from the counter before anything can be written, so a locked
// counter must stop the whole save.
TEST_F(RecipeSaveTest, ACounterHeldByAnotherProgramIsToldOnceAndNothingIsWritten) {
    TableHolder holder;
    ASSERT_TRUE(
        holder.Hold(File(TableFile(ProgramTable::kTalvenoraSA)), QStringLiteral("rlock:1")));
    OatsRecipe(QStringLiteral("Crudo"));
    m_program.notifier().clear();
    const QList<QByteArray> before = Snapshot();
    Click(m_w, "PGUARDAREDITAR");
    ASSERT_EQ(m_program.notifier().texts().size(), 1) << m_program.notifier().texts().join(u'|').toStdString();
    // The message has to name the table that is in use, since here it is not the recipe itself.
    EXPECT_TRUE(m_program.notifier().texts()[0].contains(TableFile(ProgramTable::kTalvenoraSA)));
    EXPECT_TRUE(m_program.notifier().texts()[0].contains(QStringLiteral("en uso")));
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(m_w->LEDICION());
    ASSERT_TRUE(holder.Release());
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_FALSE(m_w->LEDICION());
    // Still number 40001: the attempt that failed on the locked counter did not use it up.
    EXPECT_EQ(Live(Master(), 1, 40001).size(), 1u);
}

// Runs the recipe saver helper (a second copy of the program) on the test's folder.
QProcess* StartSaver(const QString& folder, int64_t record, int count, const QString& mode) {
    // The caller owns the process. It is started but not waited for, so two of them can run at the
    // same time.
    auto* p = new QProcess;
    p->start(testing_support::BinaryDir() + QStringLiteral("/tests/recipe_saver"),
             {folder, QString::number(record), QString::number(count), mode});
    return p;
}

TEST_F(RecipeSaveTest, ASaveOverAnotherUsersSaveIsRefusedAndKeepsTheEditsOnScreen) {
    const int64_t master = SavedOatsEditedTo600();
    ASSERT_GT(master, 0);

    // Another user saves the same recipe with 5 portions meanwhile.
    std::unique_ptr<QProcess> other(StartSaver(m_program.folder(), master, 1, QStringLiteral("portions:5")));
    ASSERT_TRUE(other->waitForFinished(60000));
    // The helper reports its attempts by outcome; this one must have been stored, or there would
    // be no conflict to test.
    ASSERT_EQ(other->readAllStandardOutput().trimmed(), QByteArray("saved 1 refused 0 inuse 0"));
    EXPECT_EQ(Field(Master(), master, 7).number(), 5);

    m_program.notifier().clear();
    const QList<QByteArray> before = Snapshot();
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_EQ(m_program.notifier().texts(),
              QStringList{QStringLiteral(u"La receta fue modificada por otro usuario; vuelva a "
                                         u"cargarla antes de guardar")});
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(m_w->LEDICION());
    EXPECT_EQ(m_w->IngredientRows()[0][ing::kCantidad - 1].number(), 600);
    // The form still shows its own 2 portions although the table now has 5: the refusal did not
    // reload anything over the user's edits.
    EXPECT_EQ(m_w->NPORCION().number(), 2);

    // Loaded again ("Descartar" in the form, its edits dropped at the question), the recipe
    // saves over what the other user stored.
    m_program.notifier().clear();
    m_program.notifier().ScriptAnswer(notify::Answer::kNo);
    Click(m_w, "PDESCARTAR");
    ASSERT_TRUE(m_w->LEDICION());
    // The 5 can only come from the other user's save, so the recipe really was read again.
    EXPECT_EQ(m_w->NPORCION().number(), 5);
    TypeCell(m_w->DBINGRED(), 0, 2, QStringLiteral("700"));
    m_program.notifier().clear();
    Click(m_w, "PGUARDAREDITAR");
    EXPECT_TRUE(m_program.notifier().entries().empty()) << m_program.notifier().texts().join(u'|').toStdString();
    EXPECT_EQ(Field(Lines(), Live(Lines(), 1, 40001)[0], 5).number(), 700);
}

// Two processes save the same recipe at the same time. Attempts may be refused or find the record
// in use, but the lines must come out whole and without repeats.
TEST_F(RecipeSaveTest, TwoCopiesSavingOneRecipeAThousandTimesEachLeaveNoDuplicateLine) {
    OatsRecipe(QStringLiteral("Crudo"));
    Click(m_w, "PGUARDAREDITAR");
    const std::vector<int64_t> masters = Live(Master(), 1, 40001);
    ASSERT_EQ(masters.size(), 1u);
    // Both are started before either is waited for, so that their saves overlap.
    std::unique_ptr<QProcess> a(StartSaver(m_program.folder(), masters[0], 1000, QStringLiteral("toggle")));
    std::unique_ptr<QProcess> b(StartSaver(m_program.folder(), masters[0], 1000, QStringLiteral("toggle")));
    for (QProcess* p : {a.get(), b.get()}) {
        // The limit is ten minutes for each process.
        ASSERT_TRUE(p->waitForFinished(600000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QList<QByteArray> words = p->readAllStandardOutput().trimmed().split(' ');
        // Three labels, each followed by its count: the counts are words 1, 3 and 5.
        ASSERT_EQ(words.size(), 6);
        EXPECT_GT(words[1].toInt(), 0) << "each copy saves some of its times";
        // Each of the 1000 attempts has to end as saved, refused or in use; a lower sum means that
        // one ended some other way.
        EXPECT_EQ(words[1].toInt() + words[3].toInt() + words[5].toInt(), 1000);
    }
    // Process and order together identify a line within its recipe, so a pair that cannot be
    // inserted a second time is a line stored twice.
    std::set<std::pair<double, double>> keys;
    for (int64_t r : Live(Lines(), 1, 40001)) {
        EXPECT_TRUE(keys.insert({Field(Lines(), r, 2).number(), Field(Lines(), r, 3).number()}).second)
            << "line " << Field(Lines(), r, 2).number() << "/" << Field(Lines(), r, 3).number()
            << " stored twice";
    }
    // Without this an empty table would pass, since it has no duplicates either.
    EXPECT_TRUE(keys.count({1, 1})) << "the first line is still there";
}

}  // namespace
