/*
 * Commits the row table when the grid loses the focus, and gives a grid the common look of the
 * nutrient tables.
 */
#include "menus/menu_window/bbrowserpme.h"

#include "platform/rows/b_array_server.h"

void BBROWSERPME::FOCUSCHANGE(bool gained) {
    grid::bBrowser::FOCUSCHANGE(gained);
    if (gained) return;
    // The cast lets only an array server through; a grid with no source or another kind of source
    // has nothing committed.
    if (auto* rows = dynamic_cast<grid::bArrayServer*>(Server())) (void)rows->Commit();
}

void ShowAsNutrientTable(grid::bBrowser& grid) {
    grid.SetEditable(false);
    grid::bViewStyle caption = grid.CaptionView();
    caption.alignment = 3;
    grid.SetCaptionView(caption);
    grid::bViewStyle cells = grid.DataView();
    cells.alignment = 3;
    grid.SetDataView(cells);
    grid.SetCaptionHeight(57);
    grid.SetFreeze(2);
}
