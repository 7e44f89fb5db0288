/*
 * Checks that a control registered with AddAlign follows the window edges it is aligned to when
 * the window changes size. A shared fixture shows a window holding one edit; a test registers the
 * edit, resizes the window through ResizeWindow and compares the edit's geometry. Registration has
 * to come before the resize, because the movement is the difference between the old and the new
 * window size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "platform/gui/app.h"
#include "platform/gui/data_window.h"
#include "platform/gui/owner_alignment.h"
#include "platform/gui/shell_window.h"

namespace {

// A top-level data window of 300 x 200 with one edit at (20, 30), 100 x 20.
class OwnerAlignment : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = new gui::DataWindow(nullptr);
        m_window->resize(300, 200);
        m_edit = new QLineEdit(m_window);
        m_edit->setGeometry(20, 30, 100, 20);
        m_window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    }
    // The QPointer reads null once the window is gone, and deleting null does nothing. The edit
    // goes with its parent.
    void TearDown() override { delete m_window.data(); }

    void ResizeWindow(int w, int h) {
        m_window->resize(w, h);
        // Delivers pending events, so the geometry is settled when the caller reads it.
        QCoreApplication::processEvents();
    }

    gui::App m_app;
    QPointer<gui::DataWindow> m_window;
    QLineEdit* m_edit = nullptr;
};

TEST_F(OwnerAlignment, ControlsFollowTheEdgesTheyAreAlignedTo) {
    struct Case {
        const char* name;
        int alignment;
        QRect after;  // once the window is 350 x 260 (50 wider, 60 higher)
    } cases[] = {
        {"none", gui::kAlignNone, {20, 30, 100, 20}},
        {"right edge", gui::kAlignX, {70, 30, 100, 20}},
        {"bottom edge", gui::kAlignY, {20, 90, 100, 20}},
        {"width", gui::kAlignWidth, {20, 30, 150, 20}},
        {"height", gui::kAlignHeight, {20, 30, 100, 80}},
        {"bottom-right corner", gui::kAlignX | gui::kAlignY, {70, 90, 100, 20}},
        {"stretched both ways", gui::kAlignWidth | gui::kAlignHeight, {20, 30, 150, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResizeWindow(300, 200);
        m_edit->setGeometry(20, 30, 100, 20);
        gui::AddAlign(*m_window, m_edit, c.alignment);
        EXPECT_EQ(gui::AlignmentOf(*m_window, m_edit), c.alignment);
        ResizeWindow(350, 260);
        EXPECT_EQ(m_edit->geometry(), c.after);
        // Ends the registration, so the resize that opens the next pass does not move the edit.
        gui::AddAlign(*m_window, m_edit, gui::kAlignNone);
    }
}

TEST_F(OwnerAlignment, ShrinkingGoesBackAndZeroEndsTheRegistration) {
    // Both flags take the full growth: 100 more pixels move the edit from 20 to 120 and widen it
    // from 100 to 200.
    gui::AddAlign(*m_window, m_edit, gui::kAlignX | gui::kAlignWidth);
    ResizeWindow(400, 200);
    EXPECT_EQ(m_edit->geometry(), QRect(120, 30, 200, 20));
    ResizeWindow(300, 200);
    EXPECT_EQ(m_edit->geometry(), QRect(20, 30, 100, 20));

    gui::AddAlign(*m_window, m_edit, gui::kAlignNone);
    EXPECT_EQ(gui::AlignmentOf(*m_window, m_edit), gui::kAlignNone);
    ResizeWindow(400, 200);
    EXPECT_EQ(m_edit->geometry(), QRect(20, 30, 100, 20));
}

TEST_F(OwnerAlignment, AControlMovedByOtherCodeKeepsItsNewPlace) {
    gui::AddAlign(*m_window, m_edit, gui::kAlignX);
    m_edit->move(50, 60);
    // The growth is added to where the edit is now, 50 + 20 = 70, not to the 20 it was registered
    // at.
    ResizeWindow(320, 200);
    EXPECT_EQ(m_edit->geometry(), QRect(70, 60, 100, 20));
}

TEST_F(OwnerAlignment, ADeletedControlIsForgotten) {
    auto* other = new QLineEdit(m_window);
    other->setGeometry(10, 10, 50, 20);
    gui::AddAlign(*m_window, other, gui::kAlignX);
    gui::AddAlign(*m_window, m_edit, gui::kAlignY);
    // The registration is still in place when its control goes, so the resize has to pass over it
    // and still move the edit down by 20.
    delete other;
    ResizeWindow(320, 220);
    EXPECT_EQ(m_edit->geometry(), QRect(20, 50, 100, 20));
}

}  // namespace
