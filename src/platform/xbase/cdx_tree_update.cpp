// Changes to a CdxTree: insert with splits, remove with merges, and the bulk build.
#include <algorithm>

#include "platform/core/bytes.h"
#include "platform/xbase/cdx_tree.h"

namespace xbase {
namespace {

// Tells whether the parent's entry already holds the child's greatest pair, which lets an upward
// walk stop early. The child must have at least one entry, since the last one is read without a
// check.
bool SameMax(const CdxNode& parent, int index, const CdxNode& child) {
    const int last = child.count() - 1;
    return parent.records[size_t(index)] == child.records[size_t(last)] &&
           std::memcmp(parent.key(index), child.key(last), size_t(child.keyLength)) == 0;
}

}  // namespace

// Descending with forInsert keeps to the last child when the key is greater than all others, so
// the path ends at a leaf even for an append. No check is made for an equal pair already present.
core::Status CdxTree::Insert(const uint8_t* key, uint32_t record) {
    CdxCursor& c = m_change;
    if (auto s = DescendToPair(&c, key, record, true); !s.ok()) return s;
    CdxNode* leaf = m_descendedLeaf;
    // The leaf's text is counted by the change, not again over every key.
    const int text = CdxLeafTextAfterInsert(*leaf, c.path.back().index, key, m_pad);
    leaf->Insert(c.path.back().index, key, record);
    leaf->textBytes = text;
    m_pager->MarkDirty(c.path.back().page);
    // Cursors compare generations, so this makes their next step search for their pair again
    // instead of trusting a path whose indexes have shifted. It comes before the fix-up, so it
    // holds even if that fails.
    m_pager->Bump();
    return FixUpAfterInsert(c.path, leaf);
}

// Walks from the leaf to the root. A split adds an entry to the parent, which may then overflow in
// turn, so the walk goes on; a split at level 0 makes the new root itself and ends it.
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
        // Ancestors depend only on a child's greatest pair. Adding 25 to a leaf of 10, 20, 30
        // leaves 30 in place and the walk stops; adding 40 raises the parent's entry to 40, and
        // the level above must be looked at too.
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
    // With 9 entries, 9 / 2 = 4: entries 0 to 3 stay and 4 to 8 move to the new node.
    left->MoveTail(left->count() / 2, &right);
    left->attributes &= uint16_t(~kCdxAttrRoot);
    right.left = leftPage;
    right.right = left->right;
    auto rightPage = m_pager->AllocatePage();
    if (!rightPage) return rightPage.status();
    // The old right neighbour must point back at the new page. This needs left->right as it was,
    // so it comes before that link is overwritten.
    if (!CdxIsNoPage(left->right)) {
        auto sibling = Load(left->right);
        if (!sibling) return sibling.status();
        (*sibling)->left = *rightPage;
        m_pager->MarkDirty(left->right);
    }
    left->right = *rightPage;
    m_pager->MarkDirty(leftPage);
    // A split root has no parent to take the second half, so a new root with two entries goes on
    // top and the tree grows by one level. The old root keeps its page as the left child.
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
    // The left half now ends at a smaller pair, and the right half goes in just after it. If a
    // child holding 10, 20, 25, 30 splits under a parent with 30, 60, the parent becomes 20, 30,
    // 60.
    SetMax(*parent, pi, *left);
    (*parent)->Insert(pi + 1, right.key(right.count() - 1), right.records.back(), *rightPage);
    m_pager->MarkDirty(path[level - 1].page);
    // Moves the node out, so its last pair has to be copied into the parent first.
    m_pager->PutNode(*rightPage, std::move(right), m_pad);
    return core::Status::Ok();
}

core::Status CdxTree::Remove(const uint8_t* key, uint32_t record) {
    CdxCursor& c = m_change;
    if (auto s = DescendToPair(&c, key, record, false); !s.ok()) return s;
    // The path is empty when the pair is greater than the last one an interior page carries.
    if (c.path.empty()) return core::Status::NotFound(QStringLiteral("key not in the index"));
    auto leaf = Load(c.path.back().page);
    if (!leaf) return leaf.status();
    const int index = c.path.back().index;
    // A root that is a leaf never clears the path: a pair past its end gives index == count, which
    // must be ruled out before the entry is read.
    if (index >= (*leaf)->count() ||
        CdxCompare((*leaf)->key(index), (*leaf)->records[size_t(index)], key, record,
                   m_keyLength) != 0) {
        return core::Status::NotFound(QStringLiteral("key not in the index"));
    }
    (*leaf)->Erase(index);
    m_pager->MarkDirty(c.path.back().page);
    m_pager->Bump();
    if (auto s = FixUpAfterRemove(c.path); !s.ok()) return s;
    // Runs after the fix-up because erasing and merging children can leave the root with a single
    // one.
    return CollapseRoot();
}

// Joins the node's two neighbours to each other. The node's own links are left alone, and its page
// must not be freed before this has read them.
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
            // An interior root that lost its last child becomes an empty leaf, because a descent
            // reports an interior page without keys as corrupt.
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
        // An empty node has no greatest pair to hand up, so its entry leaves the parent. The
        // parent may now be empty or thin itself, so the walk continues there.
        if ((*node)->count() == 0) {
            if (auto s = Unlink(*node); !s.ok()) return s;
            m_pager->FreePage(path[level].page);
            (*parent)->Erase(pi);
            m_pager->MarkDirty(path[level - 1].page);
            continue;
        }
        bool merged = false;
        if (auto s = MergeRight(path, level, &merged); !s.ok()) return s;
        // The merge has already updated the parent. The node may have been the right one of the
        // two, whose page is now free, so it is not read again.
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
    // Leaves are measured in compressed bytes, interior pages in entries. Integer division matters
    // for long keys: a capacity of 2 gives 2 / 3 = 0, so such interior pages are never thin and go
    // only once they are empty.
    const bool thin = (*node)->isLeaf()
                          ? CdxLeafUsedBytes(**node, m_pad) < kCdxPageSize / 3
                          : (*node)->count() < CdxInteriorCapacity(m_keyLength) / 3;
    if (!thin) return core::Status::Ok();
    auto parent = Load(path[level - 1].page);
    if (!parent) return parent.status();
    int li = path[level - 1].index;
    // Picks the left node of the two to join. With 3 children and index 2, li becomes 1 and the
    // pair is 1 and 2; an only child gives -1 and there is nothing to join.
    if (li + 1 >= (*parent)->count()) --li;
    if (li < 0) return core::Status::Ok();
    const uint32_t leftPage = (*parent)->children[size_t(li)];
    const uint32_t rightPage = (*parent)->children[size_t(li + 1)];
    auto left = Load(leftPage);
    if (!left) return left.status();
    auto right = Load(rightPage);
    if (!right) return right.status();
    // Works on a copy, so the left page stays whole until the fit is known; only the right node
    // has to be restored if it fails.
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
    // The joined node ends with the right node's last pair, so the left entry takes that over: 20,
    // 30, 60 becomes 30, 60 when the first two children join.
    SetMax(*parent, li, **left);
    m_pager->MarkDirty(path[level - 1].page);
    *merged = true;
    return core::Status::Ok();
}

// While the root is an interior page with one child, that child takes its place, and the tree
// loses a level each time. A leaf root stays even with one entry. The count of turns is bounded so
// that pages in a loop end in an error.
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

core::Status CdxTree::Build(const CdxKeyList& entries) {
    if (entries.size() == 0) return CreateEmpty();
    const int capacity = CdxInteriorCapacity(m_keyLength);
    // The level above the nodes being put: each child's greatest pair goes in as the child
    // is put, a new node starting when one is full. The nodes get their pages when their
    // level is done, in order, after the level below: the file is laid out level by level.
    std::vector<CdxNode> above;
    // Children must arrive in key order, since each is appended. With a capacity of 10, 25
    // children make nodes of 10, 10 and 5.
    auto addToParent = [&](const uint8_t* key, uint32_t record, uint32_t page) {
        if (above.empty() || above.back().count() == capacity) {
            above.emplace_back();
            above.back().keyLength = m_keyLength;
            above.back().attributes = 0;
        }
        CdxNode& parent = above.back();
        parent.Insert(parent.count(), key, record, page);
    };
    // Leaves, filled until the next pair would not fit, each encoded once straight into the
    // pager's entry for its page (which a build after the first takes from the pages the
    // last one dropped) and kept there as that image alone: the links to its siblings and
    // the root flag go into the image's header.
    CdxLeafFiller filler(m_keyLength, m_pad);
    // A leaf's right link is known only once the next leaf has a page, so the previous image is
    // kept at hand and patched then. This relies on the pager leaving that image in place
    // meanwhile.
    uint8_t* before = nullptr;
    uint32_t beforePage = kCdxNoSibling;
    for (size_t i = 0; i < entries.size();) {
        // Moves i past the pairs this leaf took, so i == entries.size() below means it is the last
        // leaf. At least one pair must be taken each time or the loop would not end.
        i += filler.AddRun(entries.key(i), entries.records.data() + i, entries.size() - i);
        auto page = m_pager->AllocatePage();
        if (!page) return page.status();
        uint8_t* image = m_pager->PutLeaf(*page, m_pad);
        filler.Finish(image);
        core::StoreLe32(image + 4, beforePage);
        if (before) core::StoreLe32(before + 8, *page);
        // First and last at once: the only leaf is the root, nothing is added above it and the
        // interior loop does not run.
        if (!before && i == entries.size()) {
            core::StoreLe16(image, kCdxAttrLeaf | kCdxAttrRoot);
            *m_root = *page;
        } else {
            addToParent(filler.lastKey(), filler.lastRecord(), *page);
        }
        before = image;
        beforePage = *page;
    }
    // The interior levels, up to a root.
    std::vector<CdxNode> level;
    // Each turn writes one level and collects the next. With a capacity of 10, 250 leaves give 25
    // nodes, then 3, then 1; that single node becomes the root and adds nothing above, which ends
    // the loop.
    while (!above.empty()) {
        level = std::move(above);
        above.clear();
        // The whole level gets its pages first, because a node's right link names a page that is
        // put after it.
        std::vector<uint32_t> pages(level.size());
        for (auto& page : pages) {
            auto p = m_pager->AllocatePage();
            if (!p) return p.status();
            page = *p;
        }
        for (size_t i = 0; i < level.size(); ++i) {
            CdxNode& node = level[i];
            node.left = i ? pages[i - 1] : kCdxNoSibling;
            node.right = i + 1 < level.size() ? pages[i + 1] : kCdxNoSibling;
            if (level.size() == 1) {
                node.attributes |= kCdxAttrRoot;
                *m_root = pages[i];
            } else {
                addToParent(node.key(node.count() - 1), node.records.back(), pages[i]);
            }
            m_pager->PutNode(pages[i], std::move(node), m_pad);
        }
    }
    // Called once the new tree is complete, so the header is marked for writing with its final
    // root.
    m_rootChanged();
    m_pager->Bump();
    return core::Status::Ok();
}

}  // namespace xbase
