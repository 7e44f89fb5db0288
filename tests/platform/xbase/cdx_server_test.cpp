// Orders through DbServer: the other engine's tables, and tables our engine writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/codepage.h"
#include "platform/xbase/db_server.h"
#include "test_support.h"

namespace {

using xbase::DbServer;
using xbase::Value;

// The setting that hides deleted records is static and shared by all servers, so it is put back
// before and after each test; otherwise one test could change what the next one sees.
class CdxServer : public ::testing::Test {
protected:
    void SetUp() override { DbServer::SetDeleted(false); }
    void TearDown() override { DbServer::SetDeleted(false); }

    // Copies fixture `table` (DBF, FPT, CDX) into the temporary folder; returns the DBF path.
    QString Copy(const QString& table) {
        // Tests work on copies and leave the fixtures as they are. A table without a memo or an
        // index just lacks that file.
        for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
            const QString from = testing_support::FixturesDir() + QLatin1Char('/') + table +
                                 QLatin1String(ext);
            if (!QFile::exists(from)) continue;
            const QString to = m_dir.filePath(table + QLatin1String(ext));
            // QFile::copy does not overwrite, and a test may copy the same table again for another
            // of its tags.
            QFile::remove(to);
            EXPECT_TRUE(QFile::copy(from, to));
            // The copy takes over the permissions of its source, which may be read-only, while the
            // table is opened for writing.
            QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        return m_dir.filePath(table + QStringLiteral(".dbf"));
    }

    // Collects the record numbers from top to end in the order that is set, leaving the server at
    // the end.
    static std::vector<int64_t> Walk(DbServer& db) {
        std::vector<int64_t> out;
        EXPECT_TRUE(db.GoTop());
        while (!db.Eof()) {
            out.push_back(db.RecNo());
            if (!db.Skip(1)) {
                ADD_FAILURE() << db.LastError().message().toStdString();
                // Without the break, a failing Skip could leave the position short of the end and
                // the loop would not finish.
                break;
            }
        }
        return out;
    }

    QTemporaryDir m_dir;
};

TEST_F(CdxServer, OpensOnTheFirstTagMadeAndWalksEveryFixtureOrder) {
    QFile f(testing_support::FixturesDir() + QStringLiteral("/orders.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    while (!f.atEnd()) {
        const QList<QByteArray> parts = f.readLine().simplified().split(' ');
        if (parts.size() < 2) continue;
        const QString table = QString::fromLatin1(parts[0]);
        // The second word loses its last character to give the tag's name, and the words after it
        // are the expected record numbers. A line with none expects an empty walk.
        const QString tag = QString::fromLatin1(parts[1]).chopped(1);
        std::vector<int64_t> expected;
        for (qsizetype i = 2; i < parts.size(); ++i) expected.push_back(parts[i].toLongLong());
        DbServer db(Copy(table), DbServer::Share::kExclusive);
        ASSERT_TRUE(db.Used()) << db.LastError().message().toStdString();
        // Opening a table selects its first tag; positions count from 1.
        EXPECT_EQ(db.OrderName(), db.OrderNameAt(1));
        // The tag is asked for in lower case but must report its name as stored.
        ASSERT_TRUE(db.SetOrder(tag.toLower()).ok());
        EXPECT_EQ(db.OrderName(), tag);
        EXPECT_EQ(Walk(db), expected) << table.toStdString() << " " << tag.toStdString();
        EXPECT_EQ(db.OrderKeyCount(), int64_t(expected.size()));
    }
    DbServer people(Copy(QStringLiteral("people")));
    EXPECT_EQ(people.OrderName(), QStringLiteral("NUMERO"));
    EXPECT_EQ(people.OrderNameAt(6), QStringLiteral("NUMN"));
    // Zero selects no tag, and the order's name is then empty.
    ASSERT_TRUE(people.SetOrder(0).ok());
    EXPECT_EQ(people.OrderName(), QString());
    EXPECT_TRUE(people.SetOrder(QStringLiteral("NOSUCH")).IsNotFound());
}

TEST_F(CdxServer, SeeksAndSkipsPassOverHiddenDeletedRecords) {
    DbServer db(Copy(QStringLiteral("people")), DbServer::Share::kExclusive);
    ASSERT_TRUE(db.Used());
    // Set after the table was opened, so it must also act on servers already in use.
    DbServer::SetDeleted(true);
    ASSERT_TRUE(db.GoTop());
    std::vector<int64_t> first;
    for (int i = 0; i < 10; ++i, db.Skip(1)) first.push_back(db.RecNo());
    // Record 7 is deleted, so the walk goes from 6 to 8.
    EXPECT_EQ(first, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11}));
    // The count still takes in the keys of hidden records.
    EXPECT_EQ(db.OrderKeyCount(), 200);

    struct Case {
        const char* tag;
        Value key;
        bool soft;
        // Where the seek must end. The value 201 is one past the last of the 200 records, meaning
        // the end of the table.
        int64_t record;
        bool found;
    } cases[] = {
        {"NUMERO", QStringLiteral("    50"), false, 201, false},
        {"NUMERO", QStringLiteral("    50"), true, 51, false},
        {"NUMERO", QStringLiteral("     7"), false, 201, false},
        {"NUMERO", QStringLiteral("     8"), false, 8, true},
        {"NUMN", 50, false, 201, false},
        {"NUMN", 150, false, 150, true},
        {"NOMDESC", QStringLiteral("B"), true, 194, false},
        {"NUMN", QStringLiteral("    50"), false, 201, false},
    };
    // A hard seek for the hidden record 50 ends at 201, while a soft one moves on to 51 and still
    // reports not found. A text key on the numeric tag NUMN finds nothing and raises no assertion.
    for (const Case& c : cases) {
        ASSERT_TRUE(db.SetOrder(QLatin1String(c.tag)).ok());
        EXPECT_EQ(db.Seek(c.key, c.soft), c.found) << c.tag;
        EXPECT_EQ(db.Found(), c.found);
        EXPECT_EQ(db.RecNo(), c.record) << c.tag;
        EXPECT_EQ(db.Eof(), c.record == 201) << c.tag;
    }
    ASSERT_TRUE(db.SetOrder(0).ok());
    // With no order there are no keys to search, so the seek fails with an error instead of merely
    // finding nothing.
    EXPECT_FALSE(db.Seek(QStringLiteral("x")));
    EXPECT_TRUE(db.LastError().IsInvalidArgument());
}

}  // namespace
