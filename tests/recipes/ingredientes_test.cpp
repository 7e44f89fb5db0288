/*
 * Drives the shipped and the personal ingredient catalogue windows of a started program with keys,
 * clicks and grid edits, and checks what reaches the tables. A typical test seeds "Personal.DBF"
 * through the shared server GDBPERSONAL, opens the window by its shortcut, edits cells, and
 * compares the record with what a separate open reads from disk. The window and the tests use the
 * same global servers, so a search or a direct GoTo moves the table for both. Three numberings
 * meet here: grid columns count from 1, model indexes from 0, and field positions follow the
 * table, so the edible fraction is column 5, index 4 and field 8.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "catalogue_fixture.h"
#include "data/lock_rule.h"
#include "data/lookup_lists.h"
#include "data/record_write.h"
#include "platform/grid/frozen_view.h"
#include "platform/grid/table_source.h"
#include "platform/rows/word_match.h"
#include "recipes/ingredientes.h"

namespace {

using xbase::DbServer;
using xbase::Value;

// Adds to the started program the two ways into the catalogue and the helpers that write and read
// personal records. Several tests count on "Personal.DBF" being empty at the start: one seeded
// record gives one row, and the next record appended is number 2.
class IngredientesTest : public CatalogueWindowTest {
protected:
    // Goes through the main window's shortcut and then reads the slot the main window keeps for
    // this catalogue. An empty slot or another window type gives null, so callers assert the
    // result before using it.
    INGREDIENTES* OpenShipped() {
        QTest::keyClick(m_main, Qt::Key_I, Qt::ControlModifier);
        return dynamic_cast<INGREDIENTES*>(Slot(m_main->OINGREDIENTES));
    }
    // Works as OpenShipped does, but through Ctrl+P and the slot OPINGREDIENTES. The two
    // catalogues have separate slots, though both hold the same window class.
    INGREDIENTES* OpenPersonal() {
        QTest::keyClick(m_main, Qt::Key_P, Qt::ControlModifier);
        return dynamic_cast<INGREDIENTES*>(Slot(m_main->OPINGREDIENTES));
    }
    // A personal ingredient written straight into "Personal.DBF"; returns its record.
    int64_t AddPersonal(const QString& name, const std::map<int, Value>& fields) {
        // Writes through the shared server, so GDBPERSONAL is left standing on the new record. The
        // keys of `fields` are field positions; 3 is the name and is put separately.
        DbServer& p = *GDBPERSONAL;
        EXPECT_TRUE(p.Append().ok());
        const int64_t rec = p.RecNo();
        EXPECT_TRUE(p.FieldPut(3, name).ok());
        for (const auto& [f, v] : fields) EXPECT_TRUE(p.FieldPut(f, v).ok()) << f;
        // Commit comes before Unlock so the values are written out while the record is still held.
        // Without the Unlock, a later lock on this record from another open or another process
        // would be refused.
        EXPECT_TRUE(p.Commit().ok());
        EXPECT_TRUE(p.Unlock().ok());
        return rec;
    }
    // Field `f` of record `rec` of "Personal.DBF" as a fresh open reads it from disk.
    Value OnDisk(int64_t rec, int f) {
        // A server of its own keeps GDBPERSONAL where it stands and cannot answer from values that
        // are only in the shared server's record buffer. A check made with it therefore proves
        // that the edit was really written.
        DbServer p(program().File(QStringLiteral("Personal.DBF")), DbServer::Share::kShared, true);
        EXPECT_TRUE(p.GoTo(rec));
        return p.FieldGet(f);
    }
    // A row number depends on the order in use, so tests ask for the row of a record instead of
    // assuming that rows follow record numbers.
    static int RowOf(grid::bBrowser* g, int64_t rec) { return g->tableSource()->RowOf(rec); }
};

// Fixes the layout of the shipped window: its table, row count, order and column mapping, and the
// fact that it takes no edits. The row count is that of the shipped table, so a change to that
// data changes the number expected here.
TEST_F(IngredientesTest, CtrlIShowsTheShippedCatalogueReadOnlyInNameOrder) {
    INGREDIENTES* w = OpenShipped();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral(u"Catálogo de Ingredientes"));
    EXPECT_FALSE(w->LACTUALIZABLE);
    EXPECT_FALSE(w->Control(QStringLiteral("NUEVO"))->isVisibleTo(w));
    EXPECT_FALSE(w->IsSystemCommandEnabled(gui::SystemCommand::kClose));
    grid::bBrowser* g = w->BRINGREDIENTES();
    ASSERT_EQ(g->ColumnCount(), 37);
    EXPECT_EQ(g->DbServer(), GDBINGRED.get());
    EXPECT_EQ(g->model()->rowCount(), 8789);
    EXPECT_EQ(GDBINGRED->OrderName(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(GDBPERSONAL->OrderName(), QStringLiteral("NOMBRE"));
    // Pairs of grid column and field position. The two drift apart because not every field has a
    // column, and the last column goes back to field 4, the one shown as a check box.
    const std::vector<std::pair<int, int>> fieldsOf{{1, 3}, {2, 5}, {7, 11}, {8, 13}, {16, 21},
                                                    {17, 23}, {18, 25}, {27, 34}, {28, 36},
                                                    {30, 38}, {31, 40}, {35, 44}, {36, 45},
                                                    {37, 4}};
    for (const auto& [column, field] : fieldsOf) {
        EXPECT_EQ(g->GetOpenColumn(column)->FieldPos(), field) << column;
    }
    EXPECT_EQ(g->GetOpenColumn(4)->Caption(), QStringLiteral("Peso\r\nUnitario"));
    // The heading and width lists have an index of their own, which is neither the column nor the
    // field: column 8 shows field 13 and takes its heading from entry 18, and column 35 shows
    // field 44 and uses entry 46.
    EXPECT_EQ(g->GetOpenColumn(8)->Caption(), GENCABEZADOS.at(18));
    EXPECT_EQ(g->GetOpenColumn(35)->Caption(), GENCABEZADOS.at(46));
    EXPECT_EQ(g->GetOpenColumn(35)->Width(), GANCHOS.at(46));
    EXPECT_TRUE(g->GetOpenColumn(37)->CheckBox());
    EXPECT_EQ(g->Freeze(), 1);

    // Edits are refused: no editor opens and the table keeps its value.
    const Value before = GDBINGRED->FieldGet(8);
    // Index 4 is column 5, the edible fraction, which is the field 8 read just above. Both F2 and
    // plain typing are tried, since either could open an editor in a grid that allows edits.
    g->setCurrentIndex(g->model()->index(0, 4));
    QTest::keyClick(g, Qt::Key_F2);
    QTest::keyClicks(g, QStringLiteral("5"));
    EXPECT_EQ(g->EditControl(), nullptr);
    // Puts the shared table on the grid's current record before reading, so the comparison is
    // about the row that received the keys.
    GDBINGRED->GoTo(g->CurrentRecNo());
    EXPECT_EQ(GDBINGRED->FieldGet(8), before);
}

// Checks the search box against a slow walk of the whole table, letter by letter, so that each
// partial text must already land on the right name.
TEST_F(IngredientesTest, TheSearchMovesToTheFirstNameAtOrAfterTheText) {
    INGREDIENTES* w = OpenShipped();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    auto* edit = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("BUSCAR")));
    ASSERT_NE(edit, nullptr);
    // The expected names from an independent walk of the table: the first name, as read
    // without regard to case and accents, that is not less than the text.
    DbServer t(program().File(GBASEINGRED), DbServer::Share::kShared, true);
    ASSERT_TRUE(t.SetOrder(QStringLiteral("Nombre")).ok());
    // Keeps the smallest folded name that is not below the folded text, looking at the whole table
    // instead of stopping at the first hit. The answer then does not rest on how the index sorts
    // accents. The strict comparison keeps the first of several names that fold alike. With no
    // name at or after the text, the result is a null string.
    auto firstAtOrAfter = [&t](const QString& text) {
        const QString wanted = grid::FoldForMatch(text.trimmed());
        QString best, bestFolded;
        for (t.GoTop(); !t.Eof(); t.Skip()) {
            const QString name = t.FieldGet(3).string();
            const QString folded = grid::FoldForMatch(name.trimmed());
            if (folded >= wanted && (best.isNull() || folded < bestFolded)) {
                best = name;
                bestFolded = folded;
            }
        }
        return best;
    };
    QString typed;
    // The mixed capitals make the search run for "m", "mA", "mAn" and "mAnz"; a search that
    // respected case would go astray on the second letter.
    for (QChar c : QStringLiteral("mAnz")) {
        typed += c;
        QTest::keyClicks(edit, QString(c));
        ASSERT_NE(g->CurrentRecNo(), 0) << typed.toStdString();
        EXPECT_EQ(GDBINGRED->FieldGet(3).string(), firstAtOrAfter(typed));
        // The grid's current row and the shared table must stand on the same record; moving just
        // one of them would leave the user looking at a different ingredient from the one the
        // table is on.
        EXPECT_EQ(g->tableSource()->RecNoAt(g->currentIndex().row()), GDBINGRED->RecNo());
    }
    // Blanks around the text do not count.
    w->SetBUSCAR(QStringLiteral("  Pera "));
    EXPECT_EQ(GDBINGRED->FieldGet(3).string(), firstAtOrAfter(QStringLiteral("Pera")));
    EXPECT_TRUE(GDBINGRED->FieldGet(3).string().startsWith(QStringLiteral("Pera")));
    // Case and accents do not count: "arroz" finds rice, "name" finds "Ñame".
    for (const auto& [text, name] : {std::pair{"arroz", "Arroz"}, std::pair{"name", "Ñame"},
                                     std::pair{"ÑAME", "Ñame"}}) {
        w->SetBUSCAR(QString::fromUtf8(text));
        EXPECT_TRUE(GDBINGRED->FieldGet(3).string().startsWith(QString::fromUtf8(name))) << text;
    }
}

// The personal window uses the same 37 columns as the shipped one but accepts edits and shows the
// NUEVO button. Picking the menu entry again must leave the same window in the slot, not replace
// it with a second one.
TEST_F(IngredientesTest, CtrlPShowsThePersonalCatalogueWithNuevo) {
    const int64_t rec = AddPersonal(QStringLiteral("Salsa de la casa"), {{2, 20005}});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral(u"Catálogo Personal de Ingredientes"));
    EXPECT_TRUE(w->LACTUALIZABLE);
    EXPECT_TRUE(w->Control(QStringLiteral("NUEVO"))->isVisibleTo(w));
    grid::bBrowser* g = w->BRINGREDIENTES();
    EXPECT_EQ(g->DbServer(), GDBPERSONAL.get());
    EXPECT_EQ(g->ColumnCount(), 37);
    EXPECT_EQ(g->model()->rowCount(), 1);
    EXPECT_EQ(g->tableSource()->RecNoAt(0), rec);
    EXPECT_TRUE(g->Editable());
    // A second pick shows the same window.
    QTest::keyClick(m_main, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(Slot(m_main->OPINGREDIENTES), w);
}

// Editing any factor must recompute the stored weights: field 9 is quantity times unit weight, and
// field 10 is field 9 times the edible fraction.
TEST_F(IngredientesTest, WeightsFollowTheUnitWeightQuantityAndEdibleFraction) {
    const int64_t rec = AddPersonal(QStringLiteral("Bolillo"),
                                    {{2, 20001}, {5, 2.0}, {7, 120.0}, {8, 0.85}});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    const int row = RowOf(g, rec);
    EditCell(g, row, 5, QStringLiteral("0.50"));  // edible fraction
    EXPECT_EQ(OnDisk(rec, 8), Value(0.5));
    // The seeded record has no field 9 or 10, so both come from this edit: 2 x 120 = 240, then 240
    // x 0.5 = 120.
    EXPECT_EQ(OnDisk(rec, 9), Value(240.0));
    EXPECT_EQ(OnDisk(rec, 10), Value(120.0));
    EditCell(g, row, 2, QStringLiteral("1.5"));  // quantity
    // Here 1.5 x 120 = 180 and 180 x 0.5 = 90. The second figure shows that the fraction stored by
    // the previous edit is used, not the seeded 0.85.
    EXPECT_EQ(OnDisk(rec, 9), Value(180.0));
    EXPECT_EQ(OnDisk(rec, 10), Value(90.0));
    EXPECT_EQ(g->model()->index(row, 1).data().toString(), QStringLiteral("1.5"));
    EXPECT_TRUE(notifier().entries().empty());
}

// Choosing a food group picks the nutrient that counts for it and works out the exchanges; a later
// edit of that nutrient must work them out again without the group being chosen anew.
TEST_F(IngredientesTest, ChoosingAGroupAndEditingItsNutrientSetTheExchanges) {
    const int64_t rec =
        AddPersonal(QStringLiteral("Avena casera"), {{2, 20001}, {19, 30.0}, {52, 1.5}});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    const int row = RowOf(g, rec);

    // The group column edits with a combo box of the food groups, the unit column with one
    // of the units.
    g->setFocus();
    // Index 35 is column 36, which shows field 45, the group. The editor is opened by hand instead
    // of through EditCell because its list of items is inspected before the edit ends.
    g->setCurrentIndex(g->model()->index(row, 35));
    QTest::keyClick(g, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(g->EditControl());
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, GGRUPOS);
    combo->setCurrentText(QStringLiteral("Cereal"));
    g->EditCommit();
    EXPECT_EQ(OnDisk(rec, 45).string().trimmed(), QStringLiteral("Cereal"));
    EXPECT_EQ(OnDisk(rec, 46).string().trimmed(), QStringLiteral("19"));
    // The nutrient's field number is stored as text with a blank in front. The trimmed comparison
    // above would not notice a missing blank, so the raw text is checked as well.
    EXPECT_TRUE(OnDisk(rec, 46).string().startsWith(QStringLiteral(" 19")));
    // Field 46 names field 19, so its 30 is copied to field 47. Field 48 holds the amount in one
    // exchange, 15, and 30 / 15 = 2 goes both to field 49 and to field 53, the group's own.
    EXPECT_EQ(OnDisk(rec, 47), Value(30.0));
    EXPECT_EQ(OnDisk(rec, 48), Value(15.0));
    EXPECT_EQ(OnDisk(rec, 49), Value(2.0));
    EXPECT_EQ(OnDisk(rec, 53), Value(2.0));
    EXPECT_EQ(OnDisk(rec, 52), Value(1.5));  // the other group's exchanges stay

    EditCell(g, row, 14, QStringLiteral("45"));  // carbohydrates, field 19
    EXPECT_EQ(OnDisk(rec, 19), Value(45.0));
    // The new nutrient value flows on by itself: 45 is copied to field 47, and 45 / 15 = 3
    // replaces the 2 in fields 49 and 53.
    EXPECT_EQ(OnDisk(rec, 47), Value(45.0));
    EXPECT_EQ(OnDisk(rec, 49), Value(3.0));
    EXPECT_EQ(OnDisk(rec, 53), Value(3.0));

    g->setCurrentIndex(g->model()->index(row, 2));
    QTest::keyClick(g, Qt::Key_F2);
    combo = qobject_cast<QComboBox*>(g->EditControl());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), GUNIDADES.size());
    combo->setCurrentText(QStringLiteral("pieza"));
    g->EditCommit();
    EXPECT_EQ(OnDisk(rec, 6).string().trimmed(), QStringLiteral("pieza"));
}

// A refusal must leave the whole record alone, not just the cell typed into. The 9000 case shows
// why: the number fits its own field, but the product 18000 does not fit field 9, so the check has
// to cover derived values before anything is written.
TEST_F(IngredientesTest, NumbersThatDoNotFitAreRefusedAndTheRecordKeepsItsValues) {
    const int64_t rec = AddPersonal(QStringLiteral("Jamón"),
                                    {{2, 20001}, {5, 2.0}, {7, 120.0}, {8, 0.85}, {9, 240.0}});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    const int row = RowOf(g, rec);
    struct Case {
        int column;
        const char* text;
    } cases[] = {
        {5, "123.5"},  // the edible fraction holds at most 9.99
        {4, "9000"},   // fits the unit weight, but 9000 x 2 does not fit the gross grams
        {2, "abc"},    // no number
    };
    // Notices are cleared for each case so that exactly one is counted per refusal. As no case may
    // change the record, all of them compare with the seeded values.
    for (const Case& c : cases) {
        notifier().clear();
        EditCell(g, row, c.column, QString::fromLatin1(c.text));
        EXPECT_EQ(notifier().entries().size(), 1u) << c.text;
        EXPECT_EQ(OnDisk(rec, 5), Value(2.0)) << c.text;
        EXPECT_EQ(OnDisk(rec, 7), Value(120.0)) << c.text;
        EXPECT_EQ(OnDisk(rec, 8), Value(0.85)) << c.text;
        EXPECT_EQ(OnDisk(rec, 9), Value(240.0)) << c.text;
    }
}

// The record to write is settled by the row being edited, not by where GDBPERSONAL happens to
// stand when the edit ends.
TEST_F(IngredientesTest, AnEditLandsInItsRowsRecordWhereverTheTableWasMoved) {
    const int64_t first = AddPersonal(QStringLiteral("Arroz rojo"), {{2, 20001}, {7, 10.0}});
    const int64_t second = AddPersonal(QStringLiteral("Frijol charro"), {{2, 20002}, {7, 20.0}});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    g->setFocus();
    // The edit is done step by step because the table has to be moved between the typing and the
    // commit, which EditCell does in one go.
    g->setCurrentIndex(g->model()->index(RowOf(g, first), 1));
    QTest::keyClick(g, Qt::Key_F2);
    auto* line = qobject_cast<QLineEdit*>(g->EditControl());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("3"));
    // Meanwhile another window (a recipe save, a search) moves the shared table.
    ASSERT_TRUE(GDBPERSONAL->GoTo(second));
    g->EditCommit();
    // The first record gets quantity 3 and 3 x 10 = 30. Had the write followed the table's
    // position, the second record would hold 3 and 60 instead.
    EXPECT_EQ(OnDisk(first, 5), Value(3.0));
    EXPECT_EQ(OnDisk(first, 9), Value(30.0));
    EXPECT_EQ(OnDisk(second, 5), Value(0.0));
    EXPECT_EQ(OnDisk(second, 9), Value(0.0));
}

// The new key comes from the counter NUMINGRED, not from the largest key in the table: a record
// with key 25000 exists, yet the new one gets 20001, and the counter then holds that same number.
TEST_F(IngredientesTest, NuevoAppendsTheNextKeyAndLetsGoOfTheRecord) {
    AddPersonal(QStringLiteral("Zanahoria rallada"), {{2, 25000}});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("NUEVO"))),
                      Qt::LeftButton);
    const int64_t rec = GDBPERSONAL->LastRec();
    EXPECT_EQ(rec, 2);
    EXPECT_EQ(OnDisk(rec, 2), Value(20001.0));
    {
        DbServer general(program().File(QStringLiteral("TalvenoraSA.DBF")),
                         DbServer::Share::kShared, true);
        EXPECT_EQ(general.FieldGet(QStringLiteral("NUMINGRED")), Value(20001.0));
    }
    EXPECT_EQ(g->CurrentRecNo(), rec);
    EXPECT_EQ(g->currentIndex().row(), g->model()->rowCount() - 1);  // last row, record order
    // An empty order name means record order. The new record has no name yet, so in name order it
    // would be the first row; in record order it is the last, where a new line is expected.
    EXPECT_EQ(GDBPERSONAL->OrderName(), QString());

    // The other process can take this lock only if NUEVO has released the record.
    // HoldInAnotherProcess fails the test if the lock is refused, so the call is itself the check.
    HoldInAnotherProcess(program().File(QStringLiteral("Personal.DBF")),
                         QStringLiteral("rlock:%1").arg(rec));
    ReleaseOtherProcess();

    // The next search is by name again: "" sorts before "Zanahoria".
    w->SetBUSCAR(QStringLiteral("Z"));
    // Back in name order, the nameless record 2 becomes row 0, while the search for "Z" puts the
    // table on record 1, "Zanahoria rallada".
    EXPECT_EQ(GDBPERSONAL->OrderName(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(g->tableSource()->RecNoAt(0), rec);
    EXPECT_EQ(GDBPERSONAL->RecNo(), 1);
}

// The pick list GNOMBRESING is refilled when the personal window ends, whichever way it ends, and
// the main window's slot must be empty so that the next pick opens a new window.
TEST_F(IngredientesTest, EveryEndRefillsThePickListsAndEmptiesTheSlot) {
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    w->NUEVO();
    EditCell(w->BRINGREDIENTES(), w->BRINGREDIENTES()->currentIndex().row(), 1,
             QStringLiteral("Aderezo verde"));
    // Writing the name does not touch the list yet; the refill belongs to the window's end. Names
    // in the list are padded to 70 characters, so looking for the bare name would not find it.
    EXPECT_FALSE(GNOMBRESING.contains(QStringLiteral("Aderezo verde").leftJustified(70)));
    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("CERRAR"))),
                      Qt::LeftButton);
    DrainEvents();
    EXPECT_EQ(m_main->OPINGREDIENTES, nullptr);
    EXPECT_TRUE(GNOMBRESING.contains(QStringLiteral("Aderezo verde").leftJustified(70)));

    // Ended another way (the window layer deletes its frame): the same, and it opens again.
    w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    w->NUEVO();
    EditCell(w->BRINGREDIENTES(), w->BRINGREDIENTES()->currentIndex().row(), 1,
             QStringLiteral("Mole de olla"));
    // After this line `w` must not be used; the next window comes from a fresh OpenPersonal.
    delete w->frame();
    DrainEvents();
    EXPECT_EQ(m_main->OPINGREDIENTES, nullptr);
    EXPECT_TRUE(GNOMBRESING.contains(QStringLiteral("Mole de olla").leftJustified(70)));
    ASSERT_NE(OpenPersonal(), nullptr);

    // The shipped catalogue's end reloads nothing.
    m_main->INGREDIENTES();
    auto* shipped = dynamic_cast<INGREDIENTES*>(Slot(m_main->OINGREDIENTES));
    ASSERT_NE(shipped, nullptr);
    // A marker that no table holds. If closing the shipped catalogue reloaded the list, the marker
    // would be gone.
    GNOMBRESING = QStringList{QStringLiteral("marca")};
    shipped->CERRAR();
    DrainEvents();
    EXPECT_EQ(m_main->OINGREDIENTES, nullptr);
    EXPECT_EQ(GNOMBRESING, QStringList{QStringLiteral("marca")});
    m_main->INGREDIENTES();
    EXPECT_NE(m_main->OINGREDIENTES, nullptr);
}

// Follows the keyboard path through a new row: name, quantity, unit and unit weight, with Tab
// writing each cell and opening the next. The name lies in the frozen view, a widget apart from
// the grid's scrolling part, so focus has to cross between the two in both directions.
TEST_F(IngredientesTest, NuevoThenANameTabAndAQuantityFillTheirOwnCells) {
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("NUEVO"))),
                      Qt::LeftButton);
    DrainEvents();
    const int64_t rec = GDBPERSONAL->LastRec();
    // The name cell of the new row is current, in the frozen column that shows it.
    EXPECT_EQ(g->currentIndex().column(), 0);
    EXPECT_EQ(g->CurrentRecNo(), rec);
    EXPECT_EQ(QApplication::focusWidget(), g->frozenView());

    // Typed as a cook types: the keys go wherever the focus is.
    const auto type = [](const QString& keys) {
        // The focused widget is looked up again for each letter because the first one can open an
        // editor, which then takes the focus. Sending all the letters to the first widget would
        // bypass that change.
        for (QChar c : keys) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            QTest::keyClicks(at, QString(c));
        }
    };
    const auto key = [](Qt::Key k) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, k);
    };
    type(QStringLiteral("Arroz de la casa"));
    key(Qt::Key_Tab);
    DrainEvents();
    // Tab wrote the name and opened the next cell, "Cantidad".
    ASSERT_NE(g->EditControl(), nullptr);
    EXPECT_EQ(g->currentIndex().column(), 1);
    type(QStringLiteral("2"));
    key(Qt::Key_Tab);
    DrainEvents();
    EXPECT_EQ(g->currentIndex().column(), 2);  // "Unidad"
    type(QStringLiteral("taza"));
    key(Qt::Key_Tab);
    type(QStringLiteral("185"));
    key(Qt::Key_Return);
    DrainEvents();
    EXPECT_EQ(OnDisk(rec, 3).string().trimmed(), QStringLiteral("Arroz de la casa"));
    EXPECT_EQ(OnDisk(rec, 5), Value(2.0));
    EXPECT_EQ(OnDisk(rec, 6).string().trimmed(), QStringLiteral("taza"));
    EXPECT_EQ(OnDisk(rec, 7), Value(185.0));

    // Shift+Tab from "Cantidad" goes back into the frozen name column.
    g->setCurrentIndex(g->model()->index(RowOf(g, rec), 1));
    QTest::keyClick(g, Qt::Key_F2);
    key(Qt::Key_Backtab);
    DrainEvents();
    EXPECT_EQ(g->currentIndex().column(), 0);
}

// Amounts below zero and units missing from the list are turned down with a message of their own,
// and the stored value stays.
TEST_F(IngredientesTest, NegativeAmountsAndUnitsOffTheListAreRefusedAndNotStored) {
    const int64_t rec = AddPersonal(QStringLiteral("Queso fresco"),
                                    {{2, 20005}, {5, 1}, {6, QStringLiteral("g")}, {11, 264},
                                     {13, 18}});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    struct Case {
        const char* name;
        int column, field;
        const char* text;
        const char* said;
    };
    // Each case names the grid column to type in and the field to read back; the two differ, as
    // with energy, which is column 7 and field 11.
    const Case cases[] = {
        {"energy", 7, 11, "-350", "no acepta números negativos"},
        {"protein", 8, 13, "-8", "no acepta números negativos"},
        {"quantity", 2, 5, "-1", "no acepta números negativos"},
        {"unit weight", 4, 7, "-185", "no acepta números negativos"},
        {"unit", 3, 6, "-7", "no es una unidad de la lista"},
    };
    for (const Case& c : cases) {
        program().notifier().clear();
        const Value before = OnDisk(rec, c.field);
        EditCell(g, RowOf(g, rec), c.column, QString::fromLatin1(c.text));
        DrainEvents();
        ASSERT_EQ(program().notifier().texts().size(), 1) << c.name;
        EXPECT_TRUE(program().notifier().texts()[0].contains(QString::fromUtf8(c.said)))
            << program().notifier().texts()[0].toStdString();
        EXPECT_EQ(OnDisk(rec, c.field), before) << c.name;
    }
    // A unit of the list in other capitals is stored as the list spells it.
    program().notifier().clear();
    EditCell(g, RowOf(g, rec), 3, QStringLiteral("KG"));
    EXPECT_TRUE(program().notifier().texts().isEmpty());
    // The match ignores capitals but the list's spelling is what gets stored, so "KG" becomes "Kg"
    // and one unit does not end up in the table in several spellings.
    EXPECT_EQ(OnDisk(rec, 6).string().trimmed(), QStringLiteral("Kg"));
}

// Closing the main window ends the open edit first. A refused value stops the close, and an
// accepted one is on disk once the window is gone.
TEST_F(IngredientesTest, TheCellBeingTypedIsWrittenWhenTheProgramEndsUnlessItIsRefused) {
    const int64_t rec = AddPersonal(QStringLiteral("Queso fresco"), {{2, 20005}, {11, 264}});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    // The window is deleted when the program ends, and the QPointer turns null at that moment; the
    // plain pointer m_main could not show it.
    QPointer<STANDARDSHELLWINDOW> main(m_main);
    // A refused text keeps the program open, with the cell's message.
    g->setCurrentIndex(g->model()->index(RowOf(g, rec), 6));
    // The editor is left open on purpose, with no commit, so that the close itself has to deal
    // with the text.
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_NE(g->EditControl(), nullptr);
    qobject_cast<QLineEdit*>(g->EditControl())->setText(QStringLiteral("-300"));
    main->close();
    DrainEvents();
    ASSERT_FALSE(main.isNull());
    ASSERT_EQ(program().notifier().texts().size(), 1);
    EXPECT_EQ(OnDisk(rec, 11), Value(264.0));
    // A good one is stored as leaving the cell stores it, and the program ends.
    g->setCurrentIndex(g->model()->index(RowOf(g, rec), 6));
    QTest::keyClick(g, Qt::Key_F2);
    qobject_cast<QLineEdit*>(g->EditControl())->setText(QStringLiteral("300"));
    main->close();
    DrainEvents();
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(OnDisk(rec, 11), Value(300.0));
}

// Every write of the personal catalogue goes by the one write path: a record another program
// holds, or changed after the grid showed it, is refused with a save's answer and nothing of
// either side is lost; once the record is free (or shown anew) the same edit lands.
TEST_F(IngredientesTest, ACellEditOfARecordHeldOrChangedElsewhereIsRefusedAndLosesNothing) {
    // The lock pause is replaced by one that returns at once, so being refused a held record costs
    // no waiting. The former pause is kept to be put back at the end.
    const LockPause saved = SetLockPause([](int) {});
    const int64_t rec = AddPersonal(QStringLiteral("Bolillo"),
                                    {{2, 20001}, {5, 2.0}, {7, 120.0}, {8, 0.85}, {9, 240.0}});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    const int row = RowOf(g, rec);
    struct Case {
        const char* name;
        bool held;  // another program holds the record's lock
        notify::Icon icon;
        QString message;
    } cases[] = {
        {"held", true, notify::Icon::kWarning,
         QStringLiteral(u"El registro está en uso; intente más tarde")},
        {"changed on disk", false, notify::Icon::kError, RecordChangedMessage()},
    };
    // The unit weight expected on disk, which changes when the other user writes. The held case
    // runs first, while it is still 120.
    double weight = 120.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)Shown(g);  // the grid has shown the record
        if (c.held) {
            HoldInAnotherProcess(program().File(QStringLiteral("Personal.DBF")),
                                 QStringLiteral("rlock:%1").arg(rec));
        } else {
            // Another user gives the bread a new unit weight meanwhile.
            DbServer other(program().File(QStringLiteral("Personal.DBF")),
                           DbServer::Share::kShared);
            weight = 130.0;
            // The lock is released again before the grid edit. Otherwise the edit would meet a
            // held record and get the warning of the first case instead of the message for a
            // changed one.
            ASSERT_TRUE(other.GoTo(rec) && other.RLock().ok());
            ASSERT_TRUE(other.FieldPut(7, Value(weight)).ok());
            ASSERT_TRUE(other.Unlock().ok());
        }
        notifier().clear();
        EditCell(g, row, 2, QStringLiteral("3"));  // quantity
        ASSERT_EQ(notifier().entries().size(), 1u);
        EXPECT_EQ(notifier().entries()[0].text, c.message);
        EXPECT_EQ(notifier().entries()[0].icon, c.icon);
        EXPECT_EQ(notifier().entries()[0].caption, w->Caption());
        EXPECT_EQ(OnDisk(rec, 5), Value(2.0));
        EXPECT_EQ(OnDisk(rec, 7), Value(weight));
        // Field 9 stays at 240 even after the other user's 130, because that write touched field 7
        // alone and the refused edit must not recompute anything.
        EXPECT_EQ(OnDisk(rec, 9), Value(240.0));
        // Freed here so that the next case can lock the record and the last edit can succeed.
        if (c.held) ReleaseOtherProcess();
        // The row shows the record as it is now.
        EXPECT_EQ(g->model()->index(row, 3).data().toString().toDouble(), weight);
    }
    notifier().clear();
    // The same edit now passes because the refusal made the row show the current record. The
    // weight is computed from what is on disk, 3 x 130 = 390, not from the 120 first shown.
    EditCell(g, row, 2, QStringLiteral("3"));
    EXPECT_TRUE(notifier().entries().empty());
    EXPECT_EQ(OnDisk(rec, 5), Value(3.0));
    EXPECT_EQ(OnDisk(rec, 9), Value(390.0));  // with the other user's weight
    SetLockPause(saved);
}

// NUEVO needs the counter record in "TalvenoraSA.DBF" to give out a key. With that record locked
// elsewhere it must stop before appending, or a record without a proper key would remain.
TEST_F(IngredientesTest, NuevoRefusedByAHeldCounterAddsNothingAndSaysSo) {
    const LockPause saved = SetLockPause([](int) {});
    INGREDIENTES* w = OpenPersonal();
    ASSERT_NE(w, nullptr);
    const int64_t before = GDBPERSONAL->LastRec();
    HoldInAnotherProcess(program().File(QStringLiteral("TalvenoraSA.DBF")),
                         QStringLiteral("rlock:1"));
    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("NUEVO"))),
                      Qt::LeftButton);
    ReleaseOtherProcess();
    ASSERT_EQ(notifier().entries().size(), 1u);
    EXPECT_EQ(notifier().entries()[0].icon, notify::Icon::kWarning);
    EXPECT_EQ(notifier().entries()[0].caption, w->Caption());
    EXPECT_TRUE(notifier().entries()[0].text.contains(QStringLiteral("en uso")));
    // A separate open counts the records on disk, so a record appended by the window and left
    // behind would show up here.
    DbServer fresh(program().File(QStringLiteral("Personal.DBF")), DbServer::Share::kShared,
                   true);
    EXPECT_EQ(fresh.LastRec(), before);
    SetLockPause(saved);
}

}  // namespace
