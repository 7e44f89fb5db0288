#pragma once

#include <memory>

#include <QString>

#include "platform/gui/data_dialog.h"

namespace grid {
class bArrayServer;
class bBrowser;
}  // namespace grid

// "Restaura la información": the archives of the data folder's backup folder, newest first,
// shown by their dates in the grid "BRFECHAS". "Seleccionar" writes the recipe and personal
// tables of the chosen archive into the data folder (RESTAURACION_SELECCIONAR, which names
// what went wrong) and closes the dialog; "&Cancelar" closes it. Modeless.
class PRESTAURA : public gui::DataDialog {
    Q_OBJECT
public:
    explicit PRESTAURA(gui::Window* oOwner);
    ~PRESTAURA() override;

    // "Seleccionar": restores the archive of the current row. Without a row nothing happens
    // and the dialog stays open.
    void SELECCIONAR();
    // "&Cancelar".
    void CANCELAR();

    // The archives: "Fecha" (D 8), "Archivo" (C, the whole file name), one row per archive.
    grid::bArrayServer& BARCHIVOS() const { return *m_archivos; }
    grid::bBrowser* BRFECHAS() const;

private:
    std::unique_ptr<grid::bArrayServer> m_archivos;
};

// Declares PRESTAURA and its button methods in the class registry, with the grid's control
// kind its template needs. Calling it again changes nothing.
void DeclarePrestaura();
