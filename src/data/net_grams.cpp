#include "data/net_grams.h"

#include "data/quantities.h"
#include "data/totals_units.h"

namespace {

bool Is(const QString& text, const char* word) { return text == QLatin1String(word); }

// Base units of one `unit` measured in `base`, both spoon or cup measures and different.
// The divisions happen here, before the caller's rounding.
double SpoonCupRatio(const QString& unit, const QString& base) {
    if (Is(unit, "cucharadita")) return Is(base, "cucharada") ? 1.0 / 3 : 1.0 / 48;
    if (Is(unit, "cucharada")) return Is(base, "cucharadita") ? 3.0 : 1.0 / 16;
    if (Is(unit, "taza")) {
        if (Is(base, "cucharada")) return 16;
        if (Is(base, "vaso")) return 1 / 1.25;
        return 48;
    }
    // "vaso": a glass is a cup and a quarter, and nothing the spoons can give.
    return Is(base, "taza") ? 1.25 : 0;
}

}  // namespace

bool IsSpoonOrCupMeasure(const QString& unit) {
    const QString u = NormalizeUnit(unit);
    return Is(u, "cucharada") || Is(u, "cucharadita") || Is(u, "taza") || Is(u, "vaso");
}

double NetGrams(double quantity, const QString& unit, const QString& baseUnit, double unitWeight,
                double edible) {
    const QString u = NormalizeUnit(unit);
    const QString b = NormalizeUnit(baseUnit);
    double net = 0;
    if (u == b) {
        net = quantity * unitWeight * edible;
    } else if (Is(u, "g") || Is(u, "ml")) {
        net = quantity * edible;
    } else if (Is(u, "kg") || Is(u, "litro")) {
        net = quantity * 1000 * edible;
    } else if (IsSpoonOrCupMeasure(u) && IsSpoonOrCupMeasure(b)) {
        net = quantity * unitWeight * edible * SpoonCupRatio(u, b);
    }
    return RoundDecimals(net, 3);
}
