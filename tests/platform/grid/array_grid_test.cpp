// Editable grids over in-memory rows: cell-edit events, combo editors, frozen columns.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "grid_fixture.h"
#include "platform/grid/combo_editor.h"
#include "platform/grid/frozen_view.h"
#include "platform/grid/grid_registration.h"
#include "platform/gui/control_kinds.h"
#include "platform/gui/dialog_template.h"
#include "platform/rows/b_array_server.h"

namespace {

using grid::bArrayServer;
using grid::CellEditEvent;
using grid_testing::GridWindow;
using xbase::Value;

// Ingredient lines: name, quantity text, quantity, unit, net grams.
xbase::FieldList LineFields() {
    // AddColumn, FieldGet and FieldPut count these fields from 1, so 5 is PesoNeto. The values in
    // rows() count from 0, where the same field has index 4.
    return {{QStringLiteral("Ingred"), 'C', 30, 0},
            {QStringLiteral("CantCar"), 'C', 10, 0},
            {QStringLiteral("Cantidad"), 'N', 8, 3},
            {QStringLiteral("Unidad"), 'C', 16, 0},
            {QStringLiteral("PesoNeto"), 'N', 10, 3},
            {QStringLiteral("Descrip"), 'M', 10, 0}};
}

// Each row starts with no values at all. The tests use this: a row whose size is still 0 has never
// been written to.
grid::Rows BlankLines(int n) { return grid::Rows(size_t(n)); }

class ArrayGrid : public ::testing::Test {
protected:
    // The grid shows fields 1, 2, 4 and 5 as view columns 0 to 3, and Cantidad has no column. So
    // index(row, 2) in a test is Unidad, which is rows()[row][3].
    ArrayGrid() : m_rows(BlankLines(20), LineFields()) {
        m_w.grid->Use(&m_rows, {}, false);
        m_w.grid->AddColumn(1, QStringLiteral("Ingrediente"))->SetWidth(150);
        m_w.grid->AddColumn(2, QStringLiteral("Cantidad"))->SetWidth(60);
        m_w.grid->AddColumn(4, QStringLiteral("Unidad"))->SetWidth(80);
        auto* net = m_w.grid->AddColumn(5, QStringLiteral("Peso Neto (g)"));
        net->SetWidth(80);
        net->SetEditable(false);
        m_w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
        m_w.grid->Recalculate();
        m_w.grid->setFocus();
        // The handler runs directly inside the grid's signal. That lets it put an editor into the
        // event, or write other fields, before the grid continues with the edit.
        QObject::connect(m_w.grid, &grid::bBrowser::cellEdit,
                         [this](CellEditEvent* e) { OnCellEdit(e); });
    }

    // As the recipe window does: a unit list for "Unidad", and mode 3 on "CantCar" turns
    // the text into the quantity and the grams.
    void OnCellEdit(CellEditEvent* e) {
        // The sequence of modes is what the tests compare: 1, 5, 3 for an edit that is written and
        // 1, 5 for one that is dropped.
        m_modes.push_back(e->EditMode);
        const QString field = e->Control->GetOpenColumn(e->EditCell.Column)->FieldName();
        if (e->EditMode == CellEditEvent::kBeforeEdit && field == QLatin1String("Unidad")) {
            auto* combo = static_cast<grid::ComboEditor*>(
                e->Control->EditCreate(e->EditCell.Column, e->EditCell.Row, e->EditCell.RecNo,
                                       QStringLiteral("COMBOBOX"), 256, 2));
            e->EditControl = combo;
            // EditCreate can return null, and the cast keeps it null, so the list is filled only
            // when there is an editor. m_units is read each time an editor opens, so a test can
            // change the units beforehand.
            if (combo) combo->FillUsing(m_units);
        }
        if (e->EditMode == CellEditEvent::kEditEnded && field == QLatin1String("CantCar")) {
            m_seenText = e->EditText();
            // The row still holds the old text: the grid writes the value after this event.
            m_oldText = m_rows.FieldGet(2).string();
            const double q = m_seenText.toDouble();
            ASSERT_TRUE(m_rows.FieldPut(QStringLiteral("Cantidad"), Value(q)).ok());
            ASSERT_TRUE(m_rows.FieldPut(QStringLiteral("PesoNeto"), Value(q * 15)).ok());
        }
    }

    QStringList m_units = {QStringLiteral("g"), QStringLiteral("taza"), QStringLiteral("vaso")};
    bArrayServer m_rows;
    std::vector<int> m_modes;
    QString m_seenText;
    QString m_oldText;
    // Last: the grid ends first, and an edit it still has open ends into the members above.
    GridWindow m_w;
};

// Typing 2.5 makes the handler store 2.5 as the quantity and 2.5 × 15 = 37.5 as the grams, shown
// as 37.500 with the field's three decimals. The typed text itself is stored after the handler
// returns, which is why the handler still saw an empty old value.
TEST_F(ArrayGrid, ModeThreeSeesTheEditorTextAndItsWritesShow) {
    // Third row, CantCar column. Typing opens the editor because the fixture turned automatic
    // editing on.
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(2, 1));
    m_w.Type(QStringLiteral("2.5"));
    m_w.Enter();
    EXPECT_EQ(m_modes, (std::vector<int>{1, 5, 3}));
    EXPECT_EQ(m_seenText, QStringLiteral("2.5"));
    EXPECT_EQ(m_oldText, QString());
    EXPECT_EQ(m_w.Text(2, 1), QStringLiteral("2.5"));
    EXPECT_EQ(m_w.Text(2, 3), QStringLiteral("37.500"));
    EXPECT_EQ(m_rows.rows()[2][1], Value(QStringLiteral("2.5")));
    EXPECT_EQ(m_rows.rows()[2][2], Value(2.5));
    EXPECT_EQ(m_rows.rows()[1].size(), 0u);  // the other rows are untouched
}

TEST_F(ArrayGrid, AComboEditorOffersItsListAndTakesThePick) {
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 2));
    QTest::keyClick(m_w.grid, Qt::Key_F2);
    auto* combo = qobject_cast<grid::ComboEditor*>(m_w.grid->EditControl());
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"g", "taza", "vaso"}));
    // Index 1 of g, taza, vaso is taza. The pick reaches the row only with the Enter that follows.
    combo->setCurrentIndex(1);
    m_w.Enter();
    EXPECT_EQ(m_rows.rows()[0][3], Value(QStringLiteral("taza")));
    // Text typed into the combo is taken as well.
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(1, 2));
    m_w.Type(QStringLiteral("pizca"));
    m_w.Enter();
    // "pizca" is not among the units, so the list offers values without limiting them.
    EXPECT_EQ(m_rows.rows()[1][3], Value(QStringLiteral("pizca")));
}

TEST_F(ArrayGrid, AComboEditorShowsItsLongestItemWholeInANarrowColumn) {
    const QString longest = QStringLiteral("cucharada sopera grande colmada");
    // Has to be set before F2, since the handler fills the combo when the editor opens.
    m_units = {QStringLiteral("g"), longest, QStringLiteral("taza")};
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 2));
    QTest::keyClick(m_w.grid, Qt::Key_F2);
    auto* combo = qobject_cast<grid::ComboEditor*>(m_w.grid->EditControl());
    ASSERT_NE(combo, nullptr);
    // Lets pending layout and resize events run, so that the widths below are the final ones.
    QApplication::processEvents();
    // The column is 80 pixels wide; the editor's own field shows the longest item whole.
    EXPECT_GT(combo->width(), 80);
    EXPECT_GE(combo->lineEdit()->width(), combo->lineEdit()->fontMetrics().horizontalAdvance(longest));
    EXPECT_GE(combo->view()->minimumWidth(), combo->fontMetrics().horizontalAdvance(longest));
}

// One Return must both take the offered word and end the edit. If it only closed the list, the
// user would have to press Enter again, and IsEditing() would still be true here.
TEST_F(ArrayGrid, OneEnterPicksFromTheOfferedListAndEndsTheEdit) {
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 2));
    m_w.Type(QStringLiteral("va"));
    auto* combo = qobject_cast<grid::ComboEditor*>(m_w.grid->EditControl());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->Offered(), QStringList{QStringLiteral("vaso")});
    // The keys go to the completer's popup, which receives the keyboard while it is open. Down
    // selects the single offer, and Return takes it.
    QWidget* list = combo->WordCompleter()->popup();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    // Two rounds, because handling the first events may queue more, and the edit should be over
    // once those have run as well.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(m_w.grid->IsEditing());
    EXPECT_EQ(m_rows.rows()[0][3], Value(QStringLiteral("vaso")));
    EXPECT_EQ(m_modes, (std::vector<int>{1, 5, 3}));
}

TEST_F(ArrayGrid, ACellWhoseTextItsColumnCutsShowsItWholeAsItsTip) {
    // FieldPut writes into the current row, so the server is moved to record 1 first, which is
    // view row 0.
    m_rows.GoTo(1);
    const QString name = QStringLiteral("Arroz blanco de grano largo, p");  // wider than 150 px
    ASSERT_TRUE(m_rows.FieldPut(1, Value(name)).ok());
    ASSERT_TRUE(m_rows.FieldPut(2, Value(QStringLiteral("1"))).ok());
    m_w.grid->Refresh();
    QApplication::processEvents();
    // Sends the help event straight to the viewport, so no mouse has to rest over the cell and no
    // delay has to pass. An empty result stands for no visible tip.
    const auto tipAt = [this](int row, int column) {
        const QRect cell = m_w.grid->visualRect(m_w.grid->model()->index(row, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        m_w.grid->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(m_w.grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Qt has one tip for the whole application. The cell that must show none is asked first, while
    // no earlier tip can still be on screen.
    EXPECT_EQ(tipAt(0, 1), QString());  // "1" fits its column
    EXPECT_EQ(tipAt(0, 0), name);
}

TEST_F(ArrayGrid, AReadOnlyColumnOpensNoEditor) {
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 3));
    m_w.Type(QStringLiteral("5"));
    EXPECT_FALSE(m_w.grid->IsEditing());
    // Not even the event before the edit may arrive: the column is refused before the handler
    // could supply an editor.
    EXPECT_TRUE(m_modes.empty());
}

TEST_F(ArrayGrid, EscapeDropsTheEditWithoutModeThree) {
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 1));
    m_w.Type(QStringLiteral("9"));
    QTest::keyClick(m_w.grid->EditControl(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(m_modes, (std::vector<int>{1, 5}));
    // The row is still without values, so opening and dropping an editor does not even fill a
    // blank row with defaults.
    EXPECT_EQ(m_rows.rows()[0].size(), 0u);
}

// The commit starts at the server, not at the grid. The grid has to hear of it and write its open
// editor first, or "Sal" would be missing from the rows the caller believes are complete.
TEST_F(ArrayGrid, TheServersCommitWritesTheOpenEdit) {
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(4, 0));
    m_w.Type(QStringLiteral("Sal"));
    ASSERT_TRUE(m_w.grid->IsEditing());
    ASSERT_TRUE(m_rows.Commit().ok());
    EXPECT_FALSE(m_w.grid->IsEditing());
    EXPECT_EQ(m_rows.rows()[4][0], Value(QStringLiteral("Sal")));
}

TEST_F(ArrayGrid, AFrozenColumnStaysWhileScrollingSideways) {
    m_w.grid->SetFreeze(1);
    // Eight columns of 120 pixels add 960 to the 370 of the fixture's four, so the columns are too
    // wide for the view and there is something to scroll.
    for (int i = 0; i < 8; ++i) m_w.grid->AddColumn(5, QStringLiteral("Extra"))->SetWidth(120);
    m_w.grid->Recalculate();
    QApplication::processEvents();
    grid::FrozenView* frozen = m_w.grid->frozenView();
    ASSERT_TRUE(frozen->isVisible());
    const QRect before = frozen->visualRect(frozen->model()->index(0, 0));
    // The position is taken in window coordinates as well, since the cell could keep its place
    // inside the frozen view while that view itself moved.
    const QPoint frozenAt = frozen->mapTo(&m_w.window, QPoint(0, 0));
    const int secondBefore = m_w.grid->columnViewportPosition(1);
    m_w.grid->horizontalScrollBar()->setValue(m_w.grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LT(m_w.grid->columnViewportPosition(1), secondBefore);  // the rest moved
    EXPECT_EQ(frozen->visualRect(frozen->model()->index(0, 0)), before);
    EXPECT_EQ(frozen->mapTo(&m_w.window, QPoint(0, 0)), frozenAt);
    EXPECT_TRUE(m_w.grid->isColumnHidden(0));  // shown once, in the frozen part
    // Rows scroll together.
    m_w.grid->verticalScrollBar()->setValue(5);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 5);
    // A click in the frozen part makes its row current, and typing there edits it.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                      frozen->visualRect(frozen->model()->index(6, 0)).center());
    // View row 6 is record 7, because records count from 1. The key strokes after this go to the
    // main grid and must still edit the clicked cell in the frozen column.
    EXPECT_EQ(m_w.grid->CurrentRecNo(), 7);
    m_w.Type(QStringLiteral("Ajo"));
    m_w.Enter();
    EXPECT_EQ(m_rows.rows()[6][0], Value(QStringLiteral("Ajo")));
}

TEST_F(ArrayGrid, CaptionsTakeTwoLinesAndTheCaptionHeight) {
    // GetOpenColumn counts from 1, so its column 4 is section 3 of the header. The caption's \r\n
    // must reach Qt as a single \n.
    m_w.grid->GetOpenColumn(4)->SetCaption(QStringLiteral("Peso Neto\r\n(g)"));
    m_w.grid->SetCaptionHeight(57);
    m_w.grid->Recalculate();
    EXPECT_EQ(m_w.grid->horizontalHeader()->height(), 57);
    EXPECT_EQ(m_w.grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Peso Neto\n(g)"));
}

TEST_F(ArrayGrid, MemoCellsEditInAWrappedMultiLineEditor) {
    // Drops the fixture's four columns, so the memo field added next is view column 0.
    m_w.grid->RemoveColumns();
    m_w.grid->AddColumn(6, QStringLiteral("Descripción"))->SetWidth(200);
    m_w.grid->EnableRowHeightVariable(true);
    m_w.grid->WordBreakInMemo(true);
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 0));
    QTest::keyClick(m_w.grid, Qt::Key_F2);
    auto* memo = qobject_cast<QPlainTextEdit*>(m_w.grid->EditControl());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    memo->setPlainText(QStringLiteral("Lavar.\nPicar fino."));
    // Ends the edit by a call instead of a key, since Return in a QPlainTextEdit normally starts a
    // new line.
    m_w.grid->EditCommit();
    EXPECT_EQ(m_rows.rows()[0][5], Value(QStringLiteral("Lavar.\nPicar fino.")));
    EXPECT_EQ(m_modes, (std::vector<int>{1, 5, 3}));
}

// By name the order is Ajo (record 2), Mango (3), Pera (1). Searching for "Man" accepts the
// beginning of a name and finds Mango, so the record number is 3 while the view row is 1. The
// order changes what the grid shows, not the record numbers.
TEST_F(ArrayGrid, ASearchOnTheArraysOrderMovesTheCurrentRow) {
    m_rows.Use({{Value(QStringLiteral("Pera"))}, {Value(QStringLiteral("Ajo"))}, {Value(QStringLiteral("Mango"))}});
    ASSERT_TRUE(m_rows.SetOrder(QStringLiteral("Ingred")));
    m_w.grid->Refresh();
    EXPECT_EQ(m_w.Text(0, 0), QStringLiteral("Ajo"));
    m_rows.Seek(Value(QStringLiteral("Man")), true);
    // The server moved without the grid's doing, and the grid is asked to redraw before its
    // current row is compared with the server's.
    m_w.grid->Redraw();
    EXPECT_EQ(m_w.grid->CurrentRecNo(), 3);
    EXPECT_EQ(m_w.grid->currentIndex().row(), 1);
}

TEST(GridLook, ViewStylesPicturesAndCheckBoxesShowInTheCells) {
    // Declared before the grid so that it is destroyed after it, as the grid keeps using the rows
    // it was given.
    bArrayServer rows({{Value(12.4), Value(true)}},
                      {{QStringLiteral("Pct"), 'N', 5, 1}, {QStringLiteral("Agua"), 'L', 1, 0}});
    grid::bBrowser g;
    g.Use(&rows);
    // CaptionView() and DataView() give a style to change, which takes effect when it is set
    // again. Alignment 3 comes out centred and 1 left.
    grid::bViewStyle caption = g.CaptionView();
    caption.alignment = 3;
    g.SetCaptionView(caption);
    grid::bViewStyle data = g.DataView();
    data.alignment = 3;
    data.gridLines = false;
    data.foreground = Qt::darkBlue;
    g.SetDataView(data);
    g.GetOpenColumn(1)->SetPicture(QStringLiteral("999%"));
    g.GetOpenColumn(2)->SetCheckBox(true);
    // A column's own alignment wins over the one in the data view, so this column is left-aligned
    // while the first stays centred.
    g.GetOpenColumn(2)->SetAlignment(1);
    QAbstractItemModel* m = g.model();
    // The picture has three digit places and a literal percent sign: 12.4 loses its decimal and is
    // padded on the left to " 12%".
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral(" 12%"));
    EXPECT_EQ(m->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(m->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(m->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // A check-box column gives no display text, so the logical value is not written beside its
    // box.
    EXPECT_TRUE(m->index(0, 1).data().isNull());
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkBlue));
    EXPECT_FALSE(g.showGrid());
    // Clicking the box of an editable check-box column writes the logical value.
    EXPECT_TRUE(m->setData(m->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(rows.rows()[0][1], Value(false));
    // Fitting a column to its content gives room for its caption and its field.
    g.GetOpenColumn(1)->SetCaption(QStringLiteral("Porcentaje de energía"));
    g.GetOpenColumn(1)->SetWidth(grid::bDataColumn::kFitToContent);
    g.Recalculate();
    EXPECT_EQ(g.columnWidth(0), g.ContentWidth(*g.GetOpenColumn(1)));
    // The lower bound is just the longest word of the caption, so it holds whether or not the
    // caption is broken into lines.
    EXPECT_GT(g.columnWidth(0), QFontMetrics(g.CaptionView().font).horizontalAdvance(QStringLiteral("Porcentaje")));
}

TEST(GridControlKind, TemplatesMakeGridsByKindName) {
    // Must run before CreateControl, which finds the grid class by the kind name "BBROWSER" in the
    // template.
    grid::RegisterControlKinds();
    QWidget canvas;
    const gui::ControlTemplate spec{102, "BBROWSER", "BRINGREDIENTES", "", 6, 5, 540, 294};
    QWidget* w = gui::CreateControl(spec, &canvas);
    EXPECT_NE(qobject_cast<grid::bBrowser*>(w), nullptr);
}

}  // namespace
