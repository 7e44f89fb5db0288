// Takes docs/weekly-programme.png: the weekly programme window with the week "Semana 12 -
// Comedor Central" opened from its list, a menu of the kitchen's own on each of its seven
// days, on a fresh data folder, as the screen of an X display shows it (run it under Xvfb:
// tools/screenshot.sh semanal).
//   semanal_screenshot <data folder> <file.png>
#include <QApplication>

#include "data/schema.h"
#include "menus/week/core/week_store.h"
#include "menus/week/semanal.h"
#include "platform/grid/b_browser.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "screenshot_program.h"
#include "shell/standard_shell_window.h"

namespace {

// The kitchen's menus, numbered from 1: breakfast and lunch of each day.
const char16_t* const kMenus[] = {
    u"Chilaquiles verdes / Pollo en mole con arroz",
    u"Huevos a la mexicana / Bistec encebollado con frijoles",
    u"Molletes con pico de gallo / Pescado a la veracruzana",
    u"Hot cakes con fruta / Tinga de pollo con tostadas",
    u"Enfrijoladas / Albóndigas en chipotle con arroz",
    u"Avena con plátano / Pozole rojo",
    u"Pan dulce y café / Carne asada con nopales",
};

bool WriteMenus() {
    xbase::DbServer t;
    if (!t.Open(TableFile(ProgramTable::kMenuMaster), xbase::DbServer::Share::kExclusive).ok())
        return false;
    int number = 0;
    for (const char16_t* name : kMenus) {
        ++number;
        if (!t.Append().ok() || !t.FieldPut(u"Campo01", number).ok() ||
            !t.FieldPut(u"Campo02", QString::fromUtf16(name)).ok() ||
            !t.FieldPut(u"Campo04", 0).ok()) {
            return false;
        }
    }
    return t.Close().ok();
}

// Weeks 11 to 13 of the central dining room, each day with its menu (week 12 starting on
// the first menu, the others shifted by a day).
bool WriteWeeks() {
    xbase::DbServer weeks, days;
    if (!weeks.Open(TableFile(ProgramTable::kTlSemana)).ok() ||
        !weeks.SetOrder(QStringLiteral("NOMBRE")).ok() ||
        !days.Open(QStringLiteral("TlSAMSemana.dbf")).ok() ||
        !days.SetOrder(QStringLiteral("NUMERO")).ok()) {
        return false;
    }
    WeekStore store(weeks, days);
    for (int week = 11; week <= 13; ++week) {
        grid::Rows rows = BlankWeekDays();
        for (int day = 0; day < kWeekDays; ++day) {
            const int menu = (day + week - 12 + kWeekDays) % kWeekDays;
            rows[size_t(day)][1] = menu + 1;
            rows[size_t(day)][2] = QString::fromUtf16(kMenus[menu]);
        }
        const QString name = QStringLiteral("Semana %1 - Comedor Central").arg(week);
        qint64 number = week;
        if (!store.Save(number, name, rows, store.Load(number))) return false;
    }
    return weeks.Close().ok() && days.Close().ok();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QString out;
    if (!ReadScreenshotArguments(argc, argv, "semanal_screenshot", &out)) return 2;
    APP app;
    PrepareScreenshotData(app);
    if (!WriteMenus() || !WriteWeeks()) {
        std::fprintf(stderr, "cannot write the menus and weeks\n");
        return 1;
    }
    STANDARDSHELLWINDOW* main = OpenScreenshotMainWindow(app);
    if (!main) return 1;
    main->SEMANAL();
    auto* window = dynamic_cast<SEMANAL*>(gui::Window::Of(main->OSEMANAL.data()));
    if (!window) return 1;
    window->frame()->move(8, 8);
    grid::bBrowser* list = window->BRTABLA();
    list->setCurrentIndex(list->model()->index(1, 1));  // week 12, in name order
    window->SELECCIONA();
    if (window->NNUMSEMANA != 12) return 1;
    return GrabScreenWhenSettled(main, out);
}
