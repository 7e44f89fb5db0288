/*
 * Recognizes the spoon and cup units and computes net grams, counting a unit without a weight as
 * zero.
 */
#include "data/net_grams.h"

#include "data/quantities.h"
#include "data/totals_units.h"

namespace {

bool Is(const QString& text, const char* word) { return text == QLatin1String(word); }

}  // namespace

bool IsSpoonOrCupMeasure(const QString& unit) {
    const QString u = NormalizeUnit(unit);
    return Is(u, "cucharada") || Is(u, "cucharadita") || Is(u, "taza") || Is(u, "vaso");
}

double NetGrams(double quantity, const QString& unit, const QString& baseUnit, double unitWeight,
                double edible, const QString& purchaseUnit, double content) {
    const std::optional<double> grams =
        LineUnitGrams(unit, baseUnit, unitWeight, purchaseUnit, content);
    // Rounding comes last, on the whole product: 1.5 units of 33.333 grams at 0.9 edible make
    // 44.99955, shown as 45.
    return grams ? RoundDecimals(quantity * *grams * edible, 3) : 0.0;
}
