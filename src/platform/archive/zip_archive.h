#pragma once

#include <cstdint>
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

// Adds to the archive `archivePath` every file directly in `folder` whose name matches one
// of `masks` (file_mask.h; no recursion, folders never match), in the order of the masks,
// each under its plain name, deflated at level 9. An entry of the same name (compared without
// regard to case) is replaced; the archive is created when missing.
// The whole update is written to a temporary file beside the archive and renamed over it
// when complete, so a failure leaves the previous archive as it was.
// Returns the names added, or the first fault: a file that cannot be read (NotFound /
// IoError naming it), an archive that cannot be opened or is no ZIP file (Corruption), or
// any libzip error, the final write included (IoError with libzip's text).
core::Result<QStringList> AddFiles(const QString& archivePath, const QString& folder,
                                   const QStringList& masks);

// The entries of the archive, in the archive's order.
core::Result<std::vector<Entry>> ListEntries(const QString& archivePath);

// Writes every entry of the archive whose name matches one of `masks` into `folder` under
// its plain name, replacing an existing file of that name (found without regard to case).
// An archive holding a name with a folder ("/" or "\"), "..", or an empty name is refused
// as a whole (InvalidArgument naming the entry) and nothing is written. Each file is written
// to a temporary file and renamed when its data and checksum were read whole.
// Returns the names written.
core::Result<QStringList> ExtractFiles(const QString& archivePath, const QString& folder,
                                       const QStringList& masks);

// True when `name` may become a file of the target folder: not empty, no folder part or
// drive, no "..".
bool IsPlainEntryName(const QString& name);

}  // namespace archive
