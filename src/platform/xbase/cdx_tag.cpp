/*
 * Binds a tag's header to the tree that reads its keys: the tree gets the address of the header's
 * root field, so a moved root lands in the header at once and the callback marks it dirty.
 */
#include "platform/xbase/cdx_tag.h"

#include "platform/core/codepage.h"

namespace xbase {

QString CdxTagName(QStringView name) {
    return name.trimmed().left(kCdxTagNameLength).toString().toUpper();
}

CdxTag::CdxTag(CdxPager* pager, QString name, uint32_t headerOffset, CdxHeader header)
    : m_pager(pager), m_name(std::move(name)), m_offset(headerOffset), m_header(std::move(header)) {
    MakeTree();
}

QString CdxTag::keyExpr() const { return core::FromCp1252(m_header.keyExpr); }
QString CdxTag::forExpr() const { return core::FromCp1252(m_header.forExpr); }

// A tree takes key length and pad byte once, so a change of either needs a new tree. References
// from an earlier tree() call end here.
void CdxTag::MakeTree() {
    m_tree = std::make_unique<CdxTree>(m_pager, &m_header.root, m_header.keyLength,
                                       CdxPadByte(m_type), [this] { m_headerDirty = true; });
}

void CdxTag::SetKeyType(CdxKeyType type) {
    if (type == m_type) return;
    m_type = type;
    // Pages decoded with the other pad byte would hold wrong keys.
    if (!m_pager->hasChanges()) m_pager->DropCache();
    MakeTree();
}

void CdxTag::Reload(uint32_t headerOffset, CdxHeader header) {
    m_offset = headerOffset;
    m_header = std::move(header);
    m_headerDirty = false;
    m_gone = false;
    MakeTree();
}

}  // namespace xbase
