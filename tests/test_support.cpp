/*
 * Gives the tests folder paths fixed at build time, a way to run outside programs, and whole-file
 * reading and writing. The index and Python helpers both go through RunProgram, so problems are
 * reported alike: as a failure of the current test that does not stop it.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace testing_support {

QString FixturesDir() { return QStringLiteral(TALVENORA_FIXTURES_DIR); }
QString DamagedDir() { return QStringLiteral(TALVENORA_FIXTURES_DIR "/../damaged"); }
QString Sr28Dir() { return QStringLiteral(TALVENORA_SR28_DIR); }
QString ResourcesDir() { return QStringLiteral(TALVENORA_RESOURCES_DIR); }
QString BinaryDir() { return QStringLiteral(TALVENORA_BINARY_DIR); }

QByteArray RunProgram(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess proc;
    proc.start(program, args);
    if (!proc.waitForStarted(timeoutMs)) {
        ADD_FAILURE() << "cannot start " << program.toStdString();
        return {};
    }
    // Closes the program's input, so one that reads it sees the end instead of waiting until the
    // timeout.
    proc.closeWriteChannel();
    if (!proc.waitForFinished(timeoutMs)) {
        proc.kill();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    const QByteArray out = proc.readAllStandardOutput();
    // A crash or nonzero exit is reported, yet the output collected so far is still returned; a
    // failed start or a timeout returns nothing.
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: "
                      << proc.readAllStandardError().toStdString();
    }
    return out;
}

QStringList IndexDump(const QString& cdx, const char* type, const QString& tag) {
    QStringList args{QStringLiteral("--type"), QLatin1String(type), cdx};
    // An empty tag is left off the arguments, which makes index_dump list the tags instead of one
    // tag's keys.
    if (!tag.isEmpty()) args << tag;
    return QString::fromLatin1(RunProgram(QStringLiteral("index_dump"), args))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray RunPython(const QString& code, const QStringList& args) {
    QStringList all{QStringLiteral("-c"), code};
    all += args;
    return RunProgram(QStringLiteral("/usr/bin/python3"), all);
}

// An empty result can also mean an empty file; only the recorded failure tells the two apart.
QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
}

}  // namespace testing_support
