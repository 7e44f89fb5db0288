#pragma once

#include <memory>
#include <vector>

#include "platform/gui/data_dialog.h"
#include "platform/rows/b_array_server.h"

namespace grid {
class bBrowser;
}

// A data dialog around the grid "BREPORTES" showing rows that the dialog holds in an array
// server ("OBREPORTES"): the recipe reports list (REPORTESR) and the diners of the menu and
// weekly reports (REPORTESM). The grid lets go of the rows before they go.
class ReportGridDialog : public gui::DataDialog {
    Q_OBJECT
public:
    ReportGridDialog(gui::Window* owner, const gui::DialogTemplate* form, bool modal);
    ~ReportGridDialog() override;

    grid::bBrowser* BREPORTES() const;
    grid::bArrayServer* OBREPORTES() const { return m_rows.get(); }

protected:
    // Serves `rows` (described by `fields`) in the grid, showing the fields `shown`, editable
    // or not, on the first row.
    void POSTINIT(grid::Rows rows, xbase::FieldList fields, const std::vector<int>& shown,
                  bool editable);

private:
    std::unique_ptr<grid::bArrayServer> m_rows;
};
