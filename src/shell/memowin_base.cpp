#include "shell/memowin_base.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "resources/memo_win_template.h"
#include "shell/memowin.h"

MemoWinBase::MemoWinBase(gui::Window* owner)
    : gui::DialogWindow(owner, &kMemoWinTemplate, /*modal=*/true) {
    DeclareMemoWinClasses();
    // The template fixes a dialog's size; this one has a sizing border and a maximise box.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(false);
    m_quit = findChild<QPushButton*>(QStringLiteral("QUITMEMO"));
    m_save = findChild<QPushButton*>(QStringLiteral("SAVEMEMO"));
    m_editor = findChild<QPlainTextEdit*>(QStringLiteral("THEMULTIEDIT"));
    // Scrolling sideways rather than wrapping keeps each line of the memo one line.
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setTabChangesFocus(true);
    setObjectName(QStringLiteral("_MEMOWIN"));
}

MemoWinBase::~MemoWinBase() = default;
