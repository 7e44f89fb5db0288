#pragma once

#include <memory>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

class QAbstractButton;

namespace xbase {
class DbServer;
}

namespace gui {

struct DialogTemplate;
class Menu;
class ShellWindow;

// Commands of a window's system menu that can be greyed.
enum class SystemCommand { kClose, kMinimise, kMaximise };

// What every window of the program is, beside the Qt widget it also is: a class name for the
// named-method registry, a logical owner, a caption, an origin and a size in the platform's
// terms, an optional menu, and the values of its controls by control name.
//
// The owner is the window that created this one (or nullptr for the application object). It
// is kept apart from Qt's parent: an MDI child's Qt parent is the frame that holds it, its
// owner may be a catalogue window. When the owner ends, owner() falls back to nullptr.
//
// Lifetime: windows are created with new. A modeless window deletes itself when it ends
// (closed by the user or Destroy()); a modal dialog is deleted by the code that showed it.
class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The widget that is this window, and the widget that moves on the screen (the MDI
    // frame of a child window, else the window itself).
    QWidget* widget() const { return m_self; }
    virtual QWidget* frame() const { return m_self; }

    // The logical owner; nullptr means the application object.
    Window* owner() const;
    // The registered class name of this object's C++ type, else its platform class's name.
    QString className() const;
    // True when the class (or a base) declares `method`.
    bool HasMethod(const QString& method) const;
    // Runs the named method when the class has it; returns nullopt-like invalid QVariant and
    // sets *found = false otherwise.
    QVariant Send(const QString& method, const QVariantList& args = {}, bool* found = nullptr);

    virtual void Show();
    virtual void Hide();
    // Ends the window as its own terminate button does: also when Close is greyed. While a
    // modal dialog the window owns is open, the window ends once that dialog is gone.
    virtual void Destroy();
    bool IsVisible() const;
    // Runs the end of the window (OnEnd) unless it already ran: the windows embedded in it
    // (tab pages) end first. The platform calls it on every way a window ends: its close box
    // or Close command once accepted, Destroy(), the end of the main window (which ends its
    // children), the end of a tab control (its pages); so the end runs exactly once.
    void RunEnd();
    bool HasEnded() const { return m_ended; }

    QString Caption() const;
    void SetCaption(const QString& caption);

    // Origin: the lower-left corner of the window, measured from the lower-left corner of the
    // owner's client area (the screen for a window owned by the application), y growing
    // upward. Size: the whole window, frame included.
    QPoint Origin() const;
    void SetOrigin(QPoint origin);
    QSize Size() const;
    void SetSize(QSize size);
    // Height of the window's toolbar, 0 when it has none.
    virtual int ToolBarHeight() const { return 0; }

    // The table server the window works on (not owned); nullptr when it has none. Data
    // windows that keep a server return it, so dialogs they own can write to it.
    virtual xbase::DbServer* Server() const { return nullptr; }

    // The menu this window carries (nullptr: none). Takes ownership; commands of the menu are
    // routed to this window.
    void SetMenu(std::unique_ptr<Menu> menu);
    Menu* menu() const { return m_menu.get(); }

    // System-menu commands. A greyed Close refuses every way of closing the window but
    // Destroy() (and the end of the program).
    void SetSystemCommandEnabled(SystemCommand command, bool enabled);
    bool IsSystemCommandEnabled(SystemCommand command) const;
    // Called before the window closes at the user's request (its close box, Ctrl+F4, the
    // system menu's Close) and, for a child window, before the main window ends or ends all
    // its children (ShellWindow::ChildrenMayEnd), whether or not its Close is greyed; false
    // keeps it open. By default the answer of the method QUERYCLOSE when the window's class
    // declares one (a FALSE answer refuses, an error thrown by it refuses too), else true.
    // Destroy() asks nothing: a window's own terminate button asks before it destroys.
    virtual bool QueryClose();
    // Whether a close asked for by the user may proceed now.
    bool MayClose();

    // Window style bits (the platform's style word). Bits with a meaning here: kMinimizeBox,
    // kMaximizeBox; the others are kept as given.
    static constexpr quint32 kMaximizeBox = 0x00010000;
    static constexpr quint32 kMinimizeBox = 0x00020000;
    quint32 Style() const { return m_style; }
    void SetStyleWord(quint32 style);

    // Builds the controls of template `t` on this window (see BuildTemplate) and connects each
    // push button so that its click routes the command of its given name from this window
    // (RouteCommand: the window's method of that name, else its owner's...). Returns the
    // controls in template order.
    std::vector<QWidget*> UseTemplate(const DialogTemplate& t);
    // Connects one push button as UseTemplate does.
    void ConnectPushButton(QAbstractButton* button);

    // The control named `name` (its given name, compared without regard to case), or nullptr.
    QWidget* Control(const QString& name) const;
    // The value of a control: its Qt USER property (text of an edit, checked state of a check
    // box, current text of a combo box), a label's text. Invalid when there is no such control.
    QVariant ControlValue(const QString& name) const;
    bool SetControlValue(const QString& name, const QVariant& value);

    // The window whose widget is `w` or contains it; nullptr when none.
    static Window* Of(QWidget* w);
    // The window that holds a control: the nearest Window among `control`'s Qt ancestors.
    static Window* OwnerOf(QWidget* control);

protected:
    Window(QWidget* self, Window* owner);
    // The window's own end: close its servers, clear the slot that holds it. Runs once (see
    // RunEnd), while the window and its controls still exist, under the command guard.
    virtual void OnEnd() {}
    // The platform class name used when the C++ type was never declared.
    virtual QString PlatformClassName() const = 0;
    // Applies the system-command flags and the style word to the frame.
    virtual void ApplyFrameFlags();
    // Set while Destroy() or the end of the program closes the window.
    bool m_forcedClose = false;
    // Set when the frame around the window is being deleted (it deletes the window too).
    bool m_frameDying = false;

private:
    QWidget* m_self;
    QPointer<QWidget> m_owner;
    std::unique_ptr<Menu> m_menu;
    bool m_noClose = false;
    bool m_ended = false;
    bool m_noMinimise = false;
    bool m_noMaximise = false;
    quint32 m_style = kMinimizeBox | kMaximizeBox;

    friend class ChildFrame;
    friend class ShellWindow;
};

}  // namespace gui
