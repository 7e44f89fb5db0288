// Takes the documentation's pictures of the supplier and price windows: the program started on
// a fresh temporary data folder, a supplier typed into the supplier window's form, a few prices
// in the price window, each window grabbed with the main window around it. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/purchasing_screenshots docs
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "controls/right_sle.h"
#include "data/shared_servers.h"
#include "platform/notify/notifier.h"
#include "program/program_classes.h"
#include "purchasing/pproveedores.h"
#include "shell/app.h"
#include "shell/datos_grales.h"
#include "shell/splash_screen.h"
#include "shell/standard_shell_window.h"

namespace {

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

bool Save(QWidget* w, const QString& file) {
    Settle();
    if (!w->grab().save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(file));
    return true;
}

void ShowSupplier(PPROVEEDORES* w) {
    w->PNUEVO();
    SupplierForm f;
    f.shortName = QStringLiteral("ABARROTE");
    f.name = QStringLiteral("Abarrotes del Centro, S.A. de C.V.");
    f.contact = QStringLiteral(u"Rosa María Pérez");
    f.address = QStringLiteral(u"Calle 5 de Mayo 12\nColonia Centro, Mérida");
    f.phone = QStringLiteral("999 923 1100");
    f.fax = QStringLiteral("999 923 1101");
    f.rfc = QStringLiteral("ACEN010512K91");
    f.notes = QStringLiteral("Entrega martes y viernes antes de las 9:00");
    w->SetForm(f);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: purchasing_screenshots <folder for the pictures>\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir data;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QDir::setCurrent(data.path());
    notify::RecordingNotifier quiet;  // nothing may wait for a click
    SPLASHSCREEN::SetPause([](int) {});
    APP app;
    RegisterProgramClasses();
    app.PrepareData();
    STANDARDSHELLWINDOW* main = app.OpenMainWindow();
    if (!main) return 1;
    if (DATOSGRALES* first = app.firstStartWindow()) first->Destroy();
    Settle();

    main->PPROVEEDORES();
    auto* suppliers = dynamic_cast<PPROVEEDORES*>(main->OPROVEEDORES.data());
    if (!suppliers) return 1;
    ShowSupplier(suppliers);
    bool ok = Save(main, out + QStringLiteral("/supplier-window.png"));
    suppliers->PCANCELAR();
    suppliers->PTERMINAR();
    Settle();
    main->close();
    Settle();
    return ok ? 0 : 1;
}
