/*
 * Fills a KitchenReport job for a menu report or for the week's store order and hands it to
 * RunKitchenReport. The purchase list is not built while the job is filled: a prepare callback
 * stored in the job does it later and answers false, after telling the user, when there is no list
 * to print from. Both runs start from MenuReportVariables, and the weekly one then renames the
 * menu's number.
 */
#include "menus/common/menu_reports.h"

#include "data/in_use_message.h"
#include "data/shared_servers.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/runtime_settings.h"
#include "shell/logfile.h"
#include "shell/report_globals.h"
#include "shell/report_runner.h"

namespace {

// Builds `list` afresh for `number` before its report connects, from the menus, recipes and
// ingredients as they are now; false (the user told why) when it could not be.
bool BuildPurchaseList(const PurchaseList& list, int number,
                       const std::vector<MealDiners>& diners,
                       const PurchaseList::DishSource& dishes) {
    const PurchaseList::Result result = list.Rebuild(number, diners, dishes);
    // Logged before the outcome is looked at, so a repair leaves its trace even when this rebuild
    // then fails or finds the table busy.
    if (!result.mended.isEmpty()) {
        // What a copy killed in the middle of a rebuild had left, mended before this one.
        LOGFILE log(QVariant(), QVariant(true));
        // Taken once, so all lines of one repair carry the same time.
        const QString stamp = xbase::Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss "));
        for (const QString& line : result.mended) log.DEBUGMSG(stamp + line);
    }
    // A list that was already current serves as well as a rebuilt one. A busy table is told by its
    // file name, any other failure by its own error text.
    switch (result.outcome) {
        case PurchaseList::Outcome::kCurrent:
        case PurchaseList::Outcome::kRebuilt:
            return true;
        case PurchaseList::Outcome::kBusy:
            notify::CurrentNotifier().Error(TableInUseMessage(result.file), KitchenReportTitle());
            return false;
        case PurchaseList::Outcome::kFailed:
            notify::CurrentNotifier().Error(result.error, KitchenReportTitle());
            return false;
    }
    // None of the four outcomes gets here; a value outside them counts as not built.
    return false;
}

KitchenReport::Output OutputOf(bool preview) {
    return preview ? KitchenReport::Output::kPreview : KitchenReport::Output::kPrint;
}

}  // namespace

QString MenuReportTitle(int report) {
    switch (report) {
        case 3: return QStringLiteral(u"Orden de Almacén para el Menú ");
        case 4: return QStringLiteral(u"Orden de Compras para el Menú ");
        case 5: return QStringLiteral(u"Costos del Menú ");
        default: return {};
    }
}

bool MenuReportNeedsPurchaseList(int report) { return report == 3 || report == 4; }

std::vector<std::pair<QString, xbase::Value>> MenuReportVariables(qint64 menu) {
    std::vector<std::pair<QString, xbase::Value>> variables = ReportHeaderVariables();
    variables.emplace_back(QStringLiteral("NumMenu"), xbase::Value(menu));
    return variables;
}

bool RunMenuReport(QObject* owner, const MenuReportRequest& request) {
    KitchenReport job;
    job.file = request.file;
    // Both aliases are bound to the same table and the same index.
    job.aliases = {{QStringLiteral("TlIngreds"), GBASEINGRED, GINDICEINGRED},
                   {QStringLiteral("TlIngredSA"), GBASEINGRED, GINDICEINGRED}};
    job.variables = MenuReportVariables(request.menu);
    // Reports 1 and 2 have an empty title, so for them the variable is left out instead of being
    // set to an empty text.
    if (const QString title = MenuReportTitle(request.report); !title.isEmpty()) {
        job.variables.emplace_back(QStringLiteral("Titulo"), title);
    }
    job.paper = 1;
    job.landscape = request.report == 1;
    // Declared outside the branch because the callback below holds it by reference. It and the
    // request must stay alive until RunKitchenReport returns, so the callback must not be kept for
    // later use.
    const PurchaseList menus = PurchaseList::Menus();
    if (MenuReportNeedsPurchaseList(request.report)) {
        job.prepare = [&] {
            return BuildPurchaseList(menus, int(request.menu), request.diners, request.dishes);
        };
    }
    job.output = OutputOf(request.preview);
    job.job = QStringLiteral(u"Menús");
    job.printFile = QStringLiteral(u"Menús.PRN");
    job.message = QStringLiteral("Imprimiendo");
    return RunKitchenReport(owner, job).ran;
}

bool RunWeekStoreOrder(QObject* owner, const WeekReportRequest& request) {
    KitchenReport job;
    job.file = QStringLiteral("RSemanal");
    job.variables = MenuReportVariables(request.week);
    // MenuReportVariables puts the number last, so back() is NumMenu here and only its name
    // changes: week 12 goes out as NumSemana = 12. This has to come before Titulo is added, or the
    // title would be renamed instead.
    job.variables.back().first = QStringLiteral("NumSemana");
    job.variables.emplace_back(QStringLiteral("Titulo"), MenuReportTitle(3));
    job.paper = 1;
    const PurchaseList weeks = PurchaseList::Weeks();
    job.prepare = [&] {
        return BuildPurchaseList(weeks, int(request.week), request.diners, request.dishes);
    };
    job.output = OutputOf(request.preview);
    job.job = QStringLiteral("Semanas");
    job.printFile = QStringLiteral("Semanas.PRN");
    job.message = QStringLiteral("Imprimiendo");
    return RunKitchenReport(owner, job).ran;
}
