/*
 * Operates the calculator dialog by mouse and keyboard and checks what it shows and what it hands
 * back. The dialogs are opened with show() and not exec(), so the tests keep control and can read
 * SEXPORT, result() and the visibility right after the closing key or click. Buttons are found by
 * name through Click().
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/popupcalc.h"
#include "qt_print.h"

namespace {

void Click(POPUPCALC& calc, const char* name) {
    QPushButton* b = calc.button(QLatin1String(name));
    // A wrong name fails here, before a null button could reach mouseClick.
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

TEST(POPUPCALC, ButtonsAndTypedKeysReachTheDisplay) {
    POPUPCALC calc(nullptr, QStringLiteral(" 12.5"));
    calc.show();
    EXPECT_EQ(calc.windowTitle(), QStringLiteral("Calculator"));
    EXPECT_EQ(calc.display()->text(), QStringLiteral("12.5"));
    Click(calc, "BTIMES");
    Click(calc, "B2");
    Click(calc, "BEQUALS");
    EXPECT_EQ(calc.display()->text(), QStringLiteral("25."));
    // The "+" keeps 25 pending and the comma is entered as a point, so Enter then gives 25 + 3.5 =
    // 28.5.
    QTest::keyClicks(calc.display(), QStringLiteral("+3,5"));
    EXPECT_EQ(calc.display()->text(), QStringLiteral("3.5"));
    QTest::keyClick(calc.display(), Qt::Key_Return);
    EXPECT_EQ(calc.display()->text(), QStringLiteral("28.5"));
    EXPECT_EQ(calc.display()->cursorPosition(), 4);
    QTest::keyClicks(calc.display(), QStringLiteral("x%"));  // dropped
    EXPECT_EQ(calc.display()->text(), QStringLiteral("28.5"));
    Click(calc, "BMEMPLUS");
    EXPECT_EQ(calc.findChild<QLabel*>(QStringLiteral("MEMTEXT"))->text(),
              QStringLiteral("M=          28.5"));
}

TEST(POPUPCALC, SaveExitHandsTheDisplayBack) {
    POPUPCALC calc(nullptr, QStringLiteral("5"));
    calc.show();
    Click(calc, "BPLUS");
    QTest::keyClicks(calc.display(), QStringLiteral("3"));
    Click(calc, "SAVEEXITBUTTON");
    EXPECT_EQ(calc.SEXPORT, QStringLiteral("8."));
    // 1 is QDialog's accepted result; leaving by Quit or Escape gives 0, rejected.
    EXPECT_EQ(calc.result(), 1);
    EXPECT_FALSE(calc.isVisible());
}

TEST(POPUPCALC, QuitAndEscapeHandNothingBack) {
    for (bool escape : {false, true}) {
        POPUPCALC calc(nullptr, QStringLiteral("5"));
        calc.show();
        QTest::keyClicks(calc.display(), QStringLiteral("+3"));
        if (escape) {
            QTest::keyClick(calc.display(), Qt::Key_Escape);
        } else {
            Click(calc, "QUITBUTTON");
        }
        EXPECT_EQ(calc.SEXPORT, QString());
        EXPECT_EQ(calc.result(), 0);
        // A dialog still open would have result 0 as well, so the visibility shows that it really
        // closed.
        EXPECT_FALSE(calc.isVisible());
    }
}

TEST(POPUPCALC, ShowsItsLayoutAndColours) {
    POPUPCALC calc(nullptr, QString());
    calc.show();
    EXPECT_EQ(calc.size(), QSize(207, 320));
    EXPECT_EQ(calc.display()->geometry(), QRect(9, 9, 190, 29));
    EXPECT_EQ(calc.display()->text(), QStringLiteral("0.0"));
    const QImage image = calc.grab().toImage();
    // This pixel lies in the margin above and to the left of the display, which starts at (9, 9),
    // so it shows the dialog's background.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(190, 220, 190));
    EXPECT_EQ(calc.findChildren<QPushButton*>().size(), 30);
}

}  // namespace
