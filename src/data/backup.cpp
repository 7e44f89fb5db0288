#include "data/backup.h"

#include <QDir>
#include <QFileInfo>

#include "platform/archive/zip_archive.h"
#include "platform/core/file_resolver.h"
#include "platform/notify/notifier.h"

namespace {

core::Result<QString> MakeBackupFolder(const QString& dataFolder) {
    const QString path = core::ResolveInFolder(dataFolder, BackupFolderName());
    const QFileInfo info(path);
    if (info.isDir()) return path;
    if (info.exists() || info.isSymLink()) {
        return core::Status::IoError(
            QStringLiteral(u"No se puede crear la carpeta %1: ya existe un archivo con ese nombre")
                .arg(QDir::toNativeSeparators(path)));
    }
    if (!QDir(dataFolder).mkdir(info.fileName())) {
        return core::Status::IoError(QStringLiteral(u"No se puede crear la carpeta %1")
                                         .arg(QDir::toNativeSeparators(path)));
    }
    return path;
}

}  // namespace

const QStringList& BackupMasks() {
    static const QStringList kMasks = {
        QStringLiteral("MenuMaster*.*"),   QStringLiteral("MenuDetail*.*"),
        QStringLiteral("MenuIngs*.*"),     QStringLiteral("Personal.*"),
        QStringLiteral("TlRecetas*.*"),    QStringLiteral("TalvenoraSA.DBF"),
        QStringLiteral("Proveedores.*"),   QStringLiteral("TlComidas*.*"),
        QStringLiteral("Precios.*"),       QStringLiteral("RecCateg.*"),
        QStringLiteral("TlIngredSA.*"),
    };
    return kMasks;
}

QString BackupArchiveName(const QDate& day) {
    return QStringLiteral("TlSA") + day.toString(QStringLiteral("yyMMdd")) +
           QStringLiteral(".zip");
}

QString BackupFolderName() { return QStringLiteral("Respaldo"); }

core::Result<QString> WriteBackupArchive(const QString& dataFolder, const QDate& day) {
    auto folder = MakeBackupFolder(dataFolder);
    if (!folder.ok()) return folder.status();
    const QString archivePath = core::ResolveInFolder(*folder, BackupArchiveName(day));
    auto added = archive::AddFiles(archivePath, dataFolder, BackupMasks());
    if (!added.ok()) return added.status();
    return archivePath;
}

bool RunBackup(const QString& dataFolder, const QDate& day) {
    const QString caption = QStringLiteral("Respaldo");
    auto written = WriteBackupArchive(dataFolder, day);
    if (!written.ok()) {
        notify::CurrentNotifier().Error(
            QStringLiteral(u"No se pudo realizar el respaldo.\n") + written.status().message(),
            caption);
        return false;
    }
    notify::CurrentNotifier().Message(
        QStringLiteral(u"El proceso de respaldo concluyó satisfactoriamente"), caption,
        notify::Icon::kInformation);
    return true;
}
