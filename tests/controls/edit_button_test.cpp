/*
 * Tests how the button attached to an edit is sized, how its clicks reach the edit and how it
 * follows the edit's state. CountingEdit catches the double clicks and only counts them. The
 * fixture gives the edit its place before the picture, because the button is cut out of the edit's
 * right end.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "controls/slebutton.h"
#include "counting_edit.h"
#include "qt_print.h"

namespace {

struct Fixture {
    Fixture() {
        window.resize(300, 100);
        edit = new CountingEdit(&window);
        edit->setGeometry(10, 20, 120, 22);
        edit->ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
        window.show();
    }
    SLEBUTTON* button() const { return qobject_cast<SLEBUTTON*>(edit->PB()); }
    QWidget window;
    CountingEdit* edit;
};

TEST(SLEBUTTON, SitsAtTheEditsRightEnd) {
    Fixture f;
    ASSERT_NE(f.button(), nullptr);
    // The calendar picture is 26 pixels wide: the button is 34, the edit 34 narrower.
    EXPECT_EQ(f.button()->geometry(), QRect(96, 20, 34, 23));
    // The button is the picture's width plus 8: 26 + 8 = 34, so the edit keeps 120 - 34 = 86 and
    // the button starts at 10 + 86 = 96.
    EXPECT_EQ(f.edit->geometry(), QRect(10, 20, 86, 22));
    EXPECT_TRUE(f.button()->isVisible());

    // A second picture reuses the button and the edit shrinks only by the difference.
    f.edit->ASSIGNIMAGE(QStringLiteral("RSLE_FOLDUP"));
    EXPECT_EQ(f.window.findChildren<SLEBUTTON*>().size(), 1);
    // Worked out from the full 120 again: 22 + 8 = 30 leaves 90, and the button moves to 100.
    EXPECT_EQ(f.button()->geometry(), QRect(100, 20, 30, 23));
    EXPECT_EQ(f.edit->geometry(), QRect(10, 20, 90, 22));
}

TEST(SLEBUTTON, OneClickGivesOneDoubleClick) {
    Fixture f;
    QTest::mouseClick(f.button(), Qt::LeftButton);
    EXPECT_EQ(f.edit->doubleClicks, 0);  // posted, not sent
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edit->doubleClicks, 1);
    EXPECT_TRUE(f.edit->fromButton);
    QTest::mouseClick(f.button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edit->doubleClicks, 2);
    // A release without a press on the button posts nothing.
    QTest::mouseRelease(f.button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edit->doubleClicks, 2);
}

TEST(SLEBUTTON, FollowsItsEdit) {
    Fixture f;
    f.edit->setEnabled(false);
    EXPECT_TRUE(f.edit->isReadOnly());
    EXPECT_FALSE(f.button()->isEnabled());
    f.edit->setEnabled(true);
    EXPECT_FALSE(f.edit->isReadOnly());
    EXPECT_TRUE(f.button()->isEnabled());
    f.edit->setReadOnly(true);
    EXPECT_FALSE(f.button()->isEnabled());
    f.edit->setReadOnly(false);
    f.edit->move(40, 50);
    // 40 + 86 = 126: the button stays against the edit's right end.
    EXPECT_EQ(f.button()->pos(), QPoint(126, 50));
    f.edit->hide();
    EXPECT_FALSE(f.button()->isVisible());
    f.edit->show();
    EXPECT_TRUE(f.button()->isVisible());
    delete f.edit;
    // Delivers pending deferred deletions; without a running event loop they would wait, and the
    // button, a sibling of the edit, could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.window.findChildren<SLEBUTTON*>().isEmpty());
}

}  // namespace
