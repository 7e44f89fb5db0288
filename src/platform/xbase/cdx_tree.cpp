#include "platform/xbase/cdx_tree.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/xbase/cdx_format.h"

namespace xbase {
namespace {

// Deeper than any real tree (a 240-byte key still gives 2 entries per interior page, and
// record numbers are 32-bit): a path this long means the pages point in a loop.
constexpr size_t kMaxDepth = 40;

core::Status LoopError(const QString& file, uint32_t page) {
    return CdxCorruption(file, page, QStringLiteral("pages point to each other in a loop"));
}

// The pair a step leaves, kept on the stack: a walk allocates nothing per step. Headers
// with longer keys are refused when they are read.
struct LeftPair {
    uint8_t key[kCdxMaxKeyLength];
    uint32_t record;
};

}  // namespace

CdxTree::CdxTree(CdxPager* pager, uint32_t* root, int keyLength, uint8_t pad,
                 std::function<void()> rootChanged)
    : m_pager(pager),
      m_root(root),
      m_keyLength(keyLength),
      m_pad(pad),
      m_rootChanged(std::move(rootChanged)) {}

core::Result<CdxNode*> CdxTree::Load(uint32_t page) {
    auto node = m_pager->Node(page, m_keyLength, m_pad);
    if (node && (*node)->keyLength != m_keyLength) {
        return CdxCorruption(m_pager->fileName(), page,
                             QStringLiteral("page is shared by two tags"));
    }
    return node;
}

bool CdxTree::Fits(const CdxNode& node) const {
    if (!node.isLeaf()) return node.count() <= CdxInteriorCapacity(m_keyLength);
    // Quick answer while even uncompressed keys fit.
    if (kCdxLeafHeaderSize + node.count() * (m_keyLength + 8) <= kCdxPageSize) return true;
    return CdxLeafUsedBytes(node, m_pad) <= kCdxPageSize;
}

void CdxTree::SetMax(CdxNode* parent, int index, const CdxNode& child) {
    const int last = child.count() - 1;
    std::memcpy(parent->key(index), child.key(last), size_t(m_keyLength));
    parent->records[size_t(index)] = child.records[size_t(last)];
}

core::Status CdxTree::Descend(CdxCursor* c, Less less, bool forInsert) {
    return DescendWith(c, less, forInsert);
}

core::Status CdxTree::DescendToPair(CdxCursor* c, const uint8_t* key, uint32_t record,
                                    bool forInsert) {
    const int len = m_keyLength;
    return DescendWith(
        c, [=](const uint8_t* e, uint32_t r) { return CdxCompare(e, r, key, record, len) < 0; },
        forInsert);
}

template <typename LessFn>
core::Status CdxTree::DescendWith(CdxCursor* c, const LessFn& less, bool forInsert) {
    c->path.clear();
    c->valid = false;
    c->generation = m_pager->generation();
    uint32_t page = *m_root;
    for (;;) {
        if (c->path.size() >= kMaxDepth) return LoopError(m_pager->fileName(), page);
        auto loaded = Load(page);
        if (!loaded) return loaded.status();
        CdxNode* node = *loaded;
        int lo = 0;
        int hi = node->count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (less(node->key(mid), node->records[size_t(mid)])) lo = mid + 1;
            else hi = mid;
        }
        if (node->isLeaf()) {
            c->path.push_back({page, lo});
            m_descendedLeaf = node;
            return core::Status::Ok();
        }
        if (node->count() == 0) {
            return CdxCorruption(m_pager->fileName(), page,
                                 QStringLiteral("interior page without keys"));
        }
        if (lo == node->count()) {
            if (!forInsert) {
                c->path.clear();  // every key is smaller: off the end
                return core::Status::Ok();
            }
            lo = node->count() - 1;
        }
        c->path.push_back({page, lo});
        page = node->children[size_t(lo)];
    }
}

core::Status CdxTree::LeftmostFrom(CdxCursor* c, uint32_t page, bool rightmost) {
    for (;;) {
        if (c->path.size() >= kMaxDepth) return LoopError(m_pager->fileName(), page);
        auto loaded = Load(page);
        if (!loaded) return loaded.status();
        CdxNode* node = *loaded;
        const int index = rightmost ? node->count() - 1 : 0;
        c->path.push_back({page, index});
        if (node->isLeaf()) return core::Status::Ok();
        if (node->count() == 0) {
            return CdxCorruption(m_pager->fileName(), page,
                                 QStringLiteral("interior page without keys"));
        }
        page = node->children[size_t(index)];
    }
}

// Moves the path to a real entry: forward when the leaf index is past the end, backward when
// it is before the start. An empty path means off the end.
core::Status CdxTree::Settle(CdxCursor* c) {
    c->generation = m_pager->generation();
    // A sound tree gives the next entry within a few pages; one whose pages point at each
    // other could send the walk round them for ever. No walk tries more leaves than the file
    // holds pages.
    const int64_t maxLeaves = m_pager->size() / kCdxPageSize + int64_t(kMaxDepth);
    for (int64_t leaves = 0;; ++leaves) {
        if (leaves > maxLeaves) {
            return LoopError(m_pager->fileName(), c->path.empty() ? *m_root : c->path.back().page);
        }
        if (c->path.empty()) {
            c->valid = false;
            return core::Status::Ok();
        }
        auto leaf = Load(c->path.back().page);
        if (!leaf) return leaf.status();
        const int index = c->path.back().index;
        if (index >= 0 && index < (*leaf)->count()) {
            c->valid = true;
            // Reuses the cursor's buffer: a walk allocates nothing per step.
            if (c->key.size() != m_keyLength) c->key.resize(m_keyLength);
            std::memcpy(c->key.data(), (*leaf)->key(index), size_t(m_keyLength));
            c->record = (*leaf)->records[size_t(index)];
            return core::Status::Ok();
        }
        const bool forward = index >= 0;
        c->path.pop_back();
        while (!c->path.empty()) {
            auto& step = c->path.back();
            auto node = Load(step.page);
            if (!node) return node.status();
            const int next = step.index + (forward ? 1 : -1);
            if (next >= 0 && next < (*node)->count()) {
                step.index = next;
                if (auto s = LeftmostFrom(c, (*node)->children[size_t(next)], !forward);
                    !s.ok()) {
                    return s;
                }
                break;
            }
            c->path.pop_back();
        }
    }
}

core::Status CdxTree::First(CdxCursor* c) {
    c->path.clear();
    if (auto s = LeftmostFrom(c, *m_root, false); !s.ok()) return s;
    return Settle(c);
}

core::Status CdxTree::Last(CdxCursor* c) {
    c->path.clear();
    if (auto s = LeftmostFrom(c, *m_root, true); !s.ok()) return s;
    if (c->path.back().index < 0) c->path.back().index = -1;
    return Settle(c);
}

void CdxTree::Relocate(CdxCursor* c, uint64_t generation) const {
    c->valid = true;
    c->mustFind = generation == m_pager->generation();
    c->generation = 0;
}

uint64_t CdxTree::generation() const { return m_pager->generation(); }

core::Status CdxTree::Resume(CdxCursor* c, bool* exact) {
    *exact = true;
    const bool mustFind = std::exchange(c->mustFind, false);
    if (c->generation == m_pager->generation()) return core::Status::Ok();
    const QByteArray key = c->key;
    const uint32_t record = c->record;
    if (auto s = SeekPair(c, key, record); !s.ok()) return s;
    *exact = c->valid && c->key == key && c->record == record;
    if (!*exact && mustFind) {
        // Nobody changed the pages, yet the pair the walk stood on cannot be found from the
        // root: the interior keys do not lead to the leaves that hold them. Going on from
        // where the search ended could bring the walk back to pairs it has seen.
        return CdxCorruption(m_pager->fileName(), c->path.empty() ? *m_root : c->path.back().page,
                             QStringLiteral("a key is not where the pages above it lead"));
    }
    return core::Status::Ok();
}

core::Status CdxTree::Next(CdxCursor* c) {
    if (!c->valid) return core::Status::Ok();
    LeftPair left;
    Remember(*c, &left.key[0], &left.record);
    bool exact = false;
    if (auto s = Resume(c, &exact); !s.ok()) return s;
    if (c->valid && exact) {
        ++c->path.back().index;
        if (auto s = Settle(c); !s.ok()) return s;
    }
    return CheckStep(*c, &left.key[0], left.record, true);
}

core::Status CdxTree::Prev(CdxCursor* c) {
    if (!c->valid) return core::Status::Ok();
    LeftPair left;
    Remember(*c, &left.key[0], &left.record);
    bool exact = false;
    if (auto s = Resume(c, &exact); !s.ok()) return s;
    if (!c->valid) {
        if (auto s = Last(c); !s.ok()) return s;  // every pair was smaller than the lost one
    } else {
        --c->path.back().index;
        if (auto s = Settle(c); !s.ok()) return s;
    }
    return CheckStep(*c, &left.key[0], left.record, false);
}

void CdxTree::Remember(const CdxCursor& c, uint8_t* key, uint32_t* record) const {
    const qsizetype n = std::min<qsizetype>({c.key.size(), m_keyLength, kCdxMaxKeyLength});
    std::memcpy(key, c.key.constData(), size_t(n));
    *record = c.record;
}

core::Status CdxTree::CheckStep(const CdxCursor& c, const uint8_t* leftKey, uint32_t leftRecord,
                                bool forward) const {
    if (!c.valid || c.key.size() != m_keyLength || m_keyLength > kCdxMaxKeyLength) {
        return core::Status::Ok();
    }
    // Each step moves strictly on in the order of (key, record): so no walk comes back to a
    // pair it has seen, and it ends after at most as many steps as the tag holds keys.
    const int cmp = CdxCompare(reinterpret_cast<const uint8_t*>(c.key.constData()), c.record,
                               leftKey, leftRecord, m_keyLength);
    if (forward ? cmp > 0 : cmp < 0) return core::Status::Ok();
    return CdxCorruption(m_pager->fileName(), c.path.empty() ? *m_root : c.path.back().page,
                         forward ? QStringLiteral("a key sorts before the one before it")
                                 : QStringLiteral("a key sorts after the one after it"));
}

core::Status CdxTree::SeekPrefix(CdxCursor* c, const QByteArray& prefix, bool after) {
    const auto* p = reinterpret_cast<const uint8_t*>(prefix.constData());
    const size_t len = size_t(std::min<qsizetype>(prefix.size(), m_keyLength));
    // Keys are short: a byte loop beats a library call per comparison of a seek.
    auto less = [&](const uint8_t* key, uint32_t) {
        size_t i = 0;
        while (i < len && key[i] == p[i]) ++i;
        const int cmp = i == len ? 0 : (key[i] < p[i] ? -1 : 1);
        return after ? cmp <= 0 : cmp < 0;
    };
    if (auto s = Descend(c, less, false); !s.ok()) return s;
    return Settle(c);
}

core::Status CdxTree::SeekPair(CdxCursor* c, const QByteArray& key, uint32_t record) {
    const auto* k = reinterpret_cast<const uint8_t*>(key.constData());
    auto less = [&](const uint8_t* e, uint32_t r) {
        return CdxCompare(e, r, k, record, m_keyLength) < 0;
    };
    if (auto s = Descend(c, less, false); !s.ok()) return s;
    return Settle(c);
}

core::Status CdxTree::CreateEmpty() {
    CdxNode root;
    root.attributes = kCdxAttrRoot | kCdxAttrLeaf;
    root.keyLength = m_keyLength;
    auto page = m_pager->NewNode(root, m_pad);
    if (!page) return page.status();
    *m_root = *page;
    m_rootChanged();
    m_pager->Bump();
    return core::Status::Ok();
}

core::Status CdxTree::FreeAll() {
    std::vector<uint32_t> pending{*m_root};
    std::unordered_set<uint32_t> seen;
    std::vector<uint32_t> pages;
    while (!pending.empty()) {
        const uint32_t page = pending.back();
        pending.pop_back();
        if (!seen.insert(page).second) return LoopError(m_pager->fileName(), page);
        auto node = Load(page);
        if (!node) return node.status();
        if (!(*node)->isLeaf()) {
            pending.insert(pending.end(), (*node)->children.begin(), (*node)->children.end());
        }
        pages.push_back(page);
    }
    for (uint32_t page : pages) m_pager->FreePage(page);
    m_pager->Bump();
    return core::Status::Ok();
}

}  // namespace xbase
