#pragma once

#include "platform/gui/dialog_window.h"

class QPlainTextEdit;
class QPushButton;

// The memo editing dialog as laid out by the template "_MemoWin": the discard button
// (QUITMEMO, "&Descarta"), the save button (SAVEMEMO, "&Guarda") and the multi-line editor
// (THEMULTIEDIT). Modal and sizeable. It registers as the class "_MEMOWIN"; the C++ name
// differs because a leading underscore before a capital is reserved in C++.
class MemoWinBase : public gui::DialogWindow {
    Q_OBJECT
public:
    explicit MemoWinBase(gui::Window* owner);
    ~MemoWinBase() override;

    QPushButton* QUITMEMOButton() const { return m_quit; }
    QPushButton* SAVEMEMOButton() const { return m_save; }
    QPlainTextEdit* THEMULTIEDIT() const { return m_editor; }

protected:
    QPushButton* m_quit = nullptr;
    QPushButton* m_save = nullptr;
    QPlainTextEdit* m_editor = nullptr;
};
