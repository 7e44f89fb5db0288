#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/cdx_bag.h"
#include "platform/xbase/cdx_key_builder.h"
#include "platform/xbase/cdx_order.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/value.h"

// The orders of one open table: its production bag ("<table>.CDX"), each tag's compiled key
// and FOR expressions, the controlling order and a cursor in it. DbServer drives it: moves
// ask for the first, last, next and previous record in the order; writes report appended
// and changed records so every tag stays exact.
namespace xbase {

class DbfTable;

class DbOrders {
public:
    // Opens the bag at `cdxPath` for `table`; compiles every tag's expressions and decides
    // each tag's key type from its key's value on a blank record.
    static core::Result<std::unique_ptr<DbOrders>> Open(DbfTable* table, const QString& cdxPath,
                                                        bool shared);
    // A new, empty bag at `cdxPath` (replacing what was there).
    static core::Result<std::unique_ptr<DbOrders>> Create(DbfTable* table,
                                                          const QString& cdxPath, bool shared);
    // Leaves the memory of its builds to the next server that builds.
    ~DbOrders();
    DbOrders(const DbOrders&) = delete;
    DbOrders& operator=(const DbOrders&) = delete;

    const QString& fileName() const { return m_bag->fileName(); }
    int count() const { return int(m_tags.size()); }
    QString name(int i) const { return m_tags[size_t(i)].tag->name(); }
    // Index of the tag called `name` (any case, cut to 10 characters), or -1.
    int Find(QStringView name) const;

    // The controlling order: -1 for record order.
    int current() const { return m_current; }
    void SetCurrent(int i);
    QString currentKeyExpr() const;

    // Creates or replaces tag `name` with key `keyExpr` over every record of the table.
    core::Result<int> CreateTag(const QString& name, const QString& keyExpr);
    // Builds every tag again from its stored expressions (also on a damaged file).
    // Refused (kLocked, with a message) while another server or program has the table open.
    core::Status Rebuild();

    // Record numbers in the controlling order; 0 for none (past the end).
    core::Result<int64_t> First();
    core::Result<int64_t> Last();
    core::Result<int64_t> Next(int64_t recNo);
    core::Result<int64_t> Prev(int64_t recNo);
    // Stands on the first key in the order that begins with `value` (soft: or comes after
    // it). 0 when there is none (a value of the wrong type finds nothing).
    core::Result<int64_t> Seek(const Value& value);
    // Whether the cursor's key begins with what the last Seek sought.
    bool CursorMatchesSeek() const;
    // The fault of the controlling order's key that led to `recNo`, a record the table does
    // not have: the bag is damaged there (a Corruption naming it and the cursor's page).
    core::Status KeyPastTable(int64_t recNo) const;
    // Keys in the controlling order, and the place (1-based) of `recNo` in it (0: not there).
    core::Result<int64_t> KeyCount();
    core::Result<int64_t> KeyNo(int64_t recNo);
    // Keys of tag `i`, and the records its condition admits, one pair per tag.
    core::Result<std::vector<std::pair<int64_t, int64_t>>> Counts();
    // Each tag's keys against the keys its records give now (see DbServer::OrderCheck).
    struct Check {
        int64_t keys = 0;
        int64_t records = 0;
        int64_t mismatched = 0;
        int64_t missing = 0;
    };
    core::Result<std::vector<Check>> CheckKeys();
    // Every record number in the controlling order, walking the keys only.
    core::Result<std::vector<int64_t>> RecNos();

    // Upkeep after the record's bytes were written.
    core::Status Appended(int64_t recNo, const QByteArray& record);
    core::Status Changed(int64_t recNo, const QByteArray& before, const QByteArray& after);
    // Makes every tag hold exactly the key `now` gives record `recNo` (none when `now` is
    // empty or its condition leaves it out), whatever keys of `formers` (the record as it
    // may have stood) the tags hold for it: a journal applied again, or cut short between a
    // record and its keys, leaves each key once and right.
    core::Status Settle(int64_t recNo, const std::vector<QByteArray>& formers,
                        const QByteArray& now);
    core::Status Flush() { return m_bag->Flush(); }
    // See CdxBag::BeginTrust.
    void BeginTrust() { m_bag->BeginTrust(); }
    void EndTrust() { m_bag->EndTrust(); }

private:
    struct TagState {
        CdxTag* tag = nullptr;
        Expression key;
        CdxKeyBuilder builder;  // the key without the evaluator, for the common shapes
        Expression condition;   // empty: every record
    };

    DbOrders(DbfTable* table, std::unique_ptr<CdxBag> bag);
    core::Status Bind();
    core::Status Compile(CdxTag* tag, TagState* out);
    core::Result<QByteArray> KeyOf(const Expression& key, CdxKeyType type, int keyLength,
                                   int64_t recNo, const char* record);
    core::Result<QByteArray> KeyOf(const TagState& t, int64_t recNo, const char* record);
    core::Result<bool> InTag(const Expression& condition, int64_t recNo, const char* record);
    core::Result<QByteArray> RecordBytes(int64_t recNo);
    // Keys of every record (meeting `condition`), sorted, into `entries` (its former
    // contents dropped); through `builder` when it is valid.
    core::Status CollectKeys(const Expression& key, const CdxKeyBuilder& builder,
                             const Expression& condition, CdxKeyType type, int keyLength,
                             CdxKeyList* entries);
    // Key lists of former builds lend their memory to the next: a reindex after the first
    // writes its keys, ranks and sort passes into pages it touched before.
    CdxKeyList TakeList();
    void GiveBack(CdxKeyList&& list);
    // Takes, once, the build memory a closed server left.
    void TakeSpares();
    core::Result<int64_t> Step(int64_t recNo, int direction);
    CdxOrder Order() { return CdxOrder(m_bag.get(), m_tags[size_t(m_current)].tag); }

    DbfTable* m_table;
    std::unique_ptr<CdxBag> m_bag;
    std::vector<TagState> m_tags;
    int m_current = -1;
    CdxCursor m_cursor;
    QByteArray m_sought;
    std::vector<CdxKeyList> m_spareLists;  // build memory, one list per tag last built
    CdxSortRoom m_sortRoom;
    bool m_tookSpares = false;
};

}  // namespace xbase
