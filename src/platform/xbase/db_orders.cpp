/*
 * Ties the tags of an index bag to one table: it compiles their key and FOR expressions against
 * the table's fields, computes keys from raw record bytes and builds whole tags from a pass over
 * the records. Open, CreateTag and Rebuild call Bind, which compiles every tag anew and resets the
 * cursor. CreateTag and Rebuild both go through CollectKeys, which fills and sorts a list of keys
 * and record numbers before the bag takes it. The memory of those lists is kept between builds,
 * and passes through one process-wide, locked store from a destroyed DbOrders to the next that
 * builds.
 */
#include "platform/xbase/db_orders.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/field_codec.h"

namespace xbase {
namespace {

// Field names of the table, for compiling key and FOR expressions.
class TableBinder final : public Binder {
public:
    explicit TableBinder(const DbfTable* table) : m_table(table) {}
    std::optional<FieldRef> Resolve(QStringView alias, QStringView field) const override {
        if (!alias.isEmpty()) {
            // An alias must equal the file name without its directory and cut at the first dot:
            // for "data/cust.dbf" only "cust" resolves, in any case.
            const QString base = m_table->fileName().section(QLatin1Char('/'), -1)
                                     .section(QLatin1Char('.'), 0, 0);
            if (alias.compare(base, Qt::CaseInsensitive) != 0) return std::nullopt;
        }
        const auto& fields = m_table->fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (field.compare(fields[i].name, Qt::CaseInsensitive) == 0) {
                // The index is what RecordContext::FieldValue later uses to look the field up, so
                // a compiled expression holds only for the field list it was compiled against.
                return FieldRef{0, int(i)};
            }
        }
        return std::nullopt;
    }

private:
    const DbfTable* m_table;
};

// The values of one record's bytes.
class RecordContext final : public EvalContext {
public:
    // Borrows the record bytes without copying them; they must outlive the evaluation.
    RecordContext(DbfTable* table, int64_t recNo, const char* record)
        : m_table(table), m_recNo(recNo), m_record(record) {}
    Value FieldValue(FieldRef ref) override {
        const DbfField& f = m_table->fields()[size_t(ref.field)];
        const char* p = m_record + f.offset;
        switch (f.type) {
            case 'N': return ReadNumberField(p, f.length);
            case 'L': return ReadLogicField(*p);
            case 'D': return ReadDateField(p);
            case 'M': {
                const uint32_t block = ReadMemoBlock(p, f.length);
                // Block 0 or a table without a memo file gives empty text, and so does a block
                // that cannot be read, so the evaluation goes on.
                if (block == 0 || !m_table->memo()) return QString();
                auto data = m_table->memo()->Read(block);
                return data.ok() ? core::FromCp1252(*data) : QString();
            }
            // Other types are read as text over the full declared length of the field.
            default: return core::FromCp1252(p, f.length);
        }
    }
    int64_t RecNo(int) override { return m_recNo; }
    // The deletion mark is the record's first byte, and field offsets count from that same byte.
    bool Deleted(int) override { return m_record[0] == '*'; }

private:
    DbfTable* m_table;
    int64_t m_recNo;
    const char* m_record;
};

// Build memory a closed server left for the next one to build with: the lists and sort room
// of its last build, while no other server holds them.
struct SpareBuildMemory {
    std::mutex mutex;
    std::vector<CdxKeyList> lists;
    CdxSortRoom room;
    bool hasRoom = false;
};

SpareBuildMemory& Spares() {
    // A function-local static is set up once even when two threads come first together. As it is
    // never destroyed, a DbOrders that dies during program exit can still lock it.
    static SpareBuildMemory* spares = new SpareBuildMemory;  // never destroyed: see buffer_pool
    return *spares;
}

// Lists beyond this many bytes are freed at close rather than kept for the next server.
constexpr size_t kSpareListLimit = 64 * 1024 * 1024;

// Counts capacity, not size, because lists given back are empty yet still hold their memory.
size_t ListBytes(const CdxKeyList& list) {
    return list.keys.capacity() + list.records.capacity() * sizeof(uint32_t);
}

}  // namespace

DbOrders::DbOrders(DbfTable* table, std::unique_ptr<CdxBag> bag)
    : m_table(table), m_bag(std::move(bag)) {}

DbOrders::~DbOrders() {
    if (m_spareLists.empty() && m_sortRoom.ranked.capacity() == 0) return;
    SpareBuildMemory& spares = Spares();
    std::lock_guard<std::mutex> lock(spares.mutex);
    size_t bytes = 0;
    for (const CdxKeyList& list : spares.lists) bytes += ListBytes(list);
    for (CdxKeyList& list : m_spareLists) {
        // The limit covers the whole store, lists of earlier servers included. With 50 MiB there
        // already, a 20 MiB list would make 70, so the loop stops and the remaining lists are
        // freed with this object.
        if (bytes + ListBytes(list) > kSpareListLimit) break;
        bytes += ListBytes(list);
        spares.lists.push_back(std::move(list));
    }
    // The store has a place for one sort room only; it is measured on its own, apart from the
    // lists.
    if (!spares.hasRoom && m_sortRoom.ranked.capacity() * sizeof(uint64_t) <= kSpareListLimit) {
        spares.room = std::move(m_sortRoom);
        spares.hasRoom = true;
    }
}

void DbOrders::TakeSpares() {
    // Only the first build of each object looks in the store. Later ones work with their own
    // lists, so memory left in the meantime stays for a server that has not built yet.
    if (m_tookSpares) return;
    m_tookSpares = true;
    SpareBuildMemory& spares = Spares();
    std::lock_guard<std::mutex> lock(spares.mutex);
    while (!spares.lists.empty()) {
        m_spareLists.push_back(std::move(spares.lists.back()));
        spares.lists.pop_back();
    }
    if (spares.hasRoom) {
        m_sortRoom = std::move(spares.room);
        // A moved-from object has no state to rely on, so the store gets a fresh one.
        spares.room = CdxSortRoom();
        spares.hasRoom = false;
    }
}

core::Result<std::unique_ptr<DbOrders>> DbOrders::Open(DbfTable* table, const QString& cdxPath,
                                                       bool shared) {
    auto file = core::OpenPosixFile(cdxPath, table->readOnly() ? core::OpenMode::kReadOnly
                                                               : core::OpenMode::kReadWrite);
    if (!file) return file.status();
    auto bag = CdxBag::Open(std::move(*file), shared);
    if (!bag) return bag.status();
    std::unique_ptr<DbOrders> orders(new DbOrders(table, std::move(*bag)));
    // One tag whose expressions do not compile fails the whole open, and the error names that tag.
    if (auto s = orders->Bind(); !s.ok()) return s;
    return orders;
}

core::Result<std::unique_ptr<DbOrders>> DbOrders::Create(DbfTable* table,
                                                         const QString& cdxPath, bool shared) {
    auto file = core::OpenPosixFile(cdxPath, core::OpenMode::kCreate);
    if (!file) return file.status();
    auto bag = CdxBag::Create(std::move(*file), shared);
    if (!bag) return bag.status();
    // Bind is not needed here: a new bag has no tags, which is what the empty m_tags already says.
    return std::unique_ptr<DbOrders>(new DbOrders(table, std::move(*bag)));
}

core::Status DbOrders::Compile(CdxTag* tag, TagState* out) {
    const TableBinder binder(m_table);
    // A bag can hold many tags, so each error is given the file and tag name; whatever its kind
    // was, it becomes an InvalidArgument.
    auto fail = [&](const core::Status& s) {
        return core::Status::InvalidArgument(QStringLiteral("%1: tag %2: %3")
                                                 .arg(fileName(), tag->name(), s.message()));
    };
    auto key = Expression::Compile(tag->keyExpr(), &binder);
    if (!key) return fail(key.status());
    out->tag = tag;
    out->key = std::move(*key);
    if (tag->hasFor()) {
        auto cond = Expression::Compile(tag->forExpr(), &binder);
        if (!cond) return fail(cond.status());
        out->condition = std::move(*cond);
    }
    // The file does not say whether keys are text, numbers or dates: a blank record's key
    // tells.
    const QByteArray blank(m_table->recordLength(), ' ');
    RecordContext ctx(m_table, 0, blank.constData());
    auto value = out->key.Evaluate(ctx);
    if (!value) return fail(value.status());
    CdxKeyType type;
    // Required by CdxKeyShape but not used afterwards: for a stored tag the length in the file,
    // tag->keyLength(), is the one that counts.
    int length = 0;
    if (auto s = CdxKeyShape(*value, &type, &length); !s.ok()) return fail(s);
    tag->SetKeyType(type);
    // Needs the type found just above. For a key it cannot handle the builder is not valid(), and
    // callers then fall back to evaluating out->key.
    out->builder = CdxKeyBuilder::Compile(out->key, m_table->fields(), type, tag->keyLength());
    return core::Status::Ok();
}

core::Status DbOrders::Bind() {
    // The controlling order is carried over by name, since its index may differ in the new list.
    // The name has to be read before m_tags is cleared; when no tag has it any longer, Find gives
    // -1, which is record order.
    const QString currentName = m_current >= 0 ? name(m_current) : QString();
    m_tags.clear();
    m_cursor = CdxCursor();
    for (int i = 0; i < m_bag->tagCount(); ++i) {
        TagState t;
        if (auto s = Compile(m_bag->tag(i), &t); !s.ok()) return s;
        m_tags.push_back(std::move(t));
    }
    m_current = currentName.isEmpty() ? -1 : Find(currentName);
    return core::Status::Ok();
}

int DbOrders::Find(QStringView tagName) const { return m_bag->FindTag(tagName); }

void DbOrders::SetCurrent(int i) {
    // An index out of range selects record order instead of failing. The cursor is dropped in
    // either case, because its position belongs to the former tag.
    m_current = i >= 0 && i < count() ? i : -1;
    m_cursor = CdxCursor();
}

QString DbOrders::currentKeyExpr() const {
    return m_current >= 0 ? m_tags[size_t(m_current)].tag->keyExpr() : QString();
}

core::Result<QByteArray> DbOrders::KeyOf(const Expression& key, CdxKeyType type, int keyLength,
                                         int64_t recNo, const char* record) {
    RecordContext ctx(m_table, recNo, record);
    auto value = key.Evaluate(ctx);
    if (!value) return value.status().WithContext(fileName());
    return CdxKeyOf(*value, type, keyLength);
}

core::Result<QByteArray> DbOrders::KeyOf(const TagState& t, int64_t recNo,
                                         const char* record) {
    // Either route has to give the same bytes for the same record, or keys built one way would not
    // match keys built the other.
    if (!t.builder.valid()) {
        return KeyOf(t.key, t.tag->keyType(), t.tag->keyLength(), recNo, record);
    }
    // Starts uninitialized, so the builder must write all keyLength bytes.
    QByteArray key(t.tag->keyLength(), Qt::Uninitialized);
    t.builder.Build(record, reinterpret_cast<uint8_t*>(key.data()));
    return key;
}

core::Result<bool> DbOrders::InTag(const Expression& condition, int64_t recNo,
                                   const char* record) {
    if (condition.isEmpty()) return true;
    RecordContext ctx(m_table, recNo, record);
    auto value = condition.Evaluate(ctx);
    if (!value) return value.status().WithContext(fileName());
    return value->logic();
}

core::Result<QByteArray> DbOrders::RecordBytes(int64_t recNo) {
    QByteArray bytes(m_table->recordLength(), ' ');
    if (auto s = m_table->ReadRecord(recNo, bytes.data(), false); !s.ok()) return s;
    return bytes;
}

CdxKeyList DbOrders::TakeList() {
    TakeSpares();
    if (m_spareLists.empty()) return CdxKeyList();
    // Lists are taken from the back, last in first out; Rebuild relies on this when it gives its
    // lists back.
    CdxKeyList list = std::move(m_spareLists.back());
    m_spareLists.pop_back();
    return list;
}

void DbOrders::GiveBack(CdxKeyList&& list) {
    // Only the contents go; the capacity stays for the next build.
    list.keys.clear();
    list.records.clear();
    m_spareLists.push_back(std::move(list));
}

core::Status DbOrders::CollectKeys(const Expression& key, const CdxKeyBuilder& builder,
                                   const Expression& condition, CdxKeyType type, int keyLength,
                                   CdxKeyList* entries) {
    entries->keyLength = keyLength;
    const int64_t n = m_table->recordCount();
    const size_t len = size_t(keyLength);
    // Keys go straight into their place in the list, sized for every record and cut after;
    // the list's memory is a former build's, and nothing in it is read before it is written.
    entries->keys.resize(size_t(n) * len);
    entries->records.resize(size_t(n));
    size_t kept = 0;
    const int64_t recordLength = m_table->recordLength();
    core::Status st = m_table->ForEachRun([&](int64_t first, const char* records, int64_t count) {
        // The list has room for n keys, and kept never exceeds n, so the subtraction cannot wrap.
        // With n = 100 and 90 kept, a run of 16 exceeds the 10 places left and stops the build
        // before anything is written past the end.
        if (size_t(count) > size_t(n) - kept) {
            return core::Status::Corruption(fileName() +
                                            QStringLiteral(": more records than counted"))
                .With({.fault = core::Fault::kDamagedTable, .file = fileName()});
        }
        // Both pointers start at the first free place, which lags behind the record number once a
        // condition has left records out.
        uint8_t* out = entries->keys.data() + kept * len;
        uint32_t* recOut = entries->records.data() + kept;
        if (builder.valid() && condition.isEmpty()) {  // the common case, in tight loops
            builder.BuildRun(records, recordLength, count, out);
            for (int64_t i = 0; i < count; ++i) recOut[i] = uint32_t(first + i);
            kept += size_t(count);
            return core::Status::Ok();
        }
        for (int64_t i = 0; i < count; ++i) {
            const int64_t rec = first + i;
            const char* record = records + i * recordLength;
            if (!condition.isEmpty()) {
                auto in = InTag(condition, rec, record);
                if (!in) return in.status();
                // A record left out moves neither pointer, so the kept keys stay without gaps.
                if (!*in) continue;
            }
            if (builder.valid()) {
                builder.Build(record, out);
            } else {
                auto k = KeyOf(key, type, keyLength, rec, record);
                if (!k) return k.status();
                std::memcpy(out, k->constData(), len);
            }
            out += len;
            *recOut++ = uint32_t(rec);
            ++kept;
        }
        return core::Status::Ok();
    });
    if (!st.ok()) return st;
    // Cuts off the unused places before sorting, or their old bytes would be sorted in as keys.
    // With 1000 records, 300 admitted and 10-byte keys, 300 record numbers and 3000 key bytes
    // remain.
    entries->records.resize(kept);
    entries->keys.resize(entries->records.size() * len);
    entries->Sort(&m_sortRoom, true);  // the records came in order
    return core::Status::Ok();
}

core::Result<int> DbOrders::CreateTag(const QString& tagName, const QString& keyExpr) {
    const TableBinder binder(m_table);
    auto key = Expression::Compile(keyExpr, &binder);
    if (!key) return key.status();
    const QByteArray blank(m_table->recordLength(), ' ');
    RecordContext ctx(m_table, 0, blank.constData());
    auto value = key->Evaluate(ctx);
    if (!value) return value.status();
    CdxTagSpec spec;
    spec.name = tagName;
    spec.keyExpr = keyExpr;
    // There is no stored tag to ask here, so the key's length as well as its type comes from its
    // value on a blank record.
    if (auto s = CdxKeyShape(*value, &spec.type, &spec.keyLength); !s.ok()) return s;
    const auto builder = CdxKeyBuilder::Compile(*key, m_table->fields(), spec.type,
                                                spec.keyLength);
    CdxKeyList entries = TakeList();
    // Wrapped in a lambda so that the list is given back on success and on each failure alike.
    core::Result<int> added = [&]() -> core::Result<int> {
        if (auto s = CollectKeys(*key, builder, Expression(), spec.type, spec.keyLength,
                                 &entries);
            !s.ok()) {
            return s;
        }
        // The update begins only after the keys are collected, so an error while reading records
        // leaves the bag untouched. From here a failed AddTag must be aborted, and a successful
        // one is closed by EndUpdate below.
        if (auto s = m_bag->BeginUpdate(); !s.ok()) return s;
        auto tag = m_bag->AddTag(spec, entries);
        if (!tag) m_bag->AbortUpdate();
        return tag;
    }();
    GiveBack(std::move(entries));
    if (!added) return added.status();
    if (auto s = m_bag->EndUpdate(); !s.ok()) return s;
    if (auto s = Bind(); !s.ok()) return s;
    // The index is looked up after Bind, which has just renumbered the tags.
    return Find(tagName);
}

core::Status DbOrders::Rebuild() {
    std::vector<std::pair<CdxTagSpec, CdxKeyList>> specs;
    core::Status s = [&] {
        for (const TagState& t : m_tags) {
            // Copies all that describes the tag, since the bag is about to be written anew from
            // these specs.
            CdxTagSpec spec{t.tag->name(),    t.tag->keyExpr(),   t.tag->forExpr(),
                            t.tag->keyType(), t.tag->keyLength(), t.tag->descending()};
            specs.emplace_back(std::move(spec), TakeList());
            // This reference holds only within the one pass of the loop: the next emplace_back may
            // move the elements of specs.
            const CdxTagSpec& added = specs.back().first;
            if (auto st = CollectKeys(t.key, t.builder, t.condition, added.type,
                                      added.keyLength, &specs.back().second);
                !st.ok()) {
                return st;
            }
        }
        // Only the one user of the table may rebuild its bag.
        if (auto st = m_bag->TakeSole(); !st.ok()) return st;
        core::Status rebuilt = m_bag->Rebuild(specs);
        m_bag->ReleaseSole();
        return rebuilt;
    }();
    // In reverse, so that each tag takes back the list it had, already of its size.
    for (auto it = specs.rbegin(); it != specs.rend(); ++it) GiveBack(std::move(it->second));
    if (!s.ok()) return s;
    return Bind();
}

}  // namespace xbase
