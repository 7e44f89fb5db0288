#pragma once

#include "platform/notify/notifier.h"

namespace notify {

// Holds back every message while it lives (they are dropped), so that a caller can tell the
// user once, in its own words, what went wrong underneath it.
class HeldNotices : public Notifier {
public:
    HeldNotices() : m_previous(SetNotifier(this)) {}
    ~HeldNotices() override { SetNotifier(m_previous); }
    HeldNotices(const HeldNotices&) = delete;
    HeldNotices& operator=(const HeldNotices&) = delete;
    Answer Show(const QString&, const QString&, Icon, Buttons) override { return Answer::kOk; }
    void Sound(Tone) override {}

private:
    Notifier* m_previous;
};

}  // namespace notify
