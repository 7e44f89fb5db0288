#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QWidget;

// Events that the platform sends to a window by name: EDITCHANGE and EDITFOCUSCHANGE of its
// edits, EXPOSE of a tab page, TABSELECTIONCHANGING and TABSELECT of its tab controls,
// QUERYCLOSE. Unlike commands they reach only the window that owns the control or page, by a
// method its class (or a base) declares; they never climb the owner chain and never create a
// class. A window that declares no such method ignores the event.
namespace gui {

class Window;

// The event of an edit, passed to EDITCHANGE and EDITFOCUSCHANGE as their arguments:
//   args[0]  the EditEvent* (valid during the call only), args[1] the edit (QObject*).
struct EditEvent {
    enum Kind { kChange, kFocusChange };

    Kind kind = kChange;
    QWidget* Control = nullptr;
    bool GotFocus = false;  // EDITFOCUSCHANGE: gained (true) or lost (false)

    // The control's given name and its text as it is now.
    QString Name() const;
    QString Text() const;

    // The event among a handler's arguments; nullptr when there is none.
    static const EditEvent* From(const QVariantList& args);
};

// Makes `edit` (a QLineEdit, any edit of the controls library, or a QPlainTextEdit) raise
// EDITCHANGE on its window at each change of its text and EDITFOCUSCHANGE when it gains or
// loses the focus. Template edits and the library's edits call it themselves; an edit made
// in code with Qt's classes may call it. Calling it again changes nothing. An edit inside an
// item view (a grid's cell editor) raises nothing.
void WatchEdit(QWidget* edit);
bool IsWatchedEdit(const QWidget* edit);

// The window that owns `control` for events: the nearest window among its Qt ancestors;
// nullptr when there is none or an item view (a grid) stands between.
Window* EventOwnerOf(const QWidget* control);

// Sends the event `method` to `window` when its class declares the method, under the
// command guard (see command_errors.h). `*handled` tells whether a method ran; returns what it
// returned (invalid when none ran or it threw).
QVariant SendWindowEvent(Window* window, const QString& method, const QVariantList& args,
                         bool* handled = nullptr);

}  // namespace gui

Q_DECLARE_METATYPE(const gui::EditEvent*)
