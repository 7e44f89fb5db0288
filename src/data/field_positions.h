#pragma once

// Positions of the fields the program reads and writes by number, named once for the whole
// program. The ingredient tables and the recipe master name their fields by position
// ("Campo03"), so their fields are reached by number; the names here are those of the named
// layouts of the same tables (data/schema.cpp).

// The ingredient layout: the shipped catalogue, "Personal.DBF" (a recipe's own record too).
namespace ingredient_field {
inline constexpr int kClave = 2;       // CLAVE: the ingredient's key
inline constexpr int kAlimento = 3;    // ALIMENTO: its name
inline constexpr int kCantidad = 5;    // CANTIDAD: quantity of the base unit
inline constexpr int kUIndiv = 6;      // U_INDIV: the base unit
inline constexpr int kPuIndiv = 7;     // PU_INDIV: grams of one base unit
inline constexpr int kPorComes = 8;    // POR_COMES: edible fraction
inline constexpr int kPBrutoG = 9;     // P_BRUTO_G: gross grams
inline constexpr int kPNetoG = 10;     // P_NETO_G: net grams
inline constexpr int kNumProvdr = 75;  // NUMPROVDR: the supplier bought from
inline constexpr int kPrecio = 76;     // PRECIO: the purchase price (a recipe: cost of a portion)
inline constexpr int kUnidadCmp = 77;  // UNIDAD_CMP: the purchase unit
inline constexpr int kCantdCmp = 78;   // CANTD_CMP: quantity bought in one purchase unit
inline constexpr int kPrecio100 = 79;  // PRECIO_100: price per 100 g
inline constexpr int kContenido = 80;  // (unnamed): content of one purchase unit
}  // namespace ingredient_field

// "TlRecetasMast.DBF".
namespace recipe_master_field {
inline constexpr int kNumero = 1;     // RDNUMERO: the recipe's number
inline constexpr int kCatego = 2;     // RDCATEGO: its category
inline constexpr int kNombre = 3;     // RDNOMBRE
inline constexpr int kPorcion = 7;    // RDPORCION: portions
inline constexpr int kTPrep = 9;      // RDTPREP: preparation minutes
inline constexpr int kTCocc = 10;     // RDTCOCC: cooking minutes
inline constexpr int kCocinado = 22;  // "Cocinado" or "Crudo"
inline constexpr int kFirstTotal = 23;  // totals 1 to 46 per portion from here
inline constexpr int kNeto = 71;      // net grams per portion
inline constexpr int kCosto = 72;     // cost per portion
}  // namespace recipe_master_field

// "TlRecetasIng.DBF".
namespace recipe_line_field {
inline constexpr int kReceta = 1;     // RIRECETA
inline constexpr int kProceso = 2;    // RIPROCESO
inline constexpr int kOrden = 3;      // RIORDEN
inline constexpr int kCveIng = 4;     // RICVEING
inline constexpr int kCantidad = 5;   // RICANTIDAD
inline constexpr int kUnidad = 6;     // RIUNIDAD
inline constexpr int kEspecial = 7;   // RIESPECIAL
inline constexpr int kUnidadB = 13;   // UNIDADB
inline constexpr int kPesoUnit = 14;  // PesoUnit
inline constexpr int kPorComes = 15;  // PorComes
inline constexpr int kPesoNeto = 16;  // PesoNeto
}  // namespace recipe_line_field

// "TlRecetasProc.DBF".
namespace recipe_step_field {
inline constexpr int kReceta = 1;   // RPRECETA
inline constexpr int kProceso = 2;  // RPPROCESO
inline constexpr int kDescrip = 3;  // RPDESCRIP
}  // namespace recipe_step_field

// "TlComidas.DBF": the meal types.
namespace meal_field {
inline constexpr int kComida = 1;      // Comida: the meal's name
inline constexpr int kComensales = 2;  // Comensales: its diners
inline constexpr int kNumero = 3;      // Numero
}  // namespace meal_field

// "RecCateg.Dbf": the recipe categories.
namespace category_field {
inline constexpr int kCatNum = 1;    // RCCATNUM: the category's number
inline constexpr int kCatDesc = 2;   // RCCATDESC: its name
inline constexpr int kCatClave = 3;  // RCCATCLAVE: the number as two characters
}  // namespace category_field
