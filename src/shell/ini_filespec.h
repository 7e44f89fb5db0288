#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "platform/gui/profile_file.h"

// A settings file in the Windows profile format ("Marquell.ini"). The object holds only the
// file's full specification; every read and write goes to the file (gui::ProfileFile), which
// finds it without regard to case. Reads never fail: a missing file, section or key reads as
// "" (0 for GETINT, an empty list for GETSECTION). A write that fails is reported to the user
// through the notifier, naming the file, and the method returns false.
class INIFILESPEC {
public:
    // A name without a folder is completed with the current folder at creation, so a later
    // change of the current folder does not move the file; a name with a folder is kept.
    explicit INIFILESPEC(const QString& fileName);
    virtual ~INIFILESPEC() = default;

    // The whole specification; assigning it replaces the file the object works on.
    QString FULLPATH() const { return m_fullPath; }
    void SetFULLPATH(const QString& fullPath) { m_fullPath = fullPath; }
    // Drive (empty on this system), folder (with its trailing separator), name without
    // extension, and extension (with its dot).
    QString DRIVE() const { return QString(); }
    QString PATH() const;
    QString FILENAME() const;
    QString EXTENSION() const;

    // The value with trailing blanks removed.
    virtual QString GETSTRING(const QString& section, const QString& key) const;
    QString GETSTRINGUPPER(const QString& section, const QString& key) const;
    // The value's leading whole number, unsigned 32-bit; 0 when missing.
    virtual quint32 GETINT(const QString& section, const QString& key) const;
    virtual bool WRITESTRING(const QString& section, const QString& key, const QString& value);
    bool WRITEINT(const QString& section, const QString& key, qint64 number);
    // Every key of the section in file order with its value (read through GETSTRING).
    QList<QPair<QString, QString>> GETSECTION(const QString& section) const;
    // Removes the key; a missing key leaves the file as it was.
    bool DELETEENTRY(const QString& section, const QString& key);
    // Removes the section's header line and all its keys.
    bool DELETESECTION(const QString& section);
    // Creates the file empty (an existing one is cut to length zero), unless the file is the
    // system profile ("WIN").
    bool CREATE();

protected:
    gui::ProfileFile Profile() const { return gui::ProfileFile(m_fullPath); }
    // Shows a failed write to the user; returns status.ok().
    static bool Report(const core::Status& status);

private:
    QString m_fullPath;
};
