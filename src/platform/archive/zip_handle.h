#pragma once

#include <memory>

#include <QString>
#include <zip.h>

#include "platform/core/status.h"

// What the archive functions share of libzip: an owned archive handle and libzip's texts.
namespace archive::internal {

struct Discard {
    void operator()(zip_t* za) const { zip_discard(za); }
};
// Discards the archive (no writes) unless released after a successful zip_close.
using ArchiveHandle = std::unique_ptr<zip_t, Discard>;

// Opens the archive with libzip: Corruption for a file that is no ZIP archive, NotFound for a
// missing one, IoError otherwise, each naming the archive.
core::Result<ArchiveHandle> Open(const QString& archivePath, int flags);

// libzip's text for the archive's last error.
QString ArchiveText(zip_t* za);

}  // namespace archive::internal
