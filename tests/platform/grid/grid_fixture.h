#pragma once

#include <memory>

#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/grid/b_browser.h"
#include "platform/xbase/db_server.h"

// A small table of names for the grid tests: NOMBRE C 20, CANT N 8.2, with the tag NOMBRE,
// and a grid window to show it in.
namespace grid_testing {

// Creates "<dir>/names.dbf" with one record per name (CANT = 10 × its record number) and the
// tag NOMBRE on the name; returns its path.
inline QString MakeNamesTable(const QString& dir, const QStringList& names) {
    const QString path = dir + QStringLiteral("/names.dbf");
    const xbase::FieldList fields = {{QStringLiteral("NOMBRE"), 'C', 20, 0},
                                     {QStringLiteral("CANT"), 'N', 8, 2}};
    EXPECT_TRUE(xbase::DbServer::Create(path, fields).ok());
    xbase::DbServer db(path, xbase::DbServer::Share::kExclusive);
    EXPECT_TRUE(db.Used());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(db.Append().ok());
        EXPECT_TRUE(db.FieldPut(1, names[i]).ok());
        EXPECT_TRUE(db.FieldPut(2, 10.0 * (i + 1)).ok());
    }
    EXPECT_TRUE(db.CreateOrder(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")).ok());
    EXPECT_TRUE(db.Close().ok());
    return path;
}

// The values of `field` of every record, read from disk by a fresh server.
inline QStringList ColumnOnDisk(const QString& path, int field) {
    xbase::DbServer db(path, xbase::DbServer::Share::kShared, true);
    EXPECT_TRUE(db.SetOrder(0).ok());
    QStringList out;
    for (db.GoTop(); !db.Eof(); db.Skip()) {
        const xbase::Value v = db.FieldGet(field);
        out << (v.isNumber() ? QString::number(v.number()) : v.string().trimmed());
    }
    return out;
}

// A grid in a shown top-level window of a fixed size.
struct GridWindow {
    GridWindow() : grid(new grid::bBrowser(&window)) {
        window.resize(420, 260);
        grid->setGeometry(0, 0, 420, 260);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    grid::bBrowser* grid;

    // The centre of cell (row, column), 0-based, in the viewport of the grid.
    QPoint CellCentre(int row, int column) const {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    // Types `text` as the user would: the first key reaches the grid, which may open an
    // editor; the others go to the editor while one is open.
    void Type(const QString& text) const {
        for (QChar ch : text) {
            QWidget* target = grid->IsEditing() ? grid->EditControl() : grid;
            QTest::keyClick(target, ch.toLatin1());
        }
    }
    // Ends the open edit with Enter.
    void Enter() const {
        if (grid->IsEditing()) QTest::keyClick(grid->EditControl(), Qt::Key_Return);
        QApplication::processEvents();  // the delegate ends the edit by a queued call
    }
    QString Text(int row, int column) const {
        return grid->model()->index(row, column).data().toString();
    }
};

}  // namespace grid_testing
