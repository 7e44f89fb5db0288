#include "data/totals_calculadatos.h"

#include <algorithm>
#include <array>

#include <QFileInfo>

#include "data/fault_text.h"
#include "data/totals_units.h"
#include "platform/xbase/server_guards.h"

namespace {

namespace ingr = ingredient_field;

const QString& KeyTag() {
    static const QString kTag = QStringLiteral("CLAVE");
    return kTag;
}

// A table the totals cannot read, naming it and the fault. Never InvalidArgument, which is
// the answer of a unit without weight (IsUnitWithoutWeight).
core::Status TableFault(xbase::DbServer& server, const QString& what) {
    const core::Status& last = server.LastError();
    // The engine's own fault carries the table and the damage; its wording is FaultText's.
    if (!last.ok() && !last.IsInvalidArgument()) return last;
    const QString message =
        QFileInfo(server.FileName()).fileName() + QStringLiteral(": ") + what +
        (last.ok() ? QString() : QStringLiteral(" (") + FaultText(last) + QStringLiteral(")"));
    return core::Status::Worded(core::Status::Code::kCorruption, message);
}

// Sets the order "CLAVE" for the calculation; the server gets its own order and record back
// when the calculation ends, on every path. `fault()` is not ok when the tag is missing.
class KeyOrderGuard {
public:
    explicit KeyOrderGuard(xbase::DbServer& server) : m_guard(server, KeyTag()) {
        if (!m_guard.ok()) m_fault = TableFault(server, QStringLiteral(u"no tiene la etiqueta CLAVE"));
    }
    const core::Status& fault() const { return m_fault; }

private:
    xbase::OrderGuard m_guard;
    core::Status m_fault;
};

// The fields the totals read, in one list: liquid, unit weight, edible part, the block, price,
// content.
constexpr int kFactCount = kBlockSize + 5;

const std::array<int, kFactCount>& FactFields() {
    static const std::array<int, kFactCount> kFields = [] {
        std::array<int, kFactCount> fields{ingr::kAgua.position, ingr::kPuIndiv.position,
                                           ingr::kPorComes.position};
        for (int position = 1; position <= kBlockSize; ++position) {
            fields[size_t(position + 2)] = ingr::kBlock.Position(position);
        }
        fields[kFactCount - 2] = ingr::kPrecio100.position;
        fields[kFactCount - 1] = ingr::kContenido.position;
        return fields;
    }();
    return kFields;
}

// Ingredient records read by key from one table in the order "CLAVE"; the recipes `recipes`
// knows take its portion's grams and price.
class TableSource : public IngredientSource {
public:
    explicit TableSource(xbase::DbServer& server, const RecipePortionOf* recipes = nullptr)
        : m_server(server),
          m_logicLiquid(server.FieldType(ingr::kAgua.position) == 'L'),
          m_recipes(recipes && *recipes ? recipes : nullptr) {}

    core::Result<const IngredientFacts*> Find(double key) override {
        if (!m_server.Seek(xbase::Value(key))) {
            if (!m_server.LastError().ok()) return TableFault(m_server, QStringLiteral(u"no se pudo buscar la clave"));
            return nullptr;
        }
        std::array<double, kFactCount> numbers;
        m_server.FieldNumbers(FactFields(), numbers);
        m_facts.liquid = m_logicLiquid && numbers[0] != 0;
        m_facts.unitWeight = numbers[1];
        m_facts.edible = numbers[2];
        std::copy_n(numbers.begin() + 3, kBlockSize, m_facts.block.begin());
        m_facts.price100 = numbers[kFactCount - 2];
        // Only a content makes the purchase unit weigh anything; most records have none.
        const double content = numbers[kFactCount - 1];
        m_facts.content = content;
        m_facts.purchaseUnit =
            content > 0 ? m_server.FieldGet(ingr::kUnidadCmp.position).string() : QString();
        if (m_recipes && key >= kFirstRecipeKey) {
            if (const std::optional<RecipePortion> portion = (*m_recipes)(key)) {
                m_facts.unitWeight = portion->grams;
                m_facts.price100 = portion->price100;
            }
        }
        return static_cast<const IngredientFacts*>(&m_facts);
    }

private:
    xbase::DbServer& m_server;
    bool m_logicLiquid;  // a liquid mark of another type reads as not liquid, as FieldGet's
    const RecipePortionOf* m_recipes;
    IngredientFacts m_facts;
};

TotalsDecimals DecimalsOf(xbase::DbServer& catalogue) {
    std::array<int, kBlockSize> block{};
    for (int position = 1; position <= kBlockSize; ++position) {
        block[size_t(position - 1)] = catalogue.FieldDec(ingr::kBlock.Position(position));
    }
    return MakeTotalsDecimals(block);
}

QString TextAt(const TotalsRow& row, int position) {
    return size_t(position) <= row.size() ? row[size_t(position - 1)].string() : QString();
}

double NumberAt(const TotalsRow& row, int position) {
    return size_t(position) <= row.size() ? row[size_t(position - 1)].number() : 0.0;
}

}  // namespace

std::vector<TotalsLine> TotalsLinesOf(std::span<const TotalsRow> rows, int mode) {
    const int basePosition = mode == 1 ? 12 : 7;
    std::vector<TotalsLine> lines;
    lines.reserve(rows.size());
    for (const TotalsRow& row : rows) {
        lines.push_back(
            {NumberAt(row, 4), NumberAt(row, 5), TextAt(row, 6), TextAt(row, basePosition)});
    }
    return lines;
}

core::Result<Totals> CALCULADATOS(xbase::DbServer& oIngreds, xbase::DbServer& oPersonal,
                                  std::span<const TotalsRow> aRows, int64_t nPortions,
                                  int nMode) {
    const std::vector<TotalsLine> lines = TotalsLinesOf(aRows, nMode);
    return CALCULADATOS(oIngreds, oPersonal, std::span<const TotalsLine>(lines), nPortions);
}

namespace {

core::Result<Totals> SumOverTables(xbase::DbServer& oIngreds, xbase::DbServer& oPersonal,
                                   std::span<const TotalsLine> lines, int64_t nPortions,
                                   const RecipePortionOf* recipes) {
    const TotalsDecimals decimals = DecimalsOf(oIngreds);
    // One pass of reads per table: every ingredient record comes from the file, the index's
    // change counter is read once and the header only when a key leads past the known end.
    xbase::ReadPass cataloguePass(oIngreds);
    xbase::ReadPass personalPass(oPersonal);
    KeyOrderGuard catalogueOrder(oIngreds);
    KeyOrderGuard personalOrder(oPersonal);
    if (!catalogueOrder.fault().ok()) return catalogueOrder.fault();
    if (!personalOrder.fault().ok()) return personalOrder.fault();
    TableSource catalogue(oIngreds);
    TableSource personal(oPersonal, recipes);
    return SumTotals(lines, catalogue, personal, decimals, nPortions);
}

}  // namespace

core::Result<Totals> CALCULADATOS(xbase::DbServer& oIngreds, xbase::DbServer& oPersonal,
                                  std::span<const TotalsLine> lines, int64_t nPortions) {
    return SumOverTables(oIngreds, oPersonal, lines, nPortions, nullptr);
}

core::Result<Totals> CALCULADATOS(xbase::DbServer& oIngreds, xbase::DbServer& oPersonal,
                                  std::span<const TotalsRow> aRows, int64_t nPortions, int nMode,
                                  const RecipePortionOf& recipes) {
    const std::vector<TotalsLine> lines = TotalsLinesOf(aRows, nMode);
    return SumOverTables(oIngreds, oPersonal, std::span<const TotalsLine>(lines), nPortions,
                         &recipes);
}

core::Result<std::optional<IngredientWeights>> CurrentWeights(xbase::DbServer& oIngreds,
                                                              xbase::DbServer& oPersonal,
                                                              double key) {
    xbase::DbServer& table = key >= kFirstPersonalKey ? oPersonal : oIngreds;
    KeyOrderGuard order(table);
    if (!order.fault().ok()) return order.fault();
    if (!table.Seek(xbase::Value(key))) {
        if (!table.LastError().ok()) return TableFault(table, QStringLiteral(u"no se pudo buscar la clave"));
        return std::optional<IngredientWeights>();
    }
    IngredientWeights w;
    w.baseUnit = table.FieldGet(ingr::kUIndiv.position).string().trimmed();
    w.unitWeight = table.FieldGet(ingr::kPuIndiv.position).number();
    w.edible = table.FieldGet(ingr::kPorComes.position).number();
    w.purchaseUnit = table.FieldGet(ingr::kUnidadCmp.position).string().trimmed();
    w.content = table.FieldGet(ingr::kContenido.position).number();
    w.price100 = table.FieldGet(ingr::kPrecio100.position).number();
    if (!table.LastError().ok()) return TableFault(table, QStringLiteral(u"no se pudo leer el registro"));
    return std::optional<IngredientWeights>(std::move(w));
}
