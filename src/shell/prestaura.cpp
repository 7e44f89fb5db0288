/*
 * Lists the backup archives in a grid and restores the chosen one. ArchiveRows builds an array
 * server from the archives found when the dialog opens, and the grid shows only its date column.
 * SELECCIONAR moves that server to the grid's current record and reads the hidden file name from
 * it, so grid and server must share the same record numbers.
 */
#include "shell/prestaura.h"

#include <algorithm>

#include "data/maintenance.h"
#include "data/restore.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/grid_registration.h"
#include "platform/gui/class_registry.h"
#include "platform/rows/b_array_server.h"
#include "resources/shell_templates.h"
#include "shell/button_refusal.h"
#include "shell/rpreport2.h"
#include "shell/answer_boxes.h"

namespace {

// The file name must stay whole: a field of 11 characters, as the dialog's table was once
// laid out, would keep "TlSA261214." of "TlSA261214.zip" and the restore would look for a
// file that does not exist.
constexpr int kMinimumNameWidth = 11;

std::unique_ptr<grid::bArrayServer> ArchiveRows(const QString& dataFolder) {
    grid::Rows rows;
    int nameWidth = kMinimumNameWidth;
    for (const RestoreRow& archive : ListBackupArchives(dataFolder)) {
        rows.push_back({xbase::Value(archive.Fecha), xbase::Value(archive.Archivo)});
        // The column grows to the longest name: "TlSA261214.zip" makes it 14 wide. The minimum
        // applies when the list is empty or the names are shorter.
        nameWidth = std::max(nameWidth, int(archive.Archivo.size()));
    }
    xbase::FieldList fields = {{QStringLiteral("Fecha"), 'D', 8, 0},
                               {QStringLiteral("Archivo"), 'C', nameWidth, 0}};
    return std::make_unique<grid::bArrayServer>(std::move(rows), std::move(fields));
}

}  // namespace

PRESTAURA::PRESTAURA(gui::Window* oOwner)
    : gui::DataDialog(oOwner, &kPRestaura, false), m_archivos(ArchiveRows(DataFolder())) {
    if (grid::bBrowser* grid = BRFECHAS()) {
        grid->Use(m_archivos.get(), {1});
        grid->GoTop();
    }
}

// Members are destroyed before the QWidget base deletes its child controls, so without the
// explicit delete the grid would outlive m_archivos.
PRESTAURA::~PRESTAURA() {
    // The grid holds the rows it shows; it goes before them.
    if (grid::bBrowser* grid = BRFECHAS()) delete grid;
}

grid::bBrowser* PRESTAURA::BRFECHAS() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BRFECHAS")));
}

void PRESTAURA::SELECCIONAR() {
    grid::bBrowser* grid = BRFECHAS();
    const int64_t recNo = grid ? grid->CurrentRecNo() : 0;
    // Record 0 stands for no grid, and the short circuit then skips GoTo. A successful GoTo also
    // positions the server for the FieldGet below.
    if (!CanAct(recNo > 0 && m_archivos->GoTo(recNo),
                QStringLiteral(u"No hay ningún respaldo seleccionado para restaurar."),
                Caption())) {
        return;
    }
    const QString archive = m_archivos->FieldGet(QStringLiteral("Archivo")).string().trimmed();
    Notices told;
    (void)RESTAURACION_SELECCIONAR(DataFolder(), archive, told);
    // The notices carry the outcome to the user; the dialog closes whether or not the restore
    // succeeded.
    ShowNotices(told);
    EndDialog(0);
}

void PRESTAURA::CANCELAR() { EndDialog(0); }

void DeclarePrestaura() {
    grid::RegisterControlKinds();
    gui::DeclareClass<PRESTAURA>(QStringLiteral("PRESTAURA"), QStringLiteral("DATADIALOG"))
        .Creatable()
        .Method(QStringLiteral("SELECCIONAR"), &PRESTAURA::SELECCIONAR)
        .Method(QStringLiteral("CANCELAR"), &PRESTAURA::CANCELAR);
}
