/*
 * Checks that listing record numbers follows the active order and leaves the current record alone.
 * Records 1 to 4 hold pera, ajo, uva and kiwi, so key order is 2, 4, 1, 3.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/xbase/db_server.h"

namespace {

using xbase::DbServer;

TEST(DbServerOrderRecNos, ListsRecordsInKeyOrderWithoutMovingTheCursor) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    ASSERT_TRUE(DbServer::Create(path, {{QStringLiteral("NOMBRE"), 'C', 10, 0}}).ok());
    DbServer db(path, DbServer::Share::kExclusive);
    for (const char* name : {"pera", "ajo", "uva", "kiwi"}) {
        ASSERT_TRUE(db.Append().ok());
        ASSERT_TRUE(db.FieldPut(1, QString::fromUtf8(name)).ok());
    }
    ASSERT_TRUE(db.CreateOrder(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")).ok());
    ASSERT_TRUE(db.GoTo(3) && db.Delete().ok());  // deleted records keep their keys
    EXPECT_EQ(db.OrderRecNos(), (std::vector<int64_t>{2, 4, 1, 3}));
    EXPECT_EQ(db.RecNo(), 3);
    // Order 0 turns the index off, and the list falls back to record order. A server without a
    // table gives an empty list.
    ASSERT_TRUE(db.SetOrder(0).ok());
    EXPECT_EQ(db.OrderRecNos(), (std::vector<int64_t>{1, 2, 3, 4}));
    DbServer closed;
    EXPECT_TRUE(closed.OrderRecNos().empty());
}

}  // namespace
