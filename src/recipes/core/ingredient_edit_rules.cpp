#include "recipes/core/ingredient_edit_rules.h"

#include "data/quantities.h"
#include "platform/xbase/number_text.h"

namespace {

using namespace ingredient_fields;

QString TrimmedRight(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    text.truncate(end);
    return text;
}

const ExchangeGroup* FindGroup(const QList<ExchangeGroup>& groups, const QString& name) {
    for (const ExchangeGroup& g : groups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

FieldWrites ExchangeWrites(int field, const xbase::Value& entered, const FieldReader& record,
                           const QList<ExchangeGroup>& groups) {
    const bool groupChosen = field == kGroup;
    const QString name = TrimmedRight(groupChosen ? entered.string()
                                                  : record(kGroup).string());
    const ExchangeGroup* group = name.isEmpty() ? nullptr : FindGroup(groups, name);
    if (!group) return {};
    FieldWrites writes{{kGroupNutrientField, xbase::FormatNumber(group->nutrientField, 3, 0)}};
    if (group->nutrientField <= 0 || group->grams <= 0) return writes;
    // A nutrient typed as 0 counts as 0: the record's old amount is only taken when the group
    // itself was chosen.
    const double amount = groupChosen ? VALORF(record(group->nutrientField)) : VALORF(entered);
    const double exchanges = RoundDecimals(amount / group->grams, 2);
    writes.push_back({kGroupNutrient, amount});
    writes.push_back({kGramsPerExchange, group->grams});
    writes.push_back({kExchanges, exchanges});
    writes.push_back({group->exchangeField, exchanges});
    return writes;
}

FieldWrites WeightWrites(int field, const xbase::Value& entered, const FieldReader& record) {
    auto pick = [&](int f) { return f == field ? VALORF(entered) : VALORF(record(f)); };
    const double w = pick(kUnitWeight);
    const double q = pick(kQuantity);
    const double p = pick(kEdible);
    return {{kGross, RoundDecimals(w * q, 3)}, {kNet, RoundDecimals(w * q * p, 3)}};
}

}  // namespace

FieldWrites IngredientEditWrites(int field, const xbase::Value& entered,
                                 const FieldReader& record, const QList<ExchangeGroup>& groups) {
    const int groupNutrient =
        int(ReadNumber(record(kGroupNutrientField).string()));
    if (field == kGroup || (groupNutrient > 0 && field == groupNutrient)) {
        return ExchangeWrites(field, entered, record, groups);
    }
    if (field == kUnitWeight || field == kQuantity || field == kEdible) {
        return WeightWrites(field, entered, record);
    }
    return {};
}

