#pragma once

#include <QString>

// Net grams of one line of a recipe or a meal while it is edited: the typed quantity in the
// line's unit, turned into grams through the ingredient's own base unit, the weight units
// or the spoon and cup ratios, times the edible fraction. The stored totals are computed
// apart (totals.h); this value is what the line shows and stores as its net weight.

// True when `unit`, trimmed and lower-cased, is one of the four household measures the
// grids scale between: "cucharada", "cucharadita", "taza", "vaso" (whole words: "cuchara"
// or an empty unit is none of them).
bool IsHouseholdMeasure(const QString& unit);

// Net grams of `quantity` of `unit` of an ingredient whose record states `unitWeight`
// grams in one `baseUnit` and `edible` as its edible fraction. Both units are compared
// trimmed and lower-cased; the first rule that applies gives the value, rounded to 3
// decimals:
//   1  the unit is the base unit:           quantity x unitWeight x edible
//   2  "g" or "ml":                         quantity x edible
//   3  "kg" or "litro":                     quantity x 1000 x edible
//   4  both are household measures: the unit scaled to the base measure
//      (1 taza = 16 cucharadas = 48 cucharaditas, 1 vaso = 1.25 tazas), a "vaso" on any
//      base but "taza" giving 0
//   5  otherwise 0 (no message: saving reports units the totals cannot weigh).
double LineNetGrams(double quantity, const QString& unit, const QString& baseUnit,
                    double unitWeight, double edible);
