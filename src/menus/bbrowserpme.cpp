/*
 * When the grid loses the focus, commits its server if that is an array server.
 */
#include "menus/bbrowserpme.h"

#include "platform/grid/b_array_server.h"

void BBROWSERPME::FOCUSCHANGE(bool gained) {
    grid::bBrowser::FOCUSCHANGE(gained);
    if (gained) return;
    if (auto* rows = dynamic_cast<grid::bArrayServer*>(Server())) (void)rows->Commit();
}
