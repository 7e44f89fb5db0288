/*
 * Checks the button pictures, two bitmap buttons and the placing of popups. Paint results are read
 * back from a grabbed pixel, and a picture's size serves as proof that the right one was loaded.
 * The placement test is plain rectangle arithmetic and needs no widget.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "controls/button_images.h"
#include "controls/popup_placement.h"
#include "controls/wmbitmapbutton.h"
#include "controls/wmnewbitmapbutton.h"
#include "qt_print.h"

namespace {

TEST(ButtonImages, PicturesHaveTheirSizesWhateverTheCase) {
    struct Case {
        const char* name;
        QSize size;
    };
    const Case cases[] = {
        {"rsle_calcup", {30, 20}},   {"RSLE_CALCDN", {30, 20}}, {"rsle_CALUP", {26, 21}},
        {"rsle_caldn", {26, 21}},    {"rsle_FOLDUP", {22, 21}}, {"RSLE_FOLDDN", {22, 21}},
        {"rsle_MAGNIFUP", {22, 21}}, {"rsle_magnifdn", {22, 21}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button_images::Load(QLatin1String(c.name)).size(), c.size) << c.name;
    }
    EXPECT_TRUE(button_images::Load(QStringLiteral("rsle_none")).isNull());
}

TEST(WMBITMAPBUTTON, PictureFollowsThePressOrToggles) {
    QPixmap up(20, 20);
    up.fill(Qt::green);
    QPixmap down(20, 20);
    down.fill(Qt::red);
    // A press sets LDOWN in both modes. Without LTWOSTATE the release clears it, and the next
    // click sets and clears it again. With LTWOSTATE the release keeps it and the click toggles it
    // off, so both passes end up green.
    for (bool twoState : {false, true}) {
        WMBITMAPBUTTON button(nullptr);
        button.resize(20, 20);
        button.HBITMAPUP = up;
        button.HBITMAPDOWN = down;
        button.LTWOSTATE = twoState;
        button.show();
        QTest::mousePress(&button, Qt::LeftButton);
        EXPECT_TRUE(button.LDOWN);
        EXPECT_EQ(button.grab().toImage().pixelColor(5, 5), QColor(Qt::red));
        QTest::mouseRelease(&button, Qt::LeftButton);
        EXPECT_EQ(button.LDOWN, twoState);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_FALSE(button.LDOWN);
        EXPECT_EQ(button.grab().toImage().pixelColor(5, 5), QColor(Qt::green));
    }
}

TEST(WMNEWBITMAPBUTTON, LoadsFromResourcesOrFromDisk) {
    WMNEWBITMAPBUTTON button(nullptr);
    button.setText(QStringLiteral("caption"));
    EXPECT_TRUE(button.ASSIGNBITMAP(QString()).isNull());
    EXPECT_EQ(button.text(), QStringLiteral("caption"));
    button.USERESOURCE(true);
    EXPECT_EQ(button.ASSIGNBITMAP(QStringLiteral("Rsle_CalcUp")).size(), QSize(30, 20));
    EXPECT_EQ(button.text(), QString());

    QTemporaryDir dir;
    QImage image(12, 7, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Saved as Arrow.bmp but requested below as "arrow ", so the lookup has to cope with the
    // trailing blank, the other case and the missing extension.
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("Arrow.bmp")), "BMP"));
    const QString old = QDir::currentPath();
    // The current directory belongs to the whole process. Only EXPECTs stand between here and the
    // restore, since a failing ASSERT would return early and leave later tests in a deleted
    // directory.
    QDir::setCurrent(dir.path());
    WMNEWBITMAPBUTTON fromDisk(nullptr);
    EXPECT_EQ(fromDisk.ASSIGNBITMAP(QStringLiteral("arrow ")).size(), QSize(12, 7));
    EXPECT_TRUE(fromDisk.ASSIGNBITMAP(QStringLiteral("missing")).isNull());
    QDir::setCurrent(old);

    WMNEWBITMAPBUTTON icon(nullptr);
    icon.setText(QStringLiteral("keep"));
    icon.ASSIGNICON(QStringLiteral("no_such_icon"));
    EXPECT_EQ(icon.text(), QStringLiteral("keep"));
}

TEST(PopupPlacement, OpensBelowAboveOrAtTheBottom) {
    const QRect area(0, 0, 1000, 700);
    struct Case {
        const char* name;
        QRect edit;
        QSize popup;
        QPoint expected;
    };
    // Below: 100 + 2 across and 120 + 2 down. Near the bottom 622 + 150 passes 700, so the top is
    // 600 - 2 - 150 = 448. On the right 852 + 200 passes 1000, so the left is 950 - 2 - 200 = 748.
    // In the last case 600 pixels fit neither under nor over the edit, and the popup ends at 678
    // inside the area.
    const Case cases[] = {
        {"below", QRect(100, 100, 80, 20), QSize(200, 150), QPoint(102, 122)},
        {"above near the bottom", QRect(100, 600, 80, 20), QSize(200, 150), QPoint(102, 448)},
        {"right edges aligned", QRect(850, 100, 100, 20), QSize(200, 150), QPoint(748, 122)},
        {"no room either side", QRect(100, 100, 80, 20), QSize(200, 600), QPoint(102, 78)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(popup_placement::Position(c.edit, c.popup, area), c.expected) << c.name;
    }
}

}  // namespace
