#pragma once

// The exchange group of a catalogue food, from its SR food group and its composition.
// Header-only.
//
// exchange_groups.tsv, one rule a line, first match wins:
//   SR food group <TAB> pattern <TAB> exchange group or "auto"
// The pattern is "*" (any food of the group), the start of SR's English description
// ("Babyfood, fruit", compared without regard to case), or "~word" (the description holds
// that word). "auto" decides by composition (Composition() below).

#include <vector>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/core/status.h"
#include "tools/catalogue/sr28_source.h"

namespace catalogue {

class ExchangeRules {
public:
    core::Status Load(const QString& path, const QStringList& groupNames) {
        auto rows = ReadTable(path);
        if (!rows.ok()) return rows.status();
        for (const QStringList& row : *rows) {
            const bool known = row.size() >= 3 && (row[2] == QLatin1String("auto") ||
                                                   groupNames.contains(row[2]));
            if (!known) {
                return core::Status::Corruption(QStringLiteral("%1: bad rule \"%2\"")
                                                    .arg(path, row.join(QLatin1Char('|'))));
            }
            m_rules.push_back({row[0], row[1], row[2]});
        }
        return core::Status::Ok();
    }

    // The exchange group of `food`; foods no rule covers are decided by composition.
    QString GroupOf(const SrFood& food) const {
        for (const Rule& r : m_rules) {
            if (r.srGroup != food.group || !Matches(r.pattern, food.longDesc)) continue;
            return r.group == QLatin1String("auto") ? Composition(food) : r.group;
        }
        return Composition(food);
    }

    // By composition: alcohol makes "Etanol"; under 20 kcal per 100 g "Libre"; then the
    // share of energy from fat ("Grasas" from 60 % while protein gives under 25 %), from
    // protein ("Carne" from 35 %), and sugars ("Azúcares" when they are most of the
    // carbohydrate and there is little fibre); everything else "Cereal".
    static QString Composition(const SrFood& food) {
        if (food.ValueOr0("ALC_221") >= 0.5) return QStringLiteral("Etanol");
        if (food.ValueOr0("ENERC_KCAL_208") < 20) return QStringLiteral("Libre");
        const double protein = 4 * food.ValueOr0("PROCNT_203");
        const double fat = 9 * food.ValueOr0("FAT_204");
        const double carbs = food.ValueOr0("CHOCDF_205");
        const double total = protein + fat + 4 * carbs;
        if (total <= 0) return QStringLiteral("Libre");
        if (fat >= 0.6 * total && protein < 0.25 * total) return QStringLiteral("Grasas");
        if (protein >= 0.35 * total) return QStringLiteral("Carne");
        if (food.ValueOr0("SUGAR_269") >= 0.6 * carbs && food.ValueOr0("FIBTG_291") < 3) {
            return QStringLiteral("Azúcares");
        }
        return QStringLiteral("Cereal");
    }

private:
    struct Rule {
        QString srGroup;
        QString pattern;
        QString group;
    };

    static bool Matches(const QString& pattern, const QString& desc) {
        if (pattern == QLatin1String("*")) return true;
        if (pattern.startsWith(QLatin1Char('~'))) {
            const QRegularExpression word(
                QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(pattern.mid(1))),
                QRegularExpression::CaseInsensitiveOption);
            return word.match(desc).hasMatch();
        }
        if (!desc.startsWith(pattern, Qt::CaseInsensitive)) return false;
        // The pattern ends at a word's end: "Corn" is not "Cornmeal".
        return desc.size() == pattern.size() || !desc[pattern.size()].isLetter();
    }

    std::vector<Rule> m_rules;
};

}  // namespace catalogue
