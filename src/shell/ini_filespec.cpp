/*
 * Gives access to one settings file through short-lived gui::ProfileFile objects, built from the
 * stored path for each operation, so nothing read is cached between calls. The text reads go
 * through GETSTRING and the value writes through WRITESTRING, both virtual, so an override of
 * either also serves the methods built on it. Writes and deletions end in Report, which turns a
 * failed status into a message and false.
 */
#include "shell/ini_filespec.h"

#include <QDir>
#include <QFileInfo>

#include "data/fault_text.h"
#include "platform/core/trailing_blanks.h"
#include "platform/notify/notifier.h"

namespace {

// A backslash counts as well, so a Windows-style path is kept as given.
bool HasFolder(const QString& name) {
    return name.contains(u'/') || name.contains(u'\\');
}

}  // namespace

INIFILESPEC::INIFILESPEC(const QString& fileName)
    : m_fullPath(HasFolder(fileName) ? fileName : QDir::current().filePath(fileName)) {}

QString INIFILESPEC::PATH() const {
    const QString folder = QFileInfo(m_fullPath).path();
    // The root folder already ends in "/", so a second one is not added.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Only the last extension is removed: "a.b.ini" gives "a.b" here and ".ini" from EXTENSION.
QString INIFILESPEC::FILENAME() const { return QFileInfo(m_fullPath).completeBaseName(); }

QString INIFILESPEC::EXTENSION() const {
    const QString suffix = QFileInfo(m_fullPath).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

QString INIFILESPEC::GETSTRING(const QString& section, const QString& key) const {
    // Leading blanks stay; a caller that wants them gone trims the result itself, as
    // ReadFolderSettings does.
    return core::WithoutTrailingBlanks(Profile().GetString(section, key));
}

QString INIFILESPEC::GETSTRINGUPPER(const QString& section, const QString& key) const {
    return GETSTRING(section, key).toUpper();
}

quint32 INIFILESPEC::GETINT(const QString& section, const QString& key) const {
    return Profile().GetInt(section, key, 0);
}

bool INIFILESPEC::WRITESTRING(const QString& section, const QString& key, const QString& value) {
    gui::ProfileFile profile = Profile();
    return Report(profile.WriteString(section, key, value));
}

bool INIFILESPEC::WRITEINT(const QString& section, const QString& key, qint64 number) {
    return WRITESTRING(section, key, QString::number(number));
}

QList<QPair<QString, QString>> INIFILESPEC::GETSECTION(const QString& section) const {
    QList<QPair<QString, QString>> result;
    for (const QString& key : Profile().Keys(section)) {
        // Each value is a separate read of the file, made after the list of keys was taken.
        result.append({key, GETSTRING(section, key)});
    }
    return result;
}

bool INIFILESPEC::DELETEENTRY(const QString& section, const QString& key) {
    gui::ProfileFile profile = Profile();
    return Report(profile.DeleteKey(section, key));
}

bool INIFILESPEC::DELETESECTION(const QString& section) {
    gui::ProfileFile profile = Profile();
    return Report(profile.DeleteSection(section));
}

bool INIFILESPEC::CREATE() {
    // Only the base name is compared, without regard to case or folder, so "win.ini" anywhere
    // reports success and is left untouched instead of being emptied.
    if (FILENAME().toUpper() == QLatin1String("WIN")) return true;
    gui::ProfileFile profile = Profile();
    return Report(profile.Create());
}

bool INIFILESPEC::Report(const core::Status& status) {
    if (status.ok()) return true;
    notify::CurrentNotifier().Error(FaultText(status), QStringLiteral("ERROR"));
    return false;
}
