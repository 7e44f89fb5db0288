/*
 * Writes the day's ZIP archive of the data tables and reports the outcome. RunBackup calls
 * WriteBackupArchive, which first secures the folder, then refuses a linked archive, then adds the
 * files by mask. Each step returns its Status at once on failure, and RunBackup alone turns it
 * into a notice for the user.
 */
#include "data/backup.h"

#include <QDir>
#include <QFileInfo>

#include "data/fault_text.h"
#include "data/table_mend.h"
#include "platform/archive/zip_archive.h"
#include "platform/core/file_resolver.h"

namespace {

core::Result<QString> MakeBackupFolder(const QString& dataFolder) {
    // The name is resolved inside the data folder first, so the checks below and the returned path
    // all speak of the same entry.
    const QString path = core::ResolveInFolder(dataFolder, BackupFolderName());
    const QFileInfo info(path);
    // This test comes first because isDir and exists follow a link: a link to a folder would pass
    // as a folder, and a dangling one would look like a free name.
    if (info.isSymLink()) {
        // Followed, it would write the archive wherever the link points.
        return core::Status::Worded(
            core::Status::Code::kIoError,
            QStringLiteral(u"La carpeta %1 es un vínculo a otro lugar; el respaldo se escribe "
                           u"sólo en una carpeta %2 propia de la carpeta de datos")
                .arg(QDir::toNativeSeparators(path), BackupFolderName()));
    }
    if (info.isDir()) return path;
    // Neither a link nor a folder, yet present: the name is taken, and mkdir could only fail with
    // a less exact message.
    if (info.exists()) {
        return core::Status::Worded(
            core::Status::Code::kIoError,
            QStringLiteral(u"No se puede crear la carpeta %1: ya existe un archivo con ese nombre")
                .arg(QDir::toNativeSeparators(path)));
    }
    // Makes one level only, so a missing data folder is a failure and is not created along the
    // way.
    if (!QDir(dataFolder).mkdir(info.fileName())) {
        return core::Status::Worded(
            core::Status::Code::kIoError,
            QStringLiteral(u"No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(path)));
    }
    return path;
}

}  // namespace

const QStringList& BackupMasks() {
    // The star before the dot matters: "MenuIngs*.*" also takes names with a suffix, while
    // "Personal.*" takes that one stem. "MenuIngs*.*" does not match MenuIngCtl, which therefore
    // has its own mask. A new table needs a mask here or it stays out of the backup.
    static const QStringList kMasks = {
        QStringLiteral("MenuMaster*.*"),   QStringLiteral("MenuDetail*.*"),
        QStringLiteral("MenuIngs*.*"),     QStringLiteral("Personal.*"),
        QStringLiteral("TlRecetas*.*"),    QStringLiteral("TalvenoraSA.DBF"),
        QStringLiteral("Proveedores.*"),   QStringLiteral("TlComidas*.*"),
        QStringLiteral("Precios.*"),       QStringLiteral("RecCateg.*"),
        QStringLiteral("TlIngredSA.*"),    QStringLiteral("TlSemana.*"),
        QStringLiteral("TlSAMSemana.*"),   QStringLiteral("TlSapSemana.*"),
        QStringLiteral("MenuIngCtl.*"),    QStringLiteral("SemanaIngs.*"),
        QStringLiteral("SemanaIngCtl.*"),
    };
    return kMasks;
}

QString BackupArchiveName(const QDate& day) {
    // Capital MM is the month; mm would be minutes. 5 March 2027 gives "TlSA270305.zip".
    return QStringLiteral("TlSA") + day.toString(QStringLiteral("yyMMdd")) +
           QStringLiteral(".zip");
}

QString BackupFolderName() { return QStringLiteral("Respaldo"); }

core::Result<BackupWritten> WriteBackupArchive(const QString& dataFolder, const QDate& day) {
    auto folder = MakeBackupFolder(dataFolder);
    if (!folder.ok()) return folder.status();
    const QString archivePath = core::ResolveInFolder(*folder, BackupArchiveName(day));
    // The folder check does not cover the archive itself: a link under the day's name could still
    // lead the writing elsewhere.
    if (QFileInfo(archivePath).isSymLink()) {
        return core::Status::Worded(
            core::Status::Code::kIoError,
            QStringLiteral(u"El respaldo %1 es un vínculo a otro lugar; no se escribió")
                .arg(QDir::toNativeSeparators(archivePath)));
    }
    // A pack or create cut short leaves its new file beside the table until the next start:
    // half a table, never one to restore.
    auto added = archive::AddFiles(archivePath, dataFolder, BackupMasks(), TableTemporaryMasks());
    if (!added.ok()) return added.status();
    // Files left out do not make the backup fail; their names travel with the path so that the
    // caller can tell the user.
    return BackupWritten{archivePath, added->leftOut};
}

bool RunBackup(const QString& dataFolder, const QDate& day, Notices& told) {
    const QString caption = QStringLiteral("Respaldo");
    auto written = WriteBackupArchive(dataFolder, day);
    if (!written.ok()) {
        told.Error(
            QStringLiteral(u"No se pudo realizar el respaldo.\n") + FaultText(written.status()),
            caption);
        return false;
    }
    QString text = QStringLiteral(u"El proceso de respaldo concluyó satisfactoriamente");
    // The success message still stands when files were left out, so they are named in the same
    // notice.
    if (!written->leftOut.isEmpty()) {
        text += QStringLiteral(u"\nNo se respaldaron, por ser vínculos u otros archivos que no "
                               u"son tablas: ") +
                written->leftOut.join(QStringLiteral(", "));
    }
    told.Info(text, caption);
    return true;
}
