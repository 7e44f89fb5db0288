#pragma once

#include <QTableView>

// The frozen leading columns of a grid: a second view over the grid's model and selection,
// laid over the room the grid leaves at its left, scrolled up and down with the grid but
// never sideways.
namespace grid {

class bBrowser;

class FrozenView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenView(bBrowser* grid);
    // Places the view over the grid's left room, header included.
    void UpdatePlace();
    // Opens the editor of `index` as F2 does.
    bool OpenEditor(const QModelIndex& index) {
        return QTableView::edit(index, EditKeyPressed, nullptr);
    }
    // Qt's own closing of an editor of this view.
    void CloseEditorHere(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Tab and Shift+Tab go on into the grid's columns (bBrowser::TabFrom).
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bBrowser* m_grid;
};

}  // namespace grid
