#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringView>
#include <QVariantList>

#include "platform/xbase/value.h"

namespace grid {

class bBrowser;

// The search-as-you-type of a list window, for its EDITCHANGE (`eventArgs`): when the changed
// edit is the one named `searchEdit` (compared without regard to case), `seek` gets the edit's
// text without its leading and trailing blanks. Then, after a change of any edit, `list` (when
// there is one) is redrawn, so that it shows the record its server now stands on.
void SearchAsYouType(const QVariantList& eventArgs, QStringView searchEdit, bBrowser* list,
                     const std::function<void(const QString& text)>& seek);

// A `seek` for SearchAsYouType: a soft seek of `server` (a table server or an array server in
// the list's order), which stands on the first entry not less than the text. Nothing when
// `server` is null.
template <class Server>
std::function<void(const QString& text)> SoftSeek(Server* server) {
    return [server](const QString& text) {
        if (server) (void)server->Seek(xbase::Value(text), true);
    };
}

// A search of the rows of a list bound to a table server by the field its controlling order
// is keyed on (an order on a plain field), as a reader looks a name up: without regard to
// case or accents (FoldForMatch), so "arroz" finds "Arroz" and "name" finds "Ñame". The
// server goes to the row whose folded name is the first not less than the folded text (the
// first that begins with it, where one does); a text past every name leaves it at the end,
// with no row current, as a soft seek does.
// Lists bound otherwise, or ordered on an expression, fall back to a soft seek of the order.
//
// The folded names of every row are taken when a search begins (a text that does not go on
// from the last one) and when the rows or the order changed, then each letter is a binary
// search of them.
class FoldedSearch {
public:
    // REQUIRES: `list` outlives this search.
    explicit FoldedSearch(bBrowser* list) : m_list(list) {}

    // Moves the list's server as described above; false when nothing was searched.
    bool Seek(const QString& text);
    // A `seek` for SearchAsYouType.
    std::function<void(const QString& text)> AsSeek() {
        return [this](const QString& text) { (void)Seek(text); };
    }
    // Drops the names taken, so that the next search takes them again.
    void Forget() { m_keys.clear(); }

private:
    bool Build();

    bBrowser* m_list;
    std::vector<std::pair<QString, int64_t>> m_keys;  // folded name, record, sorted
    QString m_last;
    QString m_order;
    int m_rows = -1;
};

}  // namespace grid
