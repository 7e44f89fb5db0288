/*
 * Drives the calculator edits with mouse clicks and the context menu command, and checks the value
 * that comes back. The calculator is modal, so what is to happen inside it is armed with WhenModal
 * before the action that opens it. The fixture's window owns the edit, and tests that need a
 * number call numeric first.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "controls/calcsle.h"
#include "controls/calcslecontextmenu.h"
#include "controls/pbcalcsle.h"
#include "controls/popupcalc.h"
#include "controls/slebutton.h"
#include "modal_dialog.h"
#include "qt_print.h"

namespace {

const FieldSpec kNumber('N', 8, 2, QStringLiteral("99999.99"));

struct Fixture {
    explicit Fixture(bool withButton = false) {
        window.resize(300, 100);
        edit = withButton ? new PBCALCSLE(&window, QRect(10, 20, 150, 22))
                          : new CALCSLE(&window, QRect(10, 20, 150, 22));
        window.show();
    }
    void numeric(double value) {
        // The calculator opens only for an edit with a numeric field specification, so setting a
        // value by itself would not do.
        edit->FIELDSPEC(kNumber);
        edit->VALUE(xbase::Value(value));
    }
    QWidget window;
    CALCSLE* edit;
};

void Click(POPUPCALC* calc, const char* name) {
    QTest::mouseClick(calc->button(QLatin1String(name)), Qt::LeftButton);
}

// Runs `open` and reports whether a modal dialog showed (closing it at once).
bool OpensModal(const std::function<void()>& open) {
    bool opened = false;
    // Queued before open runs, because a modal dialog blocks there in its own event loop; the
    // timer fires inside that loop, finds the dialog and closes it.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    open();
    // When nothing opened, the timer is still pending; running it here keeps it from firing after
    // `opened`, which it holds by reference, is gone.
    QCoreApplication::processEvents();
    return opened;
}

TEST(CALCSLE, CalculatorStartsOnTheValueAndTakesTheResult) {
    Fixture f;
    f.numeric(12.5);
    const QString before = f.edit->text();
    QString shown;
    WhenModal<POPUPCALC>([&shown](POPUPCALC* calc) {
        shown = calc->display()->text();
        Click(calc, "BTIMES");
        Click(calc, "B2");
        Click(calc, "SAVEEXITBUTTON");
    });
    QTest::mouseDClick(f.edit, Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("12.5"));
    // 12.5 times 2 gives 25, and the expected text comes from the edit's own field specification
    // instead of a literal.
    EXPECT_EQ(f.edit->text(), kNumber.Transform(xbase::Value(25.0)));
    EXPECT_EQ(f.edit->VALUE().number(), 25);
    EXPECT_TRUE(f.edit->Modified());
    EXPECT_NE(f.edit->text(), before);

    WhenModal<POPUPCALC>([](POPUPCALC* calc) {
        Click(calc, "BPLUS");
        Click(calc, "B1");
        // Leaving by the quit button drops the pending 25 + 1, so the value stays 25.
        Click(calc, "QUITBUTTON");
    });
    f.edit->SendCommand(CALCSLECONTEXTMENU::kCalculator);
    EXPECT_EQ(f.edit->VALUE().number(), 25);
}

TEST(CALCSLE, OpensNothingWhenReadOnlyOrNotNumeric) {
    Fixture readOnly;
    readOnly.numeric(3);
    readOnly.edit->setReadOnly(true);
    EXPECT_FALSE(OpensModal([&] { QTest::mouseDClick(readOnly.edit, Qt::LeftButton); }));
    EXPECT_FALSE(OpensModal([&] { readOnly.edit->SendCommand(CALCSLECONTEXTMENU::kCalculator); }));

    Fixture picture;  // as the program's portions: a picture, no field specification
    picture.edit->PICTURE(QStringLiteral("@R 99,999"));
    picture.edit->VALUE(xbase::Value(1234.0));
    EXPECT_FALSE(OpensModal([&] { QTest::mouseDClick(picture.edit, Qt::LeftButton); }));
    // The double click that opens no calculator selects the whole text instead.
    EXPECT_EQ(picture.edit->selectedText(), picture.edit->text());
    EXPECT_FALSE(OpensModal([&] { picture.edit->SendCommand(CALCSLECONTEXTMENU::kCalculator); }));

    Fixture text;
    text.edit->FIELDSPEC(FieldSpec('C', 10));
    EXPECT_FALSE(OpensModal([&] { text.edit->SendCommand(CALCSLECONTEXTMENU::kCalculator); }));
}

TEST(CALCSLE, ContextMenuOffersTheCalculator) {
    Fixture f;
    QMenu* menu = f.edit->ContextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Calculator"));
    EXPECT_EQ(menu->actions()[0]->statusTip(), QStringLiteral("Popup Calculator"));
    EXPECT_EQ(menu->actions()[0]->data().toInt(), 22568);
}

TEST(PBCALCSLE, ButtonOpensTheCalculatorUnlessReadOnly) {
    Fixture f(true);
    f.numeric(4);
    auto* button = qobject_cast<SLEBUTTON*>(f.edit->PB());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width(), 38);
    // The button takes its 38 pixels out of the edit's 150, leaving 112.
    EXPECT_EQ(f.edit->width(), 150 - 38);
    bool opened = false;
    WhenModal<POPUPCALC>([&opened](POPUPCALC* calc) {
        opened = true;
        Click(calc, "QUITBUTTON");
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // The button posts its double click to the edit, so the dialog opens only once the posted
    // events run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened);
    f.edit->setReadOnly(true);
    EXPECT_FALSE(button->isEnabled());
}

TEST(CALCSLE, PopupNearTheBottomOfTheScreenOpensAbove) {
    Fixture f;
    f.numeric(1);
    const QRect area = f.window.screen()->availableGeometry();
    // Leaves about 80 pixels under the window's top, too little for the popup, which forces the
    // placement above.
    f.window.move(area.left() + 20, area.bottom() - 80);
    QCoreApplication::processEvents();
    const QRect edit(f.edit->mapToGlobal(QPoint(0, 0)), f.edit->size());
    QRect popup;
    WhenModal<POPUPCALC>([&popup](POPUPCALC* calc) {
        popup = calc->frameGeometry();
        popup = QRect(calc->pos(), calc->size());
        calc->reject();
    });
    QTest::mouseDClick(f.edit, Qt::LeftButton);
    // top + height is the first row after the popup, so this asks for a gap of 2 pixels;
    // QRect::bottom would be one less.
    EXPECT_EQ(popup.top() + popup.height(), edit.top() - 2);
    EXPECT_EQ(popup.left(), edit.left() + 2);
}

}  // namespace
