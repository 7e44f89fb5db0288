#pragma once

#include <QEvent>

// A menu command that reaches an edit (a context-menu pick): the command's id. The edits'
// DISPATCH answers the ids it knows and leaves the rest to the edit below.
class EditCommandEvent : public QEvent {
public:
    explicit EditCommandEvent(int id) : QEvent(EventType()), m_id(id) {}

    static QEvent::Type EventType() {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    int id() const { return m_id; }

private:
    int m_id;
};
