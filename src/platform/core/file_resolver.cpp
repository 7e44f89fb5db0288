/*
 * Walks a path one component at a time and swaps each for the folder entry that equals it without
 * regard to case. A path or component that exists as spelled is settled by one existence test;
 * only a miss lists a folder. Nothing is created here, and a name without a match comes back in
 * the caller's spelling.
 */
#include "platform/core/file_resolver.h"

#include <QDir>
#include <QFileInfo>

namespace core {
namespace {

// The entry of `dir` that equals `name` without regard to case, or "" when none does.
QString MatchEntry(const QString& dir, const QString& name) {
    if (QFileInfo::exists(dir + QLatin1Char('/') + name)) return name;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    }
    return {};
}

}  // namespace

QString ResolvePath(const QString& path) {
    if (path.isEmpty()) return path;
    if (QFileInfo::exists(path)) return path;
    const bool absolute = QDir::isAbsolutePath(path);
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    // `current` is the folder to search and needs a real start, while `result` is what the caller
    // gets and stays relative: for "data/a.dbf" the search runs in "./data", but the answer has no
    // "./" in front.
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString result = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        QString match = (part == QLatin1String("..")) ? part : MatchEntry(current, part);
        if (match.isEmpty()) return path;  // no such entry: leave the caller's spelling
        current += QLatin1Char('/') + match;
        if (!result.isEmpty() && !result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
        result += match;
    }
    return result.isEmpty() ? path : result;
}

QString ResolveInFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return ResolvePath(name);
    const QString match = MatchEntry(folder, name);
    return folder + QLatin1Char('/') + (match.isEmpty() ? name : match);
}

bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(u':') && !name.contains(QLatin1String(".."));
}

bool PathExists(const QString& path) { return QFileInfo::exists(ResolvePath(path)); }

}  // namespace core
