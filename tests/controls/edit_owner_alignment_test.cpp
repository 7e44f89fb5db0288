/*
 * Checks that an edit registered for alignment moves with its window when the window is resized,
 * and that its attached button moves along. OWNERALIGNMENT and ASSIGNIMAGE are called in both
 * orders, since either may come first. The fixture's window starts at 300 by 100 and its edits at
 * 10, 20, so the expected places are those numbers plus the growth.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "controls/right_sle.h"
#include "platform/gui/app.h"
#include "platform/gui/data_window.h"
#include "platform/gui/owner_alignment.h"
#include "platform/gui/shell_window.h"
#include "qt_print.h"

namespace {

class EditOwnerAlignment : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = new gui::DataWindow(nullptr);
        m_window->resize(300, 100);
        m_window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    }
    void TearDown() override { delete m_window; }

    RIGHTSLE* NewEdit(QWidget* parent) {
        auto* edit = new RIGHTSLE(parent);
        edit->setGeometry(10, 20, 120, 22);
        edit->show();
        return edit;
    }
    void ResizeWindow(int w, int h) {
        m_window->resize(w, h);
        // Lets the resize reach the aligned controls before their places are compared.
        QCoreApplication::processEvents();
    }

    gui::App m_app;
    gui::DataWindow* m_window = nullptr;
};

TEST_F(EditOwnerAlignment, RegistersTheEditAndItsButtonWithTheHoldingWindow) {
    RIGHTSLE* edit = NewEdit(m_window);
    edit->ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
    QWidget* button = edit->PB();
    ASSERT_NE(button, nullptr);
    const QRect buttonAt = button->geometry();

    edit->OWNERALIGNMENT(gui::kAlignX);
    EXPECT_EQ(edit->OwnerAlignment(), gui::kAlignX);
    EXPECT_EQ(gui::AlignmentOf(*m_window, edit), gui::kAlignX);
    EXPECT_EQ(gui::AlignmentOf(*m_window, button), gui::kAlignX);

    ResizeWindow(340, 100);
    // The window grew by 40, so the left edge goes from 10 to 50; the width 86 is 120 less the 34
    // of the button.
    EXPECT_EQ(edit->geometry(), QRect(50, 20, 86, 22));
    EXPECT_EQ(button->geometry(), buttonAt.translated(40, 0));
}

TEST_F(EditOwnerAlignment, AButtonAttachedLaterIsAlignedToo) {
    RIGHTSLE* edit = NewEdit(m_window);
    edit->OWNERALIGNMENT(gui::kAlignY);
    edit->ASSIGNIMAGE(QStringLiteral("RSLE_MAGNIFUP"));
    ASSERT_NE(edit->PB(), nullptr);
    EXPECT_EQ(gui::AlignmentOf(*m_window, edit->PB()), gui::kAlignY);
    const QRect buttonAt = edit->PB()->geometry();
    ResizeWindow(300, 130);
    // Growing from 100 to 130 moves the edit down by 30, from 20 to 50, and the button by the
    // same.
    EXPECT_EQ(edit->geometry().topLeft(), QPoint(10, 50));
    EXPECT_EQ(edit->PB()->geometry(), buttonAt.translated(0, 30));
}

TEST_F(EditOwnerAlignment, ZeroEndsItAndAnEditInsideAnotherControlStoresZero) {
    RIGHTSLE* edit = NewEdit(m_window);
    edit->OWNERALIGNMENT(gui::kAlignX);
    edit->OWNERALIGNMENT(0);
    EXPECT_EQ(edit->OwnerAlignment(), 0);
    // The window becomes 60 pixels wider, yet the edit stays put because zero ended its alignment.
    ResizeWindow(360, 100);
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 120, 22));

    auto* panel = new QWidget(m_window);  // an edit held by a control, not by the window
    panel->setGeometry(0, 50, 200, 40);
    RIGHTSLE* inner = NewEdit(panel);
    inner->OWNERALIGNMENT(gui::kAlignX);
    // The edit reports 0 although kAlignX was asked for, because its direct parent is the panel
    // and not the window.
    EXPECT_EQ(inner->OwnerAlignment(), 0);
    EXPECT_EQ(gui::AlignmentOf(*m_window, inner), gui::kAlignNone);

    QWidget loose;  // no window at all
    RIGHTSLE* alone = NewEdit(&loose);
    alone->OWNERALIGNMENT(gui::kAlignX);
    EXPECT_EQ(alone->OwnerAlignment(), 0);
}

}  // namespace
