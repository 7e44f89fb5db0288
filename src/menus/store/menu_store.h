#pragma once

#include <vector>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "data/save_answer.h"
#include "data/totals.h"
#include "platform/grid/row_source.h"

namespace xbase {
class DbServer;
}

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
};

// The menu being edited, as the window holds it.
struct MenuDraft {
    qint64 number = 0;  // 0: never saved
    QString name;
    double diners = 0;
    std::vector<grid::Rows> meals;  // the rows of meal page i at index i - 1
    QDate date;                     // of the last save
    QString time;                   // "hh:mm:ss" of the last save
};

// A stored menu read back: its record data, the rows of each meal page and the summary rows.
struct LoadedMenu {
    QString name;
    double diners = 0;
    QDate date;
    QString time;
    std::vector<grid::Rows> meals;
    grid::Rows summary;
};

QString MenuKey(qint64 number, int meal);
// The refusal of a save over another user's save of the same menu.
QString MenuChangedMessage();
QString MenuLineKey(qint64 number, int meal, int row);

class MenuStore {
public:
    explicit MenuStore(const MenuServers& servers) : m_s(servers) {}

    // One row of the menu list per total record, by menu number.
    grid::Rows ListRows();

    // Menu `number` with `meals` meal pages, whose titles are `mealTitles` (one per page).
    // Each page gets the stored lines of its position in the order of the index, a name
    // looked up again by key in GINGREDIENTES ("No Encontrado" for a key no longer there),
    // then blank rows up to 20 (a page with more stored lines shows them all). The summary
    // has one row per meal from its stored record and a "Total" row from the total record;
    // a missing record gives zeros. Reads only.
    LoadedMenu Load(qint64 number, const QStringList& mealTitles);

    // The totals per person of one meal page's rows (CALCULADATOS, one portion, dish rows),
    // or empty when a unit has no known weight (its box has been shown).
    Totals MealTotals(const grid::Rows& rows);

    // Saves `draft` as a whole or not at all. Every meal's totals are computed first; a
    // failure there (its unit box shown; the answer has no message of its own) writes
    // nothing. Then both menu tables are locked for this save by the lock rule (in use
    // elsewhere: the in-use answer, nothing written); a saved menu whose total record holds
    // another date or time than the draft's (another user saved it meanwhile) is refused
    // with MenuChangedMessage; a new menu takes the next menu number (its counter's message
    // when it cannot), and the total record, each meal's record with its totals and each
    // meal's lines are written (lines of emptied rows deleted; missing records made). A
    // number too wide for its field is found before the locks and writes nothing either. On
    // success the draft gets its number, date and time from `now`. Tells nobody: the
    // window shows the answer.
    SaveAnswer Save(MenuDraft& draft, const QDateTime& now);

private:
    QString LookUpName(double key) const;
    grid::Rows LoadMeal(qint64 number, int meal);
    bool ChangedSinceLoaded(const MenuDraft& draft);
    core::Status CheckFits(const MenuDraft& draft, const std::vector<Totals>& totals);
    core::Status Write(const MenuDraft& draft, const std::vector<Totals>& totals);
    core::Status WriteMaster(const MenuDraft& draft, int meal, const Totals& r);
    core::Status WriteLines(qint64 number, int meal, const grid::Rows& rows);
    core::Status EnsureMaster(qint64 number, int meal);

    MenuServers m_s;
    QDate m_date;
    QString m_time;
};
