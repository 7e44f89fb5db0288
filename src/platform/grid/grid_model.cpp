/*
 * Serves a Qt view with the values, looks and flags of grid cells out of a cache keyed by record
 * number, so what was read stays usable when rows above it leave. A request for a value goes from
 * data through CellValue to CachedRow, which on a miss has Fetch read a block around the row.
 * Fetch puts records that came back into m_cache and the others into m_gone. DropGoneRows turns
 * the latter into row removals, either inside Prefetch or from a queued call, since rows must not
 * leave while the view is in the middle of reading them.
 */
#include "platform/grid/grid_model.h"

#include <algorithm>

#include <QBrush>
#include <QPalette>
#include <QPixmap>
#include <QTimer>

#include "platform/grid/b_browser.h"
#include "platform/grid/b_data_column.h"
#include "platform/grid/cell_text.h"

namespace grid {

namespace {
// Rows read at once around a row that is asked for, and the most kept before starting over.
constexpr int kBlockBefore = 10;
constexpr int kBlockAfter = 50;
constexpr size_t kCacheLimit = 4000;
}  // namespace

GridModel::GridModel(bBrowser* grid) : QAbstractTableModel(grid), m_grid(grid) {}

// Both sets are keyed by the old source's record numbers, which mean nothing in another source, so
// they are emptied inside the reset. The source is not owned.
void GridModel::SetSource(RowSource* source) {
    beginResetModel();
    m_source = source;
    m_cache.clear();
    m_gone.clear();
    endResetModel();
}

void GridModel::Reload() {
    beginResetModel();
    if (m_source) m_source->Reload();
    m_cache.clear();
    m_gone.clear();
    endResetModel();
}

void GridModel::ClearCache() {
    m_cache.clear();
    m_gone.clear();
    // With no rows or no columns there is no last cell, and the signal would carry invalid
    // indexes.
    if (rowCount() > 0 && columnCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

// A cached row holds one value per open column, in column order, so a change of columns makes
// every cached row stale. m_gone is about records alone and stays.
void GridModel::ColumnsChanged() {
    beginResetModel();
    m_cache.clear();
    endResetModel();
}

void GridModel::RowChanged(int row) {
    if (!m_source || row < 0 || row >= rowCount()) return;
    // Only this record is forgotten; its neighbours stay cached, and the next request reads it
    // again.
    m_cache.erase(m_source->RecNoAt(row));
    if (columnCount() > 0) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

std::vector<int> GridModel::FieldPositions() const {
    std::vector<int> fields;
    // Grid columns count from 1 and model columns from 0: the value at index 0 of a cached row
    // belongs to open column 1.
    for (int c = 1; c <= m_grid->ColumnCount(); ++c) fields.push_back(m_grid->GetOpenColumn(c)->FieldPos());
    return fields;
}

// The range may reach past either end of the rows. Asking around row 5 gives -5..55, which is read
// as 0..55.
void GridModel::Fetch(int first, int last) {
    if (!m_source) return;
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    std::vector<int64_t> recNos;
    for (int r = first; r <= last; ++r) {
        const int64_t rec = m_source->RecNoAt(r);
        // Records already read or already found gone are left out, so overlapping blocks cost only
        // their new rows.
        if (rec > 0 && !m_cache.count(rec) && !m_gone.count(rec)) recNos.push_back(rec);
    }
    if (recNos.empty()) return;
    // The cache is emptied whole rather than trimmed: with 3980 rows kept and 61 to add, 4041
    // exceeds 4000, so only the 61 new ones remain. This also ends the life of row pointers handed
    // out by CachedRow before.
    if (m_cache.size() + recNos.size() > kCacheLimit) m_cache.clear();
    auto rows = m_source->ReadRecords(recNos, FieldPositions());
    for (size_t i = 0; i < recNos.size(); ++i) {
        // The answers stand in the order of recNos, one slot for each; an empty slot means the
        // record gave no row.
        if (rows[i]) {
            m_cache[recNos[i]] = std::move(*rows[i]);
        } else {
            m_gone.insert(recNos[i]);
        }
    }
}

// Rows of records found hidden leave the model. Never while the view is reading data.
void GridModel::DropGoneRows() {
    // Cleared first, so that a miss after this run can queue another one.
    m_dropQueued = false;
    if (!m_source) return;
    for (int64_t rec : m_gone) {
        // The row is looked up anew for each record because every removal moves the later rows up
        // by one. A record no longer among the rows gives -1.
        const int row = m_source->RowOf(rec);
        if (row < 0) continue;
        // Qt needs the removal announced before the source's row count changes and closed after
        // it.
        beginRemoveRows({}, row, row);
        m_source->RemoveRow(row);
        endRemoveRows();
    }
    m_gone.clear();
}

void GridModel::Prefetch(int first, int last) {
    if (!m_source || rowCount() == 0) return;
    // Keeps CachedRow from queuing a removal while this loop does its own.
    m_inPrefetch = true;
    // Dropped rows let later ones move up into view: read until the range is whole.
    for (int round = 0; round < 8; ++round) {
        // If 3 of rows 0..19 turn out gone, they are dropped and the next round reads just the 3
        // that moved up. After eight rounds, rows still unread are left to CachedRow.
        Fetch(first, last);
        if (m_gone.empty()) break;
        DropGoneRows();
    }
    m_inPrefetch = false;
}

// The pointer holds only until the cache is cleared or the record erased, so use it at once and
// don't keep it across another read. Null means no source, no such row, or a record without a row
// to show.
const Row* GridModel::CachedRow(int row) {
    if (!m_source) return nullptr;
    const int64_t rec = m_source->RecNoAt(row);
    if (rec == 0) return nullptr;
    auto it = m_cache.find(rec);
    // A record known to be gone is not read again on each paint while its removal waits.
    if (it == m_cache.end() && !m_gone.count(rec)) {
        Fetch(row - kBlockBefore, row + kBlockAfter);
        it = m_cache.find(rec);
        if (!m_gone.empty() && !m_dropQueued && !m_inPrefetch) {
            m_dropQueued = true;
            // A zero timer runs once control is back in the event loop, after the view's current
            // read. With the model as context, the call is dropped if the model is destroyed
            // first.
            QTimer::singleShot(0, this, [this] { DropGoneRows(); });
        }
    }
    return it == m_cache.end() ? nullptr : &it->second;
}

xbase::Value GridModel::CellValue(int row, int column) {
    const Row* r = CachedRow(row);
    return r && column >= 0 && size_t(column) < r->size() ? (*r)[size_t(column)] : xbase::Value();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent has none; columnCount follows the same rule.
    return parent.isValid() || !m_source ? 0 : m_source->RowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_source ? 0 : m_grid->ColumnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bDataColumn* col = m_grid->GetOpenColumn(index.column() + 1);
    if (!col) return {};
    const bViewStyle& style = m_grid->DataView();
    auto* self = const_cast<GridModel*>(this);  // reading rows fills the cache
    switch (role) {
        case Qt::DisplayRole:
            // A check box column shows its value through the check state alone, with no text
            // beside the box.
            if (col->CheckBox()) return {};
            return CellText(col->FieldSpec(), col->Picture(), self->CellValue(index.row(), index.column()));
        case Qt::EditRole:
            // The editor gets the text made without the column's picture, unlike the displayed
            // text.
            return CellText(col->FieldSpec(), QString(), self->CellValue(index.row(), index.column()));
        case Qt::CheckStateRole:
            if (!col->CheckBox()) return {};
            return self->CellValue(index.row(), index.column()).logic() ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            // The column's own alignment wins, then the grid's style; 0 counts as not set. The
            // field type goes along for CellAlignment to use.
            return QVariant::fromValue(CellAlignment(
                col->Alignment() ? col->Alignment() : style.alignment, col->FieldSpec().type));
        case Qt::ForegroundRole:
            return style.foreground.isValid() ? QVariant(QBrush(style.foreground)) : QVariant();
        case Qt::BackgroundRole:
            if (style.background.isValid()) return QBrush(style.background);
            // In a grid the user types into, the cells that take nothing look it: they wear
            // the colour of the window around the grid, not that of a field to write in.
            if (m_grid->Editable() && !col->Editable()) {
                return QBrush(m_grid->palette().color(QPalette::Window));
            }
            return {};
        case Qt::FontRole:
            return style.font;
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    const bDataColumn* col = m_grid->GetOpenColumn(section + 1);
    if (!col) return {};
    const bViewStyle& style = m_grid->CaptionView();
    switch (role) {
        case Qt::DisplayRole:
            return CaptionText(col->Caption());
        case Qt::TextAlignmentRole:
            // An unset caption alignment becomes 1, and a fixed 'C' is passed as the type, so
            // captions line up alike whatever their fields hold.
            return QVariant::fromValue(CellAlignment(style.alignment ? style.alignment : 1, 'C'));
        case Qt::FontRole:
            return style.font;
        case Qt::ForegroundRole:
            return style.foreground.isValid() ? QVariant(QBrush(style.foreground)) : QVariant();
        case Qt::BackgroundRole:
            return style.background.isValid() ? QVariant(QBrush(style.background)) : QVariant();
        case Qt::DecorationRole: {
            const QPixmap picture = col->TitleDecoration();
            return picture.isNull() ? QVariant() : QVariant(picture);
        }
        default:
            return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const bDataColumn* col = m_grid->GetOpenColumn(index.column() + 1);
    if (!col || !m_source) return f;
    // The grid, the column and the source must all allow writing.
    const bool editable = m_grid->Editable() && col->Editable() && m_source->Writable();
    if (col->CheckBox()) {
        // A check box column becomes checkable instead of editable, so that no text editor opens
        // over the box.
        if (editable) f |= Qt::ItemIsUserCheckable;
    } else if (editable) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only ticks of a check box are written here; any other role is turned down.
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    // Only the full Checked state counts as true; a partial check is written as false.
    const bool on = value.toInt() == Qt::Checked;
    return m_grid->WriteCell(index.row(), index.column() + 1, xbase::Value(on));
}

}  // namespace grid
