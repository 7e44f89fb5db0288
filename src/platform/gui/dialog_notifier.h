#pragma once

#include "platform/notify/notifier.h"

class QWidget;

namespace gui {

// Marks `w` as a window that ends by itself (a splash): it never owns a message box, which
// would be deleted with it while the user still reads it.
void NeverOwnsMessages(QWidget* w);

// The real message boxes and tones behind notify::Notifier. Each box is modal over the
// active window; over a window that never owns messages it is a box of its own, on top.
class DialogNotifier : public notify::Notifier {
public:
    notify::Answer Show(const QString& text, const QString& caption, notify::Icon icon,
                        notify::Buttons buttons) override;
    void Sound(notify::Tone tone) override;
};

}  // namespace gui
