// The start-up check of every bag's keys: a writer killed between an append and its commit
// leaves a record without keys, one killed between a record and its keys leaves a stale key,
// and the next start rebuilds that table's bag.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <algorithm>

#include "data/schema.h"
#include "data/startup_checks.h"
#include "data_folder_fixture.h"
#include "platform/xbase/db_server.h"

namespace {

using xbase::DbServer;

class IndexCheck : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        CopyShipped();
        (void)RunStartupChecks();
        m_notifier.clear();
    }
};

// Every tag of the table lists every record once.
void ExpectEveryRecordInEveryOrder(const QString& file) {
    DbServer t(file, DbServer::Share::kShared, true);
    ASSERT_TRUE(t.Used());
    std::vector<int64_t> all(size_t(t.LastRec()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = int64_t(i) + 1;
    ASSERT_GT(t.OrderCount(), 0);
    for (int tag = 1; tag <= t.OrderCount(); ++tag) {
        ASSERT_TRUE(t.SetOrder(tag).ok());
        std::vector<int64_t> listed = t.OrderRecNos();
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, all) << t.OrderNameAt(tag).toStdString();
    }
}

TEST_F(IndexCheck, ASoundFolderIsLeftAlone) {
    const auto before = Snapshot();
    EXPECT_TRUE(CheckIndexKeyCounts().isEmpty());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(IndexCheck, AWriterKilledBeforeItsCommitIsMendedAtTheNextStart) {
    const QString personal = path(TableFile(ProgramTable::kPersonal));
    {
        DbServer t(personal, DbServer::Share::kShared);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(t.Append().ok());
            ASSERT_TRUE(t.FieldPut(QStringLiteral("Campo02"), 20001.0 + i).ok());
            ASSERT_TRUE(t.Unlock().ok());
        }
    }
    QProcess writer;
    writer.start(testing_support::BinaryDir() + QStringLiteral("/tests/append_and_hold"),
                 {personal});
    ASSERT_TRUE(writer.waitForStarted());
    while (!writer.canReadLine()) ASSERT_TRUE(writer.waitForReadyRead(30000));
    ASSERT_EQ(writer.readLine().trimmed(), QByteArray("held 4"));
    writer.kill();
    writer.waitForFinished();
    {
        // The record is in the table, and in no order.
        DbServer t(personal, DbServer::Share::kShared, true);
        EXPECT_EQ(t.LastRec(), 4);
        EXPECT_EQ(t.OrderKeyCount(), 3);
        // Later appends by others go on; their keys are there, the lost one is not.
        DbServer w(personal, DbServer::Share::kShared);
        ASSERT_TRUE(w.Append().ok());
        ASSERT_TRUE(w.Unlock().ok());
        EXPECT_EQ(t.OrderKeyCount(), 4);
    }

    const QStringList log = CheckIndexKeyCounts();
    ASSERT_EQ(log.size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Índice de \"Personal.DBF\" reconstruido:")))
        << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("4 claves para 5 registros"))) << log[0].toStdString();
    ExpectEveryRecordInEveryOrder(personal);
    EXPECT_TRUE(CheckIndexKeyCounts().isEmpty());
    EXPECT_TRUE(m_notifier.entries().empty());
}

TEST_F(IndexCheck, ADamagedBagOrOneWithKeysBeyondTheRecordsIsRebuilt) {
    // The category table with a bag whose keys decode out of order (one byte of a leaf
    // changed; the damaged fixtures' README tells).
    for (const char* ext : {".dbf", ".cdx"}) {
        const QString name = QStringLiteral("RecCateg") + QLatin1String(ext);
        QFile::remove(path(
            name == QStringLiteral("RecCateg.dbf") ? TableFile(ProgramTable::kRecCateg) : name));
        testing_support::WriteFileBytes(
            path(name), testing_support::ReadFileBytes(testing_support::DamagedDir() +
                                                       QStringLiteral("/keys_out_of_order") +
                                                       QLatin1String(ext)));
    }
    // Personal.DBF's header counting one record less than its bag holds keys for.
    {
        DbServer t(path(TableFile(ProgramTable::kPersonal)), DbServer::Share::kShared);
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(t.Append().ok() && t.Unlock().ok());
    }
    QByteArray bytes = testing_support::ReadFileBytes(path(TableFile(ProgramTable::kPersonal)));
    bytes[4] = char(bytes[4] - 1);
    testing_support::WriteFileBytes(path(TableFile(ProgramTable::kPersonal)), bytes);

    QStringList log = CheckIndexKeyCounts();
    log.sort();
    ASSERT_EQ(log.size(), 2) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("\"Personal.DBF\" reconstruido: la etiqueta "))) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("2 claves para 1 registros"))) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains(QStringLiteral("reconstruido: ")) &&
                log[1].contains(QStringLiteral(
                    u"El índice RecCateg.cdx está dañado (página en la posición 2560)")))
        << log[1].toStdString();
    ExpectEveryRecordInEveryOrder(path(TableFile(ProgramTable::kPersonal)));
    ExpectEveryRecordInEveryOrder(path(TableFile(ProgramTable::kRecCateg)));
    EXPECT_TRUE(CheckIndexKeyCounts().isEmpty());
}

TEST_F(IndexCheck, AKeyLeftStaleByAKilledSaveIsMendedAtTheNextStart) {
    // A recipe master whose record 1 was renamed, the save killed before its keys were
    // written: tag NOMBRE holds the old name, and both tags hold as many keys as records.
    for (const char* ext : {".DBF", ".CDX", ".FPT"}) {
        const QString name = QStringLiteral("TlRecetasMast") + QLatin1String(ext);
        testing_support::WriteFileBytes(
            path(name), testing_support::ReadFileBytes(testing_support::DamagedDir() +
                                                       QStringLiteral("/stale_key/") + name));
    }
    const auto names = [this] {
        DbServer t(path(TableFile(ProgramTable::kTlRecetasMast)), DbServer::Share::kShared, true);
        EXPECT_TRUE(t.SetOrder(QStringLiteral("NOMBRE")).ok());
        QStringList out;
        for (bool ok = t.GoTop(); ok && !t.Eof(); ok = t.Skip()) {
            out << t.FieldGet(QStringLiteral("Campo03")).string().trimmed();
        }
        return out;
    };
    ASSERT_TRUE(names().contains(QStringLiteral("Receta v3636/H")));

    const QStringList log = CheckIndexKeyCounts();
    ASSERT_EQ(log.size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Índice de \"TlRecetasMast.DBF\" reconstruido: "
                                                 "la etiqueta NOMBRE tiene 1 claves que no son")))
        << log[0].toStdString();
    EXPECT_FALSE(log[0].contains(QStringLiteral("NUMERO"))) << log[0].toStdString();
    EXPECT_TRUE(CheckIndexKeyCounts().isEmpty());

    // Renaming the recipe again now moves its one key: the list shows it once.
    {
        DbServer t(path(TableFile(ProgramTable::kTlRecetasMast)), DbServer::Share::kShared);
        ASSERT_TRUE(t.GoTo(1));
        ASSERT_TRUE(t.RLock().ok());
        ASSERT_TRUE(t.FieldPut(QStringLiteral("Campo03"), QStringLiteral("Receta v3637/H")).ok());
        ASSERT_TRUE(t.Unlock().ok());
    }
    QStringList listed = names();
    EXPECT_EQ(listed.count(QStringLiteral("Receta v3637/H")), 1) << listed.join(u',').toStdString();
    EXPECT_EQ(listed.size(), 2);
    ExpectEveryRecordInEveryOrder(path(TableFile(ProgramTable::kTlRecetasMast)));
}

// Dish lines whose bag has an unreadable tag and one whose backward walk never ends (the
// damaged fixtures' README tells), and which is not the menu dishes' bag (tags NUMERO and
// CLAVE): made again from the dishes' own tag, whose walks both ways visit every record once.
TEST_F(IndexCheck, AnotherProgramsDamagedBagIsMadeAgainFromTheTablesTags) {
    for (const char* ext : {".DBF", ".CDX"}) {
        testing_support::WriteFileBytes(
            path(QStringLiteral("MenuDetail") + QLatin1String(ext)),
            testing_support::ReadFileBytes(testing_support::DamagedDir() +
                                           QStringLiteral("/backward_loop") +
                                           QString::fromLatin1(ext).toLower()));
    }
    const QStringList log = CheckIndexKeyCounts();
    ASSERT_EQ(log.size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Índice \"MenuDetail.CDX\" de \"MenuDetail.DBF\" "
                                                 "hecho de nuevo: ")))
        << log[0].toStdString();
    EXPECT_TRUE(m_notifier.entries().empty());
    DbServer t(path(QStringLiteral("MenuDetail.DBF")), DbServer::Share::kShared, true);
    ASSERT_TRUE(t.Used());
    EXPECT_EQ(t.OrderNameAt(1), QStringLiteral("PRINCIPAL"));
    EXPECT_EQ(t.OrderCount(), 1);
    int64_t forward = 0, backward = 0;
    for (bool ok = t.GoTop(); ok && !t.Eof(); ok = t.Skip()) ++forward;
    for (bool ok = t.GoBottom(); ok && !t.Bof(); ok = t.Skip(-1)) ++backward;
    EXPECT_EQ(forward, 5000);
    EXPECT_EQ(backward, 5000);
    EXPECT_TRUE(CheckIndexKeyCounts().isEmpty());
}

// What a pack or create killed before its rename leaves beside a table goes at the start,
// unless another copy holds the table (its pack may be running).
TEST_F(IndexCheck, TheTemporariesOfAKilledPackGoUnlessTheTableIsHeld) {
    const QStringList left = {QStringLiteral("SemanaIngs.DBF.pack"),
                              QStringLiteral("MenuIngs.DBF.new"),
                              QStringLiteral("Personal.DBF.pack")};
    for (const QString& name : left) testing_support::WriteFileBytes(path(name), "half a table");
    {
        DbServer held(path(TableFile(ProgramTable::kPersonal)), DbServer::Share::kShared);
        ASSERT_TRUE(held.Used());
        QStringList log = CheckIndexKeyCounts();
        log.sort();
        EXPECT_EQ(log, QStringList({QStringLiteral("Archivo temporal \"MenuIngs.DBF.new\" de un "
                                                   "trabajo interrumpido eliminado."),
                                    QStringLiteral("Archivo temporal \"SemanaIngs.DBF.pack\" de "
                                                   "un trabajo interrumpido eliminado.")}));
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("Personal.DBF.pack"))));
    }
    EXPECT_EQ(CheckIndexKeyCounts().size(), 1);
    for (const QString& name : left) EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
    EXPECT_TRUE(m_notifier.entries().empty());
}

TEST_F(IndexCheck, ATableHeldByAnotherProgramIsNamedAndLeft) {
    const QString personal = path(TableFile(ProgramTable::kPersonal));
    QProcess writer;
    writer.start(testing_support::BinaryDir() + QStringLiteral("/tests/append_and_hold"),
                 {personal});
    ASSERT_TRUE(writer.waitForStarted());
    while (!writer.canReadLine()) ASSERT_TRUE(writer.waitForReadyRead(30000));
    // Still running and holding the table: its bag lacks the key and cannot be rebuilt now.
    const QStringList log = CheckIndexKeyCounts();
    writer.kill();
    writer.waitForFinished();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Índice de \"Personal.DBF\" dañado y no reconstruido")))
        << log[0].toStdString();
    EXPECT_EQ(CheckIndexKeyCounts().size(), 1);  // the next start mends it
    ExpectEveryRecordInEveryOrder(personal);
}

}  // namespace
