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
#include "platform/grid/b_browser.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "program/program_classes.h"
#include "purchasing/core/price_edit.h"
#include "purchasing/core/purchase_units.h"
#include "purchasing/pproveedores.h"
#include "purchasing/precios.h"
#include "shell/app.h"
#include "shell/datos_grales.h"
#include "shell/splash_screen.h"
#include "shell/standard_shell_window.h"

namespace {

// main never enters an event loop, so posted work runs only when this is called. processEvents()
// on its own leaves objects given to deleteLater() waiting, hence the explicit DeferredDelete
// pass. Handling one round can post new events, so the pair is repeated.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Settles first so that pending layouts and repaints are in the picture. grab() renders the widget
// itself with its children, not what the screen shows.
bool Save(QWidget* w, const QString& file) {
    Settle();
    if (!w->grab().save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(file));
    return true;
}

// Leaves the form filled but not accepted; main takes the picture in this state and then cancels
// the entry.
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

// Four more suppliers saved through the window; its end rebuilds the pick lists.
void AddSuppliers(PPROVEEDORES* w) {
    // ShowPrices picks suppliers by their index in the pick list, up to index 4, so it depends on
    // these four being saved.
    const char* names[][2] = {{"CARNES", "Carnes Finas del Sureste"},
                              {"VERDURAS", "Verduras y Legumbres Uxmal"},
                              {"LACTEOS", "Lacteos La Vaquita"},
                              {"COSTCO", "Club de precios"}};
    for (const auto& n : names) {
        w->PNUEVO();
        SupplierForm f;
        // fromLatin1 makes one character of each byte, so these names have to stay plain ASCII.
        f.shortName = QString::fromLatin1(n[0]);
        f.name = QString::fromLatin1(n[1]);
        w->SetForm(f);
        w->PACEPTAR();
    }
}

// Prices of three suppliers for the first rows of the grid, the second one chosen.
void ShowPrices(PRECIOS* w) {
    grid::bArrayServer* rows = w->rows();
    // One line per grid row, one column per supplier; 0 stands for no quote.
    const double quotes[][3] = {{42, 45.5, 39.9}, {18, 17.5, 19}, {120, 0, 115},
                                {23.5, 25, 0},    {64, 60, 66},   {9.9, 11, 10.5}};
    rows->GoTop();
    for (const auto& quote : quotes) {
        // Server positions count from 1 and the vector from 0. The row is read whole, edited as a
        // PriceRow and written back below.
        grid::Row values(price_field::kCount);
        for (int pos = 1; pos <= price_field::kCount; ++pos)
            values[size_t(pos - 1)] = rows->FieldGet(pos);
        PriceRow row = PriceRowFrom(values);
        for (int k = 1; k <= 3; ++k) {
            // In the third line, {120, 0, 115}, the second supplier's slot is left as it was.
            if (quote[k - 1] == 0) continue;
            // k = 1, 2, 3 gives list indexes 2, 3, 4.
            const int picked = k + 1;  // after "*Omisión" and the first saved supplier
            // An edit carries a text, a number and a list index; the edits that pick no supplier
            // pass -1 as the index.
            ApplyPriceEdit(row, price_field::CProv(k), {GNOMBRESPROV.value(picked), 0, picked},
                           GPROVEEDORES);
            ApplyPriceEdit(row, price_field::Cantida(k), {QString(), 1, -1}, GPROVEEDORES);
            ApplyPriceEdit(row, price_field::UnidadC(k), {QStringLiteral("Kg"), 0, -1},
                           GPROVEEDORES);
            ApplyPriceEdit(row, price_field::PrecioSlot(k), {QString(), quote[k - 1], -1},
                           GPROVEEDORES);
        }
        // Index 3 is the supplier that k = 2 put in the second slot.
        ApplyPriceEdit(row, price_field::kCProv0000, {GNOMBRESPROV.value(3), 0, 3}, GPROVEEDORES);
        const grid::Row after = PriceRowValues(row);
        for (int pos = 1; pos <= price_field::kCount; ++pos)
            (void)rows->FieldPut(pos, after[size_t(pos - 1)]);
        rows->Skip();
    }
    // The loop has moved the server down the rows, so it goes back to the top before the browser
    // is redrawn.
    rows->GoTop();
    w->BRINGREDIENTES()->Refresh();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: purchasing_screenshots <folder for the pictures>\n");
        return 2;
    }
    // Made absolute before the current folder changes below; a relative "docs" would otherwise end
    // up inside the temporary folder.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Both folders are deleted by their destructors. Being declared before app, they outlast it.
    QTemporaryDir data;
    QTemporaryDir config;
    // Set before APP exists, so that settings looked up through this variable come from the empty
    // folder and not from the user's own.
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
    AddSuppliers(suppliers);
    ShowSupplier(suppliers);
    bool ok = Save(main, out + QStringLiteral("/supplier-window.png"));
    // The supplier window has to end before prices are shown, because its end rebuilds the pick
    // lists that ShowPrices reads.
    suppliers->PCANCELAR();
    suppliers->PTERMINAR();
    Settle();

    main->PRECIOS();
    auto* prices = dynamic_cast<PRECIOS*>(main->OPRECIOS.data());
    if (!prices) return 1;
    prices->frame()->showMaximized();
    ShowPrices(prices);
    // Save stands to the left of && so the second picture is attempted even when the first failed;
    // either failure makes the exit code 1.
    ok = Save(main, out + QStringLiteral("/price-window.png")) && ok;
    main->close();
    Settle();
    return ok ? 0 : 1;
}
