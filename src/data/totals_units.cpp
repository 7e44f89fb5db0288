#include "data/totals_units.h"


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

core::Status UnitWithoutWeight(const QString& unit, const QString& baseUnit) {
    return core::Status::Worded(core::Status::Code::kInvalidArgument,
                                UnitWeightMessage(unit, baseUnit));
}

bool IsUnitWithoutWeight(const core::Status& status) { return status.IsInvalidArgument(); }

std::optional<double> MeasureGrams(const QString& unit) {
    for (const Measure& measure : kMeasures) {
        if (unit == QLatin1String(measure.name)) return measure.grams;
    }
    return std::nullopt;
}

core::Result<double> PESOTEORICO(const QString& unit, const QString& baseUnit) {
    if (const std::optional<double> grams = MeasureGrams(unit)) return *grams;
    return UnitWithoutWeight(unit, baseUnit);
}

QString NormalizeUnit(const QString& unit) { return unit.trimmed().toLower(); }

namespace {

bool IsAscii(QStringView text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80) return false;
    }
    return true;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Whether two ASCII texts are equal once lower-cased.
bool SameAscii(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i].unicode()) != AsciiLower(b[i].unicode())) return false;
    }
    return true;
}

// Whether ASCII `text` lower-cased is `name` (lower-case ASCII).
bool IsAsciiName(QStringView text, const char* name) {
    qsizetype i = 0;
    for (; name[i] != 0; ++i) {
        if (i >= text.size() || AsciiLower(text[i].unicode()) != char16_t(name[i])) return false;
    }
    return i == text.size();
}

}  // namespace

namespace {

// The units a line's weight tells apart; every other unit is kOther.
enum class UnitKind { kOther, kGramLike, kKiloLike, kMeasure };

struct UnitClass {
    UnitKind kind = UnitKind::kOther;
    double grams = 0;  // of a household measure: its fixed grams
    bool spoonOrCup = false;
};

UnitClass ClassOf(QStringView u) {
    auto is = [&u](const char* name) { return IsAsciiName(u, name); };
    if (is("g") || is("ml")) return {UnitKind::kGramLike, 1, false};
    if (is("kg") || is("litro")) return {UnitKind::kKiloLike, 1000, false};
    for (const Measure& measure : kMeasures) {
        if (is(measure.name)) {
            // "copa" is a household measure but no spoon or cup of the grids' ratios.
            const bool spoonOrCup = !is("copa");
            return {UnitKind::kMeasure, measure.grams, spoonOrCup};
        }
    }
    return {};
}

// Whether the trimmed unit and base unit are the same name, without case. ASCII units (all
// the program writes but "porción") compare without making lower-cased copies.
bool SameUnit(QStringView u, QStringView b) {
    if (IsAscii(u) && IsAscii(b)) return SameAscii(u, b);
    return u.toString().toLower() == b.toString().toLower();
}

}  // namespace

std::optional<double> LineUnitGrams(const QString& unit, const QString& baseUnit,
                                    double unitWeight, const QString& purchaseUnit,
                                    double content) {
    // Totals weigh every line of every recipe: the texts are looked at in place.
    const QStringView u = QStringView(unit).trimmed();
    const QStringView b = QStringView(baseUnit).trimmed();
    const UnitClass uc = ClassOf(u);
    // A gram is a gram whatever the record says the base unit weighs.
    if (uc.kind == UnitKind::kGramLike || uc.kind == UnitKind::kKiloLike) return uc.grams;
    if (SameUnit(u, b)) return unitWeight;
    switch (uc.kind) {
        case UnitKind::kGramLike:
        case UnitKind::kKiloLike:
            return uc.grams;
        case UnitKind::kMeasure: {
            const UnitClass bc = ClassOf(b);
            // The measures' fixed grams stand in the same ratio as the measures themselves
            // (5, 15, 240 and 300 g: 1 vaso = 1.25 tazas = 20 cucharadas = 60 cucharaditas).
            if (uc.spoonOrCup && bc.kind == UnitKind::kMeasure && bc.spoonOrCup) {
                return unitWeight * uc.grams / bc.grams;
            }
            return uc.grams;
        }
        case UnitKind::kOther:
            break;
    }
    const QStringView p = QStringView(purchaseUnit).trimmed();
    if (content > 0 && !u.isEmpty() && SameUnit(u, p)) return content * unitWeight;
    return std::nullopt;
}

core::Result<double> UnitFactor(const QString& unit, const QString& baseUnit, double unitWeight,
                                const QString& purchaseUnit, double content) {
    if (const std::optional<double> grams =
            LineUnitGrams(unit, baseUnit, unitWeight, purchaseUnit, content)) {
        return *grams;
    }
    return PESOTEORICO(NormalizeUnit(unit), NormalizeUnit(baseUnit));
}
