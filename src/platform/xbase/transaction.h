#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/core/status.h"

// All or nothing for the writes of one save over several tables.
//
// The servers a save writes are enlisted; from then on each record they write (a change, an
// append, a deletion, memo texts) is kept by the transaction, and a server reading a record
// it wrote reads it as written. Commit writes everything in one go through a journal, a file
// "Diario-<process>.jnl" beside the tables (one per running program and folder, emptied after
// each save; see journal_format.h for its bytes). Write order:
//   1. Everything the save writes, with the bytes it replaces, goes into the journal in one
//      write, forced to disk (the file and, when the journal file is new, its folder) before
//      any table byte is written. The program holds an exclusive lock on the journal's first
//      byte (an open-file-description lock) for as long as it runs: a journal whose lock can
//      be taken belongs to a writer that is gone.
//   2. The writes are applied in the journal's order (memo texts, then the memo file's next
//      free block, then records; appended records go to the record numbers the journal names,
//      with the end-of-file mark, then the header's count), then the index keys of every
//      record written.
//   3. The journal's state byte is set to "nothing to do".
//   4. A write that fails (a full disk, no rights) first sets the state byte to "put back"
//      (forced to disk), then writes the old bytes back in reverse order, cuts the files to
//      their old sizes and puts the old keys back, then sets "nothing to do". A save answered
//      with a failure thus leaves the tables as they were, new records included.
//   5. The next start, and a program about to open a table or begin a save in that folder,
//      finishes a journal whose writer is gone (Recover): applies it (state "apply") or puts
//      it back (state "put back"), makes the keys of its records right, and removes it. A
//      killed save thus leaves the old version (killed before step 1 ended) or the new one.
//   6. Applying a journal again gives the same bytes and keys: every write is a whole
//      record or block at a fixed place, and keys are settled (each pair removed, the right
//      one put in once), never added blindly.
// Appended records keep their numbers because the transaction holds each table's append
// lock from its first append to the end; the record and file locks a server takes inside
// the transaction are held to its end too. Tables stay plain DBF, FPT and CDX files.
//
// Reads inside a transaction see the records it wrote when they go to them by number or
// through keys that existed before (Seek does not find what the transaction appended or
// re-keyed): a save looks up what it is about to write first, then writes.
namespace xbase {

class DbServer;
struct Journal;

class Transaction {
public:
    Transaction();
    // A transaction not committed is abandoned.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Brings `server` (open shared, read-write) into the transaction; a change it holds
    // unwritten is written first, outside it. The first server also finishes the journals
    // of dead writers in its folder (Recover). A server may be enlisted once.
    core::Status Enlist(DbServer& server);

    // Writes everything kept, as the order above says. Ok: all written. Otherwise nothing
    // of it is in the tables (or, when even putting back failed, its journal is left for the
    // next start to finish). The servers leave the transaction with their locks released
    // and stand on their records as the tables now hold them.
    core::Status Commit();
    // Drops everything kept; the tables are untouched. The servers leave as for Commit.
    void Abandon();

    // Finishes the journals of `folder` whose writers are gone (their lock can be taken):
    // applies or puts back each, settles the keys of its records and removes it. Leftover
    // empty journals of gone writers are removed. Returns a log line per journal finished
    // or that could not be (damaged: it is kept and named).
    static QStringList Recover(const QString& folder);
    // Recover for the folder of the table at `tablePath`, unless a save of this program is
    // under way or a recovery is (its own opens).
    static void RecoverBeforeOpen(const QString& tablePath);
    // The journal file names, as a mask ("Diario-*.jnl").
    static QString JournalMask();

private:
    friend class DbServer;

    struct Staged {
        QByteArray record;
        std::vector<std::pair<int, QByteArray>> memos;  // field index, text as stored
        bool appended = false;
    };
    struct Table {
        QString path;
        DbServer* server = nullptr;  // the first enlisted server of the table
        std::map<int64_t, Staged> records;
        int64_t appendBase = -1;  // the count when the append lock was taken
        int64_t appends = 0;
    };

    // Called by DbServer.
    Table* TableOf(const DbServer& server);
    core::Result<int64_t> ReserveAppend(DbServer& server);
    void Stage(DbServer& server, int64_t recNo, const QByteArray& record,
               const std::vector<std::pair<int, QByteArray>>& memos, bool appended);
    const Staged* Find(const DbServer& server, int64_t recNo);
    int64_t KnownCount(const DbServer& server);
    void ServerClosing(DbServer& server);

    core::Status WriteAll();
    // After the journal's bytes went to the files: every table reads its header and
    // records from disk again. The first fault, after all were tried.
    core::Status RereadTables();
    // Finishes one journal of a gone writer, already read and locked.
    static core::Status FinishJournal(const QString& folder, const Journal& journal);
    void Leave(bool committed);

    std::vector<Table> m_tables;
    std::vector<DbServer*> m_servers;
    QString m_folder;
    core::Status m_broken;
};

}  // namespace xbase
