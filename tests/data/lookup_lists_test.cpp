/*
 * Exercises the global lists of ingredients, categories and suppliers, and the shared table
 * servers behind them. ABREBD opens the servers into globals, FILLINGREDS fills the ingredient and
 * category lists, and CIERRABD empties the server globals again. Suppliers work differently: the
 * caller opens their server in the order it wants and LLENAPROVEEDORES uses it up. Problems come
 * back to the caller as Notices, so several tests also check that the notifier stayed silent.
 * Lists and servers outlive a single test, which is why some tests set or restore globals
 * themselves.
 */
#include <gtest/gtest.h>

#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/startup_checks.h"
#include "data/table_builders.h"
#include "data_folder_fixture.h"
#include "constant_expression.h"
#include "table_rows.h"

namespace {

using table_rows::Append;

class LookupLists : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Hides records marked as deleted, as SET DELETED ON does in xBase. The ingredient list
        // test needs this to see its deleted row left out.
        xbase::DbServer::SetDeleted(true);
        CopyShipped();
        // A catalogue of our own, written out of name order.
        ASSERT_TRUE(BuildTable(TableLayoutOf(ProgramTable::kTlIngredSA)).ok());
        // Record order is Zanahoria, Arroz, Manzana, while name order is Arroz, Manzana,
        // Zanahoria, so a list left in record order would show. The rows fill different fields
        // with distinct values, so a column read into the wrong member shows as well.
        Append(TableFile(ProgramTable::kTlIngredSA), {{{"Campo02", 3},
                                                       {"Campo03", QStringLiteral("Zanahoria")},
                                                       {"Campo06", QStringLiteral("pieza")},
                                                       {"Campo07", 61}},
                                                      {{"Campo02", 1},
                                                       {"Campo03", QStringLiteral("Arroz")},
                                                       {"Campo79", 0.25},
                                                       {"Campo80", 4}},
                                                      {{"Campo02", 2},
                                                       {"Campo03", QStringLiteral("Manzana")},
                                                       {"Campo75", 5},
                                                       {"Campo77", QStringLiteral("Kg")}}});
        RunStartupChecks();
        // Zeta becomes record 1, Alfa record 2 and Sopa record 3, so record order differs from
        // both name order and number order.
        Append(TableFile(ProgramTable::kPersonal),
               {{{"Campo02", 20002}, {"Campo03", QStringLiteral("Zeta")}},
                {{"Campo02", 20001}, {"Campo03", QStringLiteral("Alfa")}},
                {{"Campo02", 40001},
                 {"Campo03", QStringLiteral("Sopa")},
                 {"Campo06", QString::fromUtf8("porción")}}});
    }
};

// Character fields have a fixed width and the lists keep their trailing blanks, so names are
// trimmed before they are compared with short literals.
QStringList Trimmed(const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << n.trimmed();
    return out;
}

TEST_F(LookupLists, IngredientListHoldsTheCatalogueByNameThenPersonalInRecordOrder) {
    {  // a deleted personal ingredient stays out of the list
        // Exclusive use lets the record be deleted without a record lock. The server must be
        // closed again before ABREBD opens the same table.
        xbase::DbServer p(TableFile(ProgramTable::kPersonal), xbase::DbServer::Share::kExclusive);
        ASSERT_TRUE(p.GoTo(1));
        ASSERT_TRUE(p.Delete().ok());
        ASSERT_TRUE(p.Close().ok());
    }
    ABREBD();
    FILLINGREDS();

    EXPECT_EQ(Trimmed(GNOMBRESING).join(QLatin1Char(',')).toStdString(),
              "Arroz,Manzana,Zanahoria,Alfa,Sopa");
    ASSERT_EQ(GINGREDIENTES.size(), 5);
    for (int i = 0; i < GINGREDIENTES.size(); ++i) {
        // The two lists run in parallel: one index must give the same ingredient in both.
        EXPECT_EQ(GINGREDIENTES[i].name, GNOMBRESING[i]);
    }
    EXPECT_EQ(GINGREDIENTES[0].name.size(), 70);  // as stored, blanks and all
    // Index 0 is Arroz, the second record written: key 1 comes from Campo02, 0.25 from Campo79 and
    // 4 from Campo80. Index 1 is Manzana and index 2 Zanahoria.
    EXPECT_EQ(GINGREDIENTES[0].key, 1);
    EXPECT_EQ(GINGREDIENTES[0].pricePer100g, 0.25);
    EXPECT_EQ(GINGREDIENTES[0].content, 4);
    EXPECT_EQ(GINGREDIENTES[1].supplier, 5);
    EXPECT_EQ(GINGREDIENTES[1].purchaseUnit.trimmed(), QStringLiteral("Kg"));
    EXPECT_EQ(GINGREDIENTES[2].baseUnit.trimmed(), QStringLiteral("pieza"));
    EXPECT_EQ(GINGREDIENTES[2].unitWeight, 61);
    // Personal rows follow the three catalogue rows. With Zeta deleted, Alfa is index 3 and Sopa
    // index 4.
    EXPECT_EQ(GINGREDIENTES[4].key, 40001);

    EXPECT_EQ(GUNIDADES, UnitList());
    EXPECT_EQ(GGRUPOS, FoodGroupList());
    EXPECT_EQ(GEQUIVALENTES, ExchangeGroupList());
    // The shared servers keep their place and order.
    EXPECT_EQ(GDBPERSONAL->RecNo(), 2);  // the first visible record in record order
}

TEST_F(LookupLists, CategoriesComeFromTheSharedServerInRecordOrder) {
    ABREBD();
    FILLINGREDS();
    ASSERT_GE(GCATEGORIAS.size(), 8);
    EXPECT_EQ(GCATEGORIAS[0].description.trimmed(), QStringLiteral("Sopas"));
    EXPECT_EQ(GCATEGORIAS[0].number, 1);
    // Filling the list walks the shared server to its end and leaves it there, so code that reads
    // this server afterwards has to position it first.
    EXPECT_TRUE(GDBCATEGORIAS->Eof());
    EXPECT_EQ(GETCATEGORIA(2).trimmed(), QStringLiteral("Cremas"));
    // A number that no category has gives an empty string, not an error.
    EXPECT_EQ(GETCATEGORIA(999), QString());
}

TEST_F(LookupLists, CategoryWindowHoldingTheTableKeepsTheList) {
    ABREBD();
    FILLINGREDS();
    const QList<CategoryRow> before = GCATEGORIAS;
    (void)GDBCATEGORIAS->Close();
    // The shared server has to go first, since the exclusive open below would fail while it still
    // held the table.
    GDBCATEGORIAS.reset();
    xbase::DbServer exclusive(TableFile(ProgramTable::kRecCateg),
                              xbase::DbServer::Share::kExclusive);
    ASSERT_TRUE(exclusive.Used());
    EXPECT_TRUE(FILLINGREDS().empty());
    EXPECT_EQ(GCATEGORIAS.size(), before.size());
    // Three catalogue rows and three personal ones. The second call rebuilds the list; had it
    // appended, there would be 12.
    EXPECT_EQ(GNOMBRESING.size(), 6);
    EXPECT_TRUE(m_notifier.entries().empty());
}

TEST_F(LookupLists, SupplierListsFollowTheServerOrderAndCloseIt) {
    // The table already holds supplier 1, so the new rows 3, 4 and 2 become records 2 to 4, out of
    // both number and name order.
    Append(TableFile(ProgramTable::kProveedores),
           {{{"NUMERO", 3}, {"NCORTO", QStringLiteral("Abarrote")}},
            {{"NUMERO", 4}, {"NCORTO", QStringLiteral("Dulces")}},
            {{"NUMERO", 2}, {"NCORTO", QStringLiteral("Carnes")}}});
    // As the start-up opens it: by number, whatever the record order.
    GDBPROVEEDORES = OpenSharedTable(TableFile(ProgramTable::kProveedores), QStringLiteral("NUMERO")).value();
    ASSERT_TRUE(GDBPROVEEDORES);
    LLENAPROVEEDORES();
    // The fill closes the server and empties the global, so each new fill needs a fresh
    // OpenSharedTable.
    EXPECT_FALSE(GDBPROVEEDORES);
    ASSERT_EQ(GPROVEEDORES.size(), 4);
    EXPECT_EQ(GPROVEEDORES[0].number, 1);
    EXPECT_EQ(GPROVEEDORES[0].shortName, QString::fromUtf8("*Omisión"));  // C 8, full
    // Numbers 1, 2, 3, 4 give *Omisión, Carnes, Abarrote, Dulces; record order would have put
    // Carnes last.
    EXPECT_EQ(Trimmed(GNOMBRESPROV).join(QLatin1Char(',')),
              QString::fromUtf8("*Omisión,Carnes,Abarrote,Dulces"));
    EXPECT_EQ(GPROVEEDORES[1].number, 2);

    // As the supplier window opens it: by short name.
    GDBPROVEEDORES = OpenSharedTable(TableFile(ProgramTable::kProveedores), QStringLiteral("NOMBRE")).value();
    LLENAPROVEEDORES();
    // The asterisk sorts before the letters, so *Omisión stays first under this order too.
    EXPECT_EQ(Trimmed(GNOMBRESPROV).join(QLatin1Char(',')),
              QString::fromUtf8("*Omisión,Abarrote,Carnes,Dulces"));

    // No server open: the lists stay as they are.
    LLENAPROVEEDORES();
    EXPECT_EQ(GPROVEEDORES.size(), 4);

    // A tag the bag does not hold is named in the answer; nobody is told here.
    const auto opened = OpenSharedTable(TableFile(ProgramTable::kProveedores), QStringLiteral("NOSUCH"));
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.status().message().contains(TableFile(ProgramTable::kProveedores)));
    EXPECT_TRUE(m_notifier.entries().empty());
}

TEST_F(LookupLists, SharedServersOpenInRecordOrderOnTheirFirstRecord) {
    // ABREBD opens the catalogue whose file name this global holds, so it must be set before the
    // call.
    GBASEINGRED = TableFile(ProgramTable::kTlIngredSA);
    ABREBD();
    ASSERT_TRUE(GDBGENERAL && GDBINGRED && GDBPERSONAL && GDBCATEGORIAS);
    EXPECT_EQ(GDBINGRED->RecNo(), 1);
    // Zanahoria is last by name but first by record, which shows that no index order is active.
    EXPECT_EQ(GDBINGRED->FieldGet(3).string().trimmed(), QStringLiteral("Zanahoria"));
    EXPECT_EQ(GDBPERSONAL->FieldGet(3).string().trimmed(), QStringLiteral("Zeta"));
    ASSERT_TRUE(GDBPERSONAL->Skip());
    EXPECT_EQ(GDBPERSONAL->RecNo(), 2);

    // The category window holds its table: CIERRABD passes over the empty global.
    (void)GDBCATEGORIAS->Close();
    GDBCATEGORIAS.reset();
    EXPECT_TRUE(CIERRABD().empty());
    EXPECT_FALSE(GDBGENERAL || GDBINGRED || GDBPERSONAL || GDBCATEGORIAS);
    EXPECT_TRUE(m_notifier.entries().empty());
}

TEST_F(LookupLists, CatalogueOpensUnderTheNameTheGlobalHolds) {
    ASSERT_TRUE(QFile::copy(path(TableFile(ProgramTable::kTlIngredSA)),
                            path(QStringLiteral("OtroCat.dbf"))));
    // This result is not asserted; the check on GDBINGRED below decides whether the copy can be
    // opened.
    QFile::copy(path(IndexFile(ProgramTable::kTlIngredSA)), path(QStringLiteral("OtroCat.cdx")));
    // With the original gone, a server that opens can only have used the name in the global.
    ASSERT_TRUE(QFile::remove(path(TableFile(ProgramTable::kTlIngredSA))));
    GBASEINGRED = QStringLiteral("OtroCat.dbf");
    ABREBD();
    // Restored before the assertions, because a failing ASSERT leaves the test at once and later
    // tests would inherit the other name.
    GBASEINGRED = TableFile(ProgramTable::kTlIngredSA);
    ASSERT_TRUE(GDBINGRED);
    EXPECT_TRUE(GDBINGRED->FileName().endsWith(QStringLiteral("OtroCat.dbf")));
}

TEST_F(LookupLists, TableThatCannotBeOpenedIsNamedAndTheOthersOpen) {
    // A single byte is far shorter than a DBF header, so the file exists but cannot be opened as a
    // table.
    testing_support::WriteFileBytes(path(TableFile(ProgramTable::kRecCateg)), QByteArray("\x03", 1));
    const Notices told = ABREBD();
    EXPECT_TRUE(GDBGENERAL && GDBINGRED && GDBPERSONAL);
    EXPECT_FALSE(GDBCATEGORIAS);
    EXPECT_TRUE(m_notifier.entries().empty()) << "the main window shows it";
    ASSERT_EQ(told.all().size(), 1u);
    EXPECT_TRUE(told.all()[0].text.contains(TableFile(ProgramTable::kRecCateg)));
    EXPECT_EQ(told.all()[0].icon, notify::Icon::kError);
}

TEST(LookupListsFixed, HeadersAreSetOnce) {
    DEFENCABEZADOS();
    EXPECT_EQ(GENCABEZADOS, NutrientGridCaptions());
    EXPECT_EQ(GANCHOS, NutrientGridWidths());
}

// Expressions of report files call GETCATEGORIA by name.
TEST(LookupListsFixed, GetCategoriaIsCallableFromExpressions) {
    // The list is assigned directly, so this test needs neither a data folder nor an open server.
    GCATEGORIAS = {{QStringLiteral("Sopas"), 1}, {QStringLiteral("Postres"), 9}};
    RegisterLookupFunctions();
    struct Case {
        const char* text;
        const char* result;
    };
    // The lower-case call shows that function names ignore case. Number 4 is in no row and gives
    // an empty string.
    for (const Case& c : {Case{"GETCATEGORIA(9)", "Postres"}, Case{"getcategoria(1)", "Sopas"},
                          Case{"GETCATEGORIA(4)", ""}}) {
        EXPECT_EQ(testing_support::EvaluateConstant(QString::fromLatin1(c.text)).string(),
                  QString::fromLatin1(c.result))
            << c.text;
    }
    // The list is global, so these two rows would otherwise still be there for later tests in the
    // same process.
    GCATEGORIAS.clear();
}

}  // namespace
