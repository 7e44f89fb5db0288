#include "data/line_net_grams.h"

#include "data/quantities.h"

namespace {

QString Norm(const QString& unit) { return unit.trimmed().toLower(); }

// Grams of the base measure per `unit`, both household measures: the ratio of the unit to
// the base unit, 0 for a pair the grids do not scale ("vaso" on a spoon base).
double MeasureRatio(const QString& u, const QString& b) {
    if (u == u"cucharadita") return b == u"cucharada" ? 1.0 / 3 : 1.0 / 48;
    if (u == u"cucharada") return b == u"cucharadita" ? 3.0 : 1.0 / 16;
    if (u == u"taza") {
        if (b == u"cucharada") return 16;
        if (b == u"vaso") return 1 / 1.25;
        return 48;
    }
    return b == u"taza" ? 1.25 : 0;  // "vaso"
}

}  // namespace

bool IsHouseholdMeasure(const QString& unit) {
    const QString u = Norm(unit);
    return u == u"cucharada" || u == u"cucharadita" || u == u"taza" || u == u"vaso";
}

double LineNetGrams(double quantity, const QString& unit, const QString& baseUnit,
                    double unitWeight, double edible) {
    const QString u = Norm(unit);
    const QString b = Norm(baseUnit);
    double grams = 0;
    if (u == b) {
        grams = quantity * unitWeight * edible;
    } else if (u == u"g" || u == u"ml") {
        grams = quantity * edible;
    } else if (u == u"kg" || u == u"litro") {
        grams = quantity * 1000 * edible;
    } else if (IsHouseholdMeasure(u) && IsHouseholdMeasure(b)) {
        grams = quantity * unitWeight * edible * MeasureRatio(u, b);
    }
    return RoundDecimals(grams, 3);
}
