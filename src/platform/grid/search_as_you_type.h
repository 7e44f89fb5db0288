#pragma once

#include <functional>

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

}  // namespace grid
