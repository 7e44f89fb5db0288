#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "platform/xbase/db_server.h"
#include "test_support.h"

// Locks and crash safety between processes: a second program (tests/helpers) holds or
// writes the table.
namespace {

using xbase::DbServer;
using Share = DbServer::Share;

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DbServer::Create(Table(), {{QStringLiteral("CODIGO"), 'N', 7, 0},
                                               {QStringLiteral("NOMBRE"), 'C', 10, 0}})
                        .ok());
        DbServer t(Table(), Share::kExclusive);
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(t.Append().ok());
            ASSERT_TRUE(t.FieldPut(1, i).ok());
        }
    }
    ~ProcessTest() override {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished();
        }
    }
    QString Table() const { return m_dir.filePath(QStringLiteral("compartida.dbf")); }
    static QString Helper(const char* name) {
        return testing_support::BinaryDir() + QStringLiteral("/tests/") + QLatin1String(name);
    }

    // The next line the helper prints ("" when it ends first).
    QByteArray ReadLine() {
        while (!m_proc.canReadLine()) {
            if (!m_proc.waitForReadyRead(30000)) return {};
        }
        return m_proc.readLine().trimmed();
    }

    void StartHolder(const QString& mode) {
        m_proc.start(Helper("xbase_table_holder"), {Table(), mode});
        ASSERT_TRUE(m_proc.waitForStarted());
        ASSERT_EQ(ReadLine(), QByteArray("ready"));
    }
    void ReleaseHolder() {
        m_proc.write("go\n");
        ASSERT_EQ(ReadLine(), QByteArray("released"));
        ASSERT_TRUE(m_proc.waitForFinished());
    }

    QTemporaryDir m_dir;
    QProcess m_proc;
};

TEST_F(ProcessTest, RecordLockHeldByAnotherProcess) {
    StartHolder(QStringLiteral("rlock:2"));
    DbServer t(Table());
    ASSERT_TRUE(t.GoTo(2));
    EXPECT_TRUE(t.RLock().IsLocked());
    EXPECT_TRUE(t.FLock().IsLocked());
    EXPECT_TRUE(t.RLock(1).ok());
    ASSERT_TRUE(t.Unlock().ok());
    ReleaseHolder();
    EXPECT_TRUE(t.RLock(2).ok());
}

TEST_F(ProcessTest, FileLockHeldByAnotherProcess) {
    StartHolder(QStringLiteral("flock"));
    DbServer t(Table());
    EXPECT_TRUE(t.RLock(3).IsLocked());
    ReleaseHolder();
    EXPECT_TRUE(t.RLock(3).ok());
}

TEST_F(ProcessTest, ExclusiveAndSharedOpensExcludeEachOther) {
    StartHolder(QStringLiteral("shared"));
    DbServer t(Table(), Share::kExclusive);
    EXPECT_FALSE(t.Used());
    EXPECT_TRUE(t.NetErr());
    EXPECT_TRUE(DbServer::Rename(Table(), QStringLiteral("otra.dbf")).IsLocked());
    ReleaseHolder();
    ASSERT_TRUE(t.Open(Table(), Share::kExclusive).ok());
    ASSERT_TRUE(t.Close().ok());

    StartHolder(QStringLiteral("exclusive"));
    DbServer s(Table(), Share::kShared);
    EXPECT_TRUE(s.NetErr());
    EXPECT_TRUE(DbServer::Create(Table(), {{QStringLiteral("X"), 'C', 1, 0}}).IsLocked());
    ReleaseHolder();
    EXPECT_TRUE(s.Open(Table(), Share::kShared).ok());
    EXPECT_EQ(s.LastRec(), 3);
}

// Kills the appender once it has reported `atLeast` records and checks what is left.
void KillDuringAppends(QProcess& proc, const QString& table, bool shared,
                       int atLeast) {
    proc.start(QStringLiteral("%1/tests/xbase_appender").arg(testing_support::BinaryDir()),
               {table, QStringLiteral("10000"),
                shared ? QStringLiteral("shared") : QStringLiteral("exclusive")});
    ASSERT_TRUE(proc.waitForStarted());
    long committed = 0;
    while (committed < atLeast) {
        while (!proc.canReadLine()) ASSERT_TRUE(proc.waitForReadyRead(30000));
        committed = proc.readLine().trimmed().toLong();
        ASSERT_GT(committed, 0);
    }
    // The appender may have finished all its appends already; then there is nothing to kill
    // and waitForFinished() answers false, so check the state instead.
    proc.kill();
    proc.waitForFinished();
    ASSERT_EQ(proc.state(), QProcess::NotRunning);

    DbServer t(table, DbServer::Share::kExclusive);
    ASSERT_TRUE(t.Used()) << t.LastError().message().toStdString();
    const int64_t n = t.LastRec();
    if (shared) {
        EXPECT_GE(n, committed);
    }
    const QByteArray bytes = testing_support::ReadFileBytes(table);
    const int64_t body = bytes.size() - 32 - 2 * 32 - 2;
    EXPECT_GE(body / 18, n);  // every counted record is whole on disk
    for (t.GoTop(); !t.Eof(); t.Skip()) {
        // A kill between an append and its values leaves the blank record the append made,
        // as every xBase engine does; only the last record may be in that state.
        if (t.RecNo() == n && n > committed && t.FieldGet(1).number() == 0) {
            EXPECT_TRUE(t.FieldGet(2).string().trimmed().isEmpty());
            continue;
        }
        ASSERT_EQ(int64_t(t.FieldGet(1).number()), t.RecNo());
        if (t.RecNo() > 3) {
            ASSERT_EQ(t.FieldGet(2).string().trimmed(), QStringLiteral("r%1").arg(t.RecNo()));
        }
    }
    // The table takes appends again.
    ASSERT_TRUE(t.Append().ok());
    EXPECT_EQ(t.RecNo(), n + 1);
}

TEST_F(ProcessTest, KilledDuringSharedAppendsLeavesEveryCommittedRecord) {
    KillDuringAppends(m_proc, Table(), true, 2000);
}

TEST_F(ProcessTest, KilledDuringExclusiveAppendsLeavesAWholeTable) {
    KillDuringAppends(m_proc, Table(), false, 3000);
}

}  // namespace
