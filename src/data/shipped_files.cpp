#include "data/shipped_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/schema.h"
#include "platform/core/file_resolver.h"
#include "platform/notify/notifier.h"

namespace {

// Copies `from` to `to` through a temporary name in the target folder.
bool CopyThroughTemporary(const QString& from, const QString& to, QString* error) {
    const QString temp = to + QStringLiteral(".tmp-copy");
    QFile::remove(temp);
    QFile source(from);
    if (!source.copy(temp)) {
        *error = source.errorString();
        QFile::remove(temp);
        return false;
    }
    QFile copied(temp);
    if (!copied.rename(to)) {
        *error = copied.errorString();
        QFile::remove(temp);
        return false;
    }
    return true;
}

}  // namespace

QString ProgramResourceFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources"));
}

QStringList ShippedTableFiles() {
    return {TableFile(ProgramTable::kTlIngredSA), IndexFile(ProgramTable::kTlIngredSA),
            TableFile(ProgramTable::kRecCateg)};
}

QStringList CopyShippedFiles(const QString& resourceFolder, const QString& dataFolder) {
    QStringList copied;
    const QFileInfoList entries =
        QDir(resourceFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (core::PathExists(core::ResolveInFolder(dataFolder, name))) continue;
        QString error;
        if (!CopyThroughTemporary(entry.filePath(), QDir(dataFolder).filePath(name), &error)) {
            notify::CurrentNotifier().Error(
                QStringLiteral("No se pudo copiar \"%1\" a la carpeta de datos %2: %3")
                    .arg(name, QDir::toNativeSeparators(dataFolder), error),
                QStringLiteral("Talvenora SA"));
            continue;
        }
        copied.push_back(name);
    }
    return copied;
}
