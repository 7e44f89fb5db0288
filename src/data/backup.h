#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "data/notices.h"
#include "platform/core/status.h"

// The daily backup of the data folder: the table files of a fixed list of masks, into the
// ZIP archive "Respaldo/TlSA" + yymmdd + ".zip" of that folder (one archive per day; a second
// backup the same day replaces its entries).

// The masks, in the order they are added; a mask with ".*" takes the table with its memo and
// index files. Every table the program keeps is in the list, so that a restored backup gives
// back the weeks, their days and export rows and the purchase lists as they were, beside the
// shipped catalogue and the categories; the report catalogue, which comes with the program,
// is not.
const QStringList& BackupMasks();

// "TlSA" followed by the day as yymmdd and ".zip" ("TlSA261214.zip" for 14 December 2026).
QString BackupArchiveName(const QDate& day);

// The name of the backup folder inside the data folder.
QString BackupFolderName();

// What a backup wrote: the archive's path, and the masked names left out because they are
// links or other files that are not regular (never read).
struct BackupWritten {
    QString archive;
    QStringList leftOut;
};

// Writes the backup of `day`: makes the folder "Respaldo" in `dataFolder` when nothing of
// that name exists (any case), then adds the masked regular files of `dataFolder` to the
// day's archive, leaving out the temporaries a pack or create cut short leaves
// (TableTemporaryMasks). Returns what was written, or a Status naming the cause: a file named
// "Respaldo" in the way, a symbolic link in its place or in the archive's (the archive is
// written only inside the data folder's own folder), a folder that cannot be made, a table
// that cannot be read, any libzip error, or a failed final write of the archive. A failure
// leaves an existing archive of the day as it was.
core::Result<BackupWritten> WriteBackupArchive(const QString& dataFolder, const QDate& day);

// What "Continuar" does: writes the archive and hands what really happened into `told` for
// the dialog to show: "El proceso de respaldo concluyó satisfactoriamente" (information) or
// the cause (an error), caption "Respaldo" both; files left out as links are named after the
// first. True when the archive was written.
bool RunBackup(const QString& dataFolder, const QDate& day, Notices& told);
