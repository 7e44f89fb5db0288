#pragma once

#include <deque>
#include <vector>

#include <QString>
#include <QStringList>

// How code asks the user for a file, a folder or a printer. The program shows the standard
// dialogs (platform/gui); tests install a RecordingPrompter that records each request and
// answers from a script.
namespace notify {

struct FileRequest {
    enum class Kind { kOpen, kSave, kFolder, kPrint, kPrinterSetup };
    Kind kind = Kind::kOpen;
    QString caption;
    QString folder;       // start folder
    QString fileName;     // proposed name
    QStringList filters;  // "Tables (*.dbf)", ...
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // The chosen path, or "" when the user cancelled. For kPrint/kPrinterSetup the answer is
    // the chosen printer's name.
    virtual QString Ask(const FileRequest& request) = 0;
};

Prompter& CurrentPrompter();
Prompter* SetPrompter(Prompter* p);

class RecordingPrompter : public Prompter {
public:
    RecordingPrompter() : m_previous(SetPrompter(this)) {}
    ~RecordingPrompter() override { SetPrompter(m_previous); }

    QString Ask(const FileRequest& request) override {
        m_requests.push_back(request);
        if (m_script.empty()) return {};
        QString a = m_script.front();
        m_script.pop_front();
        return a;
    }
    void ScriptAnswer(const QString& a) { m_script.push_back(a); }
    const std::vector<FileRequest>& requests() const { return m_requests; }

private:
    Prompter* m_previous;
    std::vector<FileRequest> m_requests;
    std::deque<QString> m_script;
};

}  // namespace notify
