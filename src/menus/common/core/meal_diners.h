#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "menus/purchase_lists/purchase_list.h"
#include "data/save_answer.h"
#include "platform/core/status.h"

namespace xbase {
class DbServer;
}

// The diners of the meal types, as the diners dialog and the menu and weekly reports use them.

// One entry per visible record of "TlComidas.DBF" (`comidas`, read from its first record in
// the server's order): its name, diners and number.
std::vector<MealDiners> ReadMealDiners(xbase::DbServer& comidas);

// The diners a typed text gives: its number (text that is no number gives 0), a fraction
// rounded half up, kept within 0..999999 (the field holds six digits).
int DinersFromText(const QString& text);

// Writes entry i's diners into the i-th visible record of `comidas` under a lock of the whole
// table. The lock is tried by the program's lock rule (`pause`, when given, waits between
// tries in place of the rule's own); when it is not obtained the answer is the rule's in-use
// answer naming "TlComidas.DBF" and nothing is written; a failed write is refused with its
// fault. Tells nobody: the dialog shows the answer.
SaveAnswer WriteMealDiners(xbase::DbServer& comidas, const std::vector<MealDiners>& diners,
                             const std::function<void(int milliseconds)>& pause = {});
