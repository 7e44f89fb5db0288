#pragma once

#include <memory>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/gui/data_window.h"

#include "platform/grid/cell_edit_event.h"
#include "platform/grid/search_as_you_type.h"

namespace grid {
class bBrowser;
}
namespace xbase {
class DbServer;
}

// "Catálogo de Ingredientes": an ingredient table in a grid of 37 columns (name, reference
// quantity and unit, unit weight, edible fraction, humidity, energy, nutrients per 100 g,
// food group and the liquid flag), in name order, with a search edit.
//
// One class, two catalogues: the shipped catalogue (GDBINGRED), read-only, and with the
// editable flag the personal catalogue (GDBPERSONAL), where a cell edit recomputes the grams
// of the reference quantity and the exchange data (ingredient_edit_rules.h) and "Nue&vo" adds
// a personal ingredient. The servers are the program's: the window neither opens nor closes
// them. However the personal catalogue ends, the pick lists are refilled (FILLINGREDS); the
// main window's slot empties itself.
class INGREDIENTES : public gui::DataWindow {
    Q_OBJECT
public:
    explicit INGREDIENTES(gui::Window* oOwner, bool extra = false);
    ~INGREDIENTES() override;

    // TRUE for the personal catalogue.
    bool LACTUALIZABLE = false;

    // Greys Close, binds the grid to its catalogue in name order and sets its columns.
    void POSTINIT(bool extra);
    // A change of the search edit's text moves the grid to the first name equal to or after
    // the text, trimmed, in name order (a soft seek); the arguments are the window layer's
    // edit event.
    QVariant EDITCHANGE(const QVariantList& args);
    // Mode 1: combo boxes for the unit and group columns; mode 3: the dependent fields of
    // the edited record, written with the cell in the grid's one write (a result that does
    // not fit refuses the edit). Argument 0: the grid::CellEditEvent*.
    QVariant CELLEDIT(const QVariantList& args);
    // Appends a personal ingredient with the next number (the counter of GETNUMINGRED),
    // written whole through the one write path and let go at once (a refusal is told as a
    // save's answer); the grid shows it as the last row, in record order, until the
    // next search or name edit puts the name order back.
    void NUEVO();
    // "&Terminar": ends the window once QUERYCLOSE lets it.
    void CERRAR();
    // Before the window ends (its "&Terminar", "Cierra Todas", the end of the program): the
    // cell still being typed is written as leaving it writes it; a text the cell refuses
    // (its message shown) keeps the window. False keeps it.
    bool QUERYCLOSE();

    QString BUSCAR() const;
    void SetBUSCAR(const QString& text);

    grid::bBrowser* BRINGREDIENTES() const;
    xbase::DbServer* Server() const override;

private:
    void SetUpColumns();
    // Amounts never negative, units of the list (data/amount_rules.h).
    void SetCellRules();
    void Search(const QString& text);
    void BeforeEdit(grid::CellEditEvent& event);
    void AfterEdit(grid::CellEditEvent& event);

    std::unique_ptr<grid::FoldedSearch> m_search;
};

