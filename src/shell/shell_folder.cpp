#include "shell/shell_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

struct FolderMap {
    int number;
    QStandardPaths::StandardLocation location;
};

// The special-folder numbers with an equivalent among the system's standard folders.
constexpr FolderMap kFolders[] = {
    {0x0000, QStandardPaths::DesktopLocation},        // desktop
    {0x0005, QStandardPaths::DocumentsLocation},      // the user's documents
    {0x000d, QStandardPaths::MusicLocation},          // music
    {0x000e, QStandardPaths::MoviesLocation},         // videos
    {0x0010, QStandardPaths::DesktopLocation},        // desktop folder
    {0x0014, QStandardPaths::FontsLocation},          // fonts
    {0x001a, QStandardPaths::GenericConfigLocation},  // application data (roaming)
    {0x001c, QStandardPaths::GenericDataLocation},    // local application data
    {0x0020, QStandardPaths::GenericCacheLocation},   // internet cache
    {0x0027, QStandardPaths::PicturesLocation},       // pictures
    {0x0028, QStandardPaths::HomeLocation},           // the user's profile
};

// Numbers may carry the "create" flag in their high byte; the folder is the low byte.
constexpr int kFolderMask = 0x00ff;

}  // namespace

QString GETSHELLFOLDER(int nFolder, bool lCreate) {
    const int number = nFolder & kFolderMask;
    if (nFolder < 0) return QString();
    for (const FolderMap& f : kFolders) {
        if (f.number != number) continue;
        QString path = QStandardPaths::writableLocation(f.location);
        if (path.isEmpty()) return QString();
        while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
        if (QFileInfo(path).isDir()) return path;
        if (lCreate && QDir().mkpath(path)) return path;
        return QString();
    }
    return QString();
}
