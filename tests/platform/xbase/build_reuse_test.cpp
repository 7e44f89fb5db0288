// Index builds that reuse memory from one build to the next, and the records exclusive appends
// leave in memory for a following build: every order must come out as the rows say, whatever
// the former build left behind (other key lengths, other tag counts, another table) and
// however much of the appends reached the file before the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "platform/xbase/buffer_pool.h"
#include "platform/xbase/db_server.h"

namespace {

using xbase::DbServer;
using xbase::FieldList;

struct Row {
    int numero = 0, clave = 0;
    QString unidad;
};

// The tags of the lines layout, from short to long keys; each test makes some of them.
struct TagCase {
    const char* name;
    const char* key;
};
const TagCase kTags[] = {
    {"CLAVE", "CLAVE"},                                        // a number: 8-byte keys
    {"NUMERO", "Str(NUMERO,6,0)"},                             // 6 bytes, ranked
    {"MIXTA", "Str(CLAVE,7)+Str(NUMERO,7)"},                   // 14 bytes
    {"UNIDAD", "Upper(UNIDAD)+Str(NUMERO,6)+Str(CLAVE,7)"},    // 25 bytes, compared
};

QString Text(int n, int width) { return QString::number(n).rightJustified(width); }

// The key a tag gives a row, as text that orders as the tag does (numbers as fixed text).
QString KeyOf(const Row& r, const QString& tag) {
    if (tag == QLatin1String("CLAVE")) return Text(r.clave, 12);
    if (tag == QLatin1String("NUMERO")) return Text(r.numero, 6);
    if (tag == QLatin1String("MIXTA")) return Text(r.clave, 7) + Text(r.numero, 7);
    return r.unidad.toUpper().leftJustified(12) + Text(r.numero, 6) + Text(r.clave, 7);
}

std::vector<int64_t> Expected(const std::vector<Row>& rows, const QString& tag) {
    std::vector<int64_t> recs(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) recs[i] = int64_t(i) + 1;
    std::stable_sort(recs.begin(), recs.end(), [&](int64_t a, int64_t b) {
        return KeyOf(rows[size_t(a - 1)], tag) < KeyOf(rows[size_t(b - 1)], tag);
    });
    return recs;
}

class BuildReuse : public ::testing::Test {
protected:
    void SetUp() override { DbServer::SetDeleted(false); }

    QString NewTable(const char* name) {
        const QString path = m_dir.filePath(QLatin1String(name));
        const FieldList fields{{QStringLiteral("NUMERO"), 'N', 6, 0},
                               {QStringLiteral("CLAVE"), 'N', 7, 0},
                               {QStringLiteral("UNIDAD"), 'C', 12, 0}};
        EXPECT_TRUE(DbServer::Create(path, fields).ok());
        return path;
    }

    Row MakeRow() {
        static const char* const kUnits[] = {"gramos", "taza", "Pieza", "litro", "sobre"};
        return Row{int(m_rng() % 3000), int(m_rng() % 900000),
                   QLatin1String(kUnits[m_rng() % 5])};
    }

    static void Append(DbServer& db, std::vector<Row>& rows, const Row& r) {
        ASSERT_TRUE(db.Append().ok());
        ASSERT_TRUE(db.FieldPut(1, r.numero).ok());
        ASSERT_TRUE(db.FieldPut(2, r.clave).ok());
        ASSERT_TRUE(db.FieldPut(3, r.unidad).ok());
        rows.push_back(r);
    }

    static void Change(DbServer& db, std::vector<Row>& rows, int64_t rec, int numero) {
        ASSERT_TRUE(db.GoTo(rec));
        ASSERT_TRUE(db.FieldPut(1, numero).ok());
        rows[size_t(rec - 1)].numero = numero;
    }

    // Every tag of `tags` walks in the rows' order, and every record holds its row.
    static void CheckTable(DbServer& db, const std::vector<Row>& rows,
                           const std::vector<QString>& tags, const char* when) {
        for (const QString& tag : tags) {
            ASSERT_TRUE(db.SetOrder(tag).ok()) << qPrintable(tag);
            EXPECT_EQ(db.OrderRecNos(), Expected(rows, tag)) << qPrintable(tag) << " " << when;
        }
        ASSERT_TRUE(db.SetOrder(0).ok());
        ASSERT_EQ(db.LastRec(), int64_t(rows.size())) << when;
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_TRUE(db.GoTo(int64_t(i) + 1));
            ASSERT_EQ(db.FieldGet(1).number(), rows[i].numero) << i << " " << when;
            ASSERT_EQ(db.FieldGet(2).number(), rows[i].clave) << i << " " << when;
        }
    }

    QTemporaryDir m_dir;
    std::mt19937 m_rng{51};
};

TEST_F(BuildReuse, BuildsAfterOthersOfOtherKeysAndTagCountsKeepEveryOrder) {
    // Each step builds over memory the former one left: more tags, fewer, longer keys,
    // shorter ones, another table with more records, then a smaller one again.
    struct Step {
        const char* table;
        int rows;
        std::vector<int> tags;  // into kTags
    };
    const Step steps[] = {
        {"Uno.DBF", 3000, {1}},          {"Dos.DBF", 5000, {0, 1, 2, 3}},
        {"Tres.DBF", 800, {3}},          {"Cuatro.DBF", 7000, {2, 0}},
        {"Cinco.DBF", 20, {1, 3, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.table);
        const QString path = NewTable(step.table);
        std::vector<Row> rows;
        std::vector<QString> tags;
        {
            DbServer db(path, DbServer::Share::kExclusive);
            ASSERT_TRUE(db.Used());
            for (int i = 0; i < step.rows; ++i) Append(db, rows, MakeRow());
            for (const int t : step.tags) {
                tags.push_back(QLatin1String(kTags[t].name));
                ASSERT_TRUE(db.CreateOrder(tags.back(), QLatin1String(kTags[t].key)).ok());
            }
            CheckTable(db, rows, tags, "after the tags were made");
            // A key changed, then every tag built again twice over the same memory.
            Change(db, rows, 1, 2999);
            ASSERT_TRUE(db.Reindex().ok());
            ASSERT_TRUE(db.Reindex().ok());
            CheckTable(db, rows, tags, "after reindexing");
        }
        DbServer reopened(path, DbServer::Share::kShared);
        ASSERT_TRUE(reopened.Used());
        CheckTable(reopened, rows, tags, "reopened");
    }
}

TEST_F(BuildReuse, ABuildAfterAppendsPartlyWrittenTakesEveryRecordAsItIsNow) {
    // Records of 26 bytes: 12,000 appends write a batch and leave some unwritten;
    // a table that had records before its chunks were read, changes to written and unwritten
    // appends, and reads between the appends must all reach the build and the file.
    struct Case {
        const char* name;
        int before;        // records the table had when opened
        int appends;
        bool readBetween;  // reads an old and an appended record halfway
    };
    const Case cases[] = {
        {"empty table", 0, 12000, false},
        {"records before", 3000, 12000, false},
        {"reads between appends", 3000, 12000, true},
        {"few appends, none written", 300, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = NewTable("Lineas.DBF");
        std::vector<Row> rows;
        {
            DbServer db(path, DbServer::Share::kExclusive);
            for (int i = 0; i < c.before; ++i) Append(db, rows, MakeRow());
        }
        {
            DbServer db(path, DbServer::Share::kExclusive);
            ASSERT_TRUE(db.Used());
            // The last old record's chunk read (short) or not: appends continue it, or start
            // their own chunks past it.
            if (c.readBetween && c.before > 0) {
                ASSERT_TRUE(db.GoTo(c.before));
            }
            for (int i = 0; i < c.appends; ++i) {
                Append(db, rows, MakeRow());
                if (c.readBetween && i == c.appends / 2) {
                    ASSERT_TRUE(db.GoTo(int64_t(rows.size()) - 1));
                    ASSERT_EQ(db.FieldGet(2).number(), rows[rows.size() - 2].clave);
                    if (c.before > 0) {
                        ASSERT_TRUE(db.GoTo(1));
                    }
                }
            }
            Change(db, rows, int64_t(rows.size()) / 2, 1234);       // written, or not yet
            Change(db, rows, int64_t(rows.size()) - 2, 2345);       // not written yet
            ASSERT_TRUE(db.CreateOrder(QStringLiteral("NUMERO"),
                                       QLatin1String(kTags[1].key)).ok());
            ASSERT_TRUE(db.CreateOrder(QStringLiteral("UNIDAD"),
                                       QLatin1String(kTags[3].key)).ok());
            CheckTable(db, rows, {QStringLiteral("NUMERO"), QStringLiteral("UNIDAD")},
                       "built after the appends");
        }
        // Closed and opened again: the file holds what the build saw.
        DbServer reopened(path, DbServer::Share::kExclusive);
        ASSERT_TRUE(reopened.Used());
        CheckTable(reopened, rows, {QStringLiteral("NUMERO"), QStringLiteral("UNIDAD")},
                   "reopened");
        ASSERT_TRUE(reopened.Reindex().ok());
        CheckTable(reopened, rows, {QStringLiteral("NUMERO"), QStringLiteral("UNIDAD")},
                   "reindexed after reopening");
        ASSERT_TRUE(reopened.Close().ok());
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("Lineas.CDX"))));
    }
}

TEST(BufferPool, KeepsBuffersUpToItsLimitAndHandsThemOutEmpty) {
    xbase::BufferPool::Clear();
    QByteArray none;
    EXPECT_FALSE(xbase::BufferPool::TakeHeld(1, &none));  // only what was handed back
    QByteArray a(4096, 'x');
    xbase::BufferPool::Give(std::move(a));
    EXPECT_TRUE(a.isEmpty());
    EXPECT_GE(xbase::BufferPool::held(), 4096);
    const QByteArray taken = xbase::BufferPool::Take(1000);
    EXPECT_TRUE(taken.isEmpty());
    EXPECT_GE(taken.capacity(), 4096);
    EXPECT_EQ(xbase::BufferPool::held(), 0);
    // A buffer another array shares is let go, not kept for someone to write into.
    QByteArray shared(4096, 'y');
    const QByteArray other = shared;
    xbase::BufferPool::Give(std::move(shared));
    EXPECT_EQ(xbase::BufferPool::held(), 0);
    EXPECT_EQ(other, QByteArray(4096, 'y'));
    // Beyond the limit buffers are freed.
    for (int i = 0; i < 3; ++i) {
        QByteArray big;
        big.reserve(xbase::BufferPool::kPoolLimit / 2);
        big.resize(10);
        xbase::BufferPool::Give(std::move(big));
    }
    EXPECT_LE(xbase::BufferPool::held(), xbase::BufferPool::kPoolLimit);
    xbase::BufferPool::Clear();
}

// Every table hands its small record buffer back as it closes: over a long run the pool keeps
// a bounded number of them, the larger buffers that chunks take among them.
TEST(BufferPool, KeepsABoundedNumberOfBuffersThenTheLargerOnes) {
    using xbase::BufferPool;
    BufferPool::Clear();
    const int64_t chunk = 64 * 1024;
    const auto give = [](int64_t room) {
        QByteArray buffer;
        buffer.reserve(room);
        buffer.resize(1);
        BufferPool::Give(std::move(buffer));
    };
    give(chunk);
    const int64_t small = [] {
        QByteArray record(300, 'r');
        return int64_t(record.capacity());
    }();
    for (size_t i = 0; i < 3 * BufferPool::kPoolBuffers; ++i) give(300);
    EXPECT_LE(BufferPool::held(), chunk + int64_t(BufferPool::kPoolBuffers) * small);
    // A chunk handed back to the full pool takes the place of a small buffer.
    give(chunk);
    QByteArray taken;
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(BufferPool::TakeHeld(chunk, &taken)) << i;
        EXPECT_GE(taken.capacity(), chunk);
    }
    EXPECT_FALSE(BufferPool::TakeHeld(chunk, &taken));
    BufferPool::Clear();
}

}  // namespace
