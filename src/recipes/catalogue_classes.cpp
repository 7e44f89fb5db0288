/*
 * Makes the ingredient catalogue, the recipe categories and the recipe reports known to the class
 * registry by name. INGREDIENTES is created with a bool argument, PCATEGORIAS through its own
 * factory, and the reports by a registration function of their own that is called last.
 */
#include "recipes/catalogue_classes.h"

#include "platform/gui/class_registry.h"
#include "recipes/ingredientes.h"
#include "recipes/pcategorias.h"
#include "recipes/reportesr.h"

void RegisterCatalogueClasses() {
    // MODIFICAINGRED creates the personal catalogue with the editable flag.
    gui::DeclareClass<INGREDIENTES>(QStringLiteral("INGREDIENTES"), QStringLiteral("DATAWINDOW"))
        .CreatableWith<bool>()
        .Method(QStringLiteral("EDITCHANGE"), &INGREDIENTES::EDITCHANGE)
        .Method(QStringLiteral("CELLEDIT"), &INGREDIENTES::CELLEDIT)
        .Method(QStringLiteral("NUEVO"), &INGREDIENTES::NUEVO)
        .Method(QStringLiteral("CERRAR"), &INGREDIENTES::CERRAR)
        .Method(QStringLiteral("QUERYCLOSE"),
                [](INGREDIENTES& w, const QVariantList&) { return QVariant(w.QUERYCLOSE()); });

    // Creation by name goes through PCATEGORIAS::Open with the owner, so both ways of opening the
    // window share one path.
    gui::DeclareClass<PCATEGORIAS>(QStringLiteral("PCATEGORIAS"), QStringLiteral("DATAWINDOW"))
        .Factory([](gui::Window* owner) -> gui::Window* { return PCATEGORIAS::Open(owner); })
        .Method(QStringLiteral("NUEVO"), &PCATEGORIAS::NUEVO)
        .Method(QStringLiteral("BORRAR"), &PCATEGORIAS::BORRAR)
        .Method(QStringLiteral("CERRAR"), &PCATEGORIAS::CERRAR);

    RegisterRecipeReportClasses();
}
