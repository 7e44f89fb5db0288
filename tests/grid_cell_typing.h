#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include "platform/grid/b_browser.h"
#include "platform/grid/grid_model.h"

// Types `text` into cell (row, column) of `g` as a user does: F2 opens the cell's editor (the
// window's own combo box or the grid's line edit), the text replaces what it held, and Enter
// ends the edit, whose write is let run before the next cell is typed into. Rows are 0-based,
// columns 1-based like the grid's open columns.
inline void TypeCell(grid::bBrowser* g, int row, int column, const QString& text) {
    g->setFocus();
    g->setCurrentIndex(g->gridModel()->index(row, column - 1));
    QTest::keyClick(g->viewport(), Qt::Key_F2);
    QWidget* editor = g->EditControl();
    ASSERT_NE(editor, nullptr) << "no editor for column " << column;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(text);
        QTest::keyClick(combo, Qt::Key_Return);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    } else {
        ADD_FAILURE() << "no editor for column " << column;
    }
    QCoreApplication::processEvents();
}
