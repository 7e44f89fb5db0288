// Tags the engine keeps: random changes against a model, index_dump, sharing, damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>

#include <QFile>
#include <QTemporaryDir>

#include "platform/xbase/db_server.h"
#include "test_support.h"

namespace {

using xbase::DbServer;
using xbase::FieldList;

// Joins three numbers as right-justified text of 6 + 2 + 2 = 10 bytes. Row::Principal has to give
// the same text for the model's order to match the tag's.
const QString kPrincipal = QStringLiteral("Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)");

// The model of one record: the four fields the tags are built on and the deleted mark. Its place
// in the vector stands for the record number, row i being record i + 1.
struct Row {
    int numero = 0, comida = 0, orden = 0, clave = 0;
    bool deleted = false;
    // Right-justified numbers that are not negative sort as text the way they do as numbers. The
    // values 7, 1 and 1 give "     7 1 1".
    QString Principal() const {
        return QString::number(numero).rightJustified(6) + QString::number(comida).rightJustified(2) +
               QString::number(orden).rightJustified(2);
    }
    // The clave comes first, so records are ordered by it and then by numero: 5 and 7 give "
    // 5      7".
    QString Ingredientes() const {
        return QString::number(clave).rightJustified(7) + QString::number(numero).rightJustified(7);
    }
};

// Gives each test a fresh table with three tags, two with text keys and one with a numeric key,
// and the helpers that compare a walk of a tag with the order the rows should have.
class CdxUpkeep : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting is static and would carry over from one test to the next. The model keeps
        // deleted rows in its order until a pack, so the walks must show them too.
        DbServer::SetDeleted(false);
        m_path = m_dir.filePath(QStringLiteral("Lineas.DBF"));
        const FieldList fields{{QStringLiteral("NUMERO"), 'N', 6, 0},
                               {QStringLiteral("COMIDA"), 'N', 2, 0},
                               {QStringLiteral("ORDEN"), 'N', 2, 0},
                               {QStringLiteral("CLAVE"), 'N', 6, 0},
                               {QStringLiteral("CANTIDAD"), 'N', 10, 3},
                               {QStringLiteral("UNIDAD"), 'C', 12, 0}};
        ASSERT_TRUE(DbServer::Create(m_path, fields).ok());
        // This server closes at the end of SetUp, so each test opens the table in the sharing mode
        // it needs.
        DbServer db(m_path, DbServer::Share::kExclusive);
        ASSERT_TRUE(db.Used());
        // The order of creation matters: the first tag is the one in force after opening, and
        // SetOrder(1) means it.
        ASSERT_TRUE(db.CreateOrder(QStringLiteral("Principal"), kPrincipal).ok());
        ASSERT_TRUE(db.CreateOrder(QStringLiteral("CLAVE"), QStringLiteral("CLAVE")).ok());
        ASSERT_TRUE(db.CreateOrder(QStringLiteral("Ingredientes"),
                                   QStringLiteral("Str(CLAVE,7) +Str(NUMERO,7)"))
                        .ok());
    }

    // Writes just the fields the tags use. An ASSERT that fails in here leaves Put and not the
    // test that called it.
    static void Put(DbServer& db, const Row& r) {
        ASSERT_TRUE(db.FieldPut(u"NUMERO", r.numero).ok());
        ASSERT_TRUE(db.FieldPut(u"COMIDA", r.comida).ok());
        ASSERT_TRUE(db.FieldPut(u"ORDEN", r.orden).ok());
        ASSERT_TRUE(db.FieldPut(u"CLAVE", r.clave).ok());
    }

    // Record numbers of `rows` in the order of `tag`, as the model says.
    static std::vector<int64_t> Expected(const std::vector<Row>& rows, const QString& tag) {
        // Starts from the record numbers in rising order. The stable sort then keeps equal keys in
        // record order, which is how a tag holds them.
        std::vector<int64_t> recs(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) recs[i] = int64_t(i) + 1;
        // One half of the pair decides and the other is the same for all rows: CLAVE compares as a
        // number with an empty text, the other two as text with 0.
        auto key = [&](int64_t rec) -> std::pair<QString, double> {
            const Row& r = rows[size_t(rec - 1)];
            if (tag == QLatin1String("CLAVE")) return {QString(), double(r.clave)};
            return {tag == QLatin1String("PRINCIPAL") ? r.Principal() : r.Ingredientes(), 0};
        };
        std::stable_sort(recs.begin(), recs.end(),
                         [&](int64_t a, int64_t b) { return key(a) < key(b); });
        return recs;
    }

    // Lists the record numbers in the current order. It moves the server's position, and a Skip
    // that returns false ends the walk as the end of file does.
    static std::vector<int64_t> Walk(DbServer& db) {
        std::vector<int64_t> out;
        EXPECT_TRUE(db.GoTop()) << db.LastError().message().toStdString();
        while (!db.Eof()) {
            out.push_back(db.RecNo());
            if (!db.Skip(1)) break;
        }
        return out;
    }

    // Uses the tag names as they are stored, in capitals and cut to ten letters. The order in
    // force is set again at the end but the record position is not, so callers go to a record
    // before they change one.
    void CheckEveryTag(DbServer& db, const std::vector<Row>& rows, const char* when) {
        const QString keep = db.OrderName();
        for (const char* tag : {"PRINCIPAL", "CLAVE", "INGREDIENT"}) {
            ASSERT_TRUE(db.SetOrder(QLatin1String(tag)).ok());
            EXPECT_EQ(Walk(db), Expected(rows, QLatin1String(tag))) << tag << " " << when;
        }
        ASSERT_TRUE(db.SetOrder(keep).ok());
    }

    // The directory lives as long as the fixture, so a test can close the table and open it again.
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(CdxUpkeep, RandomChangesKeepEveryTagInTheModelsOrder) {
    std::vector<Row> rows;
    std::mt19937 rng(3);
    {
        DbServer db(m_path, DbServer::Share::kExclusive);
        ASSERT_TRUE(db.Used());
        EXPECT_EQ(db.OrderName(), QStringLiteral("PRINCIPAL"));
        for (int step = 0; step < 600; ++step) {
            // Of ten draws, five append, one changes numero, two change clave and one turns the
            // deleted mark over. The tenth packs, but only at steps divisible by 7.
            const uint32_t what = rng() % 10;
            if (rows.empty() || what < 5) {
                // Small ranges make equal keys frequent, so the record number often has to decide
                // the order within a tag.
                Row r{int(rng() % 60), int(rng() % 5 + 1), int(rng() % 3 + 1), int(rng() % 90)};
                ASSERT_TRUE(db.Append().ok());
                Put(db, r);
                rows.push_back(r);
            } else if (what < 8) {
                const int64_t rec = int64_t(rng() % rows.size()) + 1;
                ASSERT_TRUE(db.GoTo(rec));
                Row& r = rows[size_t(rec - 1)];
                // A new numero moves the record in PRINCIPAL and INGREDIENT but not in CLAVE; a
                // new clave moves it in CLAVE and INGREDIENT but not in PRINCIPAL. Put writes the
                // unchanged fields again with the values they had.
                if (what == 5) r.numero = int(rng() % 60);
                else r.clave = int(rng() % 90);
                Put(db, r);
            } else if (what == 8) {
                const int64_t rec = int64_t(rng() % rows.size()) + 1;
                ASSERT_TRUE(db.GoTo(rec));
                Row& r = rows[size_t(rec - 1)];
                ASSERT_TRUE((r.deleted ? db.Recall() : db.Delete()).ok());
                r.deleted = !r.deleted;
            } else if (step % 7 == 0) {
                // The pack drops the deleted records and numbers the rest anew. Erasing the same
                // rows moves the later ones down alike, so row i is record i + 1 again.
                ASSERT_TRUE(db.Pack().ok());
                std::erase_if(rows, [](const Row& r) { return r.deleted; });
            }
            if (step % 25 == 0) CheckEveryTag(db, rows, "during");
        }
        CheckEveryTag(db, rows, "at the end");
    }
    // The first server has gone out of scope, so this one reads what closing left on disk.
    DbServer again(m_path, DbServer::Share::kShared);
    ASSERT_TRUE(again.Used());
    CheckEveryTag(again, rows, "after reopening");
    EXPECT_EQ(again.OrderKeyCount(), int64_t(rows.size()));

    // The independent reader lists the same records in the same order.
    const QString cdx = m_dir.filePath(QStringLiteral("Lineas.CDX"));
    // Without a tag name the program lists the tags, here in alphabetical order and not in the
    // order they were created.
    const QByteArray tags = testing_support::RunProgram(
        QStringLiteral("index_dump"), {QStringLiteral("--type"), QStringLiteral("char"), cdx});
    EXPECT_EQ(tags, QByteArray("CLAVE\nINGREDIENT\nPRINCIPAL\n"));
    for (const char* tag : {"PRINCIPAL", "CLAVE", "INGREDIENT"}) {
        const bool numeric = QLatin1String(tag) == QLatin1String("CLAVE");
        const QByteArray out = testing_support::RunProgram(
            QStringLiteral("index_dump"),
            {QStringLiteral("--type"), numeric ? QStringLiteral("num") : QStringLiteral("char"),
             cdx, QLatin1String(tag)});
        std::vector<int64_t> recs;
        QStringList lines = QString::fromLatin1(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Keys may contain blanks, so the record number is what follows the last one: "     7 1 1
        // 12" gives 12.
        for (const QString& line : lines) recs.push_back(line.section(QLatin1Char(' '), -1).toLongLong());
        EXPECT_EQ(recs, Expected(rows, QLatin1String(tag))) << tag;
        if (numeric && !lines.isEmpty()) {
            const int64_t first = Expected(rows, QLatin1String(tag)).front();
            // The order alone would not show a wrongly stored number, so the first line's key
            // value is compared as well.
            EXPECT_EQ(lines.front(),
                      QStringLiteral("%1 %2").arg(rows[size_t(first - 1)].clave).arg(first));
        }
    }
}

// Records added inside PackAppending reach every tag in the pack's rebuild, with the deleted
// ones gone, also when the adding stops on a fault; the bag reopens exact.
TEST_F(CdxUpkeep, RecordsAddedWhilePackingReachEveryTag) {
    std::vector<Row> rows;
    {
        DbServer db(m_path, DbServer::Share::kExclusive);
        ASSERT_TRUE(db.Used());
        for (int i = 0; i < 40; ++i) {
            // The numero falls from 40 to 1 while the records rise, so record order and PRINCIPAL
            // order are opposite before the pack.
            const Row r{40 - i, i % 3 + 1, 1, (i * 7) % 11};
            ASSERT_TRUE(db.Append().ok());
            Put(db, r);
            rows.push_back(r);
        }
        // Marks records 1, 4, 7 and so on up to 40, which is 14 of them, so 26 are left and the
        // pack ends with 26 + 300 = 326.
        for (int64_t rec = 1; rec <= 40; rec += 3) {
            ASSERT_TRUE(db.GoTo(rec));
            ASSERT_TRUE(db.Delete().ok());
            rows[size_t(rec - 1)].deleted = true;
        }
        ASSERT_TRUE(db.PackAppending([&] {
                          for (int i = 0; i < 300; ++i) {
                              const Row r{i % 50, i % 4 + 1, i % 3 + 1, (i * 13) % 97};
                              if (core::Status st = db.Append(); !st.ok()) return st;
                              Put(db, r);
                              rows.push_back(r);
                          }
                          return core::Status::Ok();
                      })
                        .ok());
        // The model drops the deleted rows only now, after the adding. The result is the same as
        // dropping them first, since the added rows all stand behind the kept ones and none of
        // them is deleted.
        std::erase_if(rows, [](const Row& r) { return r.deleted; });
        CheckEveryTag(db, rows, "after the pack");

        // A fault while adding is returned; what was added stands in every tag.
        const core::Status failed = db.PackAppending([&] {
            const Row r{7, 1, 1, 5};
            if (core::Status st = db.Append(); !st.ok()) return st;
            Put(db, r);
            // The row joins the model before the write that fails, because the record stays in the
            // table with the numero 7 that Put gave it.
            rows.push_back(r);
            return db.FieldPut(u"NUMERO", 1e9);  // does not fit N 6
        });
        EXPECT_FALSE(failed.ok());
        CheckEveryTag(db, rows, "after a failed add");

        // An exception out of the adding leaves the record added so far in every tag.
        EXPECT_THROW((void)db.PackAppending([&]() -> core::Status {
            const Row r{3, 2, 1, 8};
            if (core::Status st = db.Append(); !st.ok()) return st;
            Put(db, r);
            // Added before the throw, so the check below expects this record in all three tags.
            rows.push_back(r);
            throw std::runtime_error("stopped");
        }),
                     std::runtime_error);
        CheckEveryTag(db, rows, "after an exception");
    }
    DbServer again(m_path, DbServer::Share::kShared);
    ASSERT_TRUE(again.Used());
    CheckEveryTag(again, rows, "after reopening");
    // Each tag must count the same keys as the model has rows: 326 after the pack and one from
    // each of the two broken runs, 328 in all.
    auto counts = again.OrderCounts();
    ASSERT_TRUE(counts.ok());
    for (const DbServer::TagCount& c : *counts) {
        EXPECT_EQ(c.keys, int64_t(rows.size())) << c.tag.toStdString();
    }
}

TEST_F(CdxUpkeep, LongTagNamesAreStoredCutAndFoundByTheirFullName) {
    DbServer db(m_path, DbServer::Share::kExclusive);
    // The full name of 12 letters is accepted here, while OrderName gives back the stored one of
    // 10.
    ASSERT_TRUE(db.SetOrder(QStringLiteral("Ingredientes")).ok());
    EXPECT_EQ(db.OrderName(), QStringLiteral("INGREDIENT"));
    EXPECT_EQ(db.OrderKey(), QStringLiteral("Str(CLAVE,7) +Str(NUMERO,7)"));
    EXPECT_EQ(db.OrderCount(), 3);
    // Re-creating a tag replaces it and keeps the others.
    ASSERT_TRUE(db.CreateOrder(QStringLiteral("clave"), QStringLiteral("CLAVE")).ok());
    EXPECT_EQ(db.OrderCount(), 3);
    // CLAVE was created second and now stands third, so a tag created again goes behind the
    // others. Its name is given in small letters and still replaces the one in capitals.
    EXPECT_EQ(db.OrderNameAt(3), QStringLiteral("CLAVE"));
}

TEST_F(CdxUpkeep, AKeyCommittedByOneSharedServerIsFoundByAnother) {
    DbServer a(m_path, DbServer::Share::kShared);
    DbServer b(m_path, DbServer::Share::kShared);
    ASSERT_TRUE(a.Used() && b.Used());
    for (int i = 1; i <= 50; ++i) {
        ASSERT_TRUE(a.Append().ok());
        // The numero rises and the clave falls from 999 to 950, so each new key goes to the end of
        // PRINCIPAL and to the front of CLAVE.
        Put(a, Row{i, 1, 1, 1000 - i});
        ASSERT_TRUE(a.Commit().ok());
        ASSERT_TRUE(a.Unlock().ok());
        // The other server looks only after the Commit and Unlock. The clave of 0 plays no part,
        // since Principal does not use it.
        EXPECT_TRUE(b.Seek(Row{i, 1, 1, 0}.Principal())) << i;
        EXPECT_EQ(b.RecNo(), i);
        ASSERT_TRUE(b.SetOrder(QStringLiteral("CLAVE")).ok());
        EXPECT_TRUE(b.Seek(1000 - i)) << i;
        ASSERT_TRUE(b.SetOrder(1).ok());
    }
    // A change of key by the other server moves the record in this one's order too.
    ASSERT_TRUE(b.GoTo(10));
    ASSERT_TRUE(b.RLock().ok());
    ASSERT_TRUE(b.FieldPut(u"NUMERO", 999).ok());
    ASSERT_TRUE(b.Unlock().ok());
    EXPECT_TRUE(a.GoBottom());
    EXPECT_EQ(a.RecNo(), 10);
    // The text is just the first 6 of the key's 10 bytes, so this is a search by the beginning of
    // a key.
    EXPECT_FALSE(a.Seek(QStringLiteral("    10")));

    // Rebuilding needs the table to itself.
    const core::Status refused = a.Reindex();
    EXPECT_TRUE(refused.IsLocked());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("Lineas.CDX")));
    ASSERT_TRUE(b.Close().ok());
    EXPECT_TRUE(a.Reindex().ok());
    EXPECT_TRUE(a.Seek(QStringLiteral("   999")));
}

// A reader walking a tag in shared use goes on in the pages it read for the walk; it sees
// what another server changed from its next fresh start, and keys added past the end at
// the end.
TEST_F(CdxUpkeep, ASharedWalkSeesAnotherServersChangesFromItsNextStart) {
    DbServer writer(m_path, DbServer::Share::kShared);
    DbServer reader(m_path, DbServer::Share::kShared);
    ASSERT_TRUE(writer.Used() && reader.Used());
    std::vector<Row> rows;
    for (int i = 0; i < 3000; ++i) {  // more records than one read chunk holds
        // Each numero comes three times, but 1000 leaves a remainder of 1 when divided by 3, so
        // its three rows have different comida values and no PRINCIPAL key repeats: i = 0, 1000
        // and 2000 give comida 1, 2 and 3.
        rows.push_back(Row{(i * 37) % 1000 + 1, i % 3 + 1, 1, i});
        ASSERT_TRUE(writer.Append().ok());
        Put(writer, rows.back());
    }
    ASSERT_TRUE(writer.Unlock().ok());
    EXPECT_EQ(Walk(reader), Expected(rows, QStringLiteral("PRINCIPAL")));

    // Keys and fields changed by the writer show from the reader's next GoTop.
    ASSERT_TRUE(writer.GoTo(5));
    ASSERT_TRUE(writer.RLock().ok());
    // Row 4 is record 5, and 2000 is above the largest numero of 1000, so the record moves to the
    // end of PRINCIPAL. The new clave is not copied to the model, since only PRINCIPAL is compared
    // from here on.
    rows[4].numero = 2000;
    ASSERT_TRUE(writer.FieldPut(u"NUMERO", 2000).ok());
    ASSERT_TRUE(writer.FieldPut(u"CLAVE", 77777).ok());
    ASSERT_TRUE(writer.Unlock().ok());
    EXPECT_EQ(Walk(reader), Expected(rows, QStringLiteral("PRINCIPAL")));
    ASSERT_TRUE(reader.GoBottom());
    EXPECT_EQ(reader.RecNo(), 5);
    EXPECT_EQ(reader.FieldGet(u"CLAVE").number(), 77777);

    // A key appended past the last one is found by a reader standing at the end.
    ASSERT_TRUE(writer.Append().ok());
    rows.push_back(Row{3000, 1, 1, 1});
    Put(writer, rows.back());
    ASSERT_TRUE(writer.Unlock().ok());
    ASSERT_TRUE(reader.Skip(1));
    ASSERT_FALSE(reader.Eof());
    EXPECT_EQ(reader.RecNo(), 3001);
    EXPECT_EQ(reader.FieldGet(u"NUMERO").number(), 3000);
}

TEST_F(CdxUpkeep, ABagCutToHalfIsNamedAndReindexMendsIt) {
    std::vector<Row> rows;
    {
        DbServer db(m_path, DbServer::Share::kExclusive);
        for (int i = 0; i < 3000; ++i) {
            // 7919 and 3000 have no common factor, so the 3000 clave values are all different and
            // come in scattered order.
            const Row r{(i * 37) % 500, i % 5 + 1, i % 3 + 1, (i * 7919) % 3000};
            ASSERT_TRUE(db.Append().ok());
            Put(db, r);
            rows.push_back(r);
        }
    }
    const QString cdx = m_dir.filePath(QStringLiteral("Lineas.CDX"));
    QFile file(cdx);
    // No server has the table open at this point. The first half of the bag stays as it was and
    // the pages behind it are gone.
    ASSERT_TRUE(file.resize(file.size() / 2));
    // Kept so that the test can show that neither opening with a damaged bag nor trying its orders
    // writes to the table.
    const QByteArray dbfBefore = testing_support::ReadFileBytes(m_path);

    DbServer db;
    const core::Status opened = db.Open(m_path, DbServer::Share::kExclusive);
    // The first order's walk meets the damage; the table stays open for Reindex.
    EXPECT_TRUE(opened.IsCorruption());
    EXPECT_TRUE(opened.message().startsWith(cdx)) << opened.message().toStdString();
    ASSERT_TRUE(db.Used());
    bool failed = false;
    // Which tags lost pages depends on where they lie in the bag, so one may still answer. At
    // least one must fail, with a corruption error that starts with the bag's path, while choosing
    // an order succeeds for all three.
    for (const char* tag : {"PRINCIPAL", "CLAVE", "INGREDIENT"}) {
        ASSERT_TRUE(db.SetOrder(QLatin1String(tag)).ok());
        if (!db.GoBottom()) {
            failed = true;
            EXPECT_TRUE(db.LastError().IsCorruption());
            EXPECT_TRUE(db.LastError().message().startsWith(cdx))
                << db.LastError().message().toStdString();
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(testing_support::ReadFileBytes(m_path), dbfBefore);  // the table is untouched
    // The keys are made again from the untouched table, so all three tags must match the rows
    // written before the cut.
    ASSERT_TRUE(db.Reindex().ok()) << db.LastError().message().toStdString();
    CheckEveryTag(db, rows, "after reindex");
}

}  // namespace
