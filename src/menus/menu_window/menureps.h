#pragma once

#include <memory>

#include "platform/gui/data_window.h"

class BBROWSERPME;
class PANTMENU;
namespace grid {
class bArrayServer;
}

// The report page "Reportes": the five menu reports by number and title. Its current row is
// the report that the window's "&Vista Previa" and "&Imprimir" run; the row stays chosen
// while the user visits other pages. The only page on which those two buttons show.
class MENUREPS : public gui::DataWindow {
    Q_OBJECT
public:
    MENUREPS(PANTMENU* oOwner, int position);
    ~MENUREPS() override;

    // Shows the owner's print buttons and gives the focus to the list.
    void EXPOSE();

    BBROWSERPME* DBREPORTES() const;
    grid::bArrayServer* OBREPORTES() const { return m_rows.get(); }
    // The position of the chosen report among the owner's AREPORTES (1 to 5).
    int ChosenReport() const;

private:
    void POSTINIT();

    PANTMENU* m_menu;
    std::unique_ptr<grid::bArrayServer> m_rows;
};
