// The start's mending of damaged tables: the input names one table of the program and gives
// its DBF, its CDX and its FPT (four parts, cut at "\n--8<--\n"). They go into a fresh data
// folder beside a sound general-data table, and the start's checks run over it as every
// start runs them. Any status will do; a crash, a hang or a sanitizer report is a fault, and
// so is a table the checks say nothing of that does not open, that a walk of one of its
// orders finds damaged, or that the next start would still mend.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/notices.h"
#include "data/schema.h"
#include "data/startup_checks.h"
#include "data/table_builders.h"
#include "data/table_mend.h"
#include "fuzz_support.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/filespec.h"

namespace {

// The tables whose files the start mends.
const std::vector<ProgramTable>& MendedTables() {
    static const std::vector<ProgramTable> tables = [] {
        std::vector<ProgramTable> out = KeptTables();
        out.push_back(ProgramTable::kTlIngredSA);
        out.push_back(ProgramTable::kRecCateg);
        return out;
    }();
    return tables;
}

// The table the input names ("MenuDetail"); an unknown name still picks one, so that
// mutations of the name reach every layout.
ProgramTable Pick(const QByteArray& name) {
    const QString wanted = QString::fromLatin1(name.trimmed());
    unsigned sum = 0;
    for (char c : name) sum += uint8_t(c);
    for (ProgramTable t : MendedTables()) {
        if (xbase::FileSpec(TableFile(t)).BaseName().compare(wanted, Qt::CaseInsensitive) == 0) {
            return t;
        }
    }
    return MendedTables()[sum % MendedTables().size()];
}

// The general-data table of a first start, made once: without it a check of the start would
// take the folder for a new one.
const QByteArray& SoundGeneralData() {
    static const QByteArray bytes = [] {
        QDir::setCurrent(fuzz::FreshFolder());
        if (!CREATE_TALVENORASA(true).ok()) std::abort();
        QFile f(xbase::FileSpec::ForTable(TableFile(ProgramTable::kTalvenoraSA)).FullPath());
        if (!f.open(QIODevice::ReadOnly)) std::abort();
        return f.readAll();
    }();
    return bytes;
}

[[noreturn]] void Fault(const QString& file, const QString& what) {
    std::fprintf(stderr, "mend fault: %s: %s\n", qPrintable(file), qPrintable(what));
    std::abort();
}

// Walks every order of `table` to its end both ways; the fault of the first walk that meets
// one, or an empty text. A walk takes at most one step per record and one more.
QString WalkFault(xbase::DbServer& table) {
    const int64_t records = table.LastRec();
    for (int order = 1; order <= table.OrderCount(); ++order) {
        if (!table.SetOrder(order).ok()) return table.LastError().message();
        for (bool forward : {true, false}) {
            bool ok = forward ? table.GoTop() : table.GoBottom();
            int64_t steps = 0;
            while (ok && !(forward ? table.Eof() : table.Bof()) && steps++ <= records) {
                ok = table.Skip(forward ? 1 : -1);
            }
            if (!ok) return table.LastError().message();
            if (steps > records + 1) {
                return QStringLiteral("the walk of order %1 did not end").arg(order);
            }
        }
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray& general = SoundGeneralData();
    const auto parts = fuzz::Split(fuzz::Bytes(data, size), 4);
    const ProgramTable picked = Pick(parts[0]);
    const TableLayout& layout = TableLayoutOf(picked);
    const QString folder = fuzz::FreshFolder();
    QDir::setCurrent(folder);
    const QString file = TableFile(picked);
    const xbase::FileSpec table(file);
    if (picked != ProgramTable::kTalvenoraSA) {
        fuzz::WriteFile(TableFile(ProgramTable::kTalvenoraSA), general);
    }
    fuzz::WriteFile(file, parts[1]);
    if (!parts[2].isEmpty()) fuzz::WriteFile(IndexFile(picked), parts[2]);
    if (!parts[3].isEmpty()) {
        fuzz::WriteFile(table.WithExtension(QStringLiteral(".FPT")).path(), parts[3]);
    }

    // The start's checks, in the start's order (no journal, no shipped file to copy).
    Notices told;
    CheckFirstStart(told);
    if (picked == ProgramTable::kMenuIngs) CheckPurchaseLists(told);
    CheckGeneralData(told);
    (void)CheckIndexKeyCounts(told);

    // A table the start did not call unusable opens, its orders walk, and the next start
    // finds nothing in it to mend.
    if (!told.empty() || !xbase::DbServer::Exists(file)) return 0;
    {
        xbase::DbServer opened;
        const core::Status st = opened.Open(file, xbase::DbServer::Share::kShared, true);
        if (!st.ok()) {
            Fault(file, QStringLiteral("told nothing, and it does not open: ") + st.message());
        }
        const QString walk = WalkFault(opened);
        if (!walk.isEmpty()) Fault(file, QStringLiteral("mended, and a walk fails: ") + walk);
    }
    if (NeedsMending(file, layout)) Fault(file, QStringLiteral("mended, and still needs mending"));
    Notices again;
    const QStringList log = CheckIndexKeyCounts(again);
    if (!log.isEmpty() || !again.empty()) {
        Fault(file, QStringLiteral("the next start mends again: ") +
                        (log + again.texts()).join(QStringLiteral(" | ")));
    }
    return 0;
}
