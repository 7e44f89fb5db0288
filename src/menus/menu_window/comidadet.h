#pragma once

#include <memory>

#include <QVariant>
#include <QVariantList>

#include "platform/gui/data_window.h"
#include "platform/rows/row_source.h"

class BBROWSERPME;
class PANTMENU;
namespace grid {
class bArrayServer;
struct CellEditEvent;
}

// A meal page of the menu window: 20 rows of dishes or ingredients with their quantity per
// person, unit and net grams. Picking a dish by name fills its key, units, unit weight and
// edible fraction; editing the quantity or the unit recomputes the net grams (NetGrams). The
// diners field and its label are hidden here and shown on the summary page, which derives
// from this class. A page of the menu window's tab control (its EXPOSE runs each time it
// comes into view).
class COMIDADET : public gui::DataWindow {
    Q_OBJECT
public:
    // Page `position` (1 for the first meal) of `oOwner`; registers its row table with the
    // owner under that position.
    COMIDADET(PANTMENU* oOwner, int position);
    ~COMIDADET() override;

    // The grid's cell-edit event: pick lists for the dish and the unit, and the row's
    // recomputation when an edit ends.
    QVariant CELLEDIT(const QVariantList& args);
    // Hides the owner's print buttons, gives the diners field the menu's count when it has
    // none, and the focus to the grid.
    virtual void EXPOSE();

    double NCOMENSALES() const;
    void SetNCOMENSALES(double value);
    BBROWSERPME* ODBALIMENTOS() const;

    // The 20 blank rows every meal page starts from.
    static const grid::Rows& APLATOVACIO();

protected:
    // For the summary page: the controls only; it builds its own grid.
    explicit COMIDADET(PANTMENU* oOwner);
    PANTMENU* Menu() const { return m_menu; }

    std::unique_ptr<grid::bArrayServer> m_rows;

private:
    void POSTINIT(int position);
    void BeforeEdit(grid::CellEditEvent& event);
    void EditEnded(const grid::CellEditEvent& event);

    PANTMENU* m_menu;
};
