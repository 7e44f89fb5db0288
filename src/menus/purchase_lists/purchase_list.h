#pragma once

#include <functional>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "data/save_answer.h"
#include "data/schema.h"

namespace xbase {
class DbServer;
}

// One meal type as the menu and weekly windows keep it (ACOMENSALES): its name, its diners
// and its number, in the order of "TlComidas.DBF".
struct MealDiners {
    QString name;
    int diners = 0;
    int number = 0;
};

// When the dishes behind a purchase list last changed: a table date and a time text
// "hh:mm:ss". An invalid date means "never saved".
struct ChangeStamp {
    QDate date;
    QString time;
};

// One dish line of a menu: its meal position (1-based, as COMIDA), the key of an ingredient or
// a recipe, the quantity per person and its unit.
struct DishLine {
    int meal = 0;
    int key = 0;
    double quantity = 0;
    QString unit;
};

// The purchase list of a menu ("MenuIngs.DBF" with its control table "MenuIngCtl.DBF") or of a
// week ("SemanaIngs.DBF" / "SemanaIngCtl.DBF"): one row per ingredient the dishes use, directly
// or inside a recipe served as a dish, with the quantities scaled by the diners of each meal
// and converted into purchase units, kilograms or litres, keyed by the menu's (or week's)
// number.
//
// A list is rebuilt only when it is stale: its control record is missing, older than the
// dishes' last change, or was built for other diners of the first eight meal types (with more
// than eight meal types the control record cannot tell, so the list is always rebuilt).
// A rebuild is whole or nothing: every row is computed before anything is written, and the
// control record is stamped only after the rows are stored. The rows are stored in place when
// the new list fits the old one (every new row's ingredient and supplier in an old row, in
// the same order, and at most as many old rows gone as kept): each row is written over its
// old row, whose index keys it keeps, and the rows left over are flagged deleted. Otherwise
// the old rows are deleted and the table packed into a new file while the new rows are
// appended. Every build mends the two tables before it reads them (table_mend.h), so a
// rebuild killed at any write, in this copy or another, never shows at the next build: the
// list's bag is made to agree with its records and the pack's leftovers are removed.
class PurchaseList {
public:
    static PurchaseList Menus();  // "MenuIngs.DBF", "MenuIngCtl.DBF"
    static PurchaseList Weeks();  // "SemanaIngs.DBF", "SemanaIngCtl.DBF"

    enum class Outcome {
        kCurrent,  // the stored list was up to date; nothing written
        kRebuilt,  // the list was built and stamped
        kBusy,     // `file` is held by another user or window; nothing written
        kFailed,   // `error` says what could not be read or written
    };
    struct Result {
        Outcome outcome = Outcome::kCurrent;
        QString file;   // with kBusy: the table that could not be taken
        QString error;  // with kFailed: the fault, naming the file
        // What was mended in the list's tables before use (a rebuild cut short by a kill
        // leaves them to the next one), one log line each.
        QStringList mended;
    };

    // The dish lines of the list; called only when a rebuild is needed, while the list's
    // tables are held.
    using DishSource = std::function<std::vector<DishLine>()>;

    // Brings the list of `number` up to date for `diners`, given when its dishes last changed.
    // Reads the shipped catalogue (GBASEINGRED), "Personal.DBF", "TlRecetasIng.DBF" and
    // "TlRecetasMast.DBF" of the current folder, shared and read-only. Every table it opens is
    // closed again on every path.
    Result Update(int number, const ChangeStamp& changed, const std::vector<MealDiners>& diners,
                  const DishSource& dishes) const;

    // Builds the list of `number` for `diners` whatever its control record says, as Update
    // does for a stale list. What a list was built from (a recipe's lines, an ingredient's
    // weights, supplier and price) changes without any stamp the list could compare with, so
    // the orders build their list afresh at every print (tens of milliseconds for a week).
    Result Rebuild(int number, const std::vector<MealDiners>& diners,
                   const DishSource& dishes) const;

    // Drops the control record of `number`, so that the next Update rebuilds the list; saved
    // too when there is none. The record is locked by the lock rule: held by someone else, the
    // answer is the rule's in-use answer (the control table's wording when the table itself
    // cannot be opened); any other fault is refused with its message. Nothing is dropped then.
    // Tells nobody.
    SaveAnswer Forget(int number) const;

private:
    PurchaseList(ProgramTable listTable, ProgramTable controlTable);
    Result Build(int number, const ChangeStamp* changed, const std::vector<MealDiners>& diners,
                 const DishSource& dishes) const;

    ProgramTable m_listTable;
    ProgramTable m_controlTable;
    QString m_listFile;
    QString m_controlFile;
};

// The dish lines of menu `menu` in "MenuDetail.DBF" (`details`, any order; it is left on
// order "Principal").
std::vector<DishLine> MenuDishLines(xbase::DbServer& details, int menu);

// The dish lines of every day of week `week`: for each day record of "TlSAMSemana.dbf"
// (`days`) in day order, the lines of that day's menu (a day without a menu adds nothing), so a
// menu that stands on several days counts once for each of them.
std::vector<DishLine> WeekDishLines(xbase::DbServer& days, xbase::DbServer& details, int week);
