#pragma once

#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/core/status.h"

// Restoring tables from a daily backup archive (the restore dialog's list and its
// "Seleccionar"), widget-free.

// One archive of the backup folder: the day its name carries and its file name.
struct RestoreRow {
    QDate Fecha;     // null when the name carries no valid yymmdd after its 4-letter prefix
    QString Archivo;  // the whole file name ("TlSA261214.zip"); the grid shows Fecha only
};

// The archives "*.zip" of the backup folder "Respaldo" of `dataFolder` (names compared
// without regard to case), in the reverse of name order, so the newest comes first. The date
// is "20" followed by the six digits after the four-character prefix, read as yyyymmdd.
std::vector<RestoreRow> ListBackupArchives(const QString& dataFolder);

// The date an archive name carries (TlSA261214.zip: 14 December 2026), or a null date.
QDate BackupArchiveDate(const QString& fileName);

// The masks a restore extracts, in order.
const QStringList& RestoreMasks();

// Writes the entries of `archiveFileName` (in "Respaldo") that the restore masks name into
// `dataFolder`, replacing the files there. An archive holding a name with a folder or ".."
// is refused whole and nothing is written. Returns the names written.
core::Result<QStringList> RestoreArchive(const QString& dataFolder,
                                         const QString& archiveFileName);
