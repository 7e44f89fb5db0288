// Adding, replacing and rebuilding the tags of a CdxBag.
#include <algorithm>

#include "platform/core/codepage.h"
#include "platform/xbase/cdx_bag.h"

namespace xbase {

// The directory finds a tag by its name as ten blank-padded bytes. The index is not checked here,
// and tags after it move down by one. Only the pointer leaves m_tags; the object stays in m_owned,
// so a CdxTag pointer held elsewhere is not left dangling by this call.
core::Status CdxBag::RemoveTag(int index) {
    CdxTag* tag = m_tags[size_t(index)];
    const QByteArray nameKey = CdxCharacterKey(tag->name(), kCdxTagNameLength);
    // The directory entry goes first, so a failure here returns with the tag's pages still in use
    // and still referenced.
    if (auto s = m_directory->Remove(reinterpret_cast<const uint8_t*>(nameKey.constData()),
                                     tag->headerOffset());
        !s.ok()) {
        return s;
    }
    // A damaged tree cannot be walked to free its pages; they are left unused then.
    (void)tag->tree().FreeAll();
    // A header takes two pages: one at offset 1536 gives back 1536 and 2048.
    m_pager.FreePage(tag->headerOffset());
    m_pager.FreePage(tag->headerOffset() + kCdxPageSize);
    tag->SetGone();
    m_tags.erase(m_tags.begin() + index);
    return core::Status::Ok();
}

// The checks on the spec come before RemoveTag, so a rejected spec leaves an existing tag of that
// name in place. A replacement goes to the end of m_tags, not to the old position.
core::Result<int> CdxBag::AddTag(const CdxTagSpec& spec, const CdxKeyList& sorted) {
    Q_ASSERT(m_inUpdate);
    const QString name = CdxTagName(spec.name);
    if (name.isEmpty()) return core::Status::InvalidArgument(QStringLiteral("empty tag name"));
    CdxHeader header;
    header.keyLength = spec.keyLength;
    header.keyExpr = core::ToCp1252(spec.keyExpr);
    header.forExpr = core::ToCp1252(spec.forExpr.trimmed());
    header.descending = spec.descending;
    header.options = kCdxOptCompact | kCdxOptCompound;
    // The FOR text was trimmed above, so a condition of blanks counts as none: options stay 0x60
    // instead of becoming 0x68.
    if (!header.forExpr.isEmpty()) header.options |= kCdxOptFor;
    if (header.keyLength < 1 || header.keyLength > kCdxMaxKeyLength) {
        return core::Status::InvalidArgument(
            QStringLiteral("%1: key length %2 is out of range").arg(name).arg(spec.keyLength));
    }
    // The 2 counts the NUL after each text: 300 and 210 bytes make exactly 512 and still fit.
    if (header.keyExpr.size() + header.forExpr.size() + 2 > kCdxPageSize) {
        return core::Status::InvalidArgument(
            QStringLiteral("%1: the key and FOR expressions are too long").arg(name));
    }
    if (const int old = FindTag(name); old >= 0) {
        if (auto s = RemoveTag(old); !s.ok()) return s;
    }
    const uint32_t offset = m_pager.AllocateHeaderPages();
    m_owned.push_back(std::make_unique<CdxTag>(&m_pager, name, offset, header));
    CdxTag* tag = m_owned.back().get();
    tag->SetKeyType(spec.type);
    // The tree is built before the directory names it, so a failed build adds no entry for an
    // unfinished tag.
    if (auto s = tag->tree().Build(sorted); !s.ok()) return s;
    const QByteArray nameKey = CdxCharacterKey(name, kCdxTagNameLength);
    if (auto s = m_directory->Insert(reinterpret_cast<const uint8_t*>(nameKey.constData()),
                                     offset);
        !s.ok()) {
        return s;
    }
    m_tags.push_back(tag);
    m_pendingCounter = true;
    return int(m_tags.size()) - 1;
}

core::Status CdxBag::Rebuild(
    const std::vector<std::pair<CdxTagSpec, CdxKeyList>>& tags) {
    if (m_shared && !m_sole) {
        return core::Status::Locked(fileName() + QStringLiteral(": rebuilding needs exclusive use"))
            .With({.fault = core::Fault::kFileInUse, .file = fileName()});
    }
    m_inUpdate = true;
    core::Status s = InitEmpty();
    // The first failure ends the loop and falls through, so m_inUpdate is cleared on that path
    // too. If two specs give the same tag name, the later one replaces the earlier.
    for (size_t i = 0; s.ok() && i < tags.size(); ++i) {
        auto added = AddTag(tags[i].first, tags[i].second);
        if (!added) s = added.status();
    }
    m_inUpdate = false;
    if (s.ok()) s = WriteChanges();
    if (!s.ok()) m_pager.Discard();
    return s;
}

}  // namespace xbase

namespace xbase {

core::Status CdxBag::TakeSole() {
    // An unshared bag needs no lock, and m_sole stays false, so ReleaseSole then does nothing.
    if (!m_shared) return core::Status::Ok();
    core::Status s = m_pager.file().LockWhole(core::LockKind::kExclusive);
    // Whatever the failure, the shared lock is requested again and that result dropped; the caller
    // gets the status of the exclusive attempt.
    if (!s.ok()) {
        (void)m_pager.file().LockWhole(core::LockKind::kShared);
        if (s.IsLocked()) {
            return core::Status::Locked(
                       fileName() +
                       QStringLiteral(": the table is in use by another user or window; "
                                      "its indexes can be rebuilt when it is free"))
                .With({.fault = core::Fault::kFileInUse, .file = fileName()});
        }
        return s;
    }
    m_sole = true;
    return core::Status::Ok();
}

void CdxBag::ReleaseSole() {
    if (!m_sole) return;
    m_sole = false;
    (void)m_pager.file().LockWhole(core::LockKind::kShared);
}

}  // namespace xbase
