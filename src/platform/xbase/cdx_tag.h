#pragma once

#include <cstdint>
#include <memory>

#include <QString>

#include "platform/xbase/cdx_format.h"
#include "platform/xbase/cdx_key.h"
#include "platform/xbase/cdx_tree.h"

// One tag of a bag: its header (name, key and FOR expressions, key length, direction) and
// its B-tree. Owned by CdxBag; a tag object stays valid as long as its bag.
namespace xbase {

// What a new tag is made of.
struct CdxTagSpec {
    QString name;  // stored upper case and cut to 10 characters
    QString keyExpr;
    QString forExpr;
    CdxKeyType type = CdxKeyType::kCharacter;
    int keyLength = 0;
    bool descending = false;
};

class CdxTag {
public:
    CdxTag(CdxPager* pager, QString name, uint32_t headerOffset, CdxHeader header);

    const QString& name() const { return m_name; }
    QString keyExpr() const;
    QString forExpr() const;
    bool hasFor() const { return !m_header.forExpr.trimmed().isEmpty(); }
    int keyLength() const { return m_header.keyLength; }
    bool descending() const { return m_header.descending; }
    uint32_t headerOffset() const { return m_offset; }
    const CdxHeader& header() const { return m_header; }

    // The file does not say whether keys are text or numbers: whoever opens the tag decides
    // it from the key expression. REQUIRES: called before the tag's pages are read.
    CdxKeyType keyType() const { return m_type; }
    void SetKeyType(CdxKeyType type);

    CdxTree& tree() { return *m_tree; }

    // Header changes waiting to be written (a new root).
    bool headerDirty() const { return m_headerDirty; }
    void ClearHeaderDirty() { m_headerDirty = false; }
    // Replaces the header after another process changed the bag.
    void Reload(uint32_t headerOffset, CdxHeader header);
    // Removed from its bag (another process re-created or dropped it).
    bool gone() const { return m_gone; }
    void SetGone() { m_gone = true; }

private:
    void MakeTree();

    CdxPager* m_pager;
    QString m_name;
    uint32_t m_offset;
    CdxHeader m_header;
    CdxKeyType m_type = CdxKeyType::kCharacter;
    std::unique_ptr<CdxTree> m_tree;
    bool m_headerDirty = false;
    bool m_gone = false;
};

// The stored form of a tag name: upper case, at most 10 characters.
QString CdxTagName(QStringView name);

}  // namespace xbase
