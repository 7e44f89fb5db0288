#pragma once

#include <cstdint>
#include <memory>

#include <QHash>
#include <QString>
#include <QVariant>

#include "platform/gui/data_window.h"
#include "purchasing/core/price_row.h"

namespace grid {
class bArrayServer;
class bBrowser;
struct CellEditEvent;
}  // namespace grid
namespace xbase {
class DbServer;
}

// "Precios": one row per ingredient, personal ingredient and recipe of the pick list, in name
// order, with the supplier the kitchen buys from and up to five supplier slots. Editing a
// slot's price, quantity or unit computes its price per 100 g of edible weight; the chosen
// supplier's columns follow its slot. Nothing reaches the tables while the user edits:
// "&Guardar" saves the edited rows and re-costs the recipes that use them, "&Terminar" saves,
// reloads the pick lists and ends the window.
class PRECIOS : public gui::DataWindow {
    Q_OBJECT
public:
    explicit PRECIOS(gui::Window* oOwner);
    ~PRECIOS() override;

    // Opens "Precios.DBF", "TlRecetasIng.DBF" and "TlRecetasMast.DBF" and builds the rows.
    void PREINIT();
    // The grid: 27 columns, seven of them frozen.
    void POSTINIT();
    QString BUSCAR() const;
    void SetBUSCAR(const QString& text);
    // A change of an edit's text (gui::EditEvent): the search edit moves the grid to the
    // first name equal to or after its trimmed text.
    QVariant EDITCHANGE(const QVariantList& args);
    // The grid's cell-edit event (argument 0: grid::CellEditEvent*).
    QVariant CELLEDIT(const QVariantList& args);
    // Saves every modified row and carries the cost changes into the recipes; a message
    // names what could not be written (false).
    bool GUARDAR();
    // Before the window ends otherwise than by "&Terminar" (the end of the program, "Cierra
    // Todas"): edited rows not saved yet bring the question every window asks of its unsaved
    // edits; false keeps the window.
    bool QUERYCLOSE();
    // True when a row was edited since it was loaded or saved (an open cell edit is ended
    // first).
    bool HasUnsavedRows() const;
    // GUARDAR, reloads the pick lists, closes the tables and ends the window.
    void CERRAR();

    grid::bBrowser* BRINGREDIENTES() const { return m_grid; }
    grid::bArrayServer* rows() const { return m_rows.get(); }

private:
    // The cells' rules: amounts never negative, units of the list, suppliers that exist.
    void SetCellRules();
    void BeforeEdit(grid::CellEditEvent& event);
    void AfterEdit(grid::CellEditEvent& event);
    grid::Row CurrentValues() const;
    void WriteRow(const grid::Row& before, const grid::Row& after, int skipField);

    std::unique_ptr<xbase::DbServer> DBPRECIOS;
    std::unique_ptr<xbase::DbServer> DBRECDETAIL;
    std::unique_ptr<xbase::DbServer> DBRECETAS;
    grid::Rows APRECIOS;
    std::unique_ptr<grid::bArrayServer> m_rows;
    grid::bBrowser* m_grid = nullptr;
    QHash<qint64, int64_t> m_rowOfKey;  // ingredient key -> its row's record number
};
