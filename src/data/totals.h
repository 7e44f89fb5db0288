#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <QString>

#include "data/schema.h"
#include "platform/core/status.h"

// The nutrient, exchange, liquid, weight and cost totals of a list of ingredient lines,
// widget-free and table-free: the ingredient records come from an IngredientSource, so the
// arithmetic is tested over plain rows and CALCULADATOS only adds the table lookups.

constexpr int kTotalsSize = 49;  // the 46-value block (kBlockSize), liquids, net weight, cost
constexpr int kLiquidsPosition = 47;
constexpr int kNetWeightPosition = 48;
constexpr int kCostPosition = 49;

// 49 numbers per portion (position p at index p - 1). A calculation that cannot give them
// answers why instead (core::Result<Totals>).
using Totals = std::vector<double>;

// The decimals each of the 49 positions is rounded to.
using TotalsDecimals = std::array<int, kTotalsSize>;

// An ingredient record as the totals read it (fields by position of the 80-field layout).
struct IngredientFacts {
    bool liquid = false;                // field 4
    double unitWeight = 0;              // field 7: grams in one base unit
    double edible = 0;                  // field 8: edible fraction, 1 = all of it
    std::array<double, kBlockSize> block{};  // fields 11 to 44, then 50 to 61, per 100 g
    double price100 = 0;                // field 79: price per 100 g of edible weight
    QString purchaseUnit;               // field 77
    double content = 0;                 // field 80: base units in one purchase unit

    double moisture() const { return block[1]; }  // field 12
};

// One ingredient line: the key, the quantity in the line's unit, the unit, and the base unit
// in which the record states its unit weight.
struct TotalsLine {
    double key = 0;
    double quantity = 0;
    QString unit;
    QString baseUnit;
};

// Finds ingredient records by key.
class IngredientSource {
public:
    virtual ~IngredientSource() = default;
    // The record of `key`, nullptr when there is none, or the fault that kept it from being
    // read. The pointer stays valid until the next call.
    virtual core::Result<const IngredientFacts*> Find(double key) = 0;
};

// The decimals of the 49 positions: positions 1 to 46 take `blockDecimals` (the declared
// decimals of the catalogue's fields, in block order), then 0, 3 and 4.
TotalsDecimals MakeTotalsDecimals(const std::array<int, kBlockSize>& blockDecimals);

// Adds up `lines` and divides by `portions` (below 1 counts as 1).
// A line adds nothing when its quantity is not above 0 or its key is in neither source
// (keys from kFirstPersonalKey on in `personal`, the rest in `catalogue`). Each line's share of
// every position is rounded to that position's decimals before it is added (the net weight
// is not), and each per-portion value is rounded again. A unit without a known weight
// abandons the whole sum: the answer is PESOTEORICO's (UnitWithoutWeight); a source's fault
// abandons it too, with that fault. Tells nobody.
core::Result<Totals> SumTotals(std::span<const TotalsLine> lines, IngredientSource& catalogue,
                 IngredientSource& personal, const TotalsDecimals& decimals, int64_t portions);
