#include "platform/xbase/cdx_order.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/codepage.h"
#include "platform/xbase/cdx_key.h"

namespace xbase {

core::Status CdxOrder::Top(CdxCursor* c) {
    return m_bag->Read([&] {
        return descending() ? m_tag->tree().Last(c) : m_tag->tree().First(c);
    });
}

core::Status CdxOrder::Bottom(CdxCursor* c) {
    return m_bag->Read([&] {
        return descending() ? m_tag->tree().First(c) : m_tag->tree().Last(c);
    });
}

core::Status CdxOrder::Next(CdxCursor* c) { return Step(c, !descending()); }
core::Status CdxOrder::Prev(CdxCursor* c) { return Step(c, descending()); }

core::Status CdxOrder::Step(CdxCursor* c, bool forward) {
    // A rerun (under the lock, or at an end) finds the cursor's place again from its pair:
    // a step that failed on a page not cached left the pair as it was.
    // The tag's tree is asked for on each run: reloading the bag makes it anew.
    // Each rerun starts from the pair the walk stood on, not from one a run before it met on
    // the way (which would let a damaged tree send the walk round in a loop).
    struct Walk {
        CdxTag* tag;
        CdxCursor* c;
        bool forward;
        bool rerun = false;
        uint64_t generation;
        uint32_t record;
        uint8_t key[kCdxMaxKeyLength];
    } w{m_tag, c, forward, false, c->generation, c->record, {}};
    if (!c->valid) return core::Status::Ok();
    const size_t keyBytes = size_t(std::min<qsizetype>(c->key.size(), kCdxMaxKeyLength));
    std::memcpy(w.key, c->key.constData(), keyBytes);
    auto op = [&w, keyBytes]() -> core::Status {
        CdxTree& tree = w.tag->tree();
        if (std::exchange(w.rerun, true)) {
            std::memcpy(w.c->key.data(), w.key, keyBytes);
            w.c->record = w.record;
            tree.Relocate(w.c, w.generation);
        }
        return w.forward ? tree.Next(w.c) : tree.Prev(w.c);
    };
    // A step trusts the pages read for the walk so far; at an end of the order it looks
    // whether others added keys before saying there are no more.
    if (auto s = m_bag->Read(op, true); !s.ok() || c->valid) return s;
    return m_bag->Read(op);
}

core::Status CdxOrder::Place(CdxCursor* c, const QByteArray& key, uint32_t record) {
    return m_bag->Read([&] { return m_tag->tree().SeekPair(c, key, record); });
}

bool CdxOrder::Matches(const CdxCursor& c, const QByteArray& prefix) {
    return c.valid && c.key.startsWith(prefix);
}

core::Status CdxOrder::Seek(CdxCursor* c, const QByteArray& prefix, bool soft, bool* found) {
    const QByteArray p = prefix.left(m_tag->keyLength());
    core::Status s = m_bag->Read([&]() -> core::Status {
        CdxTree& tree = m_tag->tree();
        if (!descending()) return tree.SeekPrefix(c, p, false);
        // The greatest key that begins with the prefix, or the next one downwards.
        if (auto st = tree.SeekPrefix(c, p, true); !st.ok()) return st;
        return c->valid ? tree.Prev(c) : tree.Last(c);
    });
    if (!s.ok()) return s;
    *found = Matches(*c, p);
    if (!*found && !soft) c->valid = false;
    return core::Status::Ok();
}

core::Result<int64_t> CdxOrder::KeyCount() {
    int64_t n = 0;
    core::Status s = m_bag->Read([&]() -> core::Status {
        n = 0;
        CdxCursor c;
        if (auto st = m_tag->tree().First(&c); !st.ok()) return st;
        while (c.valid) {
            ++n;
            if (auto st = m_tag->tree().Next(&c); !st.ok()) return st;
        }
        return core::Status::Ok();
    });
    if (!s.ok()) return s;
    return n;
}

std::optional<QByteArray> CdxOrder::SeekKey(const Value& value) const {
    switch (m_tag->keyType()) {
    case CdxKeyType::kCharacter:
        if (!value.isString()) return std::nullopt;
        return core::ToCp1252(value.string()).left(m_tag->keyLength());
    case CdxKeyType::kNumeric:
        if (!value.isNumber()) return std::nullopt;
        return CdxNumberKey(value.number());
    case CdxKeyType::kDate:
        if (value.isDate()) return CdxDateKey(value.date());
        if (value.isNumber()) return CdxNumberKey(value.number());
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace xbase
