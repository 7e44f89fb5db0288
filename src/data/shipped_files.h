#pragma once

#include <QString>
#include <QStringList>

#include "data/notices.h"

// The files that come with the program (the ingredient catalogue with its index, the
// recipe categories, report files) sit in the program's resource folder; a data folder that
// lacks one gets a copy before the first-start check, so that a new data folder works at
// once and a lost category table comes back. A file the data folder has is never touched.

// "resources" beside the program.
QString ProgramResourceFolder();

// The tables the program needs from the resource folder.
QStringList ShippedTableFiles();

// Copies every regular file of `resourceFolder` that `dataFolder` lacks (names compared
// without regard to case), through a temporary file and a rename so that no half-copied
// file is left. A copy that fails is a notice in `told`, naming the file, and the others go
// on. Returns the names copied.
QStringList CopyShippedFiles(const QString& resourceFolder, const QString& dataFolder,
                             Notices& told);
