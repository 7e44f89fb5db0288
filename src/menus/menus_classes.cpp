/*
 * Fills the window registry with this folder's classes, tying each class name to its base, its
 * callable method names and, for some, a factory. RegisterMenusClasses first registers the control
 * kinds and the menu functions, then declares PAGINA2 ahead of PANTMENU and SEMANAL, and COMIDADET
 * ahead of RESUMEN. An entry is either a member pointer or a lambda that takes a QVariantList and
 * answers a QVariant; the lambdas here ignore their arguments.
 */
#include "menus/menus_classes.h"

#include "menus/common/pagina2.h"
#include "menus/common/reportesm.h"
#include "menus/meal_types/pcomidas.h"
#include "menus/menu_window/bbrowserpme.h"
#include "menus/menu_window/comidadet.h"
#include "menus/menu_window/menureps.h"
#include "menus/menu_window/pantmenu.h"
#include "menus/menu_window/resumen.h"
#include "menus/store/menu_store.h"
#include "menus/week/semanal.h"
#include "platform/grid/grid_registration.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/control_kinds.h"
#include "platform/gui/dialog_template.h"

namespace {

void RegisterKinds() {
    grid::RegisterControlKinds();
    // The templates kComidaDet and kMenuReps name this kind for their grids, so it must be
    // registered under exactly this spelling before those pages are built.
    grid::RegisterGridKind<BBROWSERPME>(QStringLiteral("BBROWSERPME"));
}

}  // namespace

void RegisterMenusClasses() {
    RegisterKinds();
    RegisterMenuFunctions();
    // FORMA, TABLA and NUEVO are virtual, so a pointer entered here runs the override of the
    // actual window: on a PANTMENU, &PAGINA2::FORMA runs PANTMENU::FORMA.
    gui::DeclareClass<PAGINA2>(QStringLiteral("PAGINA2"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("FORMA"), &PAGINA2::FORMA)
        .Method(QStringLiteral("TABLA"), &PAGINA2::TABLA)
        .Method(QStringLiteral("NUEVO"), &PAGINA2::NUEVO)
        .Method(QStringLiteral("PBCANCELAR"), &PAGINA2::PBCANCELAR)
        .Method(QStringLiteral("QUERYCLOSE"),
                [](PAGINA2& w, const QVariantList&) { return QVariant(w.QUERYCLOSE()); })
        .Method(QStringLiteral("MUESTRABOTONES"), &PAGINA2::MUESTRABOTONES)
        .Method(QStringLiteral("ESCONDEBOTONES"), &PAGINA2::ESCONDEBOTONES);
    // The name PBGUARDAR leads to SaveButton(), not to the C++ method PBGUARDAR(); code calling
    // that method directly does not pass through SaveButton(). The factory can answer nullptr,
    // when the tables cannot be had.
    gui::DeclareClass<PANTMENU>(QStringLiteral("PANTMENU"), QStringLiteral("PAGINA2"))
        .Factory(&PANTMENU::Create)
        .Method(QStringLiteral("NUEVO"), &PANTMENU::NUEVO)
        .Method(QStringLiteral("SELECCIONA"), &PANTMENU::SELECCIONA)
        .Method(QStringLiteral("PBSIGUIENTE"), &PANTMENU::PBSIGUIENTE)
        .Method(QStringLiteral("PBANTERIOR"), &PANTMENU::PBANTERIOR)
        .Method(QStringLiteral("PBGUARDAR"),
                [](PANTMENU& w, const QVariantList&) { return QVariant(w.SaveButton()); })
        .Method(QStringLiteral("EDITCHANGE"), &PANTMENU::EDITCHANGE)
        .Method(QStringLiteral("EDITFOCUSCHANGE"), &PANTMENU::EDITFOCUSCHANGE)
        .Method(QStringLiteral("REPASA"), &PANTMENU::REPASA)
        .Method(QStringLiteral("TABLAMENU"), &PANTMENU::TABLAMENU)
        .Method(QStringLiteral("PIMPRIME"),
                [](PANTMENU& w, const QVariantList&) {
                    // A member pointer would lose the default lPreview = false, hence the lambda;
                    // PVISTAPREVIA takes no argument and is entered directly.
                    w.PIMPRIME();
                    // PIMPRIME returns nothing, so the caller cannot tell a finished print from a
                    // cancelled one.
                    return QVariant();
                })
        .Method(QStringLiteral("PVISTAPREVIA"), &PANTMENU::PVISTAPREVIA);
    gui::DeclareClass<COMIDADET>(QStringLiteral("COMIDADET"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("CELLEDIT"), &COMIDADET::CELLEDIT)
        .Method(QStringLiteral("EXPOSE"), &COMIDADET::EXPOSE);
    // EXPOSE needs no entry of its own: it is virtual, so the pointer entered for COMIDADET
    // reaches RESUMEN::EXPOSE. No factory is given; the constructor takes the PANTMENU that owns
    // the page.
    gui::DeclareClass<RESUMEN>(QStringLiteral("RESUMEN"), QStringLiteral("COMIDADET"));
    gui::DeclareClass<MENUREPS>(QStringLiteral("MENUREPS"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("EXPOSE"), &MENUREPS::EXPOSE);
    gui::DeclareClass<PCOMIDAS>(QStringLiteral("PCOMIDAS"), QStringLiteral("DATAWINDOW"))
        .Factory(&PCOMIDAS::Create)
        .Method(QStringLiteral("NUEVO"), &PCOMIDAS::NUEVO)
        .Method(QStringLiteral("BORRAR"), &PCOMIDAS::BORRAR)
        .Method(QStringLiteral("CERRAR"), &PCOMIDAS::CERRAR);
    // SEMANAL enters CELLEDIT on the window itself, whereas for a menu that name is entered on the
    // COMIDADET page.
    gui::DeclareClass<SEMANAL>(QStringLiteral("SEMANAL"), QStringLiteral("PAGINA2"))
        .Factory(&SEMANAL::Create)
        .Method(QStringLiteral("NUEVO"), &SEMANAL::NUEVO)
        .Method(QStringLiteral("SELECCIONA"), &SEMANAL::SELECCIONA)
        .Method(QStringLiteral("PBGUARDAR"),
                [](SEMANAL& w, const QVariantList&) { return QVariant(w.SaveButton()); })
        .Method(QStringLiteral("PIMPRIME"),
                [](SEMANAL& w, const QVariantList&) {
                    w.PIMPRIME();
                    return QVariant();
                })
        .Method(QStringLiteral("PVISTAPREVIA"), &SEMANAL::PVISTAPREVIA)
        .Method(QStringLiteral("PEXPORTA"), &SEMANAL::PEXPORTA)
        .Method(QStringLiteral("REPASA"), &SEMANAL::REPASA)
        .Method(QStringLiteral("CELLEDIT"), &SEMANAL::CELLEDIT);
    RegisterDinersDialogClass();
}
