// The life of a cell editor: Enter ends the edit by a call that runs later, and the editor
// may be closed before it runs (another cell clicked, the open edit written, the grid bound
// anew, the window gone) with deferred deletes drained first. None of it may crash, write
// twice or reach Qt with an editor its view no longer has.
#include <functional>
#include <memory>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/grid/b_browser.h"
#include "platform/grid/combo_editor.h"
#include "platform/rows/b_array_server.h"

namespace {

using grid::CellEditEvent;
using xbase::Value;

// Qt's warnings while a case runs.
QStringList g_warnings;
void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // The offscreen platform cannot raise a popup (the combo's list of names offered as the
    // user types) nor give it the keyboard; it says so, and that is no fault of the grid.
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (type == QtWarningMsg) g_warnings << text;
}

// Two editable columns as the recipe lines have them: a text and a unit picked from a combo
// the CELLEDIT handler makes in mode 1.
struct LinesGrid {
    LinesGrid()
        : rows(grid::Rows(5), {{QStringLiteral("Ingred"), 'C', 20, 0},
                               {QStringLiteral("Unidad"), 'C', 10, 0}}),
          window(std::make_unique<QWidget>()),
          grid(new grid::bBrowser(window.get())) {
        window->resize(400, 240);
        grid->setGeometry(0, 0, 400, 240);
        grid->Use(&rows, {}, false);
        grid->AddColumn(1, QStringLiteral("Ingrediente"))->SetWidth(150);
        grid->AddColumn(2, QStringLiteral("Unidad"))->SetWidth(100);
        grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
        QObject::connect(grid, &grid::bBrowser::cellEdit, [this](CellEditEvent* e) {
            if (e->EditMode == CellEditEvent::kEditEnded) ++ended;
            if (e->EditMode != CellEditEvent::kBeforeEdit || e->EditCell.Column != 2) return;
            e->EditControl = e->Control->EditCreate(e->EditCell.Column, e->EditCell.Row,
                                                    e->EditCell.RecNo,
                                                    QStringLiteral("COMBOBOX"), 256, 2);
            if (auto* combo = qobject_cast<grid::ComboEditor*>(e->EditControl)) {
                combo->FillUsing({QStringLiteral("g"), QStringLiteral("taza")});
            }
        });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        grid->setFocus();
    }
    // Opens the editor of (row, column) by typing `text` into it.
    void Type(int row, int column, const QString& text) {
        grid->setCurrentIndex(grid->model()->index(row, column));
        for (QChar ch : text) {
            QTest::keyClick(grid->IsEditing() ? grid->EditControl() : grid, ch.toLatin1());
        }
        ASSERT_TRUE(grid->IsEditing());
    }
    QPoint CellCentre(int row, int column) const {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    grid::bArrayServer rows;
    grid::bArrayServer otherRows{grid::Rows(2), {{QStringLiteral("Ingred"), 'C', 20, 0}}};
    std::unique_ptr<QWidget> window;
    grid::bBrowser* grid;
    int ended = 0;
};

// Deferred deletes first, then the other posted events, as a test or a nested loop may run
// them.
void DrainEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

struct Case {
    const char* name;
    int column;          // 0: text, 1: combo
    bool pressEnter;     // Enter before the editor is closed another way
    int expectEnded;     // edits written (mode 3 raised); -1: not checked
    std::function<void(LinesGrid&)> then;
};

TEST(GridEditorLife, AClosedEditorIsNeverEndedAgain) {
    const std::vector<Case> cases = {
        {"Enter alone", 0, true, 1, [](LinesGrid&) {}},
        {"Enter in the combo alone", 1, true, 1, [](LinesGrid&) {}},
        {"Enter, then a click on another cell", 0, true, 1,
         [](LinesGrid& g) {
             QTest::mouseClick(g.grid->viewport(), Qt::LeftButton, {}, g.CellCentre(3, 1));
         }},
        {"Enter in the combo, then a click on another cell", 1, true, 1,
         [](LinesGrid& g) {
             QTest::mouseClick(g.grid->viewport(), Qt::LeftButton, {}, g.CellCentre(3, 0));
         }},
        {"Enter, then the open edit written", 1, true, 1,
         [](LinesGrid& g) { g.grid->EditCommit(); }},
        {"Enter, then the server's commit", 0, true, 1,
         [](LinesGrid& g) { ASSERT_TRUE(g.rows.Commit().ok()); }},
        {"Enter, then the grid bound anew", 1, true, 1,
         [](LinesGrid& g) { g.grid->Use(&g.otherRows); }},
        {"an open editor, then the grid bound anew", 0, false, 1,
         [](LinesGrid& g) { g.grid->Use(&g.otherRows); }},
        {"Enter, then the window gone", 1, true, -1, [](LinesGrid& g) { g.window.reset(); }},
        {"an open editor, then the window gone", 0, false, -1,
         [](LinesGrid& g) { g.window.reset(); }},
        {"Enter, then the window gone later", 0, true, -1,
         [](LinesGrid& g) { g.window.release()->deleteLater(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
        {
            LinesGrid g;
            g.Type(1, c.column, QStringLiteral("taza"));
            if (c.pressEnter) QTest::keyClick(g.grid->EditControl(), Qt::Key_Return);
            c.then(g);
            DrainEvents();
            if (c.expectEnded >= 0) {
                EXPECT_EQ(g.ended, c.expectEnded);
                EXPECT_EQ(g.rows.rows()[1][size_t(c.column)], Value(QStringLiteral("taza")));
            }
            if (g.window) {
                EXPECT_FALSE(g.grid->IsEditing());
            }
        }
        DrainEvents();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();
    }
}

// After Enter ended one edit, the next cell's editor opens and ends on its own Enter.
TEST(GridEditorLife, EditingGoesOnFromCellToCellWithEnter) {
    LinesGrid g;
    g.Type(0, 0, QStringLiteral("Sal"));
    QTest::keyClick(g.grid->EditControl(), Qt::Key_Return);
    DrainEvents();
    g.Type(0, 1, QStringLiteral("g"));
    QTest::keyClick(g.grid->EditControl(), Qt::Key_Return);
    DrainEvents();
    EXPECT_EQ(g.ended, 2);
    EXPECT_EQ(g.rows.rows()[0][0], Value(QStringLiteral("Sal")));
    EXPECT_EQ(g.rows.rows()[0][1], Value(QStringLiteral("g")));
    EXPECT_FALSE(g.grid->IsEditing());
}

}  // namespace
