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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Window* m_window;
};

}  // namespace gui
