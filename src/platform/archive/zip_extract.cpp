// Extraction: checked before anything is written, streamed into temporary files of the
// target folder, then put in place by renames that are undone when one fails.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "platform/archive/file_mask.h"
#include "platform/archive/zip_archive.h"
#include "platform/archive/zip_handle.h"
#include "platform/core/file_resolver.h"

namespace archive {

using internal::ArchiveText;

namespace {

// The piece an entry is read in: the only buffer of the extraction that grows with the data.
constexpr int64_t kPieceBytes = 64 * 1024;

QString Mib(int64_t bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1); }

struct Chosen {
    zip_uint64_t index;
    QString name;
    int64_t size;  // declared
};

// A file written from an entry, waiting to be put in place.
struct Staged {
    QString name;
    QString temp;
};

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

void RemoveTemps(const std::vector<Staged>& staged) {
    for (const Staged& s : staged) ::unlink(Native(s.temp).constData());
}

// A new empty file of `folder` whose name no one else uses (created exclusively, so an
// existing link can never be opened in its place). Empty on failure.
QString NewTempFile(const QString& folder, std::unique_ptr<QTemporaryFile>* keep = nullptr) {
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.restore-XXXXXX"));
    file->setAutoRemove(false);
    if (!file->open()) return QString();
    const QString path = file->fileName();
    if (keep) {
        *keep = std::move(file);
    } else {
        file->close();
    }
    return path;
}

// The chosen entries, with every name checked; refuses the archive as the header says.
core::Result<std::vector<Chosen>> Choose(zip_t* za, const QString& archivePath,
                                         const QStringList& masks) {
    std::vector<Chosen> chosen;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || st.name == nullptr ||
            !(st.valid & ZIP_STAT_SIZE)) {
            return core::Status::Corruption(archivePath + QStringLiteral(": ") + ArchiveText(za))
                .With({.fault = core::Fault::kDamagedFile, .file = archivePath});
        }
        const QString name = QString::fromUtf8(st.name);
        // Nothing may land outside the target folder: such an archive is not one of ours.
        if (!IsPlainEntryName(name)) {
            return core::Status::InvalidArgument(
                       archivePath + QStringLiteral(": entry name with a folder refused: ") + name)
                .With({.fault = core::Fault::kDamagedFile, .file = archivePath});
        }
        if (MatchesAnyMask(name, masks)) {
            chosen.push_back({zip_uint64_t(i), name, int64_t(std::min<zip_uint64_t>(
                                                         st.size, zip_uint64_t(INT64_MAX)))});
        }
    }
    return chosen;
}

core::Status CheckSizes(const std::vector<Chosen>& chosen, const QString& archivePath,
                        const QString& folder, const ExtractOptions& options) {
    int64_t total = 0;
    for (const Chosen& c : chosen) {
        total = c.size > INT64_MAX - total ? INT64_MAX : total + c.size;
    }
    if (total > options.maxTotalBytes) {
        return core::Status::InvalidArgument(
                   archivePath +
                   QStringLiteral(": its files would take %1 MiB, more than the %2 MiB "
                                  "a restore may write")
                       .arg(Mib(total), Mib(options.maxTotalBytes)))
            .With({.fault = core::Fault::kDamagedFile, .file = archivePath});
    }
    const int64_t free = options.freeBytes ? options.freeBytes(folder)
                                           : QStorageInfo(folder).bytesAvailable();
    // A disk that does not tell its free space (-1) is not held against the archive.
    if (free >= 0 && total > free) {
        return core::Status::InvalidArgument(
                   archivePath +
                   QStringLiteral(": its files would take %1 MiB, more than the %2 MiB "
                                  "free on the disk of %3")
                       .arg(Mib(total), Mib(free), folder))
            .With({.fault = core::Fault::kWriteFailed, .file = folder, .sysError = ENOSPC});
    }
    return core::Status::Ok();
}

// Streams entry `c` into a new temporary file of `folder`; libzip checks the CRC when the
// data run out.
core::Result<QString> StreamEntry(zip_t* za, const QString& archivePath, const Chosen& c,
                                  const QString& folder, std::vector<char>& piece) {
    const auto fail = [&](const QString& why) {
        return core::Status::Corruption(archivePath + QStringLiteral(": ") + c.name +
                                        QStringLiteral(": ") + why)
            .With({.fault = core::Fault::kDamagedFile, .file = archivePath});
    };
    std::unique_ptr<QTemporaryFile> out;
    const QString temp = NewTempFile(folder, &out);
    if (temp.isEmpty()) {
        return core::Status::IoError(folder + QStringLiteral(": cannot create a file to restore ") +
                                     c.name)
            .With({.fault = core::Fault::kWriteFailed, .file = folder + QLatin1Char('/') + c.name});
    }
    zip_file_t* in = zip_fopen_index(za, c.index, 0);
    core::Status status = in ? core::Status::Ok() : fail(ArchiveText(za));
    int64_t total = 0;
    while (status.ok()) {
        // One more byte than declared is asked for at the end, so a long entry shows.
        const int64_t want = std::min<int64_t>(kPieceBytes, c.size - total + 1);
        const zip_int64_t got = zip_fread(in, piece.data(), zip_uint64_t(want));
        if (got < 0) {
            status = fail(QString::fromLocal8Bit(zip_file_strerror(in)));
        } else if (got == 0) {
            if (total != c.size) status = fail(QStringLiteral("shorter than its stated size"));
            break;
        } else if (total + got > c.size) {
            status = fail(QStringLiteral("longer than its stated size"));
        } else if (out->write(piece.data(), got) != got) {
            status = core::Status::IoError(temp + QStringLiteral(": ") + out->errorString())
                         .With({.fault = core::Fault::kWriteFailed,
                                .file = folder + QLatin1Char('/') + c.name});
        } else {
            total += got;
        }
    }
    if (in) zip_fclose(in);
    if (status.ok() && (!out->flush() || ::fsync(out->handle()) != 0)) {
        status = core::Status::IoError(temp + QStringLiteral(": ") + out->errorString())
                     .With({.fault = core::Fault::kWriteFailed,
                            .file = folder + QLatin1Char('/') + c.name});
    }
    if (status.ok()) ::fchmod(out->handle(), 0644);
    out->close();
    if (!status.ok()) {
        ::unlink(Native(temp).constData());
        return status;
    }
    return temp;
}

// Puts every staged file in place under its name, moving what had that name aside first;
// when one step fails the steps before are undone. A rename acts on a link itself, so a
// link of that name is replaced and its target never touched.
core::Status PutInPlace(const std::vector<Staged>& staged, const QString& folder) {
    struct Placed {
        QByteArray target;
        QByteArray aside;  // empty: nothing had the name
    };
    std::vector<Placed> placed;
    const auto undo = [&] {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (it->aside.isEmpty()) {
                ::unlink(it->target.constData());
            } else {
                ::rename(it->aside.constData(), it->target.constData());
            }
        }
    };
    for (size_t i = 0; i < staged.size(); ++i) {
        const QByteArray target = Native(core::ResolveInFolder(folder, staged[i].name));
        QByteArray aside;
        struct stat st;
        const auto failed = [&](const QString& what) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            if (!aside.isEmpty() && what != QLatin1String("move aside")) {
                ::rename(aside.constData(), target.constData());
            } else if (!aside.isEmpty()) {
                ::unlink(aside.constData());
            }
            undo();
            RemoveTemps(std::vector<Staged>(staged.begin() + qsizetype(i), staged.end()));
            return core::Status::IoError(QFile::decodeName(target) +
                                         QStringLiteral(": cannot restore (%1): %2").arg(what, why))
                .With({.fault = core::Fault::kWriteFailed, .file = QFile::decodeName(target)});
        };
        if (::lstat(target.constData(), &st) == 0) {
            aside = Native(NewTempFile(folder));
            if (aside.isEmpty() || ::rename(target.constData(), aside.constData()) != 0) {
                return failed(QStringLiteral("move aside"));
            }
        }
        if (::rename(Native(staged[i].temp).constData(), target.constData()) != 0) {
            return failed(QStringLiteral("rename"));
        }
        placed.push_back({target, aside});
    }
    for (const Placed& p : placed) {
        if (!p.aside.isEmpty()) ::unlink(p.aside.constData());
    }
    return core::Status::Ok();
}

}  // namespace

core::Result<QStringList> ExtractFiles(const QString& archivePath, const QString& folder,
                                       const QStringList& masks, const ExtractOptions& options) {
    auto opened = internal::Open(archivePath, ZIP_RDONLY);
    if (!opened.ok()) return opened.status();
    zip_t* za = opened->get();
    auto chosen = Choose(za, archivePath, masks);
    if (!chosen.ok()) return chosen.status();
    if (auto s = CheckSizes(*chosen, archivePath, folder, options); !s.ok()) return s;

    std::vector<char> piece(static_cast<size_t>(kPieceBytes));
    if (options.largestBuffer) *options.largestBuffer = int64_t(piece.size());
    std::vector<Staged> staged;
    QStringList names;
    for (const Chosen& c : *chosen) {
        auto temp = StreamEntry(za, archivePath, c, folder, piece);
        if (!temp.ok()) {
            RemoveTemps(staged);
            return temp.status();
        }
        staged.push_back({c.name, *temp});
        names << c.name;
    }
    if (auto s = PutInPlace(staged, folder); !s.ok()) return s;
    return names;
}

}  // namespace archive
