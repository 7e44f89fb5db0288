/*
 * Runs one menu report from opening its file to previewing or printing it. RunMenuReport opens the
 * report, sets paper and title, has the purchase list updated for the reports that need it,
 * connects to the data and only then sets the variables and produces output. A failure skips the
 * later steps, and each way out closes the report first. The helpers derive title, variables and
 * the need for the purchase list from the request.
 */
#include "menus/menu_reports.h"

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

// Brings the purchase list up to date; false (the user told why) when it could not be.
bool BringPurchaseListUpToDate(const MenuReportRequest& r) {
    const PurchaseList::Result result =
        PurchaseList::Menus().Update(int(r.menu), r.changed, r.diners, r.dishes);
    switch (result.outcome) {
        // A list found current and one just rebuilt serve the report equally well.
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

}  // namespace

// Reports without a title here, such as 1 and 2, give an empty text, which makes RunMenuReport
// leave the report's `Titulo` variable as it is.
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
    // Both aliases lead to the same ingredient table and index, so a report may name either.
    const std::vector<report::RpReport::TableAlias> aliases{
        {QStringLiteral("TlIngreds"), GBASEINGRED, GINDICEINGRED},
        {QStringLiteral("TlIngredSA"), GBASEINGRED, GINDICEINGRED}};
    // Notices are held only while the report is being opened. The holder goes before the validity
    // check, so that the error message below is not held as well.
    auto held = std::make_unique<notify::HeldNotices>();
    RPREPORT2 rep(owner, request.file, QDir::currentPath(), aliases);
    held.reset();
    if (!rep.IsValid()) {
        notify::CurrentNotifier().Error(QStringLiteral("No se pudo abrir el reporte ") +
                                            request.file + QStringLiteral("\n") +
                                            rep.errorText(),
                                        kProgramTitle);
        rep.Close();
        return false;
    }
    rep.SetPaperSize(1);
    rep.SetLandscape(request.report == 1);
    const QString title = MenuReportTitle(request.report);
    if (!title.isEmpty()) rep.SetVariableValue(QStringLiteral("Titulo"), title);
    // The purchase list must be current before the report connects to its data. Report 5 skips the
    // update and goes straight to Connect2Source; report 3 stops here when the list's table is
    // busy.
    bool ran = !MenuReportNeedsPurchaseList(request.report) || BringPurchaseListUpToDate(request);
    if (ran) ran = rep.Connect2Source();
    if (ran) {
        const auto variables = MenuReportVariables(request.menu);
        for (const auto& [name, value] : variables) rep.SetVariableValue(name, value);
        // The same pairs are set twice, as values and as update expressions, so both must come
        // from the one list.
        for (const auto& [name, value] : variables) rep.SetVarUpdateExpression(name, value);
        const QString job = QStringLiteral(u"Menús");
        const QString printFile = QStringLiteral(u"Menús.PRN");
        const QString message = QStringLiteral("Imprimiendo");
        if (request.preview) {
            // The outcome of a preview is not looked at and `ran` stays true; a print answers with
            // its own result.
            rep.PrintPreview(job, printFile, kProgramTitle, message);
        } else {
            ran = rep.Print(job, printFile, kProgramTitle, message);
        }
    }
    rep.Close();
    return ran;
}
