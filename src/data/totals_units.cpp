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

double UnitFactor(const QString& unit, const QString& baseUnit, double unitWeight) {
    // Totals weigh every line of every recipe: ASCII units (all the program writes) compare
    // without making lower-cased copies; other text goes through the full lower-casing.
    const QStringView u = QStringView(unit).trimmed();
    const QStringView b = QStringView(baseUnit).trimmed();
    if (!IsAscii(u) || !IsAscii(b)) {
        const QString lowerUnit = NormalizeUnit(unit);
        if (lowerUnit == QLatin1String("g") || lowerUnit == QLatin1String("ml")) return 1;
        if (lowerUnit == QLatin1String("kg") || lowerUnit == QLatin1String("litro")) return 1000;
        const QString lowerBase = NormalizeUnit(baseUnit);
        if (lowerUnit == lowerBase) return unitWeight;
        return PESOTEORICO(lowerUnit, lowerBase);
    }
    auto is = [&u](const char* name) { return IsAsciiName(u, name); };
    if (is("g") || is("ml")) return 1;
    if (is("kg") || is("litro")) return 1000;
    if (SameAscii(u, b)) return unitWeight;
    for (const Measure& measure : kMeasures) {
        if (is(measure.name)) return measure.grams;
    }
    return PESOTEORICO(u.toString().toLower(), b.toString().toLower());  // shows the box
}
