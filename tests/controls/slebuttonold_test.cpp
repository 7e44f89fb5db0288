/*
 * Tests a picture button that stands beside an edit and turns a click into a double click posted
 * to that edit. The fixture loads the pictures and ties the two with SetPB; from then on the
 * button follows the edit's enabled, read-only and visible state and its position. Since the
 * double click is posted, the tests process events before they count.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include "controls/button_images.h"
#include "controls/slebuttonold.h"
#include "counting_edit.h"
#include "qt_print.h"

namespace {

// An edit with the older button beside it, attached by hand (no code of the library does).
struct OldButtonFixture {
    OldButtonFixture() {
        window.resize(300, 100);
        edit = new CountingEdit(&window);
        edit->setGeometry(10, 20, 100, 22);
        button = new SLEBUTTONOLD(&window, edit);
        // x is 110, where the edit ends (10 + 100).
        button->setGeometry(110, 20, 34, 23);
        button->LoadPictures(QStringLiteral("rsle_CALUP"));
        edit->SetPB(button);
        window.show();
    }
    // One pixel of the drawn button is enough to tell the raised picture from the pressed one.
    QColor Shown() const { return button->grab().toImage().pixelColor(13, 10); }
    QWidget window;
    // Both are children of window, which deletes them.
    CountingEdit* edit;
    SLEBUTTONOLD* button;
};

TEST(SLEBUTTONOLD, TakesTheRaisedAndThePressedPictureOfAName) {
    OldButtonFixture f;
    EXPECT_EQ(f.button->HBITMAPUP.toImage(),
              button_images::Load(QStringLiteral("RSLE_CALUP")).toImage());
    // The pressed picture's name comes from the raised one, with UP at its end turned into DN;
    // case does not matter.
    EXPECT_EQ(f.button->HBITMAPDOWN.toImage(),
              button_images::Load(QStringLiteral("rsle_caldn")).toImage());
    EXPECT_NE(f.button->HBITMAPUP.toImage(), f.button->HBITMAPDOWN.toImage());

    SLEBUTTONOLD unknown(&f.window, f.edit);
    unknown.LoadPictures(QStringLiteral("rsle_NONEUP"));
    EXPECT_TRUE(unknown.HBITMAPUP.isNull());
    EXPECT_TRUE(unknown.HBITMAPDOWN.isNull());
    EXPECT_EQ(unknown.NMESSAGE, QEvent::MouseButtonDblClick);
}

TEST(SLEBUTTONOLD, OneClickGivesOneDoubleClickAndThePictureComesBackUp) {
    OldButtonFixture f;
    const QColor up = f.Shown();
    QTest::mousePress(f.button, Qt::LeftButton);
    EXPECT_TRUE(f.button->LDOWN);
    EXPECT_NE(f.Shown(), up);
    QTest::mouseRelease(f.button, Qt::LeftButton);
    EXPECT_EQ(f.edit->doubleClicks, 0);  // posted, not sent
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edit->doubleClicks, 1);
    EXPECT_TRUE(f.edit->fromButton);
    EXPECT_FALSE(f.button->LDOWN);
    EXPECT_FALSE(f.button->isDown());
    EXPECT_EQ(f.Shown(), up);

    QTest::mouseClick(f.button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edit->doubleClicks, 2);
    // A release without a press on the button posts nothing.
    QTest::mouseRelease(f.button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edit->doubleClicks, 2);
}

TEST(SLEBUTTONOLD, InToggleModeAClickLeavesItDown) {
    OldButtonFixture f;
    f.button->LTWOSTATE = true;
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edit->doubleClicks, 1);
    EXPECT_TRUE(f.button->LDOWN);
    // The second click releases the toggle; each of the two clicks still posts a double click.
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edit->doubleClicks, 2);
    EXPECT_FALSE(f.button->LDOWN);
}

TEST(SLEBUTTONOLD, FollowsItsEdit) {
    OldButtonFixture f;
    f.edit->setEnabled(false);
    EXPECT_FALSE(f.button->isEnabled());
    f.edit->setEnabled(true);
    EXPECT_TRUE(f.button->isEnabled());
    f.edit->setReadOnly(true);
    EXPECT_FALSE(f.button->isEnabled());
    f.edit->setReadOnly(false);

    f.edit->move(30, 50);
    // The edit moved by (20, 30), so the button goes from (110, 20) to (130, 50) and keeps its
    // size.
    EXPECT_EQ(f.button->geometry(), QRect(130, 50, 34, 23));
    f.edit->hide();
    EXPECT_FALSE(f.button->isVisible());
    f.edit->show();
    EXPECT_TRUE(f.button->isVisible());
    f.button->hide();
    f.edit->SHOWPB();
    EXPECT_TRUE(f.button->isVisible());

    QPointer<SLEBUTTONOLD> button(f.button);
    delete f.edit;
    // Deferred deletion is delivered by hand, as no event loop runs here; the QPointer turns null
    // once the button is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button.isNull());
}

}  // namespace
