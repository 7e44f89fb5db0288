#include "purchasing/purchasing_classes.h"

#include "platform/gui/class_registry.h"
#include "platform/gui/control_kinds.h"
#include "purchasing/bprvbrowser.h"
#include "purchasing/pproveedores.h"
#include "purchasing/precios.h"

void RegisterPurchasingClasses() {
    gui::RegisterControlKind(QStringLiteral("BPRVBROWSER"),
                             [](const gui::ControlTemplate&, QWidget* canvas) -> QWidget* {
                                 return new BPRVBROWSER(canvas);
                             });
    gui::DeclareClass<PPROVEEDORES>("PPROVEEDORES", "DATAWINDOW")
        .Creatable()
        .Method("TABLA", &PPROVEEDORES::TABLA)
        .Method("PEDITAR", &PPROVEEDORES::PEDITAR)
        .Method("PNUEVO", &PPROVEEDORES::PNUEVO)
        .Method("PACEPTAR", &PPROVEEDORES::PACEPTAR)
        .Method("PCANCELAR", &PPROVEEDORES::PCANCELAR)
        .Method("PBCANCEL", &PPROVEEDORES::PBCANCEL)
        .Method("PTERMINAR", &PPROVEEDORES::PTERMINAR)
        .Method("EDITCHANGE", &PPROVEEDORES::EDITCHANGE);
    gui::DeclareClass<PRECIOS>("PRECIOS", "DATAWINDOW")
        .Creatable()
        .Method("GUARDAR", &PRECIOS::GUARDAR)
        .Method("CERRAR", &PRECIOS::CERRAR)
        .Method("EDITCHANGE", &PRECIOS::EDITCHANGE)
        .Method("CELLEDIT", &PRECIOS::CELLEDIT);
}
