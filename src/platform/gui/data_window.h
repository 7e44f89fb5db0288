#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/gui/child_frame.h"
#include "platform/gui/window.h"

namespace gui {

// A child window of the main window, laid out by a dialog template. It lives in an MDI frame
// in the client area of the shell found from its owner (ShellWindow::Of); without any shell
// it is a top-level window. It deletes itself when it ends.
class DataWindow : public QWidget, public Window {
    Q_OBJECT
public:
    explicit DataWindow(Window* owner, const DialogTemplate* form = nullptr);
    ~DataWindow() override;

    QWidget* frame() const override;
    ChildFrame* childFrame() const { return m_frame.data(); }

    void Show() override;
    QSize sizeHint() const override;
    // Takes the window out of its MDI frame and puts it inside `parent` (a tab control's page):
    // it never becomes a frame of its own again and is deleted with `parent`.
    void EmbedIn(QWidget* parent);
    // The first Show places the frame at the top left of the client area and makes it as
    // large as the area (never smaller than the template), and the frame then follows the
    // area as the main window grows and shrinks (ChildFrame::FollowArea), so that controls
    // aligned to the window's edges (owner_alignment.h) take the room a larger screen gives;
    // below the template's size the client area scrolls.
    void OpenFillingClientArea() { m_fillArea = true; }

protected:
    QString PlatformClassName() const override { return QStringLiteral("DATAWINDOW"); }
    void ApplyFrameFlags() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<ChildFrame> m_frame;
    QSize m_formSize;
    bool m_embedded = false;
    bool m_fillArea = false;
    bool m_placed = false;  // the first Show has placed the frame
};

}  // namespace gui
