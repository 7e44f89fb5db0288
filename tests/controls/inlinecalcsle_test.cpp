/*
 * Types calculator keys into a shown INLINECALCSLE and checks the text, the value and where the
 * focus goes. The fixture puts a plain line edit behind the calculator edit, so that leaving the
 * edit with Enter can be seen as focus on the neighbour. A pending operation decides what Enter
 * does: it first completes the sum and moves on only when nothing is pending. The popup calculator
 * is modal, so whatever inspects or closes it is queued before the dialog is opened.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "controls/calcslecontextmenu.h"
#include "controls/inlinecalcsle.h"
#include "controls/pbinlinecalcsle.h"
#include "controls/popupcalc.h"
#include "modal_dialog.h"
#include "qt_print.h"

namespace {

const FieldSpec kNumber('N', 10, 2);

// The edits are created in tab order, and the window is shown and activated before setFocus, since
// a widget in an inactive window does not get keyboard focus.
struct Fixture {
    explicit Fixture(double start) {
        window.resize(300, 100);
        edit = new INLINECALCSLE(&window, QRect(10, 10, 150, 22));
        next = new QLineEdit(&window);
        next->setGeometry(10, 40, 150, 22);
        edit->FIELDSPEC(kNumber);
        edit->VALUE(xbase::Value(start));
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    // Types `keys` into the edit; "E" is Enter.
    void type(const QString& keys) {
        for (QChar c : keys) {
            if (c == u'E') {
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QTest::keyClicks(edit, QString(c));
            }
            // Lets work queued by one key finish before the next key arrives.
            QCoreApplication::processEvents();
        }
    }
    QWidget window;
    INLINECALCSLE* edit;
    QLineEdit* next;
};

QString Picture(double n) { return kNumber.Transform(xbase::Value(n)); }

TEST(INLINECALCSLE, KeySequencesComputeInTheEdit) {
    struct Case {
        const char* name;
        double start;
        const char16_t* keys;
        QString text;
        double value;
    };
    // After a second operator the edit shows the bare result, "17.", and takes on the picture
    // again with "=" or Enter. Repeated "=" does not keep adding the 5: two more of them take 17
    // to 58, not to 27.
    const Case cases[] = {
        {"enter completes", 12, u"+5E", Picture(17), 17},
        {"equals", 12, u"+5=", Picture(17), 17},
        {"repeated equals", 12, u"+5===", Picture(58), 58},
        {"second operator applies the first", 12, u"+5*", QStringLiteral("17."), 17},
        {"chain", 12, u"+5*2=", Picture(34), 34},
        {"operator after operator", 12, u"++", QStringLiteral("12."), 12},
        {"minus", 12, u"-20=", Picture(-8), -8},
        {"divide by zero", 10, u"/0=", Picture(0), 0},
        // Digits are still keyed in the error state; "=" computes nothing.
        {"error ignores operators", 10, u"/0=+3=", QString(), 3},
        {"power", 2, u"^10=", Picture(1024), 1024},
        {"dropped characters", 12, u"x%,a", Picture(12), 12},
        {"clear", 12, u"+5c", Picture(0), 0},
    };
    for (const Case& c : cases) {
        Fixture f(c.start);
        f.type(QString::fromUtf16(c.keys));
        // A null text marks a case where only the value is checked.
        if (!c.text.isNull()) {
            EXPECT_EQ(f.edit->text(), c.text) << c.name;
        }
        EXPECT_EQ(f.edit->VALUE().number(), c.value) << c.name;
    }
}

TEST(INLINECALCSLE, EnterCommitsThenMovesOn) {
    Fixture f(12);
    f.type(QStringLiteral("+"));
    EXPECT_EQ(f.edit->text(), Picture(12));  // the text stays until the next entry
    // The caret waits at the decimal point, so the next digits go into the integer part.
    EXPECT_EQ(f.edit->cursorPosition(), int(Picture(12).indexOf(u'.')));
    f.type(QStringLiteral("5E"));
    EXPECT_EQ(f.edit->text(), Picture(17));
    EXPECT_TRUE(f.edit->ValueChanged());
    EXPECT_TRUE(f.edit->hasFocus());
    // The first Enter used up the pending "+", so this one moves the focus.
    f.type(QStringLiteral("E"));
    EXPECT_TRUE(f.next->hasFocus());

    Fixture nothingPending(12);
    nothingPending.type(QStringLiteral("E"));
    EXPECT_TRUE(nothingPending.next->hasFocus());
}

TEST(INLINECALCSLE, OpensThePopupCalculatorUnlessReadOnly) {
    Fixture f(12.5);
    QString shown;
    // Queued first, because the action has to run inside the dialog's own event loop, while the
    // command is still busy.
    WhenModal<POPUPCALC>([&shown](POPUPCALC* calc) {
        shown = calc->display()->text();
        calc->reject();
    });
    f.edit->SendCommand(CALCSLECONTEXTMENU::kCalculator);
    EXPECT_EQ(shown, QStringLiteral("12.5"));

    Fixture readOnly(12);
    readOnly.edit->setReadOnly(true);
    readOnly.type(QStringLiteral("+5E"));
    EXPECT_EQ(readOnly.edit->text(), Picture(12));
    bool opened = false;
    // WhenModal would report a failure when no dialog shows, which is the expected result here.
    // This timer just notes a dialog and closes it, so that an unwanted one cannot hang the test.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    QTest::mouseDClick(readOnly.edit, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST(PBINLINECALCSLE, CarriesTheCalculatorButton) {
    QWidget window;
    PBINLINECALCSLE edit(&window, QRect(0, 0, 150, 22));
    ASSERT_NE(edit.PB(), nullptr);
    EXPECT_EQ(edit.PB()->width(), 38);
}

}  // namespace
