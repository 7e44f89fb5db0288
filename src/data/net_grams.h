#pragma once

#include <QString>

// The net grams of one recipe line or one dish line as the recipe grid and the meal pages show
// them while the user types: one rule for both grids, widget-free.

// True when `unit` (trimmed, lower-cased) is exactly one of the four spoon and cup measures
// the grids convert among themselves: "cucharada", "cucharadita", "taza", "vaso". Whole words
// only, so "cuchara" or an empty unit is none of them.
bool IsSpoonOrCupMeasure(const QString& unit);

// Net grams of `quantity` in `unit` of an ingredient whose base unit `baseUnit` weighs
// `unitWeight` grams and of which the fraction `edible` is eaten: quantity x the grams of
// one unit (LineUnitGrams, totals_units.h: the same weight the totals, the menus and the
// purchase lists give the line) x edible, rounded to 3 decimals; 0 for a unit that has no
// weight (the totals tell the user when saving).
// The caller decides what a quantity of 0 or less means (the grids leave the row alone).
// `purchaseUnit` and `content` are the ingredient's purchase unit and the base units in one.
double NetGrams(double quantity, const QString& unit, const QString& baseUnit, double unitWeight,
                double edible, const QString& purchaseUnit = QString(), double content = 0);
