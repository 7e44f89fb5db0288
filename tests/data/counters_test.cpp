/*
 * Checks the calls that raise a counter in the general-data record and hand back the raised value.
 * Each test starts in a fresh folder where the start-up checks have run and the shared servers are
 * open, and it compares the returned number, the field as read from disk, or both. Refusals must
 * come back in the result while the notifier stays empty. Rivals for the record are played by a
 * second server in the same process and, in the last test, by child processes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QProcess>

#include "data/counters.h"
#include "data/lock_rule.h"
#include "data/schema.h"
#include "data/startup_checks.h"
#include "data_folder_fixture.h"
#include "table_rows.h"

namespace {

using table_rows::Number;

class Counters : public DataFolderTest {
protected:
    // The order matters: the base makes the folder current, the start-up checks need the shipped
    // files there, and ABREBD opens the tables only after those checks.
    void SetUp() override {
        DataFolderTest::SetUp();
        CopyShipped();
        RunStartupChecks();
        ABREBD();
        ASSERT_TRUE(GDBGENERAL);
    }
    // The tests' pause lambdas hold references to their locals, so the hook is cleared before
    // anything else can call it.
    void TearDown() override {
        SetLockPause(nullptr);
        DataFolderTest::TearDown();
    }

    // Sets a counter of the general-data record on disk.
    void Store(const char* field, int value) {
        // A server of its own, opened shared, changes the file beside the open GDBGENERAL. A
        // failed ASSERT here leaves only this helper, not the calling test.
        xbase::DbServer g(TableFile(ProgramTable::kTalvenoraSA), xbase::DbServer::Share::kShared);
        ASSERT_TRUE(g.RLock().ok());
        ASSERT_TRUE(g.FieldPut(QString::fromLatin1(field), value).ok());
        ASSERT_TRUE(g.Unlock().ok());
        ASSERT_TRUE(g.Close().ok());
    }
};

TEST_F(Counters, FirstNumbersAfterAFirstStart) {
    // The record keeps the last number given: 20000 stored yields 20001, and a supplier counter
    // starting at 1 yields 2.
    EXPECT_EQ(GETNUMINGRED().value(), 20001);
    EXPECT_EQ(GETNUMRECETA().value(), 40001);
    EXPECT_EQ(GETNUMPROV().value(), 2);
    EXPECT_EQ(GETNUMMENU().value(), 1);
    EXPECT_EQ(GETNUMSEMANA().value(), 1);
}

TEST_F(Counters, ConsecutiveCallsGiveConsecutiveNumbersAndTheRecordHoldsTheLast) {
    EXPECT_EQ(GETNUMRECETA().value(), 40001);
    EXPECT_EQ(GETNUMRECETA().value(), 40002);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMRECETA"), 40002);
}

TEST_F(Counters, ReReadsTheRecordAnotherCopyChanged) {
    EXPECT_EQ(GETNUMPROV().value(), 2);
    // Going on from the value taken before would give 3; only a fresh read of the 50 gives 51.
    Store("NUMPROV", 50);  // another copy of the program took numbers meanwhile
    EXPECT_EQ(GETNUMPROV().value(), 51);
}

TEST_F(Counters, LockHeldElsewhereIsToldAndNothingIsWritten) {
    xbase::DbServer other(TableFile(ProgramTable::kTalvenoraSA), xbase::DbServer::Share::kShared);
    ASSERT_TRUE(other.RLock().ok());
    int pauses = 0;
    SetLockPause([&pauses](int) { ++pauses; });

    const core::Result<qint64> number = GETNUMRECETA();

    // The pause falls between attempts, so none follows the last one.
    EXPECT_EQ(pauses, kLockAttempts - 1);
    ASSERT_FALSE(number.ok());
    EXPECT_TRUE(number.status().IsLocked());
    EXPECT_TRUE(number.status().message().contains(TableFile(ProgramTable::kTalvenoraSA)));
    EXPECT_TRUE(m_notifier.entries().empty()) << "the window that asked tells it";
    ASSERT_TRUE(other.Unlock().ok());
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMRECETA"), 40000);
}

TEST_F(Counters, LockFreedWhileRetryingGivesTheNumber) {
    auto other = std::make_unique<xbase::DbServer>(TableFile(ProgramTable::kTalvenoraSA),
                                                   xbase::DbServer::Share::kShared);
    ASSERT_TRUE(other->RLock().ok());
    int pauses = 0;
    SetLockPause([&](int) {
        // The third pause frees the lock and the fourth attempt gets it, so the count stays at 3.
        if (++pauses == 3) (void)other->Unlock();
    });
    EXPECT_EQ(GETNUMINGRED().value(), 20001);
    EXPECT_EQ(pauses, 3);
    EXPECT_TRUE(m_notifier.entries().empty());
}

TEST_F(Counters, NumbersPastTheirRangeAreRefused) {
    struct Case {
        const char* field;
        int stored;
        core::Result<qint64> (*take)();
    };
    const Case cases[] = {
        {"NUMINGRED", 39999, GETNUMINGRED},  // would run into the recipe keys
        {"NUMSemana", 99999, GETNUMSEMANA},  // would not fit N 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Store(c.field, c.stored);
        m_notifier.clear();
        const core::Result<qint64> number = c.take();
        EXPECT_FALSE(number.ok());
        EXPECT_FALSE(number.status().message().isEmpty());
        EXPECT_TRUE(m_notifier.entries().empty());
        EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, c.field), c.stored);
    }
    // The lock was released: another counter still works.
    EXPECT_EQ(GETNUMPROV().value(), 2);
}

TEST_F(Counters, WithoutTheGeneralDataServerNothingIsTaken) {
    // With the shared servers closed the call must fail and name the table.
    CIERRABD();
    const core::Result<qint64> number = GETNUMRECETA();
    EXPECT_FALSE(number.ok());
    EXPECT_TRUE(number.status().message().contains(TableFile(ProgramTable::kTalvenoraSA)));
    EXPECT_TRUE(m_notifier.entries().empty());
}

TEST_F(Counters, TwentyProcessesGetTwentyDistinctConsecutiveNumbers) {
    CIERRABD();
    const QString helper = testing_support::BinaryDir() + QStringLiteral("/tests/take_counter_number");
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < 20; ++i) {
        procs.push_back(std::make_unique<QProcess>());
        // All the children are started before any is waited for, so that their runs can overlap.
        procs.back()->start(helper, {folder(), QStringLiteral("NUMRECETA"), QStringLiteral("1")});
    }
    std::vector<qint64> numbers;
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (!line.isEmpty()) numbers.push_back(line.toLongLong());
        }
    }
    // Processes finish in no fixed order; once sorted, a duplicate or a gap shows as a mismatch in
    // the run 40001 to 40020.
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(numbers[size_t(i)], 40001 + i);
    EXPECT_EQ(Number(TableFile(ProgramTable::kTalvenoraSA), 1, "NUMRECETA"), 40020);
}

}  // namespace
