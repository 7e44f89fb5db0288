/*
 * Checks that a record write either lands completely or leaves the table as it was. The fixture
 * opens one table twice, as two users, and keeps a snapshot of the record as it was loaded. A
 * write takes that snapshot along with a callback that fills the fields, and answers saved, in use
 * or refused. Results are read back through a fresh open, so the tests judge the file and not the
 * writer's own buffers.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QTemporaryDir>

#include "data/in_use_message.h"
#include "data/lock_rule.h"
#include "data/record_write.h"
#include "platform/xbase/db_server.h"

namespace {

using xbase::DbServer;
using xbase::Value;

// Field positions count from 1 and follow the order of the fields given to Create below.
constexpr int kName = 1;
constexpr int kQty = 2;

// A two-record table with a name order, opened by "this" window and by "another" user.
class RecordWriteTest : public ::testing::Test {
protected:
    // The table is built under an exclusive open and closed before the two shared opens, which
    // could not coexist with it.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Notas.dbf"));
        // CANT is five characters wide with one decimal, so 123456.0 cannot fit; the tests use
        // that value to make a write fail.
        ASSERT_TRUE(DbServer::Create(m_path, {{QStringLiteral("NOMBRE"), 'C', 10, 0},
                                              {QStringLiteral("CANT"), 'N', 5, 1}})
                        .ok());
        {
            DbServer t(m_path, DbServer::Share::kExclusive);
            ASSERT_TRUE(t.CreateOrder(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")).ok());
            for (const char* name : {"Arroz", "Frijol"}) {
                ASSERT_TRUE(t.Append().ok());
                ASSERT_TRUE(t.FieldPut(kName, Value(QString::fromLatin1(name))).ok());
                ASSERT_TRUE(t.FieldPut(kQty, Value(1.5)).ok());
            }
            ASSERT_TRUE(t.Close().ok());
        }
        mine.emplace(m_path, DbServer::Share::kShared);
        other.emplace(m_path, DbServer::Share::kShared);
        ASSERT_TRUE(mine->Used() && other->Used());
        ASSERT_TRUE(mine->GoTo(1));
        // The snapshot stands for what the window showed the user; a later write is compared with
        // it to notice another user's change.
        loaded = LoadedOf(*mine);
        // The wait between lock attempts becomes a no-op, so a case with a held lock ends at once.
        // The previous pause is kept because the setting outlives the fixture.
        m_saved = SetLockPause([](int) {});
    }
    // Puts the earlier pause back; otherwise tests that run later in the same process would retry
    // locks without waiting.
    void TearDown() override { SetLockPause(m_saved); }

    // Record `rec` as a fresh open reads it from the file.
    Value OnDisk(int64_t rec, int pos) {
        // Opened read-only and closed on return, so a check holds nothing that could disturb the
        // next write.
        DbServer t(m_path, DbServer::Share::kShared, true);
        EXPECT_TRUE(t.GoTo(rec));
        return t.FieldGet(pos);
    }

    // Declared before the servers and therefore destroyed after them: their files are closed by
    // the time the folder is deleted.
    QTemporaryDir m_dir;
    QString m_path;
    // Optional because the table does not exist until SetUp has created it, and because one test
    // has to close both ahead of time.
    std::optional<DbServer> mine, other;
    LoadedFields loaded;
    LockPause m_saved;
};

TEST_F(RecordWriteTest, AWriteLandsOrIsRefusedAndLeavesTheRecordAsItWas) {
    struct Case {
        const char* name;
        bool held;                 // another user holds the record's lock
        bool changed;              // another user wrote the record after it was loaded
        bool fault;                // the caller's own write fails half-way
        SaveAnswer::Kind kind;
        const char* message;       // the answer's message (empty: none)
    } cases[] = {
        {"lands", false, false, false, SaveAnswer::Kind::kSaved, ""},
        {"held", true, false, false, SaveAnswer::Kind::kInUse,
         "El registro está en uso; intente más tarde"},
        {"changed since loaded", false, true, false, SaveAnswer::Kind::kRefused, ""},
        {"a field refuses its value", false, false, true, SaveAnswer::Kind::kRefused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mine->GoTo(1));
        // A new snapshot for each case; with an older one, another user's change from a previous
        // case would be taken as a conflict.
        loaded = LoadedOf(*mine);
        const Value qtyBefore = OnDisk(1, kQty);
        // The change comes after the snapshot, with the lock released again, so the only obstacle
        // left is the difference between record and snapshot: 1.5 was loaded and 2.5 is now
        // stored.
        if (c.changed) {
            ASSERT_TRUE(other->GoTo(1) && other->RLock().ok());
            ASSERT_TRUE(other->FieldPut(kQty, Value(qtyBefore.number() + 1)).ok());
            ASSERT_TRUE(other->Unlock().ok());
        }
        if (c.held) {
            ASSERT_TRUE(other->RLock(1).ok());
        }
        // Taken after the other user's write and before ours; a refused write has to leave exactly
        // this value.
        const Value theirs = OnDisk(1, kQty);

        const SaveAnswer answer = WriteRecord(*mine, 1, loaded, [&] {
            core::Status st = mine->FieldPut(kName, Value(QStringLiteral("Avena")));
            // The name has already been put when the quantity fails, so a refusal must also take
            // back the first field.
            if (st.ok() && c.fault) st = mine->FieldPut(kQty, Value(123456.0));  // too wide
            return st;
        });
        // Released before the checks, because the end of the loop tests whether the lock can be
        // taken afresh.
        if (c.held) {
            ASSERT_TRUE(other->Unlock().ok());
        }

        EXPECT_EQ(answer.kind, c.kind);
        if (c.changed) {
            EXPECT_EQ(answer.message, RecordChangedMessage());
        }
        if (*c.message) {
            EXPECT_EQ(answer.message, QString::fromUtf8(c.message));
        }
        // Only a saved case alters the name, so only that one needs it put back. The write that
        // does so passes an empty snapshot, since the one taken earlier no longer matches the
        // record.
        if (answer.saved()) {
            EXPECT_EQ(OnDisk(1, kName).string().trimmed(), QStringLiteral("Avena"));
            // Back to the first name for the next case.
            ASSERT_TRUE(WriteRecord(*mine, 1, {}, [&] {
                            return mine->FieldPut(kName, Value(QStringLiteral("Arroz")));
                        }).saved());
        } else {
            EXPECT_EQ(OnDisk(1, kName).string().trimmed(), QStringLiteral("Arroz"));
            EXPECT_EQ(OnDisk(1, kQty), theirs);  // another's write is not lost
        }
        // Nothing stays held: another user takes the record at once.
        EXPECT_TRUE(other->RLock(1).ok());
        // Let go again, or the next case would start with its record locked.
        EXPECT_TRUE(other->Unlock().ok());
    }
}

TEST_F(RecordWriteTest, ANameWrittenThroughTheJournalMovesItsKey) {
    ASSERT_TRUE(WriteRecord(*mine, 1, loaded, [&] {
                    return mine->FieldPut(kName, Value(QStringLiteral("Trigo")));
                }).saved());
    // A fresh open reads the index from disk. Once Arroz has become Trigo, Frijol sorts first, and
    // seeking Trigo must lead to record 1: the key moves while the record keeps its number.
    DbServer t(m_path, DbServer::Share::kShared, true);
    ASSERT_TRUE(t.SetOrder(QStringLiteral("NOMBRE")).ok());
    ASSERT_TRUE(t.GoTop());
    EXPECT_EQ(t.FieldGet(kName).string().trimmed(), QStringLiteral("Frijol"));
    EXPECT_TRUE(t.Seek(Value(QStringLiteral("Trigo"))));
    EXPECT_EQ(t.RecNo(), 1);
}

TEST_F(RecordWriteTest, AnAppendIsWrittenWholeOrNotAtAll) {
    // Filled and written in one go: another user sees the record with its fields.
    SaveAnswer added = AppendRecord(*mine, [&] {
        return mine->FieldPut(kName, Value(QStringLiteral("Lenteja")));
    });
    EXPECT_TRUE(added.saved()) << added.message.toStdString();
    // The other connection was opened when there were two records, so seeing three means it
    // notices growth without being reopened.
    EXPECT_EQ(other->LastRec(), 3);
    EXPECT_EQ(OnDisk(3, kName).string().trimmed(), QStringLiteral("Lenteja"));
    EXPECT_TRUE(other->RLock(3).ok()) << "the new record is let go";
    EXPECT_TRUE(other->Unlock().ok());

    // A fill that fails leaves no record behind.
    added = AppendRecord(*mine, [&] { return mine->FieldPut(kQty, Value(123456.0)); });
    EXPECT_EQ(added.kind, SaveAnswer::Kind::kRefused);
    // Counted through a new open, so that a blank record left in the file by the failed fill would
    // show.
    DbServer fresh(m_path, DbServer::Share::kShared, true);
    EXPECT_EQ(fresh.LastRec(), 3);
}

TEST_F(RecordWriteTest, RefusesTablesItCannotWriteAndRecordsThatAreGone) {
    DbServer readOnly(m_path, DbServer::Share::kShared, true);
    // The callback reports success, so the refusal can only come from the state of the table or
    // the record.
    SaveAnswer answer = WriteRecord(readOnly, 1, {}, [] { return core::Status::Ok(); });
    EXPECT_EQ(answer.kind, SaveAnswer::Kind::kRefused);
    EXPECT_TRUE(answer.message.contains(QStringLiteral("solo para lectura")));

    // The table has two records, so number 9 stands for one that was removed after being shown.
    answer = WriteRecord(*mine, 9, {}, [] { return core::Status::Ok(); });
    EXPECT_EQ(answer.kind, SaveAnswer::Kind::kRefused);
    EXPECT_TRUE(answer.message.contains(QStringLiteral("ya no existe")));

    // Default-constructed, with no table open; the write must answer with a refusal like the
    // others.
    DbServer closed;
    answer = WriteRecord(closed, 1, {}, [] { return core::Status::Ok(); });
    EXPECT_EQ(answer.kind, SaveAnswer::Kind::kRefused);
}

TEST_F(RecordWriteTest, AnExclusiveTableIsWrittenWithoutLocksOrJournal) {
    // Both shared connections must close first, because an exclusive open admits no other user.
    mine.reset();
    other.reset();
    DbServer alone(m_path, DbServer::Share::kExclusive);
    ASSERT_TRUE(alone.GoTo(2));
    const LoadedFields shown = LoadedOf(alone);
    ASSERT_TRUE(WriteRecord(alone, 2, shown, [&] {
                    return alone.FieldPut(kQty, Value(4.5));
                }).saved());
    EXPECT_EQ(alone.FieldGet(kQty), Value(4.5));
    // Closed before the check, since OnDisk opens the same table in shared mode.
    ASSERT_TRUE(alone.Close().ok());
    EXPECT_EQ(OnDisk(2, kQty), Value(4.5));
    // An exclusive table has no other user to protect, so the write goes straight in and no
    // journal file may remain in the folder.
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("*.jnl")}).isEmpty());
}

}  // namespace
