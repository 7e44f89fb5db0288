/*
 * Opens, creates, reads and updates a compound index file through one page cache, and keeps
 * processes that share it in step by a byte lock and a stamp (free-list head and change counter).
 * Open and Create take the whole-file lock, then load or build the tag directory. Read tries the
 * cache and goes to the file under the lock when the stamp moved or a page is missing. BeginUpdate
 * locks and refreshes, and EndUpdate writes through WriteChanges before it unlocks. In exclusive
 * use the byte lock and stamp checks fall away and changes wait for Flush.
 */
#include "platform/xbase/cdx_bag.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/bytes.h"
#include "platform/core/codepage.h"

namespace xbase {
namespace {

// How long a writer or reader waits for another process's lock on the bag.
constexpr int kLockWaitMs = 10000;

}  // namespace

CdxBag::CdxBag(std::unique_ptr<core::File> file, bool shared)
    : m_pager(std::move(file)), m_shared(shared) {}

CdxBag::~CdxBag() {
    // Shared use writes in EndUpdate, so only exclusive use can have changes left here. A
    // destructor cannot return the status: a caller that must know of a failed write calls Flush
    // first.
    if (!m_shared) (void)Flush();
    if (m_locked) Unlock();
    (void)m_pager.file().UnlockWhole();
}

core::Result<std::unique_ptr<CdxBag>> CdxBag::Open(std::unique_ptr<core::File> file,
                                                   bool shared) {
    std::unique_ptr<CdxBag> bag(new CdxBag(std::move(file), shared));
    // This lock is held until the destructor and marks the mode of use; the byte lock taken below
    // only brackets single reads and updates.
    if (auto s = bag->m_pager.file().LockWhole(shared ? core::LockKind::kShared
                                                      : core::LockKind::kExclusive);
        !s.ok()) {
        return s;
    }
    if (auto s = bag->Lock(core::LockKind::kShared); !s.ok()) return s;
    core::Status s = bag->Load();
    // The status is looked at after Unlock, so the byte lock is released whether Load succeeded or
    // not.
    bag->Unlock();
    if (!s.ok()) return s;
    return bag;
}

core::Result<std::unique_ptr<CdxBag>> CdxBag::Create(std::unique_ptr<core::File> file,
                                                     bool shared) {
    std::unique_ptr<CdxBag> bag(new CdxBag(std::move(file), shared));
    if (auto s = bag->m_pager.file().LockWhole(shared ? core::LockKind::kShared
                                                      : core::LockKind::kExclusive);
        !s.ok()) {
        return s;
    }
    if (auto s = bag->Lock(core::LockKind::kExclusive); !s.ok()) return s;
    core::Status s = bag->InitEmpty();
    if (s.ok()) s = bag->WriteChanges();
    bag->Unlock();
    if (!s.ok()) return s;
    return bag;
}

// Builds the empty bag in memory; Create then has WriteChanges put it into the file.
core::Status CdxBag::InitEmpty() {
    // The new contents overwrite the old from the start (every page up to the new end is
    // written), and the file is cut to its new size once they are written.
    m_pager.Reset(0);
    m_truncatePending = true;
    // The tag objects stay in m_owned, so a CdxTag pointer handed out earlier still points to an
    // object, now marked gone.
    for (CdxTag* t : m_tags) t->SetGone();
    m_tags.clear();
    m_pager.AllocateHeaderPages();
    m_header = CdxHeader();
    m_header.keyLength = kCdxTagNameLength;
    m_header.options = kCdxOptCompact | kCdxOptCompound | kCdxOptStructural;
    m_header.counter = m_stamp.counter;
    // The tree works on m_header.root by address, so a new root lands in the header directly; the
    // callback makes WriteChanges write the whole header instead of the stamp alone.
    m_directory = std::make_unique<CdxTree>(&m_pager, &m_header.root, kCdxTagNameLength, 0x20,
                                            [this] { m_headerDirty = true; });
    if (auto s = m_directory->CreateEmpty(); !s.ok()) return s;
    m_headerDirty = true;
    m_pendingCounter = true;
    return core::Status::Ok();
}

core::Status CdxBag::Load() {
    if (auto s = m_pager.ReadSize(); !s.ok()) return s;
    if (m_pager.size() < kCdxHeaderSize + kCdxPageSize) {
        return CdxCorruption(fileName(), 0, QStringLiteral("the file is too short"));
    }
    QByteArray bytes;
    if (auto s = m_pager.file().ReadAt(0, kCdxHeaderSize, &bytes); !s.ok()) return s;
    auto header = DecodeCdxHeader(bytes, fileName(), 0);
    if (!header) return header.status();
    if (!(header->options & kCdxOptCompound)) {
        return CdxCorruption(fileName(), 0, QStringLiteral("not a compound index"));
    }
    m_header = std::move(*header);
    // Taken from the same bytes as the header, so that the stamp describes the state the cache is
    // filled from. Pages cached earlier may belong to another state and are dropped.
    m_stamp = CdxStamp{m_header.freeList, m_header.counter};
    m_pager.DropCache();
    m_pager.SetFreeList(m_header.freeList);
    m_headerDirty = false;
    m_directory = std::make_unique<CdxTree>(&m_pager, &m_header.root, m_header.keyLength, 0x20,
                                            [this] { m_headerDirty = true; });
    return LoadTags();
}

core::Status CdxBag::LoadTags() {
    struct Found {
        QString name;
        uint32_t offset;
        CdxHeader header;
    };
    std::vector<Found> found;
    CdxCursor c;
    if (auto s = m_directory->First(&c); !s.ok()) return s;
    // Each tag has a header of its own, which bounds their number and ends a walk through a
    // damaged directory that loops. With room for 10 headers, the walk fails once 11 entries are
    // found and another follows.
    const int64_t maxTags = m_pager.size() / kCdxHeaderSize;
    while (c.valid) {
        if (int64_t(found.size()) > maxTags) {
            return CdxCorruption(fileName(), m_header.root,
                                 QStringLiteral("the tag list does not end"));
        }
        const QString name = core::FromCp1252(c.key).trimmed().remove(QChar(0)).toUpper();
        // The offset comes from the file, so it is checked before anything is read there.
        if (auto s = m_pager.CheckPage(c.record, kCdxHeaderSize); !s.ok()) return s;
        QByteArray bytes;
        if (auto s = m_pager.file().ReadAt(c.record, kCdxHeaderSize, &bytes); !s.ok()) return s;
        auto header = DecodeCdxHeader(bytes, fileName(), c.record);
        if (!header) return header.status();
        found.push_back({name, c.record, std::move(*header)});
        if (auto s = m_directory->Next(&c); !s.ok()) return s;
    }
    // The directory yields names in key order, the list wants header order: A at 5000 and B at
    // 3000 are found as A, B and listed as B, A.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.offset < b.offset; });
    std::vector<CdxTag*> tags;
    for (Found& f : found) {
        CdxTag* existing = nullptr;
        for (CdxTag* t : m_tags) {
            if (t->name() == f.name) existing = t;
        }
        // A tag known by name keeps its object and only takes the new offset and header, so
        // pointers to it survive a reload.
        if (existing) {
            existing->Reload(f.offset, std::move(f.header));
        } else {
            m_owned.push_back(
                std::make_unique<CdxTag>(&m_pager, f.name, f.offset, std::move(f.header)));
            existing = m_owned.back().get();
        }
        tags.push_back(existing);
    }
    for (CdxTag* t : m_tags) {
        if (std::find(tags.begin(), tags.end(), t) == tags.end()) t->SetGone();
    }
    m_tags = std::move(tags);
    return core::Status::Ok();
}

// The index holds only until the tag list changes, which a reload in shared use can do.
int CdxBag::FindTag(QStringView name) const {
    const QString wanted = CdxTagName(name);
    for (size_t i = 0; i < m_tags.size(); ++i) {
        if (m_tags[i]->name() == wanted) return int(i);
    }
    return -1;
}

core::Status CdxBag::Lock(core::LockKind kind) {
    // Exclusive use holds the whole file already; m_locked stays false, so the matching Unlock
    // does nothing.
    if (!m_shared) return core::Status::Ok();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        core::Status s = m_pager.file().LockRange(kCdxLockOffset, 1, kind);
        if (s.ok()) {
            m_locked = true;
            return s;
        }
        // Only a conflict with another holder is worth waiting for; other errors return at once.
        // The time is checked after an attempt, so at least one is made.
        if (!s.IsLocked()) return s;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kLockWaitMs)) {
            return core::Status::Locked(fileName() +
                                        QStringLiteral(": the index is locked by another user"))
                .With({.fault = core::Fault::kFileInUse, .file = fileName()});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CdxBag::Unlock() {
    if (!m_locked) return;
    (void)m_pager.file().UnlockRange(kCdxLockOffset, 1);
    m_locked = false;
}

core::Status CdxBag::ReadStamp(CdxStamp* stamp) {
    QByteArray& bytes = m_stampBytes;
    // WriteChanges puts the stamp at bytes 4 to 11, so the first 12 bytes cover it.
    if (auto s = m_pager.file().ReadAt(0, 12, &bytes); !s.ok()) return s;
    if (bytes.size() < 12) return CdxCorruption(fileName(), 0, QStringLiteral("file cut short"));
    *stamp = DecodeCdxStamp(reinterpret_cast<const uint8_t*>(bytes.constData()));
    return core::Status::Ok();
}

// Callers hold the byte lock, so no writer following the protocol can move the stamp between this
// check and Load.
core::Status CdxBag::Refresh() {
    if (!m_shared) return core::Status::Ok();
    CdxStamp stamp;
    if (auto s = ReadStamp(&stamp); !s.ok()) return s;
    if (stamp == m_stamp) return core::Status::Ok();
    return Load();
}

core::Status CdxBag::Read(core::FunctionRef<core::Status()> op, bool walking) {
    // Inside an update the write lock is held and the cache refreshed. Going on would end in
    // Unlock, which would release the writer's lock too early.
    if (!m_shared || m_inUpdate) return op();
    bool current = walking || (m_trusting && m_stampChecked);
    if (!current) {
        CdxStamp stamp;
        if (auto s = ReadStamp(&stamp); !s.ok()) return s;
        current = stamp == m_stamp;
        // A moved counter reloads under the lock below, which leaves the cache current.
        m_stampChecked = m_trusting;
    }
    // The cache always holds pages of one state of the bag: pages are read only under the
    // lock, right after the counter was checked.
    if (current) {
        // The operation first runs on cached pages alone, without a lock. If it missed a page, its
        // status is thrown away and it runs again below, so it must be able to start over.
        m_pager.SetMissesRefused(true);
        core::Status s = op();
        m_pager.SetMissesRefused(false);
        if (!m_pager.missed()) return s;
        m_pager.ClearMissed();
    }
    if (auto s = Lock(core::LockKind::kShared); !s.ok()) return s;
    core::Status s = Refresh();
    if (s.ok()) s = op();
    Unlock();
    return s;
}

void CdxBag::BeginTrust() {
    m_trusting = true;
    m_stampChecked = false;
}

void CdxBag::EndTrust() {
    m_trusting = false;
    m_stampChecked = false;
}

core::Status CdxBag::BeginUpdate() {
    Q_ASSERT(!m_inUpdate);
    if (auto s = Lock(core::LockKind::kExclusive); !s.ok()) return s;
    // Refreshing after the lock is taken bases the change on the latest state. m_inUpdate is set
    // only on success, so a failed BeginUpdate needs no AbortUpdate.
    if (auto s = Refresh(); !s.ok()) {
        Unlock();
        return s;
    }
    m_inUpdate = true;
    return core::Status::Ok();
}

core::Status CdxBag::EndUpdate() {
    m_inUpdate = false;
    core::Status s = core::Status::Ok();
    if (m_shared) {
        s = WriteChanges();
        if (!s.ok()) m_pager.Discard();
        Unlock();
    }
    return s;
}

void CdxBag::AbortUpdate() {
    m_inUpdate = false;
    m_pager.Discard();
    m_pendingCounter = false;
    m_headerDirty = false;
    m_truncatePending = false;
    if (m_shared) {
        (void)Load();
        Unlock();
    } else {
        for (CdxTag* t : m_tags) t->ClearHeaderDirty();
    }
}

core::Status CdxBag::Flush() {
    // Within an update this reports Ok without writing, so a half-made change does not reach the
    // file.
    if (m_shared || m_inUpdate) return core::Status::Ok();
    return WriteChanges();
}

core::Status CdxBag::WriteChanges() {
    bool tagsChanged = false;
    for (CdxTag* t : m_tags) tagsChanged = tagsChanged || t->headerDirty();
    // With nothing changed the counter must stay, or other processes would drop their caches for
    // no reason. The free-list head is compared as well, since it can differ without a dirty
    // header.
    if (!m_pager.hasChanges() && !tagsChanged && !m_headerDirty && !m_pendingCounter &&
        m_pager.freeList() == m_header.freeList) {
        return core::Status::Ok();
    }
    // Pages go before the headers that point to them, and the counter last, so a reader that sees
    // the new counter finds the pages written.
    if (auto s = m_pager.Flush(); !s.ok()) return s;
    for (CdxTag* t : m_tags) {
        if (!t->headerDirty()) continue;
        if (auto s = m_pager.file().WriteAt(t->headerOffset(), EncodeCdxHeader(t->header()));
            !s.ok()) {
            return s;
        }
        t->ClearHeaderDirty();
    }
    m_header.freeList = m_pager.freeList();
    ++m_header.counter;
    if (m_headerDirty) {
        if (auto s = m_pager.file().WriteAt(0, EncodeCdxHeader(m_header)); !s.ok()) return s;
    } else {
        uint8_t stamp[8];
        // The two halves differ in byte order: a free-list head of 1024 is stored as 00 04 00 00,
        // a counter of 258 as 00 00 01 02.
        core::StoreLe32(stamp, m_header.freeList);
        core::StoreBe32(stamp + 4, m_header.counter);
        if (auto s = m_pager.file().WriteAt(4, reinterpret_cast<const char*>(stamp), 8);
            !s.ok()) {
            return s;
        }
    }
    m_headerDirty = false;
    m_pendingCounter = false;
    // Remembering the stamp just written keeps the next Refresh from taking this bag's own update
    // for another's and reloading.
    m_stamp = CdxStamp{m_header.freeList, m_header.counter};
    if (m_truncatePending) {
        if (auto s = m_pager.file().Truncate(m_pager.size()); !s.ok()) return s;
        m_truncatePending = false;
    }
    return core::Status::Ok();
}

}  // namespace xbase
