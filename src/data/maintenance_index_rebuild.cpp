#include "data/maintenance_index_rebuild.h"

#include <QFile>
#include <QFileInfo>

#include "data/fault_text.h"
#include "data/index_ops.h"
#include "data/maintenance.h"
#include "data/maintenance_servers.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "platform/core/file_resolver.h"

namespace {

const QString& Caption() {
    static const QString kCaption = QStringLiteral(u"Regenera Índices");
    return kCaption;
}

// The table a shared server had open, else the file of that name in the data folder.
QString PausedTableFile(const SharedServerPause& pause,
                        const std::unique_ptr<xbase::DbServer>& global, const QString& dataFolder,
                        const QString& fileName) {
    const QString file = pause.FileOf(global.get());
    return file.isEmpty() ? core::ResolveInFolder(dataFolder, fileName) : file;
}

}  // namespace

IndexRebuild::IndexRebuild(QString file, std::vector<TagDef> tags, Notices& told)
    : m_file(std::move(file)), m_tags(std::move(tags)), m_told(told) {}

QString IndexRebuild::BagPath() const {
    const QFileInfo table(m_file);
    return core::ResolveInFolder(table.path(), table.completeBaseName() + QStringLiteral(".CDX"));
}

bool IndexRebuild::Report(const core::Status& st) {
    if (st.ok()) return true;
    m_told.Error(FaultText(st), Caption());
    return false;
}

bool IndexRebuild::Take() {
    const core::Status st = m_server.Open(m_file, xbase::DbServer::Share::kExclusive, false);
    if (st.ok()) return true;
    if (m_server.NetErr() || st.IsLocked()) {
        m_told.Error(
            QStringLiteral(u"La tabla \"%1\" está en uso por otra ventana o programa.\n"
                           u"Ciérrela e intente de nuevo.")
                .arg(QFileInfo(m_file).fileName()),
            Caption());
        return false;
    }
    if (!QFileInfo::exists(BagPath())) {
        m_told.Error(
            QStringLiteral(u"No se pudo abrir la tabla \"%1\".\n%2").arg(m_file, FaultText(st)),
            Caption());
        return false;
    }
    m_openFault = st;  // tried again without its bag when the rebuild starts
    return true;
}

// Sets the damaged bag aside in memory and opens the table without it; puts the bag back
// when the table does not open even so (the fault was the table's, not the bag's).
bool IndexRebuild::OpenWithoutBag() {
    const QString bag = BagPath();
    QFile file(bag);
    QByteArray saved;
    if (file.open(QIODevice::ReadOnly)) saved = file.readAll();
    file.close();
    if (!QFile::remove(bag)) {
        return Report(core::Status::IoError(bag + QStringLiteral(": ") + file.errorString())
                          .With({.fault = core::Fault::kCannotRemove, .file = bag}));
    }
    if (m_server.Open(m_file, xbase::DbServer::Share::kExclusive, false).ok()) return true;
    QFile back(bag);
    if (back.open(QIODevice::WriteOnly)) back.write(saved);
    return Report(m_openFault);
}

bool IndexRebuild::MakeBagFromProgramTags() {
    for (const TagDef& tag : m_tags) {
        if (!Report(m_server.CreateOrder(tag.name, tag.key))) return false;
    }
    return Report(m_server.SetOrder(0));
}

bool IndexRebuild::Rebuild() {
    bool ok = true;
    if (!m_openFault.ok()) {
        ok = OpenWithoutBag() && MakeBagFromProgramTags();
    } else if (m_server.OrderCount() == 0) {
        ok = MakeBagFromProgramTags();
    } else {
        const core::Status st = m_server.Reindex();
        if (st.IsCorruption()) {
            // The stored expressions themselves are unreadable: start the bag afresh.
            (void)m_server.Close();
            m_openFault = st;
            ok = OpenWithoutBag() && MakeBagFromProgramTags();
        } else {
            ok = Report(st);
        }
    }
    if (m_server.Used()) ok = Report(m_server.Close()) && ok;
    return ok;
}

namespace {

// A shared server that did not open (its bag was too damaged) opens once the bag is mended,
// so the program goes on without a restart; an object windows already hold opens in place.
// A table that still does not open is named, as at start.
bool OpenIfClosed(std::unique_ptr<xbase::DbServer>& global, const QString& file,
                  Notices& told) {
    if (global && global->Used()) return true;
    const bool made = !global;
    if (made) global = std::make_unique<xbase::DbServer>();
    core::Status st = global->Open(file, xbase::DbServer::Share::kShared, false);
    if (st.ok()) st = UseRecordOrder(*global);
    if (st.ok() && !global->GoTop()) st = global->LastError();
    if (st.ok()) return true;
    told.Error(QStringLiteral("No se pudo abrir la tabla \"%1\".\n%2").arg(file, FaultText(st)),
               Caption());
    (void)global->Close();
    if (made) global.reset();
    return false;
}

}  // namespace

bool REGENERAINDICES(const QString& dataFolder, Notices& told) {
    SharedServerPause pause(told);
    const QString catalogueFile = PausedTableFile(pause, GDBINGRED, dataFolder, GBASEINGRED);
    const QString personalFile = PausedTableFile(pause, GDBPERSONAL, dataFolder, TableFile(ProgramTable::kPersonal));
    IndexRebuild catalogue(catalogueFile, TableLayoutOf(ProgramTable::kTlIngredSA).tags, told);
    IndexRebuild personal(personalFile, TableLayoutOf(ProgramTable::kPersonal).tags, told);
    // Both tables are taken before either is touched: a table in use leaves both as they are.
    if (!catalogue.Take() || !personal.Take()) return false;
    const bool catalogueOk = catalogue.Rebuild();
    const bool personalOk = personal.Rebuild();
    bool ok = pause.Resume() && catalogueOk && personalOk;
    if (catalogueOk) ok = OpenIfClosed(GDBINGRED, catalogueFile, told) && ok;
    if (personalOk) ok = OpenIfClosed(GDBPERSONAL, personalFile, told) && ok;
    return ok;
}
