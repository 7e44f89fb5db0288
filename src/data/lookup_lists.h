#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/notices.h"
#include "data/fixed_lists.h"

// The program-wide pick lists the windows fill their combo boxes and grid captions from.
// Each refill builds new lists and then replaces the global; the lists are implicitly
// shared, so a window that copied one keeps the previous contents until it asks again.

// One ingredient, personal ingredient or recipe, as the pick lists carry it (field numbers
// of the ingredient layout in brackets).
struct IngredientRow {
    QString name;           // [3] as stored, trailing blanks included
    qint64 key = 0;         // [2]
    QString baseUnit;       // [6]
    double unitWeight = 0;  // [7] grams of one base unit
    double edible = 0;      // [8] edible fraction
    qint64 supplier = 0;    // [75]
    double price = 0;       // [76]
    QString purchaseUnit;   // [77]
    double purchaseQuantity = 0;  // [78]
    double pricePer100g = 0;      // [79]
    double content = 0;           // [80] base units in one purchase unit
};

struct CategoryRow {
    QString description;  // RCCATDESC
    double number = 0;    // RCCATNUM
};

struct SupplierRow {
    QString shortName;  // NCorto, trailing blanks included
    qint64 number = 0;  // NUMERO
};

// The catalogue by its tag "Nombre", then "Personal.DBF" in record order.
extern QList<IngredientRow> GINGREDIENTES;
extern QStringList GNOMBRESING;  // the names, row for row
extern QStringList GUNIDADES;
extern QStringList GGRUPOS;
extern QList<ExchangeGroup> GEQUIVALENTES;
extern QList<CategoryRow> GCATEGORIAS;  // "RecCateg.Dbf" in record order
extern QList<SupplierRow> GPROVEEDORES;
extern QStringList GNOMBRESPROV;
extern QStringList GENCABEZADOS;  // the 47 nutrient grid captions
extern QList<int> GANCHOS;        // their widths

// Sets GENCABEZADOS and GANCHOS.
void DEFENCABEZADOS();

// Rebuilds GINGREDIENTES and GNOMBRESING from servers of its own on the catalogue named by
// GBASEINGRED (by name) and "Personal.DBF" (record order), closed afterwards; sets GUNIDADES,
// GGRUPOS and GEQUIVALENTES; rebuilds GCATEGORIAS from GDBCATEGORIAS, leaving that server at
// its end. While the category window holds the category table for itself (GDBCATEGORIAS
// empty) the category list it has is kept. A table that cannot be read is named in a
// notice and the lists take what could be read. Tells nobody: the window that refilled the
// lists shows the notices.
Notices FILLINGREDS();

// The entry of GINGREDIENTES whose key is `key`, or nullptr.
const IngredientRow* IngredientOfKey(qint64 key);

// Rebuilds GCATEGORIAS alone from GDBCATEGORIAS, from its first record to its end, leaving
// the server at its end; keeps the list while GDBCATEGORIAS is empty. A table that cannot be
// read is a notice.
Notices FillCategories();

// Rebuilds GPROVEEDORES and GNOMBRESPROV from GDBPROVEEDORES in the order it has, then
// closes that server and empties the global. Does nothing when the global is empty. A table
// that cannot be read is a notice.
Notices LLENAPROVEEDORES();

// Rebuilds GPROVEEDORES and GNOMBRESPROV from "Proveedores.DBF" read through a server of
// its own, in supplier-number order as at start-up, so that every supplier saved so far is
// offered whichever windows are open; GDBPROVEEDORES is left as it is. A table that cannot be
// opened is named in a notice and the lists stay as they were.
Notices ReloadSupplierLists();

// The description of category `number` in GCATEGORIAS, or "" when no row has that number.
QString GETCATEGORIA(double number);

// Puts the program's functions that report files call by name into the expression
// language's function table (GETCATEGORIA).
void RegisterLookupFunctions();
