#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "test_support.h"

// Another program holding a table open, one of its records or the whole file locked
// (tests/helpers/xbase_table_holder.cpp), for tests of what the program does meanwhile.
class TableHolder {
public:
    TableHolder() = default;
    TableHolder(const TableHolder&) = delete;
    TableHolder& operator=(const TableHolder&) = delete;
    // A test that stopped half-way does not leave it holding the table.
    ~TableHolder() {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished();
        }
    }

    // Starts it on `table` in `mode` (shared, exclusive, rlock:<n> or flock); true once it
    // says it holds the table.
    bool Hold(const QString& table, const QString& mode) {
        m_proc.start(testing_support::BinaryDir() + QStringLiteral("/tests/xbase_table_holder"),
                     {table, mode});
        return m_proc.waitForStarted() && ReadLine() == "ready";
    }
    // Lets go; true once it says it released the table and has ended.
    bool Release() {
        m_proc.write("go\n");
        return ReadLine() == "released" && m_proc.waitForFinished(30000);
    }

private:
    QByteArray ReadLine() {
        while (!m_proc.canReadLine()) {
            if (!m_proc.waitForReadyRead(30000)) return {};
        }
        return m_proc.readLine().trimmed();
    }

    QProcess m_proc;
};
