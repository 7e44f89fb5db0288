#pragma once

// The base unit of a catalogue food: a household measure of the program's unit list that
// SR gives a weight for, or grams (millilitres for liquids) when there is none. Header-only.
//
// household_units.tsv, one measure a line: SR measure <TAB> unit of the program's list.
// An SR measure matches when its description (without regard to case) is the measure or
// starts with it followed by a blank, comma or bracket ("medium (3\" dia)" matches
// "medium"); the longest match counts.

#include <map>
#include <optional>
#include <vector>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/core/status.h"
#include "tools/catalogue/sr28_source.h"

namespace catalogue {

struct BaseUnit {
    QString unit;
    double grams = 1;  // grams of one unit
    bool liquid = false;
};

class BaseUnits {
public:
    core::Status Load(const QString& path, const QStringList& unitList) {
        auto rows = ReadTable(path);
        if (!rows.ok()) return rows.status();
        for (const QStringList& row : *rows) {
            if (row.size() < 2 || !unitList.contains(row[1])) {
                return core::Status::Corruption(QStringLiteral("%1: bad measure \"%2\"")
                                                    .arg(path, row.join(QLatin1Char('|'))));
            }
            m_measures[row[0].toLower()] = row[1];
        }
        return core::Status::Ok();
    }

    // A drink or another liquid: mostly water and named as something poured.
    static bool IsLiquid(const SrFood& food) {
        static const QRegularExpression kPoured(
            QStringLiteral("\\b(milk|soymilk|juice|nectar|drink|beverages?|broth|bouillon|"
                           "consomme|formula|soup|water|tea|coffee|beer|wine|vinegar|soda|"
                           "carbonated|liqueur|whiskey|vodka|rum|gin|smoothie|lemonade|"
                           "buttermilk|kefir|eggnog)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression kSolid(
            QStringLiteral("\\b(powder|powdered|dry|dried|solids?|frozen concentrate|mix|"
                           "condensed|bar|flakes|leaves|instant)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        const double water = food.ValueOr0("WATER_255");
        const double alcohol = food.ValueOr0("ALC_221");
        return water + alcohol >= 80 && kPoured.match(food.longDesc).hasMatch() &&
               !kSolid.match(food.longDesc).hasMatch();
    }

    // The most natural measure among `measures`: a counted piece (of at most 1 kg), a slice,
    // a clove, a stalk or a bunch first; then a cup; then spoons; then a can or a packet.
    // Fats, sweeteners and other dense foods and spices are measured by the spoon before the
    // cup, and liquids go by the cup or the spoon only. Weight of one unit = SR's grams /
    // amount.
    BaseUnit Choose(const SrFood& food, const std::vector<SrMeasure>& measures) const {
        BaseUnit out;
        out.liquid = IsLiquid(food);
        out.unit = out.liquid ? QStringLiteral("ml") : QStringLiteral("g");
        const QStringList order = Preference(food, out.liquid);
        int best = int(order.size());
        for (const SrMeasure& m : measures) {
            const QString unit = UnitOf(m.desc);
            const int rank = int(order.indexOf(unit));
            if (rank < 0 || rank >= best) continue;
            // A whole watermelon or head of cabbage is no kitchen's counting unit.
            if (unit == QLatin1String("pieza") && m.grams / m.amount > kHeaviestPiece) continue;
            best = rank;
            out.unit = unit;
            out.grams = m.grams / m.amount;
        }
        // Among pieces a medium one is the natural size.
        if (out.unit == QLatin1String("pieza")) {
            for (const SrMeasure& m : measures) {
                if (m.desc.startsWith(QStringLiteral("medium"), Qt::CaseInsensitive) &&
                    UnitOf(m.desc) == out.unit) {
                    out.grams = m.grams / m.amount;
                    break;
                }
            }
        }
        return out;
    }

    // The unit of the program's list for one SR measure, "" when none fits.
    QString UnitOf(const QString& desc) const {
        const QString d = desc.toLower();
        QString found;
        qsizetype foundLength = 0;
        for (const auto& [measure, unit] : m_measures) {
            if (measure.size() <= foundLength || !d.startsWith(measure)) continue;
            if (d.size() > measure.size()) {
                const QChar next = d[measure.size()];
                if (next != QLatin1Char(' ') && next != QLatin1Char(',') &&
                    next != QLatin1Char('(')) {
                    continue;
                }
            }
            found = unit;
            foundLength = measure.size();
        }
        return found;
    }

private:
    static constexpr double kHeaviestPiece = 1000;  // grams

    static QStringList Preference(const SrFood& food, bool liquid) {
        if (liquid) {
            return {QStringLiteral("taza"), QStringLiteral("lata"), QStringLiteral("cucharada"),
                    QStringLiteral("cucharadita")};
        }
        const QStringList pieces{QStringLiteral("pieza"), QStringLiteral("rebanada"),
                                 QStringLiteral("diente"), QStringLiteral("rama"),
                                 QStringLiteral("manojo")};
        const QStringList rest{QStringLiteral("lata"), QStringLiteral("sobre"),
                               QStringLiteral("paquete")};
        const bool spice = food.group == QLatin1String("0200") ||
                           food.ValueOr0("NA_307") >= 10000 || food.ValueOr0("SUGAR_269") >= 90;
        if (spice) {
            return pieces + QStringList{QStringLiteral("cucharadita"), QStringLiteral("cucharada"),
                                        QStringLiteral("pizca"), QStringLiteral("taza")} + rest;
        }
        // Honey, syrups and jams, and salty sauces such as catsup, go by the spoon too.
        const bool dense = food.group == QLatin1String("0400") ||
                           food.ValueOr0("FAT_204") >= 40 ||
                           food.ValueOr0("ENERC_KCAL_208") >= 500 ||
                           food.ValueOr0("SUGAR_269") >= 60 ||
                           (food.ValueOr0("NA_307") >= 900 && food.ValueOr0("WATER_255") < 85);
        if (dense) {
            return pieces + QStringList{QStringLiteral("cucharada"), QStringLiteral("cucharadita"),
                                        QStringLiteral("taza")} + rest;
        }
        return pieces + QStringList{QStringLiteral("taza"), QStringLiteral("cucharada"),
                                    QStringLiteral("cucharadita")} + rest;
    }

    std::map<QString, QString> m_measures;  // lower-case SR measure -> unit
};

}  // namespace catalogue
