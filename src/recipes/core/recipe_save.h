#pragma once

#include <QString>
#include <QVariant>

#include "data/notices.h"
#include "data/save_answer.h"
#include "data/totals.h"
#include "recipes/core/recipe_rows.h"

namespace xbase {
class DbServer;
}

// Saving and deleting a recipe, widget-free: the checks, the totals per portion with the
// cooking losses, the master record, the recipe's own record in "Personal.DBF" (so menus and
// other recipes use it as an ingredient), its lines and its steps.

// The servers a save and a deletion work on: the window's three recipe tables (master in
// any order, lines in order "Receta", steps in order "PROCESO") and the shared catalogue
// and personal-ingredient servers.
struct RecipeStore {
    xbase::DbServer& master;
    xbase::DbServer& lines;
    xbase::DbServer& steps;
    xbase::DbServer& catalogue;
    xbase::DbServer& personal;
};

// What the form holds when it is saved.
struct RecipeDraft {
    qint64 number = 0;    // 0: a new recipe
    int64_t record = 0;   // its master record (0 for a new one)
    QString name;
    QVariant category;    // the category number; invalid when none is chosen
    double portions = 0;
    double prepMinutes = 0;
    double cookMinutes = 0;
    QString cooked;       // "Cocinado" or "Crudo"
    RecipeRows ingredients;
    RecipeRows steps;
    // The master record as the window loaded it (StampOf) or last saved it; empty for a draft
    // that was not loaded from the table (a new recipe), which is saved without the check.
    RecordStamp loaded;

    bool operator==(const RecipeDraft&) const = default;
};

struct SaveOutcome {
    // Saved, refused or in use, for the window's box (a unit without weight: the text that
    // names the unit and what to put instead, once).
    SaveAnswer answer = SaveAnswer::Refused(QString());
    qint64 number = 0;
    int64_t record = 0;
    bool created = false;
    // The rows as stored: net grams computed again, stored records and keys remembered.
    RecipeRows ingredients;
    // The master record as saved, for the next save's check.
    RecordStamp stamp;
    // What could not be stored again of the recipes and menus that use the saved recipe
    // (RetotalUsers); "" when all of them were.
    QString dependents;
    // What refilling the pick lists after a new recipe has to tell (a table it could not
    // read); the window shows it before the dependents.
    Notices told;
};

// The refusal of a save whose master record another user saved since the window loaded it.
QString RecipeChangedMessage();

// What a save of recipe master record `record` rewrites, as it stands: the master record,
// then each of its lines and each of its steps with its record number and text (`lines` in
// order "Receta", `steps` in order "PROCESO"). A window keeps it from the load; the save
// compares it exactly, so a change by another user to a step or a line's note alone is told
// too, whatever the clock says.
RecordStamp RecipeStamp(xbase::DbServer& master, xbase::DbServer& lines, xbase::DbServer& steps,
                        int64_t record);

// Losses of cooking in per cent, by totals position (vitamins 60 to 10, minerals 3).
double CookingLoss(int position);
// Lowers the vitamins and minerals of `totals` by their cooking losses.
void ApplyCookingLosses(Totals& totals);

// Checks `draft` in this order, each refusal with its message and nothing written:
// portions 1 to 9999, quantities 0 to below 10000, a process and an order for every line
// with an ingredient and a quantity, no two such lines with the same process and order, the
// totals (a unit without weight: PESOTEORICO's text naming it), some net weight, a category (no
// value, blanks or 0 are none), a name (stored without the blanks around it), and every
// value within its field. Then locks the master record of an existing recipe by the lock
// rule (in use: the in-use answer, nothing written) and refuses, writing nothing, when its master, lines and steps (RecipeStamp) are no longer what `draft.loaded` says (another
// user saved the recipe meanwhile), then its personal record; or takes a new number (its
// counter's message when it cannot be had) and appends both. Writes both, the steps (an
// emptied text deletes its step) and the lines (each row's stored record updated, appended
// or, with quantity 0, deleted), holding the master record locked from its first write to
// the last line, so that a second writer of the same recipe waits or is told it is in use.
// A new recipe refills the pick lists (FILLINGREDS). The shared servers keep their order and
// position. Each line is weighed with what its ingredient's record says now (base unit,
// unit weight, edible fraction; a line whose ingredient is gone weighs 0 g). Once saved,
// the recipes and menus that use the recipe are stored again (RetotalUsers). Tells nobody:
// the window shows the answer.
SaveOutcome SaveRecipe(RecipeStore& store, RecipeDraft draft);

// After recipe `number` was saved or deleted: every recipe that uses it, then every recipe
// that uses those, level by level, stores again what saving it would store (its lines
// weighed again, its totals, its record in "Personal.DBF"); a recipe that contains itself
// is not entered twice by one chain. Then every menu that serves `number` or one of those
// recipes is stored again (RetotalMenusServing). "" when everything was stored; else one
// line per recipe or menu left as it was, with the reason.
QString RetotalUsers(RecipeStore& store, qint64 number);

// Deletes the recipe of master record `record`: the master, its lines, its steps and its
// personal record, refilling the pick lists when that one went. The counter is not touched.
// All four go together or none does (one transaction); each record is locked by the lock
// rule. The answer: saved (also when there is no such record), in use (a record another
// user holds) or refused with the fault. Once deleted, the recipes and menus that used it
// are stored again without it (RetotalUsers). What the refill of the pick lists and the
// recipes and menus that could not follow have to tell goes into `told` (captioned "Recetas"
// for the dependents). Tells nobody: the window shows the answer, then `told`.
SaveAnswer DeleteRecipe(RecipeStore& store, int64_t record, Notices& told);
