#include <gtest/gtest.h>

#include <stdexcept>

#include <QTemporaryDir>

#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"

namespace {

using xbase::DbServer;
using Share = DbServer::Share;

class ServerGuardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DbServer::Create(m_path, {{QStringLiteral("CODIGO"), 'N', 6, 0},
                                              {QStringLiteral("NOMBRE"), 'C', 10, 0}})
                        .ok());
        DbServer t(m_path, Share::kExclusive);
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE(t.Append().ok());
            ASSERT_TRUE(t.FieldPut(1, xbase::Value(double(10 - i))).ok());
            ASSERT_TRUE(t.FieldPut(2, xbase::Value(QStringLiteral("n%1").arg(i))).ok());
        }
        ASSERT_TRUE(t.CreateOrder(QStringLiteral("CODIGO"), QStringLiteral("CODIGO")).ok());
        ASSERT_TRUE(t.Close().ok());
    }

    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("items.dbf"));
};

TEST_F(ServerGuardsTest, RecordLockHoldsUntilTheScopeEndsOnEveryPath) {
    DbServer a(m_path), b(m_path);
    ASSERT_TRUE(a.GoTo(2) && b.GoTo(2));
    {
        xbase::RecordLock lock(a);
        ASSERT_TRUE(lock.ok());
        EXPECT_EQ(lock.recNo(), 2);
        EXPECT_TRUE(b.RLock().IsLocked());
        ASSERT_TRUE(a.FieldPut(2, xbase::Value(QStringLiteral("nuevo"))).ok());
    }
    // Released and written: the other server locks it and reads the change.
    ASSERT_TRUE(b.RLock().ok());
    EXPECT_EQ(b.FieldGet(2).string().trimmed(), QStringLiteral("nuevo"));
    // Held by b: a's guard reports the fault and releases nothing of b's.
    {
        xbase::RecordLock refused(a);
        EXPECT_TRUE(refused.status().IsLocked());
        EXPECT_EQ(refused.recNo(), 0);
    }
    EXPECT_TRUE(b.Unlock().ok());
    // An exception leaves the record free as well.
    try {
        xbase::RecordLock lock(a, 3);
        ASSERT_TRUE(lock.ok());
        throw std::runtime_error("fault under the lock");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(b.RLock(3).ok());
}

TEST_F(ServerGuardsTest, ReleaseKeepsTheFirstFault) {
    DbServer a(m_path);
    ASSERT_TRUE(a.GoTo(1));
    xbase::RecordLock lock(a);
    ASSERT_TRUE(lock.ok());
    const core::Status fault = core::Status::InvalidArgument(QStringLiteral("earlier"));
    EXPECT_EQ(lock.Release(fault).message(), QStringLiteral("earlier"));
    EXPECT_TRUE(lock.Release().ok());  // a second release changes nothing
}

TEST_F(ServerGuardsTest, FileLockKeepsOtherWritersOutUntilReleased) {
    DbServer a(m_path), b(m_path);
    ASSERT_TRUE(b.GoTo(4));
    {
        xbase::FileLock lock(a);
        ASSERT_TRUE(lock.ok());
        EXPECT_TRUE(b.RLock().IsLocked());
        xbase::FileLock second(b);
        EXPECT_TRUE(second.status().IsLocked());
    }
    EXPECT_TRUE(b.RLock().ok());
}

TEST_F(ServerGuardsTest, OrderGuardGivesBackOrderAndPosition) {
    DbServer t(m_path);
    ASSERT_TRUE(t.SetOrder(0).ok());
    ASSERT_TRUE(t.GoTo(2));
    {
        xbase::OrderGuard guard(t, QStringLiteral("codigo"));
        ASSERT_TRUE(guard.ok());
        EXPECT_EQ(t.OrderName(), QStringLiteral("CODIGO"));
        ASSERT_TRUE(t.Seek(xbase::Value(5.0)));
        EXPECT_EQ(t.RecNo(), 5);
    }
    EXPECT_EQ(t.OrderName(), QString());
    EXPECT_EQ(t.RecNo(), 2);
    // A position at the end of the table comes back as the end; an unknown tag is reported and
    // the order is kept.
    ASSERT_TRUE(t.SetOrder(QStringLiteral("CODIGO")).ok());
    ASSERT_TRUE(t.GoBottom());
    ASSERT_TRUE(t.Skip(1));
    ASSERT_TRUE(t.Eof());
    {
        xbase::OrderGuard guard(t, QStringLiteral("NADA"));
        EXPECT_FALSE(guard.ok());
        ASSERT_TRUE(t.GoTop());
    }
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.OrderName(), QStringLiteral("CODIGO"));
}

// A pass reads every record from the file again but trusts the index as it found it at its
// first seek, until a lock is taken.
TEST_F(ServerGuardsTest, ReadPassReadsRecordsAgainAndTrustsTheIndexUntilALock) {
    using xbase::Value;
    DbServer reader(m_path), writer(m_path);
    ASSERT_TRUE(reader.SetOrder(QStringLiteral("CODIGO")).ok());
    ASSERT_TRUE(writer.SetOrder(QStringLiteral("CODIGO")).ok());
    xbase::ReadPass pass(reader);
    ASSERT_TRUE(reader.Seek(Value(8.0)));
    EXPECT_EQ(reader.FieldGet(2).string().trimmed(), QStringLiteral("n2"));
    // Another user renames record 2 and adds the code 42.
    ASSERT_TRUE(writer.Seek(Value(8.0)));
    ASSERT_TRUE(writer.RLock().ok());
    ASSERT_TRUE(writer.FieldPut(2, Value(QStringLiteral("otro"))).ok());
    ASSERT_TRUE(writer.Append().ok());
    ASSERT_TRUE(writer.FieldPut(1, Value(42.0)).ok());
    ASSERT_TRUE(writer.Unlock().ok());

    ASSERT_TRUE(reader.Seek(Value(8.0)));
    EXPECT_EQ(reader.FieldGet(2).string().trimmed(), QStringLiteral("otro"));
    EXPECT_FALSE(reader.Seek(Value(42.0)));
    ASSERT_TRUE(reader.RLock(1).ok());
    EXPECT_TRUE(reader.Seek(Value(42.0)));
    EXPECT_EQ(reader.RecNo(), 6);
    ASSERT_TRUE(reader.Unlock().ok());
}

// The guard gives the record back as it found it only when the server wrote nothing.
TEST_F(ServerGuardsTest, OrderGuardReadsTheRecordAgainAfterAWrite) {
    DbServer t(m_path);
    ASSERT_TRUE(t.GoTo(2));
    {
        xbase::OrderGuard guard(t, QStringLiteral("codigo"));
        ASSERT_TRUE(t.Seek(xbase::Value(8.0)));
        ASSERT_TRUE(t.RLock().ok());
        ASSERT_TRUE(t.FieldPut(2, xbase::Value(QStringLiteral("nuevo"))).ok());
        ASSERT_TRUE(t.Unlock().ok());
    }
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(t.FieldGet(2).string().trimmed(), QStringLiteral("nuevo"));
}

}  // namespace
