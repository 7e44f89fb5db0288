/*
 * Builds a good two-record table with a memo file, keeps the bytes of both, and lets each test
 * patch copies, write them back and reopen the table. Damage to the header must stop the table
 * from opening, damage to a memo must cost just that field, and a partial last record is dropped.
 * The last test changes random bytes and asks only for survival and an error text when opening
 * fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <QTemporaryDir>

#include "platform/core/bytes.h"
#include "platform/xbase/db_server.h"
#include "test_support.h"

// Damaged tables and memo files: each fault gives its own message naming the file, nothing
// crashes and nothing is written.
namespace {

using xbase::DbServer;

// "dano.DBF" + "dano.FPT": fields CODIGO N 6, NOMBRE C 10, NOTAS M 10; header 130 bytes,
// records of 27 bytes; record 1's memo at block 8 ("primera nota"), record 2 without memo.
class Damage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DbServer::Create(Dbf(), {{QStringLiteral("CODIGO"), 'N', 6, 0},
                                             {QStringLiteral("NOMBRE"), 'C', 10, 0},
                                             {QStringLiteral("NOTAS"), 'M', 10, 0}})
                        .ok());
        DbServer t(Dbf(), DbServer::Share::kExclusive);
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(1, 1).ok());
        ASSERT_TRUE(t.FieldPut(3, QStringLiteral("primera nota")).ok());
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(1, 2).ok());
        ASSERT_TRUE(t.Close().ok());
        // The bytes are taken after Close, so they hold the finished table and memo file that the
        // tests start from.
        m_dbf = testing_support::ReadFileBytes(Dbf());
        m_fpt = testing_support::ReadFileBytes(Fpt());
        // Pins the layout that the fixed offsets below rely on: 130 header bytes, two records of 1
        // + 6 + 10 + 10 = 27 bytes, and one closing byte, 185 in all.
        ASSERT_EQ(m_dbf.size(), 130 + 2 * 27 + 1);
    }
    QString Dbf() const { return m_dir.filePath(QStringLiteral("dano.DBF")); }
    QString Fpt() const { return m_dir.filePath(QStringLiteral("dano.FPT")); }

    QTemporaryDir m_dir;
    QByteArray m_dbf;
    QByteArray m_fpt;
};

// Overwrites two bytes in place without a range check, so the array must reach at least at + 2.
// The non-const data() detaches the array, which keeps m_dbf unchanged when b is a copy of it.
void PutLe16(QByteArray& b, int at, int v) {
    core::StoreLe16(reinterpret_cast<uint8_t*>(b.data()) + at, uint16_t(v));
}
void PutLe32(QByteArray& b, int at, uint32_t v) {
    core::StoreLe32(reinterpret_cast<uint8_t*>(b.data()) + at, v);
}
// Numbers in the memo file are big-endian, unlike those in the table header.
void PutBe32(QByteArray& b, int at, uint32_t v) {
    core::StoreBe32(reinterpret_cast<uint8_t*>(b.data()) + at, v);
}

// The damage function gets both files, so one list can hold faults of either. The message is a
// fragment that the error text must contain.
struct TableFault {
    const char* name;
    std::function<void(QByteArray& dbf, QByteArray& fpt)> damage;
    const char* message;
};

TEST_F(Damage, DamagedTablesFailToOpenWithTheirFault) {
    // The record count is at offset 4, the header length at 8 and the record length at 10. Field
    // descriptors take 32 bytes each from offset 32, with the type at +11, width at +16 and
    // decimals at +17; the terminator follows at 128. The huge count needs wide arithmetic: in 32
    // bits, 130 + 4294967295 * 27 wraps to 103, which would seem to fit the 185-byte file.
    const TableFault faults[] = {
        {"short file", [](QByteArray& d, QByteArray&) { d.truncate(20); },
         "file shorter than a table header"},
        {"header length too small", [](QByteArray& d, QByteArray&) { PutLe16(d, 8, 40); },
         "header length 40 too small"},
        {"header length beyond the file", [](QByteArray& d, QByteArray&) { PutLe16(d, 8, 9000); },
         "header length 9000 beyond the file size"},
        {"count beyond the file", [](QByteArray& d, QByteArray&) { PutLe32(d, 4, 1000); },
         "record count 1000 beyond the file size"},
        {"huge count", [](QByteArray& d, QByteArray&) { PutLe32(d, 4, 0xFFFFFFFF); },
         "record count 4294967295 beyond the file size"},
        {"unknown version", [](QByteArray& d, QByteArray&) { d[0] = char(0x07); },
         "unknown version byte 0x07"},
        {"unknown field type", [](QByteArray& d, QByteArray&) { d[32 + 11] = 'X'; },
         "field CODIGO: unknown field type 0x58"},
        {"numeric width 0", [](QByteArray& d, QByteArray&) { d[32 + 16] = 0; },
         "numeric width out of range"},
        {"decimals beyond width", [](QByteArray& d, QByteArray&) { d[32 + 17] = 9; },
         "decimals larger than the width"},
        {"date of width 3", [](QByteArray& d, QByteArray&) { d[64 + 11] = 'D'; },
         "date field not of width 8"},
        {"field without a name", [](QByteArray& d, QByteArray&) { d[64] = 0; },
         "field without a name"},
        {"bad name", [](QByteArray& d, QByteArray&) { d[65] = char(0x01); }, "bad field name"},
        {"no terminator", [](QByteArray& d, QByteArray&) { d[128] = 'A'; },
         "field descriptor cut short"},
        {"record length too short", [](QByteArray& d, QByteArray&) { PutLe16(d, 10, 12); },
         "record length 12 shorter than its fields (27)"},
        {"memo file missing header", [](QByteArray&, QByteArray& f) { f.truncate(100); },
         "damaged memo file: file shorter than its 512-byte header"},
        {"memo block size 0", [](QByteArray&, QByteArray& f) { f[6] = 0; f[7] = 0; },
         "damaged memo file: block size 0"},
    };
    for (const TableFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Starting from fresh copies keeps one fault from hiding the next.
        QByteArray dbf = m_dbf;
        QByteArray fpt = m_fpt;
        fault.damage(dbf, fpt);
        testing_support::WriteFileBytes(Dbf(), dbf);
        testing_support::WriteFileBytes(Fpt(), fpt);
        DbServer t(Dbf(), DbServer::Share::kShared);
        EXPECT_FALSE(t.Used());
        // Damage must not look like a sharing conflict, which a caller might answer by trying
        // again.
        EXPECT_FALSE(t.NetErr());
        const QString msg = t.LastError().message();
        EXPECT_TRUE(msg.contains(QLatin1String(fault.message))) << msg.toStdString();
        // The extension is left out because the fault may lie in the table or in its memo file.
        EXPECT_TRUE(msg.contains(QStringLiteral("dano."))) << msg.toStdString();
        // Nothing was written.
        EXPECT_EQ(testing_support::ReadFileBytes(Dbf()), dbf);
        EXPECT_EQ(testing_support::ReadFileBytes(Fpt()), fpt);
    }
}

TEST_F(Damage, DamagedMemoPointersFailOnlyThatField) {
    // Offset 147: the header, the deletion flag, then CODIGO (6) and NOMBRE (10). The replacement
    // texts are exactly 10 characters, so nothing after the field moves.
    const int notas = 130 + 1 + 16;  // record 1's NOTAS field
    // Pointers count blocks: block 8 starts at byte 512, so a block is 64 bytes and block 2 would
    // start at 128, inside the header. The junk text is reported as the largest 32-bit number
    // instead of being read as 12. A memo's length sits 4 bytes into its block.
    const TableFault faults[] = {
        {"pointer past the end",
         [&](QByteArray& d, QByteArray&) { d.replace(notas, 10, "     99999"); },
         "memo pointer 99999 past the end of the file"},
        {"pointer into the header",
         [&](QByteArray& d, QByteArray&) { d.replace(notas, 10, "         2"); },
         "memo pointer 2 inside the header"},
        {"junk pointer", [&](QByteArray& d, QByteArray&) { d.replace(notas, 10, "   12x    "); },
         "memo pointer 4294967295 past the end"},
        {"length past the end", [](QByteArray&, QByteArray& f) { PutBe32(f, 512 + 4, 70000); },
         "memo at block 8 of length 70000 runs past the end of the file"},
    };
    for (const TableFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        QByteArray dbf = m_dbf;
        QByteArray fpt = m_fpt;
        fault.damage(dbf, fpt);
        testing_support::WriteFileBytes(Dbf(), dbf);
        testing_support::WriteFileBytes(Fpt(), fpt);
        DbServer t(Dbf(), DbServer::Share::kShared);
        ASSERT_TRUE(t.Used()) << t.LastError().message().toStdString();
        EXPECT_EQ(t.FieldGet(1).number(), 1);
        // Nil tells a damaged memo from an empty one, which reads as an empty string in record 2
        // below.
        EXPECT_TRUE(t.FieldGet(3).isNil());
        const QString msg = t.LastError().message();
        EXPECT_TRUE(t.LastError().IsCorruption());
        EXPECT_TRUE(msg.contains(QLatin1String(fault.message))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QStringLiteral("dano.FPT"))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QStringLiteral("NOTAS"))) << msg.toStdString();
        // Moving on to an intact record shows that the failure does not stick to the table.
        ASSERT_TRUE(t.GoTo(2));
        EXPECT_EQ(t.FieldGet(3).string(), QString());
        // Closing first means that a write made during Close would also show up in the comparison.
        ASSERT_TRUE(t.Close().ok());
        EXPECT_EQ(testing_support::ReadFileBytes(Dbf()), dbf);
        EXPECT_EQ(testing_support::ReadFileBytes(Fpt()), fpt);
    }
}

TEST_F(Damage, AHalfWrittenLastRecordIsLeftOut) {
    // A writer stopped inside record 3: the count says 3, the file holds 2 and a piece.
    QByteArray dbf = m_dbf;
    PutLe32(dbf, 4, 3);
    // Without the closing byte the piece starts where record 3 would. The file is then 194 bytes,
    // and (194 - 130) / 27 gives two whole records with 10 bytes left over.
    dbf.chop(1);
    dbf.append(QByteArray(10, ' '));
    testing_support::WriteFileBytes(Dbf(), dbf);
    DbServer t(Dbf(), DbServer::Share::kShared, true);
    ASSERT_TRUE(t.Used()) << t.LastError().message().toStdString();
    EXPECT_EQ(t.LastRec(), 2);
}

TEST_F(Damage, RandomHeaderBytesNeverCrash) {
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(20261217);
    for (int round = 0; round < 400; ++round) {
        QByteArray dbf = m_dbf;
        QByteArray fpt = m_fpt;
        const int changes = 1 + int(rng() % 4);
        for (int c = 0; c < changes; ++c) {
            if (rng() % 4 == 0) {
                // Stays inside the file: the 512-byte header, 8 bytes of block header and 12 of
                // text reach 532. The changes thus hit the header and the start of the first memo.
                fpt[int(rng() % 530)] = char(rng());
            } else {
                dbf[int(rng() % dbf.size())] = char(rng());
            }
        }
        // About one round in eight also cuts the table short, possibly down to nothing.
        if (rng() % 8 == 0) dbf.truncate(int(rng() % dbf.size()));
        testing_support::WriteFileBytes(Dbf(), dbf);
        testing_support::WriteFileBytes(Fpt(), fpt);
        DbServer t(Dbf(), DbServer::Share::kShared, true);
        if (!t.Used()) {
            EXPECT_FALSE(t.LastError().message().isEmpty());
            continue;
        }
        // Whatever opens must be walkable to its end. The values are dropped because damaged
        // fields may read as anything; FCount comes from the damaged header too.
        for (t.GoTop(); !t.Eof(); t.Skip()) {
            for (int i = 1; i <= t.FCount(); ++i) (void)t.FieldGet(i);
        }
    }
}

}  // namespace
