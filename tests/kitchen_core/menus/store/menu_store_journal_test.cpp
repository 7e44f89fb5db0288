/*
 * Drives menu saves against real table files in a temporary data folder and compares the tables
 * record by record before and after. The two interruption tests restore the folder's files, let a
 * save run with a limited number of writes, check the result, and raise the limit by one until a
 * save completes. The last test has two sets of servers open on one folder and saves through both
 * from the same loaded menu. Table checks open servers of their own, so they read the tables
 * independently of the copy under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include <QDateTime>
#include <QDir>

#include "data/data_folder_fixture.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/table_builders.h"
#include "menus/menu_fixture.h"
#include "menus/store/menu_rows.h"
#include "menus/store/menu_store.h"
#include "platform/core/file.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "table_rows.h"

// A menu save killed at each of its writes, or refused by a full disk at each: the next copy
// finds the menu wholly as it was or wholly as saved, and saves over it cleanly.
namespace {

using menu_fixture::Line;
using xbase::DbServer;

// Fixed so that saves can be compared: the reference save and each interrupted save both use this
// time plus 60 seconds, so a difference in the tables cannot come from the clock.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 5, 7));
const QStringList kMeals = {QStringLiteral("Desayuno"), QStringLiteral("Comida"),
                            QStringLiteral("Cena")};

// One copy of the program: its own servers on the folder.
struct Copy {
    // The stores hold pointers to these servers, so a store must not outlive its Copy.
    DbServer ingreds{TableFile(ProgramTable::kTlIngredSA)},
        personal{TableFile(ProgramTable::kPersonal)}, master{TableFile(ProgramTable::kMenuMaster)},
        detail{QStringLiteral("MenuDetail.DBF")}, general{TableFile(ProgramTable::kTalvenoraSA)};
    // Builds a new store on each call; what carries over between calls is the servers and the
    // draft the caller holds.
    MenuStore Store() { return MenuStore({&ingreds, &personal, &master, &detail, &general}); }
    // Turns a loaded menu into a draft that can be edited and saved back. The stamp, date and time
    // are carried along with the content, so the draft still says which state of the menu it came
    // from.
    MenuDraft Loaded(qint64 number) {
        const LoadedMenu m = Store().Load(number, kMeals);
        MenuDraft d;
        d.number = number;
        d.name = m.name;
        d.diners = m.diners;
        d.meals = m.meals;
        d.date = m.date;
        d.time = m.time;
        d.stamp = m.stamp;
        return d;
    }
};

class MenuJournalTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // A failed ASSERT inside the helper only leaves the helper; this wrapper also stops SetUp.
        ASSERT_NO_FATAL_FAILURE(menu_fixture::BuildKitchenFolder(
            {ProgramTable::kMenuMaster, ProgramTable::kMenuDetail}));
    }

    // Number and stamp are left unset, as for a menu not loaded from the tables. Three meals are
    // built to match the three names in kMeals, and the third stays blank.
    MenuDraft FixtureMenu() {
        MenuDraft d;
        d.name = QStringLiteral("M1");
        d.diners = 1;
        for (int i = 0; i < 3; ++i) d.meals.push_back(BlankMealRows(xbase::Value(0), 0));
        d.meals[0][0] = Line(1, 20001, 150, QStringLiteral("g"), QStringLiteral("g"));
        d.meals[0][1] = Line(2, 20002, 100, QStringLiteral("ml"), QStringLiteral("ml"));
        d.meals[1][0] = Line(1, 20002, 250, QStringLiteral("ml"), QStringLiteral("ml"));
        return d;
    }

    // Every record of the two menu tables, as read.
    QStringList Contents() {
        QStringList out;
        for (const QString& file :
             {TableFile(ProgramTable::kMenuMaster), QStringLiteral("MenuDetail.DBF")}) {
            DbServer t(file, DbServer::Share::kShared, true);
            (void)t.SetOrder(0);
            // The record count goes in beside the rows, and order 0 reads in record order, so an
            // added or moved record makes two results differ.
            out << file + QStringLiteral(" %1").arg(t.LastRec());
            out << TableRows(t);
        }
        return out;
    }

    // Each key once in every tag, each meal record and live line once.
    void ExpectSound() {
        for (const QString& file :
             {TableFile(ProgramTable::kMenuMaster), QStringLiteral("MenuDetail.DBF")}) {
            DbServer t(file, DbServer::Share::kShared, true);
            auto checks = t.OrderCheck();
            // This ASSERT leaves only ExpectSound; the calling test carries on after recording the
            // failure.
            ASSERT_TRUE(checks.ok());
            for (const auto& c : *checks) {
                // Comparing keys with records catches a tag that is well formed but lacks a record
                // or holds one twice.
                EXPECT_TRUE(c.sound() && c.keys == c.records) << file.toStdString();
            }
            const bool lines = file.startsWith(u"MenuDetail");
            const QStringList fields = lines ? QStringList{QStringLiteral("NUMERO"), QStringLiteral("COMIDA"), QStringLiteral("ORDEN")}
                                             : QStringList{QStringLiteral("Campo01"), QStringLiteral("Campo04")};
            std::set<QString> keys;
            for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
                QString key;
                // The slash after each number keeps keys apart: 1 and 12 give 1/12/, while 11 and
                // 2 give 11/2/; without it both would be 112.
                for (const QString& f : fields) key += QString::number(t.FieldGet(f).number()) + u'/';
                EXPECT_TRUE(keys.insert(key).second) << file.toStdString() << " " << key.toStdString();
            }
        }
    }

    // Runs `save` as a program killed after `writes` writes (or on a disk full then).
    bool Killed(int writes, bool diskFull, const std::function<bool()>& save) {
        auto budget = std::make_shared<core::WriteBudget>();
        budget->writes = writes;
        budget->diskFull = diskFull;
        core::CrashAfterWrites(budget);
        const bool saved = save();
        core::CrashAfterWrites(nullptr);
        return saved;
    }

};

TEST_F(MenuJournalTest, AKillAtEachWriteLeavesTheMenuWhollyOldOrNewAndANextSaveClean) {
    MenuDraft edited;
    {
        Copy first;
        MenuDraft d = FixtureMenu();
        ASSERT_TRUE(first.Store().Save(d, kNow));
        edited = first.Loaded(1);
    }
    edited.diners = 12;
    // Together with the new diner count, the edit drops one line and adds two to a meal that had
    // none, so the save changes the master record and both removes and adds detail lines.
    edited.meals[0][1] = BlankMealRow(xbase::Value(1), 1, 2);  // a line goes
    edited.meals[2][0] = Line(1, 20003, 2, QStringLiteral("taza"), QStringLiteral("taza"));
    edited.meals[2][1] = Line(2, 20001, 80, QStringLiteral("g"), QStringLiteral("g"));
    const QStringList old = Contents();
    // Taken after the first copy has closed and before the reference save, so each round starts
    // from the old menu.
    const auto pristine = Snapshot();
    {
        Copy reference;
        // Save is given a copy, so edited stays the same for each round whatever Save does to its
        // draft.
        MenuDraft d = edited;
        ASSERT_TRUE(reference.Store().Save(d, kNow.addSecs(60)));
    }
    const QStringList saved = Contents();
    int olds = 0, news = 0;
    bool done = false;
    // If a save took 5 writes, budgets 0 to 4 would cut it short and 5 would let it finish and end
    // the loop. The 400 is only a cap; reaching it leaves done false and fails the test.
    for (int writes = 0; writes < 400 && !done; ++writes) {
        SCOPED_TRACE(writes);
        for (const auto& [name, bytes] : pristine) {
            // Journal files are not rewritten, so they stay as the previous round left them.
            if (name.endsWith(u".jnl")) continue;
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        done = Killed(writes, false, [&] {
            Copy killed;
            MenuDraft d = edited;
            return killed.Store().Save(d, kNow.addSecs(60)).saved();
        });
        // Opened before the tables are read, so anything opening does to them is part of the
        // comparison.
        Copy next;
        const QStringList now = Contents();
        EXPECT_TRUE(now == old || now == saved);
        olds += now == old;
        news += now == saved;
        ExpectSound();
        MenuDraft theirs = next.Loaded(1);
        theirs.meals[1][1] = Line(2, 20001, 40, QStringLiteral("g"), QStringLiteral("g"));
        ASSERT_TRUE(next.Store().Save(theirs, kNow.addSecs(120)));
        ExpectSound();
    }
    EXPECT_TRUE(done);
    EXPECT_GT(olds, 0);
    // Requires both outcomes, so the either-or check above cannot pass by seeing only one of them.
    EXPECT_GT(news, 0);
}

TEST_F(MenuJournalTest, AFullDiskAtEachWriteLeavesTheMenuAsItWas) {
    const auto pristine = Snapshot();
    bool done = false;
    int refused = 0;
    for (int writes = 0; writes < 400 && !done; ++writes) {
        SCOPED_TRACE(writes);
        for (const auto& [name, bytes] : pristine) {
            if (name.endsWith(u".jnl")) continue;
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        const QStringList before = Contents();
        done = Killed(writes, true, [&] {
            Copy copy;
            MenuDraft d = FixtureMenu();
            const SaveAnswer answer = copy.Store().Save(d, kNow);
            if (!answer.saved()) {
                ++refused;
                // Compared while the refused copy is still open and the disk still full: the
                // tables must be back as they were when Save returns, without waiting for another
                // copy to open.
                EXPECT_TRUE(Contents() == before) << answer.message.toStdString();
            }
            return answer.saved();
        });
        ExpectSound();
    }
    EXPECT_TRUE(done);
    EXPECT_GT(refused, 0);
}

// Two copies save the menu they loaded within one second: the second is told, whatever the
// clock says, and writes nothing.
TEST_F(MenuJournalTest, TwoSavesWithinOneSecondAreTold) {
    {
        Copy first;
        MenuDraft d = FixtureMenu();
        ASSERT_TRUE(first.Store().Save(d, kNow));
    }
    Copy a, b;
    // Both drafts are loaded before either is saved, so they start from the same state of the
    // menu.
    MenuDraft mine = a.Loaded(1);
    MenuDraft theirs = b.Loaded(1);
    theirs.meals[2][0] = Line(1, 20001, 90, QStringLiteral("g"), QStringLiteral("g"));
    // Uses the same kNow as the first save, so date and time alone cannot show that the menu
    // changed.
    ASSERT_TRUE(b.Store().Save(theirs, kNow));
    const QStringList after = Contents();
    mine.diners = 30;
    const SaveAnswer answer = a.Store().Save(mine, kNow);
    EXPECT_EQ(answer.kind, SaveAnswer::Kind::kRefused);
    EXPECT_EQ(answer.message, MenuChangedMessage());
    EXPECT_EQ(Contents(), after);
    // The copy that saved last saves again in the same second: its own save is no change.
    theirs.diners = 8;
    EXPECT_TRUE(b.Store().Save(theirs, kNow));
}

}  // namespace
