// Moving through the controlling order, seeking, and keeping every tag exact on writes.
#include "platform/xbase/db_orders.h"
#include "platform/xbase/dbf_table.h"

namespace xbase {

// Moves through the controlling tag, seeks in it, and carries record changes into the tags of the
// bag. Moves and seeks share m_cursor and answer with a record number, 0 when there is none. Step
// trusts the cursor while it stands on the given record and otherwise finds the place again from
// the record's key. The writing methods change tags between BeginUpdate and EndUpdate, call
// AbortUpdate on a failure, and mark the cursor invalid before EndUpdate, so that the next Step
// takes the key route. KeyNo and RecNos walk with a cursor of their own.
core::Result<int64_t> DbOrders::First() {
    if (auto s = Order().Top(&m_cursor); !s.ok()) return s;
    return m_cursor.valid ? int64_t(m_cursor.record) : 0;
}

core::Result<int64_t> DbOrders::Last() {
    if (auto s = Order().Bottom(&m_cursor); !s.ok()) return s;
    return m_cursor.valid ? int64_t(m_cursor.record) : 0;
}

core::Result<int64_t> DbOrders::Next(int64_t recNo) { return Step(recNo, +1); }
core::Result<int64_t> DbOrders::Prev(int64_t recNo) { return Step(recNo, -1); }

// The neighbour of `recNo` in the order. The cursor is used when it stands on the record;
// otherwise the record's key says where it is (or would be, when a FOR condition left it
// out).
core::Result<int64_t> DbOrders::Step(int64_t recNo, int direction) {
    CdxOrder order = Order();
    const bool onRecord = m_cursor.valid && int64_t(m_cursor.record) == recNo;
    bool exact = onRecord;
    if (!onRecord) {
        auto bytes = RecordBytes(recNo);
        if (!bytes) return bytes.status();
        auto key = KeyOf(m_tags[size_t(m_current)], recNo, bytes->constData());
        if (!key) return key.status();
        if (auto s = order.Place(&m_cursor, *key, uint32_t(recNo)); !s.ok()) return s;
        // Key and record number must both agree: several records can share a key, and a record
        // that the FOR condition leaves out has no pair to stand on.
        exact = m_cursor.valid && m_cursor.key == *key && int64_t(m_cursor.record) == recNo;
        // Without the record itself, the cursor stands on the pair after it in storage.
        const bool storageForward = (direction > 0) != order.descending();
        // With keys A/1 and C/3 ascending, Next from an absent record 2 with key B lands on C/3,
        // which is already the answer; one more step would skip it. Prev goes on to the step below
        // and reaches A/1. In a descending order the roles swap, since storage stays ascending and
        // Prev is then the forward way.
        if (!exact && storageForward) return m_cursor.valid ? int64_t(m_cursor.record) : 0;
        // The place is past the last stored pair, so there is nothing to step back from. The
        // neighbour is that last pair itself, which a descending order calls its top and an
        // ascending one its bottom.
        if (!exact && !m_cursor.valid) {
            core::Status s = order.descending() ? order.Top(&m_cursor) : order.Bottom(&m_cursor);
            if (!s.ok()) return s;
            return m_cursor.valid ? int64_t(m_cursor.record) : 0;
        }
    }
    core::Status s = direction > 0 ? order.Next(&m_cursor) : order.Prev(&m_cursor);
    if (!s.ok()) return s;
    return m_cursor.valid ? int64_t(m_cursor.record) : 0;
}

core::Result<int64_t> DbOrders::Seek(const Value& value) {
    CdxOrder order = Order();
    const auto key = order.SeekKey(value);
    // The cursor keeps its buffers: a seek finds its place from the root anyway.
    m_cursor.valid = false;
    m_cursor.path.clear();
    if (!key) {
        // A value that gives no key for this tag finds nothing. The earlier key is dropped too, so
        // that CursorMatchesSeek does not compare with a seek that is over.
        m_sought = QByteArray();
        return 0;
    }
    m_sought = *key;
    // Required by the call but not passed on: the record returned may lie after the key, and
    // CursorMatchesSeek tells whether it is a true match.
    bool found = false;
    if (auto s = order.Seek(&m_cursor, *key, true, &found); !s.ok()) return s;
    return m_cursor.valid ? int64_t(m_cursor.record) : 0;
}

bool DbOrders::CursorMatchesSeek() const { return CdxOrder::Matches(m_cursor, m_sought); }

// Builds the error only; the caller has already seen that recNo lies outside the table. The page
// named is the last one on the cursor's path, or -1 when the path is empty.
core::Status DbOrders::KeyPastTable(int64_t recNo) const {
    const int64_t page = m_cursor.path.empty() ? -1 : int64_t(m_cursor.path.back().page);
    return CdxCorruption(fileName(), page,
                         QStringLiteral("tag %1 leads to record %2 of a table of %3 records")
                             .arg(name(m_current))
                             .arg(recNo)
                             .arg(m_table->recordCount()));
}

core::Result<int64_t> DbOrders::KeyCount() { return Order().KeyCount(); }

// Counts pairs from the top until the record turns up, so the cost grows with its place in the
// order. The first pair is number 1; 0 means that the record has no key here.
core::Result<int64_t> DbOrders::KeyNo(int64_t recNo) {
    CdxOrder order = Order();
    CdxCursor c;
    if (auto s = order.Top(&c); !s.ok()) return s;
    for (int64_t n = 1; c.valid; ++n) {
        if (int64_t(c.record) == recNo) return n;
        if (auto s = order.Next(&c); !s.ok()) return s;
    }
    return 0;
}

core::Result<std::vector<int64_t>> DbOrders::RecNos() {
    CdxOrder order = Order();
    CdxCursor c;
    if (auto s = order.Top(&c); !s.ok()) return s;
    std::vector<int64_t> out;
    while (c.valid) {
        out.push_back(int64_t(c.record));
        if (auto s = order.Next(&c); !s.ok()) return s;
    }
    return out;
}

// All tags are changed in one update: when the third tag fails, the insertions into the first two
// are given up with it and that tag's error is returned.
core::Status DbOrders::Appended(int64_t recNo, const QByteArray& record) {
    if (m_tags.empty()) return core::Status::Ok();
    if (auto s = m_bag->BeginUpdate(); !s.ok()) return s;
    for (const TagState& t : m_tags) {
        // A tag without a condition takes every record (most tags): nothing to evaluate.
        core::Result<bool> in = t.condition.isEmpty()
                                    ? core::Result<bool>(true)
                                    : InTag(t.condition, recNo, record.constData());
        core::Status s = in.status();
        // A valid builder makes the key straight from the record bytes in a stack buffer; other
        // tags go through KeyOf, which can fail and hands back a QByteArray.
        if (in.ok() && *in && t.builder.valid()) {
            uint8_t key[kCdxMaxKeyLength];
            t.builder.Build(record.constData(), key);
            s = t.tag->tree().Insert(key, uint32_t(recNo));
        } else if (in.ok() && *in) {
            auto key = KeyOf(t, recNo, record.constData());
            s = key ? t.tag->tree().Insert(reinterpret_cast<const uint8_t*>(key->constData()),
                                           uint32_t(recNo))
                    : key.status();
        }
        if (!s.ok()) {
            m_bag->AbortUpdate();
            return s;
        }
    }
    m_cursor.valid = false;
    return m_bag->EndUpdate();
}

// Works out the old and new key for all tags before BeginUpdate, so a condition or key expression
// that fails returns with no update to abort.
core::Status DbOrders::Changed(int64_t recNo, const QByteArray& before,
                               const QByteArray& after) {
    // What one tag has to do for the record. An empty optional means that the record was not in
    // the tag before, or is not in it now.
    struct Change {
        CdxTag* tag;
        std::optional<QByteArray> remove;
        std::optional<QByteArray> insert;
    };
    std::vector<Change> changes;
    for (const TagState& t : m_tags) {
        Change c{t.tag, std::nullopt, std::nullopt};
        for (const auto& [bytes, slot] : {std::pair{&before, &c.remove}, {&after, &c.insert}}) {
            auto in = InTag(t.condition, recNo, bytes->constData());
            if (!in) return in.status();
            if (!*in) continue;
            auto key = KeyOf(t, recNo, bytes->constData());
            if (!key) return key.status();
            *slot = std::move(*key);
        }
        // Equal sides need no work, whether both hold the same key or both are empty. A record
        // that starts to meet the FOR condition has only `insert`, one that stops meeting it only
        // `remove`.
        if (c.remove != c.insert) changes.push_back(std::move(c));
    }
    if (changes.empty()) return core::Status::Ok();  // no key moved: no lock, no write
    if (auto s = m_bag->BeginUpdate(); !s.ok()) return s;
    for (const Change& c : changes) {
        core::Status s = core::Status::Ok();
        if (c.remove) {
            s = c.tag->tree().Remove(reinterpret_cast<const uint8_t*>(c.remove->constData()),
                                     uint32_t(recNo));
            if (s.IsNotFound()) s = core::Status::Ok();  // the new key is put in all the same
        }
        if (s.ok() && c.insert) {
            s = c.tag->tree().Insert(reinterpret_cast<const uint8_t*>(c.insert->constData()),
                                     uint32_t(recNo));
        }
        if (!s.ok()) {
            m_bag->AbortUpdate();
            return s;
        }
    }
    m_cursor.valid = false;
    return m_bag->EndUpdate();
}

// For a record whose stored keys are uncertain: `formers` are byte images it may have been indexed
// under, `now` is the image that counts. Unlike Changed, it takes the update first and rewrites
// the pair even when no key differs.
core::Status DbOrders::Settle(int64_t recNo, const std::vector<QByteArray>& formers,
                              const QByteArray& now) {
    if (m_tags.empty()) return core::Status::Ok();
    if (auto s = m_bag->BeginUpdate(); !s.ok()) return s;
    auto keyIn = [&](const TagState& t, const QByteArray& record) -> core::Result<QByteArray> {
        // An image of the wrong length, such as an empty one, stands for no record. An empty key
        // means "no pair in this tag" throughout this method.
        if (record.size() != m_table->recordLength()) return QByteArray();
        auto in = InTag(t.condition, recNo, record.constData());
        if (!in) return in.status();
        if (!*in) return QByteArray();
        return KeyOf(t, recNo, record.constData());
    };
    core::Status s = core::Status::Ok();
    for (const TagState& t : m_tags) {
        std::vector<QByteArray> keys;
        auto wanted = keyIn(t, now);
        if (!wanted) {
            // Leaves the loop instead of returning, because the update is already open and must
            // reach AbortUpdate below.
            s = wanted.status();
            break;
        }
        // The wanted key is removed along with the former ones, so a pair that is already there
        // does not end up stored twice.
        keys.push_back(*wanted);
        for (const QByteArray& former : formers) {
            auto key = keyIn(t, former);
            if (!key) {
                s = key.status();
                break;
            }
            keys.push_back(*key);
        }
        if (!s.ok()) break;
        // Every copy of every pair the record may have left goes, then its key goes in once.
        for (const QByteArray& key : keys) {
            if (key.isEmpty()) continue;
            // Remove is repeated until it reports NotFound: with two copies the third call ends
            // the loop, and that status is then turned into Ok. The limit keeps the loop finite.
            for (int guard = 0; guard < 64 && s.ok(); ++guard) {
                s = t.tag->tree().Remove(reinterpret_cast<const uint8_t*>(key.constData()),
                                         uint32_t(recNo));
            }
            if (s.IsNotFound()) s = core::Status::Ok();
            if (!s.ok()) break;
        }
        if (s.ok() && !wanted->isEmpty()) {
            s = t.tag->tree().Insert(reinterpret_cast<const uint8_t*>(wanted->constData()),
                                     uint32_t(recNo));
        }
        if (!s.ok()) break;
    }
    if (!s.ok()) {
        m_bag->AbortUpdate();
        return s;
    }
    m_cursor.valid = false;
    return m_bag->EndUpdate();
}

}  // namespace xbase
