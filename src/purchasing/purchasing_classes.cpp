/*
 * Ties class and method names given as text to C++ types, so that windows and their handlers can
 * be reached by name. One grid kind goes to the grid registry; two windows, both declared with
 * DATAWINDOW, go to the class registry with their handlers.
 */
#include "purchasing/purchasing_classes.h"

#include "platform/grid/grid_registration.h"
#include "platform/gui/class_registry.h"
#include "purchasing/bprvbrowser.h"
#include "purchasing/pproveedores.h"
#include "purchasing/precios.h"

void RegisterPurchasingClasses() {
    grid::RegisterGridKind<BPRVBROWSER>(QStringLiteral("BPRVBROWSER"));
    gui::DeclareClass<PPROVEEDORES>("PPROVEEDORES", "DATAWINDOW")
        .Creatable()
        .Method("TABLA", &PPROVEEDORES::TABLA)
        .Method("PEDITAR", &PPROVEEDORES::PEDITAR)
        .Method("PNUEVO", &PPROVEEDORES::PNUEVO)
        .Method("PACEPTAR", &PPROVEEDORES::PACEPTAR)
        .Method("PCANCELAR", &PPROVEEDORES::PCANCELAR)
        .Method("PBCANCEL", &PPROVEEDORES::PBCANCEL)
        .Method("PTERMINAR", &PPROVEEDORES::PTERMINAR)
        .Method("QUERYCLOSE",
                [](PPROVEEDORES& w, const QVariantList&) { return QVariant(w.QUERYCLOSE()); })
        .Method("EDITCHANGE", &PPROVEEDORES::EDITCHANGE);
    // GUARDAR and QUERYCLOSE go through lambdas that ignore the argument list and wrap the result
    // in a QVariant; the other handlers are bound directly.
    gui::DeclareClass<PRECIOS>("PRECIOS", "DATAWINDOW")
        .Creatable()
        .Method("GUARDAR", [](PRECIOS& w, const QVariantList&) { return QVariant(w.GUARDAR()); })
        .Method("CERRAR", &PRECIOS::CERRAR)
        .Method("QUERYCLOSE",
                [](PRECIOS& w, const QVariantList&) { return QVariant(w.QUERYCLOSE()); })
        .Method("EDITCHANGE", &PRECIOS::EDITCHANGE)
        .Method("CELLEDIT", &PRECIOS::CELLEDIT);
}
