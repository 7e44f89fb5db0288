/*
 * Saves changes to tables of one folder as a unit. Enlist takes in open servers, ReserveAppend and
 * Stage gather record numbers, records and memo texts in memory, and Commit has WriteAll plan the
 * writes with their old bytes, force them to a journal and only then write tables and index keys.
 * A fault on the way puts the old bytes back. Recover has FinishJournal take a journal left
 * unfinished forwards or backwards, as its state byte says. The lock on a journal tells a living
 * writer from a gone one.
 */
#include "platform/xbase/transaction.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/bytes.h"
#include "platform/core/file.h"
#include "platform/xbase/db_orders.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/dbf_header.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/journal_format.h"
#include "platform/xbase/memo_file.h"

namespace xbase {
namespace {

// This program's journal in one folder: made and locked at its first save there, the lock
// held (by `holder`) for as long as the program runs. Each save writes it through a file
// opened for that save.
struct OwnJournal {
    QString path;
    std::unique_ptr<core::File> holder;
};

// Keyed by the absolute folder path, the form that FolderOf gives and that Recover looks up. An
// entry counts only once its holder is set.
std::unordered_map<QString, OwnJournal>& OwnJournals() {
    static std::unordered_map<QString, OwnJournal> journals;
    return journals;
}

// Recovery opens tables itself; those opens must not recover again.
bool g_recovering = false;
int g_active = 0;  // transactions with enlisted servers in this program

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Near the end of the file fewer bytes than asked for may come back without an error, so callers
// that need them all compare the length.
core::Result<QByteArray> ReadBytes(core::File* file, int64_t offset, int64_t size) {
    QByteArray out;
    core::Status st = file->ReadAt(offset, size, &out);
    if (!st.ok()) return st;
    return out;
}

core::Result<QByteArray> ReadWhole(core::File* file) {
    auto size = file->Size();
    if (!size.ok()) return size.status();
    return ReadBytes(file, 0, *size);
}

// Writes the journal's writes (`forward`: the new bytes in order; otherwise the old bytes in
// reverse order and the files cut to their sizes before).
core::Status ApplyWrites(const Journal& j, const std::vector<core::File*>& files, bool forward) {
    const int64_t n = int64_t(j.writes.size());
    for (int64_t k = 0; k < n; ++k) {
        // Going backwards undoes the last write first: the record count, planned after the
        // appended records, shrinks before their bytes go.
        const JournalWrite& w = j.writes[size_t(forward ? k : n - 1 - k)];
        const QByteArray& bytes = forward ? w.after : w.before;
        // A write that began past the old end of its file has no old bytes; the cut below undoes
        // it.
        if (bytes.isEmpty()) continue;
        if (core::Status st = files[w.file]->WriteAt(w.offset, bytes); !st.ok()) return st;
    }
    if (forward) return core::Status::Ok();
    for (size_t f = 0; f < j.files.size(); ++f) {
        auto size = files[f]->Size();
        if (!size.ok()) return size.status();
        // Say a table of 101 bytes had its end mark at offset 100, and two records of 10 bytes and
        // a new mark went there: it now has 121 bytes. The loop above restored the old mark, and
        // the cut to 101 drops the rest.
        if (*size > j.files[f].sizeBefore) {
            if (core::Status st = files[f]->Truncate(j.files[f].sizeBefore); !st.ok()) return st;
        }
    }
    return core::Status::Ok();
}

// One byte at a fixed place switches the whole journal to another state, so the old and new bytes
// it holds stay untouched. With `sync` the change is forced to disk before the caller goes on.
core::Status SetState(core::File* journal, char state, bool sync) {
    core::Status st = journal->WriteAt(kJournalStateOffset, &state, 1);
    if (st.ok() && sync) st = journal->Sync();
    return st;
}

// The path of this program's journal in `folder`, made and locked when missing.
core::Result<QString> OwnJournalIn(const QString& folder) {
    // The entry stays even when a step below fails. Without a holder it does not count, and the
    // next save starts again from here.
    OwnJournal& own = OwnJournals()[folder];
    if (own.holder) return own.path;
    own.path = QDir(folder).filePath(QStringLiteral("Diario-%1.jnl").arg(::getpid()));
    const bool existed = QFileInfo::exists(own.path);
    auto file = core::OpenPosixFile(own.path, core::OpenMode::kOpenOrCreate, false);
    if (!file.ok()) return file.status();
    // Locked before the content is read, so that a Recover in another program cannot take up the
    // file in between.
    if (core::Status st = (*file)->LockRange(0, 1, core::LockKind::kExclusive); !st.ok()) {
        return st;
    }
    // A journal of an earlier program that had this number is finished before it is reused
    // (Recover runs first); one still holding work is not written over.
    auto bytes = ReadWhole(file->get());
    if (!bytes.ok()) return bytes.status();
    auto old = DecodeJournal(*bytes, own.path);
    // A file that does not decode is free for use too, since tables are touched only after their
    // journal is complete.
    if (old.ok() && old->state != kJournalDone) {
        return core::Status::Locked(own.path + QStringLiteral(": journal not finished"))
            .With({.fault = core::Fault::kSavePending, .file = own.path});
    }
    // The name of a new file is part of the folder, which has to reach the disk as well, or a
    // crash could lose a journal whose content was forced out.
    if (!existed) {
        if (core::Status st = core::SyncFolder(folder); !st.ok()) return st;
    }
    // Set last, so that an entry with a holder has passed all the checks above; later saves return
    // at the top.
    own.holder = std::move(*file);
    return own.path;
}

bool IsTableName(const QString& name) { return name.endsWith(u".dbf", Qt::CaseInsensitive); }

}  // namespace

// Finishes one journal of a gone writer, already read and locked.
core::Status Transaction::FinishJournal(const QString& folder, const Journal& j) {
    // Any state other than apply goes backwards. Recover filters out the finished journals before
    // it calls this.
    const bool forward = j.state == kJournalApply;
    std::vector<std::unique_ptr<core::File>> owned;
    std::vector<core::File*> files;
    // Opened in the order of j.files, because each write names its file by the index there. If one
    // cannot be opened, the work stops before a byte is written.
    for (const JournalFile& f : j.files) {
        auto file = core::OpenPosixFile(QDir(folder).filePath(f.name), core::OpenMode::kReadWrite,
                                        false);
        if (!file.ok()) return file.status();
        files.push_back(file->get());
        owned.push_back(std::move(*file));
    }
    if (core::Status st = ApplyWrites(j, files, forward); !st.ok()) return st;
    // Forced to disk before Recover marks the journal done or removes it, because after that
    // nothing could repeat the writes.
    for (core::File* f : files) {
        if (core::Status st = f->Sync(); !st.ok()) return st;
    }
    // Closes these handles before DbServer opens the same tables below; the pointers in `files`
    // are dead from here on.
    owned.clear();
    // The keys of every record written, in each table's own bag.
    std::map<uint32_t, std::vector<const JournalRecord*>> byTable;
    for (const JournalRecord& r : j.records) byTable[r.file].push_back(&r);
    for (const auto& [file, records] : byTable) {
        if (!IsTableName(j.files[file].name)) continue;
        DbServer table;
        core::Status st = table.Open(QDir(folder).filePath(j.files[file].name));
        if (!st.ok()) return st;
        if (!table.m_orders) continue;
        for (const JournalRecord* r : records) {
            // An appended record has an empty `before`, so putting it back leaves `now` empty: no
            // version of it remains.
            const QByteArray& now = forward ? r->after : r->before;
            const QByteArray& other = forward ? r->before : r->after;
            // What the file holds now; a record cut short is no former.
            QByteArray there(table.m_table->recordLength(), ' ');
            std::vector<QByteArray> formers{other};
            // When an append has been put back, its number lies past the count and there is
            // nothing to read.
            if (r->recNo <= table.m_table->recordCount() &&
                table.m_table->ReadRecord(r->recNo, there.data(), true).ok()) {
                formers.push_back(there);
            }
            // How far the gone writer got with the keys is unknown, so Settle is given each
            // version whose key may be in the tree, along with the one that is to stay.
            st = table.m_orders->Settle(r->recNo, formers, now);
            if (!st.ok()) return st;
        }
        if (st = table.m_orders->Flush(); !st.ok()) return st;
        // A writer killed inside an index update may have left the tree itself broken,
        // which settling keys cannot mend: the bag is built again when nobody else has it.
        auto checks = table.OrderCheck();
        bool sound = checks.ok();
        for (size_t k = 0; sound && k < checks->size(); ++k) sound = (*checks)[k].sound();
        // Closed before the exclusive open below, which would otherwise run into this one.
        if (st = table.Close(); !st.ok()) return st;
        if (!sound) {
            // A failure here, for instance because another program has the table open, leaves the
            // journal in place. The work can then be repeated from the start, since it writes the
            // same bytes again.
            DbServer alone;
            st = alone.Open(QDir(folder).filePath(j.files[file].name), DbServer::Share::kExclusive);
            if (st.ok()) st = alone.Reindex();
            if (st.ok()) st = alone.Close();
            if (!st.ok()) return st;
        }
    }
    return core::Status::Ok();
}

QString Transaction::JournalMask() { return QStringLiteral("Diario-*.jnl"); }

void Transaction::RecoverBeforeOpen(const QString& tablePath) {
    // Recover takes unfinished work in this program's own journal for that of a dead save, so it
    // must not run while a save is open. Its messages are dropped here, and the table is opened
    // whatever came of it.
    if (g_recovering || g_active > 0) return;
    (void)Recover(FolderOf(tablePath));
}

// Takes the journals of the folder one by one and returns a message for each that it discarded,
// finished or failed on; a failure with one does not stop the others. Those it cannot open or lock
// are passed over in silence.
QStringList Transaction::Recover(const QString& folder) {
    QStringList log;
    if (g_recovering) return log;
    // The loop below skips a journal with `continue` and never returns, so the flag is cleared at
    // the end. Left set, it would switch recovery off for the rest of the run.
    g_recovering = true;
    const QDir dir(folder);
    const auto own = OwnJournals().find(dir.absolutePath());
    for (const QString& name : dir.entryList({JournalMask()}, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        // This program's own: no save of it is under way (recovery waits for them), so work
        // left in it is a save of this program that died on its way (or failed to put back).
        const bool mine =
            own != OwnJournals().end() && own->second.holder && own->second.path == path;
        auto file = core::OpenPosixFile(path, core::OpenMode::kReadWrite, false);
        if (!file.ok()) continue;
        // Held: its writer is alive and finishes it itself.
        if (!mine && !(*file)->LockRange(0, 1, core::LockKind::kExclusive).ok()) continue;
        if (!QFileInfo::exists(path)) continue;  // removed by its writer meanwhile
        auto bytes = ReadWhole(file->get());
        auto journal = bytes.ok() ? DecodeJournal(*bytes, path)
                                  : core::Result<Journal>(bytes.status());
        if (!journal.ok()) {
            // A journal is forced to disk whole before any table is touched, and its state
            // byte is all that changes afterwards: one that does not read whole was cut short
            // while it was written, and its save never began.
            log << QStringLiteral("Diario incompleto \"%1\" descartado: %2")
                       .arg(name, journal.status().message());
            // Emptied and not removed, because `holder` keeps this very file open and locked for
            // the saves to come.
            if (mine) {
                (void)(*file)->Truncate(0);
            } else {
                QFile::remove(path);
            }
            continue;
        }
        // This program's finished journal is kept for its next save, while one of a gone writer
        // goes on to be removed below.
        if (mine && journal->state == kJournalDone) continue;
        if (journal->state != kJournalDone) {
            const core::Status st = FinishJournal(dir.absolutePath(), *journal);
            // The journal is neither marked nor removed, so a later Recover tries it again.
            if (!st.ok()) {
                log << QStringLiteral("Diario \"%1\" de un guardado interrumpido no se pudo "
                                      "terminar: %2")
                           .arg(name, st.message());
                continue;
            }
            log << (journal->state == kJournalApply
                        ? QStringLiteral("Guardado interrumpido terminado desde \"%1\".").arg(name)
                        : QStringLiteral("Guardado fallido deshecho desde \"%1\".").arg(name));
        }
        if (mine) {
            (void)SetState(file->get(), kJournalDone, false);
        } else {
            QFile::remove(path);
        }
    }
    g_recovering = false;
    return log;
}

Transaction::Transaction() = default;

// Drops a save that never reached Commit; after Commit there are no tables or servers left to
// release.
Transaction::~Transaction() { Abandon(); }

// Matched by path, so two servers on the same table share one entry with its staged records and
// reserved numbers.
Transaction::Table* Transaction::TableOf(const DbServer& server) {
    const QString path = server.m_table ? server.m_table->path() : QString();
    for (Table& t : m_tables) {
        if (t.path == path) return &t;
    }
    return nullptr;
}

core::Status Transaction::Enlist(DbServer& server) {
    if (!server.m_table) return DbServer::NotOpenError();
    if (server.m_tx == this) return core::Status::Ok();
    if (server.m_tx || !server.m_shared || server.m_readOnly) {
        return core::Status::InvalidArgument(
            server.m_table->fileName() +
            QStringLiteral(": only a shared, writable server outside another save can join one"));
    }
    if (m_servers.empty()) {
        // The first server settles where the journal goes. Its entries are bare file names, which
        // FinishJournal looks up in the journal's own folder.
        m_folder = FolderOf(server.m_table->path());
        if (g_active == 0) (void)Recover(m_folder);
        ++g_active;
    }
    // Flushed before m_tx is set, so a server whose pending record cannot be written stays outside
    // the save.
    if (core::Status st = server.Fail(server.FlushRecord()); !st.ok()) return st;
    if (!TableOf(server)) {
        Table t;
        t.path = server.m_table->path();
        // The first server of a table does the header lock, the writes and the key updates for it;
        // later ones only share the entry.
        t.server = &server;
        m_tables.push_back(std::move(t));
    }
    server.m_tx = this;
    m_servers.push_back(&server);
    return core::Status::Ok();
}

// The first call locks the header and then reads the count afresh as the base. The lock stays
// until Leave, so the numbers given out remain free for this save. With 40 records in the file the
// calls give 41, 42 and so on.
core::Result<int64_t> Transaction::ReserveAppend(DbServer& server) {
    Table* t = TableOf(server);
    if (!t) return core::Status::InvalidArgument(QStringLiteral("server not in the save"));
    if (t->appendBase < 0) {
        DbfTable* table = t->server->m_table.get();
        if (core::Status st = table->LockHeader(); !st.ok()) return st;
        // A failure has to unlock right here: appendBase is still negative, and Leave unlocks only
        // tables that have a base.
        if (core::Status st = table->RefreshHeader(); !st.ok()) {
            (void)table->UnlockHeader();
            return st;
        }
        t->appendBase = table->recordCount();
    }
    return t->appendBase + ++t->appends;
}

void Transaction::Stage(DbServer& server, int64_t recNo, const QByteArray& record,
                        const std::vector<std::pair<int, QByteArray>>& memos, bool appended) {
    Table* t = TableOf(server);
    if (!t) return;
    // Staging a record again replaces its bytes as a whole, but its memo texts field by field: a
    // text staged earlier for another field stays.
    Staged& s = t->records[recNo];
    // Once appended, a record stays so for the whole save. If a later change to new record 41 came
    // in with false and won, WriteAll would look for 41 in the file and report that there is no
    // such record.
    s.appended = s.appended || appended;
    s.record = record;
    for (const auto& [field, text] : memos) {
        auto it = std::find_if(s.memos.begin(), s.memos.end(),
                               [f = field](const auto& m) { return m.first == f; });
        if (it != s.memos.end()) {
            it->second = text;
        } else {
            s.memos.emplace_back(field, text);
        }
    }
}

// Gives nullptr when the record has no staged version. The pointer must not outlive the save,
// since Leave clears the tables it points into.
const Transaction::Staged* Transaction::Find(const DbServer& server, int64_t recNo) {
    Table* t = TableOf(server);
    if (!t) return nullptr;
    auto it = t->records.find(recNo);
    return it == t->records.end() ? nullptr : &it->second;
}

int64_t Transaction::KnownCount(const DbServer& server) {
    Table* t = TableOf(server);
    const int64_t count = server.m_table->recordCount();
    if (!t || t->appendBase < 0) return count;
    // With 40 records in the file and two numbers reserved this gives 42, although neither is
    // written yet.
    return std::max(count, t->appendBase + t->appends);
}

void Transaction::ServerClosing(DbServer& server) {
    // Commit returns this status without calling WriteAll, so the changes of the other servers are
    // refused as well.
    m_broken = core::Status::InvalidArgument(server.m_table->fileName() +
                                             QStringLiteral(": closed during a save"));
    m_servers.erase(std::remove(m_servers.begin(), m_servers.end(), &server), m_servers.end());
    for (Table& t : m_tables) {
        if (t.server == &server) t.server = nullptr;
    }
    server.m_tx = nullptr;
}

// The servers are released and the staged changes dropped whether the writing worked or not; to
// try again, a caller has to enlist and stage anew.
core::Status Transaction::Commit() {
    core::Status st = m_broken.ok() ? WriteAll() : m_broken;
    Leave(st.ok());
    return st;
}

// Before Commit the staged changes exist only in memory, so there is nothing to undo in the files.
void Transaction::Abandon() { Leave(false); }

void Transaction::Leave(bool committed) {
    for (Table& t : m_tables) {
        // A base of 0 or more means that ReserveAppend took the header lock through this same
        // server.
        if (t.server && t.appendBase >= 0) (void)t.server->m_table->UnlockHeader();
    }
    (void)committed;
    for (DbServer* s : m_servers) s->LeaveTransaction();
    if (!m_servers.empty()) --g_active;
    m_servers.clear();
    m_tables.clear();
    m_broken = core::Status::Ok();
}

// Up to the journal this only plans: it reads old bytes and gathers the writes in `j`, so a return
// there leaves the tables as they were. Index keys come after the file bytes, and a fault in
// either is undone from the same plan.
core::Status Transaction::WriteAll() {
    Journal j;
    std::vector<core::File*> files;
    std::vector<Table*> tableOfFile;
    std::vector<MemoFile*> lockedMemos;
    // Unlocks on every return. The memo locks must last from reading the next free block until the
    // new pointer is written, or another writer could be given the same blocks.
    struct MemoUnlock {
        std::vector<MemoFile*>* memos;
        ~MemoUnlock() {
            for (MemoFile* m : *memos) (void)m->file()->UnlockRange(0, 1);
        }
    } unlockMemos{&lockedMemos};
    auto addFile = [&](core::File* file, const QString& path, Table* table) -> core::Result<uint32_t> {
        auto size = file->Size();
        if (!size.ok()) return size.status();
        // The size noted here is the one ApplyWrites cuts back to. The three lists grow together,
        // so one index serves them all; a memo file has no table in its place.
        j.files.push_back({QFileInfo(path).fileName(), *size});
        files.push_back(file);
        tableOfFile.push_back(table);
        return uint32_t(j.files.size() - 1);
    };
    auto addWrite = [&](uint32_t f, int64_t offset, QByteArray after) -> core::Status {
        // Read while planning, before any file is written, so the old bytes show the state before
        // the whole save.
        auto before = ReadBytes(files[f], offset, after.size());
        if (!before.ok()) return before.status();
        j.writes.push_back({f, offset, std::move(after), std::move(*before)});
        return core::Status::Ok();
    };
    for (Table& t : m_tables) {
        if (t.records.empty() && t.appends == 0) continue;
        if (!t.server) return core::Status::InvalidArgument(t.path + QStringLiteral(": closed"));
        DbfTable* table = t.server->m_table.get();
        // Other programs may have appended since the last look, and the range check and the new
        // header below need the present count.
        if (core::Status st = table->RefreshHeader(); !st.ok()) return st;
        const int len = table->recordLength();
        auto fi = addFile(table->file(), table->path(), &t);
        if (!fi.ok()) return fi.status();
        // Memo texts first: the records point at their blocks.
        bool memos = false;
        for (const auto& [recNo, s] : t.records) memos = memos || !s.memos.empty();
        if (memos) {
            MemoFile* memo = table->memo();
            if (!memo) {
                return core::Status::NotFound(table->fileName() + QStringLiteral(": no memo file"))
                    .With({.fault = core::Fault::kMemoNotFound, .file = table->fileName()});
            }
            if (core::Status st = LockBriefly(memo->file(), 0, 1); !st.ok()) return st;
            lockedMemos.push_back(memo);
            auto mi = addFile(memo->file(), memo->file()->name(), nullptr);
            if (!mi.ok()) return mi.status();
            auto head = ReadBytes(memo->file(), 0, 4);
            if (!head.ok()) return head.status();
            if (head->size() < 4) {
                return core::Status::Corruption(memo->file()->name() +
                                                QStringLiteral(": header cut short"))
                    .With({.fault = core::Fault::kDamagedMemo,
                           .file = memo->file()->name(),
                           .offset = 0});
            }
            const int64_t firstNext = core::LoadBe32(reinterpret_cast<const uint8_t*>(head->constData()));
            int64_t next = firstNext;
            const int bs = memo->blockSize();
            // The staged records are altered here: each memo field gets its block number now,
            // before the bytes of the records are planned further down.
            for (auto& [recNo, s] : t.records) {
                for (const auto& [field, text] : s.memos) {
                    const DbfField& f = table->fields()[size_t(field)];
                    char* p = s.record.data() + f.offset;
                    if (text.isEmpty()) {
                        // An empty text takes no block. Number 0 stands for none, which is also
                        // how `old` is tested below.
                        WriteMemoBlock(0, f.length, p);
                        continue;
                    }
                    // Rounds up to whole blocks: with a header of 8 bytes, blocks of 64 and a text
                    // of 100 bytes, (8 + 100 + 63) / 64 gives 2.
                    const int64_t need = (kFptBlockHeaderSize + text.size() + bs - 1) / bs;
                    uint32_t block = 0;
                    const uint32_t old = ReadMemoBlock(p, f.length);
                    if (old != 0) {
                        auto had = memo->Read(old);
                        // The old place is used again if its present text fills at least as many
                        // blocks as the new one needs. Only that text counts: once 4 blocks have
                        // shrunk to 2, a text needing 3 gets a new place.
                        if (had.ok() && (kFptBlockHeaderSize + had->size() + bs - 1) / bs >= need) {
                            block = old;
                            if (*had == text) continue;  // the same text where it is
                        }
                    }
                    if (block == 0) {
                        // Block numbers are stored in 32 bits, so a larger one would wrap around
                        // and point into other texts.
                        if (next + need > 0xFFFFFFFFll) {
                            return core::Status::IoError(memo->file()->name() +
                                                         QStringLiteral(": memo file full"))
                                .With({.fault = core::Fault::kTableFull,
                                       .file = memo->file()->name()});
                        }
                        // New blocks are counted in `next` alone; the pointer in the file is
                        // planned once, after the loop, and only if blocks were taken.
                        block = uint32_t(next);
                        next += need;
                    }
                    QByteArray bytes(kFptBlockHeaderSize, '\0');
                    core::StoreBe32(reinterpret_cast<uint8_t*>(bytes.data()), 1);
                    core::StoreBe32(reinterpret_cast<uint8_t*>(bytes.data()) + 4, uint32_t(text.size()));
                    bytes.append(text);
                    if (core::Status st = addWrite(*mi, int64_t(block) * bs, bytes); !st.ok()) return st;
                    WriteMemoBlock(block, f.length, p);
                }
            }
            if (next != firstNext) {
                QByteArray pointer(4, '\0');
                core::StoreBe32(reinterpret_cast<uint8_t*>(pointer.data()), uint32_t(next));
                if (core::Status st = addWrite(*mi, 0, pointer); !st.ok()) return st;
            }
        }
        // Records in place.
        for (const auto& [recNo, s] : t.records) {
            if (s.appended) continue;
            if (recNo < 1 || recNo > table->recordCount()) {
                return core::Status::OutOfRange(
                           QStringLiteral("%1: no record %2").arg(table->fileName()).arg(recNo))
                    .With({.fault = core::Fault::kNoRecord,
                           .file = table->fileName(),
                           .record = recNo});
            }
            auto before = ReadBytes(table->file(), table->RecordOffsetOf(recNo), len);
            if (!before.ok()) return before.status();
            // A record equal to what the file holds is left out of the journal, and its index keys
            // are not touched.
            if (*before == s.record) continue;
            if (before->size() != len) {
                return core::Status::Corruption(QStringLiteral("%1: record %2 cut short")
                                                    .arg(table->fileName())
                                                    .arg(recNo))
                    .With({.fault = core::Fault::kDamagedTable,
                           .file = table->fileName(),
                           .record = recNo});
            }
            // j.records serves the index keys and j.writes the file bytes. `before` is copied here
            // and moved away in the next line; in the other order the keys would be worked out
            // from an emptied one.
            j.records.push_back({*fi, uint32_t(recNo), *before, s.record});
            j.writes.push_back({*fi, table->RecordOffsetOf(recNo), s.record, std::move(*before)});
        }
        // Appended records at the numbers reserved, the end-of-file mark, then the count.
        if (t.appends > 0) {
            QByteArray added;
            for (int64_t recNo = t.appendBase + 1; recNo <= t.appendBase + t.appends; ++recNo) {
                auto it = t.records.find(recNo);
                // A number reserved but never staged becomes a blank record, because the ones
                // after it keep their numbers: if 41 and 43 are staged out of 41 to 43, then 42 is
                // all blanks.
                const QByteArray record = it != t.records.end() ? it->second.record : QByteArray(len, ' ');
                added.append(record);
                // The empty `before` is what marks an append for the key updates further down and
                // for FinishJournal.
                j.records.push_back({*fi, uint32_t(recNo), QByteArray(), record});
            }
            added.append(char(kDbfEndOfFile));
            // The first new record goes where the old end mark stood. All of them are one write,
            // with the new mark as its last byte.
            if (core::Status st = addWrite(*fi, table->RecordOffsetOf(t.appendBase + 1), added); !st.ok()) return st;
            DbfHeader header = table->header();
            header.recordCount = uint32_t(t.appendBase + t.appends);
            header.lastUpdate = QDate::currentDate();
            QByteArray count(8, '\0');
            EncodeDbfCountBlock(header, count.data());
            // Planned after the records, so that when written forwards the count does not cover
            // records that are not there yet.
            if (core::Status st = addWrite(*fi, 0, count); !st.ok()) return st;
        }
    }
    // Staged records that all match the files need no journal, and none is created for them.
    if (j.writes.empty()) return core::Status::Ok();

    // 1. The journal, forced to disk.
    auto journalPath = OwnJournalIn(m_folder);
    if (!journalPath.ok()) return journalPath.status();
    auto journalFile = core::OpenPosixFile(*journalPath, core::OpenMode::kReadWrite, false);
    if (!journalFile.ok()) return journalFile.status();
    core::File* journal = journalFile->get();
    // The body first, then the header that names its length and checksum: a journal cut
    // short while it is written never reads whole, whatever an earlier save left after it.
    const QByteArray bytes = EncodeJournal(j);
    core::Status st = journal->WriteAt(kJournalHeaderSize, bytes.constData() + kJournalHeaderSize,
                                       bytes.size() - kJournalHeaderSize);
    if (st.ok()) st = journal->WriteAt(0, bytes.constData(), kJournalHeaderSize);
    // This is the turning point: before it a dead program leaves the tables untouched, after it
    // Recover has all it needs to finish the save.
    if (st.ok()) st = journal->Sync();
    if (!st.ok()) {
        // Nothing of the save is in the tables; a journal half written is never applied.
        (void)SetState(journal, kJournalDone, false);
        return st;
    }
    // 2. The writes, then the keys.
    st = ApplyWrites(j, files, true);
    // Run even when the writes failed, since some may have gone through and what the tables hold
    // in memory is then out of date. The first fault is the one kept.
    if (core::Status reread = RereadTables(); st.ok()) st = reread;
    for (size_t k = 0; st.ok() && k < j.records.size(); ++k) {
        const JournalRecord& r = j.records[k];
        // Not null here: planning has already refused a table with staged work whose server was
        // closed.
        DbServer* server = tableOfFile[r.file]->server;
        if (!server->m_orders) continue;
        st = r.before.isEmpty() ? server->m_orders->Appended(r.recNo, r.after)
                                : server->m_orders->Changed(r.recNo, r.before, r.after);
    }
    for (Table& t : m_tables) {
        if (st.ok() && t.server && t.server->m_orders) st = t.server->m_orders->Flush();
    }
    if (st.ok()) {
        // 3. Nothing left to do.
        (void)SetState(journal, kJournalDone, false);
        return st;
    }
    // 4. Put back what was written.
    const core::Status fault = st;
    // When even this fails, the journal still says "apply": finishing it gives the new
    // version rather than a mix.
    if (!SetState(journal, kJournalPutBack, true).ok()) return fault;
    // The state was forced to disk before this first old byte goes back, so if the program dies
    // now, recovery goes backwards too.
    st = ApplyWrites(j, files, false);
    if (core::Status reread = RereadTables(); st.ok()) st = reread;
    for (size_t k = 0; st.ok() && k < j.records.size(); ++k) {
        const JournalRecord& r = j.records[k];
        DbServer* server = tableOfFile[r.file]->server;
        // The key updates may have stopped at any record, so it is not known which keys are new.
        // Settle is therefore used for all of them, in place of the plain change made on the way
        // forward.
        if (server->m_orders) st = server->m_orders->Settle(r.recNo, {r.after}, r.before);
    }
    for (Table& t : m_tables) {
        if (st.ok() && t.server && t.server->m_orders) st = t.server->m_orders->Flush();
    }
    // If putting back failed anywhere, the journal keeps its state and a later Recover takes it up
    // again.
    if (st.ok()) (void)SetState(journal, kJournalDone, false);
    // The caller gets the fault that stopped the save, even when the old state is fully restored.
    return fault;
}


// Goes on to the remaining tables after a failure, so that none keeps cached records from before
// the writes, and returns the first fault.
core::Status Transaction::RereadTables() {
    core::Status st = core::Status::Ok();
    for (Table& t : m_tables) {
        if (!t.server) continue;
        t.server->m_table->InvalidateCache();
        if (core::Status refreshed = t.server->m_table->RefreshHeader(); st.ok()) st = refreshed;
    }
    return st;
}
}  // namespace xbase
