#include "data/startup_checks.h"

#include <algorithm>
#include <utility>

#include <QDir>

#include "data/fault_text.h"
#include "data/general_data.h"
#include "data/schema.h"
#include "data/shipped_files.h"
#include "data/table_builders.h"
#include "data/table_mend.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/transaction.h"

bool GBASESNUEVAS = false;

namespace {

const QString& Caption() {
    static const QString caption = QStringLiteral("Talvenora SA");
    return caption;
}

void Note(Notices& told, const QString& text) { told.Error(text, Caption()); }

// The tables a check of this start has told the user it could not open: each is told once.
QStringList& ToldTables() {
    static QStringList told;
    return told;
}

// Runs a builder; its failure is told, naming the table, and the start goes on.
bool TryBuild(const std::function<core::Status()>& builder, Notices& told) {
    const core::Status st = builder();
    if (!st.ok()) Note(told, FaultText(st));
    return st.ok();
}

void MakeGeneralData(Notices& told) {
    if (!TryBuild([] { return BuildTableNamed(TableLayoutOf(ProgramTable::kTalvenoraSA)); },
                  told)) {
        return;
    }
    const core::Status st = RefillGeneralDataFile(GeneralDataOldFile());
    if (!st.ok()) {
        Note(told, QStringLiteral("No se pudo llenar la tabla de datos generales \"%1\".\n%2")
                 .arg(TableFile(ProgramTable::kTalvenoraSA), FaultText(st)));
    }
}

bool HasCurrentGeneralLayout(const xbase::DbServer& table) {
    const TableLayout& layout = TableLayoutOf(ProgramTable::kTalvenoraSA);
    if (table.FCount() < layout.fieldCount()) return false;
    for (const FieldDef& f : layout.fields) {
        if (table.FieldPos(f.name) == 0) return false;
    }
    return true;
}

// Field count and layout of a table opened shared for a moment; not `opened` after a
// message naming it.
struct Probe {
    bool opened = false;
    int fieldCount = 0;
    bool currentGeneral = false;
    int64_t records = 0;
};

// Log lines of the mends the layout checks made before the index check, which returns them.
QStringList& EarlierMends() {
    static QStringList lines;
    return lines;
}

Probe ProbeTable(const QString& file, const TableLayout& layout, Notices& told) {
    Probe p;
    xbase::DbServer table;
    core::Status st = table.Open(file, xbase::DbServer::Share::kShared, true);
    if (!st.ok() && table.BagFailed()) {
        // The layout is in the table file; a bag that cannot be opened (a rebuild killed while
        // writing it) is made again first, as the index check would.
        xbase::DbServer mended;
        const TableMend mend = OpenMended(mended, file, layout);
        (void)mended.Close();
        EarlierMends() << mend.log;
        if (mend.status.ok() && !mend.busy) {
            st = table.Open(file, xbase::DbServer::Share::kShared, true);
        }
    }
    if (!st.ok()) {
        Note(told, QStringLiteral("No se pudo abrir la tabla \"%1\".\n%2").arg(file, FaultText(st)));
        ToldTables() << file;
        return p;
    }
    p.opened = true;
    p.fieldCount = table.FCount();
    p.currentGeneral = HasCurrentGeneralLayout(table);
    p.records = table.LastRec();
    (void)table.Close();
    return p;
}

void UpgradeGeneralData(Notices& told) {
    const core::Status renamed =
        xbase::DbServer::Rename(TableFile(ProgramTable::kTalvenoraSA), GeneralDataOldFile());
    if (!renamed.ok()) {
        Note(told, QStringLiteral("La tabla de datos generales \"%1\" tiene un formato anterior y no "
                            "se pudo actualizar: no se pudo renombrar a \"%2\".\n%3")
                 .arg(TableFile(ProgramTable::kTalvenoraSA), GeneralDataOldFile(),
                      FaultText(renamed)));
        return;
    }
    MakeGeneralData(told);
    // The programme days and export rows of the older layout go with it.
    TryBuild(CREATE_TLSAMSEMANA, told);
    TryBuild(CREATE_TLSAPSEMANA, told);
}

// The tables the index check looks at, with the layouts their bags are made from.
std::vector<std::pair<QString, const TableLayout*>> CheckedTables() {
    std::vector<std::pair<QString, const TableLayout*>> tables;
    for (ProgramTable t : KeptTables()) {
        tables.emplace_back(TableFileOf(TableLayoutOf(t)), &TableLayoutOf(t));
    }
    tables.emplace_back(TableFile(ProgramTable::kTlIngredSA),
                        &TableLayoutOf(ProgramTable::kTlIngredSA));
    tables.emplace_back(TableFile(ProgramTable::kRecCateg),
                        &TableLayoutOf(ProgramTable::kRecCateg));
    return tables;
}

// What is wrong with the bag of `file`, one text per fault; empty when it is sound (or the
// table cannot be opened, which its users report).
QStringList BagFaults(const QString& file) {
    xbase::DbServer table;
    if (!table.Open(file, xbase::DbServer::Share::kShared, true).ok()) return {};
    auto faults = KeyFaults(table);
    if (!faults.ok()) return {FaultText(faults.status())};
    return *faults;
}

// Another running copy holds `file`: its bag is only read. Faults are logged, not mended,
// and a bag that cannot be opened is told, since nothing can use the table until it is free.
QStringList CheckHeldTable(const QString& file, Notices& told) {
    {
        xbase::DbServer table;
        const core::Status st = table.Open(file, xbase::DbServer::Share::kShared, true);
        if (!st.ok() && table.BagFailed()) {
            const QString text = UnusableTableMessage(
                file, QStringLiteral("su índice está dañado y no se puede reconstruir mientras "
                                     "otro usuario o ventana tenga abierta la tabla.\n%1")
                          .arg(FaultText(st)));
            Note(told, text);
            return {text};
        }
    }
    QStringList faults = BagFaults(file);
    // Another program's save between the pass over the records and the walk of the keys
    // looks like a stale key once; a key left stale by a killed save is there again.
    if (!faults.isEmpty()) faults = BagFaults(file);
    if (faults.isEmpty()) return {};
    return {QStringLiteral("Índice de \"%1\" dañado y no reconstruido: %2.\n%3")
                .arg(file, faults.join(QStringLiteral("; ")),
                     QStringLiteral("otro usuario o ventana tiene abierta la tabla"))};
}

}  // namespace

namespace {

// Makes every kept table the folder lacks, in creation order; returns those made.
std::vector<ProgramTable> MakeMissingTables(Notices& told) {
    std::vector<ProgramTable> made;
    for (ProgramTable t : KeptTables()) {
        const TableLayout& layout = TableLayoutOf(t);
        if (xbase::DbServer::Exists(TableFileOf(layout))) continue;
        switch (t) {
            case ProgramTable::kTalvenoraSA: MakeGeneralData(told); break;
            case ProgramTable::kProveedores: TryBuild(CREATE_PROVEEDORES, told); break;
            case ProgramTable::kComidas: TryBuild(CREATE_COMIDAS, told); break;
            default: TryBuild([&layout] { return BuildTableNamed(layout); }, told); break;
        }
        if (xbase::DbServer::Exists(TableFileOf(layout))) made.push_back(t);
    }
    return made;
}

// The tables whose rows the program writes again from the others whenever it needs them: the
// purchase lists at every order, the week's export rows at every export.
bool HoldsDerivedRows(ProgramTable t) {
    return t == ProgramTable::kMenuIngs || t == ProgramTable::kMenuIngCtl ||
           t == ProgramTable::kSemanaIngs || t == ProgramTable::kSemanaIngCtl ||
           t == ProgramTable::kTlSapSemana;
}

}  // namespace

void CREABASES(Notices& told) { (void)MakeMissingTables(told); }

void CheckFirstStart(Notices& told) {
    ToldTables().clear();
    EarlierMends().clear();
    GBASESNUEVAS = !xbase::DbServer::Exists(TableFile(ProgramTable::kTalvenoraSA));
    if (GBASESNUEVAS) CREABASES(told);
}

void CheckPurchaseLists(Notices& told) {
    const TableLayout& ings = TableLayoutOf(ProgramTable::kMenuIngs);
    const QString ingsFile = TableFileOf(ings);
    const QString ctlFile = TableFileOf(TableLayoutOf(ProgramTable::kMenuIngCtl));
    bool remake = !xbase::DbServer::Exists(ingsFile);
    if (!remake) {
        const Probe p = ProbeTable(ingsFile, ings, told);
        if (!p.opened) return;
        remake = p.fieldCount < ings.fieldCount();
    }
    if (remake) {
        if (TryBuild([] { return CREATE_MENUINGS(); }, told)) {
            TryBuild([] { return CREATE_MENUINGCTL(); }, told);
        }
    } else if (!xbase::DbServer::Exists(ctlFile)) {
        TryBuild([] { return CREATE_MENUINGCTL(); }, told);
    }
}

void CheckGeneralData(Notices& told) {
    if (!xbase::DbServer::Exists(TableFile(ProgramTable::kTalvenoraSA))) return;  // told by the first-start check
    const Probe p = ProbeTable(TableFile(ProgramTable::kTalvenoraSA), TableLayoutOf(ProgramTable::kTalvenoraSA), told);
    if (!p.opened) return;
    if (!p.currentGeneral) {
        UpgradeGeneralData(told);
    } else if (p.records == 0) {
        const core::Status st = RefillGeneralDataFile(QString());
        if (!st.ok()) {
            Note(told, QStringLiteral("No se pudo llenar la tabla de datos generales \"%1\".\n%2")
                     .arg(TableFile(ProgramTable::kTalvenoraSA), FaultText(st)));
        }
    }
}

QStringList CheckMissingTables(Notices& told) {
    // A week's list without its control table is built afresh; a control record without its
    // list would claim a list that is gone.
    const QString weekList = TableFile(ProgramTable::kSemanaIngs);
    const bool weekListLost = !xbase::DbServer::Exists(weekList);
    const std::vector<ProgramTable> made = MakeMissingTables(told);
    QStringList log;
    QStringList lost;
    for (ProgramTable t : made) {
        const QString file = TableFile(t);
        log << QStringLiteral(u"La tabla \"%1\" faltaba en la carpeta de datos; se creó vacía.")
                   .arg(file);
        if (!HoldsDerivedRows(t)) lost << QStringLiteral("\"%1\"").arg(file);
    }
    if (weekListLost && xbase::DbServer::Exists(weekList) &&
        std::find(made.begin(), made.end(), ProgramTable::kSemanaIngCtl) == made.end()) {
        const TableLayout& control = TableLayoutOf(ProgramTable::kSemanaIngCtl);
        if (TryBuild([&control] { return BuildTableNamed(control); }, told)) {
            log << QStringLiteral(u"La tabla \"%1\" se creó vacía con su lista \"%2\".")
                       .arg(TableFile(ProgramTable::kSemanaIngCtl), weekList);
        }
    }
    if (lost.size() == 1) {
        Note(told, QStringLiteral(u"Faltaba en la carpeta de datos la tabla %1; se creó vacía.\n"
                                  u"Lo que guardaba no está en esta carpeta: si tiene un respaldo "
                                  u"que la contenga, restáurelo.")
                       .arg(lost.first()));
    } else if (!lost.isEmpty()) {
        Note(told, QStringLiteral(u"Faltaban en la carpeta de datos las tablas %1; se crearon "
                                  u"vacías.\nLo que guardaban no está en esta carpeta: si tiene un "
                                  u"respaldo que las contenga, restáurelo.")
                       .arg(lost.join(QStringLiteral(", "))));
    }
    return log;
}

QStringList CheckIndexKeyCounts(Notices& told) {
    QStringList log = std::exchange(EarlierMends(), {});
    for (const auto& [file, layout] : CheckedTables()) {
        if (!xbase::DbServer::Exists(file) || !NeedsMending(file, *layout)) continue;
        xbase::DbServer table;
        const TableMend mend = OpenMended(table, file, *layout);
        log << mend.log;
        if (mend.busy) {
            log << CheckHeldTable(file, told);
        } else if (!mend.status.ok()) {
            if (!ToldTables().contains(file, Qt::CaseInsensitive)) Note(told, FaultText(mend.status));
            log << mend.status.message();
        }
        (void)table.Close();
    }
    return log;
}

QStringList RunStartupChecks(Notices& told) {
    // A save killed in another run is finished (or put back) before any table is read.
    QStringList log = xbase::Transaction::Recover(QDir::currentPath());
    CopyShippedFiles(ProgramResourceFolder(), QDir::currentPath(), told);
    CheckFirstStart(told);
    CheckPurchaseLists(told);
    CheckGeneralData(told);
    log << CheckMissingTables(told);
    return log + CheckIndexKeyCounts(told);
}
