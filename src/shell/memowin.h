#pragma once

#include <cstdint>

#include <QRect>
#include <QSize>
#include <QString>

#include "data/record_write.h"
#include "shell/memowin_base.h"

// Where the memo dialog puts its controls for a client area of `client` pixels.
struct MemoWinLayout {
    QRect editor;
    QRect discard;
    QRect save;

    static MemoWinLayout For(QSize client);
};

// A modal dialog that edits a long text and, on "&Guarda", writes it into the field at
// `fieldPosition` of the owner's table server (gui::Window::Server()), on the record that
// was current when the dialog opened, through the one write path (data/record_write.h): the
// record is locked by the lock rule on a shared table, and the write is refused when another
// user changed the field since the dialog opened. "&Descarta" and closing write nothing.
//
// A refused write is told as a save's answer (in use: a warning; otherwise an error box) and
// the dialog stays open with its text: the owner has no open server, the server has no field
// at that position, the record is held or changed by another, or the server refuses the
// value (a field of another type).
class MEMOWIN : public MemoWinBase {
    Q_OBJECT
public:
    MEMOWIN(gui::Window* owner, const QString& text, const QString& caption,
            uint16_t fieldPosition);
    ~MEMOWIN() override;

    uint16_t fieldPosition() const { return m_fieldPosition; }
    // The editor's text with CR LF line breaks, as memo texts are stored.
    QString Text() const;

    void SAVEMEMO();
    void QUITMEMO();
    // Lays the controls out for the client size; a client narrower or lower than 200 pixels
    // first makes the whole window 400 x 250, keeping its top-left corner.
    void RESIZE();

    // The smallest client width and height the dialog keeps, and the size it jumps to.
    static constexpr int kMinClient = 200;
    static constexpr QSize kRestoredSize{400, 250};

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    uint16_t m_fieldPosition;
    int64_t m_recNo = 0;    // the owner's record when the dialog opened
    LoadedFields m_loaded;  // the field as it stood then
};

// Declares "_MEMOWIN" and "MEMOWIN" with their named methods (once; later calls do nothing).
void DeclareMemoWinClasses();
