/*
 * Shows a grid's leading columns in a second table view that shares the grid's model and
 * selection, so both views have one current cell. Vertical scrolling here is passed on to the
 * grid, and row heights follow the grid's. Typed keys, double clicks and the closing of editors
 * are handed to the grid, which thus handles edits from either view.
 */
#include "platform/grid/frozen_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/grid/b_browser.h"
#include "platform/grid/grid_delegate.h"
#include "platform/grid/grid_model.h"

namespace grid {

FrozenView::FrozenView(bBrowser* grid) : QTableView(grid), m_grid(grid) {
    setModel(grid->model());
    // Must follow setModel, which gives the view a new selection model of its own.
    setSelectionModel(grid->selectionModel());
    // A separate delegate, because GridDelegate remembers the single editor open in its view.
    setItemDelegate(new GridDelegate(grid));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll values are copied between the two views, so both must count in the same unit, rows or
    // pixels.
    setVerticalScrollMode(grid->verticalScrollMode());
    setFrameShape(QFrame::NoFrame);
    hide();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { setRowHeight(row, size); });
}

void FrozenView::UpdatePlace() {
    const QRect vp = m_grid->viewport()->geometry();
    const int headerHeight = m_grid->horizontalHeader()->isVisible()
                                 ? m_grid->horizontalHeader()->height()
                                 : 0;
    horizontalHeader()->setFixedHeight(headerHeight);
    // The view starts above the grid's viewport by the header's height: with the viewport at y 25,
    // 300 high, and a header of 24, it starts at y 1 and is 324 high.
    setGeometry(m_grid->frameWidth(), vp.top() - headerHeight, m_grid->verticalHeader()->width(),
                vp.height() + headerHeight);
    verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
}

void FrozenView::paintEvent(QPaintEvent* event) {
    // The grid reads the rows in view before either view paints them.
    const int first = std::max(0, rowAt(0));
    // rowAt gives -1 when the rows end above the bottom edge; the model's last row is then used,
    // so ten rows in a tall view give 0 to 9.
    const int last = rowAt(viewport()->height() - 1);
    m_grid->gridModel()->Prefetch(first, last < 0 ? model()->rowCount() - 1 : last);
    QTableView::paintEvent(event);
}

void FrozenView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex idx = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (idx.isValid()) m_grid->OnDoubleClick(idx);
}

// Only an edit begun by typing is diverted to the grid; other triggers keep Qt's handling.
bool FrozenView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress) {
        return m_grid->EditByTyping(index, static_cast<QKeyEvent*>(event));
    }
    return QTableView::edit(index, trigger, event);
}

void FrozenView::keyPressEvent(QKeyEvent* event) {
    QTableView::keyPressEvent(event);
    // A key that opened an editor is done with: it must not reach the grid behind as well.
    if (m_grid->IsEditing()) event->accept();
}

void FrozenView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    m_grid->CloseEditorIn(this, editor, hint);
}

// The qualified call bypasses the override above, which would hand the closing back to the grid.
void FrozenView::CloseEditorHere(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
}

void FrozenView::scrollContentsBy(int dx, int dy) {
    // Dropping dx keeps the frozen columns in place when Qt scrolls sideways to reveal a cell.
    QTableView::scrollContentsBy(0, dy);
    (void)dx;
}

}  // namespace grid
