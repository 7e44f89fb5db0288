/*
 * Ties a grid to rows the dialog owns: POSTINIT builds the array server and attaches it, and the
 * destructor detaches it.
 */
#include "shell/report_grid_dialog.h"

#include "platform/grid/b_browser.h"

ReportGridDialog::ReportGridDialog(gui::Window* owner, const gui::DialogTemplate* form, bool modal)
    : gui::DataDialog(owner, form, modal) {}

ReportGridDialog::~ReportGridDialog() {
    // The grid, a child control, outlives m_rows, so it must drop its pointer here. The cast
    // selects the RowSource overload.
    if (grid::bBrowser* g = BREPORTES()) g->Use(static_cast<grid::RowSource*>(nullptr));
}

grid::bBrowser* ReportGridDialog::BREPORTES() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BREPORTES")));
}

void ReportGridDialog::POSTINIT(grid::Rows rows, xbase::FieldList fields,
                                const std::vector<int>& shown, bool editable) {
    m_rows = std::make_unique<grid::bArrayServer>(std::move(rows), std::move(fields));
    grid::bBrowser* g = BREPORTES();
    if (!g) return;
    g->Use(m_rows.get(), shown, true);
    g->SetEditable(editable);
    g->GoTop();
}
