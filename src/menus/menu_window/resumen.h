#pragma once

#include "menus/menu_window/comidadet.h"

// The summary page "Resumen": per person, a row for each meal and a total row with energy,
// the shares of energy of protein, lipids and carbohydrates, exchanges, nutrients, liquids and
// micronutrients. Read-only. It keeps the diners field of the meal page visible: the menu's
// own count of diners. The rows are computed again from the meal pages when the page is shown
// after the menu changed; a meal that cannot be weighed shows its box once and leaves the
// rows before it, and the page waits for the next change before trying again.
class RESUMEN : public COMIDADET {
    Q_OBJECT
public:
    explicit RESUMEN(PANTMENU* oOwner);

    void EXPOSE() override;

    // The seven rows the page shows before the first menu is loaded.
    static grid::Rows TemplateRows();

private:
    void POSTINIT();
    void Recompute();

    long m_computedAt = -1;  // the owner's change count when last computed
};
