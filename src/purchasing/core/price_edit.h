#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/lookup_lists.h"
#include "purchasing/core/price_row.h"

// The rules the price window applies when a cell of a price row has been edited: the slot's
// price per 100 g is computed again, the chosen supplier's columns follow its slot, and a
// content left at 0 is filled in. Widget-free.

// What the user entered in a cell.
struct PriceEntry {
    QString text;        // the text of a text cell ("" for a number cell)
    double number = 0;   // the number of a number cell
    int pickedRow = -1;  // for a supplier cell: the row of the supplier list picked, -1 typed
};

// Applies an edit of field `pos` (price_field positions) of `row`: the field takes the
// entered value and the rules run on the other fields as they stand. `suppliers` is the
// supplier pick list the combo box offered (GPROVEEDORES). The row becomes modified.
//
// A slot's price per 100 g is its price over the edible grams it buys (PricePer100g), worked
// out again whenever its price, quantity or unit is edited and, for every slot, whenever the
// content is; a slot with no price or no quantity has none (0). An edit after which a slot
// with a price and a quantity could not be weighed (a pack without its content) is refused:
// the answer is why (PurchaseUnitWeightMessage for a missing content), and `row` is left as
// it was, so the window keeps the cell's value and shows the answer. Otherwise "".
//
// A supplier picked from the list is taken by its row, so two suppliers with one short name
// stay apart. Typed text selects, in the chosen-supplier column, the first supplier whose
// short name equals it exactly; in a slot's column the first whose short name begins with
// it; both without the blanks around the text and those that pad the short name's field;
// empty text in a slot changes nothing (the slot keeps its supplier and its name).
QString ApplyPriceEdit(PriceRow& row, int pos, const PriceEntry& entry,
                    const QList<SupplierRow>& suppliers);

// The refusal of the text typed into supplier column `pos` (the chosen supplier's or a slot's)
// when it names no supplier of `suppliers`: in the chosen-supplier column a short name as it
// is, in a slot's column the beginning of one (as ApplyPriceEdit selects). Empty when the text
// names one or is blank.
QString UnknownSupplierMessage(int pos, const QString& text, const QList<SupplierRow>& suppliers);

// Rows whose price per 100 g was stored as the price itself, because their purchase unit
// could not be weighed when the price was typed, and which can be weighed now (the content was
// given since): each such slot, and the chosen price, gets its price per 100 g worked out, and
// the row becomes modified so that the next save stores it and re-costs its recipes and menus.
// Returns the names of the rows mended, in order.
QStringList MendPricesPer100(grid::Rows& rows);

// Fills a content of 0 from the content rule for the row's base unit, chosen purchase unit and
// unit weight (two decimals); a content already given stays.
void FillContent(PriceRow& row);
