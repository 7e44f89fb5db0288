#pragma once

// Declares the ingredient catalogue window INGREDIENTES (its command makes the shipped
// catalogue; the main window's personal-catalogue command makes the editable one) and the
// recipe categories window PCATEGORIAS, and the recipe reports dialog REPORTESR.
void RegisterCatalogueClasses();
