#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "platform/core/file.h"
#include "platform/core/function_ref.h"
#include "platform/core/status.h"
#include "platform/xbase/cdx_pager.h"
#include "platform/xbase/cdx_tag.h"

// A FoxPro compound index file (the table's "bag"): the bag header, a directory of tags (a
// B-tree of names whose record numbers are the tag headers' offsets) and one B-tree per tag.
// Tags are listed in creation order, which is the order of their headers in the file.
//
// Sharing. Opened shared, the bag follows the FoxPro protocol: a reader checks the change
// counter of the bag header (and the free-list head) before it uses cached pages, and drops
// them when another process moved it; a writer holds an exclusive POSIX lock on byte
// 0x7FFFFFFE, writes its pages, then the headers, then a counter one higher. Opened
// exclusively, changes stay in memory until Flush.
//
// Write order of an update (each step written before the next begins):
//   1. changed and freed pages;
//   2. changed tag headers (new roots);
//   3. the bag header's free-list head and change counter.
// A crash in between leaves at worst keys that Reindex rebuilds; the table is never touched.
namespace xbase {

class CdxBag {
public:
    // Opens an existing bag. Corruption (naming the file) for a damaged header or directory;
    // Locked when another program holds it in a conflicting mode.
    static core::Result<std::unique_ptr<CdxBag>> Open(std::unique_ptr<core::File> file,
                                                       bool shared);
    // Makes `file` an empty bag (no tags), replacing what it held.
    static core::Result<std::unique_ptr<CdxBag>> Create(std::unique_ptr<core::File> file,
                                                         bool shared);
    ~CdxBag();
    CdxBag(const CdxBag&) = delete;
    CdxBag& operator=(const CdxBag&) = delete;

    const QString& fileName() const { return m_pager.fileName(); }
    bool shared() const { return m_shared; }

    int tagCount() const { return int(m_tags.size()); }
    // REQUIRES: 0 <= i < tagCount(). Creation order.
    CdxTag* tag(int i) { return m_tags[size_t(i)]; }
    // The tag of that name (any case; a longer name is matched on its first 10 characters),
    // or -1.
    int FindTag(QStringView name) const;

    // Runs `op`, which reads through tag trees and cursors only. In shared use the cache is
    // checked against the change counter first; when `op` needs pages that are not cached it
    // runs again under the read lock. `op` must not change anything but cursors.
    // `walking` (a step of a walk) uses the cached pages without reading the counter: a walk
    // goes on in the bag as it was at its start, until it needs a page it has not read.
    core::Status Read(core::FunctionRef<core::Status()> op, bool walking = false);

    // Brackets a change (inserting and removing keys, adding tags). Shared: takes the write
    // lock and refreshes; EndUpdate writes everything and releases it. Exclusive: EndUpdate
    // keeps the changes for Flush. After a failure inside, call AbortUpdate: it forgets the
    // unwritten changes and the bag must be rebuilt.
    core::Status BeginUpdate();
    core::Status EndUpdate();
    void AbortUpdate();

    // Adds a tag holding `sorted` (ascending key, then record), replacing a tag of the same
    // name. REQUIRES: inside BeginUpdate/EndUpdate. InvalidArgument for an expression too
    // long for the header or a bad key length. Returns the new tag's index.
    core::Result<int> AddTag(const CdxTagSpec& spec, const CdxKeyList& sorted);

    // Rewrites the whole file with these tags (in this order), as Reindex does; works on a
    // damaged file too. REQUIRES: exclusive use, or TakeSole.
    core::Status Rebuild(const std::vector<std::pair<CdxTagSpec, CdxKeyList>>& tags);

    // Shared use: makes this the bag's only user for a while (as for Rebuild); kLocked with a
    // message when another server or program has it open. Exclusive use: nothing to do.
    core::Status TakeSole();
    void ReleaseSole();

    // Writes changes kept in memory (exclusive use).
    core::Status Flush();

    // Between BeginTrust and EndTrust a shared reader checks the change counter once, at the
    // first read, and then uses what it read as a walk does (pages it has not read still
    // send it to the file under the read lock). Updates of this bag keep it current.
    void BeginTrust();
    void EndTrust();

    // Rises when keys change or cached pages are dropped; cursors compare it.
    uint64_t generation() const { return m_pager.generation(); }

private:
    CdxBag(std::unique_ptr<core::File> file, bool shared);

    core::Status Load();
    core::Status LoadTags();
    core::Status ReadStamp(CdxStamp* stamp);
    core::Status Refresh();  // shared: reload when the stamp moved
    core::Status Lock(core::LockKind kind);
    void Unlock();
    core::Status WriteChanges();
    core::Status InitEmpty();
    core::Status RemoveTag(int index);

    CdxPager m_pager;
    bool m_shared;
    CdxHeader m_header;
    CdxStamp m_stamp;
    QByteArray m_stampBytes;  // kept for every counter read, so that none allocates
    std::unique_ptr<CdxTree> m_directory;
    std::vector<CdxTag*> m_tags;                    // live tags, creation order
    std::vector<std::unique_ptr<CdxTag>> m_owned;  // every tag object ever made
    bool m_headerDirty = false;
    bool m_inUpdate = false;
    bool m_locked = false;
    bool m_pendingCounter = false;
    bool m_sole = false;
    bool m_truncatePending = false;
    bool m_trusting = false;     // inside BeginTrust / EndTrust
    bool m_stampChecked = false;  // the counter was read since BeginTrust
};

}  // namespace xbase
