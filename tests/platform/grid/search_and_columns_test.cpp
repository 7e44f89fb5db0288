// What the list windows share on the grid: the search as the user types and the columns laid
// out from a table of looks.
#include <QLineEdit>

#include "grid_fixture.h"
#include "platform/grid/column_look.h"
#include "platform/grid/search_as_you_type.h"
#include "platform/gui/window_events.h"
#include "platform/rows/b_array_server.h"

namespace {

using grid_testing::GridWindow;

xbase::FieldList NameFields() {
    return {{QStringLiteral("NOMBRE"), 'C', 20, 0}, {QStringLiteral("CANT"), 'N', 8, 2}};
}

grid::Rows Names() {
    grid::Rows rows;
    for (const char* name : {"Pera", "Arroz", "Manzana", "Leche"}) {
        rows.push_back({xbase::Value(QString::fromLatin1(name)), xbase::Value(1)});
    }
    return rows;
}

// EDITCHANGE's arguments for a change of `edit`.
struct EditChange {
    explicit EditChange(QLineEdit& edit) { event.Control = &edit; }
    QVariantList args() const {
        return {QVariant::fromValue(static_cast<const gui::EditEvent*>(&event))};
    }
    gui::EditEvent event;
};

TEST(SearchAsYouType, TheSearchEditSeeksItsTrimmedTextAndTheListShowsWhereItStands) {
    GridWindow w;
    grid::bArrayServer rows(Names(), NameFields());
    ASSERT_TRUE(rows.SetOrder(QStringLiteral("NOMBRE")));
    w.grid->Use(&rows);
    QLineEdit search(&w.window);
    search.setObjectName(QStringLiteral("CBUSCAR"));
    QLineEdit other(&w.window);
    other.setObjectName(QStringLiteral("CNOMBRE"));

    const struct {
        QLineEdit* edit;
        const char* text;
        QString sought;  // what the seek was given; null when there was no seek
        int64_t recNo;   // the list's current row after the change
    } cases[] = {
        {&search, "  Man ", QStringLiteral("Man"), 3},
        {&search, "L", QStringLiteral("L"), 4},
        {&search, "B", QStringLiteral("B"), 4},  // past "Arroz": the first name not less
        {&other, "Arroz", QString(), 4},         // another edit seeks nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.edit->setText(QString::fromLatin1(c.text));
        QString sought;
        const auto seek = grid::SoftSeek(&rows);
        grid::SearchAsYouType(EditChange(*c.edit).args(), u"cbuscar", w.grid,
                              [&](const QString& text) {
                                  sought = text;
                                  seek(text);
                              });
        EXPECT_EQ(sought, c.sought);
        EXPECT_EQ(w.grid->CurrentRecNo(), c.recNo);
    }

    // No list, no server and no event are no fault.
    grid::SearchAsYouType(EditChange(search).args(), u"CBUSCAR", nullptr,
                          grid::SoftSeek(static_cast<grid::bArrayServer*>(nullptr)));
    grid::SearchAsYouType({}, u"CBUSCAR", w.grid, grid::SoftSeek(&rows));
}

// A list over a table in its name order, searched whatever the case and accents typed.
TEST(FoldedSearch, FindsNamesWhateverTheCaseAndAccentsTyped) {
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("Arroz blanco"),  QString::fromUtf8("Ñame cocido"),
                               QString::fromUtf8("arándano"),    QStringLiteral("Zanahoria"),
                               QStringLiteral("Queso fresco"),  QString::fromUtf8("Éclair"),
                               QStringLiteral("Arroz integral")};
    xbase::DbServer db(grid_testing::MakeNamesTable(dir.path(), names));
    ASSERT_TRUE(db.Used());
    GridWindow w;
    w.grid->Use(&db);
    grid::FoldedSearch search(w.grid);
    const struct {
        const char* typed;
        int64_t recNo;  // the record the server stands on after it
    } cases[] = {
        {"arroz", 1},           // the byte order would give "Ñame cocido"
        {"ARROZ I", 7},         // goes on from the last text
        {"a", 3},               // a new search: "arándano" comes first as it is read
        {"ar", 3},
        {"arr", 1},
        {"ARAN", 3},            // "arándano" in lower case, typed without its accent
        {"name", 2},            // "Ñame" typed with an n
        {"  ECL ", 6},          // "Éclair", trimmed
        {"p", 5},               // no name begins with it: the next one, "Queso fresco"
        {"zzz", 0},             // past every name: at the end, no row current
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(search.Seek(QString::fromUtf8(c.typed)));
        EXPECT_EQ(db.Eof() ? 0 : db.RecNo(), c.recNo);
        w.grid->Redraw();
        EXPECT_EQ(w.grid->CurrentRecNo(), c.recNo);
    }

    // A name added while the list is open is found by the next search.
    ASSERT_TRUE(db.Append().ok());
    ASSERT_TRUE(db.FieldPut(1, QString::fromUtf8("Ávila queso")).ok());
    ASSERT_TRUE(db.Commit().ok());
    w.grid->Refresh();
    EXPECT_TRUE(search.Seek(QStringLiteral("avila")));
    EXPECT_EQ(db.RecNo(), 8);
}

TEST(FoldedSearch, AnOrderOnAnExpressionFallsBackToTheSoftSeek) {
    QTemporaryDir dir;
    xbase::DbServer db(grid_testing::MakeNamesTable(
        dir.path(), {QStringLiteral("Pera"), QStringLiteral("Arroz"), QStringLiteral("Leche")}));
    ASSERT_TRUE(db.CreateOrder(QStringLiteral("MAYUS"), QStringLiteral("UPPER(NOMBRE)")).ok());
    GridWindow w;
    w.grid->Use(&db);
    grid::FoldedSearch search(w.grid);
    search.Seek(QStringLiteral("LE"));
    EXPECT_EQ(db.RecNo(), 3);
    // No table behind the list: nothing to search.
    grid::bArrayServer rows(Names(), NameFields());
    w.grid->Use(&rows);
    EXPECT_FALSE(grid::FoldedSearch(w.grid).Seek(QStringLiteral("arroz")));
}

TEST(ColumnLook, ColumnsAreAddedOrShapedAsTheirLooksSay) {
    GridWindow w;
    grid::bArrayServer rows(Names(), NameFields());
    const grid::ColumnLook looks[] = {
        {2, QStringLiteral("Cantidad"), 60, 3, true},
        {1, QStringLiteral("Nombre"), 150, 0, false},
    };
    EXPECT_EQ(grid::FieldsOf(looks), (std::vector<int>{2, 1}));

    w.grid->Use(&rows, {}, false);
    grid::AddColumns(*w.grid, looks);
    ASSERT_EQ(w.grid->ColumnCount(), 2);
    // The columns made from the fields (as binding to FieldsOf makes them), then shaped.
    GridWindow shaped;
    shaped.grid->Use(&rows, grid::FieldsOf(looks));
    const int ownAlignment = shaped.grid->GetOpenColumn(2)->Alignment();
    grid::ShapeColumns(*shaped.grid, looks);

    for (grid::bBrowser* g : {w.grid, shaped.grid}) {
        const grid::bDataColumn* quantity = g->GetOpenColumn(1);
        const grid::bDataColumn* name = g->GetOpenColumn(2);
        EXPECT_EQ(quantity->FieldPos(), 2);
        EXPECT_EQ(quantity->Caption(), QStringLiteral("Cantidad"));
        EXPECT_EQ(quantity->Width(), 60);
        EXPECT_EQ(quantity->Alignment(), 3);
        EXPECT_TRUE(quantity->Editable());
        EXPECT_EQ(name->FieldPos(), 1);
        EXPECT_EQ(name->Caption(), QStringLiteral("Nombre"));
        EXPECT_EQ(name->Width(), 150);
        EXPECT_FALSE(name->Editable());
    }
    // Alignment 0 leaves a column's own.
    EXPECT_EQ(shaped.grid->GetOpenColumn(2)->Alignment(), ownAlignment);
}

}  // namespace
