// A walk over every record in place gives what reading each record gives: records on disk in
// several chunks, a chunk read while the table was shorter, a changed record not written yet,
// appends not written yet, and a shared open reading the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/xbase/db_server.h"
#include "platform/xbase/dbf_table.h"

namespace {

using xbase::DbfTable;

QByteArray RecordBytes(DbfTable& t, int64_t recNo) {
    QByteArray bytes(t.recordLength(), '\0');
    EXPECT_TRUE(t.ReadRecord(recNo, bytes.data(), false).ok()) << recNo;
    return bytes;
}

void ExpectWalkReads(DbfTable& t) {
    int64_t expected = 1;
    const auto st = t.ForEachRecord([&](int64_t recNo, const char* record) {
        EXPECT_EQ(recNo, expected);
        EXPECT_EQ(QByteArray(record, t.recordLength()), RecordBytes(t, recNo)) << recNo;
        ++expected;
        return core::Status::Ok();
    });
    EXPECT_TRUE(st.ok()) << st.message().toStdString();
    EXPECT_EQ(expected, t.recordCount() + 1);
}

TEST(DbfWalk, GivesEveryRecordAsReadingItGives) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Walk.DBF"));
    ASSERT_TRUE(xbase::DbServer::Create(path, {{QStringLiteral("NUMERO"), 'N', 6, 0}}).ok());
    {
        auto t = DbfTable::Open(path, QString(), false, false);
        ASSERT_TRUE(t.ok());
        DbfTable& table = **t;
        auto append = [&](int from, int to) {
            for (int k = from; k < to; ++k) {
                const QByteArray r = ' ' + QByteArray::number(k).rightJustified(6);
                ASSERT_TRUE(table.AppendRecord(r.constData()).ok());
            }
        };
        append(0, 5000);
        ASSERT_TRUE(table.Flush().ok());
        (void)RecordBytes(table, 1);  // its chunk holds 5,000 records from now on
        append(5000, 25000);
        ASSERT_TRUE(table.Flush().ok());
        ASSERT_TRUE(table.WriteRecord(12000, " 999999").ok());  // kept until Flush
        append(25000, 25010);                                   // collected, not written
        ExpectWalkReads(table);

        // The walk stops at the first error it is given.
        int64_t seen = 0;
        const auto stopped = table.ForEachRecord([&](int64_t recNo, const char*) {
            ++seen;
            return recNo == 7 ? core::Status::Corruption(QStringLiteral("stop"))
                              : core::Status::Ok();
        });
        EXPECT_FALSE(stopped.ok());
        EXPECT_EQ(seen, 7);
        ASSERT_TRUE(table.Close().ok());
    }
    auto shared = DbfTable::Open(path, QString(), true, true);
    ASSERT_TRUE(shared.ok());
    EXPECT_EQ((*shared)->recordCount(), 25010);
    ExpectWalkReads(**shared);
    EXPECT_EQ(RecordBytes(**shared, 12000), QByteArray(" 999999"));
}

}  // namespace
