// Dropped table files: the browse window and the refusals.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QTest>

#include <gtest/gtest.h>

#include "data/lock_rule.h"
#include "data/record_write.h"
#include "platform/grid/b_browser.h"
#include "platform/xbase/db_server.h"
#include "shell/doopenfile.h"
#include "shell/standard_shell_window.h"
#include "shell/stddatawindow.h"
#include "started_program.h"
#include "table_holder.h"
#include "test_support.h"

namespace {

// Looks through all widgets and not only the top-level ones, because a browse window sits in a
// frame inside the main window. Hidden windows count too, so a window stays in the list until it
// is deleted; drain the events before expecting it gone.
QList<STDDATAWINDOW*> BrowseWindows() {
    QList<STDDATAWINDOW*> out;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* b = qobject_cast<STDDATAWINDOW*>(w)) out << b;
    }
    return out;
}

// A table with a text, a number and a memo field and two records.
QString MakeTable(const QString& path) {
    // The order fixes the field numbers used below: 1 for the name, 2 for the price, 3 for the
    // memo. The price has two decimals, so 12.5 is shown as 12.50, and the memo field gives the
    // table a second file beside it.
    const xbase::FieldList fields = {{QStringLiteral("NOMBRE"), 'C', 20, 0},
                                     {QStringLiteral("PRECIO"), 'N', 9, 2},
                                     {QStringLiteral("NOTAS"), 'M', 10, 0}};
    EXPECT_TRUE(xbase::DbServer::Create(path, fields).ok());
    xbase::DbServer db(path, xbase::DbServer::Share::kExclusive);
    for (const char* name : {"Arroz", "Frijol"}) {
        EXPECT_TRUE(db.Append().ok());
        EXPECT_TRUE(db.FieldPut(1, QString::fromUtf8(name)).ok());
        EXPECT_TRUE(db.FieldPut(2, 12.5).ok());
        EXPECT_TRUE(db.FieldPut(3, QStringLiteral("nota")).ok());
    }
    // Closed before returning, so the window under test finds a complete table that nothing else
    // holds.
    EXPECT_TRUE(db.Close().ok());
    return path;
}

// Starts the program for each test and ends it only after the browse windows are gone, so that
// none of them outlives the program or keeps a table open.
class BrowseWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_program.Start();
        RegisterBrowseWindow();  // another test may have put its own opener in place
        ASSERT_NE(m_program.shell(), nullptr);
    }
    void TearDown() override {
        // The loop runs over a list of its own, so destroying windows does not disturb it.
        // Draining the events completes deletions that were put off before the program ends.
        for (STDDATAWINDOW* w : BrowseWindows()) w->Destroy();
        DrainEvents();
        m_program.End();
    }
    QString Path(const char* name) const { return m_program.File(QString::fromUtf8(name)); }
    notify::RecordingNotifier& notes() { return m_program.notifier(); }

    StartedProgram m_program;
};

TEST_F(BrowseWindow, ADroppedTableOpensInFormViewCaptionedWithItsPath) {
    // The extensions are spelled .dbf, .DBF and .Dbf, so a table has to be recognised whatever the
    // case.
    const QString a = MakeTable(Path("uno.dbf"));
    const QString b = MakeTable(Path("DOS.DBF"));
    const QString c = MakeTable(Path("tres.Dbf"));
    // Drops messages from the start of the program, so the check below sees only those of the
    // drop.
    notes().clear();
    m_program.shell()->DROP({a, b, c});
    const QList<STDDATAWINDOW*> windows = BrowseWindows();
    ASSERT_EQ(windows.size(), 3);
    QStringList captions;
    for (STDDATAWINDOW* w : windows) {
        captions << w->Caption();
        EXPECT_TRUE(w->InFormView());
        EXPECT_TRUE(w->IsVisible());
    }
    // The widgets come in no fixed order, so both lists are sorted before they are compared. For
    // the same reason windows[0] below may be any of the three, which does no harm as they hold
    // the same records.
    captions.sort();
    QStringList expected{"Browse Database: " + a, "Browse Database: " + b, "Browse Database: " + c};
    expected.sort();
    EXPECT_EQ(captions, expected);
    EXPECT_TRUE(notes().entries().empty());
    auto* name = qobject_cast<QLineEdit*>(windows[0]->FieldEdit(1));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Arroz"));
    EXPECT_NE(windows[0]->menu(), nullptr);
}

TEST_F(BrowseWindow, ADropEventOnTheMainWindowOpensTheTable) {
    const QString path = MakeTable(Path("cuatro.dbf"));
    // The drop event keeps only a pointer to this data, so it has to live until the event has been
    // handled.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's handler: the application passes drops on only during a drag.
    static_cast<QObject*>(m_program.shell())->event(&drop);
    ASSERT_EQ(BrowseWindows().size(), 1);
    EXPECT_EQ(BrowseWindows()[0]->Caption(), QStringLiteral("Browse Database: ") + path);
    EXPECT_TRUE(BrowseWindows()[0]->InFormView());
}

TEST_F(BrowseWindow, FilesThatAreNoTablesGiveTheBoxAndNoWindow) {
    QFile text(Path("notas.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hola\n");
    text.close();
    // Damaged tables, each from a good one.
    const QString shortFile = MakeTable(Path("corto.dbf"));
    // Twenty bytes are fewer than the 32 of the fixed part of a DBF header.
    QFile::resize(shortFile, 20);
    const QString badHeader = MakeTable(Path("cabecera.dbf"));
    QByteArray bytes = testing_support::ReadFileBytes(badHeader);
    // Bytes 8 and 9 hold the length with the low byte first, so FF 7F reads as 0x7FFF, or 32767.
    bytes[8] = char(0xFF);  // header length far beyond the file
    bytes[9] = char(0x7F);
    testing_support::WriteFileBytes(badHeader, bytes);
    const QString noMemo = MakeTable(Path("sinmemo.dbf"));
    // The memo file's extension may be in either case; the second removal is tried only if the
    // first fails. The table still declares its memo field.
    ASSERT_TRUE(QFile::remove(Path("sinmemo.fpt")) || QFile::remove(Path("sinmemo.FPT")));
    // The name has a table's extension, so only a look at the file system can tell that this is a
    // folder.
    ASSERT_TRUE(QDir(m_program.folder()).mkdir(QStringLiteral("carpeta.dbf")));
    const QString folder = Path("carpeta.dbf");

    struct Case {
        QString file;
        QString reason;  // "" : any reason
    };
    // The bare word dbf has no dot and therefore no extension. For the damaged tables the exact
    // wording is left open, and only the presence of a reason is checked.
    const Case cases[] = {{Path("notas.txt"), QStringLiteral("Not a DBF file")},
                          {QStringLiteral("dbf"), QStringLiteral("Not a DBF file")},
                          {shortFile, {}},
                          {badHeader, {}},
                          {noMemo, {}},
                          {folder, QStringLiteral("Not a regular file")}};
    for (const Case& c : cases) {
        notes().clear();
        // On a refusal DOOPENFILE has already told the user and returns nullptr, so a caller needs
        // no message of its own.
        EXPECT_EQ(DOOPENFILE(m_program.shell(), c.file), nullptr) << c.file.toStdString();
        ASSERT_EQ(notes().entries().size(), 1u) << c.file.toStdString();
        const auto& e = notes().entries()[0];
        EXPECT_EQ(e.caption, QStringLiteral("File Open Error"));
        EXPECT_EQ(e.icon, notify::Icon::kNone);
        EXPECT_EQ(e.buttons, notify::Buttons::kOk);
        const QString start = QStringLiteral("Cannot open ") + c.file + QStringLiteral(" - ");
        EXPECT_TRUE(e.text.startsWith(start)) << e.text.toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(e.text, start + c.reason);
        } else {
            // At least six characters must follow the dash.
            EXPECT_GT(e.text.size(), start.size() + 5) << "a reason is given";
        }
        EXPECT_TRUE(BrowseWindows().isEmpty()) << c.file.toStdString();
    }
    // Through a drop, the text file gives its box; a missing name is skipped silently.
    notes().clear();
    m_program.shell()->DROP({Path("notas.txt"), Path("nada.dbf")});
    EXPECT_EQ(notes().texts(),
              QStringList{QStringLiteral("Cannot open ") + Path("notas.txt") +
                          QStringLiteral(" - Not a DBF file")});
    EXPECT_TRUE(BrowseWindows().isEmpty());
}

TEST_F(BrowseWindow, TheFileOpenCommandAsksForATableAndOpensIt) {
    const QString path = MakeTable(Path("pedido.dbf"));
    // One answer is scripted for two commands, so the second FILEOPEN gets no name.
    m_program.prompter().ScriptAnswer(path);
    m_program.shell()->Send(QStringLiteral("FILEOPEN"));
    ASSERT_EQ(m_program.prompter().requests().size(), 1u);
    EXPECT_EQ(m_program.prompter().requests()[0].filters, QStringList{QStringLiteral("*.dbf")});
    ASSERT_EQ(BrowseWindows().size(), 1);
    EXPECT_EQ(BrowseWindows()[0]->Caption(), QStringLiteral("Browse Database: ") + path);
    m_program.shell()->Send(QStringLiteral("FILEOPEN"));  // cancelled: nothing more
    EXPECT_EQ(BrowseWindows().size(), 1);
}

TEST_F(BrowseWindow, FormAndTableViewsEditTheRecords) {
    const QString path = MakeTable(Path("tarifas.dbf"));
    STDDATAWINDOW* w = DOOPENFILE(m_program.shell(), path);
    ASSERT_NE(w, nullptr);
    auto* price = qobject_cast<QLineEdit*>(w->FieldEdit(2));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->text(), QStringLiteral("12.50"));
    // Setting the text does not end the edit. The signal is sent by hand in place of leaving the
    // field, which is when the form takes the value.
    price->setText(QStringLiteral("99.9"));
    Q_EMIT price->editingFinished();
    w->VIEWTABLE();
    EXPECT_FALSE(w->InFormView());
    grid::bBrowser* browser = w->Browser();
    EXPECT_EQ(browser->model()->rowCount(), 2);
    // The model counts columns from 0 and the table counts fields from 1, so column 1 is field 2,
    // the price.
    EXPECT_EQ(browser->model()->index(0, 1).data().toString(), QStringLiteral("99.90"));
    // Moving to the second row and back to the form shows that record.
    browser->setCurrentIndex(browser->model()->index(1, 0));
    // Both views share the record position: row 1 of the browser is the second record, Frijol.
    w->VIEWFORM();
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->FieldEdit(1))->text(), QStringLiteral("Frijol"));
    w->FILECLOSE();
    DrainEvents();
    EXPECT_TRUE(BrowseWindows().isEmpty());
    xbase::DbServer check(path, xbase::DbServer::Share::kExclusive);  // nothing holds it now
    ASSERT_TRUE(check.Used());
    // A freshly opened table stands on its first record, the one edited through the form.
    EXPECT_EQ(check.FieldGet(2).number(), 99.9);
}

TEST_F(BrowseWindow, AHandedServerNamesTheCaptionAndReadOnlyTablesAreNotEdited) {
    const QString path = MakeTable(Path("lista.dbf"));
    // The true opens the table read-only, and the last argument is the alias that the caption
    // shows in place of the path.
    xbase::DbServer server(path, xbase::DbServer::Share::kShared, true, QStringLiteral("LISTA"));
    // The window is only lent the server, which must outlive it; Destroy ends the window itself.
    auto* w = new STDDATAWINDOW(m_program.shell(), path, false, &server);
    EXPECT_EQ(w->Caption(), QStringLiteral("Browse Database: LISTA"));
    EXPECT_FALSE(w->FieldEdit(1)->isEnabled());
    EXPECT_FALSE(w->Browser()->Editable());
    w->Destroy();
    DrainEvents();
    EXPECT_TRUE(server.Used());  // a handed server stays open when the window ends
}

}  // namespace

namespace {

TEST_F(BrowseWindow, ADroppedTableOpensAtTheSizeItsFormNeedsWithinTheMainWindow) {
    // The frame is measured against the client area, so the main window takes its final size
    // before the table is dropped.
    m_program.shell()->showMaximized();
    DrainEvents();
    MakeTable(Path("sizes.dbf"));
    m_program.shell()->DROP({Path("sizes.dbf")});
    DrainEvents();
    ASSERT_EQ(BrowseWindows().size(), 1);
    STDDATAWINDOW* window = BrowseWindows().first();
    QWidget* frame = window->frame();
    ASSERT_NE(frame, nullptr);
    const QWidget* area = frame->parentWidget();
    ASSERT_NE(area, nullptr);
    // The form with its three fields fits; the frame stays inside the client area.
    EXPECT_GE(window->width(), 300) << frame->width();
    EXPECT_GE(window->height(), 150) << frame->height();
    EXPECT_LE(frame->width(), area->width());
    EXPECT_LE(frame->height(), area->height());
    // The frame's geometry is relative to its parent and the area's rectangle starts at 0,0, so
    // the two compare directly. This also catches a frame of a fitting size in a wrong place.
    EXPECT_TRUE(area->rect().contains(frame->geometry())) << frame->x() << "," << frame->y();
}

// Types `text` into the price cell of the first row and leaves the cell.
void TypePrice(grid::bBrowser* g, const QString& text) {
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, 1));
    // F2 opens the editor of the current cell, so the cell must be chosen first; only then is
    // there a line edit to type into.
    QTest::keyClick(g->viewport(), Qt::Key_F2);
    auto* line = qobject_cast<QLineEdit*>(g->EditControl());
    ASSERT_NE(line, nullptr);
    // Without the selection, the typed digits would join the old price instead of replacing it.
    line->selectAll();
    QTest::keyClicks(line, text);
    // Ends the edit and starts the write, which may be refused.
    g->EditCommit();
}

// Both views write by the one write path: a record another program holds, or changed after
// the window showed it, is refused with a save's answer, keeps the other's values and shows
// them; a write to a free record lands.
TEST_F(BrowseWindow, AWriteOfARecordHeldOrChangedElsewhereIsRefusedInEitherView) {
    // Replaces the pause of the lock rule with one that returns at once, so the held cases do not
    // wait. The former pause is kept for the last line.
    const LockPause saved = SetLockPause([](int) {});
    const QString path = MakeTable(Path("cotizaciones.dbf"));
    STDDATAWINDOW* w = DOOPENFILE(m_program.shell(), path);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        bool form;  // the form view, else the table view
        bool held;  // another program holds record 1, else it wrote a new price there
    } cases[] = {
        {"form, held", true, true},
        {"form, changed", true, false},
        {"table, held", false, true},
        {"table, changed", false, false},
    };
    // The price that must be on disk. It starts at 12.5 and rises by 10 with each change from
    // outside: 22.5 after "form, changed", still 22.5 in "table, held" and 32.5 after "table,
    // changed". As each new price differs from the one before, a stale display cannot pass.
    double theirs = 12.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.form) {
            w->VIEWFORM();
        } else {
            w->VIEWTABLE();
            // The browser has to read the row before the other side writes; otherwise it would
            // start from the new price and have no change to notice.
            w->Browser()->setCurrentIndex(w->Browser()->model()->index(0, 0));
            (void)w->Browser()->model()->index(0, 1).data();  // the row is shown
        }
        TableHolder holder;
        if (c.held) {
            // Asks for a lock on record 1, the record that both views write to.
            ASSERT_TRUE(holder.Hold(path, QStringLiteral("rlock:1")));
        } else {
            theirs += 10;
            xbase::DbServer other(path, xbase::DbServer::Share::kShared);
            // Writing to a shared table needs the record lock. It is released again, so the
            // refusal can only come from the changed content.
            ASSERT_TRUE(other.GoTo(1) && other.RLock().ok());
            ASSERT_TRUE(other.FieldPut(2, theirs).ok());
            ASSERT_TRUE(other.Unlock().ok());
        }
        // Cleared after the setup, so the single message expected below belongs to this write.
        notes().clear();
        if (c.form) {
            auto* price = qobject_cast<QLineEdit*>(w->FieldEdit(2));
            ASSERT_NE(price, nullptr);
            price->setText(QStringLiteral("77"));
            Q_EMIT price->editingFinished();
        } else {
            TypePrice(w->Browser(), QStringLiteral("77"));
        }
        ASSERT_EQ(notes().entries().size(), 1u);
        const notify::RecordingNotifier::Entry& told = notes().entries()[0];
        EXPECT_EQ(told.text, c.held ? QStringLiteral(u"El registro está en uso; intente más tarde")
                                    : RecordChangedMessage());
        // A held record is a warning, as trying again later can work; a changed one is an error,
        // as the entry was based on old values.
        EXPECT_EQ(told.icon, c.held ? notify::Icon::kWarning : notify::Icon::kError);
        if (c.held) {
            // The lock goes before the table is read again and before the next case, which must
            // lock the record itself.
            ASSERT_TRUE(holder.Release());
        }
        xbase::DbServer check(path, xbase::DbServer::Share::kShared, true);
        // Finding their price and not 77 shows that the refused write left nothing behind.
        EXPECT_EQ(check.FieldGet(2).number(), theirs);
        if (!c.held) {
            // The window shows the record as the other user left it.
            const QString shown =
                c.form ? qobject_cast<QLineEdit*>(w->FieldEdit(2))->text()
                       : w->Browser()->model()->index(0, 1).data().toString();
            // Compared as numbers, because the display has two decimals: 22.50 against 22.5.
            EXPECT_EQ(shown.toDouble(), theirs);
        }
    }
    // Free and shown as it is, the record takes the write.
    notes().clear();
    // The last case left the table view open and its refusal brought the row up to date, so the
    // same 77 now starts from the current record and is written.
    TypePrice(w->Browser(), QStringLiteral("77"));
    EXPECT_TRUE(notes().entries().empty());
    xbase::DbServer check(path, xbase::DbServer::Share::kShared, true);
    EXPECT_EQ(check.FieldGet(2).number(), 77.0);
    SetLockPause(saved);
}

}  // namespace
