/*
 * Keeps one notifier in force behind a plain pointer, a silent one until another is installed, and
 * implements the recording one. SetNotifier does not take ownership; RecordingNotifier saves the
 * notifier it replaces in its constructor and reinstalls it in its destructor, so nested ones must
 * be destroyed in reverse order of creation.
 */
#include "platform/notify/notifier.h"

#include <QStringList>

namespace notify {
namespace {

class SilentNotifier final : public Notifier {
public:
    Answer Show(const QString&, const QString&, Icon, Buttons buttons) override {
        return buttons == Buttons::kOk || buttons == Buttons::kOkCancel ? Answer::kOk
                                                                        : Answer::kYes;
    }
    void Sound(Tone) override {}
};

SilentNotifier g_silent;
Notifier* g_current = &g_silent;

}  // namespace

Notifier& CurrentNotifier() { return *g_current; }

Notifier* SetNotifier(Notifier* n) {
    Notifier* previous = g_current;
    g_current = n ? n : &g_silent;
    // The silent one is reported as nullptr, and passing that nullptr back to SetNotifier restores
    // it.
    return previous == &g_silent ? nullptr : previous;
}

Answer RecordingNotifier::Show(const QString& text, const QString& caption, Icon icon,
                               Buttons buttons) {
    m_entries.push_back({text, caption, icon, buttons});
    if (!m_script.empty()) {
        const Answer a = m_script.front();
        m_script.pop_front();
        return a;
    }
    return buttons == Buttons::kOk || buttons == Buttons::kOkCancel ? Answer::kOk : Answer::kYes;
}

QStringList RecordingNotifier::texts() const {
    QStringList out;
    for (const Entry& e : m_entries) out << e.text;
    return out;
}

}  // namespace notify
