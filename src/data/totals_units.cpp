#include "data/totals_units.h"

#include "platform/notify/notifier.h"

namespace {

struct Measure {
    const char* name;
    double grams;
};

// Tried in this order; the first whole-text match wins.
constexpr Measure kMeasures[] = {
    {"cucharadita", 5}, {"cucharada", 15}, {"taza", 240}, {"copa", 150}, {"vaso", 300},
};

}  // namespace

QString UnitWeightMessage(const QString& unit, const QString& baseUnit) {
    return QStringLiteral("No se puede determinar el peso con la unidad indicada ") +
           unit.toUpper() + QStringLiteral(u" Favor de substituírla por ") + baseUnit.toLower() +
           QStringLiteral(", g, Kg, ml, o litro");
}

double PESOTEORICO(const QString& unit, const QString& baseUnit) {
    for (const Measure& measure : kMeasures) {
        if (unit == QLatin1String(measure.name)) return measure.grams;
    }
    const QString message = UnitWeightMessage(unit, baseUnit);
    notify::CurrentNotifier().Error(message, QStringLiteral("Error"));
    throw UnitWeightError(message, QStringLiteral("PESOTEORICO"));
}

QString NormalizeUnit(const QString& unit) { return unit.trimmed().toLower(); }

double UnitFactor(const QString& unit, const QString& baseUnit, double unitWeight) {
    const QString u = NormalizeUnit(unit);
    if (u == QLatin1String("g") || u == QLatin1String("ml")) return 1;
    if (u == QLatin1String("kg") || u == QLatin1String("litro")) return 1000;
    const QString b = NormalizeUnit(baseUnit);
    if (u == b) return unitWeight;
    return PESOTEORICO(u, b);
}
