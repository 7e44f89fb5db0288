#pragma once

#include <QHash>

#include "data/save_answer.h"
#include "platform/rows/b_array_server.h"
#include "purchasing/core/price_save.h"

// The price window's save on its rows, widget-free: the rows are the window's array server
// of price rows (PriceFields) and `rowOfKey` gives the record of each ingredient key's row.

// Saves the modified rows of `rows` in name order (the server's order "Alimento", so that of
// a recipe both priced and re-costed in one save the later write is always the same one),
// then puts back into the rows what the save changed: each saved row clean, its price per
// 100 g the base of its next change and its content as stored; each re-costed recipe's row
// its new cost and price per 100 g, also the base of its next change, unless the recipe's
// own row was written after its last re-costing (the row then shows what it stored). A row
// that could not be written stays modified. The server is left on the row it stood on, in
// its order.
PriceSaveResult SaveModifiedPriceRows(grid::bArrayServer& rows,
                                      const QHash<qint64, int64_t>& rowOfKey,
                                      const PriceTables& tables);

// The second half alone: puts the outcome of a save into `rows`. `recNos[i]` is the record
// of `saved[i]`.
void RefreshPriceRows(grid::bArrayServer& rows, const std::vector<int64_t>& recNos,
                      const std::vector<PriceRow>& saved,
                      const std::map<int64_t, CostPropagation::RecipeCost>& recosted,
                      const QHash<qint64, int64_t>& rowOfKey);

// The save's answer for the window: saved, or refused with the report of what was left to
// save again.
SaveAnswer PriceSaveAnswer(const PriceSaveResult& result);
