#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fixed contents of the program-wide pick lists and of the nutrient grid's captions.
// The lookup lists (lookup_lists.h) copy them into their globals.

// One food group of the exchange system: the grams of its defining nutrient in one
// exchange, the ingredient field (1-based position) of that nutrient, and the ingredient
// field that receives the ingredient's exchange count ("Libre": 0, 0, 0).
struct ExchangeGroup {
    QString name;
    int grams = 0;
    int nutrientField = 0;
    int exchangeField = 0;

    bool operator==(const ExchangeGroup&) const = default;
};

// The 21 household measures and weight units, in pick-list order.
QStringList UnitList();
// The 10 food groups, in pick-list order.
QStringList FoodGroupList();
// One row per food group, in the order of FoodGroupList().
QList<ExchangeGroup> ExchangeGroupList();
// The 47 captions of the nutrient grid columns; a line break inside a caption is CR LF.
QStringList NutrientGridCaptions();
// Their widths: 30 and 170 for the number and name columns, 85 for every other.
QList<int> NutrientGridWidths();
