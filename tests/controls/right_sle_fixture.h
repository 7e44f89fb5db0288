#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/right_sle.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/user_locale.h"

// A shown window with three edits in tab order, a fixed locale (thousands ",", decimals
// ".", currency "$" in front) and a notifier that counts beeps.
class RightSleWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        for (auto*& e : m_edits) {
            e = new RIGHTSLE(m_window.get());
            layout->addWidget(e);
        }
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    RIGHTSLE& edit(int i = 0) { return *m_edits[i]; }
    // Delivers the work the edit posted to itself (selections, pasted keys).
    static void Flush() { QCoreApplication::sendPostedEvents(); }
    void Focus(int i) {
        edit(i).setFocus(Qt::OtherFocusReason);
        Flush();
    }

    xbase::ScopedLocale m_locale{xbase::UserLocale{}};
    notify::RecordingNotifier m_notifier;
    std::unique_ptr<QWidget> m_window;
    RIGHTSLE* m_edits[3] = {};
};
