/*
 * Tests the memo dialog MEMOWIN, from its layout to the text it writes in its owner's table, and
 * the window helpers CENTER and FORCEPAINT. The fixture makes a real table with one record whose
 * memo is "old"; a dialog gets the owner, the text, a caption and the position of the field. A
 * save goes through the owner's server, and its outcome is judged by reading the memo back from
 * disk with a second server. Refusals are read from the recording notifier, and the dialog then
 * has to stay open with the user's text.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "data/lock_rule.h"
#include "data/record_write.h"
#include "modal_dialog.h"
#include "platform/gui/app.h"
#include "platform/gui/data_window.h"
#include "platform/gui/shell_window.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "shell/memowin.h"
#include "shell/window_extensions.h"
#include "table_holder.h"
#include "test_support.h"

namespace {

// A data window that works on a table server, as the catalogue windows do.
class ServerWindow : public gui::DataWindow {
public:
    // The server is borrowed, not owned, so it must outlive the window. A null server makes an
    // owner without a table.
    explicit ServerWindow(xbase::DbServer* server) : gui::DataWindow(nullptr), m_server(server) {}
    xbase::DbServer* Server() const override { return m_server; }

private:
    xbase::DbServer* m_server;
};

// Field positions of the notes table.
constexpr uint16_t kName = 1;
// Positions count from 1, so with three fields both 0 and 4 lie outside the table.
constexpr uint16_t kNotes = 2;
constexpr uint16_t kQty = 3;

class MemoWin : public ::testing::Test {
protected:
    // Leaves the server open exclusively with record 1 committed to disk, which is the state each
    // test starts from.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_table = m_dir.filePath(QStringLiteral("Notas.dbf"));
        ASSERT_TRUE(xbase::DbServer::Create(m_table, {{QStringLiteral("NOMBRE"), 'C', 10, 0},
                                                      {QStringLiteral("NOTAS"), 'M', 10, 0},
                                                      {QStringLiteral("CANT"), 'N', 5, 0}})
                        .ok());
        ASSERT_TRUE(Open(xbase::DbServer::Share::kExclusive));
        ASSERT_TRUE(m_server.Append().ok());
        ASSERT_TRUE(m_server.FieldPut(kNotes, xbase::Value(QStringLiteral("old"))).ok());
        ASSERT_TRUE(m_server.Commit().ok());
        m_owner = new ServerWindow(&m_server);
    }
    void TearDown() override {
        // The window goes before the server it points to is closed.
        delete m_owner;
        (void)m_server.Close();
    }

    // The table is closed first because an exclusive opening still held by this server would stand
    // in the way of the new one.
    bool Open(xbase::DbServer::Share share) {
        (void)m_server.Close();
        return m_server.Open(m_table, share).ok();
    }
    // The memo as it is on disk, read by a second server.
    QString NotesOnDisk() {
        // Writes still held by the server are committed first, otherwise the reader could see the
        // old memo.
        if (m_server.Used()) {
            EXPECT_TRUE(m_server.Commit().ok());
        }
        xbase::DbServer reader(m_table, xbase::DbServer::Share::kShared, true);
        if (!reader.Used()) {
            (void)m_server.Close();  // an exclusive open keeps others out: close it first
            // After this path m_server stays closed, so a test that goes on using the table must
            // call Open again.
            reader.Open(m_table, xbase::DbServer::Share::kShared, true).ok();
        }
        reader.GoTo(1);
        return reader.FieldGet(kNotes).string();
    }

    // Built before the members below it and destroyed after them.
    gui::App m_app;
    notify::RecordingNotifier m_notifier;
    QTemporaryDir m_dir;
    QString m_table;
    xbase::DbServer m_server;
    ServerWindow* m_owner = nullptr;
};

// The editor keeps 30 pixels from the left, top and right and 50 from the bottom: 500 by 400 gives
// 440 by 320. The buttons sit 40 above the bottom edge, and the save button starts 100 from the
// right edge, so 500 gives 400.
TEST(MemoWinLayout, PlacesTheControlsByTheClientSize) {
    struct Case {
        QSize client;
        QRect editor, discard, save;
    } cases[] = {
        {{500, 400}, {30, 30, 440, 320}, {30, 360, 70, 25}, {400, 360, 70, 25}},
        {{400, 250}, {30, 30, 340, 170}, {30, 210, 70, 25}, {300, 210, 70, 25}},
    };
    for (const Case& c : cases) {
        const MemoWinLayout layout = MemoWinLayout::For(c.client);
        EXPECT_EQ(layout.editor, c.editor);
        EXPECT_EQ(layout.discard, c.discard);
        EXPECT_EQ(layout.save, c.save);
    }
}

TEST_F(MemoWin, ShowsTextAndCaptionAndLaysOutOnResize) {
    MEMOWIN dialog(m_owner, QStringLiteral("uno\r\ndos"), QStringLiteral("Notas"), kNotes);
    dialog.show();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Notas"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("_MEMOWIN"));
    EXPECT_EQ(dialog.className(), QStringLiteral("MEMOWIN"));
    // The editor hands lines back with a bare LF, although the text came in with CR LF.
    EXPECT_EQ(dialog.THEMULTIEDIT()->toPlainText(), QStringLiteral("uno\ndos"));
    EXPECT_EQ(dialog.QUITMEMOButton()->text(), QStringLiteral("&Descarta"));
    EXPECT_EQ(dialog.SAVEMEMOButton()->text(), QStringLiteral("&Guarda"));

    dialog.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.THEMULTIEDIT()->geometry(), QRect(30, 30, 440, 320));
    EXPECT_EQ(dialog.QUITMEMOButton()->geometry(), QRect(30, 360, 70, 25));
    EXPECT_EQ(dialog.SAVEMEMOButton()->geometry(), QRect(400, 360, 70, 25));
}

// One side under 200 is enough to reset both: 150 by 300 and 300 by 120 each become 400 by 250.
// The window must keep its place while it does so, and the controls must be laid out for the new
// size, not for the small one.
TEST_F(MemoWin, AClientBelow200PixelsJumpsTo400By250) {
    for (QSize small : {QSize(150, 300), QSize(300, 120)}) {
        MEMOWIN dialog(m_owner, QString(), QStringLiteral("Notas"), kNotes);
        dialog.show();
        dialog.move(40, 60);
        QCoreApplication::processEvents();
        const QPoint topLeft = dialog.frameGeometry().topLeft();
        dialog.resize(small);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.Size(), QSize(400, 250));
        EXPECT_EQ(dialog.frameGeometry().topLeft(), topLeft);
        const MemoWinLayout expected = MemoWinLayout::For(dialog.size());
        EXPECT_EQ(dialog.THEMULTIEDIT()->geometry(), expected.editor);
        EXPECT_EQ(dialog.SAVEMEMOButton()->geometry(), expected.save);
    }
}

TEST_F(MemoWin, SaveWritesTheEditedTextWithItsLineBreaks) {
    MEMOWIN dialog(m_owner, QStringLiteral("old"), QStringLiteral("Notas"), kNotes);
    dialog.show();
    dialog.THEMULTIEDIT()->setFocus();
    // The cursor starts at the beginning of the text, so it has to go to the end before typing.
    QTest::keyClick(dialog.THEMULTIEDIT(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(dialog.THEMULTIEDIT(), Qt::Key_Return);
    QTest::keyClicks(dialog.THEMULTIEDIT(), QStringLiteral("nueva "));
    dialog.THEMULTIEDIT()->insertPlainText(QStringLiteral("línea"));
    QTest::mouseClick(dialog.SAVEMEMOButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_TRUE(m_notifier.entries().empty());
    // The editor's LF must reach the disk as CR LF, and the accented letter must survive the
    // table's encoding.
    EXPECT_EQ(NotesOnDisk(), QStringLiteral("old\r\nnueva línea"));
}

// The button and the window's close box must both drop the typed text without writing.
TEST_F(MemoWin, DiscardAndCloseLeaveTheTableUntouched) {
    for (bool viaButton : {true, false}) {
        MEMOWIN dialog(m_owner, QStringLiteral("old"), QStringLiteral("Notas"), kNotes);
        dialog.show();
        QTest::keyClicks(dialog.THEMULTIEDIT(), QStringLiteral("cambio"));
        if (viaButton) {
            QTest::mouseClick(dialog.QUITMEMOButton(), Qt::LeftButton);
        } else {
            dialog.close();
        }
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(NotesOnDisk(), QStringLiteral("old"));
}

// Each case takes away one thing the save needs: the server, the open table, a valid position or a
// field that takes text. The outcome must be the same each time: one error, the dialog still open
// and the memo unchanged.
TEST_F(MemoWin, RefusesToSaveWhereTheOwnerCannotTakeTheText) {
    struct Case {
        const char* name;
        bool ownerWithServer;
        xbase::DbServer::Share share;
        bool closed;
        uint16_t position;
        const char* message;  // part of the error shown
    } cases[] = {
        {"owner without a server", false, xbase::DbServer::Share::kExclusive, false, kNotes,
         "No hay una tabla abierta"},
        {"server closed", true, xbase::DbServer::Share::kExclusive, true, kNotes,
         "No hay una tabla abierta"},
        {"position 0", true, xbase::DbServer::Share::kExclusive, false, 0, "no tiene el campo 0"},
        {"position past the fields", true, xbase::DbServer::Share::kExclusive, false, 4,
         "no tiene el campo 4"},
        {"numeric field", true, xbase::DbServer::Share::kExclusive, false, kQty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each case, since reading the memo at the end of the previous one left
        // the table closed.
        ASSERT_TRUE(Open(c.share));
        m_server.GoTo(1);
        if (c.closed) {
            ASSERT_TRUE(m_server.Close().ok());
        }
        ServerWindow plainOwner(nullptr);
        gui::Window* owner = c.ownerWithServer ? static_cast<gui::Window*>(m_owner) : &plainOwner;
        m_notifier.clear();

        MEMOWIN dialog(owner, QStringLiteral("old"), QStringLiteral("Notas"), c.position);
        dialog.show();
        QTest::keyClicks(dialog.THEMULTIEDIT(), QStringLiteral("nuevo "));
        QTest::mouseClick(dialog.SAVEMEMOButton(), Qt::LeftButton);

        ASSERT_EQ(m_notifier.entries().size(), 1u);
        EXPECT_EQ(m_notifier.entries()[0].icon, notify::Icon::kError);
        EXPECT_TRUE(m_notifier.entries()[0].text.contains(QString::fromUtf8(c.message)))
            << m_notifier.entries()[0].text.toStdString();
        EXPECT_TRUE(dialog.isVisible()) << "the text stays in the dialog";
        // The cursor was at the start, so the typed word stands before the old text.
        EXPECT_EQ(dialog.Text(), QStringLiteral("nuevo old"));
        dialog.close();
        EXPECT_EQ(NotesOnDisk(), QStringLiteral("old"));
    }
}

// On a shared table the dialog takes the record's lock itself, by the one write path: a
// record another program holds is in use (a warning), a memo another user changed after the
// dialog opened is refused; either way the text stays in the dialog and the other's memo on
// disk. A free record takes the text.
TEST_F(MemoWin, OnASharedTableTheSaveTakesItsLockAndLosesNoOnesText) {
    // Replaces the wait between attempts on a lock, so the case with a held record does not slow
    // the test. The former pause is put back at the end.
    const LockPause saved = SetLockPause([](int) {});
    ASSERT_TRUE(Open(xbase::DbServer::Share::kShared));
    ASSERT_TRUE(m_server.GoTo(1));
    struct Case {
        const char* name;
        bool held;  // another program holds the record, else it wrote the memo meanwhile
    } cases[] = {{"held", true}, {"changed", false}};
    // Follows the memo as it is on disk, so that each dialog opens with the current text and only
    // a change made afterwards counts as a conflict.
    QString theirs = QStringLiteral("old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MEMOWIN dialog(m_owner, theirs, QStringLiteral("Notas"), kNotes);
        dialog.show();
        TableHolder holder;
        if (c.held) {
            ASSERT_TRUE(holder.Hold(m_table, QStringLiteral("rlock:1")));
        } else {
            // Written after the dialog was built with "old", so the memo on disk no longer matches
            // what the user was shown.
            theirs = QStringLiteral("de otro usuario");
            xbase::DbServer other(m_table, xbase::DbServer::Share::kShared);
            ASSERT_TRUE(other.GoTo(1) && other.RLock().ok());
            ASSERT_TRUE(other.FieldPut(kNotes, xbase::Value(theirs)).ok());
            ASSERT_TRUE(other.Unlock().ok());
        }
        m_notifier.clear();
        dialog.THEMULTIEDIT()->setPlainText(QStringLiteral("mío"));
        QTest::mouseClick(dialog.SAVEMEMOButton(), Qt::LeftButton);
        ASSERT_EQ(m_notifier.entries().size(), 1u);
        EXPECT_EQ(m_notifier.entries()[0].icon,
                  c.held ? notify::Icon::kWarning : notify::Icon::kError);
        EXPECT_EQ(m_notifier.entries()[0].text,
                  c.held ? QStringLiteral(u"El registro está en uso; intente más tarde")
                         : RecordChangedMessage());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Text(), QStringLiteral("mío"));
        if (c.held) {
            // The record is freed before the memo is read back and before the next case writes to
            // it.
            ASSERT_TRUE(holder.Release());
        }
        dialog.close();
        EXPECT_EQ(NotesOnDisk(), theirs);
    }
    m_notifier.clear();
    // Opened with the text that is now on disk and with nobody holding the record, so the same
    // edit goes through without a notice.
    MEMOWIN dialog(m_owner, theirs, QStringLiteral("Notas"), kNotes);
    dialog.show();
    dialog.THEMULTIEDIT()->setPlainText(QStringLiteral("mío"));
    QTest::mouseClick(dialog.SAVEMEMOButton(), Qt::LeftButton);
    EXPECT_TRUE(m_notifier.entries().empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(NotesOnDisk(), QStringLiteral("mío"));
    SetLockPause(saved);
}

TEST_F(MemoWin, OpenMemoWinShowsAModalDialogOwnedByTheGivenOwner) {
    // Having no server itself, this window proves that the save works through the owner passed as
    // second argument. It is also the value OPENMEMOWIN must return.
    ServerWindow window(nullptr);  // the data window that asks; the owner holds the server
    bool ran = false;
    // Queued before the call because OPENMEMOWIN returns only once the dialog is closed. The save
    // click at the end is what closes it.
    WhenModal<MEMOWIN>([&](MEMOWIN* dialog) {
        ran = true;
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->owner(), m_owner);
        EXPECT_EQ(dialog->Caption(), QStringLiteral("Notas del cliente"));
        EXPECT_EQ(dialog->fieldPosition(), kNotes);
        dialog->THEMULTIEDIT()->setPlainText(QStringLiteral("a\nb"));
        QTest::mouseClick(dialog->SAVEMEMOButton(), Qt::LeftButton);
    });
    EXPECT_EQ(OPENMEMOWIN(&window, m_owner, QStringLiteral("old"),
                          QStringLiteral("Notas del cliente"), kNotes),
              &window);
    // Without this flag the checks inside the callback could be skipped unnoticed.
    EXPECT_TRUE(ran);
    EXPECT_EQ(NotesOnDisk(), QStringLiteral("a\r\nb"));
}

// Half the difference is added to the desktop's origin: (1024 - 300) / 2 = 362, and 723 / 2 drops
// to 361 for a width of 301. A window larger than the desktop gets a negative corner, (1024 -
// 1200) / 2 = -88, and a desktop starting at 1920 gives 1920 + 362 = 2282.
TEST(DesktopCentredTopLeft, HalvesTheDifferenceDroppingRemainders) {
    struct Case {
        QSize window;
        QRect desktop;
        QPoint topLeft;
    } cases[] = {
        {{300, 200}, {0, 0, 1024, 768}, {362, 284}},
        {{301, 201}, {0, 0, 1024, 768}, {361, 283}},
        {{1200, 900}, {0, 0, 1024, 768}, {-88, -66}},
        {{300, 200}, {1920, 0, 1024, 768}, {2282, 284}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopCentredTopLeft(c.window, c.desktop), c.topLeft);
    }
}

TEST(WindowExtensions, CenterMovesADialogToTheMiddleOfTheDesktop) {
    gui::App app;
    gui::DialogWindow dialog(nullptr, nullptr, false);
    // The dialog lives on the stack, so Qt must not delete it when it closes.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.resize(300, 200);
    dialog.show();
    dialog.move(5, 5);
    QCoreApplication::processEvents();
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // The size with the frame is what gets centred, so it is taken before the move and must be the
    // same afterwards.
    const QSize outer = dialog.frameGeometry().size();
    EXPECT_TRUE(CENTER(&dialog));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.frameGeometry().topLeft(), DesktopCentredTopLeft(outer, desktop));
    EXPECT_EQ(dialog.frameGeometry().size(), outer);
}

// A window that counts its paints.
class CountingWindow : public gui::DataWindow {
public:
    CountingWindow() : gui::DataWindow(nullptr) {}
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(WindowExtensions, ForcePaintPaintsBeforeTheEventLoopComesRound) {
    gui::App app;
    auto* window = new CountingWindow();
    window->resize(200, 100);
    window->Show();
    // The first paints must be over before counting starts, or they would be mistaken for the
    // forced one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    window->update();  // a pending repaint: nothing painted until the loop runs
    const int before = window->paints;
    EXPECT_EQ(FORCEPAINT(window), window);
    // No events are processed between the two readings, so the one added paint can only come from
    // FORCEPAINT itself.
    EXPECT_EQ(window->paints, before + 1);
    window->Destroy();
}

}  // namespace
