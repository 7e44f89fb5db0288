#pragma once

#include <memory>

#include "platform/gui/data_window.h"
#include "platform/xbase/db_server.h"

namespace grid {
class bBrowser;
}

// "Descripción de Comidas": the meal types of "TlComidas.DBF", named in a grid, added with
// "&Nuevo", deleted with "&Borrar". The window holds the table exclusively while it is open;
// when it ends, by "&Terminar" or by the end of the program, deleted meal types are packed
// away, meal types without diners get 100 and every meal type's position is written into
// `Numero`. Created anew on every pick of "Define Comidas".
class PCOMIDAS : public gui::DataWindow {
    Q_OBJECT
public:
    // REQUIRES: `table` is "TlComidas.DBF" open exclusively.
    PCOMIDAS(gui::Window* oOwner, std::unique_ptr<xbase::DbServer> table);
    ~PCOMIDAS() override;

    // The window when the table can be had for it; otherwise the in-use message (or the
    // fault) has been shown and the answer is nullptr.
    static gui::Window* Create(gui::Window* oOwner);

    void POSTINIT();
    void NUEVO();
    void BORRAR();
    void CERRAR();

    grid::bBrowser* BRCOMIDAS() const;
    xbase::DbServer* Server() const override { return m_table.get(); }

private:
    // Packs, fills the defaults, renumbers and closes the table; once.
    void Finish();

    std::unique_ptr<xbase::DbServer> m_table;
};
