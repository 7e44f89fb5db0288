/*
 * Moves a list's server to the row that best fits the text typed so far. FoldedSearch keeps the
 * folded key values of the list's rows, sorted and paired with their record numbers. Seek has
 * Build take them again when the typed text starts afresh or the list has changed, and otherwise
 * only does a binary search in them.
 */
#include "platform/grid/search_as_you_type.h"

#include <algorithm>

#include "platform/grid/b_browser.h"
#include "platform/grid/table_source.h"
#include "platform/gui/window_events.h"
#include "platform/rows/word_match.h"
#include "platform/xbase/db_server.h"

namespace grid {

void SearchAsYouType(const QVariantList& eventArgs, QStringView searchEdit, bBrowser* list,
                     const std::function<void(const QString& text)>& seek) {
    const gui::EditEvent* event = gui::EditEvent::From(eventArgs);
    if (event && seek && event->Name().compare(searchEdit, Qt::CaseInsensitive) == 0) {
        seek(event->Text().trimmed());
    }
    if (list) list->Redraw();
}

bool FoldedSearch::Build() {
    m_keys.clear();
    TableSource* rows = m_list ? m_list->tableSource() : nullptr;
    xbase::DbServer* server = rows ? rows->server() : nullptr;
    if (!server) return false;
    m_order = server->OrderName();
    m_rows = rows->RowCount();
    // A position above 0 means the order's key is just a field name; an expression finds no field,
    // and Seek then uses the order itself.
    const int field = server->FieldPos(server->OrderKey().trimmed());
    if (field <= 0) return false;
    std::vector<int64_t> recNos;
    recNos.reserve(size_t(m_rows));
    for (int r = 0; r < m_rows; ++r) recNos.push_back(rows->RecNoAt(r));
    const std::vector<std::optional<Row>> read = rows->ReadRecords(recNos, {field});
    m_keys.reserve(read.size());
    for (size_t i = 0; i < read.size() && i < recNos.size(); ++i) {
        // Records that gave no row, such as hidden deleted ones, are never offered as a match.
        if (!read[i] || read[i]->empty()) continue;
        m_keys.emplace_back(FoldForMatch(read[i]->front().string().trimmed()), recNos[i]);
    }
    // Equal names keep the order's sequence.
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

bool FoldedSearch::Seek(const QString& text) {
    TableSource* rows = m_list ? m_list->tableSource() : nullptr;
    xbase::DbServer* server = rows ? rows->server() : nullptr;
    if (!server) return false;
    const QString folded = FoldForMatch(text.trimmed());
    // After "ar", the text "arr" goes on, while "a" or "b" starts a new search and takes the names
    // again.
    const bool goesOn = !m_last.isEmpty() && folded.startsWith(m_last);
    if (m_keys.empty() || !goesOn || m_order != server->OrderName() ||
        m_rows != rows->RowCount()) {
        if (!Build()) {
            // With no last text, the next call tries Build again instead of relying on names it
            // could not take.
            m_last.clear();
            return server->Seek(xbase::Value(text.trimmed()), true);
        }
    }
    m_last = folded;
    if (m_keys.empty()) return false;
    // Finds the first key not less than the text: among "arroz" and "azucar", typing "as" lands on
    // "azucar".
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), folded,
                               [](const auto& key, const QString& t) { return key.first < t; });
    if (at == m_keys.end()) {
        // Past every name: at the end, as a soft seek leaves it, with no row current.
        (void)server->GoBottom();
        (void)server->Skip(1);
        return true;
    }
    rows->GoToRecNo(at->second);
    return true;
}

}  // namespace grid
