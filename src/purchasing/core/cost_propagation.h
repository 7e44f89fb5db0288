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
// "Ingredientes"; its tag "RECETA" is borrowed to read a recipe's lines) and
// "TlRecetasMast.DBF" (tag "Numero"), and of the catalogue and "Personal.DBF" (tag "CLAVE"),
// where a recipe's own record holds its cost per portion (field 76) and price per 100 g
// (field 79).
//
// A recipe is re-costed from all its lines at the prices they have now, with the totals the
// recipe window saves (CALCULADATOS): its cost per portion and its price per 100 g (cost ×
// 100 / net grams per portion, to four decimals) are what saving the recipe again would
// store, so a price that goes up and back down leaves every cost where it was. Each change
// carries the chain of recipes it came through: a change never re-enters a recipe of its
// chain (a recipe that contains itself, directly or through others), and the levels end at
// the latest after as many levels as there are recipes. Recipes with 0 portions or 0 grams
// per portion, whose lines cannot be totalled, whose records stay locked, and lines whose
// recipe has no master record are passed over (nothing written, no change carried up) and
// listed in Problems(); a missing master asks for 100 Hz for 3 ticks, a recipe without its
// "Personal.DBF" record 200 Hz for 5 ticks (its master is still written and its change
// carried), in Tones(), which the price window sounds. Tells nobody itself.
class CostPropagation {
public:
    struct RecipeCost {
        double cost = 0;    // per portion
        double per100 = 0;  // price per 100 g
    };

    // REQUIRES: `lines` in tag "Ingredientes", `recipes` in tag "Numero", `personal` in tag
    // "CLAVE"; none owned. `catalogue` or `personal` may be null (a table that could not be
    // opened): no recipe is then re-costed, each one met is listed in Problems().
    CostPropagation(xbase::DbServer& lines, xbase::DbServer& recipes,
                    xbase::DbServer* catalogue, xbase::DbServer* personal);

    // Re-costs the recipes that use component `key` (an ingredient or a recipe) whose price per
    // 100 g changed; their own changes wait for Run().
    void ComponentChanged(int64_t key);
    // Runs the levels until no recipe above is found.
    void Run();

    // The recipes re-costed, with their last cost and price per 100 g.
    const std::map<int64_t, RecipeCost>& Recosted() const { return m_recosted; }
    // One line per recipe passed over or left partly written, in the order met.
    QStringList Problems() const;

    // A tone the window sounds: `hertz` for `ticks` eighteenths of a second.
    struct Tone {
        int hertz = 0;
        int ticks = 0;
        bool operator==(const Tone&) const = default;
    };
    // The tones asked for, in the order met.
    const std::vector<Tone>& Tones() const { return m_tones; }

private:
    struct Change {
        int64_t recipe;
        std::vector<int64_t> chain;  // the recipes (and first component) it came through
    };

    // One level: the changes of the recipes above those of `changes`.
    std::vector<Change> Level(const std::vector<Change>& changes);
    // Re-costs recipe `recipe` from its lines; true when it was written and its change goes
    // one level up.
    bool Recost(int64_t recipe);
    // The cost per portion and price per 100 g of recipe `recipe` (master current) with
    // `portions`, totalled from its lines; false with a problem noted when they cannot be.
    bool CostFromLines(int64_t recipe, double portions, RecipeCost* out);
    bool WritePersonal(int64_t recipe, double cost, double per100);
    QString RecipeName(int64_t recipe);
    void Note(const QString& line);

    xbase::DbServer& m_lines;
    xbase::DbServer& m_recipes;
    xbase::DbServer* m_catalogue;
    xbase::DbServer* m_personal;
    std::vector<Change> m_pending;
    std::map<int64_t, RecipeCost> m_recosted;
    QStringList m_problems;
    std::vector<Tone> m_tones;
};
