#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>

#include "data/lookup_lists.h"
#include "data/shared_servers.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/grid_model.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "purchasing/core/price_row.h"
#include "purchasing/core/purchase_units.h"
#include "purchasing/pproveedores.h"
#include "purchasing/precios.h"
#include "grid_cell_typing.h"
#include "purchasing_tables.h"
#include "shell/datos_grales.h"
#include "shell/standard_shell_window.h"
#include "shell/unsaved_edits.h"
#include "started_program.h"

namespace pf = price_field;

namespace {

// A started program whose catalogue holds four foods, with suppliers (two of them with one
// short name), six price rows of the potato and a recipe that uses the rice.
class PreciosTest : public PurchasingTablesTest {
protected:
    void SetUp() override {
        PurchasingTablesTest::SetUp();
        AddIngredient(Catalogue(), 100, QStringLiteral("Arroz"), 1.0);
        AddIngredient(Catalogue(), 101, QStringLiteral("Papa"), 0, QStringLiteral("pieza"), 200,
                      0.8);
        AddIngredient(Catalogue(), 102, QStringLiteral("Leche"), 0, QStringLiteral("taza"), 240, 1);
        AddIngredient(Catalogue(), 103, QStringLiteral("Huevo"), 0, QStringLiteral("pieza"), 50,
                      0.9);
        SetField(Catalogue(), 101, 75, 5);   // the potato is bought from BETA
        SetField(Catalogue(), 103, 75, 99);  // a supplier that no longer exists
        m_program = std::make_unique<StartedProgram>(QDir::currentPath());
        m_program->Start();
        if (DATOSGRALES* general = m_program->app().firstStartWindow()) general->Destroy();
        DrainEvents();
        QApplication::setActiveWindow(m_program->shell());

        // The first start made the kept tables empty: the recipe and the prices go in now.
        AddRecipe(40001, QStringLiteral("Arroz rojo"), 2, 200, 2.00);
        AddLine(40001, 100, 400);
        AddSupplierRows();
        const std::pair<int, double> potato[] = {{7, 70}, {3, 30}, {5, 50},
                                                 {2, 20}, {6, 60}, {4, 40}};
        xbase::DbServer prices;
        ASSERT_TRUE(prices.Open(Prices()).ok());
        for (const auto& [supplier, price] : potato) {
            ASSERT_TRUE(prices.Append().ok());
            ASSERT_TRUE(prices.FieldPut(u"PRODUCTO", 101).ok());
            ASSERT_TRUE(prices.FieldPut(u"PROVEEDOR", supplier).ok());
            ASSERT_TRUE(prices.FieldPut(u"PRECIO", price).ok());
            ASSERT_TRUE(prices.FieldPut(u"UNIDAD_CMP", QStringLiteral("Kg")).ok());
            ASSERT_TRUE(prices.FieldPut(u"CANT_CMP", 1).ok());
        }
        ASSERT_TRUE(prices.Close().ok());
        FILLINGREDS();
    }
    void TearDown() override {
        m_program.reset();
        PurchasingTablesTest::TearDown();
    }

    static void SetField(const QString& file, double key, int pos, const xbase::Value& v) {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(file, xbase::DbServer::Share::kExclusive).ok());
        (void)t.SetOrder(0);
        for (bool ok = t.GoTop(); ok && !t.Eof(); ok = t.Skip()) {
            if (t.FieldGet(2).number() == key) {
                ASSERT_TRUE(t.FieldPut(pos, v).ok());
            }
        }
        ASSERT_TRUE(t.Close().ok());
    }
    // Suppliers 2 to 7 (2 and 4 share the short name "COCO"), the pick lists in number order
    // as the start leaves them.
    void AddSupplierRows() {
        const std::pair<int, const char*> rows[] = {{2, "COCO"}, {3, "ALFA"},  {4, "COCO"},
                                                    {5, "BETA"}, {6, "DELTA"}, {7, "ZETA"}};
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(TableFile(ProgramTable::kProveedores)).ok());
        for (const auto& [number, name] : rows) {
            ASSERT_TRUE(t.Append().ok());
            ASSERT_TRUE(t.FieldPut(u"NUMERO", number).ok());
            ASSERT_TRUE(t.FieldPut(u"NCorto", QString::fromLatin1(name)).ok());
            ASSERT_TRUE(t.Unlock().ok());
        }
        ASSERT_TRUE(t.Close().ok());
        GDBPROVEEDORES = OpenSharedTable(TableFile(ProgramTable::kProveedores), QStringLiteral("NUMERO")).value();
        LLENAPROVEEDORES();
    }

    PRECIOS* Open() {
        QTest::keyClick(m_program->shell(), Qt::Key_E, Qt::ControlModifier);
        DrainEvents();
        auto* w = dynamic_cast<PRECIOS*>(m_program->shell()->OPRECIOS.data());
        if (w) QApplication::setActiveWindow(w->window());
        return w;
    }

    // The grid row of ingredient `key`.
    static int RowOf(PRECIOS* w, qint64 key) {
        grid::bArrayServer* rows = w->rows();
        for (int r = 0; r < rows->RowCount(); ++r) {
            if (qint64(rows->rows()[size_t(rows->RecNoAt(r) - 1)][pf::kClave - 1].number()) ==
                key) {
                return r;
            }
        }
        ADD_FAILURE() << "no row for " << key;
        return -1;
    }
    static PriceRow Row(PRECIOS* w, qint64 key) {
        const int r = RowOf(w, key);
        return PriceRowFrom(w->rows()->rows()[size_t(w->rows()->RecNoAt(r) - 1)]);
    }
    static QString Cell(PRECIOS* w, qint64 key, int column) {
        grid::bBrowser* g = w->BRINGREDIENTES();
        const int r = RowOf(w, key);
        g->gridModel()->Prefetch(r, r);
        return g->model()->index(r, column - 1).data().toString();
    }
    // Opens the editor of open column `column` on the row of `key`.
    static QWidget* OpenEditor(PRECIOS* w, qint64 key, int column) {
        grid::bBrowser* g = w->BRINGREDIENTES();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(RowOf(w, key), column - 1));
        QTest::keyClick(g, Qt::Key_F2);
        return g->EditControl();
    }
    // Types `text` into the cell (a combo box takes it as typed text) and ends the edit.
    static void Type(PRECIOS* w, qint64 key, int column, const QString& text) {
        QWidget* editor = OpenEditor(w, key, column);
        ASSERT_NE(editor, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentText(text);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->selectAll();
            QTest::keyClicks(line, text);
        }
        w->BRINGREDIENTES()->EditCommit();
    }
    // Picks entry `index` of the supplier list with the arrow keys and ends the edit.
    static void Pick(PRECIOS* w, qint64 key, int column, int index) {
        auto* combo = qobject_cast<QComboBox*>(OpenEditor(w, key, column));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i <= index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
        w->BRINGREDIENTES()->EditCommit();
    }

    // Open columns of slot k: supplier, quantity, unit, price.
    static int SupplierColumn(int k) { return 8 + 4 * (k - 1); }
    static int QuantityColumn(int k) { return 9 + 4 * (k - 1); }
    static int UnitColumn(int k) { return 10 + 4 * (k - 1); }
    static int PriceColumn(int k) { return 11 + 4 * (k - 1); }

    std::unique_ptr<StartedProgram> m_program;
};

TEST_F(PreciosTest, TheGridShowsEveryIngredientInNameOrderWithItsFiveLowestSuppliers) {
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral("Precios"));
    grid::bBrowser* g = w->BRINGREDIENTES();
    ASSERT_EQ(g->ColumnCount(), 27);
    EXPECT_EQ(g->Freeze(), 7);
    QStringList captions;
    QList<int> widths;
    QList<int> fields;
    QList<bool> editable;
    for (int c = 1; c <= 27; ++c) {
        captions << g->GetOpenColumn(c)->Caption();
        widths << g->GetOpenColumn(c)->Width();
        fields << g->GetOpenColumn(c)->FieldPos();
        editable << g->GetOpenColumn(c)->Editable();
    }
    EXPECT_EQ(captions.mid(0, 12),
              (QStringList{QStringLiteral("Producto"), QStringLiteral("Unidad\r\nBase"),
                           QStringLiteral("Contenido"), QStringLiteral("Proveedor\r\nElegido"),
                           QStringLiteral("Cantidad"), QStringLiteral("Unidad"),
                           QStringLiteral("Precio"), QStringLiteral("Proveedor\r\n1"),
                           QStringLiteral("Cantidad"), QStringLiteral("Unidad"),
                           QStringLiteral("Precio"), QStringLiteral("Proveedor\r\n2")}));
    EXPECT_EQ(captions[23], QStringLiteral("Proveedor\r\n5"));
    EXPECT_EQ(widths.mid(0, 11), (QList<int>{270, 70, 60, 70, 60, 70, 65, 70, 60, 85, 65}));
    EXPECT_EQ(fields.mid(0, 11), (QList<int>{1, 3, 4, 35, 8, 7, 6, 36, 13, 12, 11}));
    EXPECT_EQ(fields.mid(23), (QList<int>{40, 33, 32, 31}));
    EXPECT_EQ(editable.mid(0, 8),
              (QList<bool>{false, false, true, true, false, false, false, true}));
    EXPECT_EQ(g->CaptionHeight(), 37);

    QStringList names;
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        g->gridModel()->Prefetch(r, r);
        names << g->model()->index(r, 0).data().toString();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Arroz"), QStringLiteral("Arroz rojo"),
                                  QStringLiteral("Huevo"), QStringLiteral("Leche"),
                                  QStringLiteral("Papa")}));
    const PriceRow potato = Row(w, 101);
    QList<qint64> suppliers;
    QStringList shortNames;
    for (const PriceSlot& s : potato.slots) {
        suppliers << s.supplier;
        shortNames << s.shortName.trimmed();
    }
    EXPECT_EQ(suppliers, (QList<qint64>{2, 3, 4, 5, 6}));
    EXPECT_EQ(shortNames,
              (QStringList{QStringLiteral("COCO"), QStringLiteral("ALFA"), QStringLiteral("COCO"),
                           QStringLiteral("BETA"), QStringLiteral("DELTA")}));
    EXPECT_EQ(potato.slots[1].price, 30);
    EXPECT_EQ(Cell(w, 101, 4), QStringLiteral("BETA"));
    EXPECT_EQ(Cell(w, 103, 4), QString());  // supplier 99 is in no list
    const PriceRow rice = Row(w, 100);
    for (const PriceSlot& s : rice.slots) {
        EXPECT_EQ(s.supplier, 0);
        EXPECT_EQ(s.unit, QStringLiteral(" "));
        EXPECT_EQ(s.price, 0);
    }
}

TEST_F(PreciosTest, EditingASlotComputesItsPricePer100gAndTheChosenColumnsFollowIt) {
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    // Slot 2 of the potato (ALFA): 2 Kg at 50, 80 % edible.
    Type(w, 101, QuantityColumn(2), QStringLiteral("2"));
    Type(w, 101, PriceColumn(2), QStringLiteral("50"));
    PriceRow potato = Row(w, 101);
    EXPECT_DOUBLE_EQ(potato.slots[1].per100, 3.125);
    EXPECT_TRUE(potato.modified);
    EXPECT_EQ(potato.price, 0);    // BETA is the chosen one, not ALFA
    EXPECT_EQ(potato.content, 0);  // no chosen purchase unit yet

    // Choosing ALFA (third in the list) copies its slot.
    Pick(w, 101, 4, 2);
    potato = Row(w, 101);
    EXPECT_EQ(potato.supplier, 3);
    EXPECT_EQ(potato.price, 50);
    EXPECT_EQ(potato.quantity, 2);
    EXPECT_EQ(potato.unit.trimmed(), QStringLiteral("Kg"));
    EXPECT_DOUBLE_EQ(potato.per100, 3.125);
    EXPECT_EQ(potato.content, 5);  // a kilo of 200 g pieces, filled after the edit
    EXPECT_EQ(Cell(w, 101, 7), QStringLiteral("50.00"));
    EXPECT_EQ(Cell(w, 101, 3), QStringLiteral("5.00"));

    // Now its slot's edits reach the chosen columns at once.
    Type(w, 101, PriceColumn(2), QStringLiteral("1,250.5"));  // grouping is dropped
    potato = Row(w, 101);
    EXPECT_EQ(potato.slots[1].price, 1250.5);
    EXPECT_EQ(potato.price, 1250.5);
    EXPECT_DOUBLE_EQ(potato.per100, 78.1563);
    Type(w, 101, UnitColumn(2), QStringLiteral("g"));
    potato = Row(w, 101);
    EXPECT_EQ(potato.unit, QStringLiteral("g"));
    EXPECT_DOUBLE_EQ(potato.per100, 78156.25);

    // A price too wide for its field is refused in the editor, with a message.
    m_program->notifier().clear();
    Type(w, 101, PriceColumn(2), QStringLiteral("12345678"));
    EXPECT_EQ(m_program->notifier().texts().size(), 1u);
    EXPECT_EQ(Row(w, 101).slots[1].price, 1250.5);
}

TEST_F(PreciosTest, SuppliersArePickedByTheirRowAndTypedByName) {
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    // The second "COCO" (supplier 4, fourth in the list) sits in the potato's slot 3.
    Pick(w, 101, 4, 3);
    PriceRow potato = Row(w, 101);
    EXPECT_EQ(potato.supplier, 4);
    EXPECT_EQ(potato.price, 40);
    // Typed, the name selects the first supplier that has it.
    Type(w, 101, 4, QStringLiteral("COCO    "));
    EXPECT_EQ(Row(w, 101).supplier, 2);
    EXPECT_EQ(Row(w, 101).price, 20);
    // A name that matches nobody is refused in its cell with a message: the supplier and its
    // name stay.
    m_program->notifier().clear();
    Type(w, 101, 4, QStringLiteral("NADIE"));
    EXPECT_EQ(Row(w, 101).supplier, 2);
    EXPECT_EQ(Cell(w, 101, 4), QStringLiteral("COCO"));
    ASSERT_EQ(m_program->notifier().texts().size(), 1);
    EXPECT_TRUE(m_program->notifier().texts()[0].contains(QStringLiteral("\"NADIE\"")));

    // The rice: slots 1 and 3 both ALFA (typed by its beginning), different prices.
    Type(w, 100, SupplierColumn(1), QStringLiteral("AL"));
    Type(w, 100, SupplierColumn(3), QStringLiteral("ALF"));
    Type(w, 100, QuantityColumn(1), QStringLiteral("1"));
    Type(w, 100, UnitColumn(1), QStringLiteral("Kg"));
    Type(w, 100, PriceColumn(1), QStringLiteral("15"));
    Type(w, 100, QuantityColumn(3), QStringLiteral("1"));
    Type(w, 100, UnitColumn(3), QStringLiteral("Kg"));
    Type(w, 100, PriceColumn(3), QStringLiteral("18"));
    Pick(w, 100, 4, 2);
    PriceRow rice = Row(w, 100);
    EXPECT_EQ(rice.slots[0].supplier, 3);
    EXPECT_EQ(rice.slots[2].supplier, 3);
    EXPECT_EQ(rice.price, 15);  // the lower slot
    EXPECT_DOUBLE_EQ(rice.per100, 1.5);
    EXPECT_EQ(rice.content, 1000);
    // Emptying a slot's supplier name changes nothing: the typed name stays too.
    EXPECT_EQ(Cell(w, 100, SupplierColumn(1)), QStringLiteral("AL"));
    Type(w, 100, SupplierColumn(1), QString());
    rice = Row(w, 100);
    EXPECT_EQ(rice.slots[0].supplier, 3);
    EXPECT_EQ(Cell(w, 100, SupplierColumn(1)), QStringLiteral("AL"));
}

TEST_F(PreciosTest, APriceOfAUnitThatCannotBeWeighedIsRefusedUntilItsContentIsGiven) {
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    // Eggs (pieces of 50 g, 90 % edible): 3 "lata" at 42.50, a tin whose eggs nobody said.
    Type(w, 103, QuantityColumn(1), QStringLiteral("3"));
    Type(w, 103, PriceColumn(1), QStringLiteral("42.5"));
    const PriceRow before = Row(w, 103);
    m_program->notifier().clear();
    Type(w, 103, UnitColumn(1), QStringLiteral("lata"));
    DrainEvents();
    EXPECT_EQ(m_program->notifier().texts(), QStringList{PurchaseUnitWeightMessage()});
    EXPECT_EQ(Cell(w, 103, UnitColumn(1)), QString());  // the cell keeps what it had
    EXPECT_EQ(Row(w, 103).slots[0].unit, before.slots[0].unit);
    EXPECT_EQ(Row(w, 103).slots[0].per100, before.slots[0].per100);

    // With its content (12 eggs a tin) the tin weighs 600 g: 42.50 over 3 × 600 × 0.9 g.
    m_program->notifier().clear();
    Type(w, 103, 3, QStringLiteral("12"));
    Type(w, 103, UnitColumn(1), QStringLiteral("lata"));
    EXPECT_EQ(m_program->notifier().texts(), QStringList());
    EXPECT_DOUBLE_EQ(Row(w, 103).slots[0].per100, 2.6235);
    // A new content weighs every priced slot again.
    Type(w, 103, 3, QStringLiteral("24"));
    EXPECT_DOUBLE_EQ(Row(w, 103).slots[0].per100, 1.3117);
    // A content taken away would leave the tin without weight: refused, the content stays.
    m_program->notifier().clear();
    Type(w, 103, 3, QStringLiteral("0"));
    DrainEvents();
    EXPECT_EQ(m_program->notifier().texts(), QStringList{PurchaseUnitWeightMessage()});
    EXPECT_EQ(Row(w, 103).content, 24);
    EXPECT_DOUBLE_EQ(Row(w, 103).slots[0].per100, 1.3117);

    // An empty slot belongs to supplier 0, like the row's chosen one: the price follows.
    Type(w, 102, PriceColumn(1), QStringLiteral("7"));
    EXPECT_EQ(Row(w, 102).price, 7);
    // Content 0 with "taza" and a chosen unit "litro": filled as stored, 4.17.
    Type(w, 102, UnitColumn(1), QStringLiteral("litro"));
    EXPECT_EQ(Row(w, 102).content, 4.17);

    // The rice, no supplier chosen, priced in its second slot: 2 Kg at 30. The chosen price
    // follows that slot, and keeps its price of 100 g when the content is typed.
    Type(w, 100, QuantityColumn(2), QStringLiteral("2"));
    Type(w, 100, UnitColumn(2), QStringLiteral("Kg"));
    Type(w, 100, PriceColumn(2), QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(Row(w, 100).per100, 1.5);
    Type(w, 100, 3, QStringLiteral("1000"));
    EXPECT_EQ(Row(w, 100).price, 30);
    EXPECT_DOUBLE_EQ(Row(w, 100).per100, 1.5);
}

// Every cell of the window either takes what is typed or says why not: the chosen
// supplier's quantity, unit and price (and the name and base unit) refuse a typed key with a
// message instead of letting it look for a row; a supplier's short name, shorter than its
// field, is found in "Proveedor Elegido" as in "Proveedor 1", typed, opened with F2 and
// entered, or tabbed through.
TEST_F(PreciosTest, CellsThatTakeNothingSaySoAndASupplierIsFoundByNameInEveryColumn) {
    {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(TableFile(ProgramTable::kProveedores)).ok());
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(u"NUMERO", 8).ok());
        ASSERT_TRUE(t.FieldPut(u"NCorto", QStringLiteral("Granos")).ok());
        ASSERT_TRUE(t.Close().ok());
        LLENAPROVEEDORES();
    }
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    const int rice = RowOf(w, 100);
    struct Locked {
        int column;
        const char* key;
        const char* said;  // a piece of the message
    };
    const Locked locked[] = {
        {1, "A", "Producto"},         {2, "k", "Unidad Base"},
        {5, "1", "proveedor elegido"}, {6, "K", "proveedor elegido"},
        {7, "3", "proveedor elegido"},
    };
    for (const Locked& c : locked) {
        SCOPED_TRACE(c.column);
        m_program->notifier().clear();
        const QString shown = Cell(w, 100, c.column);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(rice, c.column - 1));
        QTest::keyClicks(g, QString::fromLatin1(c.key));
        DrainEvents();
        ASSERT_EQ(m_program->notifier().texts().size(), 1);
        EXPECT_TRUE(m_program->notifier().texts()[0].contains(QString::fromUtf8(c.said)))
            << m_program->notifier().texts()[0].toStdString();
        EXPECT_EQ(g->EditControl(), nullptr);
        // The key looked for no row: the cell stays current and keeps its text.
        EXPECT_EQ(g->currentIndex().row(), rice);
        EXPECT_EQ(Cell(w, 100, c.column), shown);
        // They look apart from the cells that take typing.
        EXPECT_NE(g->model()->index(rice, c.column - 1).data(Qt::BackgroundRole),
                  g->model()->index(rice, 3 - 1).data(Qt::BackgroundRole));
    }
    EXPECT_FALSE(Row(w, 100).modified);

    // Granos quotes the rice: 1 Kg at 30, in slot 1, its name typed as the list shows it.
    m_program->notifier().clear();
    TypeCell(g, rice, SupplierColumn(1), QStringLiteral("Granos"));
    TypeCell(g, rice, QuantityColumn(1), QStringLiteral("1"));
    TypeCell(g, rice, UnitColumn(1), QStringLiteral("Kg"));
    TypeCell(g, rice, PriceColumn(1), QStringLiteral("30"));
    EXPECT_EQ(Row(w, 100).slots[0].supplier, 8);
    const char* typed[] = {"Granos", " Granos", "Granos  "};
    for (const char* name : typed) {
        SCOPED_TRACE(name);
        TypeCell(g, rice, 4, QString::fromLatin1(name));
        EXPECT_TRUE(m_program->notifier().texts().isEmpty())
            << m_program->notifier().texts().join(u'|').toStdString();
        const PriceRow row = Row(w, 100);
        EXPECT_EQ(row.supplier, 8);
        EXPECT_EQ(row.price, 30);
        EXPECT_EQ(row.unit.trimmed(), QStringLiteral("Kg"));
        EXPECT_EQ(row.quantity, 1);
        EXPECT_DOUBLE_EQ(row.per100, 3);
    }
    // F2 and Enter over the name the cell shows, and Tab through the row, keep it.
    g->setFocus();
    g->setCurrentIndex(g->model()->index(rice, 4 - 1));
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_NE(g->EditControl(), nullptr);
    QTest::keyClick(g->EditControl(), Qt::Key_Return);
    DrainEvents();
    g->setCurrentIndex(g->model()->index(rice, 3 - 1));
    QTest::keyClick(g, Qt::Key_F2);
    for (int column = 3; column <= 4; ++column) {
        ASSERT_NE(g->EditControl(), nullptr) << column;
        QTest::keyClick(g->EditControl(), Qt::Key_Tab);
        DrainEvents();
    }
    EXPECT_TRUE(m_program->notifier().texts().isEmpty())
        << m_program->notifier().texts().join(u'|').toStdString();
    EXPECT_EQ(Row(w, 100).supplier, 8);
    EXPECT_EQ(Cell(w, 100, 4), QStringLiteral("Granos"));
    EXPECT_EQ(g->currentIndex().column(), 5 - 1);
}

// A price per 100 g that an older save stored as the price itself, because the pack's content
// was not known when the price was typed, is worked out again when the window opens, once the
// content is there: the cook is told once which products, and the save stores it. A price
// whose unit still cannot be weighed, and one that truly is the price of 100 g, stay as stored.
TEST_F(PreciosTest, APricePer100gStoredAsThePriceIsMendedAtOpeningOnceThePackCanBeWeighed) {
    struct Stored {
        double key;
        const char* unit;
        double quantity, price, content;
    };
    const Stored stored[] = {
        {103, "paquete", 1, 36, 12},  // the eggs' pack: 12 of 50 g, 90 % eaten, said since
        {102, "lata", 1, 5, 0},       // the milk's tin: still no content
        {100, "g", 100, 10, 0},       // the rice: 10.00 for 100 g is its price of 100 g
    };
    {
        xbase::DbServer prices;
        ASSERT_TRUE(prices.Open(Prices()).ok());
        for (const Stored& r : stored) {
            ASSERT_TRUE(prices.Append().ok());
            ASSERT_TRUE(prices.FieldPut(u"PRODUCTO", r.key).ok());
            ASSERT_TRUE(prices.FieldPut(u"PROVEEDOR", 5).ok());
            ASSERT_TRUE(prices.FieldPut(u"UNIDAD_CMP", QString::fromLatin1(r.unit)).ok());
            ASSERT_TRUE(prices.FieldPut(u"CANT_CMP", r.quantity).ok());
            ASSERT_TRUE(prices.FieldPut(u"PRECIO", r.price).ok());
            ASSERT_TRUE(prices.FieldPut(u"PRECIO_100", r.price).ok());
        }
        ASSERT_TRUE(prices.Close().ok());
        // The program holds the catalogue: its records are written shared, each under its lock.
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(Catalogue()).ok());
        ASSERT_TRUE(t.SetOrder(0).ok());
        for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
            for (const Stored& r : stored) {
                if (t.FieldGet(2).number() != r.key) continue;
                const std::pair<int, xbase::Value> fields[] = {
                    {75, 5}, {76, r.price}, {77, QString::fromLatin1(r.unit)}, {78, r.quantity},
                    {79, r.price}, {80, r.content}};
                ASSERT_TRUE(t.RLock(t.RecNo()).ok());
                for (const auto& [pos, v] : fields) ASSERT_TRUE(t.FieldPut(pos, v).ok()) << pos;
                ASSERT_TRUE(t.Unlock().ok());
            }
        }
        ASSERT_TRUE(t.Close().ok());
        FILLINGREDS();
    }
    m_program->notifier().clear();
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(m_program->notifier().texts().size(), 1);
    const QString told = m_program->notifier().texts()[0];
    EXPECT_TRUE(told.contains(QStringLiteral("Huevo"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Leche"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Arroz"))) << told.toStdString();
    // 36.00 over 12 × 50 g × 0.9 eaten.
    const PriceRow eggs = Row(w, 103);
    EXPECT_TRUE(eggs.modified);
    EXPECT_DOUBLE_EQ(eggs.slots[0].per100, 6.6667);
    EXPECT_DOUBLE_EQ(eggs.per100, 6.6667);
    EXPECT_EQ(eggs.originalPer100, 36);
    EXPECT_FALSE(Row(w, 102).modified);
    EXPECT_EQ(Row(w, 102).slots[0].per100, 5);
    EXPECT_FALSE(Row(w, 100).modified);
    EXPECT_EQ(Row(w, 100).slots[0].per100, 10);

    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("GUARDAR"))),
                      Qt::LeftButton);
    DrainEvents();
    EXPECT_DOUBLE_EQ(Field(Prices(), u"PRODUCTO", 103, QStringLiteral("PRECIO_100")).number(),
                     6.6667);
    EXPECT_DOUBLE_EQ(Field(Catalogue(), u"Campo02", 103, 79).number(), 6.6667);
    EXPECT_EQ(Field(Prices(), u"PRODUCTO", 102, QStringLiteral("PRECIO_100")).number(), 5);
    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("CERRAR"))),
                      Qt::LeftButton);
    DrainEvents();
    // Mended once: the next opening has nothing to tell.
    m_program->notifier().clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(m_program->notifier().texts().isEmpty())
        << m_program->notifier().texts().join(u'|').toStdString();
}

TEST_F(PreciosTest, TheSearchMovesByName) {
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    grid::bBrowser* g = w->BRINGREDIENTES();
    auto current = [g] {
        const QModelIndex i = g->currentIndex();
        return i.isValid() ? g->model()->index(i.row(), 0).data().toString() : QString();
    };
    auto* edit = w->Control(QStringLiteral("BUSCAR"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Le"));
    EXPECT_EQ(current(), QStringLiteral("Leche"));
    w->SetBUSCAR(QStringLiteral("  Arroz r "));
    EXPECT_EQ(current(), QStringLiteral("Arroz rojo"));
    w->SetBUSCAR(QStringLiteral("J"));
    EXPECT_EQ(current(), QStringLiteral("Leche"));
}

TEST_F(PreciosTest, SavingWritesTheSlotsAndTheRecordAndReCostsTheRecipes) {
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    Type(w, 100, SupplierColumn(1), QStringLiteral("ALFA"));
    Type(w, 100, QuantityColumn(1), QStringLiteral("1"));
    Type(w, 100, UnitColumn(1), QStringLiteral("Kg"));
    Type(w, 100, PriceColumn(1), QStringLiteral("15"));
    Pick(w, 100, 4, 2);
    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("GUARDAR"))),
                      Qt::LeftButton);
    DrainEvents();
    EXPECT_EQ(m_program->notifier().texts(), QStringList());
    EXPECT_EQ(Field(Catalogue(), u"Campo02", 100, 75).number(), 3);
    EXPECT_EQ(Field(Catalogue(), u"Campo02", 100, 76).number(), 15);
    EXPECT_EQ(Field(Catalogue(), u"Campo02", 100, 77).string().trimmed(), QStringLiteral("Kg"));
    EXPECT_EQ(Field(Catalogue(), u"Campo02", 100, 79).number(), 1.5);
    EXPECT_EQ(Field(Catalogue(), u"Campo02", 100, 80).number(), 1000);
    EXPECT_EQ(Field(Prices(), u"PRODUCTO", 100, QStringLiteral("PRECIO")).number(), 15);
    EXPECT_EQ(MasterCost(40001), 3.00);
    EXPECT_EQ(PersonalField(40001, 79), 1.5);
    // The recipe's row shows its new cost, which is the base of its next change.
    const PriceRow recipe = Row(w, 40001);
    EXPECT_EQ(recipe.price, 3.00);
    EXPECT_EQ(recipe.per100, 1.5);
    EXPECT_EQ(recipe.originalPer100, 1.5);
    EXPECT_FALSE(Row(w, 100).modified);
    EXPECT_EQ(Row(w, 100).originalPer100, 1.5);

    // "&Terminar" saves, refreshes the pick lists and closes the tables.
    Type(w, 100, PriceColumn(1), QStringLiteral("20"));
    QPointer<PRECIOS> watch(w);
    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("CERRAR"))),
                      Qt::LeftButton);
    DrainEvents();
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(m_program->shell()->OPRECIOS.isNull());
    EXPECT_EQ(MasterCost(40001), 4.00);
    bool found = false;
    for (const IngredientRow& in : GINGREDIENTES) {
        if (in.key == 100) {
            found = true;
            EXPECT_EQ(in.price, 20);
            EXPECT_EQ(in.pricePer100g, 2.0);
        }
        if (in.key == 40001) {
            EXPECT_EQ(in.pricePer100g, 2.0);
        }
    }
    EXPECT_TRUE(found);
    xbase::DbServer exclusive;  // nothing holds the price table any more
    EXPECT_TRUE(exclusive.Open(Prices(), xbase::DbServer::Share::kExclusive).ok());
    (void)exclusive.Close();

    PRECIOS* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Row(again, 100).slots[0].price, 20);
    EXPECT_EQ(Cell(again, 100, SupplierColumn(1)), QStringLiteral("ALFA"));
}

TEST_F(PreciosTest, ASupplierSavedInProveedoresIsOfferedAtOnceAndItsPriceIsStored) {
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    // The supplier window saves "GAMMA" and stays open.
    m_program->shell()->PPROVEEDORES();
    DrainEvents();
    auto* suppliers = dynamic_cast<PPROVEEDORES*>(m_program->shell()->OPROVEEDORES.data());
    ASSERT_NE(suppliers, nullptr);
    QTest::mouseClick(qobject_cast<QPushButton*>(suppliers->Control(QStringLiteral("PNUEVO"))),
                      Qt::LeftButton);
    suppliers->SetControlValue(QStringLiteral("CNOMBRE_CORTO"), QStringLiteral("GAMMA"));
    QTest::mouseClick(qobject_cast<QPushButton*>(suppliers->Control(QStringLiteral("PACEPTAR"))),
                      Qt::LeftButton);
    DrainEvents();
    ASSERT_NE(m_program->shell()->OPROVEEDORES, nullptr);
    const double gamma = suppliers->ControlValue(QStringLiteral("CNUMPROVEEDOR")).toDouble();
    ASSERT_GT(gamma, 0);

    // The price window's supplier cells offer it, and typed it is taken.
    m_program->notifier().clear();
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(w, 100, SupplierColumn(1)));
    ASSERT_NE(combo, nullptr);
    EXPECT_GE(combo->findText(QStringLiteral("GAMMA"), Qt::MatchStartsWith), 0);
    w->BRINGREDIENTES()->EditCommit();
    Type(w, 100, SupplierColumn(1), QStringLiteral("GAMMA"));
    Type(w, 100, QuantityColumn(1), QStringLiteral("1"));
    Type(w, 100, UnitColumn(1), QStringLiteral("kg"));  // stored as the list spells it
    Type(w, 100, PriceColumn(1), QStringLiteral("30"));
    EXPECT_EQ(m_program->notifier().texts(), QStringList());
    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("GUARDAR"))),
                      Qt::LeftButton);
    DrainEvents();
    xbase::DbServer prices;
    ASSERT_TRUE(prices.Open(Prices(), xbase::DbServer::Share::kShared, true).ok());
    int stored = 0;
    for (int64_t r = 1; r <= prices.LastRec(); ++r) {
        prices.GoTo(r);
        if (prices.FieldGet(QStringView(u"PRODUCTO")).number() != 100) continue;
        ++stored;
        EXPECT_EQ(prices.FieldGet(QStringView(u"PROVEEDOR")).number(), gamma);
        EXPECT_EQ(prices.FieldGet(QStringView(u"PRECIO")).number(), 30);
        EXPECT_EQ(prices.FieldGet(QStringView(u"UNIDAD_CMP")).string().trimmed(),
                  QStringLiteral("Kg"));
    }
    EXPECT_EQ(stored, 1);
    (void)prices.Close();
}

TEST_F(PreciosTest, NegativeAmountsAndUnitsOffTheListAreRefusedInTheirCellsAndNotStored) {
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        int column;
        const char* text;
        const char* said;  // a piece of the message
    };
    const Case cases[] = {
        {"content", 3, "-5", "Contenido"},
        {"quantity", QuantityColumn(1), "-12", "Cantidad"},
        {"price", PriceColumn(1), "-3.50", "Precio"},
        {"unit", UnitColumn(1), "-7", "no es una unidad de la lista"},
        {"unit", UnitColumn(2), "caja", "no es una unidad de la lista"},
    };
    const PriceRow before = Row(w, 100);
    for (const Case& c : cases) {
        m_program->notifier().clear();
        const QString shown = Cell(w, 100, c.column);
        Type(w, 100, c.column, QString::fromLatin1(c.text));
        DrainEvents();
        ASSERT_EQ(m_program->notifier().texts().size(), 1) << c.name;
        EXPECT_TRUE(m_program->notifier().texts()[0].contains(QString::fromUtf8(c.said)))
            << m_program->notifier().texts()[0].toStdString();
        EXPECT_EQ(m_program->notifier().entries()[0].icon, notify::Icon::kError) << c.name;
        EXPECT_EQ(Cell(w, 100, c.column), shown) << c.name;
    }
    EXPECT_FALSE(Row(w, 100).modified);
    EXPECT_EQ(Row(w, 100).content, before.content);
    QTest::mouseClick(qobject_cast<QPushButton*>(w->Control(QStringLiteral("GUARDAR"))),
                      Qt::LeftButton);
    DrainEvents();
    xbase::DbServer prices;
    ASSERT_TRUE(prices.Open(Prices(), xbase::DbServer::Share::kShared, true).ok());
    for (int64_t r = 1; r <= prices.LastRec(); ++r) {
        prices.GoTo(r);
        EXPECT_NE(prices.FieldGet(QStringView(u"PRODUCTO")).number(), 100);
    }
    (void)prices.Close();
    EXPECT_EQ(Field(Catalogue(), u"Campo02", 100, 80).number(), before.content);
}

TEST_F(PreciosTest, EditedPricesAskBeforeTheProgramEnds) {
    PRECIOS* w = Open();
    ASSERT_NE(w, nullptr);
    Type(w, 100, SupplierColumn(1), QStringLiteral("ALFA"));
    Type(w, 100, QuantityColumn(1), QStringLiteral("1"));
    Type(w, 100, UnitColumn(1), QStringLiteral("Kg"));
    Type(w, 100, PriceColumn(1), QStringLiteral("15"));
    QPointer<STANDARDSHELLWINDOW> main(m_program->shell());
    m_program->notifier().clear();
    m_program->notifier().ScriptAnswer(notify::Answer::kCancel);
    main->close();
    DrainEvents();
    ASSERT_FALSE(main.isNull());
    EXPECT_EQ(m_program->notifier().texts(), QStringList{SaveEditsQuestion()});
    EXPECT_TRUE(Row(w, 100).modified);
    m_program->notifier().ScriptAnswer(notify::Answer::kYes);
    main->close();
    DrainEvents();
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(Field(Prices(), u"PRODUCTO", 100, QStringLiteral("PRECIO")).number(), 15);
}

}  // namespace
