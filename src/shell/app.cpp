#include "shell/app.h"

#include <QApplication>
#include <QDir>

#include "data/lookup_lists.h"
#include "data/quantities_registration.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/shipped_files.h"
#include "data/startup_checks.h"
#include "data/index_ops.h"
#include "platform/xbase/runtime_settings.h"
#include "shell/aa_icono.h"
#include "shell/command_error_report.h"
#include "shell/datos_grales.h"
#include "shell/folder_settings.h"
#include "shell/logfile.h"
#include "shell/printer_profile_setup.h"
#include "shell/report_globals.h"
#include "shell/rpreport2.h"
#include "shell/shell_classes.h"
#include "shell/splash_screen.h"
#include "shell/standard_shell_window.h"
#include "shell/window_centring.h"
#include "shell/answer_boxes.h"

APP::APP() : m_spanish(std::make_unique<SpanishTranslation>()) {
    RegisterShellClasses();
    // An error thrown under a command shows and is logged; the program goes on.
    InstallCommandErrorReport();
    // Report files call these by name.
    RegisterLookupFunctions();
    RegisterQuantityFunctions();
}

APP::~APP() = default;

int APP::START() {
    PrepareData();
    OpenMainWindow();
    return Exec();
}

void APP::INITIALIZE() {
    m_splash = new SPLASHSCREEN(nullptr);
    m_splash->SHOW();
}

void APP::PrepareData() {
    // The engine reads DBF tables with CDX bags; numbers without decimals given show six.
    xbase::SetDecimals(6);
    // Dates read day first with four-digit years, as the program's users write them, whatever
    // the machine's locale: the About window, the log, the date edits and the reports.
    xbase::SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    GBASEINGRED = TableFile(ProgramTable::kTlIngredSA);
    GINDICEINGRED = IndexFile(ProgramTable::kTlIngredSA);
    SetDataFolder(QDir::currentPath());
    INITIALIZE();
    DEFENCABEZADOS();
    Notices told;
    CopyShippedFiles(m_resourceFolder.isEmpty() ? ProgramResourceFolder() : m_resourceFolder,
                     DataFolder(), told);
    CheckFirstStart(told);
    CheckPurchaseLists(told);
    CheckGeneralData(told);
    LogStartupLines(CheckMissingTables(told));
    LogStartupLines(CheckIndexKeyCounts(told));
    ShowNotices(told);
    ReadFolderSettings();
    GDBGENERAL = OpenSharedTableOrShow(TableFile(ProgramTable::kTalvenoraSA));
    if (GDBGENERAL) GDBGENERAL->GoTop();
    SETGLOBALES();
    if (GDBGENERAL) (void)GDBGENERAL->Close();
    GDBGENERAL.reset();
}

void APP::LogStartupLines(const QStringList& lines) {
    if (lines.isEmpty()) return;
    // The program's log: named after the program, in its folder or TALVENORA_LOGDIR.
    LOGFILE log(QVariant(), QVariant(true));
    const QString stamp = xbase::Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss "));
    for (const QString& line : lines) log.DEBUGMSG(stamp + line);
}

STANDARDSHELLWINDOW* APP::OpenMainWindow() {
    QApplication::setWindowIcon(AA_ICONO());
    // The reports print on the default printer the program's profile names; the main window's
    // printing device is made for it.
    SetUpPrinterProfile();
    auto* main = new STANDARDSHELLWINDOW(nullptr);
    setMainWindow(main);
    WINCENTRE2(main);
    main->showMaximized();
    if (GBASESNUEVAS) {
        auto* general = new DATOSGRALES(nullptr);
        m_firstStartWindow = general;
        general->Show();
    }
    GDBPROVEEDORES = OpenSharedTableOrShow(TableFile(ProgramTable::kProveedores));
    if (GDBPROVEEDORES) {
        // Without the tag the list keeps record order, which is number order as numbers grow.
        (void)UseTag(*GDBPROVEEDORES, QStringLiteral("NUMERO"));
        ShowNotices(LLENAPROVEEDORES());
    }
    return main;
}

STANDARDSHELLWINDOW* APP::shell() const {
    return dynamic_cast<STANDARDSHELLWINDOW*>(mainWindow());
}

DATOSGRALES* APP::firstStartWindow() const {
    return dynamic_cast<DATOSGRALES*>(m_firstStartWindow.data());
}
