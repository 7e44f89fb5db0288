/*
 * Holds the table of counter limits and the arithmetic on it; nothing here reads or writes a
 * record. A counter stores the last number given, so NextCounterNumber adds one and checks the
 * limit. For a refill, CounterOwnsKey tells which keys count and CounterFloor takes the largest of
 * them into account.
 */
#include "data/counter_rules.h"

#include <algorithm>

#include "data/schema.h"

namespace {

// A counter in field `field` of the general-data record, which gives the keys of
// `keyField` in `keyTable`; it holds as many digits as its field is wide.
CounterRule Rule(Counter counter, const TableField& field, qint64 firstStart, qint64 lastNumber,
                 ProgramTable keyTable, const TableField& keyField, qint64 keysBelow,
                 const QString& what) {
    // Field and table names come from the schema, so a renamed field is followed here without a
    // second edit.
    return CounterRule{counter,
                       field.name.toString(),
                       field.width,
                       firstStart,
                       lastNumber,
                       TableFile(keyTable),
                       keyField.name.toString(),
                       keysBelow,
                       what};
}

}  // namespace

const std::vector<CounterRule>& CounterRules() {
    // NUMINGRED stops at 39999: from 40000 on the key space belongs to recipes.
    static const std::vector<CounterRule> rules{
        Rule(Counter::kProv, general_field::kNumProv, 1, 999999, ProgramTable::kProveedores,
             supplier_field::kNumero, 0, QStringLiteral("proveedores")),
        Rule(Counter::kIngred, general_field::kNumIngred, kFirstPersonalKey, kFirstRecipeKey - 1,
             ProgramTable::kPersonal, ingredient_field::kClave, kFirstRecipeKey,
             QStringLiteral("ingredientes personales")),
        Rule(Counter::kMenu, general_field::kNumMenu, 0, 999999, ProgramTable::kMenuMaster,
             menu_master_field::kNumero, 0, QStringLiteral(u"menús")),
        Rule(Counter::kReceta, general_field::kNumReceta, kFirstRecipeKey, 9999999,
             ProgramTable::kTlRecetasMast, recipe_master_field::kNumero, 0,
             QStringLiteral("recetas")),
        Rule(Counter::kSemana, general_field::kNumSemana, 0, 99999, ProgramTable::kTlSemana,
             week_field::kSemana, 0, QStringLiteral("programas semanales")),
    };
    // Built on the first call and kept for the program's life, so references to single rules stay
    // valid.
    return rules;
}

const CounterRule& CounterRuleOf(Counter counter) {
    for (const CounterRule& r : CounterRules()) {
        if (r.counter == counter) return r;
    }
    // Each Counter value needs a rule in the table above; one added to the enum alone would end
    // here, which is undefined behaviour.
    Q_UNREACHABLE();
}

core::Result<qint64> NextCounterNumber(const CounterRule& rule, qint64 stored) {
    // A negative stored value counts as 0, so the first number is never below 1.
    const qint64 next = std::max(stored, qint64(0)) + 1;
    // For ingredients the limit is 39999: a stored 39998 gives 39999, while a stored 39999 would
    // give 40000, a recipe key, and is refused.
    if (next > rule.lastNumber) {
        return core::Status::Worded(
            core::Status::Code::kOutOfRange,
            QStringLiteral("No hay más números para %1: el último posible es %2 (%3).")
                .arg(rule.what)
                .arg(rule.lastNumber)
                .arg(rule.field));
    }
    return next;
}

qint64 CounterFloor(const CounterRule& rule, qint64 stored, qint64 largestKey) {
    // With 5 stored, a first start of 0 and a largest key of 12 the result is 12, so the next
    // number is 13. A largest key from another range would push the counter past its limit, hence
    // CounterOwnsKey.
    return std::max({stored, rule.firstStart, largestKey});
}

bool CounterOwnsKey(const CounterRule& rule, qint64 key) {
    // Zero means no upper neighbour, so every key counts. For ingredients 39999 belongs to the
    // counter and 40000 does not.
    return rule.keysBelow == 0 || key < rule.keysBelow;
}
