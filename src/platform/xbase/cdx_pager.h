#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QByteArray>

#include "platform/core/file.h"
#include "platform/core/status.h"
#include "platform/xbase/cdx_format.h"
#include "platform/xbase/cdx_node.h"

// The pages of one CDX file: a cache of decoded nodes, deferred writes, page allocation and
// the free-page list. Every page pointer is checked against the file before it is read.
//
// Writes stay in memory until Flush: in exclusive use the bag flushes when asked (commit,
// close), in shared use at the end of every update, under the bag's lock.
namespace xbase {

class CdxPager {
public:
    explicit CdxPager(std::unique_ptr<core::File> file);

    core::File& file() { return *m_file; }
    const QString& fileName() const { return m_name; }

    // Re-reads the file size (after another process may have grown the file).
    core::Status ReadSize();
    int64_t size() const { return m_size; }

    // The node at `offset`, decoded with the tag's key length and pad byte. With
    // SetMissesRefused(true) a page that is not cached gives Locked instead of being read
    // (the caller then takes the bag's lock and tries again).
    core::Result<CdxNode*> Node(uint32_t offset, int keyLength, uint8_t pad);
    // Marks a node changed; REQUIRES: it came from Node() or NewNode().
    void MarkDirty(uint32_t offset);
    // A node on a fresh page (from the free list, else at the end of the file).
    core::Result<uint32_t> NewNode(const CdxNode& node, uint8_t pad);
    core::Result<uint32_t> AllocatePage();
    // Stores `node` as the contents of `page` (from AllocatePage) and marks it changed.
    void PutNode(uint32_t page, CdxNode node, uint8_t pad);
    // A leaf of a bulk build on `page` (from AllocatePage), marked changed: returns the room
    // for its page image (kCdxPageSize bytes), which the caller fills (CdxLeafFiller::Finish)
    // and links to its siblings in the header. The page is kept as that image alone, and
    // decoded from it when Node() is first asked for it. The room is a dropped page's when
    // there is one (see m_spare), and stays valid until the page is freed or dropped.
    uint8_t* PutLeaf(uint32_t page, uint8_t pad);
    // Returns a page to the free list.
    void FreePage(uint32_t offset);

    // Two fresh pages at the end of the file for a tag header.
    uint32_t AllocateHeaderPages();

    // Checks that a page of `length` bytes at `offset` lies in the file.
    core::Status CheckPage(int64_t offset, int length = kCdxPageSize) const;

    uint32_t freeList() const { return m_freeList; }
    void SetFreeList(uint32_t head) { m_freeList = head; }

    // Writes every changed page (in offset order, runs of neighbours in one write).
    core::Status Flush();
    bool hasChanges() const { return !m_dirty.empty(); }
    // Forgets every cached page. REQUIRES: !hasChanges().
    void DropCache();
    // Forgets every cached page and change (after a failed write).
    void Discard();
    // Forgets everything and starts an empty file of `size` bytes (the headers' room).
    void Reset(int64_t size);

    void SetMissesRefused(bool refused) { m_refuseMisses = refused; }
    bool missed() const { return m_missed; }
    void ClearMissed() { m_missed = false; }

    // Rises on every change to the tree and every cache drop; cursors compare it.
    uint64_t generation() const { return m_generation; }
    void Bump() { ++m_generation; }

private:
    struct Cached {
        CdxNode node;
        uint8_t pad = 0x20;
        // A leaf put by a bulk build and not asked for since: `image` is the page and `node`
        // means nothing (most of a built tag's leaves are never read while it is open, and a
        // node for each cost a first build fresh memory for every key).
        bool imageOnly = false;
        bool dirty = false;  // in m_dirty
        // A leaf's last encoding (empty until first written): the next write compresses
        // only the entries from node.encodedPrefix on.
        std::vector<uint8_t> image;
    };

    using Cache = std::unordered_map<uint32_t, Cached>;

    // The cached entry of the page at `offset`, or nullptr: an appended key looks up a page
    // at every level of its descent and marks the pages it changed, so this is an index by
    // page number beside the map, not a hash.
    Cached* Find(uint32_t offset) const {
        const size_t page = offset / kCdxPageSize;
        return offset % kCdxPageSize == 0 && page < m_byPage.size() ? m_byPage[page] : nullptr;
    }
    // Adds `c` (the entry of `offset`) to the changed pages unless it is there already.
    void MarkChanged(uint32_t offset, Cached& c) {
        if (c.dirty) return;
        c.dirty = true;
        m_dirty.push_back(offset);
    }
    // Encodes a changed node into `out` (a page), through its kept image for a leaf.
    void EncodeCached(Cached& c, uint8_t* out);
    // The entry of `page`: the cached one, else a new one in a spare entry's room.
    Cached& Slot(uint32_t page);
    // Empties the cache into m_spare.
    void DropAll();

    std::unique_ptr<core::File> m_file;
    QString m_name;
    int64_t m_size = 0;
    uint32_t m_freeList = 0;
    Cache m_cache;
    // Entries of dropped pages, with their node's and image's room, for the next pages
    // cached: a reindex drops every page and then puts as many leaves again, which so take
    // no memory of their own. The cache and the spares together hold no more entries than
    // the cache once did.
    std::vector<Cache::node_type> m_spare;
    // The entries of m_cache by page number (offset / kCdxPageSize), nullptr where none: the
    // map's entries stay where they are while cached.
    std::vector<Cached*> m_byPage;
    // Changed nodes by offset, each once (their entry's `dirty`), in any order (sorted at
    // Flush). The vectors keep their room between updates: a shared update flushes after
    // every insert.
    std::vector<uint32_t> m_dirty;
    std::map<uint32_t, QByteArray> m_rawPages;  // freed pages waiting to be written
    std::vector<std::pair<uint32_t, const QByteArray*>> m_flushPages;
    QByteArray m_run;
    bool m_refuseMisses = false;
    bool m_missed = false;
    uint64_t m_generation = 1;
};

}  // namespace xbase
