#pragma once

// What the fuzz targets share: a scratch folder for the process and the splitting of one
// input into the parts a target needs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace fuzz {

// A folder of the process's own, emptied before each input.
inline QString FreshFolder() {
    static QTemporaryDir dir;
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input cut at each "\n--8<--\n" (the seeds are files joined with it): a table and its
// memo, a bag and the keys to write, and so on. Always `parts` pieces, the missing empty.
inline std::vector<QByteArray> Split(const QByteArray& input, size_t parts) {
    static const QByteArray kCut("\n--8<--\n");
    std::vector<QByteArray> out;
    qsizetype from = 0;
    while (out.size() + 1 < parts) {
        const qsizetype at = input.indexOf(kCut, from);
        if (at < 0) break;
        out.push_back(input.mid(from, at - from));
        from = at + kCut.size();
    }
    out.push_back(input.mid(from));
    out.resize(parts);
    return out;
}

}  // namespace fuzz
