#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <QString>

#include "menus/purchase_lists/purchase_list.h"
#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

namespace xbase {
class ReadPass;
}

// What one ingredient record gives a purchase-list row; the defaults stand for a missing
// record.
struct Ingredient {
    QString name;
    int supplier = 1;
    double price100 = 0;
    QString baseUnit;
    QString purchaseUnit;
    double unitWeight = 0;
    double content = 0;
};

// The tables a purchase list is built from: the shipped catalogue (GBASEINGRED) and
// "Personal.DBF" by key, "TlRecetasIng.DBF" by recipe and "TlRecetasMast.DBF" by number, open
// shared and read-only for one build. What it has read is kept, so that a key used by many
// dishes is read once. When a build asks for a good part of a table (a week's list asks for
// thousands of ingredients), the records are read ahead in one walk through the table, which
// costs far less than a seek for each; the walk gives what the seeks would give.
class PurchaseSources {
public:
    PurchaseSources();
    ~PurchaseSources();
    PurchaseSources(const PurchaseSources&) = delete;
    PurchaseSources& operator=(const PurchaseSources&) = delete;

    core::Status Open();

    // The ingredient of `key` (catalogue below kFirstPersonalKey, else "Personal.DBF").
    const Ingredient& IngredientOf(int key);
    // Reads the ingredients of `keys` ahead of IngredientOf when there are many of them.
    void LoadIngredients(std::vector<int> keys);

    // Portions of a recipe: a missing master or 0 portions count as one portion.
    double PortionsOf(int recipe);
    // Net grams of one portion, from the recipe's own ingredient record; 0 when missing.
    double GramsPerPortion(int recipe);

    // The ingredient lines of a recipe (quantities for all its portions), as `meal` 0. Lines
    // that are recipes themselves are left out: a recipe inside a recipe adds nothing.
    std::vector<DishLine> LinesOf(int recipe);
    // Reads the lines of `recipes` ahead of LinesOf when there are many of them.
    void LoadRecipeLines(std::vector<int> recipes);

private:
    void AddRecipeLine(std::vector<DishLine>* lines);
    void WalkFor(xbase::DbServer& table, const std::vector<int>& keys);

    xbase::DbServer m_catalogue, m_personal, m_lines, m_masters;
    std::vector<std::unique_ptr<xbase::ReadPass>> m_passes;
    std::unordered_map<int, Ingredient> m_ingredients;
    std::unordered_map<int, std::vector<DishLine>> m_recipeLines;  // read ahead by a walk
};
