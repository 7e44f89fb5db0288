/*
 * Lists the menu reports in a read-only grid and keeps the user's choice as the current row of the
 * grid's table. POSTINIT copies PANTMENU's report list into a row table that the page owns and
 * binds the grid to it. ChosenReport reads the choice back as a row position.
 */
#include "menus/menu_window/menureps.h"

#include "menus/menu_window/bbrowserpme.h"
#include "menus/menu_window/menu_pages_template.h"
#include "menus/menu_window/pantmenu.h"
#include "platform/rows/b_array_server.h"
#include "shell/window_layout.h"

MENUREPS::MENUREPS(PANTMENU* oOwner, int /*position*/)
    : gui::DataWindow(oOwner, &kMenuReps), m_menu(oOwner) {
    SetCaption(QStringLiteral("Reportes"));
    POSTINIT();
    GrowGridsWithWindow(*this, {{"DBREPORTES", 1.0}});
}

MENUREPS::~MENUREPS() {
    // The grid must let go of the rows here, since m_rows is destroyed after this body.
    if (BBROWSERPME* grid = DBREPORTES()) grid->Use(static_cast<grid::RowSource*>(nullptr));
}

BBROWSERPME* MENUREPS::DBREPORTES() const {
    return qobject_cast<BBROWSERPME*>(Control(QStringLiteral("DBREPORTES")));
}

void MENUREPS::POSTINIT() {
    grid::Rows rows;
    for (const MenuReport& r : PANTMENU::AREPORTES()) {
        rows.push_back({xbase::Value(r.number), xbase::Value(r.title), xbase::Value(r.file)});
    }
    m_rows = std::make_unique<grid::bArrayServer>(
        rows, xbase::FieldList{{QStringLiteral("Numero"), 'N', 2, 0},
                               {QStringLiteral("Nombre"), 'C', 40, 0},
                               {QStringLiteral("Reporte"), 'C', 20, 0}});
    // Standing on the first row gives a valid choice before the user touches the list.
    m_rows->GoTop();
    BBROWSERPME* grid = DBREPORTES();
    if (!grid) return;
    QFont font = grid->font();
    font.setPixelSize(16);
    grid->setFont(font);
    grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    grid->SetEditable(false);
    // Only number and title are shown; the report's file name stays in the table as its third
    // field.
    grid->Use(m_rows.get(), {1, 2});
    grid->GetOpenColumn(1)->SetCaption(QStringLiteral(u"Número"));
    // The report names are read whole.
    for (int column : {1, 2})
        grid->GetOpenColumn(column)->SetWidth(grid::bDataColumn::kFitToContent);
    grid->Recalculate();
}

int MENUREPS::ChosenReport() const {
    // The row position serves as report number because AREPORTES lists its entries as 1 to 5 in
    // order. Without a current row the answer is report 1.
    return m_rows && !m_rows->Eof() ? int(m_rows->RecNo()) : 1;
}

void MENUREPS::EXPOSE() {
    if (!m_menu) return;
    m_menu->MUESTRABOTONES();
    if (BBROWSERPME* grid = DBREPORTES()) grid->setFocus();
}
