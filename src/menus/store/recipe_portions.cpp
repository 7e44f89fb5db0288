/*
 * Adds up a recipe's lines to find what one portion weighs and what 100 g of it cost, going down
 * into recipes used as ingredients. Of answers from m_known or hands the key to WorkOut, which
 * calls Of again for a line that is itself a recipe. Answers, empty ones included, stay for the
 * object's life, so figures changed in the tables show only through a new object.
 */
#include "menus/store/recipe_portions.h"

#include <vector>

#include "data/schema.h"
#include "data/schema_fields.h"
#include "data/totals_units.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"

namespace {

struct Line {
    double key = 0;
    double quantity = 0;
    QString unit;
};

namespace line_field = recipe_line_field;

}  // namespace

RecipePortions::RecipePortions(xbase::DbServer* ingreds, xbase::DbServer* personal,
                               xbase::DbServer* recipeLines, xbase::DbServer* recipes)
    : m_ingreds(ingreds), m_personal(personal), m_lines(recipeLines), m_recipes(recipes) {}

std::optional<RecipePortion> RecipePortions::Of(double key) {
    if (auto known = m_known.find(key); known != m_known.end()) return known->second;
    // A recipe met again inside itself is left to its record, which ends the descent.
    if (!m_open.insert(key).second) return std::nullopt;
    std::optional<RecipePortion> portion = WorkOut(key);
    m_open.erase(key);
    m_known.emplace(key, portion);
    return portion;
}

std::optional<RecipePortion> RecipePortions::WorkOut(double key) {
    if (!m_ingreds || !m_personal || !m_lines || !m_recipes) return std::nullopt;
    double portions = 0;
    {
        xbase::OrderGuard order(*m_recipes, QStringLiteral("NUMERO"));
        if (!order.ok() || !m_recipes->Seek(xbase::Value(key))) return std::nullopt;
        portions = m_recipes->FieldGet(recipe_master_field::kPorcion.position).number();
    }
    // As the purchase lists count them: a recipe of no portions makes one.
    if (!(portions > 0)) portions = 1;
    // The lines are copied out before any is weighed, because Of, called below for an inner
    // recipe, moves this same line table.
    std::vector<Line> lines;
    {
        xbase::OrderGuard order(*m_lines, QStringLiteral("RECETA"));
        if (!order.ok()) return std::nullopt;
        (void)m_lines->Seek(xbase::Value(QStringLiteral("%1").arg(qint64(key), 7)), true);
        while (!m_lines->Eof() &&
               m_lines->FieldGet(line_field::kReceta.position).number() == key) {
            lines.push_back({m_lines->FieldGet(line_field::kCveIng.position).number(),
                             m_lines->FieldGet(line_field::kCantidad.position).number(),
                             m_lines->FieldGet(line_field::kUnidad.position).string()});
            if (!m_lines->Skip()) break;
        }
        // A failed Skip leaves the loop just as the recipe's end does; this check keeps a
        // half-read recipe from being summed.
        if (!m_lines->LastError().ok()) return std::nullopt;
    }
    double grams = 0;
    double cost = 0;
    for (const Line& line : lines) {
        // The lines the totals skip add nothing here either.
        if (!(line.quantity > 0)) continue;
        const core::Result<std::optional<IngredientWeights>> read =
            CurrentWeights(*m_ingreds, *m_personal, line.key);
        if (!read.ok()) return std::nullopt;
        if (!read.value()) continue;
        IngredientWeights w = *read.value();
        if (line.key >= kFirstRecipeKey) {
            if (const std::optional<RecipePortion> inner = Of(line.key)) {
                w.unitWeight = inner->grams;
                w.price100 = inner->price100;
            }
        }
        const std::optional<double> unitGrams =
            LineUnitGrams(line.unit, w.baseUnit, w.unitWeight, w.purchaseUnit, w.content);
        if (!unitGrams) return std::nullopt;
        // With quantity 2, 150 g a unit and 0.8 edible, net is 240 g; at 5 per 100 g it costs 12.
        const double net = line.quantity * *unitGrams * w.edible;
        grams += net;
        cost += net * w.price100 / 100;
    }
    if (!(grams > 0)) return std::nullopt;
    // Only the grams are divided by the portions: 240 g costing 12 over 4 portions gives 60 g
    // each, still at 5 per 100 g.
    return RecipePortion{grams / portions, cost * 100 / grams};
}
