#pragma once

#include <QString>

// The net grams of one recipe line or one dish line as the recipe grid and the meal pages show
// them while the user types: one rule for both grids, widget-free.

// True when `unit` (trimmed, lower-cased) is exactly one of the four spoon and cup measures
// the grids convert among themselves: "cucharada", "cucharadita", "taza", "vaso". Whole words
// only, so "cuchara" or an empty unit is none of them.
bool IsSpoonOrCupMeasure(const QString& unit);

// Net grams of `quantity` in `unit` of an ingredient whose base unit `baseUnit` weighs
// `unitWeight` grams and of which the fraction `edible` is eaten. Units are compared trimmed
// and lower-cased; the first rule that applies gives the value, rounded to 3 decimals:
//   the unit is the base unit: quantity x unitWeight x edible;
//   "g" or "ml": quantity x edible;  "kg" or "litro": quantity x 1000 x edible;
//   both are spoon or cup measures: quantity x unitWeight x edible x the ratio of the unit to
//   the base unit (1 taza = 16 cucharadas = 48 cucharaditas, 1 cucharada = 3 cucharaditas,
//   1 vaso = 1.25 tazas; "vaso" converts only to "taza");
//   otherwise 0: the grid cannot weigh the line (the totals tell the user when saving).
// The caller decides what a quantity of 0 or less means (the grids leave the row alone).
double NetGrams(double quantity, const QString& unit, const QString& baseUnit, double unitWeight,
                double edible);
