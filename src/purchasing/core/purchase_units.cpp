#include "purchasing/core/purchase_units.h"

#include <initializer_list>

#include "platform/xbase/number_text.h"

namespace {

struct Measure {
    const char16_t* name;
    double grams;
};

constexpr Measure kMeasures[] = {
    {u"cucharadita", 5}, {u"cucharada", 15}, {u"taza", 240}, {u"copa", 150}, {u"vaso", 300},
};

// Whole-text membership: "g" is not a member of a list that holds "Kg".
bool OneOf(const QString& unit, std::initializer_list<const char16_t*> names) {
    if (unit.isEmpty()) return false;
    for (const char16_t* name : names) {
        if (unit == QStringView(name)) return true;
    }
    return false;
}

// Grams of a household measure, 0 when `unit` is none of the five.
double MeasureGrams(const QString& unit) {
    for (const Measure& m : kMeasures) {
        if (unit == QStringView(m.name)) return m.grams;
    }
    return 0;
}

bool IsKiloOrLitre(const QString& unit) { return OneOf(unit, {u"Kg", u"kg", u"litro", u"Litro"}); }

}  // namespace

QString PurchaseUnitWeightMessage() {
    return QStringLiteral(
        "No se puede determinar el peso con la unidad indicada, Favor de indicar el contenido ");
}

std::optional<double> PESOUN(const QString& unit, const QString& baseUnit, double unitWeight,
                             double content) {
    const QString u = unit.trimmed();
    const QString b = baseUnit.trimmed();
    if (OneOf(u, {u"g", u"ml"})) return 1;
    if (OneOf(u, {u"Kg", u"kg", u"litro"})) return 1000;
    if (!u.isEmpty() && u == b) return unitWeight;
    if (const double grams = MeasureGrams(u); grams > 0) return grams;
    if (content > 0) return content * unitWeight;
    return std::nullopt;
}

double PurchaseContent(const QString& baseUnit, const QString& purchaseUnit, double unitWeight) {
    const QString b = baseUnit.trimmed();
    const QString c = purchaseUnit.trimmed();
    if (c.isEmpty()) return 0;
    if (c == b) return 1;
    if (!IsKiloOrLitre(c)) return 0;
    if (OneOf(b, {u"g", u"ml"})) return 1000;
    // One weight per unit: a cup of rice weighs what the ingredient says (185 g) in its
    // recipes, its purchase list and here; the household cup (240 g) only stands in for an
    // ingredient that states no weight of its own.
    if (unitWeight > 0) return 1000 / unitWeight;
    if (const double grams = MeasureGrams(b); grams > 0) return 1000 / grams;
    return 0;
}

double RoundContent(double content) { return xbase::RoundDecimal(content, 2); }

std::optional<double> PricePer100g(double price, double quantity, const QString& unit,
                                   const QString& baseUnit, double unitWeight, double content,
                                   double edible) {
    const std::optional<double> grams = PESOUN(unit, baseUnit, unitWeight, content);
    if (!grams) return std::nullopt;
    const double weight = *grams * quantity * edible;
    if (!(weight > 0)) return std::nullopt;
    return xbase::RoundDecimal(price * 100 / weight, 4);
}
