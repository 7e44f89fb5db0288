#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>

#include "platform/core/status.h"
#include "platform/xbase/cdx_bag.h"
#include "platform/xbase/value.h"

// A tag seen in its logical order: a descending tag is stored ascending and walked
// backwards, so its equal keys come in descending record order. Every call goes through the
// bag's Read, so shared bags are checked for other writers first.
namespace xbase {

class CdxOrder {
public:
    CdxOrder(CdxBag* bag, CdxTag* tag) : m_bag(bag), m_tag(tag) {}

    CdxTag* tag() const { return m_tag; }
    bool descending() const { return m_tag->descending(); }

    core::Status Top(CdxCursor* c);
    core::Status Bottom(CdxCursor* c);
    // One step in the order; the cursor becomes invalid past either end. A step goes on in
    // the pages this walk has read (other processes' changes show from the next Top, Bottom,
    // Seek or Place on, or when the step needs a page not read yet, or at an end).
    core::Status Next(CdxCursor* c);
    core::Status Prev(CdxCursor* c);
    // Places the cursor on (key, record), or on the next pair in physical order when the tag
    // does not hold it.
    core::Status Place(CdxCursor* c, const QByteArray& key, uint32_t record);

    // Seeks `prefix` (a whole key, or the first bytes of a character key): the first key in
    // the order that begins with it, *found = true. Otherwise, with `soft`, the first key that
    // comes after it in the order, else an invalid cursor (EOF).
    core::Status Seek(CdxCursor* c, const QByteArray& prefix, bool soft, bool* found);

    // Keys in the tag (walks the leaves).
    core::Result<int64_t> KeyCount();

    // The bytes to seek for `value` on this tag: text for a character tag (cut to the key
    // length, never padded), 8 bytes for numbers and dates. Nothing when the value's type
    // cannot match the tag's keys (such a seek finds nothing).
    std::optional<QByteArray> SeekKey(const Value& value) const;

    // Whether the cursor's key begins with `prefix`.
    static bool Matches(const CdxCursor& c, const QByteArray& prefix);

private:
    // One step in physical order (forward: ascending).
    core::Status Step(CdxCursor* c, bool forward);

    CdxBag* m_bag;
    CdxTag* m_tag;
};

}  // namespace xbase
