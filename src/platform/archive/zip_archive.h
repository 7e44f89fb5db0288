#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/core/status.h"

// ZIP archives over libzip, as the data folder's backups need them: flat archives of the
// files of one folder, entries under their plain names, deflated at level 9.
namespace archive {

struct Entry {
    QString name;
    int64_t size = 0;            // uncompressed bytes
    int64_t compressedSize = 0;
    bool deflated = false;       // stored with deflate (else another method)
};

// What AddFiles did: the names added, and the matching names left out because they are
// not regular files (symbolic links, devices, pipes), whose content is never read.
struct AddedFiles {
    QStringList added;
    QStringList leftOut;
};

// Adds to the archive `archivePath` every regular file directly in `folder` whose name
// matches one of `masks` (file_mask.h; no recursion, folders never match), in the order of
// the masks, each under its plain name, deflated at level 9. Each file is opened without
// following a link; a name that is a link or not a regular file is left out and listed.
// An entry of the same name (compared without regard to case) is replaced; the archive is
// created when missing.
// The whole update is written to a temporary file beside the archive and renamed over it
// when complete, so a failure leaves the previous archive as it was.
// Names that also match one of `skipMasks` are neither added nor listed.
// Returns what was added and left out, or the first fault: a file that cannot be read
// (NotFound / IoError naming it), an archive that cannot be opened or is no ZIP file
// (Corruption), or any libzip error, the final write included (IoError with libzip's text).
core::Result<AddedFiles> AddFiles(const QString& archivePath, const QString& folder,
                                  const QStringList& masks, const QStringList& skipMasks = {});

// The entries of the archive, in the archive's order.
core::Result<std::vector<Entry>> ListEntries(const QString& archivePath);

// Limits of an extraction, and what it measured.
struct ExtractOptions {
    // The declared sizes of the chosen entries may add up to this much at most.
    int64_t maxTotalBytes = int64_t(4) << 30;
    // Bytes free on the disk that holds a folder; empty: the system's answer (QStorageInfo).
    std::function<int64_t(const QString& folder)> freeBytes;
    // When given, receives the size of the largest buffer the extraction held.
    int64_t* largestBuffer = nullptr;
};

// Writes every entry of the archive whose name matches one of `masks` into `folder` under
// its plain name, replacing an existing file of that name (found without regard to case).
// Nothing is written, and the archive refused with a message naming it, when:
//   - an entry's name has a folder ("/" or "\"), a drive, "..", or is empty
//     (InvalidArgument naming the entry);
//   - the chosen entries declare more bytes in all than options.maxTotalBytes, or than the
//     folder's disk has free (InvalidArgument naming the sizes).
// Entries are streamed in pieces of 64 KiB each into a new temporary file of `folder`, and
// a piece beyond the declared size fails the entry. Only when every chosen entry was written
// whole and its checksum read are the files put in place, each by a rename onto its name: a
// symbolic link of that name is itself replaced, never written through, so nothing outside
// `folder` is written. A failure at any point leaves the folder as it was.
// Returns the names written.
core::Result<QStringList> ExtractFiles(const QString& archivePath, const QString& folder,
                                       const QStringList& masks,
                                       const ExtractOptions& options = {});

// True when `name` may become a file of the target folder: not empty, no folder part or
// drive, no "..".
bool IsPlainEntryName(const QString& name);

}  // namespace archive
