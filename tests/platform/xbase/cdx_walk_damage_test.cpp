// A bag whose keys decode out of order: every walk of the tag ends with the damage named,
// and Reindex mends it. The fixture is a bag the engine wrote with one byte of a leaf of the
// NAME tag changed (see the damaged fixtures' README).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/xbase/db_server.h"
#include "test_support.h"

namespace {

using xbase::DbServer;

// A copy of the damaged table and bag in a fresh folder (the fixtures are read-only).
class DamagedWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* ext : {".dbf", ".cdx"}) {
            const QString from = testing_support::DamagedDir() +
                                 QStringLiteral("/keys_out_of_order") + QLatin1String(ext);
            testing_support::WriteFileBytes(path(ext), testing_support::ReadFileBytes(from));
        }
    }
    QString path(const char* ext) const {
        return m_dir.filePath(QStringLiteral("keys_out_of_order") + QLatin1String(ext));
    }
    static void ExpectDamageNamed(const core::Status& s) {
        EXPECT_TRUE(s.IsCorruption()) << s.message().toStdString();
        EXPECT_TRUE(s.message().contains(QLatin1String("keys_out_of_order.cdx: damaged index")))
            << s.message().toStdString();
        EXPECT_TRUE(s.message().contains(QLatin1String("offset 0xa00"))) << s.message().toStdString();
    }

    QTemporaryDir m_dir;
};

// Skips to the end (at most `cap` steps); the number of records seen.
int WalkToEnd(DbServer& db, bool* failed, int cap = 1000) {
    int seen = 0;
    *failed = !db.GoTop();
    while (!*failed && !db.Eof() && seen < cap) {
        ++seen;
        *failed = !db.Skip(1);
    }
    return seen;
}

TEST_F(DamagedWalk, EveryWalkEndsWithTheDamageNamed) {
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        DbServer db(path(".dbf"), shared ? DbServer::Share::kShared : DbServer::Share::kExclusive,
                    true);
        ASSERT_TRUE(db.Used()) << db.LastError().message().toStdString();
        ASSERT_TRUE(db.SetOrder(QStringLiteral("NAME")).ok());
        bool failed = false;
        const int seen = WalkToEnd(db, &failed);
        EXPECT_TRUE(failed);
        EXPECT_LE(seen, 60);
        ExpectDamageNamed(db.LastError());

        EXPECT_EQ(db.OrderKeyCount(), 0);
        ExpectDamageNamed(db.LastError());
        EXPECT_TRUE(db.OrderRecNos().empty());
        ExpectDamageNamed(db.LastError());
        // Backwards too.
        bool back = db.GoBottom();
        for (int steps = 0; back && !db.Bof() && steps < 1000; ++steps) back = db.Skip(-1);
        EXPECT_FALSE(back);
        ExpectDamageNamed(db.LastError());
    }
}

TEST_F(DamagedWalk, ReindexMendsTheBag) {
    {
        DbServer db(path(".dbf"), DbServer::Share::kExclusive);
        ASSERT_TRUE(db.Used());
        ASSERT_TRUE(db.Reindex().ok()) << db.LastError().message().toStdString();
    }
    DbServer db(path(".dbf"), DbServer::Share::kShared, true);
    ASSERT_TRUE(db.SetOrder(QStringLiteral("NAME")).ok());
    bool failed = false;
    EXPECT_EQ(WalkToEnd(db, &failed), 60);
    EXPECT_FALSE(failed) << db.LastError().message().toStdString();
    EXPECT_EQ(db.OrderKeyCount(), 60);
    // The order is the one the bag held before the byte was changed.
    const QString clean = m_dir.filePath(QStringLiteral("clean.cdx"));
    std::vector<int64_t> mended = db.OrderRecNos();
    (void)db.Close();
    ASSERT_TRUE(QFile::remove(path(".cdx")));
    testing_support::WriteFileBytes(
        path(".cdx"), testing_support::ReadFileBytes(testing_support::DamagedDir() +
                                                     QStringLiteral("/keys_in_order.cdx")));
    DbServer before(path(".dbf"), DbServer::Share::kShared, true);
    ASSERT_TRUE(before.SetOrder(QStringLiteral("NAME")).ok());
    EXPECT_EQ(mended, before.OrderRecNos());
    EXPECT_EQ(mended.size(), 60u);
}

// A bag whose pages were damaged at random (see the damaged fixtures' README): tag CLAVE
// walked backwards came round the same 54 records for ever and reported nothing.
TEST(DamagedBackwardWalk, WalksBothWaysAndCountsEndWithTheDamageNamed) {
    QTemporaryDir dir;
    for (const char* ext : {".dbf", ".cdx"}) {
        testing_support::WriteFileBytes(
            dir.filePath(QStringLiteral("backward_loop") + QLatin1String(ext)),
            testing_support::ReadFileBytes(testing_support::DamagedDir() +
                                           QStringLiteral("/backward_loop") + QLatin1String(ext)));
    }
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        DbServer db(dir.filePath(QStringLiteral("backward_loop.dbf")),
                    shared ? DbServer::Share::kShared : DbServer::Share::kExclusive, true);
        ASSERT_TRUE(db.Used()) << db.LastError().message().toStdString();
        ASSERT_TRUE(db.SetOrder(QStringLiteral("CLAVE")).ok());
        const auto expectDamageNamed = [](const core::Status& st) {
            EXPECT_TRUE(st.IsCorruption()) << st.message().toStdString();
            EXPECT_TRUE(st.message().contains(QLatin1String("backward_loop.cdx: damaged index at "
                                                            "offset 0x")))
                << st.message().toStdString();
        };
        // Backwards from the bottom, and backwards from a seek into the middle.
        for (bool fromSeek : {false, true}) {
            bool back = fromSeek ? (db.Seek(xbase::Value(15700.0), true), db.LastError().ok())
                                 : db.GoBottom();
            int steps = 0;
            for (; back && !db.Bof() && steps < 20000; ++steps) back = db.Skip(-1);
            EXPECT_FALSE(back) << steps;
            EXPECT_LE(steps, 5000);
            expectDamageNamed(db.LastError());
        }
        bool failed = false;
        EXPECT_LE(WalkToEnd(db, &failed, 20000), 5000);
        EXPECT_TRUE(failed);
        expectDamageNamed(db.LastError());
        EXPECT_EQ(db.OrderKeyCount(), 0);
        expectDamageNamed(db.LastError());
        EXPECT_TRUE(db.OrderRecNos().empty());
        expectDamageNamed(db.LastError());
    }
}

// A key whose record number leads past the table, as one byte changed in a leaf leaves it:
// opening on it, walking onto it and seeking it name the bag's damage at the leaf, not a
// missing record of the table. An open that meets it keeps the table open, so that Reindex
// mends the bag; the table's bytes are not touched.
TEST(KeyPastTheTable, IsTheBagsDamageAndReindexMendsIt) {
    struct Stray {
        const char* name;
        int entry;  // in key order: "ANA" record 1, "BETO" 2, "CARMEN" 3
        bool metByTheOpen;
    };
    const Stray strays[] = {{"the first key", 0, true}, {"the last key", 2, false}};
    for (const Stray& stray : strays) {
        SCOPED_TRACE(stray.name);
        QTemporaryDir dir;
        const QString table = dir.filePath(QStringLiteral("gente.dbf"));
        const QString bag = dir.filePath(QStringLiteral("gente.cdx"));
        ASSERT_TRUE(DbServer::Create(table, {{QStringLiteral("NOMBRE"), 'C', 10, 0}}).ok());
        {
            DbServer db(table, DbServer::Share::kExclusive);
            for (const char* name : {"ANA", "BETO", "CARMEN"}) {
                ASSERT_TRUE(db.Append().ok());
                ASSERT_TRUE(db.FieldPut(u"NOMBRE", QString::fromLatin1(name)).ok());
            }
            ASSERT_TRUE(db.CreateOrder(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")).ok());
        }
        // The tag's one leaf follows the bag's header, the tag directory and the tag's header;
        // its entries start 24 bytes in, one every "bytes per entry" (the leaf header's last
        // byte), each beginning with its record number's low byte.
        QByteArray bytes = testing_support::ReadFileBytes(bag);
        const qsizetype leaf = 0xA00;
        const qsizetype at = leaf + 24 + stray.entry * uint8_t(bytes[leaf + 23]);
        ASSERT_EQ(bytes[at], char(stray.entry + 1));
        bytes[at] = '\xfe';
        testing_support::WriteFileBytes(bag, bytes);
        const QByteArray tableBytes = testing_support::ReadFileBytes(table);
        const auto expectDamageNamed = [&](const core::Status& st) {
            EXPECT_EQ(st.fault(), core::Fault::kDamagedIndex) << st.message().toStdString();
            EXPECT_TRUE(st.message().startsWith(bag + QStringLiteral(": damaged index at offset "
                                                                     "0xa00")))
                << st.message().toStdString();
            EXPECT_TRUE(st.message().contains(QStringLiteral("record 254")))
                << st.message().toStdString();
        };

        for (bool shared : {true, false}) {
            SCOPED_TRACE(shared ? "shared" : "exclusive");
            DbServer db;
            const core::Status opened = db.Open(
                table, shared ? DbServer::Share::kShared : DbServer::Share::kExclusive, shared);
            ASSERT_TRUE(db.Used());
            if (stray.metByTheOpen) {
                expectDamageNamed(opened);
                EXPECT_TRUE(db.BagFailed());
            } else {
                EXPECT_TRUE(opened.ok()) << opened.message().toStdString();
                EXPECT_FALSE(db.Seek(xbase::Value(QStringLiteral("CARMEN"))));
                expectDamageNamed(db.LastError());
            }
            bool failed = false;
            EXPECT_EQ(WalkToEnd(db, &failed), stray.entry);
            EXPECT_TRUE(failed);
            expectDamageNamed(db.LastError());
            if (!shared) {
                ASSERT_TRUE(db.Reindex().ok()) << db.LastError().message().toStdString();
                EXPECT_EQ(db.OrderRecNos(), (std::vector<int64_t>{1, 2, 3}));
            }
        }
        EXPECT_EQ(testing_support::ReadFileBytes(table), tableBytes);
    }
}

}  // namespace
