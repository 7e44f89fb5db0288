/*
 * Checks how a lock held by another program is waited for and then reported. The fixture opens one
 * table twice, so one server can hold a lock the other wants, and it swaps the pause between
 * attempts for a recorder. Pauses thus become data a test can count, and a chosen pause can
 * release the lock. The tests compare the recorded pauses with the retry constants and turn the
 * resulting status into the answer given to the user.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "data/lock_rule.h"
#include "data/save_answer.h"
#include "data/schema.h"
#include "data/startup_checks.h"
#include "data_folder_fixture.h"

namespace {

// One table of the folder opened twice: by "this" program and by "another" one.
class LockRule : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        CopyShipped();
        RunStartupChecks();
        // Both opens are shared: an exclusive one would shut the second server out of the same
        // file.
        mine.emplace(TableFile(ProgramTable::kProveedores), xbase::DbServer::Share::kShared);
        other.emplace(TableFile(ProgramTable::kProveedores), xbase::DbServer::Share::kShared);
        ASSERT_TRUE(mine->Used() && other->Used());
        ASSERT_TRUE(mine->GoTop() && !mine->Eof());
        // SetLockPause hands back the pause it replaces. TearDown must put that one back, because
        // this lambda captures the fixture and must not be called once the fixture is gone.
        m_saved = SetLockPause([this](int ms) {
            pauses.push_back(ms);
            // The size is read after the push, so releaseAfter = 3 frees the lock inside the third
            // pause and the fourth attempt finds it free.
            if (releaseAfter > 0 && int(pauses.size()) == releaseAfter) (void)other->Unlock();
        });
    }
    void TearDown() override {
        SetLockPause(m_saved);
        mine.reset();
        other.reset();
        DataFolderTest::TearDown();
    }

    std::optional<xbase::DbServer> mine, other;
    std::vector<int> pauses;
    int releaseAfter = 0;  // the other program lets go after this many pauses (0: never)

private:
    LockPause m_saved;
};

TEST_F(LockRule, AFreeRecordIsLockedAtOnceWithoutAPause) {
    std::optional<xbase::RecordLock> lock;
    EXPECT_TRUE(LockRecordWithRetry(*mine, lock).ok());
    EXPECT_TRUE(pauses.empty());
    // The guard in lock is still in scope here. The test relies on GoTop in SetUp having placed
    // mine on record 1.
    EXPECT_FALSE(other->RLock(1).ok()) << "the lock is held until released";
}

TEST_F(LockRule, EveryLockWaitsTheSamePausesAndGivesUpAfterTheSameAttempts) {
    struct Case {
        const char* what;
        bool table;           // the other program holds the whole table, else the record
        bool wholeTable;      // this program wants the whole table, else the record
    };
    const Case cases[] = {
        {"record held, record wanted", false, false},
        {"record held, table wanted", false, true},
        {"table held, record wanted", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pauses.clear();
        ASSERT_TRUE((c.table ? other->FLock() : other->RLock(1)).ok());
        core::Status st;
        if (c.wholeTable) {
            std::optional<xbase::FileLock> lock;
            st = LockTableWithRetry(*mine, lock);
        } else {
            std::optional<xbase::RecordLock> lock;
            st = LockRecordWithRetry(*mine, lock, 1);
        }
        EXPECT_TRUE(st.IsLocked());
        // No pause follows the last failed attempt, hence one pause fewer than attempts.
        EXPECT_EQ(pauses, std::vector<int>(kLockAttempts - 1, kLockPauseMs));
        // With no lock kind given, the answer takes the record wording, even in the row where the
        // whole table was wanted.
        const SaveAnswer answer = SaveAnswer::Of(st);
        EXPECT_EQ(answer.kind, SaveAnswer::Kind::kInUse);
        EXPECT_EQ(answer.message, RecordInUseMessage());
        // Without this release the next row would start with the previous row's lock still held.
        ASSERT_TRUE(other->Unlock().ok());
    }
}

TEST_F(LockRule, ALockFreedWhileWaitingIsTaken) {
    ASSERT_TRUE(other->RLock(1).ok());
    releaseAfter = 3;
    std::optional<xbase::RecordLock> lock;
    EXPECT_TRUE(LockRecordWithRetry(*mine, lock, 1).ok());
    EXPECT_EQ(pauses.size(), 3u);
}

TEST_F(LockRule, AFaultOtherThanALockIsNotTriedAgain) {
    int attempts = 0;
    const core::Status st = RetryWhileLocked([&] {
        ++attempts;
        return core::Status::IoError(QStringLiteral("MenuMaster.DBF: write failed"))
            .With({.fault = core::Fault::kWriteFailed,
                   .file = QStringLiteral("MenuMaster.DBF"),
                   .sysError = ENOSPC});
    });
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(pauses.empty());
    // The user's text is built from the fault details, not from the English message: kWriteFailed
    // with ENOSPC and the file name reads as a full disk.
    const SaveAnswer answer = SaveAnswer::Of(st);
    EXPECT_EQ(answer.kind, SaveAnswer::Kind::kRefused);
    EXPECT_EQ(
        answer.message,
        QStringLiteral(u"No se pudo escribir en la tabla MenuMaster.DBF: el disco está lleno"));
}

TEST(SaveAnswerOf, TableLocksTakeTheTableWordingCountersKeepTheirOwn) {
    // Of replaces the status text "x" with the table wording, while Told below passes the worded
    // text on unchanged. Both are still classed as in use.
    const SaveAnswer table = SaveAnswer::Of(core::Status::Locked(QStringLiteral("x")),
                                            LockKind::kTable, QStringLiteral("MenuMaster.DBF"));
    EXPECT_EQ(table.kind, SaveAnswer::Kind::kInUse);
    EXPECT_EQ(table.message, TableInUseMessage(QStringLiteral("MenuMaster.DBF")));
    const SaveAnswer counter = SaveAnswer::Told(
        core::Status::Worded(core::Status::Code::kLocked, QStringLiteral("contador")));
    EXPECT_EQ(counter.kind, SaveAnswer::Kind::kInUse);
    EXPECT_EQ(counter.message, QStringLiteral("contador"));
    EXPECT_TRUE(SaveAnswer::Of(core::Status::Ok()).saved());
}

}  // namespace
