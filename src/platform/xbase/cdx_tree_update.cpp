// Changes to a CdxTree: insert with splits, remove with merges, and the bulk build.
#include <algorithm>
#include <array>

#include "platform/core/bytes.h"
#include "platform/xbase/cdx_tree.h"

namespace xbase {
namespace {

bool SameMax(const CdxNode& parent, int index, const CdxNode& child) {
    const int last = child.count() - 1;
    return parent.records[size_t(index)] == child.records[size_t(last)] &&
           std::memcmp(parent.key(index), child.key(last), size_t(child.keyLength)) == 0;
}

}  // namespace

core::Status CdxTree::Insert(const uint8_t* key, uint32_t record) {
    CdxCursor& c = m_change;
    if (auto s = DescendToPair(&c, key, record, true); !s.ok()) return s;
    CdxNode* leaf = m_descendedLeaf;
    // The leaf's text is counted by the change, not again over every key.
    const int text = CdxLeafTextAfterInsert(*leaf, c.path.back().index, key, m_pad);
    leaf->Insert(c.path.back().index, key, record);
    leaf->textBytes = text;
    m_pager->MarkDirty(c.path.back().page);
    m_pager->Bump();
    return FixUpAfterInsert(c.path, leaf);
}

core::Status CdxTree::FixUpAfterInsert(std::vector<CdxCursor::Step>& path, CdxNode* leaf) {
    for (size_t level = path.size(); level-- > 0;) {
        core::Result<CdxNode*> node = leaf;
        leaf = nullptr;  // a split changes the path: later levels are loaded
        if (!*node) node = Load(path[level].page);
        if (!node) return node.status();
        if (!Fits(**node)) {
            if (auto s = Split(path, level); !s.ok()) return s;
            continue;
        }
        if (level == 0) break;
        auto parent = Load(path[level - 1].page);
        if (!parent) return parent.status();
        if (SameMax(**parent, path[level - 1].index, **node)) break;
        SetMax(*parent, path[level - 1].index, **node);
        m_pager->MarkDirty(path[level - 1].page);
    }
    return core::Status::Ok();
}

// Splits the overflowing node at path[level] in two; the left half stays on its page.
core::Status CdxTree::Split(std::vector<CdxCursor::Step>& path, size_t level) {
    const uint32_t leftPage = path[level].page;
    auto loaded = Load(leftPage);
    if (!loaded) return loaded.status();
    CdxNode* left = *loaded;
    CdxNode right;
    right.keyLength = m_keyLength;
    right.attributes = left->isLeaf() ? kCdxAttrLeaf : 0;
    left->MoveTail(left->count() / 2, &right);
    left->attributes &= uint16_t(~kCdxAttrRoot);
    right.left = leftPage;
    right.right = left->right;
    auto rightPage = m_pager->AllocatePage();
    if (!rightPage) return rightPage.status();
    if (!CdxIsNoPage(left->right)) {
        auto sibling = Load(left->right);
        if (!sibling) return sibling.status();
        (*sibling)->left = *rightPage;
        m_pager->MarkDirty(left->right);
    }
    left->right = *rightPage;
    m_pager->MarkDirty(leftPage);
    if (level == 0) {
        CdxNode root;
        root.keyLength = m_keyLength;
        root.attributes = kCdxAttrRoot;
        root.Insert(0, left->key(left->count() - 1), left->records.back(), leftPage);
        root.Insert(1, right.key(right.count() - 1), right.records.back(), *rightPage);
        m_pager->PutNode(*rightPage, std::move(right), m_pad);
        auto rootPage = m_pager->NewNode(root, m_pad);
        if (!rootPage) return rootPage.status();
        *m_root = *rootPage;
        m_rootChanged();
        return core::Status::Ok();
    }
    auto parent = Load(path[level - 1].page);
    if (!parent) return parent.status();
    const int pi = path[level - 1].index;
    SetMax(*parent, pi, *left);
    (*parent)->Insert(pi + 1, right.key(right.count() - 1), right.records.back(), *rightPage);
    m_pager->MarkDirty(path[level - 1].page);
    m_pager->PutNode(*rightPage, std::move(right), m_pad);
    return core::Status::Ok();
}

core::Status CdxTree::Remove(const uint8_t* key, uint32_t record) {
    CdxCursor& c = m_change;
    if (auto s = DescendToPair(&c, key, record, false); !s.ok()) return s;
    if (c.path.empty()) return core::Status::NotFound(QStringLiteral("key not in the index"));
    auto leaf = Load(c.path.back().page);
    if (!leaf) return leaf.status();
    const int index = c.path.back().index;
    if (index >= (*leaf)->count() ||
        CdxCompare((*leaf)->key(index), (*leaf)->records[size_t(index)], key, record,
                   m_keyLength) != 0) {
        return core::Status::NotFound(QStringLiteral("key not in the index"));
    }
    (*leaf)->Erase(index);
    m_pager->MarkDirty(c.path.back().page);
    m_pager->Bump();
    if (auto s = FixUpAfterRemove(c.path); !s.ok()) return s;
    return CollapseRoot();
}

core::Status CdxTree::Unlink(CdxNode* node) {
    if (!CdxIsNoPage(node->left)) {
        auto l = Load(node->left);
        if (!l) return l.status();
        (*l)->right = node->right;
        m_pager->MarkDirty(node->left);
    }
    if (!CdxIsNoPage(node->right)) {
        auto r = Load(node->right);
        if (!r) return r.status();
        (*r)->left = node->left;
        m_pager->MarkDirty(node->right);
    }
    return core::Status::Ok();
}

core::Status CdxTree::FixUpAfterRemove(std::vector<CdxCursor::Step>& path) {
    for (size_t level = path.size(); level-- > 0;) {
        auto node = Load(path[level].page);
        if (!node) return node.status();
        if (level == 0) {
            if ((*node)->count() == 0 && !(*node)->isLeaf()) {
                (*node)->attributes = kCdxAttrRoot | kCdxAttrLeaf;
                (*node)->children.clear();
                m_pager->MarkDirty(path[0].page);
            }
            break;
        }
        auto parent = Load(path[level - 1].page);
        if (!parent) return parent.status();
        const int pi = path[level - 1].index;
        if ((*node)->count() == 0) {
            if (auto s = Unlink(*node); !s.ok()) return s;
            m_pager->FreePage(path[level].page);
            (*parent)->Erase(pi);
            m_pager->MarkDirty(path[level - 1].page);
            continue;
        }
        bool merged = false;
        if (auto s = MergeRight(path, level, &merged); !s.ok()) return s;
        if (merged) continue;
        if (SameMax(**parent, pi, **node)) break;
        SetMax(*parent, pi, **node);
        m_pager->MarkDirty(path[level - 1].page);
    }
    return core::Status::Ok();
}

// Joins a thin node with its right neighbour under the same parent (or with its left one
// when it is the parent's last child) when the two fit one page.
core::Status CdxTree::MergeRight(std::vector<CdxCursor::Step>& path, size_t level,
                                 bool* merged) {
    auto node = Load(path[level].page);
    if (!node) return node.status();
    const bool thin = (*node)->isLeaf()
                          ? CdxLeafUsedBytes(**node, m_pad) < kCdxPageSize / 3
                          : (*node)->count() < CdxInteriorCapacity(m_keyLength) / 3;
    if (!thin) return core::Status::Ok();
    auto parent = Load(path[level - 1].page);
    if (!parent) return parent.status();
    int li = path[level - 1].index;
    if (li + 1 >= (*parent)->count()) --li;
    if (li < 0) return core::Status::Ok();
    const uint32_t leftPage = (*parent)->children[size_t(li)];
    const uint32_t rightPage = (*parent)->children[size_t(li + 1)];
    auto left = Load(leftPage);
    if (!left) return left.status();
    auto right = Load(rightPage);
    if (!right) return right.status();
    CdxNode joined = **left;
    (*right)->MoveTail(0, &joined);
    if (!Fits(joined)) {
        // Put the right node's entries back where they were.
        const int leftCount = (*left)->count();
        joined.MoveTail(leftCount, *right);
        return core::Status::Ok();
    }
    joined.right = (*right)->right;
    if (!CdxIsNoPage(joined.right)) {
        auto after = Load(joined.right);
        if (!after) return after.status();
        (*after)->left = leftPage;
        m_pager->MarkDirty(joined.right);
    }
    **left = std::move(joined);
    m_pager->MarkDirty(leftPage);
    m_pager->FreePage(rightPage);
    (*parent)->Erase(li + 1);
    SetMax(*parent, li, **left);
    m_pager->MarkDirty(path[level - 1].page);
    *merged = true;
    return core::Status::Ok();
}

core::Status CdxTree::CollapseRoot() {
    for (int guard = 0; guard < 64; ++guard) {
        const uint32_t rootPage = *m_root;
        auto root = Load(rootPage);
        if (!root) return root.status();
        if ((*root)->isLeaf() || (*root)->count() != 1) return core::Status::Ok();
        const uint32_t child = (*root)->children[0];
        auto node = Load(child);
        if (!node) return node.status();
        (*node)->attributes |= kCdxAttrRoot;
        (*node)->left = kCdxNoSibling;
        (*node)->right = kCdxNoSibling;
        m_pager->MarkDirty(child);
        m_pager->FreePage(rootPage);
        *m_root = child;
        m_rootChanged();
    }
    return CdxCorruption(m_pager->fileName(), *m_root,
                         QStringLiteral("pages point to each other in a loop"));
}

void CdxKeyList::Add(const uint8_t* key, uint32_t record) {
    keys.insert(keys.end(), key, key + keyLength);
    records.push_back(record);
}

namespace {

// Keys of up to 12 bytes sort with their record number packed behind them into one 128-bit
// value: the sorted values give keys and records back without looking anything up.
struct PackedKey {
    uint64_t high;  // key bytes 0-7
    uint64_t low;   // key bytes 8-11, then the record number
};

constexpr size_t kPackedKeyBytes = 12;

// Moves the pairs from `src` to `dst` in the order of their byte at `shift` of the high or
// low word, keeping the order of pairs with the same byte.
template <bool kHigh>
void Scatter(const PackedKey* src, PackedKey* dst, size_t n, int shift,
             const std::array<uint32_t, 256>& count) {
    uint32_t offsets[256];
    uint32_t sum = 0;
    for (int b = 0; b < 256; ++b) {
        offsets[b] = sum;
        sum += count[size_t(b)];
    }
    for (size_t i = 0; i < n; ++i) {
        const unsigned byte = unsigned(((kHigh ? src[i].high : src[i].low) >> shift) & 0xFF);
        dst[offsets[byte]++] = src[i];
    }
}

// A least-significant-byte-first radix sort of the packed pairs. Index keys share many bytes
// (the blanks before short numbers, a code's fixed letters, the pad after short keys): a byte
// that is the same in every pair costs no pass. The passes are stable, so pairs that came in
// record order (a build reads the table in order) need none for the record number.
// Digits: 0-3 the record number, 4-7 key bytes 11-8, 8-15 key bytes 7-0.
void RadixSort(std::vector<PackedKey>& items, int keyLength, bool inRecordOrder) {
    const size_t n = items.size();
    std::array<std::array<uint32_t, 256>, 16> counts{};
    // Key bytes past the key's length are zero in every pair.
    const int lowKeyDigits = std::clamp(keyLength - 8, 0, 4);
    const int firstKeyDigit = 8 - lowKeyDigits;  // of the low word's key digits 4-7
    const int highKeyDigits = std::min(keyLength, 8);
    for (const PackedKey& k : items) {
        for (int d = firstKeyDigit; d < 8; ++d) ++counts[size_t(d)][(k.low >> (8 * d)) & 0xFF];
        for (int d = 8 - highKeyDigits; d < 8; ++d) {
            ++counts[size_t(8 + d)][(k.high >> (8 * d)) & 0xFF];
        }
    }
    if (!inRecordOrder) {
        for (const PackedKey& k : items) {
            for (int d = 0; d < 4; ++d) ++counts[size_t(d)][(k.low >> (8 * d)) & 0xFF];
        }
    }
    std::vector<PackedKey> other(n);
    PackedKey* src = items.data();
    PackedKey* dst = other.data();
    auto pass = [&](int d) {
        const bool high = d >= 8;
        const int shift = 8 * (high ? d - 8 : d);
        const unsigned first = unsigned(((high ? src[0].high : src[0].low) >> shift) & 0xFF);
        if (counts[size_t(d)][first] == n) return;  // the same byte in every pair
        if (high) {
            Scatter<true>(src, dst, n, shift, counts[size_t(d)]);
        } else {
            Scatter<false>(src, dst, n, shift, counts[size_t(d)]);
        }
        std::swap(src, dst);
    };
    if (!inRecordOrder) {
        for (int d = 0; d < 4; ++d) pass(d);
    }
    for (int d = firstKeyDigit; d < 8; ++d) pass(d);
    for (int d = 16 - highKeyDigits; d < 16; ++d) pass(d);
    if (src != items.data()) items.swap(other);
}

void SortPacked(CdxKeyList& list) {
    const size_t len = size_t(list.keyLength);
    std::vector<PackedKey> items(list.size());
    bool inRecordOrder = true;
    uint32_t previous = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        uint8_t head[16] = {};
        std::memcpy(head, list.key(i), len);
        const uint32_t record = list.records[i];
        items[i] = {core::LoadBe64(head),
                    (core::LoadBe64(head + 8) & 0xFFFFFFFF00000000ull) | record};
        inRecordOrder = inRecordOrder && (i == 0 || previous < record);
        previous = record;
    }
    RadixSort(items, list.keyLength, inRecordOrder);
    for (size_t i = 0; i < items.size(); ++i) {
        uint8_t head[16];
        core::StoreBe64(head, items[i].high);
        core::StoreBe64(head + 8, items[i].low);
        std::memcpy(list.keys.data() + i * len, head, len);
        list.records[i] = uint32_t(items[i].low);
    }
}

}  // namespace

void CdxKeyList::Sort() {
    if (size() < 2) return;
    if (size_t(keyLength) <= kPackedKeyBytes) {
        SortPacked(*this);
        return;
    }
    // Longer keys: items carry the first 8 key bytes as a number; only equal heads look at
    // the rest of the key.
    struct Item {
        uint64_t head;
        uint32_t index;
    };
    const size_t len = size_t(keyLength);
    std::vector<Item> items;
    items.reserve(size());
    for (size_t i = 0; i < size(); ++i) items.push_back({core::LoadBe64(key(i)), uint32_t(i)});
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.head != b.head) return a.head < b.head;
        const int c = std::memcmp(key(a.index) + 8, key(b.index) + 8, len - 8);
        if (c != 0) return c < 0;
        return records[a.index] < records[b.index];
    });
    std::vector<uint8_t> sortedKeys;
    std::vector<uint32_t> sortedRecords;
    sortedKeys.reserve(keys.size());
    sortedRecords.reserve(records.size());
    for (const Item& item : items) {
        sortedKeys.insert(sortedKeys.end(), key(item.index), key(item.index) + len);
        sortedRecords.push_back(records[item.index]);
    }
    keys = std::move(sortedKeys);
    records = std::move(sortedRecords);
}

core::Status CdxTree::Build(const CdxKeyList& entries) {
    if (entries.size() == 0) return CreateEmpty();
    // Leaves, filled until the next pair would not fit, each encoded once.
    std::vector<CdxNode> level;
    std::vector<std::array<uint8_t, kCdxPageSize>> images;
    CdxLeafFiller filler(m_keyLength, m_pad);
    auto finish = [&] {
        level.emplace_back();
        images.emplace_back();
        filler.Finish(&level.back(), images.back().data());
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        if (filler.TryAdd(entries.key(i), entries.records[i])) continue;
        finish();
        filler.TryAdd(entries.key(i), entries.records[i]);
    }
    finish();
    const int capacity = CdxInteriorCapacity(m_keyLength);
    bool leaves = true;
    for (;;) {
        std::vector<uint32_t> pages(level.size());
        for (auto& page : pages) {
            auto p = m_pager->AllocatePage();
            if (!p) return p.status();
            page = *p;
        }
        CdxNode parent;
        parent.keyLength = m_keyLength;
        parent.attributes = 0;
        std::vector<CdxNode> above;
        for (size_t i = 0; i < level.size(); ++i) {
            CdxNode& node = level[i];
            node.left = i ? pages[i - 1] : kCdxNoSibling;
            node.right = i + 1 < level.size() ? pages[i + 1] : kCdxNoSibling;
            if (level.size() == 1) node.attributes |= kCdxAttrRoot;
            if (parent.count() == capacity) {
                above.push_back(std::move(parent));
                parent = CdxNode();
                parent.keyLength = m_keyLength;
                parent.attributes = 0;
            }
            parent.Insert(parent.count(), node.key(node.count() - 1), node.records.back(),
                          pages[i]);
            if (leaves) {
                m_pager->PutLeaf(pages[i], std::move(node), m_pad, images[i].data());
            } else {
                m_pager->PutNode(pages[i], std::move(node), m_pad);
            }
        }
        if (level.size() == 1) {
            *m_root = pages[0];
            break;
        }
        above.push_back(std::move(parent));
        level = std::move(above);
        leaves = false;
    }
    m_rootChanged();
    m_pager->Bump();
    return core::Status::Ok();
}

}  // namespace xbase
