#include "platform/archive/zip_archive.h"

#include <memory>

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
QStringList MatchingFiles(const QString& folder, const QStringList& masks) {
    // Broken links are listed too (QDir::System), so that a table that cannot be read is
    // reported rather than silently left out of the backup.
    const QStringList names = QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList chosen;
    for (const QString& mask : masks) {
        for (const QString& name : names) {
            if (QFileInfo(QDir(folder).filePath(name)).isDir()) continue;
            if (MatchesMask(name, mask) && !chosen.contains(name)) chosen << name;
        }
    }
    return chosen;
}

core::Status CheckReadable(const QString& path, const QString& name) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) return core::Status::Ok();
    const QString message = name + QStringLiteral(": ") + file.errorString();
    return file.exists() ? core::Status::IoError(message) : core::Status::NotFound(message);
}

core::Status AddOne(zip_t* za, const QString& archivePath, const QString& path,
                    const QString& name) {
    core::Status readable = CheckReadable(path, name);
    if (!readable.ok()) return readable;
    const QByteArray entryName = name.toUtf8();
    const auto fail = [&](const QString& what) {
        return core::Status::IoError(archivePath + QStringLiteral(": ") + what +
                                     QStringLiteral(" ") + name + QStringLiteral(": ") +
                                     ArchiveText(za));
    };
    zip_source_t* source = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
    if (source == nullptr) return fail(QStringLiteral("cannot read"));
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

core::Result<QStringList> AddFiles(const QString& archivePath, const QString& folder,
                                   const QStringList& masks) {
    const QStringList names = MatchingFiles(folder, masks);
    auto opened = Open(archivePath, ZIP_CREATE);
    if (!opened.ok()) return opened.status();
    ArchiveHandle za = std::move(opened.value());
    for (const QString& name : names) {
        core::Status added = AddOne(za.get(), archivePath, QDir(folder).filePath(name), name);
        if (!added.ok()) return added;  // the handle is discarded: the archive is untouched
    }
    // libzip writes the whole archive to a temporary file in the archive's folder and renames
    // it over the archive only when everything was written.
    if (zip_close(za.get()) != 0) {
        return core::Status::IoError(archivePath + QStringLiteral(": ") + ArchiveText(za.get()));
    }
    (void)za.release();  // closed successfully: libzip freed it
    return names;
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
            return core::Status::Corruption(archivePath + QStringLiteral(": ") + ArchiveText(za));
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
