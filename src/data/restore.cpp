/*
 * Lists the backup folder's zip archives, reads the day each name carries, and extracts one chosen
 * archive over the tables of the data folder. The listing supplies the file names that a later
 * restore takes back, and both resolve the same backup folder inside the data folder. Nothing is
 * cached between calls, so each one works on the folder as it stands at that moment.
 */
#include "data/restore.h"

#include <algorithm>

#include <QDir>

#include "data/backup.h"
#include "platform/archive/file_mask.h"
#include "platform/archive/zip_archive.h"
#include "platform/core/file_resolver.h"

std::vector<RestoreRow> ListBackupArchives(const QString& dataFolder) {
    const QString folder = core::ResolveInFolder(dataFolder, BackupFolderName());
    // A folder that does not exist yields no names, so the caller gets an empty list and no error.
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    std::reverse(names.begin(), names.end());
    std::vector<RestoreRow> rows;
    for (const QString& name : names) {
        if (archive::MatchesMask(name, QStringLiteral("*.zip"))) {
            // An archive whose name carries no date is still listed, with a null date.
            rows.push_back({BackupArchiveDate(name), name});
        }
    }
    return rows;
}

QDate BackupArchiveDate(const QString& fileName) {
    const QString digits = fileName.mid(4, 6);
    // A short name yields fewer than six characters and is caught by the size. Plain 0 to 9 are
    // compared because QChar::isDigit would also accept the digits of other scripts.
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(),
                                           [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return QDate();
    }
    // Six digits that form no calendar day also end as a null date: "261332" becomes "20261332",
    // whose month 13 does not parse.
    return QDate::fromString(QStringLiteral("20") + digits, QStringLiteral("yyyyMMdd"));
}

const QStringList& RestoreMasks() {
    static const QStringList kMasks = {
        QStringLiteral("Consulta*.*"),  QStringLiteral("recordat*.*"),
        QStringLiteral("pacientes.*"),  QStringLiteral("TlRecetas*.*"),
        QStringLiteral("Talvenora.DBF"), QStringLiteral("Personal.*"),
        QStringLiteral("TlSemana.*"),   QStringLiteral("TlSAMSemana.*"),
    };
    return kMasks;
}

core::Result<QStringList> RestoreArchive(const QString& dataFolder,
                                         const QString& archiveFileName) {
    const QString folder = core::ResolveInFolder(dataFolder, BackupFolderName());
    // Only a plain name of the backup folder is taken, never a path out of it.
    if (!archive::IsPlainEntryName(archiveFileName)) {
        return core::Status::InvalidArgument(
                   QStringLiteral("not an archive of the backup folder: ") + archiveFileName)
            .With({.fault = core::Fault::kFileNotFound, .file = archiveFileName});
    }
    return archive::ExtractFiles(core::ResolveInFolder(folder, archiveFileName), dataFolder,
                                 RestoreMasks());
}
