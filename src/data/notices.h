#pragma once

#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/notify/notifier.h"

// What a command below the windows has to tell the user, in the order it arose. Nothing below
// the windows shows a box: the command hands its notices back and the window that ran it
// shows each once (ShowNotices, shell/answer_boxes.h).
struct Notice {
    QString text;
    QString caption;
    notify::Icon icon = notify::Icon::kError;

    bool operator==(const Notice&) const = default;
};

class Notices {
public:
    void Error(QString text, QString caption) {
        m_list.push_back({std::move(text), std::move(caption), notify::Icon::kError});
    }
    void Info(QString text, QString caption) {
        m_list.push_back({std::move(text), std::move(caption), notify::Icon::kInformation});
    }
    void Append(const Notices& other) {
        m_list.insert(m_list.end(), other.m_list.begin(), other.m_list.end());
    }

    bool empty() const { return m_list.empty(); }
    const std::vector<Notice>& all() const { return m_list; }
    // The texts alone, in order (for logs and tests).
    QStringList texts() const {
        QStringList out;
        for (const Notice& n : m_list) out << n.text;
        return out;
    }

private:
    std::vector<Notice> m_list;
};
