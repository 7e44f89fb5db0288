// Appends one record to a table opened shared and stops before committing it, for the test
// of a writer killed between an append and its commit.
// Usage: append_and_hold <table>
// Prints "held <record number>" once the record is in the table, then waits to be killed
// (or for its standard input to close, when it exits without committing).
#include <cstdio>
#include <cstdlib>

#include <QString>

#include "platform/xbase/db_server.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: append_and_hold <table>\n");
        return 2;
    }
    xbase::DbServer table(QString::fromLocal8Bit(argv[1]), xbase::DbServer::Share::kShared);
    const core::Status st = table.Used() ? table.Append() : table.LastError();
    if (!st.ok()) {
        std::printf("failed %s\n", st.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("held %lld\n", static_cast<long long>(table.RecNo()));
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    std::_Exit(0);  // no destructors: the record stays uncommitted, as after a kill
}
