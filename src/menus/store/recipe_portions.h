#pragma once

#include <map>
#include <optional>
#include <set>

#include "data/totals_calculadatos.h"

namespace xbase {
class DbServer;
}

// What one portion of a recipe served as a dish weighs and costs, worked out from the
// recipe's lines as they weigh now, unrounded: the grams and cost of every line over the
// recipe's portions. The purchase lists break a recipe down into the same lines, so a menu's
// figures built on these portions agree with its orders to the cent, where the 2-decimal
// grams and 4-decimal price per 100 g of the recipe's ingredient record would not.
// Widget-free; reads only.
class RecipePortions {
public:
    // The servers it reads (not owned): the catalogue and "Personal.DBF" (tag "CLAVE"),
    // "TlRecetasIng.DBF" (tag "RECETA") and "TlRecetasMast.DBF" (tag "NUMERO"); every order
    // it sets is given back. Without the two recipe tables every recipe keeps its record's
    // figures.
    RecipePortions(xbase::DbServer* ingreds, xbase::DbServer* personal,
                   xbase::DbServer* recipeLines, xbase::DbServer* recipes);

    // One portion of recipe `key`: the net grams of its lines over its portions, and the price
    // of 100 g of it (what its lines cost over those grams). A line of a recipe inside it
    // weighs and costs that recipe's own portion. Nothing, so that the recipe's record
    // speaks for it, when the recipe has no master record or no line that weighs anything, a
    // line's unit has no weight, a table cannot be read, or the recipe contains itself.
    std::optional<RecipePortion> Of(double key);

private:
    std::optional<RecipePortion> WorkOut(double key);

    xbase::DbServer* m_ingreds;
    xbase::DbServer* m_personal;
    xbase::DbServer* m_lines;
    xbase::DbServer* m_recipes;
    std::map<double, std::optional<RecipePortion>> m_known;
    std::set<double> m_open;  // the recipes being worked out, inside one another
};
