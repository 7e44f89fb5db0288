#include "platform/xbase/cdx_pager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/core/bytes.h"

namespace xbase {
namespace {

constexpr int64_t kFlushRunBytes = 64 * 1024;

}  // namespace

CdxPager::CdxPager(std::unique_ptr<core::File> file)
    : m_file(std::move(file)), m_name(m_file->name()) {}

core::Status CdxPager::ReadSize() {
    auto size = m_file->Size();
    if (!size) return size.status();
    m_size = *size;
    return core::Status::Ok();
}

core::Status CdxPager::CheckPage(int64_t offset, int length) const {
    if (offset < kCdxPageSize || offset % kCdxPageSize != 0 || offset + length > m_size) {
        return CdxCorruption(m_name, offset,
                             QStringLiteral("page pointer is outside the file (size %1)")
                                 .arg(m_size));
    }
    return core::Status::Ok();
}

core::Result<CdxNode*> CdxPager::Node(uint32_t offset, int keyLength, uint8_t pad) {
    if (Cached* cached = Find(offset)) {
        Cached& c = *cached;
        if (c.imageOnly) {
            // A built leaf, decoded from its image at the first use: from then on as a leaf
            // read from the file whose encoding is kept, all of it still current.
            if (auto s = DecodeCdxNodeInto(c.image.data(), keyLength, pad, m_name, offset,
                                           &c.node);
                !s.ok()) {
                return s;
            }
            c.imageOnly = false;
            const int n = c.node.count();
            c.node.encodedPrefix = c.node.encodedTail = n;
        }
        return &c.node;
    }
    if (m_refuseMisses) {
        m_missed = true;
        return core::Status::Locked(m_name + QStringLiteral(": page not cached"));
    }
    if (auto s = CheckPage(offset); !s.ok()) return s;
    if (m_rawPages.count(offset)) {
        return CdxCorruption(m_name, offset, QStringLiteral("a free page is in use"));
    }
    QByteArray bytes;
    if (auto s = m_file->ReadAt(offset, kCdxPageSize, &bytes); !s.ok()) return s;
    if (bytes.size() < kCdxPageSize) {
        return CdxCorruption(m_name, offset, QStringLiteral("the page is cut short"));
    }
    Cached& c = Slot(offset);
    c.pad = pad;
    if (auto s = DecodeCdxNodeInto(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   keyLength, pad, m_name, offset, &c.node);
        !s.ok()) {
        m_byPage[offset / kCdxPageSize] = nullptr;
        m_spare.push_back(m_cache.extract(offset));
        return s;
    }
    return &c.node;
}

void CdxPager::MarkDirty(uint32_t offset) {
    // Many changes between flushes (exclusive use) mark the same pages again and again.
    if (Cached* c = Find(offset)) MarkChanged(offset, *c);
}

core::Result<uint32_t> CdxPager::AllocatePage() {
    if (CdxIsNoPage(m_freeList)) {
        const int64_t at = (m_size + kCdxPageSize - 1) / kCdxPageSize * kCdxPageSize;
        m_size = at + kCdxPageSize;
        return uint32_t(at);
    }
    const uint32_t page = m_freeList;
    if (auto raw = m_rawPages.find(page); raw != m_rawPages.end()) {
        m_freeList = core::LoadLe32(reinterpret_cast<const uint8_t*>(raw->second.constData()));
        m_rawPages.erase(raw);
        return page;
    }
    if (auto s = CheckPage(page); !s.ok()) return s;
    if (Find(page)) {
        return CdxCorruption(m_name, page, QStringLiteral("a page in use is on the free list"));
    }
    QByteArray link;
    if (auto s = m_file->ReadAt(page, 4, &link); !s.ok()) return s;
    if (link.size() < 4) return CdxCorruption(m_name, page, QStringLiteral("free page cut short"));
    m_freeList = core::LoadLe32(reinterpret_cast<const uint8_t*>(link.constData()));
    return page;
}

core::Result<uint32_t> CdxPager::NewNode(const CdxNode& node, uint8_t pad) {
    auto page = AllocatePage();
    if (!page) return page;
    PutNode(*page, node, pad);
    return *page;
}

void CdxPager::PutNode(uint32_t page, CdxNode node, uint8_t pad) {
    Cached& c = Slot(page);
    c.node = std::move(node);
    c.imageOnly = false;
    c.node.encodedPrefix = 0;  // the page's image, if any, holds what was there before
    c.node.encodedTail = 0;
    c.pad = pad;
    MarkChanged(page, c);
}

CdxPager::Cached& CdxPager::Slot(uint32_t page) {
    if (Cached* c = Find(page)) return *c;
    Cached* c = nullptr;
    if (m_spare.empty()) {
        c = &m_cache[page];
    } else {
        Cache::node_type spare = std::move(m_spare.back());
        m_spare.pop_back();
        spare.key() = page;
        c = &m_cache.insert(std::move(spare)).position->second;
        c->image.clear();  // as a new entry: no encoding of this page yet
        c->imageOnly = false;
        c->dirty = false;
    }
    const size_t index = page / kCdxPageSize;
    if (index >= m_byPage.size()) m_byPage.resize(index + 1, nullptr);
    m_byPage[index] = c;
    return *c;
}

uint8_t* CdxPager::PutLeaf(uint32_t page, uint8_t pad) {
    Cached& c = Slot(page);
    c.pad = pad;
    c.imageOnly = true;
    c.image.resize(size_t(kCdxPageSize));
    MarkChanged(page, c);
    return c.image.data();
}

void CdxPager::FreePage(uint32_t offset) {
    if (Find(offset)) {
        m_byPage[offset / kCdxPageSize] = nullptr;
        m_cache.erase(offset);
        std::erase(m_dirty, offset);
    }
    QByteArray raw(kCdxPageSize, '\0');
    core::StoreLe32(reinterpret_cast<uint8_t*>(raw.data()), CdxIsNoPage(m_freeList) ? 0
                                                                                  : m_freeList);
    m_rawPages[offset] = raw;
    m_freeList = offset;
}

uint32_t CdxPager::AllocateHeaderPages() {
    const int64_t at = (m_size + kCdxPageSize - 1) / kCdxPageSize * kCdxPageSize;
    m_size = at + kCdxHeaderSize;
    return uint32_t(at);
}

void CdxPager::EncodeCached(Cached& c, uint8_t* out) {
    if (c.imageOnly) {
        std::memcpy(out, c.image.data(), size_t(kCdxPageSize));
        return;
    }
    if (!c.node.isLeaf()) {
        EncodeCdxNode(c.node, c.pad, out);
        return;
    }
    // A shared update writes its leaf after every insert: the entries before the first one
    // changed since the last write keep their encoding, the ones after the last changed one
    // move.
    if (c.image.size() != size_t(kCdxPageSize)) {
        c.image.assign(size_t(kCdxPageSize), 0);
        c.node.encodedPrefix = 0;
        c.node.encodedTail = 0;
    }
    const int from = c.node.encodedPrefix;
    EncodeCdxLeafFrom(c.node, c.pad, from, std::min(c.node.encodedTail, c.node.count() - from),
                      c.image.data());
    c.node.encodedPrefix = c.node.encodedTail = c.node.count();
    std::memcpy(out, c.image.data(), size_t(kCdxPageSize));
}

core::Status CdxPager::Flush() {
    // Every page to write, in offset order: changed nodes (encoded now) and freed pages.
    // The changed offsets are mostly in order already (a build puts its pages in order: the
    // part after them is sorted and merged in), and the freed pages are kept in order: the
    // two lists are merged, a page in both written from its node.
    const auto inOrder = std::is_sorted_until(m_dirty.begin(), m_dirty.end());
    std::sort(inOrder, m_dirty.end());
    std::inplace_merge(m_dirty.begin(), inOrder, m_dirty.end());
    m_dirty.erase(std::unique(m_dirty.begin(), m_dirty.end()), m_dirty.end());
    m_flushPages.clear();
    auto raw = m_rawPages.begin();
    for (uint32_t offset : m_dirty) {
        if (!Find(offset)) continue;
        for (; raw != m_rawPages.end() && raw->first <= offset; ++raw) {
            if (raw->first < offset) m_flushPages.emplace_back(raw->first, &raw->second);
        }
        m_flushPages.emplace_back(offset, nullptr);
    }
    for (; raw != m_rawPages.end(); ++raw) m_flushPages.emplace_back(raw->first, &raw->second);
    // Runs of neighbouring pages are encoded straight into one buffer and written at once,
    // up to kFlushRunBytes a write: the buffer stays in the cache, and a server's first
    // flush of a whole rebuilt bag takes no fresh pages for one as large as the bag.
    for (auto it = m_flushPages.begin(); it != m_flushPages.end();) {
        const int64_t start = it->first;
        auto end = std::next(it);
        int64_t next = start + kCdxPageSize;
        while (end != m_flushPages.end() && int64_t(end->first) == next &&
               next - start < kFlushRunBytes) {
            ++end;
            next += kCdxPageSize;
        }
        m_run.resize(next - start);
        auto* out = reinterpret_cast<uint8_t*>(m_run.data());
        for (; it != end; ++it, out += kCdxPageSize) {
            if (it->second) {
                std::memcpy(out, it->second->constData(), kCdxPageSize);
            } else {
                EncodeCached(*Find(it->first), out);
            }
        }
        if (auto s = m_file->WriteAt(start, m_run); !s.ok()) return s;
    }
    for (uint32_t offset : m_dirty) {
        if (Cached* c = Find(offset)) c->dirty = false;
    }
    m_dirty.clear();
    m_rawPages.clear();
    return core::Status::Ok();
}

void CdxPager::DropAll() {
    m_byPage.clear();
    m_spare.reserve(m_spare.size() + m_cache.size());
    while (!m_cache.empty()) m_spare.push_back(m_cache.extract(m_cache.begin()));
}

void CdxPager::DropCache() {
    Q_ASSERT(m_dirty.empty() && m_rawPages.empty());
    DropAll();
    ++m_generation;
}

void CdxPager::Discard() {
    m_dirty.clear();
    m_rawPages.clear();
    DropAll();
    ++m_generation;
}

void CdxPager::Reset(int64_t size) {
    Discard();
    m_size = size;
    m_freeList = 0;
}

}  // namespace xbase
