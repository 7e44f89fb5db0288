#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "platform/core/status.h"
#include "platform/xbase/fieldspec.h"
#include "platform/xbase/value.h"

// A table server: one open DBF table (with its FPT memo) and a cursor over it, as the
// program's windows and data code use it. Positions of fields are 1-based; names compare
// without regard to case. Not copyable; one thread.
//
// Records are buffered: FieldPut changes the current record in memory, and the record is
// written whole when the cursor leaves it, on Commit, Unlock and Close. Writes to a table
// opened shared need a lock on the record (RLock, or the lock Append takes) or the file
// (FLock), as xBase engines require.
namespace xbase {

class DbOrders;
class DbfTable;
class Expression;
class Transaction;

class DbServer {
public:
    enum class Share { kShared, kExclusive };

    DbServer();
    // Opens at once; check Used() / NetErr() / LastError() afterwards.
    explicit DbServer(const QString& path, Share share = Share::kShared, bool readOnly = false,
                      const QString& alias = {});
    ~DbServer();
    DbServer(const DbServer&) = delete;
    DbServer& operator=(const DbServer&) = delete;

    // ---- Files (static) ----

    // Creates the table at `path` (".DBF" added when it has no extension) from `fields`,
    // empty, with an FPT memo file when a field is of type M. An old table of that name
    // (any case) is replaced together with its memo and index files. kLocked when another
    // server or program has it open; then nothing is changed.
    static core::Status Create(const QString& path, const FieldList& fields);
    // Renames the table file and its memo and index files to `newPath` (same folder when it
    // has none). Fails when the table is missing or open elsewhere, or the target exists.
    static core::Status Rename(const QString& path, const QString& newPath);
    // True when the table file exists (matched without regard to case).
    static bool Exists(const QString& path);

    // The program-wide "hide deleted records" switch (xBase SET DELETED).
    static void SetDeleted(bool hide);
    static bool DeletedHidden();

    // ---- Opening ----

    // Opens the table at `path` (resolved without regard to case; ".DBF" added when it has
    // no extension) and stands on the first record. The alias defaults to the base name.
    core::Status Open(const QString& path, Share share = Share::kShared, bool readOnly = false,
                      const QString& alias = {});
    // Writes a changed record and releases locks and files.
    core::Status Close();
    bool Used() const { return m_table != nullptr; }
    // True when the last Open failed because another server or program holds the table.
    bool NetErr() const { return m_netErr; }
    // The failure of the last move (GoTop, GoBottom, GoTo, Skip, Seek) or of any operation
    // since it, or of the open; Ok when none. Names the file and the fault. Every move starts
    // afresh, so a passing fault (a record another user held, a number that did not fit)
    // does not make later reads look failed.
    const core::Status& LastError() const { return m_lastError; }

    QString Alias() const { return m_alias; }
    QString FileName() const;  // the table file's path
    bool Shared() const { return m_shared; }
    bool ReadOnly() const { return m_readOnly; }

    // ---- Structure ----

    int FCount() const;
    QString FieldName(int pos) const;        // "" for a position out of range
    int FieldPos(QStringView name) const;    // 0 when there is no such field
    char FieldType(int pos) const;           // C N L D M, or 0
    int FieldLen(int pos) const;
    int FieldDec(int pos) const;
    FieldList DbStruct() const;

    // ---- Values ----

    // The field's value on the current record (at end of file: the empty value of the
    // field's type). C fields keep their trailing blanks; M fields read as strings. An
    // unknown field or an unreadable memo gives Nil, with the fault in LastError().
    Value FieldGet(int pos);
    Value FieldGet(QStringView name);
    // Changes the field on the current record. Text longer than the field is cut to its
    // width. A number that does not fit is OutOfRange naming table, field and value, and
    // the field keeps its old value. A value of the wrong type is InvalidArgument.
    core::Status FieldPut(int pos, const Value& value);
    core::Status FieldPut(QStringView name, const Value& value);
    // The numbers in fields `positions` (1-based) of the current record into `out` (as many):
    // N fields as FieldGet reads them, L fields 1 or 0, any other field or position 0. For
    // readers that take many numbers of each record they visit (totals). The numbers decoded
    // from a record are kept beside its bytes, so a record read again with the very same bytes
    // is not decoded again; every record is still read as the open mode says.
    void FieldNumbers(std::span<const int> positions, std::span<double> out);

    // ---- Navigation ----
    // Moves skip deleted records while they are hidden and records the filter rejects.
    // false means an I/O or damage fault (in LastError()), not end of file.

    bool GoTop();
    bool GoBottom();
    bool Skip(int64_t count = 1);
    // Goes to record `recNo` whatever the filter; out of range stands at end of file.
    bool GoTo(int64_t recNo);
    // A new record not written yet (a shared Append) is written first, as filled so far and
    // locked, so that the number given is the one it keeps.
    int64_t RecNo();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // Records in the file, deleted ones included.
    int64_t LastRec();
    int64_t RecCount() { return LastRec(); }

    // ---- Changes ----

    // Adds a blank record and stands on it (other locks released when `releaseLocks`).
    // Shared: the record goes into the file filled, in one append under the append lock,
    // when it is written (Commit, Unlock, a move, the next Append, Close, or RecNo() and
    // SavePosition(), which need its number). It stays locked for this server when it is
    // written while the locks are kept (Commit, a move, RecNo()); not when they go with it
    // (Unlock, Append releasing, Close).
    core::Status Append(bool releaseLocks = true);
    core::Status Delete();
    core::Status Recall();
    bool Deleted() const;
    // Removes deleted records for good. REQUIRES: exclusive open.
    core::Status Pack();
    // Runs `append`, which adds records and fills them (Append, FieldPut; no moves, seeks or
    // deletions), then packs. The orders take the new records when Pack rebuilds them, not
    // one by one as they are added: for many records this is much the faster way. A fault of
    // `append` is returned after the pack, so the orders stay exact. REQUIRES: exclusive open.
    core::Status PackAppending(const std::function<core::Status()>& append);
    // Removes every record. REQUIRES: exclusive open.
    core::Status Zap();
    // Appends every record of the table at `sourcePath` (deleted ones left out while they
    // are hidden), copying fields of the same name and type.
    core::Status AppendFrom(const QString& sourcePath);
    // Writes the current record and collected appends. In a transaction (transaction.h) the
    // record is kept by it, to be written with the others at its commit.
    core::Status Commit();

    // Limits navigation to records for which `expression` (over this table's fields) is
    // true; an empty text clears the filter. A bad expression is InvalidArgument and leaves
    // the old filter.
    core::Status SetFilter(const QString& expression);
    void ClearFilter();
    QString Filter() const;

    // ---- Orders: the tags of the production bag "<table>.CDX" ----
    // A table opened with a bag starts in the bag's first tag in creation order; SetOrder(0)
    // gives record order. Moves, Seek and the keys follow the controlling order; every write
    // keeps every tag of the bag exact.

    // Creates tag `tag` with key `keyExpr` (an expression over the table's fields; its value
    // decides a character, numeric or date key) over every record, in the bag (made when the
    // table has none; a tag of the same name is replaced), and makes it the controlling
    // order. Names hold 10 characters: a longer one is stored cut. Stands on the first record.
    core::Status CreateOrder(const QString& tag, const QString& keyExpr);
    // Sets the controlling order by tag name (any case; a name longer than 10 characters is
    // matched on its first 10), or record order for "". NotFound, order unchanged, for a name
    // the bag does not hold. The record stays the current one.
    core::Status SetOrder(const QString& tag);
    // 0: record order; n: the n-th tag in creation order.
    core::Status SetOrder(int position);
    // The controlling tag's name as stored (upper case), "" in record order.
    QString OrderName() const;
    // The controlling tag's key expression, "" in record order.
    QString OrderKey() const;
    // Tags in the bag, and the name of the n-th (1-based, creation order).
    int OrderCount() const;
    QString OrderNameAt(int position) const;
    // Keys in the controlling order (deleted records included; walks the keys, reads no
    // record), and the current record's place among them (0 when it has no key there).
    int64_t OrderKeyCount();
    int64_t OrderKeyNo();
    // The record numbers in the controlling order (deleted records included), walking the
    // keys without reading a record; 1 to LastRec() in record order. Empty on a fault
    // (in LastError()).
    std::vector<int64_t> OrderRecNos();
    // Seeks `key` in the controlling order: a character key shorter than the tag's keys
    // finds the first key that begins with it; numbers seek numeric and date tags, dates
    // date tags. Hidden records (deleted while hidden, outside the filter) are passed over.
    // Not found: at end of file, or with `soft` on the first visible record after the key.
    // Returns Found(); false also with no order set (LastError says so).
    bool Seek(const Value& key, bool soft = false);
    bool Found() const { return m_found; }
    // What one tag of the bag holds beside what it should hold.
    struct TagCount {
        QString tag;
        int64_t keys = 0;     // keys in the tag
        int64_t records = 0;  // records its FOR condition admits (all, deleted ones too,
                              // when it has none)
    };
    // Every tag of the bag in creation order, counted: a tag with fewer keys than records
    // lost some (a writer killed between an append and its commit) and Reindex mends it.
    // Walks every tag and reads the records only for tags with a condition; nothing when the
    // table has no bag. A damaged bag is Corruption naming it.
    core::Result<std::vector<TagCount>> OrderCounts();
    // One tag of the bag checked key by key against its records.
    struct TagCheck {
        QString tag;
        int64_t keys = 0;        // keys in the tag
        int64_t records = 0;     // records its FOR condition admits
        // Keys that are not the key their record gives now (a save killed between writing
        // the record and its keys leaves the old one), whose record the condition leaves
        // out, that point past the table or repeat a record.
        int64_t mismatched = 0;
        // Admitted records without their key. A tag is sound when both are 0.
        int64_t missing = 0;
        bool sound() const { return mismatched == 0 && missing == 0; }
    };
    // Every tag of the bag in creation order, each key compared with the key (and
    // condition) its record gives now: one pass over the records, one walk of each tag.
    // Nothing when the table has no bag. A damaged bag is Corruption naming it.
    core::Result<std::vector<TagCheck>> OrderCheck();
    // Builds every tag of the bag again from its stored expressions; mends a damaged bag
    // whose headers can still be read. Refused (kLocked, with a message) while another
    // server or program has the table open.
    core::Status Reindex();
    // True when the last Open failed because of the table's bag (it cannot be read, or its
    // tags do not fit this table), or opened the table with a bag it could not walk: the
    // table file itself opened.
    bool BagFailed() const { return m_bagFailed; }
    // Removes the bag of the table at `path` and clears the table's production-index flag, so
    // that a bag that cannot be opened can be made again from its tags. kLocked when another
    // server or program has the table open; then nothing is changed.
    static core::Status DropBag(const QString& path);
    // What a failed write left of a record at the end of the file: the bytes past the last
    // whole record (a last end-of-file mark aside), 0 when none. Any open mode.
    core::Result<int64_t> PartialRecordBytes();
    // Cuts those bytes off and puts the end-of-file mark back. Returns the bytes cut, 0 when
    // there was nothing to cut. REQUIRES: exclusive open.
    core::Result<int64_t> CutPartialRecord();

    // ---- Locks ----

    // Locks record `recNo` (0: the current one). With 0, locks held on other records are
    // released first (xBase RLock); with a number the lock is added. Re-reads the record
    // and the header after locking. kLocked when another holds it.
    core::Status RLock(int64_t recNo = 0);
    // Releases the lock on `recNo`, or every lock (0); writes the current record first.
    core::Status Unlock(int64_t recNo = 0);
    // Locks the whole table against other writers.
    core::Status FLock();

    // ---- Passes of reads ----
    // Between BeginReadPass and EndReadPass (passes nest), a shared server reading many
    // records under one decision (a total, a seek followed by a walk) trusts what it knows
    // of the table's header and reads the index's change counter once: every record is
    // still read from the file, the header only when the index leads past the known count.
    // A lock taken or a write of this server ends the trust for the rest of the pass.
    // Exclusive servers are unaffected. ReadPass (server_guards.h) brackets a pass.
    void BeginReadPass();
    void EndReadPass();

    // The cursor and the current record as they stand.
    struct Position {
        int64_t recNo = 0;
        bool eof = true;
        bool bof = true;
        QByteArray record;
        bool clean = false;   // the record had no unwritten change
        uint64_t writes = 0;  // this server's writes so far
    };
    // A new record not written yet is written first, as RecNo() does.
    Position SavePosition();
    // Puts a saved position back. A clean one, when this server has written nothing since,
    // comes back as it was without reading (the server as the caller found it); otherwise
    // the record is read again (GoTo). False on a read fault (in LastError()).
    bool RestorePosition(const Position& position);

private:
    friend class Transaction;
    // The transaction ends: its records are in the tables (or not); the server drops what
    // it held for it, releases its locks and reads its current record again.
    void LeaveTransaction();

    core::Status Fail(core::Status st);
    // A move begins: the faults before it are no longer the caller's answer.
    void StartMove() { m_lastError = core::Status::Ok(); }
    bool FailMove(core::Status st) {
        (void)Fail(std::move(st));
        return false;
    }
    core::Status CheckWritable(bool needLock);
    const QByteArray& RecordBytes() const { return m_record; }
    void LoadBlank();
    core::Status Load(int64_t recNo, bool fresh);
    static core::Status NotOpenError();
    bool Visible();
    bool FilterAccepts();
    bool SeekVisible(int64_t start, int direction, bool* found);
    void StandAtEof();
    core::Status RefreshIfShared();
    // Another program may have written: the next reads go to the file again (a lock taken,
    // a write of this server). Every write calls it; mostly there is no pass to end.
    void EndTrust() {
        if (m_trusting) StopTrusting();
    }
    void StopTrusting();

    // Navigation in the active order. Natural order is the record number; an index order
    // drives these four when one is set. 0 means "no such record".
    int64_t OrderFirst();
    int64_t OrderLast();
    int64_t OrderNext(int64_t recNo);
    int64_t OrderPrev(int64_t recNo);

    // The one place where a changed or new record is written (memos first, then the
    // record), and where index upkeep is told of it. `locksGo`: the caller releases the
    // record's lock right after, so a shared append need not lock the new record.
    core::Status FlushRecord(bool locksGo = false);
    // Writes the memo texts of the current record (before the record itself).
    core::Status WriteMemos();
    // Shared: puts the new record into the file after its memos (`memos`: how they went).
    core::Status WriteAppended(core::Status memos, bool locksGo);
    // Index upkeep: called after a record's bytes are final on disk or in the append batch.
    core::Status IndexAppended(int64_t recNo, const QByteArray& record);
    core::Status IndexChanged(int64_t recNo, const QByteArray& before, const QByteArray& after);
    // Called after Pack and Zap rewrote the table: every order must be rebuilt.
    core::Status IndexRebuilt();
    // Opens the production bag "<table>.cdx" when it exists.
    core::Status OpenProductionBag();
    bool OrderActive() const;
    // The record of an order move; a failure goes to LastError() and ends the move.
    int64_t OrderResult(core::Result<int64_t> r);
    bool TakeOrderError() { return std::exchange(m_orderFailed, false); }

    core::Result<int> ResolveField(QStringView name);
    // Ok when `value` can go into field `pos`; a number's field text lands in `numberText`.
    core::Status CheckValue(int pos, const Value& value, char* numberText);
    // FieldPut for every case but the usual ones, with its checks and refusals.
    core::Status FieldPutChecked(int pos, const Value& value);
    Value DecodeField(int index);
    core::Status PutPending(int index, const QString& text);

    std::unique_ptr<DbfTable> m_table;
    QString m_alias;
    bool m_shared = true;
    bool m_readOnly = false;
    bool m_netErr = false;
    bool m_bagFailed = false;
    core::Status m_lastError;

    int64_t m_recNo = 1;
    bool m_eof = true;
    bool m_bof = true;
    QByteArray m_record;          // current record bytes (with FieldPut changes)
    QByteArray m_original;        // as read; for index upkeep
    bool m_dirty = false;
    bool m_appended = false;      // current record is new and not yet handed to the indexes
    bool m_ordersDeferred = false;  // inside PackAppending: the orders are rebuilt after it
    bool m_appendPending = false;  // shared: the new record is not in the file yet
    struct PendingMemo {
        int field;
        QByteArray data;
    };
    std::vector<PendingMemo> m_pendingMemos;

    std::set<int64_t> m_locks;
    bool m_fileLocked = false;

    std::shared_ptr<Expression> m_filter;

    std::unique_ptr<DbOrders> m_orders;  // null when the table has no bag
    struct NumberMemo;
    std::unique_ptr<NumberMemo> m_numberMemo;  // see FieldNumbers
    uint64_t m_writes = 0;  // records written, appended or removed by this server
    int m_readPasses = 0;
    bool m_trusting = false;  // inside a pass, and no lock or write since it began
    bool m_found = false;
    bool m_orderFailed = false;
    Transaction* m_tx = nullptr;  // the save this server writes for, if any
};

}  // namespace xbase
