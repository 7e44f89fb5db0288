/*
 * Turns ingredient lines into per-portion totals by accumulating in one array of raw sums, which
 * is divided by the portions only at the end. SumTotals picks the source by key, finds the record
 * and hands it to AddLine, which converts the line to edible grams and adds its shares. The first
 * failed lookup or unit ends the sum with its status.
 */
#include "data/totals.h"

#include "data/quantities.h"
#include "data/totals_units.h"

namespace {

core::Status AddLine(const TotalsLine& line, const IngredientFacts& facts,
                     const TotalsDecimals& decimals, std::array<double, kTotalsSize>& sums) {
    const core::Result<double> factor = UnitFactor(line.unit, line.baseUnit, facts.unitWeight,
                                                   facts.purchaseUnit, facts.content);
    if (!factor.ok()) return factor.status();
    // Edible grams: 2 units of 15 g with an edible fraction of 0.8 give 24, so per-100 g values
    // are scaled by 0.24.
    const double net = line.quantity * factor.value() * facts.edible;
    const double hundreds = net / 100;
    for (int i = 0; i < kBlockSize; ++i) {
        sums[i] += RoundDecimals(facts.block[i] * hundreds, decimals[i]);
    }
    if (facts.liquid) {
        sums[kLiquidsPosition - 1] += RoundDecimals(net * facts.moisture() / 100, 0);
    }
    sums[kNetWeightPosition - 1] += net;
    sums[kCostPosition - 1] += RoundDecimals(facts.price100 * hundreds, 4);
    return core::Status::Ok();
}

}  // namespace

TotalsDecimals MakeTotalsDecimals(const std::array<int, kBlockSize>& blockDecimals) {
    TotalsDecimals decimals{};
    for (int i = 0; i < kBlockSize; ++i) decimals[i] = blockDecimals[i];
    decimals[kLiquidsPosition - 1] = 0;
    decimals[kNetWeightPosition - 1] = 3;
    decimals[kCostPosition - 1] = 4;
    return decimals;
}

core::Result<Totals> SumTotals(std::span<const TotalsLine> lines, IngredientSource& catalogue,
                               IngredientSource& personal, const TotalsDecimals& decimals,
                               int64_t portions) {
    // Callers pass at least one portion; a zero would divide every total into infinity.
    if (portions < 1) portions = 1;
    std::array<double, kTotalsSize> sums{};
    for (const TotalsLine& line : lines) {
        // Written negated so that a NaN quantity is skipped too.
        if (!(line.quantity > 0)) continue;
        IngredientSource& source = line.key >= kFirstPersonalKey ? personal : catalogue;
        // The record is used up by AddLine before the next Find, which may invalidate the pointer.
        const core::Result<const IngredientFacts*> facts = source.Find(line.key);
        if (!facts.ok()) return facts.status();
        // Skipped before its unit is looked at, so an unknown key never fails for its unit.
        if (facts.value() == nullptr) continue;
        // The partial sums of an abandoned calculation go with it.
        if (core::Status st = AddLine(line, *facts.value(), decimals, sums); !st.ok()) return st;
    }
    Totals totals(kTotalsSize);
    for (int i = 0; i < kTotalsSize; ++i) {
        totals[i] = RoundDecimals(sums[i] / double(portions), decimals[i]);
    }
    return totals;
}
