#pragma once

#include "platform/notify/notifier.h"

namespace gui {

// The real message boxes and tones behind notify::Notifier. Each box is modal over the
// active window.
class DialogNotifier : public notify::Notifier {
public:
    notify::Answer Show(const QString& text, const QString& caption, notify::Icon icon,
                        notify::Buttons buttons) override;
    void Sound(notify::Tone tone) override;
};

}  // namespace gui
