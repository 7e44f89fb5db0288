/*
 * Fills the data folder with the files of the resource folder that it lacks. CopyShippedFiles goes
 * through them in name order, skips those already present, and copies the rest under a temporary
 * name before renaming. A failure becomes a notice and does not stop the remaining files; the
 * names actually copied are returned.
 */
#include "data/shipped_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/schema.h"
#include "platform/core/file_resolver.h"

namespace {

// Why a copy failed, in the cook's words (Qt's own text is English).
QString CopyFault(const QFile& file) {
    switch (file.error()) {
        case QFileDevice::PermissionsError:
            return QStringLiteral(u"no hay permiso para escribir");
        case QFileDevice::ResourceError:
            return QStringLiteral(u"el disco está lleno");
        case QFileDevice::OpenError:
            return QStringLiteral(u"no se pudo abrir el archivo");
        default:
            return QStringLiteral(u"falla del disco");
    }
}

// Copies `from` to `to` through a temporary name in the target folder.
bool CopyThroughTemporary(const QString& from, const QString& to, QString* error) {
    // The temporary name is in the target folder, so the final step is a rename there and a
    // half-written copy never bears the real name.
    const QString temp = to + QStringLiteral(".tmp-copy");
    // QFile::copy does not overwrite, so a leftover from an interrupted run would make it fail.
    QFile::remove(temp);
    QFile source(from);
    if (!source.copy(temp)) {
        *error = CopyFault(source);
        QFile::remove(temp);
        return false;
    }
    QFile copied(temp);
    // QFile::rename also refuses an existing target, so a file that appeared meanwhile is kept.
    if (!copied.rename(to)) {
        *error = CopyFault(copied);
        QFile::remove(temp);
        return false;
    }
    return true;
}

}  // namespace

// Needs the QCoreApplication object to exist already.
QString ProgramResourceFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources"));
}

// CopyShippedFiles does not consult this list; it copies whatever the resource folder holds.
QStringList ShippedTableFiles() {
    return {TableFile(ProgramTable::kTlIngredSA), IndexFile(ProgramTable::kTlIngredSA),
            TableFile(ProgramTable::kRecCateg)};
}

QStringList CopyShippedFiles(const QString& resourceFolder, const QString& dataFolder,
                             Notices& told) {
    QStringList copied;
    // A missing resource folder gives an empty list, so nothing is copied and no notice is raised.
    const QFileInfoList entries =
        QDir(resourceFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (core::PathExists(core::ResolveInFolder(dataFolder, name))) continue;
        QString error;
        if (!CopyThroughTemporary(entry.filePath(), QDir(dataFolder).filePath(name), &error)) {
            told.Error(
                QStringLiteral("No se pudo copiar \"%1\" a la carpeta de datos %2: %3")
                    .arg(name, QDir::toNativeSeparators(dataFolder), error),
                QStringLiteral("Talvenora SA"));
            continue;
        }
        copied.push_back(name);
    }
    return copied;
}
