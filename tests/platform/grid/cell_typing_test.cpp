// Typing into a cell as a user does: keys go to whatever has the focus, the first one opens
// the cell's editor, the text typed replaces what the cell held.
#include <QComboBox>
#include <QLineEdit>

#include "grid_fixture.h"
#include "platform/grid/combo_editor.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"

namespace {

using grid_testing::ColumnOnDisk;
using grid_testing::GridWindow;
using grid_testing::MakeNamesTable;

// Each key to the widget with the focus, as the keyboard sends it.
void TypeAtFocus(const QString& text) {
    for (QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, ch.toLatin1());
    }
}

void EnterAtFocus() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

struct TypingCase {
    const char* name;
    bool frozenName;  // the name column frozen at the left, as the catalogues have it
    bool comboName;   // the window gives the name column a combo-box editor
    const char* typed;
};

class CellTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(CellTyping, TypedTextReplacesTheCellInTablesAndRows) {
    const TypingCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = MakeNamesTable(dir.path(), {QStringLiteral("pieza"), QString()});
    xbase::DbServer db(path, xbase::DbServer::Share::kShared);
    ASSERT_TRUE(db.SetOrder(0).ok());
    grid::bArrayServer rows({{xbase::Value(QStringLiteral("pieza"))}, {xbase::Value(QString())}},
                            {{QStringLiteral("NOMBRE"), 'C', 20, 0}});
    for (bool overTable : {true, false}) {
        SCOPED_TRACE(overTable ? "table" : "rows");
        GridWindow w;
        if (overTable) {
            w.grid->Use(&db, {1, 2}, true);
        } else {
            w.grid->Use(&rows, {1}, true);
        }
        w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
        if (c.frozenName) w.grid->SetFreeze(1);
        if (c.comboName) {
            QObject::connect(w.grid, &grid::bBrowser::cellEdit, [](grid::CellEditEvent* e) {
                if (e->EditMode != grid::CellEditEvent::kBeforeEdit) return;
                e->EditControl =
                    e->Control->EditCreate(e->EditCell.Column, e->EditCell.Row, e->EditCell.RecNo,
                                           QStringLiteral("COMBOBOX"), 256, 2);
                qobject_cast<grid::ComboEditor*>(e->EditControl)
                    ->FillUsing({QStringLiteral("pieza"), QStringLiteral("taza")});
            });
        }
        w.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        for (int row : {0, 1}) {
            // The user clicks the cell, in whichever view shows it, and types.
            QAbstractItemView* view = w.grid;
            if (c.frozenName) {
                for (auto* v : w.grid->findChildren<QTableView*>()) {
                    if (v->isVisible()) view = v;
                }
            }
            const QModelIndex cell = w.grid->model()->index(row, 0);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(cell).center());
            ASSERT_EQ(w.grid->currentIndex(), cell);
            TypeAtFocus(QString::fromUtf8(c.typed));
            ASSERT_TRUE(w.grid->IsEditing());
            EXPECT_EQ(grid::EditorText(w.grid->EditControl()), QString::fromUtf8(c.typed))
                << "row " << row;
            EnterAtFocus();
            EXPECT_FALSE(w.grid->IsEditing());
            EXPECT_EQ(w.Text(row, 0), QString::fromUtf8(c.typed)) << "row " << row;
        }
        w.grid->Use(static_cast<grid::RowSource*>(nullptr));
    }
    EXPECT_EQ(ColumnOnDisk(path, 1),
              (QStringList{QString::fromUtf8(c.typed), QString::fromUtf8(c.typed)}));
    EXPECT_EQ(rows.rows()[0][0].string().trimmed(), QString::fromUtf8(c.typed));
    EXPECT_EQ(rows.rows()[1][0].string().trimmed(), QString::fromUtf8(c.typed));
}

INSTANTIATE_TEST_SUITE_P(Grids, CellTyping,
                         ::testing::Values(TypingCase{"LineEditor", false, false, "Tortilla"},
                                           TypingCase{"FrozenLineEditor", true, false, "Tortilla"},
                                           TypingCase{"ComboEditor", false, true, "taza"},
                                           TypingCase{"FrozenComboEditor", true, true, "taza"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// F2 opens a cell's editor with its whole text selected, so what is typed replaces it, as in
// a spreadsheet; a click into the open editor then places the caret and the keys typed go in
// there, never after the old text.
class F2Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(F2Typing, TypedTextReplacesTheSelectedTextAndAClickPlacesTheCaret) {
    const TypingCase& c = GetParam();
    grid::bArrayServer rows({{xbase::Value(QStringLiteral("taza"))}},
                            {{QStringLiteral("NOMBRE"), 'C', 20, 0}});
    GridWindow w;
    w.grid->Use(&rows, {1}, true);
    w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    if (c.frozenName) w.grid->SetFreeze(1);
    if (c.comboName) {
        QObject::connect(w.grid, &grid::bBrowser::cellEdit, [](grid::CellEditEvent* e) {
            if (e->EditMode != grid::CellEditEvent::kBeforeEdit) return;
            e->EditControl = e->Control->EditCreate(e->EditCell.Column, e->EditCell.Row,
                                                    e->EditCell.RecNo, QStringLiteral("COMBOBOX"),
                                                    256, 2);
            qobject_cast<grid::ComboEditor*>(e->EditControl)
                ->FillUsing({QStringLiteral("kg"), QStringLiteral("taza")});
        });
    }
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.grid->setCurrentIndex(w.grid->model()->index(0, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    ASSERT_TRUE(w.grid->IsEditing());
    TypeAtFocus(QString::fromUtf8(c.typed));
    EXPECT_EQ(grid::EditorText(w.grid->EditControl()), QString::fromUtf8(c.typed));
    EnterAtFocus();
    EXPECT_FALSE(w.grid->IsEditing());
    EXPECT_EQ(w.Text(0, 0), QString::fromUtf8(c.typed));

    // Again, then a click at the start of the open editor's text and one key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    ASSERT_TRUE(w.grid->IsEditing());
    QWidget* editor = w.grid->EditControl();
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) line = combo->lineEdit();
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(2, line->height() / 2));
    TypeAtFocus(QStringLiteral("x"));
    EXPECT_EQ(grid::EditorText(editor), QStringLiteral("x") + QString::fromUtf8(c.typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    w.grid->Use(static_cast<grid::RowSource*>(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Grids, F2Typing,
                         ::testing::Values(TypingCase{"LineEditor", false, false, "kg"},
                                           TypingCase{"FrozenLineEditor", true, false, "kg"},
                                           TypingCase{"ComboEditor", false, true, "kg"},
                                           TypingCase{"FrozenComboEditor", true, true, "kg"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// In a grid the user types into, a column that takes nothing looks apart and answers a typed
// key with a message (its own note when it has one) in place of looking for a row by the
// key: the cell stays current and keeps its text, and no editor opens. A grid that is not
// edited at all keeps looking for rows by the key, as lists do.
TEST(ReadOnlyCells, AKeyTypedIntoACellThatTakesNothingIsRefusedWithAMessage) {
    struct Case {
        const char* name;
        bool frozen;
        const char* note;
    };
    const Case cases[] = {
        {"the grid's words", false, ""},
        {"the column's note", false, "Se calcula del precio."},
        {"a frozen column", true, "Se calcula del precio."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid::bArrayServer rows({{xbase::Value(QStringLiteral("taza")), xbase::Value(12.5)},
                                 {xbase::Value(QStringLiteral("kg")), xbase::Value(3.0)}},
                                {{QStringLiteral("NOMBRE"), 'C', 20, 0},
                                 {QStringLiteral("TOTAL"), 'N', 8, 2}});
        GridWindow w;
        // The locked column frozen at the left, as the price window's are, or beside the name.
        w.grid->Use(&rows, c.frozen ? std::vector<int>{2, 1} : std::vector<int>{1, 2}, true);
        w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
        const int locked = c.frozen ? 0 : 1;
        w.grid->GetOpenColumn(2 - locked)->SetCaption(QStringLiteral("Nombre"));
        grid::bDataColumn* total = w.grid->GetOpenColumn(locked + 1);
        total->SetCaption(QStringLiteral("Total"));
        total->SetEditable(false);
        total->SetReadOnlyNote(QString::fromUtf8(c.note));
        if (c.frozen) w.grid->SetFreeze(1);
        const int open = 1 - locked;
        w.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        notify::RecordingNotifier told;
        w.grid->setFocus();
        w.grid->setCurrentIndex(w.grid->model()->index(1, locked));
        TypeAtFocus(QStringLiteral("t"));
        QApplication::processEvents();
        EXPECT_FALSE(w.grid->IsEditing());
        ASSERT_EQ(told.texts().size(), 1);
        const QString expected = *c.note ? QString::fromUtf8(c.note)
                                         : QStringLiteral("The column Total cannot be typed into.");
        EXPECT_EQ(told.texts()[0], expected);
        EXPECT_EQ(w.grid->currentIndex(), w.grid->model()->index(1, locked));
        EXPECT_EQ(w.Text(1, locked), QStringLiteral("3.00"));
        EXPECT_TRUE(w.grid->model()->index(1, locked).data(Qt::BackgroundRole).isValid());
        EXPECT_FALSE(w.grid->model()->index(1, open).data(Qt::BackgroundRole).isValid());

        // Not edited at all, the grid finds the row whose name the key begins.
        w.grid->SetEditable(false);
        told.clear();
        w.grid->setFocus();
        w.grid->setCurrentIndex(w.grid->model()->index(1, open));
        QTest::keyClick(w.grid, 't');
        EXPECT_TRUE(told.texts().isEmpty());
        EXPECT_EQ(w.grid->currentIndex().row(), 0);
        EXPECT_FALSE(w.grid->model()->index(1, locked).data(Qt::BackgroundRole).isValid());
        w.grid->Use(static_cast<grid::RowSource*>(nullptr));
    }
}

}  // namespace
