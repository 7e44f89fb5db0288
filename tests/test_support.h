#pragma once

#include <ostream>

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small helpers shared by the test programs.
namespace testing_support {

// Folder of the xBase fixtures written by another engine.
QString FixturesDir();
// Folder of the damaged files kept from engine faults (beside the xBase fixtures).
QString DamagedDir();
// Folder of the USDA SR28 CSV files the shipped catalogue is made from.
QString Sr28Dir();
// The source tree's resources folder.
QString ResourcesDir();
// The build folder (where helper programs are).
QString BinaryDir();

// Runs a program and returns its standard output; fails the current test (and returns "")
// when it cannot start or exits with an error.
QByteArray RunProgram(const QString& program, const QStringList& args, int timeoutMs = 60000);

// What index_dump (libdbd-xbase-perl, a reader of CDX bags apart from ours) lists, one line
// each: the tags of the bag `cdx`, or the keys of its tag `tag` read as `type` ("char" or
// "num").
QStringList IndexDump(const QString& cdx, const char* type, const QString& tag = {});

// Runs a Python snippet with Debian's interpreter (/usr/bin/python3), which sees the
// python3-dbfread and python3-dbf packages.
QByteArray RunPython(const QString& code, const QStringList& args = {});

QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace testing_support

// Readable QString and QStringList values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}
