#include "data/counter_rules.h"

#include <algorithm>

#include "data/schema.h"

const std::vector<CounterRule>& CounterRules() {
    // NUMINGRED stops at 39999: from 40000 on the key space belongs to recipes.
    static const std::vector<CounterRule> rules{
        {Counter::kProv, QStringLiteral("NUMPROV"), 6, 1, 999999, SuppliersFile(),
         QStringLiteral("NUMERO"), 0, QStringLiteral("proveedores")},
        {Counter::kIngred, QStringLiteral("NUMINGRED"), 7, kFirstPersonalKey,
         kFirstRecipeKey - 1, PersonalFile(), QStringLiteral("Campo02"), kFirstRecipeKey,
         QStringLiteral("ingredientes personales")},
        {Counter::kMenu, QStringLiteral("NUMMENU"), 6, 0, 999999, MenuMasterFile(),
         QStringLiteral("Campo01"), 0, QStringLiteral("menús")},
        {Counter::kReceta, QStringLiteral("NUMRECETA"), 7, kFirstRecipeKey, 9999999,
         RecipeMasterFile(), QStringLiteral("Campo01"), 0, QStringLiteral("recetas")},
        {Counter::kSemana, QStringLiteral("NUMSemana"), 5, 0, 99999, WeeksFile(),
         QStringLiteral("SEMANA"), 0, QStringLiteral("programas semanales")},
    };
    return rules;
}

const CounterRule& CounterRuleOf(Counter counter) {
    for (const CounterRule& r : CounterRules()) {
        if (r.counter == counter) return r;
    }
    Q_UNREACHABLE();
}

core::Result<qint64> NextCounterNumber(const CounterRule& rule, qint64 stored) {
    const qint64 next = std::max(stored, qint64(0)) + 1;
    if (next > rule.lastNumber) {
        return core::Status::OutOfRange(
            QStringLiteral("No hay más números para %1: el último posible es %2 (%3).")
                .arg(rule.what)
                .arg(rule.lastNumber)
                .arg(rule.field));
    }
    return next;
}

qint64 CounterFloor(const CounterRule& rule, qint64 stored, qint64 largestKey) {
    return std::max({stored, rule.firstStart, largestKey});
}

bool CounterOwnsKey(const CounterRule& rule, qint64 key) {
    return rule.keysBelow == 0 || key < rule.keysBelow;
}
