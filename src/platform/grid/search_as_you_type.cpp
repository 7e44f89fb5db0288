#include "platform/grid/search_as_you_type.h"

#include "platform/grid/b_browser.h"
#include "platform/gui/window_events.h"

namespace grid {

void SearchAsYouType(const QVariantList& eventArgs, QStringView searchEdit, bBrowser* list,
                     const std::function<void(const QString& text)>& seek) {
    const gui::EditEvent* event = gui::EditEvent::From(eventArgs);
    if (event && seek && event->Name().compare(searchEdit, Qt::CaseInsensitive) == 0) {
        seek(event->Text().trimmed());
    }
    if (list) list->Redraw();
}

}  // namespace grid
