#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include <QAbstractTableModel>

#include "platform/rows/row_source.h"

// The Qt model behind a grid: the open columns of the grid over the rows of its source.
// Records are read when their rows are asked for, a block at a time, and kept until the
// grid refreshes; rows whose records turn out deleted (while hidden) are dropped.
namespace grid {

class bBrowser;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(bBrowser* grid);

    RowSource* source() const { return m_source; }
    // Binds another source (or none) and shows its rows.
    void SetSource(RowSource* source);
    // Rebuilds the rows from the source (order, records) and drops what was read.
    void Reload();
    // Drops what was read, so the shown rows are read again.
    void ClearCache();
    // The columns changed (added, captions, widths...).
    void ColumnsChanged();
    void RowChanged(int row);

    // Reads the rows first..last that were not read yet and drops those of hidden records;
    // called before the grid paints them.
    void Prefetch(int first, int last);
    // The value in row `row` of open column `column` (0-based); nil when there is none.
    xbase::Value CellValue(int row, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    const Row* CachedRow(int row);
    void Fetch(int first, int last);
    void DropGoneRows();
    std::vector<int> FieldPositions() const;

    bBrowser* m_grid;
    RowSource* m_source = nullptr;
    std::unordered_map<int64_t, Row> m_cache;  // by record number
    std::set<int64_t> m_gone;                  // records read and found hidden
    bool m_dropQueued = false;
    bool m_inPrefetch = false;
};

}  // namespace grid
