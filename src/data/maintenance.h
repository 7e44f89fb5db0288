#pragma once

#include <functional>

#include <QDate>
#include <QString>

#include "data/notices.h"

// The maintenance commands of the main window, as plain entry points the window's menu
// commands call: the backup ("Respaldo de la In&formación"), the index rebuild ("Regenera
// I&ndices"), the restore and the pack. Each hands what it has to tell into `told`, in
// order; the main window shows it. Nothing here shows a box.

// The backup command. Closes the shared table servers in place (the objects stay, so windows
// that hold them keep working once they are open again), runs `showDialog` (the modal
// "Mensaje" dialog, whose "Continuar" calls RunBackup(dataFolder, today)), then opens the
// servers again on the same files.
void RESPALDO(const std::function<void()>& showDialog, Notices& told);

// The index rebuild: closes the shared servers, opens the catalogue (GBASEINGRED) and
// "Personal.DBF" in `dataFolder` exclusively, rebuilds every tag of each from its stored
// expression (a bag too damaged to read is rebuilt from the program's own tag list), and
// opens the shared servers again, also one that a damaged bag had kept from opening. When
// either table is held by another window or program, a message names it and nothing is
// touched. True when both were rebuilt.
bool REGENERAINDICES(const QString& dataFolder, Notices& told);

// The restore's "Seleccionar": closes the shared servers, writes the chosen archive's
// recipe and personal tables into `dataFolder`, and opens the servers again. An archive
// that cannot be read or holds a name with a folder or ".." is refused with a message and
// nothing is written. True when the files were written.
bool RESTAURACION_SELECCIONAR(const QString& dataFolder, const QString& archiveFileName,
                              Notices& told);

// The pack: removes deleted records of the patient tables that exist in `dataFolder`, then of
// "Personal.DBF" (through an exclusive open while its shared server is closed). A table held
// elsewhere is named in a message and left as it is. True when every existing table was packed.
bool COMPACTAR(const QString& dataFolder, Notices& told);
