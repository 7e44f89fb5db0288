/*
 * Carries a change in an ingredient's price per 100 g up through the recipes that contain it.
 * ComponentChanged applies the first level at once and queues the resulting recipe changes; Run
 * later takes that queue level by level until nothing is left to carry. Level finds the lines that
 * use each changed component, Recost adjusts the recipe's stored cost, and WritePersonal copies it
 * to the recipe's ingredient record. Costs are adjusted by differences, not summed anew, so
 * applying the same change twice would count it twice. Problems are collected as notes and stop
 * only the branch concerned, if at all.
 */
#include "purchasing/cost_propagation.h"

#include <algorithm>

#include "data/in_use_message.h"
#include "data/schema.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/number_text.h"
#include "data/lock_rule.h"

namespace {

double Round(double x, int decimals) { return xbase::RoundDecimal(x, decimals); }

// The text key of the lines' tag "Ingredientes" for component `key`: Str(key, 7).
QString LineKey(int64_t key) { return xbase::FormatNumber(double(key), 7, 0); }

}  // namespace

// No order is set in this code, yet it seeks: the lines need an order on the component's text key,
// the recipes and `personal` one on the numeric key. The servers are not owned and must outlive
// this object.
CostPropagation::CostPropagation(xbase::DbServer& lines, xbase::DbServer& recipes,
                                 xbase::DbServer* personal)
    : m_lines(lines), m_recipes(recipes), m_personal(personal) {}

QStringList CostPropagation::Problems() const { return m_problems; }

// A recipe can be reached through several ingredients; the same message is kept once.
void CostPropagation::Note(const QString& line) {
    if (!m_problems.contains(line)) m_problems.push_back(line);
}

// Moves the recipes server to `recipe`, so call it only when the current record is no longer
// needed.
QString CostPropagation::RecipeName(int64_t recipe) {
    if (!m_recipes.Seek(xbase::Value(double(recipe)))) return QString::number(recipe);
    return QStringLiteral("%1 \"%2\"")
        .arg(recipe)
        .arg(m_recipes.FieldGet(u"Campo03").string().trimmed());
}

// `delta` is the change per 100 g. The chain starts with the component itself, so a recipe that
// leads back to it is recognised.
void CostPropagation::ComponentChanged(int64_t key, double delta) {
    const std::vector<Change> start{Change{key, delta, {key}}};
    for (Change& c : Level(start)) m_pending.push_back(std::move(c));
}

void CostPropagation::Run() {
    // Each level adds one recipe to every chain, so the levels end by themselves; the bound
    // only guards against a table that changes under the walk.
    const int64_t bound = std::max<int64_t>(1, m_recipes.LastRec()) + 1;
    // The queue is emptied before the walk, so a later Run does not apply these changes again.
    std::vector<Change> changes = std::move(m_pending);
    m_pending.clear();
    for (int64_t level = 0; !changes.empty() && level < bound; ++level) changes = Level(changes);
}

// Returns the changes for the next level. They are not merged: a recipe reached through two
// components is re-costed twice, each time by that component's share.
std::vector<CostPropagation::Change> CostPropagation::Level(const std::vector<Change>& changes) {
    std::vector<Change> next;
    const int componentPos = m_lines.FieldPos(u"RICVEING");
    const int recipePos = m_lines.FieldPos(u"RIRECETA");
    const int netPos = m_lines.FieldPos(u"PesoNeto");
    for (const Change& change : changes) {
        // The lines are gathered first: re-costing moves other servers only, but a walk that
        // outlives the writes is easier to trust when it does not interleave with them.
        struct Line {
            int64_t recipe;
            double net;
        };
        std::vector<Line> lines;
        // The walk relies on the lines of one component standing together. It stops at the first
        // line of another component, so a component used nowhere gathers nothing.
        m_lines.Seek(xbase::Value(LineKey(change.recipe)), true);
        while (!m_lines.Eof() &&
               int64_t(m_lines.FieldGet(componentPos).number()) == change.recipe) {
            lines.push_back(
                {int64_t(m_lines.FieldGet(recipePos).number()), m_lines.FieldGet(netPos).number()});
            if (!m_lines.Skip()) break;
        }
        for (const Line& line : lines) {
            // If A contains B and B contains A, a change in A re-costs B with chain A, B; the line
            // leading back to A is then noted and skipped, which ends the loop.
            if (std::find(change.chain.begin(), change.chain.end(), line.recipe) !=
                change.chain.end()) {
                Note(QStringLiteral(u"La receta %1 se contiene a sí misma; ese renglón no se "
                                    u"aplicó otra vez.")
                         .arg(RecipeName(line.recipe)));
                continue;
            }
            bool carried = false;
            // The delta is per 100 g and the net weight in grams: a rise of 2.00 on a line of 150
            // g changes the whole recipe by 3.00.
            Change up = Recost(line.recipe, Round(change.delta * line.net / 100, 2), change.chain,
                               &carried);
            if (carried) next.push_back(std::move(up));
        }
    }
    return next;
}

// `lineChange` is for the whole recipe, while the stored cost is per portion. `carried` becomes
// true only after the recipe's own write succeeded, so a recipe that could not be changed passes
// nothing upwards.
CostPropagation::Change CostPropagation::Recost(int64_t recipe, double lineChange,
                                                const std::vector<int64_t>& chain, bool* carried) {
    *carried = false;
    Change up{recipe, 0, chain};
    up.chain.push_back(recipe);
    if (!m_recipes.Seek(xbase::Value(double(recipe)))) {
        notify::CurrentNotifier().PlayTone(100, 3);
        Note(QStringLiteral(u"La receta %1 no está en \"%2\"; su costo no se cambió.")
                 .arg(recipe)
                 .arg(RecipeMasterFile()));
        return up;
    }
    const double portions = m_recipes.FieldGet(u"Campo07").number();
    const double net = m_recipes.FieldGet(u"Campo71").number();
    // Both values are divisors below.
    if (portions == 0 || net == 0) {
        Note(QStringLiteral(u"La receta %1 tiene 0 porciones o 0 g por porción; su costo no se "
                            u"cambió.")
                 .arg(RecipeName(recipe)));
        return up;
    }
    std::optional<xbase::RecordLock> lock;
    if (!LockRecordWithRetry(m_recipes, lock).ok()) {
        Note(QStringLiteral(u"Receta %1: %2. Su costo no se cambió.")
                 .arg(RecipeName(recipe),
                      LockFailureMessage(lock->status(), LockKind::kRecord, RecipeMasterFile())));
        return up;
    }
    // Starting from the value read under the lock keeps a cost stored by another user or by an
    // earlier change of this save.
    const double old = m_recipes.FieldGet(u"Campo72").number();  // as the lock read it again
    // With a change of 3.00, 4 portions and an old cost of 10.00, the cost becomes 10.75; at 200 g
    // per portion that is 5.375 per 100 g.
    const double cost = Round(old + Round(lineChange / portions, 2), 2);
    const double per100 = Round(cost * 100 / net, 4);
    core::Status st = m_recipes.FieldPut(u"Campo72", xbase::Value(cost));
    if (st.ok()) st = m_recipes.Commit();
    st = lock->Release(st);
    if (!st.ok()) {
        Note(QStringLiteral(u"No se pudo guardar el costo de la receta %1: %2")
                 .arg(RecipeName(recipe), st.message()));
        return up;
    }
    m_recosted[recipe] = RecipeCost{cost, per100};
    // The result is not checked: the recipe's cost is already stored, so the change goes on
    // upwards even if this copy fails, which leaves a note.
    WritePersonal(recipe, cost, per100);
    // The old price per 100 g is rebuilt with the same rounding as the new one. In the example
    // above, 5.375 less 5.00 passes 0.375 to the next level.
    up.delta = Round(per100 - Round(old * 100 / net, 4), 4);
    *carried = true;
    return up;
}

// A null server and a missing record are treated alike: a tone, a note and false.
bool CostPropagation::WritePersonal(int64_t recipe, double cost, double per100) {
    if (!m_personal || !m_personal->Seek(xbase::Value(double(recipe)))) {
        notify::CurrentNotifier().PlayTone(200, 5);
        Note(QStringLiteral(u"La receta %1 no está en \"%2\"; su costo se cambió sólo en la "
                            u"receta.")
                 .arg(RecipeName(recipe), PersonalFile()));
        return false;
    }
    std::optional<xbase::RecordLock> lock;
    core::Status st = LockRecordWithRetry(*m_personal, lock);
    if (!st.ok()) {
        Note(QStringLiteral(u"Ingrediente de la receta %1: %2. Su costo se cambió sólo en la "
                            u"receta.")
                 .arg(RecipeName(recipe),
                      LockFailureMessage(st, LockKind::kRecord, PersonalFile())));
        return false;
    }
    // Fields are addressed by position here, 76 for the cost and 79 for the price per 100 g, so
    // this depends on the table's field order.
    st = m_personal->FieldPut(76, xbase::Value(cost));
    if (st.ok()) st = m_personal->FieldPut(79, xbase::Value(per100));
    if (st.ok()) st = m_personal->Commit();
    st = lock->Release(st);
    if (!st.ok()) {
        Note(QStringLiteral(u"No se pudo guardar el costo de la receta %1 en \"%2\": %3")
                 .arg(RecipeName(recipe), PersonalFile(), st.message()));
        return false;
    }
    return true;
}
