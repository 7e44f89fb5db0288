/*
 * Keeps the list of bound watchers and passes commits, refreshes and the source's own end on to
 * them, each time walking a copy of the list, since a called watcher may attach or detach during
 * the loop.
 */
#include "platform/rows/row_source.h"

#include <algorithm>

namespace grid {

RowSource::~RowSource() {
    const auto grids = m_grids;
    for (RowWatcher* g : grids) g->SourceEnded(this);
}

void RowSource::Attach(RowWatcher* grid) {
    if (std::find(m_grids.begin(), m_grids.end(), grid) == m_grids.end()) m_grids.push_back(grid);
}

void RowSource::Detach(RowWatcher* grid) {
    m_grids.erase(std::remove(m_grids.begin(), m_grids.end(), grid), m_grids.end());
}

void RowSource::CommitGridEdits() {
    const auto grids = m_grids;  // a commit may rebind a grid
    for (RowWatcher* g : grids) g->EditCommit();
}

void RowSource::RefreshGrids() {
    const auto grids = m_grids;
    for (RowWatcher* g : grids) g->Refresh();
}

}  // namespace grid
