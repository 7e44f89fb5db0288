/*
 * Exercises DbServer end to end on real files: creating tables, opening them, typed reads and
 * writes, navigation, locking, renaming, copying and filters. The tests share a fixture that gives
 * each its own temporary folder, and mostly start from a small table whose values follow from the
 * record number, so expected results can be worked out by hand. Changes are checked through the
 * server, through a second server on the same table, or in the file's raw bytes. Raw byte checks
 * come after Create, Commit or Close, because a change may still be held in memory before that.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/xbase/db_server.h"
#include "test_support.h"

namespace {

using xbase::DbServer;
using xbase::FieldList;
using Share = DbServer::Share;

// The widths add up to 43, plus one byte for the deletion flag, so a record is 44 bytes; the
// header is 32 + 6 * 32 + 2 = 226. Byte offsets in the tests below rest on these sums, so a
// changed field here means new offsets there.
FieldList Items() {
    // The mixed case is deliberate input: the name is stored as NOMBRE and found under any
    // spelling.
    return {{QStringLiteral("CODIGO"), 'N', 6, 0},   {QStringLiteral("Nombre"), 'C', 10, 0},
            {QStringLiteral("PRECIO"), 'N', 8, 2},   {QStringLiteral("ACTIVO"), 'L', 1, 0},
            {QStringLiteral("ALTA"), 'D', 8, 0},     {QStringLiteral("NOTAS"), 'M', 10, 0}};
}

// GoogleTest builds a new fixture object for each test, so no table carries over from one test to
// the next.
class DbServerTest : public ::testing::Test {
protected:
    // Only joins the folder and the name. A name without an extension stays that way, and DbServer
    // finds or adds it.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A table "items" with `n` records: CODIGO = i, Nombre = "n<i>", PRECIO = i * 1.5.
    void MakeItems(int n) {
        // An ASSERT in a helper returns from the helper alone. The calling test goes on, and then
        // fails at its own first check of the table.
        ASSERT_TRUE(DbServer::Create(Path(QStringLiteral("items")), Items()).ok());
        // Exclusive use lets the loop write without taking a lock for each record.
        DbServer t(Path(QStringLiteral("items")), Share::kExclusive);
        ASSERT_TRUE(t.Used());
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(t.Append().ok());
            ASSERT_TRUE(t.FieldPut(1, i).ok());
            ASSERT_TRUE(t.FieldPut(u"NOMBRE", QStringLiteral("n%1").arg(i)).ok());
            ASSERT_TRUE(t.FieldPut(u"precio", i * 1.5).ok());
        }
        ASSERT_TRUE(t.Close().ok());
    }

    // Outlives the servers declared in a test body, so their files are closed before the folder is
    // removed.
    QTemporaryDir m_dir;
};

// Checks the new files byte by byte, since other programs read this format and a mistake would not
// show when DbServer reads its own output.
TEST_F(DbServerTest, CreateWritesAnEmptyTableWithItsMemo) {
    ASSERT_TRUE(DbServer::Create(Path(QStringLiteral("Nueva")), Items()).ok());
    const QByteArray dbf = testing_support::ReadFileBytes(Path(QStringLiteral("Nueva.DBF")));
    // File header, one 32-byte descriptor for each of the six fields, two bytes that close the
    // header and one end-of-file mark: 227 bytes with no records.
    ASSERT_EQ(dbf.size(), 32 + 6 * 32 + 2 + 1);
    // The first byte tells whether the table has a memo file: 0xF5 here, 0x03 for the table
    // without an M field below.
    EXPECT_EQ(uint8_t(dbf[0]), 0xF5);
    EXPECT_EQ(uint8_t(dbf[29]), 0x03);
    EXPECT_EQ(dbf[32 + 6 * 32], '\x0D');
    EXPECT_EQ(dbf.back(), '\x1A');
    // The second descriptor starts at 32 + 32 = 64 and begins with the field's name, now in upper
    // case.
    EXPECT_EQ(dbf.mid(32 + 32, 6), QByteArray("NOMBRE"));
    const QByteArray fpt = testing_support::ReadFileBytes(Path(QStringLiteral("Nueva.FPT")));
    ASSERT_EQ(fpt.size(), 512);
    // Big-endian numbers: the next free block is 8 and a block is 0x40 = 64 bytes. 8 * 64 = 512,
    // so the first memo goes right after this header.
    EXPECT_EQ(fpt.left(8), QByteArray("\0\0\0\x08\0\0\0\x40", 8));

    ASSERT_TRUE(DbServer::Create(Path(QStringLiteral("plain")),
                                 {{QStringLiteral("A"), 'C', 3, 0}}).ok());
    EXPECT_EQ(uint8_t(testing_support::ReadFileBytes(Path(QStringLiteral("plain.DBF")))[0]), 0x03);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("plain.FPT"))));
}

// In order: no fields, an unknown type, 4 decimals in a width of 5 (the point takes the fifth
// place and leaves none for a whole digit), two names differing only in case, a name of 11
// characters, and a date that is not 8 wide.
TEST_F(DbServerTest, CreateRejectsBadStructures) {
    const FieldList bad[] = {
        {},
        {{QStringLiteral("A"), 'X', 3, 0}},
        {{QStringLiteral("A"), 'N', 5, 4}},
        {{QStringLiteral("A"), 'C', 3, 0}, {QStringLiteral("a"), 'N', 3, 0}},
        {{QStringLiteral("NOMBRELARGO"), 'C', 3, 0}},
        {{QStringLiteral("A"), 'D', 6, 0}},
    };
    for (const FieldList& f : bad) {
        EXPECT_TRUE(DbServer::Create(Path(QStringLiteral("bad")), f).IsInvalidArgument());
    }
    // A refused structure must be caught before the table file is made.
    EXPECT_FALSE(DbServer::Exists(Path(QStringLiteral("bad"))));
}

TEST_F(DbServerTest, WritesAndReadsBackEveryType) {
    MakeItems(3);
    DbServer t(Path(QStringLiteral("ITEMS.dbf")), Share::kShared);
    ASSERT_TRUE(t.Used()) << t.LastError().message().toStdString();
    // The alias comes from the file name, without folder or extension.
    EXPECT_EQ(t.Alias(), QStringLiteral("ITEMS"));
    EXPECT_EQ(t.FCount(), 6);
    EXPECT_EQ(t.FieldName(2), QStringLiteral("NOMBRE"));
    EXPECT_EQ(t.FieldPos(u"nombre"), 2);
    // Positions count from 1, so 0 is free to mean that there is no such field.
    EXPECT_EQ(t.FieldPos(u"nada"), 0);
    ASSERT_TRUE(t.GoTo(2));
    // The table is open shared, where a record must be locked before its fields are written.
    ASSERT_TRUE(t.RLock().ok());
    // 703 characters run over many 64-byte memo blocks, and the distinct ending shows that the
    // tail was not lost.
    const QString longMemo = QString(700, QChar(u'é')) + QStringLiteral("fin");
    ASSERT_TRUE(t.FieldPut(u"ACTIVO", true).ok());
    ASSERT_TRUE(t.FieldPut(u"ALTA", QDate(2026, 12, 17)).ok());
    ASSERT_TRUE(t.FieldPut(u"NOTAS", longMemo).ok());
    ASSERT_TRUE(t.FieldPut(u"NOMBRE", QStringLiteral(u"Piña colada grande")).ok());
    ASSERT_TRUE(t.Unlock().ok());
    ASSERT_TRUE(t.Close().ok());

    DbServer again(Path(QStringLiteral("items")));
    ASSERT_TRUE(again.GoTo(2));
    EXPECT_EQ(again.FieldGet(1).number(), 2);
    EXPECT_EQ(again.FieldGet(2).string(), QStringLiteral(u"Piña colad"));  // cut to the width
    // MakeItems stored 2 * 1.5.
    EXPECT_EQ(again.FieldGet(3).number(), 3.0);
    EXPECT_TRUE(again.FieldGet(4).logic());
    EXPECT_EQ(again.FieldGet(5).date(), QDate(2026, 12, 17));
    EXPECT_EQ(again.FieldGet(6).string(), longMemo);
    ASSERT_TRUE(again.GoTo(1));
    // Record 1 never had these fields written: a blank memo reads as empty text, a blank date as a
    // null date and a blank logical as false.
    EXPECT_EQ(again.FieldGet(6).string(), QString());
    EXPECT_TRUE(again.FieldGet(5).date().isNull());
    EXPECT_FALSE(again.FieldGet(4).logic());
}

// A memo takes 8 bytes of block header plus its text, in blocks of 64. The pointer in the record
// is the block number, right-aligned in ten characters, and shows whether a rewrite moved the
// memo.
TEST_F(DbServerTest, MemoRewriteStaysInPlaceWhenItFits) {
    MakeItems(1);
    DbServer t(Path(QStringLiteral("items")), Share::kExclusive);
    // The memo pointer of record 1: header 226 bytes, NOTAS at offset 34 of the record.
    const auto pointer = [&] {
        // Reads the file, not the server, so each check needs a Commit before it.
        return testing_support::ReadFileBytes(Path(QStringLiteral("items.DBF"))).mid(226 + 34, 10);
    };
    // 100 + 8 = 108 bytes take 2 blocks, numbers 8 and 9.
    ASSERT_TRUE(t.FieldPut(u"NOTAS", QString(100, QLatin1Char('a'))).ok());
    ASSERT_TRUE(t.Commit().ok());
    EXPECT_EQ(pointer(), QByteArray("         8"));
    ASSERT_TRUE(t.FieldPut(u"NOTAS", QString(110, QLatin1Char('b'))).ok());  // 2 blocks still
    ASSERT_TRUE(t.Commit().ok());
    EXPECT_EQ(pointer(), QByteArray("         8"));
    // 300 + 8 = 308 bytes need 5 blocks and do not fit in 2, so the memo moves to the next free
    // block, 10. The 200 characters after it need 4 blocks and stay there.
    ASSERT_TRUE(t.FieldPut(u"NOTAS", QString(300, QLatin1Char('c'))).ok());
    ASSERT_TRUE(t.FieldPut(u"NOTAS", QString(200, QLatin1Char('d'))).ok());
    ASSERT_TRUE(t.Commit().ok());
    EXPECT_EQ(pointer(), QByteArray("        10"));
    EXPECT_EQ(t.FieldGet(u"NOTAS").string(), QString(200, QLatin1Char('d')));
    // An empty text clears the pointer to blanks instead of storing an empty memo.
    ASSERT_TRUE(t.FieldPut(u"NOTAS", QString()).ok());
    ASSERT_TRUE(t.Commit().ok());
    EXPECT_EQ(pointer(), QByteArray(10, ' '));
    EXPECT_EQ(t.FieldGet(u"NOTAS").string(), QString());
}

TEST_F(DbServerTest, NumberThatDoesNotFitIsRefusedAndKeepsTheOldValue) {
    MakeItems(1);
    DbServer t(Path(QStringLiteral("items")), Share::kExclusive);
    // With two decimals the number is 123456.50, nine characters for a field of eight. It is
    // refused, not cut or rounded, and the message must name the field, the value and the table.
    const core::Status st = t.FieldPut(u"PRECIO", 123456.5);
    ASSERT_TRUE(st.IsOutOfRange());
    EXPECT_TRUE(st.message().contains(QStringLiteral("PRECIO")));
    EXPECT_TRUE(st.message().contains(QStringLiteral("123456.5")));
    EXPECT_TRUE(st.message().contains(QStringLiteral("items"), Qt::CaseInsensitive));
    EXPECT_EQ(t.FieldGet(u"PRECIO").number(), 1.5);
    // A text is not converted, even when it reads as a number.
    EXPECT_TRUE(t.FieldPut(u"PRECIO", QStringLiteral("1")).IsInvalidArgument());
    EXPECT_TRUE(t.FieldPut(u"NADA", 1).IsInvalidArgument());
    ASSERT_TRUE(t.Close().ok());
    DbServer again(Path(QStringLiteral("items")));
    EXPECT_EQ(again.FieldGet(u"PRECIO").number(), 1.5);
}

TEST_F(DbServerTest, NavigatesAndHidesDeletedRecords) {
    MakeItems(5);
    DbServer t(Path(QStringLiteral("items")), Share::kExclusive);
    ASSERT_TRUE(t.GoTo(1));
    ASSERT_TRUE(t.Delete().ok());
    ASSERT_TRUE(t.GoTo(3));
    ASSERT_TRUE(t.Delete().ok());
    ASSERT_TRUE(t.GoTo(5));
    ASSERT_TRUE(t.Delete().ok());
    EXPECT_TRUE(t.Deleted());
    ASSERT_TRUE(t.GoTop());
    EXPECT_EQ(t.RecNo(), 1);  // deleted records are visible until hidden

    // The switch is static and so applies to all servers, which is why the test turns it off again
    // further down. Records 2 and 4 are the ones still visible.
    DbServer::SetDeleted(true);
    ASSERT_TRUE(t.GoTop());
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_FALSE(t.Bof());
    ASSERT_TRUE(t.Skip());
    EXPECT_EQ(t.RecNo(), 4);
    ASSERT_TRUE(t.Skip());
    EXPECT_TRUE(t.Eof());
    // Past the end the record number is LastRec() + 1, with deleted records counted, and fields
    // read as blank.
    EXPECT_EQ(t.RecNo(), 6);
    EXPECT_EQ(t.FieldGet(1).number(), 0);
    // Stepping back from the end lands on the last visible record, passing over the deleted 5.
    ASSERT_TRUE(t.Skip(-1));
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_FALSE(t.Eof());
    // Going back too far stops on the first visible record and raises Bof; the call itself still
    // succeeds.
    ASSERT_TRUE(t.Skip(-5));
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 2);
    ASSERT_TRUE(t.GoBottom());
    EXPECT_EQ(t.RecNo(), 4);
    ASSERT_TRUE(t.GoTo(3));  // GoTo ignores the switch
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_TRUE(t.Deleted());
    // A number beyond the table is not an error: it puts the server at the end, as a Skip past the
    // last record does.
    ASSERT_TRUE(t.GoTo(99));
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 6);
    EXPECT_EQ(t.LastRec(), 5);

    ASSERT_TRUE(t.GoTo(1));
    ASSERT_TRUE(t.Recall().ok());
    ASSERT_TRUE(t.GoTop());
    EXPECT_EQ(t.RecNo(), 1);
    // Record 1 was recalled, so only 3 and 5 are dropped. The rest close up in their old order,
    // and CODIGO still tells which they were.
    ASSERT_TRUE(t.Pack().ok());
    DbServer::SetDeleted(false);
    EXPECT_EQ(t.LastRec(), 3);
    QList<int> codes;
    for (t.GoTop(); !t.Eof(); t.Skip()) codes << int(t.FieldGet(1).number());
    EXPECT_EQ(codes, (QList<int>{1, 2, 4}));
    ASSERT_TRUE(t.Zap().ok());
    EXPECT_EQ(t.LastRec(), 0);
    // In an empty table both ends are true at once.
    EXPECT_TRUE(t.Eof() && t.Bof());
}

TEST_F(DbServerTest, NamesAndFilesIgnoreCase) {
    ASSERT_TRUE(DbServer::Create(Path(QStringLiteral("TlSAMSemana.dbf")), Items()).ok());
    EXPECT_TRUE(DbServer::Exists(Path(QStringLiteral("TLSAMSEMANA"))));
    DbServer t(Path(QStringLiteral("TLSAMSEMANA")), Share::kShared, false,
               QStringLiteral("TLSAMSEMANA"));
    ASSERT_TRUE(t.Used());
    EXPECT_EQ(t.Alias(), QStringLiteral("TLSAMSEMANA"));
    ASSERT_TRUE(t.Close().ok());
    // Creating it again under the other spelling replaces the one file.
    ASSERT_TRUE(DbServer::Create(Path(QStringLiteral("TLSAMSEMANA")),
                                 {{QStringLiteral("SEMANA"), 'N', 5, 0}}).ok());
    const QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
    // The older spelling of the file name survives. The first table's memo file is gone too,
    // because the new structure has no memo field.
    EXPECT_EQ(files, QStringList{QStringLiteral("TlSAMSemana.dbf")});
    DbServer again(Path(QStringLiteral("tlsamsemana.DBF")));
    EXPECT_EQ(again.FCount(), 1);
}

// Tables are named by bare file names in the current folder; creating one that way must
// keep the files it made, also when an older spelling of the name is replaced.
TEST_F(DbServerTest, CreateByBareNameInTheCurrentFolderKeepsItsFiles) {
    // The current folder belongs to the whole process, so it is put back before the test ends and
    // its temporary folder is removed.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    struct Case {
        const char* create;  // the name given to Create
        const char* file;    // the table file left behind
    };
    // Each name is created twice: the first time new, the second over the existing files. "OTRA"
    // must replace otra.dbf and not leave an OTRA.DBF beside it.
    for (const Case& c : {Case{"Nueva", "Nueva.DBF"}, Case{"Nueva", "Nueva.DBF"},
                          Case{"./otra.dbf", "otra.dbf"}, Case{"OTRA", "otra.dbf"}}) {
        SCOPED_TRACE(c.create);
        ASSERT_TRUE(DbServer::Create(QString::fromLatin1(c.create), Items()).ok());
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(c.file)));
        DbServer t(QString::fromLatin1(c.create), Share::kExclusive);
        EXPECT_TRUE(t.Used());
        EXPECT_EQ(t.FCount(), 6);
        ASSERT_TRUE(t.Close().ok());
    }
    QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
    files.sort();
    QDir::setCurrent(previous);
    // The memo's extension follows the case of the table's: .FPT beside .DBF, .fpt beside .dbf.
    EXPECT_EQ(files.join(QLatin1Char(',')).toStdString(), "Nueva.DBF,Nueva.FPT,otra.dbf,otra.fpt");
}

TEST_F(DbServerTest, OpenModesExcludeEachOther) {
    MakeItems(2);
    DbServer shared1(Path(QStringLiteral("items")), Share::kShared);
    ASSERT_TRUE(shared1.Used());
    DbServer shared2(Path(QStringLiteral("items")), Share::kShared);
    EXPECT_TRUE(shared2.Used());
    DbServer exclusive(Path(QStringLiteral("items")), Share::kExclusive);
    // A constructor cannot return a status, so a failed open shows in Used(), and NetErr() tells
    // that another user of the table was the cause.
    EXPECT_FALSE(exclusive.Used());
    EXPECT_TRUE(exclusive.NetErr());
    // Replacing or renaming a table that is in use must fail without touching its files.
    EXPECT_TRUE(DbServer::Create(Path(QStringLiteral("items")), Items()).IsLocked());
    EXPECT_FALSE(DbServer::Rename(Path(QStringLiteral("items")), QStringLiteral("otra")).ok());
    ASSERT_TRUE(shared1.Close().ok());
    ASSERT_TRUE(shared2.Close().ok());
    // A server whose open failed can be opened again once the others have closed.
    ASSERT_TRUE(exclusive.Open(Path(QStringLiteral("items")), Share::kExclusive).ok());
    DbServer late(Path(QStringLiteral("items")), Share::kShared);
    EXPECT_TRUE(late.NetErr());
    EXPECT_EQ(exclusive.LastRec(), 2);  // the failed create changed nothing
}

TEST_F(DbServerTest, APassingFaultDoesNotOutliveTheNextMove) {
    MakeItems(3);
    DbServer a(Path(QStringLiteral("items")));
    DbServer b(Path(QStringLiteral("items")));
    ASSERT_TRUE(b.RLock(2).ok());
    ASSERT_TRUE(a.GoTo(2));
    EXPECT_TRUE(a.RLock().IsLocked());
    EXPECT_TRUE(a.LastError().IsLocked()) << "the failed lock is told";
    // Later reads of the server are whole: callers tell a fault from the end of a walk by
    // LastError, and an old lock conflict must not read as a damaged table.
    for (bool more = a.GoTop(); more && !a.Eof(); more = a.Skip()) {
        EXPECT_TRUE(a.LastError().ok()) << a.LastError().message().toStdString();
    }
    EXPECT_TRUE(a.LastError().ok());
    ASSERT_TRUE(b.Unlock().ok());
    ASSERT_TRUE(a.RLock(1).ok());
    EXPECT_FALSE(a.FieldPut(1, 123456789.0).ok()) << "a number too wide for its field";
    EXPECT_FALSE(a.LastError().ok());
    // A move that succeeds also clears the error left by a refused write.
    EXPECT_TRUE(a.GoTo(3));
    EXPECT_TRUE(a.LastError().ok());
}

TEST_F(DbServerTest, RecordLocksHoldBetweenTwoServers) {
    MakeItems(3);
    DbServer a(Path(QStringLiteral("items")));
    DbServer b(Path(QStringLiteral("items")));
    ASSERT_TRUE(a.GoTo(2));
    ASSERT_TRUE(b.GoTo(2));
    ASSERT_TRUE(a.RLock().ok());
    EXPECT_TRUE(b.RLock().IsLocked());
    EXPECT_TRUE(b.FieldPut(1, 99).IsLocked());  // shared writes need the lock
    // A file lock covers all records, so one record locked elsewhere is enough to refuse it;
    // further down the file lock in turn refuses a record lock.
    EXPECT_TRUE(b.FLock().IsLocked());
    ASSERT_TRUE(a.FieldPut(1, 20).ok());
    ASSERT_TRUE(a.Unlock().ok());
    ASSERT_TRUE(b.RLock().ok());
    // Server b stood on record 2 before the change, so what it had read was out of date; taking
    // the lock must refresh it.
    EXPECT_EQ(b.FieldGet(1).number(), 20);  // re-read after the lock
    ASSERT_TRUE(b.Unlock().ok());
    ASSERT_TRUE(b.FLock().ok());
    EXPECT_TRUE(a.RLock(1).IsLocked());
    ASSERT_TRUE(b.Unlock().ok());

    // Appends from both servers: a new record reaches the file whole when it is written,
    // and each append takes the slot after the other's.
    ASSERT_TRUE(a.Append().ok());
    ASSERT_TRUE(a.FieldPut(1, 4).ok());
    ASSERT_TRUE(b.Append().ok());
    ASSERT_TRUE(b.FieldPut(1, 5).ok());
    // Three records in the file plus b's own pending one. LastRec() does not write the pending
    // record, while RecNo() does.
    EXPECT_EQ(b.LastRec(), 4);  // its own, not yet the other's
    // Server a writes first and gets slot 4. Server b writes when it unlocks and gets 5, though
    // until then it counted only 4 records.
    ASSERT_TRUE(a.Commit().ok());
    EXPECT_EQ(a.RecNo(), 4);
    EXPECT_TRUE(b.RLock(4).IsLocked());  // a commit keeps the new record locked
    ASSERT_TRUE(b.Unlock().ok());
    EXPECT_EQ(b.RecNo(), 5);
    ASSERT_TRUE(a.Unlock().ok());
    ASSERT_TRUE(b.RLock(4).ok());
    EXPECT_EQ(a.LastRec(), 5);
    ASSERT_TRUE(a.GoTo(4));
    EXPECT_EQ(a.FieldGet(1).number(), 4);
    ASSERT_TRUE(a.GoTo(5));
    EXPECT_EQ(a.FieldGet(1).number(), 5);

    // Asking a new record's number writes it, locked, so the number is the one it keeps.
    ASSERT_TRUE(a.Append().ok());
    // Had the number been given without writing, another server's append could have taken slot 6
    // first.
    EXPECT_EQ(a.RecNo(), 6);
    EXPECT_EQ(b.LastRec(), 6);
    EXPECT_TRUE(b.RLock(6).IsLocked());
    ASSERT_TRUE(a.FieldPut(1, 6).ok());
    ASSERT_TRUE(a.Unlock().ok());
    ASSERT_TRUE(b.GoTo(6));
    EXPECT_EQ(b.FieldGet(1).number(), 6);
}

TEST_F(DbServerTest, RenameMovesTheMemoAndRefusesAnExistingTarget) {
    MakeItems(1);
    ASSERT_TRUE(DbServer::Create(Path(QStringLiteral("ocupado")), Items()).ok());
    // The target is looked for without regard to case, so OCUPADO.DBF clashes with the existing
    // ocupado.DBF.
    EXPECT_FALSE(DbServer::Rename(Path(QStringLiteral("ITEMS")), QStringLiteral("OCUPADO.DBF")).ok());
    // The new name is given without a folder; the table stays in its own, and both files take the
    // new spelling.
    ASSERT_TRUE(DbServer::Rename(Path(QStringLiteral("ITEMS")), QStringLiteral("Viejo.DBF")).ok());
    EXPECT_FALSE(DbServer::Exists(Path(QStringLiteral("items"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Viejo.DBF"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Viejo.FPT"))));
    DbServer t(Path(QStringLiteral("viejo")));
    ASSERT_TRUE(t.Used());
    EXPECT_EQ(t.FieldGet(u"NOMBRE").string().trimmed(), QStringLiteral("n1"));
}

TEST_F(DbServerTest, ReadOnlyRefusesWrites) {
    MakeItems(1);
    // The third argument opens the table read-only.
    DbServer t(Path(QStringLiteral("items")), Share::kShared, true);
    ASSERT_TRUE(t.Used());
    EXPECT_FALSE(t.Append().ok());
    EXPECT_FALSE(t.FieldPut(1, 3).ok());
    EXPECT_FALSE(t.Delete().ok());
}

}  // namespace

namespace {

// Fields are matched by name, not position, and go through the target's own widths and types.
TEST_F(DbServerTest, AppendFromCopiesFieldsByName) {
    MakeItems(3);
    // An older layout: fewer fields, another order, one field of another type.
    const QString old = Path(QStringLiteral("viejo"));
    ASSERT_TRUE(DbServer::Create(old, {{QStringLiteral("NOMBRE"), 'C', 20, 0},
                                       {QStringLiteral("CODIGO"), 'N', 4, 0},
                                       {QStringLiteral("PRECIO"), 'C', 5, 0},
                                       {QStringLiteral("NOTAS"), 'M', 10, 0}})
                    .ok());
    {
        DbServer src(old, Share::kExclusive);
        for (int i = 1; i <= 2; ++i) {
            ASSERT_TRUE(src.Append().ok());
            ASSERT_TRUE(src.FieldPut(u"NOMBRE", QStringLiteral("viejo %1").arg(i)).ok());
            ASSERT_TRUE(src.FieldPut(u"CODIGO", 100 + i).ok());
            ASSERT_TRUE(src.FieldPut(u"PRECIO", QStringLiteral("9")).ok());
            ASSERT_TRUE(src.FieldPut(u"NOTAS", QStringLiteral(u"nota ñ %1").arg(i)).ok());
        }
    }
    // Open shared, so the copy has to take locks for the records it adds.
    DbServer t(Path(QStringLiteral("items")), Share::kShared);
    ASSERT_TRUE(t.AppendFrom(old).ok()) << t.LastError().message().toStdString();
    EXPECT_EQ(t.LastRec(), 5);
    ASSERT_TRUE(t.GoTo(5));
    EXPECT_EQ(t.FieldGet(u"CODIGO").number(), 102);
    // The source field is 20 wide and this one 10, so the text comes back with its blanks cut to
    // "viejo 2" and three spaces.
    EXPECT_EQ(t.FieldGet(u"NOMBRE").string(), QStringLiteral("viejo 2   "));
    EXPECT_EQ(t.FieldGet(u"PRECIO").number(), 0);  // a text field does not go into a number
    // The text itself is copied into this table's memo file; the source's block number would mean
    // nothing here.
    EXPECT_EQ(t.FieldGet(u"NOTAS").string(), QStringLiteral(u"nota ñ 2"));
    // Every lock taken for the appends is released.
    DbServer other(Path(QStringLiteral("items")), Share::kShared);
    EXPECT_TRUE(other.RLock(5).ok());
}

// 5 fits a width of 2, 123456 does not, and 7 is never reached. Records copied before the failure
// stay.
TEST_F(DbServerTest, AppendFromStopsAtANumberThatDoesNotFit) {
    ASSERT_TRUE(DbServer::Create(Path(QStringLiteral("destino")),
                                 {{QStringLiteral("CODIGO"), 'N', 2, 0}}).ok());
    ASSERT_TRUE(DbServer::Create(Path(QStringLiteral("origen")),
                                 {{QStringLiteral("CODIGO"), 'N', 6, 0}}).ok());
    {
        DbServer src(Path(QStringLiteral("origen")), Share::kExclusive);
        for (int v : {5, 123456, 7}) {
            ASSERT_TRUE(src.Append().ok());
            ASSERT_TRUE(src.FieldPut(1, v).ok());
        }
    }
    DbServer t(Path(QStringLiteral("destino")), Share::kExclusive);
    const core::Status st = t.AppendFrom(Path(QStringLiteral("origen")));
    EXPECT_TRUE(st.IsOutOfRange());
    EXPECT_TRUE(st.message().contains(QStringLiteral("123456")));
    EXPECT_EQ(t.LastRec(), 1);  // the record that did not fit was not started
}

}  // namespace

namespace {

TEST_F(DbServerTest, FilterLimitsNavigation) {
    MakeItems(6);
    DbServer t(Path(QStringLiteral("items")), Share::kExclusive);
    // CODIGO is even in 2, 4 and 6, but record 2 costs exactly 3.0, which is not above 3, so 4 and
    // 6 remain. The alias prefix and the lower-case name must work too.
    ASSERT_TRUE(t.SetFilter(QStringLiteral("CODIGO % 2 = 0 .AND. items->precio > 3")).ok())
        << t.LastError().message().toStdString();
    EXPECT_EQ(t.Filter(), QStringLiteral("CODIGO % 2 = 0 .AND. items->precio > 3"));
    QList<int> seen;
    for (t.GoTop(); !t.Eof(); t.Skip()) seen << int(t.RecNo());
    EXPECT_EQ(seen, (QList<int>{4, 6}));
    ASSERT_TRUE(t.GoBottom());
    EXPECT_EQ(t.RecNo(), 6);
    ASSERT_TRUE(t.Skip(-1));
    EXPECT_EQ(t.RecNo(), 4);
    // No visible record lies before 4, so the position stays there and only Bof changes.
    ASSERT_TRUE(t.Skip(-1));
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 4);

    // A bad expression keeps the old filter.
    EXPECT_TRUE(t.SetFilter(QStringLiteral("NOEXISTE > 1")).IsInvalidArgument());
    EXPECT_TRUE(t.SetFilter(QStringLiteral("CODIGO >")).IsInvalidArgument());
    EXPECT_FALSE(t.Filter().isEmpty());

    // The filter may use the record's state as well as its fields: 6 passes by its number, and 2
    // passes once it is deleted.
    ASSERT_TRUE(t.SetFilter(QStringLiteral("RecNo() > 5 .OR. Deleted()")).ok());
    ASSERT_TRUE(t.GoTo(2));
    ASSERT_TRUE(t.Delete().ok());
    seen.clear();
    for (t.GoTop(); !t.Eof(); t.Skip()) seen << int(t.RecNo());
    EXPECT_EQ(seen, (QList<int>{2, 6}));

    t.ClearFilter();
    ASSERT_TRUE(t.GoTop());
    EXPECT_EQ(t.RecNo(), 1);
}

}  // namespace

namespace {

TEST_F(DbServerTest, ExclusiveChangesReachTheDiskOnCommit) {
    // 3000 records of 44 bytes make 132000 bytes, which puts the two changed records in different
    // chunks.
    MakeItems(3000);  // more than one 64 KB chunk of records
    DbServer t(Path(QStringLiteral("items")), Share::kExclusive);
    for (int rec : {1, 2999}) {
        ASSERT_TRUE(t.GoTo(rec));
        // Gives 777001 and 777999, six digits that fill CODIGO exactly.
        ASSERT_TRUE(t.FieldPut(u"CODIGO", 777000 + rec % 1000).ok());
    }
    // Moves off the changed records first, so Commit has to write earlier changes and not just the
    // current record.
    ASSERT_TRUE(t.GoTo(5));
    ASSERT_TRUE(t.Commit().ok());
    const QByteArray bytes = testing_support::ReadFileBytes(Path(QStringLiteral("items.DBF")));
    const int header = 32 + 6 * 32 + 2;
    const int length = 1 + 6 + 10 + 8 + 1 + 8 + 10;
    EXPECT_EQ(bytes.mid(header + 1, 6), QByteArray("777001"));
    // Record n starts at header + (n - 1) * length, and its first byte is the deletion flag: 226 +
    // 2998 * 44 + 1 = 132139.
    EXPECT_EQ(bytes.mid(header + 2998 * length + 1, 6), QByteArray("777999"));
    ASSERT_TRUE(t.Close().ok());
    DbServer again(Path(QStringLiteral("items")));
    ASSERT_TRUE(again.GoTo(2999));
    EXPECT_EQ(again.FieldGet(1).number(), 777999);
    // The neighbour of a changed record must keep its old value.
    ASSERT_TRUE(again.GoTo(3000));
    EXPECT_EQ(again.FieldGet(1).number(), 3000);
}

TEST_F(DbServerTest, SharedScanSeesRecordsAnotherServerAppended) {
    MakeItems(2);
    DbServer reader(Path(QStringLiteral("items")));
    DbServer writer(Path(QStringLiteral("items")));
    ASSERT_TRUE(reader.GoBottom());
    ASSERT_TRUE(writer.Append().ok());
    ASSERT_TRUE(writer.FieldPut(1, 3).ok());
    ASSERT_TRUE(writer.Unlock().ok());
    // The reader was on the last record when the table grew. Skip has to look at the file's
    // present length, or a scan would end too early.
    ASSERT_TRUE(reader.Skip());
    ASSERT_FALSE(reader.Eof());
    EXPECT_EQ(reader.RecNo(), 3);
    EXPECT_EQ(reader.FieldGet(1).number(), 3);
}

// Many numbers at once: N fields as FieldGet reads them, L as 1 or 0, anything else 0; a
// record read again after another server changed it gives its new numbers.
TEST_F(DbServerTest, FieldNumbersFollowTheRecordsBytes) {
    MakeItems(2);
    DbServer reader(Path(QStringLiteral("items")));
    DbServer writer(Path(QStringLiteral("items")));
    // Two numbers, a logical, a text and two positions that do not exist. Each result goes to the
    // index of its position, so bad ones give 0 without shifting the others.
    const int positions[] = {1, 3, 4, 2, 0, 99};
    double numbers[6];
    ASSERT_TRUE(reader.GoTo(2));
    reader.FieldNumbers(positions, numbers);
    EXPECT_EQ(std::vector<double>(numbers, numbers + 6),
              (std::vector<double>{2, 3, 0, 0, 0, 0}));

    ASSERT_TRUE(writer.GoTo(2));
    ASSERT_TRUE(writer.RLock().ok());
    ASSERT_TRUE(writer.FieldPut(3, 7.25).ok());
    ASSERT_TRUE(writer.FieldPut(4, true).ok());
    ASSERT_TRUE(writer.Unlock().ok());
    // Going to another record and back makes the reader fetch record 2 again; 1.5 is the price of
    // record 1.
    ASSERT_TRUE(reader.GoTo(1));
    reader.FieldNumbers(positions, numbers);
    EXPECT_EQ(numbers[1], 1.5);
    ASSERT_TRUE(reader.GoTo(2));
    reader.FieldNumbers(positions, numbers);
    EXPECT_EQ(numbers[1], 7.25);
    EXPECT_EQ(numbers[2], 1);

    // Unwritten changes of the current record count too.
    ASSERT_TRUE(reader.RLock().ok());
    ASSERT_TRUE(reader.FieldPut(1, 40).ok());
    reader.FieldNumbers(positions, numbers);
    EXPECT_EQ(numbers[0], 40);
}

}  // namespace
