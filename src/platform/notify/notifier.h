#pragma once

#include <deque>
#include <vector>

#include <QString>

// How code below the windows tells or asks the user: a message with a caption and an icon, a
// yes/no question, a tone. The program installs real dialogs (platform/gui); tests install a
// RecordingNotifier that records what was asked and answers as scripted, so no test ever
// blocks on a modal window.
namespace notify {

enum class Icon { kNone, kInformation, kWarning, kError, kQuestion };
enum class Buttons { kOk, kYesNo, kYesNoCancel, kOkCancel, kRetryCancel };
enum class Answer { kOk, kYes, kNo, kCancel, kRetry };
enum class Tone { kBeep, kAsterisk, kExclamation, kHand, kQuestion, kOk };

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows a message and waits for the user's answer.
    virtual Answer Show(const QString& text, const QString& caption, Icon icon,
                        Buttons buttons) = 0;
    virtual void Sound(Tone tone) = 0;
    // A tone of `hertz` for `ticks` eighteenths of a second (the platform's tone call). By
    // default the plain beep: a desktop cannot be relied on to play a pitch.
    virtual void PlayTone(int hertz, int ticks) {
        (void)hertz;
        (void)ticks;
        Sound(Tone::kBeep);
    }

    void Message(const QString& text, const QString& caption, Icon icon = Icon::kInformation) {
        Show(text, caption, icon, Buttons::kOk);
    }
    void Error(const QString& text, const QString& caption) {
        Show(text, caption, Icon::kError, Buttons::kOk);
    }
    bool AskYesNo(const QString& text, const QString& caption,
                  Icon icon = Icon::kQuestion) {
        return Show(text, caption, icon, Buttons::kYesNo) == Answer::kYes;
    }
    void Beep() { Sound(Tone::kBeep); }
};

// The notifier in force; a silent one (that answers Ok/Yes) until one is installed.
Notifier& CurrentNotifier();
// Installs `n` (not owned) and returns the previous one; nullptr puts the silent one back.
Notifier* SetNotifier(Notifier* n);

// Records every message and tone; answers from a script (first in, first out), else with
// the default answer (Ok for Ok boxes, Yes for questions).
class RecordingNotifier : public Notifier {
public:
    struct Entry {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
    };

    RecordingNotifier() : m_previous(SetNotifier(this)) {}
    ~RecordingNotifier() override { SetNotifier(m_previous); }

    Answer Show(const QString& text, const QString& caption, Icon icon,
                Buttons buttons) override;
    void Sound(Tone tone) override { m_tones.push_back(tone); }
    struct PitchedTone {
        int hertz;
        int ticks;
        bool operator==(const PitchedTone&) const = default;
    };
    void PlayTone(int hertz, int ticks) override { m_pitched.push_back({hertz, ticks}); }

    void ScriptAnswer(Answer a) { m_script.push_back(a); }

    const std::vector<Entry>& entries() const { return m_entries; }
    const std::vector<Tone>& tones() const { return m_tones; }
    int beeps() const { return int(m_tones.size()); }
    const std::vector<PitchedTone>& pitchedTones() const { return m_pitched; }
    // The texts shown, in order.
    QStringList texts() const;
    void clear() {
        m_entries.clear();
        m_tones.clear();
        m_pitched.clear();
    }

private:
    Notifier* m_previous;
    std::vector<Entry> m_entries;
    std::vector<Tone> m_tones;
    std::vector<PitchedTone> m_pitched;
    std::deque<Answer> m_script;
};

}  // namespace notify
