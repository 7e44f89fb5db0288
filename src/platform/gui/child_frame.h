#pragma once

#include <QMdiSubWindow>

namespace gui {

class Window;

// The MDI frame around a child window. It answers the child's system-menu settings: a greyed
// Close disables the system menu's Close (and so Ctrl+F4) and hides the close box, and a close
// request is refused unless the window ends itself (Window::Destroy) or the program ends.
class ChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit ChildFrame(Window* window);
    ~ChildFrame() override;

    Window* window() const { return m_window; }
    // Greys the system-menu commands and sets the title-bar buttons from the window's flags.
    void ApplyFlags();
    // Called when the window is deleted before its frame.
    void ForgetWindow() { m_window = nullptr; }

    // Makes the frame fill the client area and follow its size both ways, never smaller
    // than `least` (its template's size with the frame around it): below that the client
    // area scrolls. The following ends when the frame is sized another way (the user's
    // drag, cascade, tile, maximise).
    void FollowArea(const QSize& least);
    bool FollowsArea() const { return m_follows; }
    // Called by the client area when its room changes: `room` is the viewport's size,
    // `origin` where the area's top left corner now stands (moved by scrolling).
    void Refollow(const QSize& room, const QPoint& origin);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Window* m_window;
    bool m_follows = false;
    QSize m_least;
    QSize m_followedSize;  // the size the following gave the frame last
};

}  // namespace gui
