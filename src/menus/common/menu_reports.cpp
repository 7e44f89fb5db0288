#include "menus/common/menu_reports.h"

#include <memory>

#include <QDir>

#include "data/in_use_message.h"
#include "data/shared_servers.h"
#include "platform/notify/held_notices.h"
#include "platform/notify/notifier.h"
#include "shell/report_globals.h"
#include "shell/rpreport2.h"

namespace {

const QString kProgramTitle = QStringLiteral("Talvenora SA");

// One report run as the menu and weekly windows print it.
struct ReportRun {
    QString file;
    std::vector<report::RpReport::TableAlias> aliases;
    bool landscape = false;
    QString title;
    // The purchase list to bring up to date before the report connects; none when null.
    const PurchaseList* list = nullptr;
    int number = 0;
    const std::vector<MealDiners>* diners = nullptr;
    const PurchaseList::DishSource* dishes = nullptr;
    std::vector<std::pair<QString, xbase::Value>> variables;
    QString job;
    QString printFile;
    bool preview = false;
};

// Builds the purchase list afresh, from the menus, recipes and ingredients as they are now;
// false (the user told why) when it could not be.
bool BringPurchaseListUpToDate(const ReportRun& r) {
    const PurchaseList::Result result = r.list->Rebuild(r.number, *r.diners, *r.dishes);
    switch (result.outcome) {
        case PurchaseList::Outcome::kCurrent:
        case PurchaseList::Outcome::kRebuilt:
            return true;
        case PurchaseList::Outcome::kBusy:
            notify::CurrentNotifier().Error(TableInUseMessage(result.file), kProgramTitle);
            return false;
        case PurchaseList::Outcome::kFailed:
            notify::CurrentNotifier().Error(result.error, kProgramTitle);
            return false;
    }
    return false;
}

bool RunReport(QObject* owner, const ReportRun& run) {
    auto held = std::make_unique<notify::HeldNotices>();
    RPREPORT2 rep(owner, run.file, QDir::currentPath(), run.aliases);
    held.reset();
    if (!rep.IsValid()) {
        notify::CurrentNotifier().Error(QStringLiteral("No se pudo abrir el reporte ") + run.file +
                                            QStringLiteral("\n") + rep.errorText(),
                                        kProgramTitle);
        rep.Close();
        return false;
    }
    rep.SetPaperSize(1);
    rep.SetLandscape(run.landscape);
    if (!run.title.isEmpty()) rep.SetVariableValue(QStringLiteral("Titulo"), run.title);
    bool ran = !run.list || BringPurchaseListUpToDate(run);
    if (ran) ran = rep.Connect2Source();
    if (ran) {
        for (const auto& [name, value] : run.variables) rep.SetVariableValue(name, value);
        for (const auto& [name, value] : run.variables) rep.SetVarUpdateExpression(name, value);
        const QString message = QStringLiteral("Imprimiendo");
        if (run.preview) {
            rep.PrintPreview(run.job, run.printFile, kProgramTitle, message);
        } else {
            ran = rep.Print(run.job, run.printFile, kProgramTitle, message);
        }
    }
    rep.Close();
    return ran;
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
    return {
        {QStringLiteral("Usuario"), GUSUARIO},
        {QStringLiteral("Direccion"), GDIR1},
        {QStringLiteral("Telefonos"), GDIR2},
        {QStringLiteral("Email"), GDIR3},
        {QStringLiteral("NumMenu"), xbase::Value(menu)},
    };
}

bool RunMenuReport(QObject* owner, const MenuReportRequest& request) {
    ReportRun run;
    run.file = request.file;
    run.aliases = {{QStringLiteral("TlIngreds"), GBASEINGRED, GINDICEINGRED},
                   {QStringLiteral("TlIngredSA"), GBASEINGRED, GINDICEINGRED}};
    run.landscape = request.report == 1;
    run.title = MenuReportTitle(request.report);
    const PurchaseList menus = PurchaseList::Menus();
    if (MenuReportNeedsPurchaseList(request.report)) run.list = &menus;
    run.number = int(request.menu);
    run.diners = &request.diners;
    run.dishes = &request.dishes;
    run.variables = MenuReportVariables(request.menu);
    run.job = QStringLiteral(u"Menús");
    run.printFile = QStringLiteral(u"Menús.PRN");
    run.preview = request.preview;
    return RunReport(owner, run);
}

bool RunWeekStoreOrder(QObject* owner, const WeekReportRequest& request) {
    ReportRun run;
    run.file = QStringLiteral("RSemanal");
    run.title = QStringLiteral(u"Orden de Almacén para el Menú ");
    const PurchaseList weeks = PurchaseList::Weeks();
    run.list = &weeks;
    run.number = int(request.week);
    run.diners = &request.diners;
    run.dishes = &request.dishes;
    run.variables = MenuReportVariables(request.week);
    run.variables.back().first = QStringLiteral("NumSemana");
    run.job = QStringLiteral("Semanas");
    run.printFile = QStringLiteral("Semanas.PRN");
    run.preview = request.preview;
    return RunReport(owner, run);
}
