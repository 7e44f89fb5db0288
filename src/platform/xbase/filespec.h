#pragma once

#include <QString>
#include <QStringList>

#include "platform/core/status.h"

// A file named by a path whose last part is matched without regard to case, as the program
// names its tables ("TLSAMSEMANA" and "TlSAMSemana.dbf" are one file).
namespace xbase {

class FileSpec {
public:
    FileSpec() = default;
    explicit FileSpec(QString path) : m_path(std::move(path)) {}

    // A table file: `path` with ".DBF" added when it has no extension.
    static FileSpec ForTable(const QString& path);

    // The path as given.
    const QString& path() const { return m_path; }
    // The existing file that matches without regard to case, else the path as given.
    QString FullPath() const;
    QString Folder() const;
    // The base name without folder and extension ("Personal" of "data/Personal.DBF").
    QString BaseName() const;
    QString Extension() const;
    bool Exists() const;

    // The same name with another extension (".FPT", ".CDX"); `ext` includes the dot.
    FileSpec WithExtension(const QString& ext) const;

    // Every entry of the folder that matches the name without regard to case.
    QStringList CaseVariants() const;

    // Renames the file to `target` (same folder when it has no folder part). Fails when the
    // file is missing or an entry that matches `target` without regard to case exists.
    core::Status Rename(const QString& target) const;
    // Removes every case variant of the file; a missing file is no error.
    core::Status Delete() const;

private:
    QString m_path;
};

}  // namespace xbase
