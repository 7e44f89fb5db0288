#include "platform/archive/zip_archive.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zip.h>

#include "platform/archive/file_mask.h"
#include "platform/core/file_resolver.h"

namespace archive {
namespace {

QString LibzipText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString ArchiveText(zip_t* za) { return QString::fromLocal8Bit(zip_strerror(za)); }

core::Status OpenError(const QString& archivePath, int code) {
    const QString message = archivePath + QStringLiteral(": ") + LibzipText(code);
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) return core::Status::Corruption(message);
    if (code == ZIP_ER_NOENT) return core::Status::NotFound(message);
    return core::Status::IoError(message);
}

// Opens the archive with libzip; the caller owns the handle (see ArchiveHandle).
struct Discard {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ArchiveHandle = std::unique_ptr<zip_t, Discard>;

core::Result<ArchiveHandle> Open(const QString& archivePath, int flags) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(archivePath).constData(), flags, &code);
    if (za == nullptr) return OpenError(archivePath, code);
    return ArchiveHandle(za);
}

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

namespace {

// Reads entry `index` whole; libzip checks the CRC when the data run out.
core::Result<QByteArray> ReadEntry(zip_t* za, const QString& archivePath, zip_uint64_t index,
                                   const QString& name) {
    zip_stat_t st;
    const auto fail = [&](const QString& why) {
        return core::Status::Corruption(archivePath + QStringLiteral(": ") + name +
                                        QStringLiteral(": ") + why);
    };
    if (zip_stat_index(za, index, 0, &st) != 0) return fail(ArchiveText(za));
    if (st.size > zip_uint64_t(1) << 31) return fail(QStringLiteral("entry too large"));
    zip_file_t* file = zip_fopen_index(za, index, 0);
    if (file == nullptr) return fail(ArchiveText(za));
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_int64_t total = 0;
    for (;;) {
        // One more byte than expected is asked for, so a short or long entry shows.
        char probe = 0;
        char* at = total < data.size() ? data.data() + total : &probe;
        const zip_uint64_t want = total < data.size() ? zip_uint64_t(data.size() - total) : 1;
        const zip_int64_t got = zip_fread(file, at, want);
        if (got < 0) {
            const QString why = QString::fromLocal8Bit(zip_file_strerror(file));
            zip_fclose(file);
            return fail(why);
        }
        if (got == 0) break;
        if (at == &probe) {
            zip_fclose(file);
            return fail(QStringLiteral("longer than its stated size"));
        }
        total += got;
    }
    zip_fclose(file);
    if (total != data.size()) return fail(QStringLiteral("shorter than its stated size"));
    return data;
}

core::Status WriteWhole(const QString& path, const QByteArray& data) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        return core::Status::IoError(path + QStringLiteral(": ") + out.errorString());
    }
    return core::Status::Ok();
}

}  // namespace

core::Result<QStringList> ExtractFiles(const QString& archivePath, const QString& folder,
                                       const QStringList& masks) {
    auto opened = Open(archivePath, ZIP_RDONLY);
    if (!opened.ok()) return opened.status();
    zip_t* za = opened->get();
    const zip_int64_t count = zip_get_num_entries(za, 0);
    std::vector<zip_uint64_t> chosen;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), 0);
        if (raw == nullptr) {
            return core::Status::Corruption(archivePath + QStringLiteral(": ") + ArchiveText(za));
        }
        const QString name = QString::fromUtf8(raw);
        // Nothing may land outside the target folder: such an archive is not one of ours.
        if (!IsPlainEntryName(name)) {
            return core::Status::InvalidArgument(
                archivePath + QStringLiteral(": entry name with a folder refused: ") + name);
        }
        if (MatchesAnyMask(name, masks)) chosen.push_back(zip_uint64_t(i));
    }
    QStringList written;
    for (zip_uint64_t index : chosen) {
        const QString name = QString::fromUtf8(zip_get_name(za, index, 0));
        auto data = ReadEntry(za, archivePath, index, name);
        if (!data.ok()) return data.status();
        core::Status saved = WriteWhole(core::ResolveInFolder(folder, name), *data);
        if (!saved.ok()) return saved;
        written << name;
    }
    return written;
}

}  // namespace archive
