// Holds a table open (and locked) for tests that check locks between processes.
// Usage: xbase_table_holder <table> shared|exclusive|rlock:<n>|flock
// Prints "ready" once it holds the table, waits for a line on stdin, then releases, prints
// "released" and ends. Prints "failed <message>" and ends with 1 when it cannot.
#include <cstdio>
#include <iostream>
#include <string>

#include <QString>

#include "platform/xbase/db_server.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: xbase_table_holder <table> <mode>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLatin1(argv[2]);
    using xbase::DbServer;
    DbServer table(path, mode == QLatin1String("exclusive") ? DbServer::Share::kExclusive
                                                            : DbServer::Share::kShared);
    core::Status st = table.LastError();
    if (table.Used() && mode.startsWith(QLatin1String("rlock:"))) {
        st = table.RLock(mode.mid(6).toLongLong());
    } else if (table.Used() && mode == QLatin1String("flock")) {
        st = table.FLock();
    }
    if (!st.ok()) {
        std::printf("failed %s\n", st.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    st = table.Close();
    std::printf("released\n");
    std::fflush(stdout);
    return st.ok() ? 0 : 1;
}
