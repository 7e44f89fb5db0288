#include "menus/menus_classes.h"

#include "menus/pagina2.h"
#include "menus/pcomidas.h"
#include "platform/gui/class_registry.h"
#include "platform/grid/grid_registration.h"

void RegisterMenusClasses() {
    grid::RegisterControlKinds();
    gui::DeclareClass<PAGINA2>(QStringLiteral("PAGINA2"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("FORMA"), &PAGINA2::FORMA)
        .Method(QStringLiteral("TABLA"), &PAGINA2::TABLA)
        .Method(QStringLiteral("NUEVO"), &PAGINA2::NUEVO);
    gui::DeclareClass<PCOMIDAS>(QStringLiteral("PCOMIDAS"), QStringLiteral("DATAWINDOW"))
        .Factory(&PCOMIDAS::Create)
        .Method(QStringLiteral("NUEVO"), &PCOMIDAS::NUEVO)
        .Method(QStringLiteral("BORRAR"), &PCOMIDAS::BORRAR)
        .Method(QStringLiteral("CERRAR"), &PCOMIDAS::CERRAR);
}
