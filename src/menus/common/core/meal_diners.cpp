/*
 * Moves the diners of the meal types between the table and memory. Entries and records are paired
 * purely by position, so a write must walk the table in the same order as the read that produced
 * its entries. DinersFromText turns typed text into a count that fits the field.
 */
#include "menus/common/core/meal_diners.h"

#include <algorithm>
#include <cmath>

#include "data/lock_rule.h"
#include "data/quantities.h"
#include "data/schema.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"

namespace {

constexpr int kMaxDiners = 999999;

}  // namespace

std::vector<MealDiners> ReadMealDiners(xbase::DbServer& comidas) {
    std::vector<MealDiners> meals;
    for (bool more = comidas.GoTop(); more && !comidas.Eof(); more = comidas.Skip()) {
        meals.push_back({comidas.FieldGet(meal_field::kComida.position).string().trimmed(),
                         int(comidas.FieldGet(meal_field::kComensales.position).number()),
                         int(comidas.FieldGet(meal_field::kNumero.position).number())});
    }
    return meals;
}

int DinersFromText(const QString& text) {
    const double n = VALORF(xbase::Value(text.trimmed()));
    if (!std::isfinite(n) || n <= 0) return 0;
    // A value of 2.5 gives floor(3.0) = 3, and 0.4 passes the test above yet gives floor(0.9) = 0.
    // The cap is applied to the double, before the cast, so a huge number cannot overflow the int.
    return int(std::min<double>(std::floor(n + 0.5), kMaxDiners));
}

SaveAnswer WriteMealDiners(xbase::DbServer& comidas, const std::vector<MealDiners>& diners,
                           const std::function<void(int)>& pause) {
    const QString file = TableFile(ProgramTable::kComidas);
    // Another user's lock is usually held for a moment only (their own diners write).
    std::optional<xbase::FileLock> lock;
    if (core::Status st = LockTableWithRetry(comidas, lock, pause); !st.ok()) {
        return SaveAnswer::Of(st, LockKind::kTable, file);
    }
    core::Status st;
    size_t i = 0;
    // Stops at the first failed write, at the end of the table or when the entries run out;
    // records or entries left over are ignored.
    for (bool more = comidas.GoTop(); st.ok() && more && !comidas.Eof() && i < diners.size();
         more = comidas.Skip(), ++i) {
        st = comidas.FieldPut(meal_field::kComensales.position, diners[i].diners);
    }
    return SaveAnswer::Of(lock->Release(st), LockKind::kTable, file);
}
