// Appends records to a table until killed or done, for the crash-safety test.
// Usage: xbase_appender <table> <count> shared|exclusive
// Record n gets CODIGO = n and NOMBRE = "r<n>". In shared mode every record is committed
// and unlocked before the next; every 500 records it prints the last committed number.
#include <cstdio>

#include <QString>

#include "platform/xbase/db_server.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: xbase_appender <table> <count> shared|exclusive\n");
        return 2;
    }
    using xbase::DbServer;
    const bool shared = QString::fromLatin1(argv[3]) == QLatin1String("shared");
    DbServer table(QString::fromLocal8Bit(argv[1]),
                   shared ? DbServer::Share::kShared : DbServer::Share::kExclusive);
    if (!table.Used()) {
        std::printf("failed %s\n", table.LastError().message().toLocal8Bit().constData());
        return 1;
    }
    const long count = QString::fromLatin1(argv[2]).toLong();
    for (long i = 1; i <= count; ++i) {
        core::Status st = table.Append();
        if (st.ok()) st = table.FieldPut(1, double(table.RecNo()));
        if (st.ok()) st = table.FieldPut(2, QStringLiteral("r%1").arg(table.RecNo()));
        if (st.ok() && shared) st = table.Unlock();
        if (!st.ok()) {
            std::printf("failed %s\n", st.message().toLocal8Bit().constData());
            return 1;
        }
        if (i % 500 == 0) {
            std::printf("%ld\n", long(table.RecNo()));
            std::fflush(stdout);
        }
    }
    return table.Close().ok() ? 0 : 1;
}
