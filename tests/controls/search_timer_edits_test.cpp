/*
 * Tests two kinds of edit. A search edit, on a double click or a click on its button, calls the
 * method named by SYMMETHOD on its window and passes itself and its text; the windows here record
 * those calls. A timer edit takes its time from a clock handed to it, so the tests move a number
 * forward and send one timer event instead of waiting.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimerEvent>

#include "controls/searchsle.h"
#include "controls/timersle.h"
#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/data_window.h"
#include "platform/gui/shell_window.h"
#include "qt_print.h"

// A window with a search method, as a search edit's holder offers it.
class SearchWindow : public QWidget {
    Q_OBJECT
public:
    QStringList searches;
    QList<QObject*> editsSeen;
    // Q_INVOKABLE puts the method into the meta-object, where it can be found by name at run time.
    Q_INVOKABLE void sleSearch(QObject* edit, const QString& text) {
        editsSeen.append(edit);
        searches.append(text);
    }
    Q_INVOKABLE void BUSCAR(SEARCHSLE* /*edit*/, const QString& text) {
        searches.append(QStringLiteral("BUSCAR ") + text);
    }
};

// A window of the window layer whose class declares its search method by name, as the
// catalogue windows do.
class DeclaredSearchWindow : public gui::DataWindow {
public:
    DeclaredSearchWindow() : gui::DataWindow(nullptr) {}
    QStringList searches;
    QVariant SLESEARCH(const QVariantList& args) {
        // A call is recorded only with exactly two arguments and a non-null object in first place,
        // so a wrong argument list shows up as a missing search.
        if (args.size() == 2 && args[0].value<QObject*>() != nullptr) {
            searches.append(args[1].toString());
        }
        return {};
    }
};

namespace {

TEST(SEARCHSLE, ReachesAMethodTheWindowsClassDeclaresByName) {
    gui::App app;
    gui::DeclareClass<DeclaredSearchWindow>(QStringLiteral("DECLAREDSEARCHWINDOW"),
                                            QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("sleSearch"), &DeclaredSearchWindow::SLESEARCH);
    auto* window = new DeclaredSearchWindow;
    auto* edit = new SEARCHSLE(window, QRect(0, 0, 200, 22));
    window->Show();
    edit->setText(QStringLiteral("frijol"));
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(window->searches, QStringList{QStringLiteral("frijol")});
    delete window;
}

TEST(SEARCHSLE, CallsItsWindowsMethodOnce) {
    SearchWindow window;
    auto* edit = new SEARCHSLE(&window, QRect(0, 0, 200, 22));
    window.show();
    edit->setText(QStringLiteral("arroz"));
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(window.searches, QStringList{QStringLiteral("arroz")});
    EXPECT_EQ(window.editsSeen, QList<QObject*>{edit});
    ASSERT_NE(edit->PB(), nullptr);
    EXPECT_EQ(edit->PB()->width(), 30);
    QTest::mouseClick(edit->PB(), Qt::LeftButton);  // the magnifier
    // Delivers whatever the button posted to its edit before the calls are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.searches.size(), 2);

    // The lower-case name must still reach BUSCAR.
    edit->SYMMETHOD = QStringLiteral("buscar");
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(window.searches.last(), QStringLiteral("BUSCAR arroz"));

    edit->setReadOnly(true);
    QTest::mouseDClick(edit, Qt::LeftButton);
    // Two calls to sleSearch and one to BUSCAR; the double click on the read-only edit adds none.
    EXPECT_EQ(window.searches.size(), 3);
}

TEST(SEARCHSLE, WindowWithoutTheMethodIsNotCalled) {
    QWidget window;
    auto* edit = new SEARCHSLE(&window, QRect(0, 0, 200, 22));
    window.show();
    edit->setText(QStringLiteral("arroz"));
    QTest::mouseDClick(edit, Qt::LeftButton);  // the edit's usual course: nothing breaks
    EXPECT_EQ(edit->text(), QStringLiteral("arroz"));
}

class FakeClock : public TIMERSLE::Clock {
public:
    explicit FakeClock(qint64* ms) : m_ms(ms) {}
    qint64 MonotonicMs() const override { return *m_ms; }
    // QTime wraps at midnight: 10000 ms give 00:00:00. The modulo keeps the count within the range
    // of int.
    QTime TimeOfDay() const override { return QTime(23, 59, 50).addMSecs(int(*m_ms % 86400000)); }

private:
    qint64* m_ms;
};

struct TimerFixture {
    TimerFixture() : edit(nullptr, QRect(), std::make_unique<FakeClock>(&now)) {}
    // Sends a timer event carrying the edit's own id straight to it, so the display is refreshed
    // at once without an event loop.
    void tick() {
        QTimerEvent event(edit.TimerId());
        QCoreApplication::sendEvent(&edit, &event);
    }
    // Declared before edit: members are initialised in this order, and the clock handed to edit
    // reads now through its address.
    qint64 now = 1000000;
    TIMERSLE edit;
};

TEST(TIMERSLE, StylesShowTheElapsedTime) {
    struct Case {
        int style;
        qint64 elapsedMs;
        double value;
    };
    // Whole seconds are cut; style 3 counts the real seconds.
    for (const Case& c : {Case{1, 125900, 125}, Case{2, 125900, 2}, Case{3, 125000, 2.08}}) {
        TimerFixture f;
        f.edit.STYLE(c.style);
        f.edit.START();
        f.now += c.elapsedMs;
        f.tick();
        // 125900 ms are 125 whole seconds in style 1 and 2 whole minutes in style 2; style 3 gives
        // 125 / 60 to two decimals, 2.08.
        EXPECT_DOUBLE_EQ(f.edit.VALUE().number(), c.value) << c.style;
    }
    TimerFixture clock;
    clock.edit.STYLE(0);
    clock.edit.START();
    clock.now += 15000;  // past midnight
    clock.tick();
    EXPECT_EQ(clock.edit.text(), QTime(23, 59, 50).addMSecs(int(clock.now % 86400000))
                                     .toString(QStringLiteral("HH:mm:ss")));
}

TEST(TIMERSLE, StartTwiceStopStartAndReset) {
    TimerFixture f;
    f.edit.START();
    const int id = f.edit.TimerId();
    EXPECT_NE(id, 0);
    f.now += 10000;
    f.edit.START();
    // A second START on a running timer keeps the same timer, and the 10 seconds already run still
    // count.
    EXPECT_EQ(f.edit.TimerId(), id);
    f.edit.STOP();
    EXPECT_FALSE(f.edit.IsRunning());
    f.now += 50000;  // stopped time does not count
    f.edit.START();
    f.now += 5500;
    f.tick();
    // 10 s before the stop and 5.5 s after it make 15.5, cut to 15.
    EXPECT_EQ(f.edit.VALUE().number(), 15);
    f.edit.RESET();
    EXPECT_FALSE(f.edit.IsRunning());
    EXPECT_EQ(f.edit.VALUE().number(), 0);
    f.edit.START();
    f.now += 2000;
    f.tick();
    EXPECT_EQ(f.edit.VALUE().number(), 2);
}

TEST(TIMERSLE, RunOverMidnightNeverGoesNegative) {
    TimerFixture f;  // the fake day starts at 23:59:50
    f.edit.START();
    f.now += 30000;
    f.tick();
    EXPECT_EQ(f.edit.VALUE().number(), 30);
}

}  // namespace

#include "search_timer_edits_test.moc"
