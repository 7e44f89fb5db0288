#pragma once

#include "platform/gui/dialog_window.h"

namespace gui {

// A data window shown as a dialog (modal or modeless) rather than as an MDI child. Its named
// methods derive from DATAWINDOW's (CANCEL ends it).
class DataDialog : public DialogWindow {
    Q_OBJECT
public:
    DataDialog(Window* owner, const DialogTemplate* form = nullptr, bool modal = false)
        : DialogWindow(owner, form, modal) {}

protected:
    QString PlatformClassName() const override { return QStringLiteral("DATADIALOG"); }
};

}  // namespace gui
