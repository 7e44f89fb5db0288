#include "platform/archive/zip_archive.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

#include "platform/archive/file_mask.h"
#include "platform/archive/zip_handle.h"
#include "platform/core/file_resolver.h"

namespace archive {

using internal::ArchiveHandle;
using internal::ArchiveText;
using internal::Open;

namespace {

// The files of `folder` that the masks name, in the order of the masks, each once.
QStringList MatchingFiles(const QString& folder, const QStringList& masks,
                          const QStringList& skipMasks) {
    // Links and other special files are listed too (QDir::System), so that they can be named
    // as left out.
    const QStringList names = QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList chosen;
    for (const QString& mask : masks) {
        for (const QString& name : names) {
            const QFileInfo info(QDir(folder).filePath(name));
            if (info.isDir() && !info.isSymLink()) continue;
            if (MatchesMask(name, mask) && !MatchesAnyMask(name, skipMasks) &&
                !chosen.contains(name)) {
                chosen << name;
            }
        }
    }
    return chosen;
}

// Opens `path` for reading without following a link. *regular is false, and nothing is
// opened, when the name is a link or not a regular file.
core::Result<FILE*> OpenRegular(const QString& path, const QString& name, bool* regular) {
    *regular = false;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) return nullptr;  // a symbolic link
        const QString message = name + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
        if (err == ENOENT) {
            return core::Status::NotFound(message).With(
                {.fault = core::Fault::kFileNotFound, .file = path});
        }
        return core::Status::IoError(message).With(
            {.fault = core::Fault::kCannotOpen, .file = path, .sysError = err});
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        const int err = errno;
        return core::Status::IoError(name + QStringLiteral(": ") +
                                     QString::fromLocal8Bit(std::strerror(err)))
            .With({.fault = core::Fault::kCannotOpen, .file = path, .sysError = err});
    }
    *regular = true;
    return file;
}

// Adds the regular file `path` as entry `name`; *regular false when it is not one.
core::Status AddOne(zip_t* za, const QString& archivePath, const QString& path,
                    const QString& name, bool* regular) {
    auto opened = OpenRegular(path, name, regular);
    if (!opened.ok()) return opened.status();
    if (!*regular) return core::Status::Ok();
    const QByteArray entryName = name.toUtf8();
    const auto fail = [&](const QString& what) {
        return core::Status::IoError(archivePath + QStringLiteral(": ") + what +
                                     QStringLiteral(" ") + name + QStringLiteral(": ") +
                                     ArchiveText(za))
            .With({.fault = core::Fault::kWriteFailed, .file = archivePath});
    };
    // The source owns the open file from here and reads it when the archive is written.
    zip_source_t* source = zip_source_filep(za, *opened, 0, -1);
    if (source == nullptr) {
        std::fclose(*opened);
        return fail(QStringLiteral("cannot read"));
    }
    zip_int64_t index = zip_name_locate(za, entryName.constData(), ZIP_FL_NOCASE);
    if (index >= 0 && QString::fromUtf8(zip_get_name(za, zip_uint64_t(index), 0)) != name) {
        // Same name in another case: the entry takes the spelling of the file on disk.
        if (zip_delete(za, zip_uint64_t(index)) != 0) {
            zip_source_free(source);
            return fail(QStringLiteral("cannot replace"));
        }
        index = -1;
    }
    if (index >= 0) {
        if (zip_file_replace(za, zip_uint64_t(index), source, 0) != 0) {
            zip_source_free(source);
            return fail(QStringLiteral("cannot replace"));
        }
    } else {
        index = zip_file_add(za, entryName.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail(QStringLiteral("cannot add"));
        }
    }
    if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) {
        return fail(QStringLiteral("cannot compress"));
    }
    return core::Status::Ok();
}

}  // namespace

bool IsPlainEntryName(const QString& name) { return core::IsPlainFileName(name); }

core::Result<AddedFiles> AddFiles(const QString& archivePath, const QString& folder,
                                  const QStringList& masks, const QStringList& skipMasks) {
    const QStringList names = MatchingFiles(folder, masks, skipMasks);
    auto opened = Open(archivePath, ZIP_CREATE);
    if (!opened.ok()) return opened.status();
    ArchiveHandle za = std::move(opened.value());
    AddedFiles out;
    for (const QString& name : names) {
        bool regular = false;
        core::Status added =
            AddOne(za.get(), archivePath, QDir(folder).filePath(name), name, &regular);
        if (!added.ok()) return added;  // the handle is discarded: the archive is untouched
        (regular ? out.added : out.leftOut) << name;
    }
    // libzip writes the whole archive to a temporary file in the archive's folder and renames
    // it over the archive only when everything was written.
    if (zip_close(za.get()) != 0) {
        return core::Status::IoError(archivePath + QStringLiteral(": ") + ArchiveText(za.get()))
            .With({.fault = core::Fault::kWriteFailed, .file = archivePath});
    }
    (void)za.release();  // closed successfully: libzip freed it
    return out;
}

core::Result<std::vector<Entry>> ListEntries(const QString& archivePath) {
    auto opened = Open(archivePath, ZIP_RDONLY);
    if (!opened.ok()) return opened.status();
    zip_t* za = opened->get();
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
            return core::Status::Corruption(archivePath + QStringLiteral(": ") + ArchiveText(za))
                .With({.fault = core::Fault::kDamagedFile, .file = archivePath});
        }
        Entry e;
        e.name = QString::fromUtf8(st.name);
        e.size = int64_t(st.size);
        e.compressedSize = int64_t(st.comp_size);
        e.deflated = st.comp_method == ZIP_CM_DEFLATE;
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace archive
