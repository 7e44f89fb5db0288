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
