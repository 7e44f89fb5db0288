#pragma once

#include <QString>

// Finds files without regard to case, as the program's Windows heritage expects: "TLSAMSEMANA"
// and "TlSAMSemana.dbf" name one file. Used by tables, settings files, backups and reports.
namespace core {

// The path of an existing entry that matches `path` with each component compared without
// regard to case, or `path` itself when nothing matches (so callers can create it). A
// relative path is taken from the current folder. When several entries differ only in case
// the exact spelling wins, else the first in name order.
QString ResolvePath(const QString& path);

// Like ResolvePath, for a file `name` inside `folder`.
QString ResolveInFolder(const QString& folder, const QString& name);

// True when `name` names a file directly inside a folder: not empty, no folder part ("/" or
// "\"), no drive (":"), and no "..".
bool IsPlainFileName(const QString& name);

// True when `path` (resolved without regard to case) exists.
bool PathExists(const QString& path);

}  // namespace core
