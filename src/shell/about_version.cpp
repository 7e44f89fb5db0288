/*
 * Builds the version line of the About window from a fixed version text and the date of the
 * program file found in the folder.
 */
#include "shell/about_version.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/file_resolver.h"
#include "platform/xbase/date_text.h"
#include "platform/xbase/runtime_settings.h"

namespace {

QString ProgramFile(const QString& folder) {
    const QString exact = core::ResolveInFolder(folder, QStringLiteral("Talvenora Kesti.exe"));
    if (QFileInfo(exact).isFile()) return exact;
    QDir dir(folder);
    dir.setFilter(QDir::Files);
    // Sorted so that, with several matches, the choice does not depend on the order in which the
    // system lists the files.
    dir.setSorting(QDir::Name);
    dir.setNameFilters({QStringLiteral("Talvenora*.exe")});
    // QDir matches name filters without regard to case unless told otherwise.
    const QFileInfoList found = dir.entryInfoList();
    return found.isEmpty() ? QString() : found.first().filePath();
}

}  // namespace

QString AboutVersionText(const QString& folder) {
    const QString version = QStringLiteral(u"Versión 1.0");
    const QString file = ProgramFile(folder);
    if (file.isEmpty()) return version;
    // This is the day the file was last modified, so copying or rewriting the program can change
    // the line.
    const QDate date = QFileInfo(file).lastModified().date();
    return version + QStringLiteral(" - ") + xbase::DateToText(date, xbase::DateFormat());
}
