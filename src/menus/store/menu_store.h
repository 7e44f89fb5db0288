#pragma once

#include <optional>
#include <set>
#include <vector>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "data/save_answer.h"
#include "data/totals.h"
#include "menus/store/recipe_portions.h"
#include "platform/rows/row_source.h"
#include "platform/xbase/db_server.h"

// Menus as "MenuMaster.DBF" and "MenuDetail.DBF" keep them: the list of saved menus, a menu
// loaded into the rows of its meal pages, the totals per person of a meal, and the save of a
// whole menu. Widget-free; the menu window hands it its servers and its rows.
//
// A menu n has one master record per meal position i (1 .. number of meal types) holding
// that meal's totals per person, one total record (position 0) with their sums, and one
// detail line per filled row j of each meal page, all found through the tag "Principal" of
// each table by the keys Str(n,6,0)+Str(i,2) and Str(n,6,0)+Str(i,2)+Str(j,2).

// The servers a menu is read and written through (not owned). `general` is needed only to
// number a new menu.
struct MenuServers {
    xbase::DbServer* ingreds = nullptr;   // the shipped catalogue
    xbase::DbServer* personal = nullptr;  // "Personal.DBF"
    xbase::DbServer* master = nullptr;    // "MenuMaster.DBF", order "Principal"
    xbase::DbServer* detail = nullptr;    // "MenuDetail.DBF", order "Principal"
    xbase::DbServer* general = nullptr;   // "TalvenoraSA.DBF"
    // "TlRecetasIng.DBF" and "TlRecetasMast.DBF": a recipe served as a dish is weighed and
    // costed from its lines (RecipePortions); without them, from its ingredient record.
    xbase::DbServer* recipeLines = nullptr;
    xbase::DbServer* recipes = nullptr;
};

// The menu being edited, as the window holds it.
struct MenuDraft {
    qint64 number = 0;  // 0: never saved
    QString name;
    double diners = 0;
    std::vector<grid::Rows> meals;  // the rows of meal page i at index i - 1
    QDate date;                     // of the last save
    QString time;                   // "hh:mm:ss" of the last save
    // The menu's records as loaded or last saved (MenuStore::Stamp); a save compares them
    // exactly. Empty: the save compares the date and time of the total record instead.
    RecordStamp stamp;
};

// A stored menu read back: its record data, the rows of each meal page and the summary rows.
struct LoadedMenu {
    QString name;
    double diners = 0;
    QDate date;
    QString time;
    std::vector<grid::Rows> meals;
    grid::Rows summary;
    RecordStamp stamp;  // see MenuDraft::stamp
};

QString MenuKey(qint64 number, int meal);
// The refusal of a save over another user's save of the same menu.
QString MenuChangedMessage();
QString MenuLineKey(qint64 number, int meal, int row);

class MenuStore {
public:
    explicit MenuStore(const MenuServers& servers)
        : m_s(servers), m_portions(servers.ingreds, servers.personal, servers.recipeLines,
                                   servers.recipes) {}

    // One row of the menu list per total record, by menu number.
    grid::Rows ListRows();

    // Menu `number` with `meals` meal pages, whose titles are `mealTitles` (one per page).
    // Each page gets the stored lines of its position in the order of the index, a name
    // looked up again by key in GINGREDIENTES ("No Encontrado" for a key no longer there),
    // then blank rows up to 20 (a page with more stored lines shows them all). The summary
    // has one row per meal from its stored record and a "Total" row from the total record;
    // a missing record gives zeros. Reads only.
    LoadedMenu Load(qint64 number, const QStringList& mealTitles);

    // Every record of menu `number` as it stands: its master records, then its lines, each
    // with its record number. Equal stamps mean nobody saved the menu in between, however
    // close together the saves came.
    RecordStamp Stamp(qint64 number);

    // The totals per person of one meal page's rows (CALCULADATOS, one portion, dish rows, a
    // recipe weighed and costed by its lines as RecipePortions gives them), or its answer
    // when they cannot be worked out (a unit without weight, IsUnitWithoutWeight, or a table
    // fault). Tells nobody.
    core::Result<Totals> MealTotals(const grid::Rows& rows);

    // The cost of meal `meal` of stored menu `number` for `diners`, rounded to cents: its
    // stored lines with every quantity times the diners, totalled as one portion, so the
    // figure is worked out from the unrounded costs of the lines (the per-person cost the
    // meal's record keeps is rounded to cents). A unit without weight or a table fault is
    // the answer instead.
    core::Result<double> MealCostFor(qint64 number, int meal, double diners);

    // Gives each filled row of `rows` the base unit, unit weight and edible fraction its dish
    // or ingredient has now and the net grams they give (NetGrams); a recipe's portion weighs
    // what its lines weigh (RecipePortions), to the milligram the line stores. A row whose key
    // is in neither table (a deleted recipe) weighs 0 g. A table fault is the answer, naming
    // the table.
    core::Status RefreshWeights(grid::Rows& rows);

    // Saves `draft` as a whole or not at all. A name that is empty or blank is refused first
    // with "Debe indicar el nombre del menú", nothing touched. Every meal's totals come next; a
    // failure there writes nothing (a unit without weight: refused with the text that names
    // the unit). Then both menu tables are locked for this save by the lock rule (in use
    // elsewhere: the in-use answer, nothing written); a saved menu whose records are not
    // exactly those of the draft's stamp (another user saved it meanwhile, even in the same
    // second) is refused with MenuChangedMessage; a new menu takes the next menu number (its counter's message
    // when it cannot), and the total record, each meal's record with its totals and each
    // meal's lines are written (lines of emptied rows deleted; missing records made). A
    // number too wide for its field is found before the locks and writes nothing either. On
    // success the draft gets its number, date and time from `now` and its new stamp. All its
    // writes go to the tables in one transaction (platform/xbase/transaction.h). Each row is weighed
    // again first (RefreshWeights), so a dish keeps no weight its recipe no longer has.
    // Tells nobody: the window shows the answer.
    SaveAnswer Save(MenuDraft& draft, const QDateTime& now);

    // Stores again what saving stored menu `number` would store: its lines weighed again,
    // every meal's totals and the total record, through the same totals and writes as Save,
    // under the same locks. The menu keeps its name, diners and save stamp (the figures
    // follow its dishes; nobody edited the menu). Its meals are the positions of its records
    // and lines. A unit without weight (refused, naming it) leaves the menu as it was.
    SaveAnswer Retotal(qint64 number);

private:
    // The rows weighed again (RefreshWeights), then their totals (MealTotals).
    core::Result<Totals> MealTotalsOf(grid::Rows& rows);
    SaveAnswer WriteWhole(MenuDraft& draft, const std::vector<Totals>& totals);
    int StoredMeals(qint64 number);
    QString LookUpName(double key) const;
    grid::Rows LoadMeal(qint64 number, int meal);
    bool ChangedSinceLoaded(const MenuDraft& draft);
    core::Status CheckFits(const MenuDraft& draft, const std::vector<Totals>& totals);
    core::Status Write(const MenuDraft& draft, const std::vector<Totals>& totals);
    core::Status WriteMaster(const MenuDraft& draft, int meal, const Totals& r);
    core::Status WriteLines(qint64 number, int meal, const grid::Rows& rows);
    core::Status EnsureMaster(qint64 number, int meal);

    MenuServers m_s;
    RecipePortions m_portions;
    QDate m_date;
    QString m_time;
};

// "TlRecetasIng.DBF" (order "RECETA") and "TlRecetasMast.DBF" (order "NUMERO") of the current
// folder, opened shared and read-only for weighing the recipes a menu serves; closed with it.
struct MenuRecipeTables {
    xbase::DbServer lines;
    xbase::DbServer masters;
    core::Status Open();
};

// The menus of "MenuDetail.DBF" with a dish line whose key is one of `keys`, by number.
// `details` is walked once (no tag leads with the dish key) and left where the walk ends.
std::set<qint64> MenusServing(xbase::DbServer& details, const std::set<qint64>& keys);

// After a recipe or a price was saved: every menu that serves one of `keys` (ingredients or
// recipes) stores again what saving it would store (MenuStore::Retotal), over the menu
// tables of the current folder opened shared for the pass and `ingreds` and `personal`
// (the shared catalogue servers). "" when every such menu was stored; else one line per
// menu left as it was, with the reason.
QString RetotalMenusServing(const std::set<qint64>& keys, xbase::DbServer& ingreds,
                            xbase::DbServer& personal);

// Registers the report function COSTOCOMIDA(menu, meal, diners): MealCostFor over the menu
// tables of the current folder and the shared catalogue servers (0 when it cannot be
// worked out), so a menu's cost report agrees with its purchase order to the cent.
void RegisterMenuFunctions();
