// Appends one record to a table opened shared and stops before the record's keys reach the
// index, for the test of a writer killed between the two writes.
// Usage: append_and_hold <table>
// Prints "held <record number>" once the record is in the table (blank, locked), then waits
// to be killed (or for its standard input to close, when it exits without updating the
// index).
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "platform/xbase/dbf_table.h"
#include "platform/xbase/filespec.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: append_and_hold <table>\n");
        return 2;
    }
    // The table file alone, opened as the table server opens it: the bag is left as a
    // writer killed after the record would leave it.
    const QString path = xbase::FileSpec::ForTable(QString::fromLocal8Bit(argv[1])).FullPath();
    const QString memo = xbase::FileSpec(path).WithExtension(QStringLiteral(".fpt")).FullPath();
    auto table = xbase::DbfTable::Open(path, memo, true, false);
    core::Result<int64_t> recNo = table.status();
    if (table.ok()) {
        const QByteArray blank((*table)->recordLength(), ' ');
        recNo = (*table)->AppendRecord(blank.constData());
    }
    if (!recNo.ok()) {
        std::printf("failed %s\n", recNo.status().message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("held %lld\n", static_cast<long long>(*recNo));
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    std::_Exit(0);  // no destructors, as after a kill
}
