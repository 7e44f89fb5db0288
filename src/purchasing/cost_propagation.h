#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/xbase/db_server.h"

// Carries a change of a component's price per 100 g into the cost per portion of every recipe
// that uses the component, then of every recipe that uses those recipes, level by level,
// until nothing changes. Widget-free; works on open servers of "TlRecetasIng.DBF" (its tag
// "Ingredientes") and "TlRecetasMast.DBF" (tag "Numero"), and of "Personal.DBF" (tag "CLAVE"),
// where a recipe's own record holds its cost per portion (field 76) and price per 100 g
// (field 79).
//
// A recipe line changes its recipe's cost by (change × net grams of the line / 100, to two
// decimals) / portions, to two decimals; the recipe's price per 100 g is cost × 100 / net grams
// per portion, to four decimals, and its change goes one level up. Each change carries the
// chain of recipes it came through: a change never re-enters a recipe of its chain (a recipe
// that contains itself, directly or through others), and the levels end at the latest after
// as many levels as there are recipes. Recipes with 0 portions or 0 grams per portion, records
// that stay locked, and lines whose recipe has no master record are passed over (nothing
// written, no change carried up) and listed in Problems(); a missing master sounds 100 Hz for
// 3 ticks, a recipe without its "Personal.DBF" record 200 Hz for 5 ticks (its master is still
// written and its change carried).
class CostPropagation {
public:
    struct RecipeCost {
        double cost = 0;    // per portion
        double per100 = 0;  // price per 100 g
    };

    // REQUIRES: `lines` in tag "Ingredientes", `recipes` in tag "Numero", `personal` (may be
    // null) in tag "CLAVE"; none owned.
    CostPropagation(xbase::DbServer& lines, xbase::DbServer& recipes, xbase::DbServer* personal);

    // Re-costs the recipes that use component `key` (an ingredient or a recipe) whose price per
    // 100 g changed by `delta`; their own changes wait for Run().
    void ComponentChanged(int64_t key, double delta);
    // Runs the levels until no recipe above is found.
    void Run();

    // The recipes re-costed, with their last cost and price per 100 g.
    const std::map<int64_t, RecipeCost>& Recosted() const { return m_recosted; }
    // One line per recipe passed over or left partly written, in the order met.
    QStringList Problems() const;

private:
    struct Change {
        int64_t recipe;
        double delta;
        std::vector<int64_t> chain;  // the recipes (and first component) it came through
    };

    // One level: the changes of the recipes above those of `changes`.
    std::vector<Change> Level(const std::vector<Change>& changes);
    // Applies one line's change `lineChange` to recipe `recipe`; the recipe's change for the
    // next level, or none (`*carried` false).
    Change Recost(int64_t recipe, double lineChange, const std::vector<int64_t>& chain,
                  bool* carried);
    bool WritePersonal(int64_t recipe, double cost, double per100);
    QString RecipeName(int64_t recipe);
    void Note(const QString& line);

    xbase::DbServer& m_lines;
    xbase::DbServer& m_recipes;
    xbase::DbServer* m_personal;
    std::vector<Change> m_pending;
    std::map<int64_t, RecipeCost> m_recosted;
    QStringList m_problems;
};
