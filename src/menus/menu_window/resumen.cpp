/*
 * Keeps the summary page's rows in step with the meal pages. The constructor fills the grid with
 * placeholder rows and hands the row server to the menu, which replaces the rows on each load;
 * EXPOSE later compares change counts and calls Recompute when they differ. The figures come from
 * the meal rows held in memory, so unsaved dishes count.
 */
#include "menus/menu_window/resumen.h"

#include "data/lookup_lists.h"
#include "menus/menu_window/bbrowserpme.h"
#include "menus/menu_window/pantmenu.h"
#include "menus/store/menu_rows.h"
#include "platform/rows/b_array_server.h"

RESUMEN::RESUMEN(PANTMENU* oOwner) : COMIDADET(oOwner) { POSTINIT(); }

grid::Rows RESUMEN::TemplateRows() {
    grid::Rows rows;
    for (const char16_t* label : {u"Desayuno", u"Refrigerio Matutino", u"Comida",
                                  u"Refrigerio Vespertino", u"Cena", u"Total", u"% IDR"}) {
        rows.push_back(SummaryRow(QString::fromUtf16(label), Totals()));
    }
    return rows;
}

void RESUMEN::POSTINIT() {
    m_rows = std::make_unique<grid::bArrayServer>(TemplateRows(), SummaryFields());
    if (Menu()) Menu()->SetSummaryServer(m_rows.get());
    BBROWSERPME* grid = ODBALIMENTOS();
    if (!grid) return;
    grid->Use(m_rows.get());
    ShowAsNutrientTable(*grid);
    // Column k takes entry k here, whereas PANTMENU::BROWMENU gives column i entry i - 1.
    for (int k = 2; k <= 46 && k < GENCABEZADOS.size(); ++k) {
        if (grid::bDataColumn* column = grid->GetOpenColumn(k)) {
            column->SetCaption(GENCABEZADOS[k]);
            if (k < GANCHOS.size()) column->SetWidth(GANCHOS[k]);
        }
    }
    for (int k = 3; k <= 8; ++k) {
        if (grid::bDataColumn* column = grid->GetOpenColumn(k)) {
            column->SetPicture(QStringLiteral("999%"));
        }
    }
    grid->Recalculate();
}

void RESUMEN::EXPOSE() {
    COMIDADET::EXPOSE();
    // m_computedAt starts at -1 and the menu's count at 0, so the first exposure computes.
    if (Menu() && m_computedAt != Menu()->ChangeCount()) Recompute();
}

void RESUMEN::Recompute() {
    PANTMENU* menu = Menu();
    // Taken before the meals are worked out: if a message box exposes the page again, the counts
    // already match and no second run starts.
    m_computedAt = menu->ChangeCount();
    (void)m_rows->Commit();
    // The last two titles are not meals: of 7, entries 0 to 4 name meals and entry 5 is passed
    // separately.
    const QStringList titles = menu->ATITS.mid(0, menu->ATITS.size() - 2);
    // A meal that cannot be weighed has shown its box; the rows before it stay.
    const grid::Rows rows =
        SummaryRows(titles, menu->ATITS.value(menu->ATITS.size() - 2),
                    [menu](int meal) { return menu->CALCULADIETAS(meal); });
    m_rows->Use(rows);
    m_rows->Refresh();
    menu->ESCONDEBOTONES();
}
