#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QByteArray>

#include "platform/core/function_ref.h"
#include "platform/core/status.h"
#include "platform/xbase/build_memory.h"
#include "platform/xbase/cdx_pager.h"

// The B-tree of one tag (or of the bag's tag directory), kept in physical (ascending) order
// of (key bytes, record number). Interior entries carry the greatest pair of their child.
namespace xbase {

// A place in a tree: the path from the root to a leaf entry. A cursor that is not valid is
// off either end. It remembers its pair so that it can find its place again after the tree
// changed.
struct CdxCursor {
    struct Step {
        uint32_t page = 0;
        int index = 0;
    };
    std::vector<Step> path;
    bool valid = false;
    uint64_t generation = 0;
    QByteArray key;
    uint32_t record = 0;
    // The pages have not changed since the cursor stood on its pair, so finding its place
    // again must find that very pair: missing it means the tree's pages lead elsewhere.
    bool mustFind = false;
};

// Room a key sort works in. Whoever sorts many lists (a server's builds) keeps one, so a
// sort after the first takes no fresh memory; its contents mean nothing between sorts.
struct CdxSortRoom {
    // Two words sorted as one number, high first (key bytes and a record number or index).
    struct Pair {
        uint64_t high;
        uint64_t low;
    };
    BuildVector<uint64_t> ranked, rankedScratch;  // ranks above record numbers
    BuildVector<Pair> pairs, pairsScratch;        // up to 12 key bytes, or a key's head
    BuildVector<uint32_t> counts;                 // the radix passes' counters
    BuildVector<uint8_t> keys;                    // keys in their new order
    BuildVector<uint32_t> records;                // records in their new order
};

// Keys and records for a bulk build, held flat so that 100,000 keys are two allocations,
// taken without zero-filling (build_memory.h).
struct CdxKeyList {
    int keyLength = 0;
    BuildVector<uint8_t> keys;  // size() × keyLength bytes
    BuildVector<uint32_t> records;

    size_t size() const { return records.size(); }
    const uint8_t* key(size_t i) const { return keys.data() + i * size_t(keyLength); }
    // REQUIRES: `key` has keyLength bytes.
    void Add(const uint8_t* key, uint32_t record);
    void Add(const QByteArray& key, uint32_t record) {
        Add(reinterpret_cast<const uint8_t*>(key.constData()), record);
    }
    // Orders the pairs by key bytes, then record number, working in `room`. `recordsAscend`:
    // the caller made the list in record order (a build's collection of the records), so
    // the records need not be looked over for it.
    void Sort(CdxSortRoom* room, bool recordsAscend = false);
    void Sort() {
        CdxSortRoom room;
        Sort(&room);
    }
};

class CdxTree {
public:
    // `root` is the tag header's root field; splits and merges of the root change it and call
    // `rootChanged`.
    CdxTree(CdxPager* pager, uint32_t* root, int keyLength, uint8_t pad,
            std::function<void()> rootChanged);

    int keyLength() const { return m_keyLength; }

    // Adds the pair. REQUIRES: key has keyLength bytes.
    core::Status Insert(const uint8_t* key, uint32_t record);
    // Removes the pair; NotFound when the tree does not hold it.
    core::Status Remove(const uint8_t* key, uint32_t record);

    core::Status First(CdxCursor* c);
    core::Status Last(CdxCursor* c);
    // Steps a valid cursor; it becomes invalid past the end.
    core::Status Next(CdxCursor* c);
    core::Status Prev(CdxCursor* c);
    // Makes the next step find the cursor's place again from its pair (key, record), which
    // stood in the tree when the pages were at `generation`: the path may have been left
    // half moved by a step that failed.
    void Relocate(CdxCursor* c, uint64_t generation) const;
    // The generation of the pages as this tree reads them now.
    uint64_t generation() const;
    // The first pair whose key, cut to prefix.size() bytes, is >= prefix (`after`: > prefix).
    core::Status SeekPrefix(CdxCursor* c, const QByteArray& prefix, bool after);
    // The first pair >= (key, record).
    core::Status SeekPair(CdxCursor* c, const QByteArray& key, uint32_t record);

    // Builds a fresh tree from `entries` (sorted by key, then record) on new pages, packing
    // leaves full, and makes it the root. The old pages are not freed (see FreeAll).
    core::Status Build(const CdxKeyList& entries);
    // Returns every page of the tree to the free list; leaves the tree without a root.
    core::Status FreeAll();
    // Creates an empty root leaf.
    core::Status CreateEmpty();

private:
    using Less = core::FunctionRef<bool(const uint8_t* key, uint32_t rec)>;

    core::Result<CdxNode*> Load(uint32_t page);
    core::Status Descend(CdxCursor* c, Less less, bool forInsert);
    // Descend to the place of (key, record), comparing in place (inserts and removes).
    core::Status DescendToPair(CdxCursor* c, const uint8_t* key, uint32_t record, bool forInsert);
    template <typename LessFn>
    core::Status DescendWith(CdxCursor* c, const LessFn& less, bool forInsert);
    core::Status Settle(CdxCursor* c);  // fills key/record from the path or invalidates
    core::Status Resume(CdxCursor* c, bool* exact);
    // The cursor's pair, before a step moves it (keyLength bytes into `key`).
    void Remember(const CdxCursor& c, uint8_t* key, uint32_t* record) const;
    // Corruption naming the cursor's page when a step did not move on in the order from the
    // pair it left.
    core::Status CheckStep(const CdxCursor& c, const uint8_t* leftKey, uint32_t leftRecord,
                           bool forward) const;
    core::Status LeftmostFrom(CdxCursor* c, uint32_t page, bool rightmost);
    // `leaf`: the node of path.back() when the caller holds it.
    core::Status FixUpAfterInsert(std::vector<CdxCursor::Step>& path, CdxNode* leaf = nullptr);
    core::Status FixUpAfterRemove(std::vector<CdxCursor::Step>& path);
    core::Status Split(std::vector<CdxCursor::Step>& path, size_t level);
    core::Status Unlink(CdxNode* node);
    core::Status MergeRight(std::vector<CdxCursor::Step>& path, size_t level, bool* merged);
    core::Status CollapseRoot();
    bool Fits(const CdxNode& node) const;
    void SetMax(CdxNode* parent, int index, const CdxNode& child);

    CdxPager* m_pager;
    uint32_t* m_root;
    int m_keyLength;
    uint8_t m_pad;
    std::function<void()> m_rootChanged;
    // The path of an insert or remove, kept between them: a shared append inserts one key
    // per update and would otherwise allocate its path each time.
    CdxCursor m_change;
    // The leaf the last descent reached (valid until the tree changes).
    CdxNode* m_descendedLeaf = nullptr;
};

}  // namespace xbase
