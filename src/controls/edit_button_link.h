#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QMouseEvent;
class RIGHTSLE;

// What the two attached edit buttons (SLEBUTTON, SLEBUTTONOLD) share: the button follows its
// edit (shown and hidden with it, moved by the same distance, disabled while the edit is
// disabled or read-only, deleted with it), and a click on it (press and release on the button)
// sets the edit's LSENDFROMBUTTON and posts the edit one `message` event, a left double click
// unless changed. A release without a press on the button posts nothing.
class EditButtonLink : public QObject {
    Q_OBJECT
public:
    // The link is a child of `button` and lives as long as it.
    EditButtonLink(QAbstractButton* button, RIGHTSLE* edit);

    // The link of an attached button, or null for any other widget.
    static EditButtonLink* Of(const QObject* button);

    RIGHTSLE* edit() const;
    // SHOWPB: shown when the edit is visible; disabled unless the edit is writable and
    // enabled.
    void FollowEdit();

    // The button's mouse handling calls these first. Press: remembers a left press. Release:
    // true when it was the release of that press, which has then been turned into the event
    // posted to the edit; the button must not handle it further.
    void Pressed(const QMouseEvent* event);
    bool Released(const QMouseEvent* event, QEvent::Type message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* m_button;
    QPointer<RIGHTSLE> m_edit;
    bool m_pressed = false;
};
