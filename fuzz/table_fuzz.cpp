// Tables and memos: a DBF and its FPT (the input's two parts) opened, read whole, then
// changed. Any status will do; a crash, a hang or a sanitizer report is a fault.
#include "fuzz_support.h"
#include "platform/xbase/db_server.h"

using xbase::DbServer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::Split(fuzz::Bytes(data, size), 2);
    const QString folder = fuzz::FreshFolder();
    const QString table = folder + QStringLiteral("/t.dbf");
    fuzz::WriteFile(table, parts[0]);
    if (!parts[1].isEmpty()) fuzz::WriteFile(folder + QStringLiteral("/t.fpt"), parts[1]);
    {
        DbServer t(table, DbServer::Share::kShared, true);
        if (!t.Used()) return 0;
        for (bool ok = t.GoTop(); ok && !t.Eof(); ok = t.Skip(1)) {
            for (int f = 1; f <= t.FCount(); ++f) (void)t.FieldGet(f);
            (void)t.Deleted();
        }
        (void)t.GoBottom();
        (void)t.Skip(-1);
        (void)t.GoTo(t.LastRec() / 2 + 1);
    }
    DbServer t(table, DbServer::Share::kExclusive);
    if (!t.Used() || !t.Append().ok()) return 0;
    for (int f = 1; f <= t.FCount(); ++f) {
        switch (t.FieldType(f)) {
            case 'N': (void)t.FieldPut(f, 12.5); break;
            case 'L': (void)t.FieldPut(f, true); break;
            case 'D': (void)t.FieldPut(f, QDate(2026, 12, 14)); break;
            default: (void)t.FieldPut(f, QStringLiteral("año nuevo")); break;
        }
    }
    (void)t.Commit();
    if (t.GoTop()) (void)t.Delete();
    (void)t.Pack();
    (void)t.Close();
    return 0;
}
