// Changes one numeric field of the record found by key, as another program on the same data
// folder would: shared open, seek in a tag, record lock, write, unlock.
// Usage: xbase_field_setter <table> <tag> <key> <field number> <value>
// Prints "done" when the record is written, "missing" when the key is not found.
#include <cstdio>

#include <QString>

#include "platform/xbase/db_server.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: xbase_field_setter <table> <tag> <key> <field> <value>\n");
        return 2;
    }
    xbase::DbServer table(QString::fromLocal8Bit(argv[1]), xbase::DbServer::Share::kShared);
    core::Status st = table.Used() ? table.SetOrder(QString::fromLocal8Bit(argv[2]))
                                   : table.LastError();
    if (st.ok() && !table.Seek(xbase::Value(QString::fromLatin1(argv[3]).toDouble()))) {
        std::printf("missing\n");
        return 1;
    }
    if (st.ok()) st = table.RLock();
    if (st.ok()) {
        st = table.FieldPut(QString::fromLatin1(argv[4]).toInt(),
                            xbase::Value(QString::fromLatin1(argv[5]).toDouble()));
    }
    if (st.ok()) st = table.Unlock();
    if (st.ok()) st = table.Close();
    if (!st.ok()) {
        std::printf("failed %s\n", st.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("done\n");
    return 0;
}
