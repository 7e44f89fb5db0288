/*
 * Works out which other fields must change when one ingredient field is edited, without touching
 * the record. IngredientEditWrites picks the rule by field position: the exchange rule for the
 * group or its nutrient, the weight rule for the three factors of the weight, nothing for the
 * rest. Both rules read the record as it was before the edit and put the entered value in place of
 * the old one.
 */
#include "recipes/core/ingredient_edit_rules.h"

#include "data/quantities.h"
#include "data/schema_fields.h"
#include "platform/core/trailing_blanks.h"
#include "platform/xbase/number_text.h"

namespace {

namespace ingr = ingredient_field;

const ExchangeGroup* FindGroup(const QList<ExchangeGroup>& groups, const QString& name) {
    for (const ExchangeGroup& g : groups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

FieldWrites ExchangeWrites(int field, const xbase::Value& entered, const FieldReader& record,
                           const QList<ExchangeGroup>& groups) {
    const bool groupChosen = field == ingr::kEquiv.position;
    const QString name = core::WithoutTrailingBlanks(
        groupChosen ? entered.string() : record(ingr::kEquiv.position).string(),
        core::Padding::kWhiteSpace);
    const ExchangeGroup* group = name.isEmpty() ? nullptr : FindGroup(groups, name);
    // An empty or unknown group name yields no writes, so the exchange data in the record stays as
    // it was.
    if (!group) return {};
    FieldWrites writes{{ingr::kElemento.position, xbase::FormatNumber(group->nutrientField, 3, 0)}};
    // Without a nutrient or grams per exchange there is nothing to divide, so only the nutrient
    // position is written; this also keeps a zero out of the division below.
    if (group->nutrientField <= 0 || group->grams <= 0) return writes;
    // A nutrient typed as 0 counts as 0: the record's old amount is only taken when the group
    // itself was chosen.
    const double amount = groupChosen ? VALORF(record(group->nutrientField)) : VALORF(entered);
    // With 7 grams per exchange, an amount of 10.5 gives 10.5 / 7 = 1.5 exchanges.
    const double exchanges = RoundDecimals(amount / group->grams, 2);
    writes.push_back({ingr::kCantProd.position, amount});
    writes.push_back({ingr::kCant1Eq.position, group->grams});
    writes.push_back({ingr::kNumEq100G.position, exchanges});
    writes.push_back({group->exchangeField, exchanges});
    return writes;
}

FieldWrites WeightWrites(int field, const xbase::Value& entered, const FieldReader& record) {
    // The record still holds the old value of the edited field, so that one is taken from the
    // entry. For w = 50, q = 2 and p = 0.8 the gross weight is 100 and the net weight 80.
    auto pick = [&](int f) { return f == field ? VALORF(entered) : VALORF(record(f)); };
    const double w = pick(ingr::kPuIndiv.position);
    const double q = pick(ingr::kCantidad.position);
    const double p = pick(ingr::kPorComes.position);
    return {{ingr::kPBrutoG.position, RoundDecimals(w * q, 3)},
            {ingr::kPNetoG.position, RoundDecimals(w * q * p, 3)}};
}

}  // namespace

FieldWrites IngredientEditWrites(int field, const xbase::Value& entered,
                                 const FieldReader& record, const QList<ExchangeGroup>& groups) {
    const int groupNutrient = int(ReadNumber(record(ingr::kElemento.position).string()));
    // The nutrient field differs from record to record, so it is compared at run time; the test
    // above 0 keeps a record without a nutrient from matching.
    if (field == ingr::kEquiv.position || (groupNutrient > 0 && field == groupNutrient)) {
        return ExchangeWrites(field, entered, record, groups);
    }
    if (field == ingr::kPuIndiv.position || field == ingr::kCantidad.position ||
        field == ingr::kPorComes.position) {
        return WeightWrites(field, entered, record);
    }
    return {};
}

