/*
 * Makes the recipe window's classes reachable by name through the class registry. One call
 * registers the catalogue classes, the control and grid kinds, and PRECETAS with its factory and
 * its table of methods. Methods are bound directly where they fit the table; those with typed
 * parameters or results go through lambdas that unpack the argument list and wrap the result in a
 * QVariant.
 */
#include "recipes/recipes_classes.h"

#include "platform/grid/grid_registration.h"
#include "recipes/catalogue_classes.h"
#include "platform/gui/class_registry.h"
#include "recipes/bmybrowser.h"
#include "recipes/precetas.h"

void RegisterRecipesClasses() {
    RegisterCatalogueClasses();
    grid::RegisterControlKinds();
    grid::RegisterGridKind<BMYBROWSER>(QStringLiteral("BMYBROWSER"));
    gui::DeclareClass<PRECETAS>(QStringLiteral("PRECETAS"), QStringLiteral("DATAWINDOW"))
        .Factory(&PRECETAS::Create)
        .Method(QStringLiteral("TABLA"), &PRECETAS::TABLA)
        .Method(QStringLiteral("FORMA"), &PRECETAS::FORMA)
        .Method(QStringLiteral("PGUARDAREDITAR"), &PRECETAS::PGUARDAREDITAR)
        .Method(QStringLiteral("PNUEVO"), &PRECETAS::PNUEVO)
        .Method(QStringLiteral("PDESCARTAR"), &PRECETAS::PDESCARTAR)
        .Method(QStringLiteral("PTERMINAR"), &PRECETAS::PTERMINAR)
        .Method(QStringLiteral("QUERYCLOSE"),
                [](PRECETAS& w, const QVariantList&) { return QVariant(w.QUERYCLOSE()); })
        .Method(QStringLiteral("PREPORTES"), &PRECETAS::PREPORTES)
        .Method(QStringLiteral("CELLEDIT"), &PRECETAS::CELLEDIT)
        .Method(QStringLiteral("LIMPIO"), &PRECETAS::LIMPIO)
        .Method(QStringLiteral("VERIFICA1"), &PRECETAS::VERIFICA1)
        .Method(QStringLiteral("INSERTA"), &PRECETAS::INSERTA)
        .Method(QStringLiteral("PASTE"), &PRECETAS::PASTE)
        .Method(QStringLiteral("EDITCHANGE"), &PRECETAS::EDITCHANGE)
        .Method(QStringLiteral("INICIA"),
                [](PRECETAS& w, const QVariantList& a) {
                    // Without an argument INICIA gets 0, and so it does for a text that is no
                    // number, because toLongLong answers 0 for both; "12" arrives as 12.
                    return QVariant(w.INICIA(a.isEmpty() ? 0 : a[0].toLongLong()));
                })
        .Method(QStringLiteral("GUARDAR"),
                [](PRECETAS& w, const QVariantList& a) {
                    // A call without an argument counts as false; testing isEmpty first keeps a[0]
                    // from reading past an empty list.
                    return QVariant(w.GUARDAR(!a.isEmpty() && a[0].toBool()));
                })
        .Method(QStringLiteral("BORRAR"),
                [](PRECETAS& w, const QVariantList& a) {
                    // BORRAR gives no result, so the caller by name gets an empty QVariant.
                    w.BORRAR(a.isEmpty() ? 0 : a[0].toLongLong());
                    return QVariant();
                })
        .Method(QStringLiteral("VERIFICA"),
                [](PRECETAS& w, const QVariantList&) { return QVariant(w.VERIFICA()); })
        .Method(QStringLiteral("EDICION"), [](PRECETAS& w, const QVariantList& a) {
            // value(0) gives an invalid QVariant for an empty list, so no length test is needed
            // here as it is with a[0].
            w.EDICION(a.value(0));
            return QVariant();
        });
}
