/*
 * Finds out whether a table file or its index bag is damaged or has leftovers beside it, and mends
 * what can be mended. NeedsMending only looks, through a shared open; OpenMended works under an
 * exclusive open and hands the table back open. It goes in a fixed order: a bag that opens, then
 * leftover temporaries, a record cut short, the tags against the layout, and last the keys against
 * the records. What was done goes into the log of TableMend, and what stopped it into its status
 * or busy flag.
 */
#include "data/table_mend.h"

#include <QFileInfo>

#include "data/fault_text.h"
#include "platform/core/file.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/filespec.h"

namespace {

using xbase::DbServer;

// TemporariesOf and TableTemporaryMasks both read this list, so a suffix added here is looked for
// beside each table and also becomes a mask: ".pack" gives "*.pack".
const QStringList& TemporarySuffixes() {
    static const QStringList kSuffixes = {QStringLiteral(".pack"), QStringLiteral(".new")};
    return kSuffixes;
}

// The temporaries beside the table file `dbfPath` (as found on disk) and its memo file.
QStringList TemporariesOf(const QString& dbfPath) {
    // For "A.DBF" the names tried are "A.DBF.pack" and "A.DBF.new", then the same two endings on
    // each spelling CaseVariants returns for the memo file.
    QStringList owners = {dbfPath};
    owners << xbase::FileSpec(dbfPath).WithExtension(QStringLiteral(".FPT")).CaseVariants();
    QStringList found;
    for (const QString& owner : owners) {
        for (const QString& suffix : TemporarySuffixes()) {
            if (QFileInfo::exists(owner + suffix)) found << owner + suffix;
        }
    }
    return found;
}

// Used in messages only; when CaseVariants returns no spelling, the plain ".CDX" name stands in so
// that the text still names a bag.
QString BagName(const QString& dbfPath) {
    const QStringList bags =
        xbase::FileSpec(dbfPath).WithExtension(QStringLiteral(".CDX")).CaseVariants();
    const QString bag = bags.isEmpty()
                            ? xbase::FileSpec(dbfPath).WithExtension(QStringLiteral(".CDX")).path()
                            : bags.first();
    return QFileInfo(bag).fileName();
}

// A key expression as compared with the layout's: blanks and case do not count.
QString Plain(const QString& key) {
    // "Str(Num, 5)" and "STR(NUM,5)" both become "STR(NUM,5)" and so count as the same key.
    QString out = key.toUpper();
    out.remove(QLatin1Char(' '));
    return out;
}

// Why the open bag is not the layout's; empty when every tag of the layout is in it with
// its key (tags another tool added are kept).
QString NotTheLayoutsBag(DbServer& table, const TableLayout& layout) {
    // Each test makes the tag it looks at the current order, so the table comes out with its order
    // changed; OpenMended selects the first tag again at its end.
    for (const TagDef& tag : layout.tags) {
        if (!table.SetOrder(tag.name).ok()) {
            return QStringLiteral("no tiene la etiqueta %1").arg(tag.name);
        }
        if (Plain(table.OrderKey()) != Plain(tag.key)) {
            return QStringLiteral("la etiqueta %1 tiene la clave %2 en lugar de %3")
                .arg(tag.name, table.OrderKey(), tag.key);
        }
    }
    return {};
}

// Drops the bag of `file` and makes the layout's tags anew over its records; `table` is
// closed first and left open exclusively on the new bag.
core::Status RemakeBag(DbServer& table, const QString& file, const TableLayout& layout) {
    (void)table.Close();
    // Only the layout's tags are made again, so a tag another tool added is gone after this. Once
    // a step fails the loop does nothing more and the first fault is returned.
    core::Status st = DbServer::DropBag(file);
    if (st.ok()) st = table.Open(file, DbServer::Share::kExclusive);
    for (const TagDef& tag : layout.tags) {
        if (st.ok()) st = table.CreateOrder(tag.name, tag.key);
    }
    return st;
}

// RemakeBag with its log line, or false with the cause in `out->status`.
bool Remade(DbServer& table, const QString& file, const TableLayout& layout, const QString& bag,
            const QString& name, const QString& why, TableMend* out) {
    // A layout without tags gives nothing to make a bag from, so the bag is left as it is and
    // reported.
    if (layout.tags.empty()) {
        out->status = core::Status::Worded(
            core::Status::Code::kIoError,
            QStringLiteral("su índice \"%1\" está dañado (%2).").arg(bag, why));
        return false;
    }
    const core::Status st = RemakeBag(table, file, layout);
    if (!st.ok()) {
        out->status = core::Status::Worded(
            core::Status::Code::kIoError,
            QStringLiteral("su índice \"%1\" está dañado (%2) y no se pudo reconstruir.\n%3")
                .arg(bag, why, FaultText(st)));
        return false;
    }
    out->log << QStringLiteral("Índice \"%1\" de \"%2\" hecho de nuevo: %3.").arg(bag, name, why);
    return true;
}

}  // namespace

core::Result<QStringList> KeyFaults(DbServer& table) {
    // A check that cannot run is a failed Result, not a fault in the list; both callers here count
    // it as a reason to mend.
    auto checks = table.OrderCheck();
    if (!checks.ok()) return checks.status();
    QStringList faults;
    for (const DbServer::TagCheck& c : *checks) {
        if (c.sound()) continue;
        // Counts are compared first: 9 keys for 10 records gives the count message, and the number
        // of mismatched keys is told only when the counts agree.
        if (c.keys != c.records) {
            faults << QStringLiteral("la etiqueta %1 tiene %2 claves para %3 registros")
                          .arg(c.tag)
                          .arg(c.keys)
                          .arg(c.records);
        } else {
            faults << QStringLiteral("la etiqueta %1 tiene %2 claves que no son las de su registro")
                          .arg(c.tag)
                          .arg(c.mismatched);
        }
    }
    return faults;
}

QString UnusableTableMessage(const QString& file, const QString& cause) {
    return QStringLiteral("La tabla \"%1\" no se puede usar: %2").arg(file, cause);
}

const QStringList& TableTemporaryMasks() {
    static const QStringList kMasks = [] {
        QStringList masks;
        for (const QString& suffix : TemporarySuffixes()) masks << QLatin1Char('*') + suffix;
        return masks;
    }();
    return kMasks;
}

// Whatever cannot be opened or read answers true, so that OpenMended gets to find the cause and
// word it. The walk over the keys comes last, after the checks that can settle the answer without
// it.
bool NeedsMending(const QString& file, const TableLayout& layout) {
    if (!TemporariesOf(xbase::FileSpec::ForTable(file).FullPath()).isEmpty()) return true;
    DbServer table;
    if (!table.Open(file, DbServer::Share::kShared, true).ok()) return true;
    const core::Result<int64_t> partial = table.PartialRecordBytes();
    if (!partial.ok() || *partial > 0) return true;
    if (!layout.tags.empty() && !NotTheLayoutsBag(table, layout).isEmpty()) return true;
    if (table.OrderCount() == 0) return false;
    const core::Result<QStringList> faults = KeyFaults(table);
    return !faults.ok() || !faults->isEmpty();
}

TableMend OpenMended(DbServer& table, const QString& file, const TableLayout& layout) {
    TableMend out;
    const QString dbfPath = xbase::FileSpec::ForTable(file).FullPath();
    const QString name = QFileInfo(dbfPath).fileName();
    const QString bag = BagName(dbfPath);
    core::Status st = table.Open(file, DbServer::Share::kExclusive);
    // Another user has the table: nothing has been changed yet, and the caller decides what to do
    // with a busy table.
    if (table.NetErr()) {
        out.busy = true;
        return out;
    }
    // Gives up on the table: closes it and puts the cause in the status, while log lines of mends
    // already made stay in `out`.
    auto unusable = [&](const QString& cause) {
        (void)table.Close();
        out.status =
            core::Status::Worded(core::Status::Code::kIoError, UnusableTableMessage(name, cause));
        return out;
    };
    if (!st.ok()) {
        // A fault in the table file itself ends the mend here; only a failed bag can be made again
        // from the layout.
        if (!table.BagFailed()) {
            // A missing memo file or a table in use says so itself; only a fault of the bytes
            // makes the file "not a table".
            if (!st.IsCorruption()) return unusable(FaultText(st));
            return unusable(
                QStringLiteral("el archivo está dañado o no es una tabla.\n%1").arg(FaultText(st)));
        }
        const QString why = QStringLiteral("no se podía abrir (%1)").arg(FaultText(st));
        // On success the table is open exclusively on the new bag, which the steps below rely on.
        if (!Remade(table, file, layout, bag, name, why, &out))
            return unusable(FaultText(out.status));
    }

    // Whoever wrote these is gone: the table is ours alone.
    for (const QString& temporary : TemporariesOf(dbfPath)) {
        // A temporary that cannot be removed does not stop the mend and is not logged;
        // NeedsMending finds it again next time.
        if (core::RemoveFile(temporary).ok()) {
            out.log << QStringLiteral("Archivo temporal \"%1\" de un trabajo interrumpido "
                                      "eliminado.")
                           .arg(QFileInfo(temporary).fileName());
        }
    }

    // This comes before the key checks, so that the keys are compared with whole records and any
    // rebuild below runs over those alone.
    auto cut = table.CutPartialRecord();
    if (!cut.ok()) {
        return unusable(QStringLiteral("no se pudo cortar el registro incompleto del final.\n%1")
                            .arg(FaultText(cut.status())));
    }
    if (*cut > 0) {
        out.log << QStringLiteral("Registro incompleto al final de \"%1\" cortado (%2 bytes).")
                       .arg(name)
                       .arg(*cut);
    }

    // A layout without tags has nothing to compare and falls through to the key check, which still
    // runs when the table has orders.
    if (const QString foreign = layout.tags.empty() ? QString() : NotTheLayoutsBag(table, layout);
        !foreign.isEmpty()) {
        const QString why = QStringLiteral("no es el índice de la tabla: %1").arg(foreign);
        if (!Remade(table, file, layout, bag, name, why, &out))
            return unusable(FaultText(out.status));
    } else if (table.OrderCount() > 0) {
        auto faults = KeyFaults(table);
        const QString found =
            faults.ok() ? faults->join(QStringLiteral("; ")) : FaultText(faults.status());
        if (!faults.ok() || !faults->isEmpty()) {
            // Reindex is tried first; only when it fails is the bag dropped and made from the
            // layout, with the same faults as the reason.
            st = table.Reindex();
            if (st.ok()) {
                out.log << QStringLiteral("Índice de \"%1\" reconstruido: %2.").arg(file, found);
            } else if (!Remade(table, file, layout, bag, name, found, &out)) {
                return unusable(FaultText(out.status));
            }
        }
    }
    // Selecting the first tag and going to its top proves the bag usable and gives the caller a
    // known order. GoTop answers only true or false, so the cause comes from LastError.
    if (!layout.tags.empty()) {
        st = table.SetOrder(layout.tags.front().name);
        if (st.ok() && !table.GoTop()) st = table.LastError();
        if (!st.ok()) return unusable(FaultText(st));
    }
    return out;
}
