/*
 * Holds one data folder for the whole process and returns to it after each preview.
 */
#include "shell/rpreport2.h"

#include <QDir>

namespace {
QString& Folder() {
    static QString folder;
    return folder;
}
}  // namespace

// While none is set the current folder stands in, asked anew at each call.
QString DataFolder() { return Folder().isEmpty() ? QDir::currentPath() : Folder(); }
void SetDataFolder(const QString& folder) { Folder() = folder; }

bool RPREPORT2::PrintPreview(const QString& jobName, const QString& printFile,
                             const QString& title, const QString& message, bool unused) {
    report::RpReport::PrintPreview(jobName, printFile, title, message, unused);
    QDir::setCurrent(DataFolder());
    return false;  // the callers read no result
}
