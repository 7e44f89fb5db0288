/*
 * Finds, renames and deletes files whose names may differ in case from the path held. The path
 * stays as given and the disk is consulted anew on each call, so results follow changes in the
 * folder. CaseVariants does the matching for Rename and Delete, while FullPath leaves it to
 * core::ResolvePath.
 */
#include "platform/xbase/filespec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/file_resolver.h"

namespace xbase {

// Only the last part is searched for a dot, so "data.v2/Personal" still becomes
// "data.v2/Personal.DBF".
FileSpec FileSpec::ForTable(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (name.contains(QLatin1Char('.'))) return FileSpec(path);
    return FileSpec(path + QStringLiteral(".DBF"));
}

QString FileSpec::FullPath() const { return core::ResolvePath(m_path); }

// A bare file name gives ".", the current folder, before it is resolved.
QString FileSpec::Folder() const {
    const QString folder = QFileInfo(m_path).path();
    return core::ResolvePath(folder);
}

QString FileSpec::BaseName() const { return QFileInfo(m_path).completeBaseName(); }

QString FileSpec::Extension() const {
    const QString suffix = QFileInfo(m_path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

bool FileSpec::Exists() const { return QFileInfo::exists(FullPath()); }

// Only the last suffix is replaced: "a.b.dbf" with ".CDX" gives "a.b.CDX".
FileSpec FileSpec::WithExtension(const QString& ext) const {
    const QFileInfo info(m_path);
    const QString base = info.completeBaseName() + ext;
    const QString folder = info.path();
    // For a bare name path() is ".", which would put "./" before the result.
    if (!m_path.contains(QLatin1Char('/'))) return FileSpec(base);
    return FileSpec(folder + QLatin1Char('/') + base);
}

QStringList FileSpec::CaseVariants() const {
    const QString folder = Folder();
    const QString name = QFileInfo(m_path).fileName();
    QStringList out;
    // Hidden and system entries are asked for because entryList would otherwise leave them out and
    // a clash could be missed.
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) out << folder + QLatin1Char('/') + e;
    }
    return out;
}

core::Status FileSpec::Rename(const QString& target) const {
    const QString from = FullPath();
    if (!QFileInfo::exists(from)) {
        return core::Status::NotFound(m_path + QStringLiteral(": file not found"))
            .With({.fault = core::Fault::kFileNotFound, .file = m_path});
    }
    QString to = target;
    if (!target.contains(QLatin1Char('/'))) to = Folder() + QLatin1Char('/') + target;
    // Looks for any spelling of the target, since QFile::rename would notice only a clash the file
    // system itself sees. A change of case alone within the folder is refused too, as the source
    // matches.
    if (!FileSpec(to).CaseVariants().isEmpty()) {
        return core::Status::InvalidArgument(to + QStringLiteral(": a file of that name exists"))
            .With({.fault = core::Fault::kFileExists, .file = to});
    }
    if (!QFile::rename(from, to)) {
        return core::Status::IoError(from + QStringLiteral(": cannot rename to ") + to)
            .With({.fault = core::Fault::kCannotRename, .file = from, .other = to});
    }
    return core::Status::Ok();
}

// Stops at the first file that cannot be removed; variants removed before it stay removed.
core::Status FileSpec::Delete() const {
    for (const QString& p : CaseVariants()) {
        if (!QFile::remove(p)) {
            return core::Status::IoError(p + QStringLiteral(": cannot remove"))
                .With({.fault = core::Fault::kCannotRemove, .file = p});
        }
    }
    return core::Status::Ok();
}

}  // namespace xbase
