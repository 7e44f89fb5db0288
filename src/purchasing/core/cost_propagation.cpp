/*
 * Carries a changed component cost up through the recipes built on it. ComponentChanged re-costs
 * the direct users at once and queues them; Run then climbs level by level until no further recipe
 * is re-costed. For each recipe, Recost totals the lines, stores the cost in the recipe table and
 * then on the recipe's own ingredient row, and the next level is totalled with that ingredient
 * table. Failures become notes instead of stopping the walk, but a recipe that was not re-costed
 * passes nothing upward. The table cursors are shared by these steps, so each seeks its own
 * record.
 */
#include "purchasing/core/cost_propagation.h"

#include <algorithm>
#include <set>

#include "data/fault_text.h"
#include "data/in_use_message.h"
#include "data/lock_rule.h"
#include "data/schema.h"
#include "data/schema_fields.h"
#include "data/totals_calculadatos.h"
#include "data/totals_units.h"
#include "platform/xbase/number_text.h"
#include "platform/xbase/server_guards.h"

namespace {

double Round(double x, int decimals) { return xbase::RoundDecimal(x, decimals); }

// The text key of the lines' tag "Ingredientes" for component `key`: Str(key, 7).
QString LineKey(int64_t key) { return xbase::FormatNumber(double(key), 7, 0); }

}  // namespace

// `catalogue` and `personal` may be null; CostFromLines then refuses with a note, and no cost is
// changed.
CostPropagation::CostPropagation(xbase::DbServer& lines, xbase::DbServer& recipes,
                                 xbase::DbServer* catalogue, xbase::DbServer* personal)
    : m_lines(lines), m_recipes(recipes), m_catalogue(catalogue), m_personal(personal) {}

QStringList CostPropagation::Problems() const { return m_problems; }

// A recipe can be reached by several chains and fail the same way each time; identical text is
// kept once.
void CostPropagation::Note(const QString& line) {
    if (!m_problems.contains(line)) m_problems.push_back(line);
}

// Moves the recipe table's cursor, so a caller that needs its current record must return to it
// afterwards. A recipe that is not found is shown by its bare number.
QString CostPropagation::RecipeName(int64_t recipe) {
    if (!m_recipes.Seek(xbase::Value(double(recipe)))) return QString::number(recipe);
    return QStringLiteral("%1 \"%2\"")
        .arg(recipe)
        .arg(m_recipes.FieldGet(recipe_master_field::kNombre.position).string().trimmed());
}

// The chain starts with the component itself, so a recipe that directly contains itself is caught
// on the first step. If component 5 is used by recipe 20, what is queued is recipe 20 with chain
// {5, 20}. Several components can be announced before one Run.
void CostPropagation::ComponentChanged(int64_t key) {
    const std::vector<Change> start{Change{key, {key}}};
    for (Change& c : Level(start)) m_pending.push_back(std::move(c));
}

void CostPropagation::Run() {
    // Each level adds one recipe to every chain, so the levels end by themselves; the bound
    // only guards against a table that changes under the walk.
    const int64_t bound = std::max<int64_t>(1, m_recipes.LastRec()) + 1;
    // The queue is taken over and emptied before the walk, so a later ComponentChanged starts from
    // an empty one.
    std::vector<Change> changes = std::move(m_pending);
    m_pending.clear();
    for (int64_t level = 0; !changes.empty() && level < bound; ++level) changes = Level(changes);
}

// Re-costs the direct users of each change and returns those that succeeded, each with its chain
// extended. Duplicates are dropped within one change, not across changes: a recipe using two
// changed components is costed for both, and one also reached by a longer path is costed again on
// a later level, after the recipes below it there have been stored.
std::vector<CostPropagation::Change> CostPropagation::Level(const std::vector<Change>& changes) {
    std::vector<Change> next;
    const int componentPos = recipe_line_field::kCveIng.position;
    const int recipePos = recipe_line_field::kReceta.position;
    for (const Change& change : changes) {
        // The recipes are gathered first: re-costing reads the lines in another order.
        std::vector<int64_t> users;
        // Needs the lines to be in component order already, since nothing here selects it. The key
        // test in the loop ends the walk at the next component, and also covers a seek that lands
        // on a different one.
        m_lines.Seek(xbase::Value(LineKey(change.recipe)), true);
        while (!m_lines.Eof() &&
               int64_t(m_lines.FieldGet(componentPos).number()) == change.recipe) {
            users.push_back(int64_t(m_lines.FieldGet(recipePos).number()));
            // A failed move must end the loop, because the cursor could otherwise stay on the same
            // line and the loop never finish.
            if (!m_lines.Skip()) break;
        }
        // A recipe with several lines of the component is re-costed once: its totals take
        // every line.
        std::set<int64_t> done;
        for (int64_t recipe : users) {
            if (!done.insert(recipe).second) continue;
            // This is what stops cycles: with chain {5, 20, 31}, finding 20 among the users of 31
            // is noted and skipped, while the other users of 31 go on.
            if (std::find(change.chain.begin(), change.chain.end(), recipe) !=
                change.chain.end()) {
                Note(QStringLiteral(u"La receta %1 se contiene a sí misma; ese renglón no se "
                                    u"aplicó otra vez.")
                         .arg(RecipeName(recipe)));
                continue;
            }
            // Without a newly stored cost there is nothing to pass on, so this branch ends and the
            // recipes above are not visited through it.
            if (!Recost(recipe)) continue;
            // The chain is copied because each user continues a separate branch: {5, 20} becomes
            // {5, 20, 31} for one and {5, 20, 44} for another.
            Change up{recipe, change.chain};
            up.chain.push_back(recipe);
            next.push_back(std::move(up));
        }
    }
    return next;
}

// Works out the cost without writing to any table. `out` is filled only when the answer is true;
// each refusal leaves a note. `portions` must be at least 1, which Recost checks, because its
// fraction is cut off for the totals: 4.5 counts as 4.
bool CostPropagation::CostFromLines(int64_t recipe, double portions, RecipeCost* out) {
    if (!m_catalogue || !m_personal) {
        Note(QStringLiteral(u"La receta %1 no se pudo recalcular: falta abrir \"%2\"; su costo "
                            u"no se cambió.")
                 .arg(RecipeName(recipe), m_catalogue ? TableFile(ProgramTable::kPersonal)
                                                      : TableFile(ProgramTable::kTlIngredSA)));
        return false;
    }
    // The lines as the recipe window reads them back, so the totals are those of a save.
    std::vector<TotalsLine> lines;
    {
        // The other order is confined to this block by a guard, because Level goes on to seek the
        // same table by component for its next change.
        xbase::OrderGuard byRecipe(m_lines, QStringLiteral("RECETA"));
        if (byRecipe.ok()) {
            const int recipePos = recipe_line_field::kReceta.position;
            const int keyPos = recipe_line_field::kCveIng.position;
            const int quantityPos = recipe_line_field::kCantidad.position;
            const int unitPos = recipe_line_field::kUnidad.position;
            const int basePos = recipe_line_field::kUnidadB.position;
            m_lines.Seek(xbase::Value(LineKey(recipe)), true);
            while (!m_lines.Eof() && int64_t(m_lines.FieldGet(recipePos).number()) == recipe) {
                lines.push_back({m_lines.FieldGet(keyPos).number(),
                                 m_lines.FieldGet(quantityPos).number(),
                                 m_lines.FieldGet(unitPos).string(),
                                 m_lines.FieldGet(basePos).string()});
                if (!m_lines.Skip()) break;
            }
        }
        // A read fault can end the loop just as the last line does. Without this test a partial
        // list would be totalled and stored as the full cost.
        if (!byRecipe.ok() || !m_lines.LastError().ok()) {
            const core::Status& st = byRecipe.ok() ? m_lines.LastError() : byRecipe.status();
            Note(QStringLiteral(u"No se pudieron leer los ingredientes de la receta %1: %2. Su "
                                u"costo no se cambió.")
                     .arg(RecipeName(recipe), FaultText(st)));
            return false;
        }
    }
    const core::Result<Totals> summed = CALCULADATOS(
        *m_catalogue, *m_personal, std::span<const TotalsLine>(lines), int64_t(portions));
    if (!summed.ok() && IsUnitWithoutWeight(summed.status())) {
        // The one note of it: which recipe, and which unit to correct.
        Note(QStringLiteral(u"La receta %1 tiene una unidad sin peso; su costo no se cambió. %2")
                 .arg(RecipeName(recipe), FaultText(summed.status())));
        return false;
    }
    if (!summed.ok()) {
        Note(QStringLiteral(u"No se pudo recalcular la receta %1: %2. Su costo no se cambió.")
                 .arg(RecipeName(recipe), FaultText(summed.status())));
        return false;
    }
    const Totals& totals = summed.value();
    // The position constants count from 1 and the totals from 0, hence the - 1.
    const double net = totals[kNetWeightPosition - 1];
    // Written as a negation so that a NaN is refused along with zero and negative weights, before
    // the division below.
    if (!(net > 0)) {
        Note(QStringLiteral(u"La receta %1 tiene 0 porciones o 0 g por porción; su costo no se "
                            u"cambió.")
                 .arg(RecipeName(recipe)));
        return false;
    }
    out->cost = totals[kCostPosition - 1];
    // Only the figure per 100 is rounded: a cost of 10 with a net weight of 300 gives 3.3333,
    // while `cost` stays as totalled.
    out->per100 = Round(100 * out->cost / net, 4);
    return true;
}

// Stores one recipe's new cost and answers whether the recipes above should follow. The total is
// worked out before the record is locked, so the lock spans only the write.
bool CostPropagation::Recost(int64_t recipe) {
    if (!m_recipes.Seek(xbase::Value(double(recipe)))) {
        // A missing record queues a tone besides its note; the other failures in this method only
        // leave a note.
        m_tones.push_back({100, 3});
        Note(QStringLiteral(u"La receta %1 no está en \"%2\"; su costo no se cambió.")
                 .arg(recipe)
                 .arg(TableFile(ProgramTable::kTlRecetasMast)));
        return false;
    }
    const double portions = m_recipes.FieldGet(recipe_master_field::kPorcion.position).number();
    const double net = m_recipes.FieldGet(recipe_master_field::kNeto.position).number();
    // Tests the net weight stored in the recipe; CostFromLines later tests the one freshly
    // totalled from the lines. Either being zero leaves the cost alone.
    if (portions < 1 || net == 0) {
        Note(QStringLiteral(u"La receta %1 tiene 0 porciones o 0 g por porción; su costo no se "
                            u"cambió.")
                 .arg(RecipeName(recipe)));
        return false;
    }
    const int64_t record = m_recipes.RecNo();
    RecipeCost now;
    if (!CostFromLines(recipe, portions, &now)) return false;
    std::optional<xbase::RecordLock> lock;
    // Returns by record number instead of relying on the cursor having stayed put during the
    // calculation. If GoTo fails, no lock is attempted and `lock` stays empty, which is how the
    // message below knows to use the table's own error.
    if (!m_recipes.GoTo(record) || !LockRecordWithRetry(m_recipes, lock).ok()) {
        Note(QStringLiteral(u"Receta %1: %2. Su costo no se cambió.")
                 .arg(RecipeName(recipe),
                      LockFailureMessage(lock ? lock->status() : m_recipes.LastError(),
                                         LockKind::kRecord,
                                         TableFile(ProgramTable::kTlRecetasMast))));
        return false;
    }
    core::Status st =
        m_recipes.FieldPut(recipe_master_field::kCosto.position, xbase::Value(now.cost));
    if (st.ok()) st = m_recipes.Commit();
    // Runs whether or not the write succeeded, so a failed FieldPut or Commit does not leave the
    // record locked.
    st = lock->Release(st);
    if (!st.ok()) {
        Note(QStringLiteral(u"No se pudo guardar el costo de la receta %1: %2")
                 .arg(RecipeName(recipe), FaultText(st)));
        return false;
    }
    // Recorded only once the recipe table holds the cost; a recipe costed again on a later level
    // replaces its earlier entry.
    m_recosted[recipe] = now;
    // The answer is ignored on purpose: the recipe's cost is already stored, so a problem with the
    // ingredient row is only noted and the climb continues.
    WritePersonal(recipe, now.cost, now.per100);
    return true;
}

// The ingredient table is searched by the recipe's number, since a recipe used inside others has
// its own ingredient row there. A failure leaves the cost in the recipe table as already written.
bool CostPropagation::WritePersonal(int64_t recipe, double cost, double per100) {
    if (!m_personal || !m_personal->Seek(xbase::Value(double(recipe)))) {
        m_tones.push_back({200, 5});
        Note(QStringLiteral(u"La receta %1 no está en \"%2\"; su costo se cambió sólo en la "
                            u"receta.")
                 .arg(RecipeName(recipe), TableFile(ProgramTable::kPersonal)));
        return false;
    }
    std::optional<xbase::RecordLock> lock;
    core::Status st = LockRecordWithRetry(*m_personal, lock);
    if (!st.ok()) {
        Note(QStringLiteral(u"Ingrediente de la receta %1: %2. Su costo se cambió sólo en la "
                            u"receta.")
                 .arg(RecipeName(recipe), LockFailureMessage(st, LockKind::kRecord,
                                                             TableFile(ProgramTable::kPersonal))));
        return false;
    }
    // Both prices are set under one lock and committed together, and the commit is skipped if
    // either could not be set, so that the price and the price per 100 come from the same
    // calculation.
    st = m_personal->FieldPut(ingredient_field::kPrecio.position, xbase::Value(cost));
    if (st.ok())
        st = m_personal->FieldPut(ingredient_field::kPrecio100.position, xbase::Value(per100));
    if (st.ok()) st = m_personal->Commit();
    st = lock->Release(st);
    if (!st.ok()) {
        Note(QStringLiteral(u"No se pudo guardar el costo de la receta %1 en \"%2\": %3")
                 .arg(RecipeName(recipe), TableFile(ProgramTable::kPersonal), FaultText(st)));
        return false;
    }
    return true;
}
