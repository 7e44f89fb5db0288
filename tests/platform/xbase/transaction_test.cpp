#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/file.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/journal_format.h"
#include "platform/xbase/transaction.h"
#include "table_rows.h"

// A save of two tables through a transaction: what a kill at each write, a full disk at each
// write, a journal applied twice and a journal whose writer lives leave. The numbers in the
// names are the write order's in transaction.h.
namespace {

using xbase::DbServer;
using xbase::Transaction;
using xbase::Value;
using Share = DbServer::Share;

// Every record of a table (its bytes, memo texts read through the server), the count and
// whether every tag holds exactly the keys its records give.
struct Snapshot {
    QStringList records;
    bool keysSound = false;
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << (s.keysSound ? "keys sound\n" : "keys WRONG\n") << s.records.join(u'\n').toStdString();
}

Snapshot Take(const QString& path) {
    Snapshot s;
    DbServer t(path, Share::kShared, true);
    EXPECT_TRUE(t.Used()) << t.LastError().message().toStdString();
    (void)t.SetOrder(0);
    s.records = TableRows(t);
    auto checks = t.OrderCheck();
    s.keysSound = checks.ok();
    if (checks.ok()) {
        for (const auto& c : *checks) s.keysSound = s.keysSound && c.sound() && c.keys == c.records;
    }
    return s;
}

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DbServer::Create(m_items, {{QStringLiteral("CODIGO"), 'N', 6, 0},
                                               {QStringLiteral("NOMBRE"), 'C', 12, 0},
                                               {QStringLiteral("NOTA"), 'M', 10, 0}})
                        .ok());
        ASSERT_TRUE(DbServer::Create(m_lines, {{QStringLiteral("CODIGO"), 'N', 6, 0},
                                               {QStringLiteral("ORDEN"), 'N', 2, 0},
                                               {QStringLiteral("CANTIDAD"), 'N', 8, 2}})
                        .ok());
        {
            DbServer t(m_items, Share::kExclusive);
            for (int i = 1; i <= 3; ++i) {
                ASSERT_TRUE(t.Append().ok());
                ASSERT_TRUE(t.FieldPut(1, Value(double(i))).ok());
                ASSERT_TRUE(t.FieldPut(2, Value(QStringLiteral("item %1").arg(i))).ok());
                ASSERT_TRUE(t.FieldPut(3, Value(QStringLiteral("nota %1").arg(i))).ok());
            }
            ASSERT_TRUE(t.CreateOrder(QStringLiteral("CODIGO"), QStringLiteral("Str(CODIGO,6)")).ok());
            ASSERT_TRUE(t.CreateOrder(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")).ok());
        }
        {
            DbServer t(m_lines, Share::kExclusive);
            for (int i = 1; i <= 4; ++i) {
                ASSERT_TRUE(t.Append().ok());
                ASSERT_TRUE(t.FieldPut(1, Value(double(1 + i % 2))).ok());
                ASSERT_TRUE(t.FieldPut(2, Value(double(i))).ok());
                ASSERT_TRUE(t.FieldPut(3, Value(i * 1.5)).ok());
            }
            ASSERT_TRUE(t.CreateOrder(QStringLiteral("LINEA"),
                                      QStringLiteral("Str(CODIGO,6)+Str(ORDEN,2)")).ok());
        }
        m_old = {Take(m_items), Take(m_lines)};
    }

    // The save: a name, a key and a longer memo changed, an item appended, a line deleted,
    // two appended and one whose key moves. Reads inside see its own writes.
    core::Status Save() {
        const Snapshot before = Take(m_items);
        DbServer items(m_items), lines(m_lines);
        Transaction tx;
        if (core::Status st = tx.Enlist(items); !st.ok()) return st;
        if (core::Status st = tx.Enlist(lines); !st.ok()) return st;
        core::Status st = items.RLock(1);
        if (st.ok() && items.GoTo(1)) {
            st = items.FieldPut(2, Value(QStringLiteral("primero")));
            if (st.ok()) st = items.FieldPut(3, Value(QStringLiteral("una nota mucho más larga que "
                                                                     "la que tenía antes, de varios "
                                                                     "bloques de la memoria")));
        }
        if (st.ok()) st = items.RLock(2);
        if (st.ok() && items.GoTo(2)) st = items.FieldPut(1, Value(20.0));
        if (st.ok()) st = items.Append();
        if (st.ok()) st = items.FieldPut(1, Value(4.0));
        if (st.ok()) st = items.FieldPut(2, Value(QStringLiteral("nuevo")));
        if (st.ok()) st = items.FieldPut(3, Value(QStringLiteral("nota nueva")));
        if (st.ok()) st = items.Commit();
        if (st.ok() && items.GoTo(1)) {
            // Read back as written, before anything is in the table.
            EXPECT_EQ(items.FieldGet(2).string().trimmed(), QStringLiteral("primero"));
            EXPECT_TRUE(items.FieldGet(3).string().startsWith(u"una nota"));
            EXPECT_EQ(Take(m_items), before);
        }
        if (st.ok()) st = lines.RLock(1);
        if (st.ok() && lines.GoTo(1)) st = lines.Delete();
        if (st.ok()) st = lines.RLock(2);
        if (st.ok() && lines.GoTo(2)) st = lines.FieldPut(2, Value(9.0));
        for (int i = 0; st.ok() && i < 2; ++i) {
            st = lines.Append();
            if (st.ok()) st = lines.FieldPut(1, Value(4.0));
            if (st.ok()) st = lines.FieldPut(2, Value(double(i + 1)));
            if (st.ok()) st = lines.FieldPut(3, Value(7.25));
        }
        if (st.ok()) st = lines.Commit();
        if (!st.ok()) return st;
        return tx.Commit();
    }

    std::vector<Snapshot> Now() { return {Take(m_items), Take(m_lines)}; }

    // The journals left in the folder that still have work.
    int PendingJournals() {
        int n = 0;
        for (const QString& name : QDir(m_dir.path()).entryList({Transaction::JournalMask()})) {
            QFile f(m_dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) continue;
            auto j = xbase::DecodeJournal(f.readAll(), name);
            if (j.ok() && j->state != xbase::kJournalDone) ++n;
        }
        return n;
    }

    QTemporaryDir m_dir;
    QString m_items = m_dir.filePath(QStringLiteral("items.dbf"));
    QString m_lines = m_dir.filePath(QStringLiteral("lines.dbf"));
    std::vector<Snapshot> m_old;
};

TEST_F(TransactionTest, CommitWritesEverySavedRecordWithItsKeysAndLeavesNoWork) {
    ASSERT_TRUE(Save().ok());
    const std::vector<Snapshot> now = Now();
    EXPECT_NE(now, m_old);
    EXPECT_TRUE(now[0].keysSound);
    EXPECT_TRUE(now[1].keysSound);
    ASSERT_EQ(now[0].records.size(), 4);
    EXPECT_TRUE(now[0].records[3].contains(u"nota nueva"));
    ASSERT_EQ(now[1].records.size(), 6);
    EXPECT_TRUE(now[1].records[0].startsWith(u'*'));
    EXPECT_EQ(PendingJournals(), 0);
    // The journal is not a table: a second save in the folder reuses it.
    ASSERT_TRUE(Save().ok());
    EXPECT_EQ(Now()[0].records.size(), 5);
}

// 1, 2, 5: a program killed at any write of its save leaves, once another program opens the
// folder, the tables as they were or as the save wrote them, each key once.
TEST_F(TransactionTest, AKillAtEachWriteLeavesTheOldOrTheNewVersionOnceRecovered) {
    ASSERT_TRUE(Save().ok());
    const std::vector<Snapshot> newer = Now();
    int olds = 0, news = 0;
    for (int writes = 0; writes < 60; ++writes) {
        SCOPED_TRACE(writes);
        SetUp();
        auto budget = std::make_shared<core::WriteBudget>();
        budget->writes = writes;
        core::CrashAfterWrites(budget);
        const bool saved = Save().ok();
        core::CrashAfterWrites(nullptr);
        const QStringList log = Transaction::Recover(m_dir.path());
        const std::vector<Snapshot> after = Now();
        const bool isOld = after == m_old;
        // The reference run was the second save in its folder; compare its records only.
        EXPECT_TRUE(isOld || (after[0].records == newer[0].records &&
                              after[1].records == newer[1].records))
            << log.join(u'\n').toStdString();
        EXPECT_TRUE(after[0].keysSound && after[1].keysSound);
        EXPECT_EQ(PendingJournals(), 0);
        olds += isOld;
        news += !isOld;
        if (saved) break;
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
}

// 4: a write refused for want of space puts back what was written, new records included,
// and answers the fault.
TEST_F(TransactionTest, AFullDiskAtEachWritePutsTheOldVersionBack) {
    for (int writes = 0; writes < 60; ++writes) {
        SCOPED_TRACE(writes);
        SetUp();
        auto budget = std::make_shared<core::WriteBudget>();
        budget->writes = writes;
        budget->diskFull = true;
        core::CrashAfterWrites(budget);
        const core::Status st = Save();
        core::CrashAfterWrites(nullptr);
        if (st.ok()) break;
        EXPECT_EQ(Now(), m_old) << st.message().toStdString();
        EXPECT_EQ(PendingJournals(), 0);
        EXPECT_EQ(QFileInfo(m_items).size(), QFileInfo(m_dir.filePath(QStringLiteral("items.dbf"))).size());
    }
}

// 6: a journal applied a second time (a recovery killed after its writes) gives the same
// records and keys.
TEST_F(TransactionTest, AJournalAppliedTwiceGivesTheSameTables) {
    ASSERT_TRUE(Save().ok());
    SetUp();
    // Killed after the journal and the first table writes.
    auto budget = std::make_shared<core::WriteBudget>();
    budget->writes = 5;
    core::CrashAfterWrites(budget);
    EXPECT_FALSE(Save().ok());
    core::CrashAfterWrites(nullptr);
    const QStringList journals = QDir(m_dir.path()).entryList({Transaction::JournalMask()});
    ASSERT_EQ(journals.size(), 1);
    const QString journal = m_dir.filePath(journals[0]);
    const QString copy = journal + QStringLiteral(".copia");
    ASSERT_TRUE(QFile::copy(journal, copy));
    ASSERT_EQ(Transaction::Recover(m_dir.path()).size(), 1);
    const std::vector<Snapshot> once = Now();
    EXPECT_NE(once, m_old);
    ASSERT_TRUE(QFile::remove(journal));
    ASSERT_TRUE(QFile::rename(copy, journal));
    ASSERT_EQ(Transaction::Recover(m_dir.path()).size(), 1);
    EXPECT_EQ(Now(), once);
    EXPECT_TRUE(once[0].keysSound && once[1].keysSound);
}

// 1, 5: a journal whose writer holds its lock is that writer's to finish; one cut short
// while it was written was never begun and is dropped.
TEST_F(TransactionTest, RecoveryLeavesALiveWritersJournalAndDropsOneCutShort) {
    ASSERT_TRUE(Save().ok());
    SetUp();
    auto budget = std::make_shared<core::WriteBudget>();
    budget->writes = 5;
    core::CrashAfterWrites(budget);
    EXPECT_FALSE(Save().ok());
    core::CrashAfterWrites(nullptr);
    const QString ours =
        m_dir.filePath(QDir(m_dir.path()).entryList({Transaction::JournalMask()}).value(0));
    // Under another name it is another program's, whose lock this program holds: alive.
    const QString live = m_dir.filePath(QStringLiteral("Diario-1.jnl"));
    ASSERT_TRUE(QFile::copy(ours, live + QStringLiteral(".tmp")));
    ASSERT_TRUE(QFile::rename(ours, live));
    const std::vector<Snapshot> mixed = Now();
    EXPECT_TRUE(Transaction::Recover(m_dir.path()).isEmpty());
    EXPECT_EQ(PendingJournals(), 1);
    EXPECT_EQ(Now(), mixed);
    // A copy of it cut short by ten bytes, whose writer is gone.
    const QString cut = m_dir.filePath(QStringLiteral("Diario-2.jnl"));
    ASSERT_TRUE(QFile::rename(live + QStringLiteral(".tmp"), cut));
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() - 10));
    f.close();
    EXPECT_EQ(Transaction::Recover(m_dir.path()).size(), 1);
    EXPECT_FALSE(QFile::exists(cut));
    EXPECT_EQ(Now(), mixed);
}

// A table server opened in the folder finishes a gone writer's journal before it reads.
TEST_F(TransactionTest, OpeningATableFinishesAGoneWritersSaveFirst) {
    ASSERT_TRUE(Save().ok());
    const std::vector<Snapshot> newer = Now();
    SetUp();
    auto budget = std::make_shared<core::WriteBudget>();
    budget->writes = 6;
    core::CrashAfterWrites(budget);
    EXPECT_FALSE(Save().ok());
    core::CrashAfterWrites(nullptr);
    DbServer lines(m_lines);
    (void)lines.SetOrder(0);
    EXPECT_EQ(lines.LastRec(), 6);
    EXPECT_EQ(PendingJournals(), 0);
    EXPECT_EQ(Now()[1].records, newer[1].records);
}

TEST(JournalFormat, ReadsBackWhatItWroteAndRefusesAChangedByte) {
    xbase::Journal j;
    j.files = {{QStringLiteral("a.dbf"), 100}, {QStringLiteral("a.fpt"), 512}};
    j.writes = {{0, 66, QByteArray("new"), QByteArray("old")}, {1, 0, QByteArray(4, 'x'), QByteArray()}};
    j.records = {{0, 3, QByteArray("old"), QByteArray("new")}, {0, 4, QByteArray(), QByteArray("add")}};
    const QByteArray bytes = xbase::EncodeJournal(j);
    auto back = xbase::DecodeJournal(bytes, QStringLiteral("j"));
    ASSERT_TRUE(back.ok()) << back.status().message().toStdString();
    EXPECT_EQ(back->files.size(), 2u);
    EXPECT_EQ(back->files[1].sizeBefore, 512);
    EXPECT_EQ(back->writes[0].after, QByteArray("new"));
    EXPECT_EQ(back->writes[1].before, QByteArray());
    EXPECT_EQ(back->records[1].after, QByteArray("add"));
    for (qsizetype at : {qsizetype(0), qsizetype(40), bytes.size() - 1}) {
        QByteArray damaged = bytes;
        damaged[at] = char(damaged[at] ^ 0x55);
        EXPECT_TRUE(xbase::DecodeJournal(damaged, QStringLiteral("j")).status().IsCorruption()) << at;
    }
    QByteArray done = bytes;
    done[xbase::kJournalStateOffset] = xbase::kJournalDone;
    ASSERT_TRUE(xbase::DecodeJournal(done, QStringLiteral("j")).ok());
    EXPECT_EQ(xbase::DecodeJournal(done, QStringLiteral("j"))->state, xbase::kJournalDone);
}

}  // namespace
