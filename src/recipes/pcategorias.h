#pragma once

#include <memory>

#include "platform/gui/data_window.h"

namespace grid {
class bBrowser;
}
namespace xbase {
class DbServer;
}

// "Categorías de Recetas": the descriptions of "RecCateg.DBF" in an editable one-column
// grid. While it is open the window holds the table for itself: the shared server
// GDBCATEGORIAS is closed (the pick lists keep their categories meanwhile) and opened again,
// shared, when the window ends, by whatever path, and GCATEGORIAS is rebuilt from it.
//
// The table may be held elsewhere (another window or program): then the user is told that it
// is in use, the shared server is opened again and the window is not made (Open() answers
// nullptr).
class PCATEGORIAS : public gui::DataWindow {
    Q_OBJECT
public:
    // The window, or nullptr after the in-use message when the table could not be taken.
    static PCATEGORIAS* Open(gui::Window* oOwner);
    ~PCATEGORIAS() override;

    // A category numbered after its record, the number also written as text of width 2 in
    // the third field; the grid goes to it, ready for its description.
    void NUEVO();
    // Deletes the current category (hidden at once, no question).
    void BORRAR();
    // Gives the table back and ends the window.
    void CERRAR();

    grid::bBrowser* BRCATEGORIAS() const;
    xbase::DbServer* Server() const override { return m_server.get(); }

private:
    explicit PCATEGORIAS(gui::Window* oOwner);
    bool POSTINIT();
    void GoToLastRow();

    std::unique_ptr<xbase::DbServer> m_server;
};
