#pragma once

#include <array>

#include <QStringView>

// Every field the program reaches, named once with its place in its table: position (1-based,
// as created), the name the table file carries, type letter, width and decimals. The layouts of
// schema.cpp are built from these same constants, so a name and a position cannot drift apart.
//
// Readers and writers reach a field through its constant: `.position` where the program reads
// the table by position (the tables whose fields are named after their positions, "Campo01",
// and the small tables whose stores have always gone by position), `.name` where it reads by
// name (tables that may come from elsewhere: the shipped category table, a general-data table
// of the older layout). Hot loops resolve once, by taking `.position` or FieldPos(`.name`)
// before the loop.

struct TableField {
    constexpr TableField() = default;
    constexpr TableField(int position_, QStringView name_, char type_, int width_,
                         int decimals_ = 0, QStringView named_ = {})
        : position(position_),
          name(name_),
          type(type_),
          width(width_),
          decimals(decimals_),
          named(named_) {}

    int position = 0;  // 1-based place in the table
    QStringView name;  // as the table file spells it
    char type = 'C';   // C N L D M
    int width = 0;
    int decimals = 0;
    QStringView named;  // positional tables: the name the named layout gives this place
};

// Width and decimals of one numeric field.
struct NumberWidth {
    int width = 0;
    int decimals = 0;
};

// ---- The nutrient and exchange block -------------------------------------------------------

// The 46 values shared by the ingredient tables, the recipe master and the menu master: 34
// nutrients (energy to ethanol) and 12 exchange counts, always in this order. Block positions
// run from 1 to 46; the totals of a recipe or a meal use the same numbering.
inline constexpr int kNutrientCount = 34;
inline constexpr int kExchangeCount = 12;
inline constexpr int kBlockSize = kNutrientCount + kExchangeCount;

// Block positions the program reads one by one.
namespace block_position {
inline constexpr int kEnergia = 1;
inline constexpr int kHumedad = 2;
inline constexpr int kProteina = 3;
inline constexpr int kLipidos = 4;
inline constexpr int kAgSat = 5;
inline constexpr int kAgMono = 6;
inline constexpr int kAgPoli = 7;
inline constexpr int kColesterol = 8;
inline constexpr int kHCarb = 9;
inline constexpr int kAzucar = 10;
inline constexpr int kFibra = 11;
inline constexpr int kVaRetin = 13;
inline constexpr int kVb1 = 15;
inline constexpr int kCa = 24;
inline constexpr int kCobre = 25;
inline constexpr int kHierro = 26;
inline constexpr int kSodio = 30;
inline constexpr int kEtanol = 34;
inline constexpr int kFirstExchange = kNutrientCount + 1;  // EAZUCARES
inline constexpr int kEAzucares = 35;
inline constexpr int kEAzGrasa = 36;
inline constexpr int kECarne = 37;
inline constexpr int kECereal = 38;
inline constexpr int kEEtanol = 39;
inline constexpr int kEFrutas = 40;
inline constexpr int kEGrasas = 41;
inline constexpr int kEGrProt = 42;
inline constexpr int kELeche = 43;
inline constexpr int kELecheAz = 44;
inline constexpr int kELegum = 45;
inline constexpr int kEVerduras = 46;
}  // namespace block_position

// Names of the block in the named catalogue layout, block position 1 first.
inline constexpr std::array<QStringView, kBlockSize> kBlockNames{
    u"E_KCAL100G", u"HUMEDAD",    u"PROTEINA_G", u"LIPS_TOT",   u"AG_SAT",    u"AG_MONO",
    u"AG_POLI",    u"COLESTEROL", u"H_CARB_G",   u"AZUCAR_G",   u"FIBRA_G",   u"ALMIDON_G",
    u"VA_RETIN",   u"VA_UI",      u"VB1_MG",     u"VB2_MG",     u"VB6_MG",    u"VB12_MCG",
    u"VC_MG",      u"AFOLICO_MC", u"APANTO",     u"NIACINA_MG", u"VE",        u"CA_MG",
    u"COBRE",      u"HIERRO",     u"POTASIO",    u"MAGNESIO",   u"MANGANESO", u"SODIO",
    u"FOSFORO",    u"SELENIO",    u"ZINC",       u"ETANOL",     u"EAZUCARES", u"EAZGRASA",
    u"ECARNE",     u"ECEREAL",    u"EETANOL",    u"EFRUTAS",    u"EGRASAS",   u"EGR_PROT",
    u"ELECHE",     u"ELECHEAZ",   u"ELEGUM",     u"EVERDURAS",
};

// The widths of the 34 nutrients in "Personal.DBF" and the shipped catalogue.
inline constexpr std::array<NumberWidth, kNutrientCount> kPersonalNutrientWidths{{
    {5, 0}, {6, 2}, {7, 2}, {7, 2}, {7, 2}, {7, 2}, {7, 2}, {5, 0}, {7, 2}, {7, 2}, {7, 2}, {7, 2},
    {7, 0}, {7, 0}, {6, 2}, {6, 2}, {6, 2}, {7, 2}, {8, 2}, {8, 2}, {7, 2}, {7, 2}, {7, 2}, {6, 0},
    {7, 3}, {7, 2}, {6, 0}, {6, 0}, {7, 3}, {6, 0}, {5, 0}, {7, 2}, {6, 1}, {5, 1},
}};
// The widths of the 34 nutrients in the recipe master, the menu master and the named
// catalogue layout.
inline constexpr std::array<NumberWidth, kNutrientCount> kTotalsNutrientWidths{{
    {5, 0}, {6, 1}, {6, 1}, {6, 2}, {5, 1}, {7, 1}, {7, 1}, {5, 0}, {5, 1}, {6, 1}, {5, 1}, {5, 1},
    {7, 0}, {7, 0}, {6, 2}, {6, 2}, {6, 2}, {7, 2}, {7, 1}, {7, 1}, {7, 2}, {7, 2}, {7, 2}, {6, 0},
    {7, 3}, {7, 2}, {6, 0}, {6, 0}, {7, 3}, {6, 0}, {5, 0}, {5, 0}, {6, 1}, {5, 1},
}};
// Every exchange count is N 5.2.
inline constexpr NumberWidth kExchangeWidth{5, 2};

// The names of the positional tables: position p is "Campo" and p in two digits.
inline constexpr std::array<QStringView, 81> kCampoNames{
    u"",        u"Campo01", u"Campo02", u"Campo03", u"Campo04", u"Campo05", u"Campo06", u"Campo07",
    u"Campo08", u"Campo09", u"Campo10", u"Campo11", u"Campo12", u"Campo13", u"Campo14", u"Campo15",
    u"Campo16", u"Campo17", u"Campo18", u"Campo19", u"Campo20", u"Campo21", u"Campo22", u"Campo23",
    u"Campo24", u"Campo25", u"Campo26", u"Campo27", u"Campo28", u"Campo29", u"Campo30", u"Campo31",
    u"Campo32", u"Campo33", u"Campo34", u"Campo35", u"Campo36", u"Campo37", u"Campo38", u"Campo39",
    u"Campo40", u"Campo41", u"Campo42", u"Campo43", u"Campo44", u"Campo45", u"Campo46", u"Campo47",
    u"Campo48", u"Campo49", u"Campo50", u"Campo51", u"Campo52", u"Campo53", u"Campo54", u"Campo55",
    u"Campo56", u"Campo57", u"Campo58", u"Campo59", u"Campo60", u"Campo61", u"Campo62", u"Campo63",
    u"Campo64", u"Campo65", u"Campo66", u"Campo67", u"Campo68", u"Campo69", u"Campo70", u"Campo71",
    u"Campo72", u"Campo73", u"Campo74", u"Campo75", u"Campo76", u"Campo77", u"Campo78", u"Campo79",
    u"Campo80",
};

// Where a positional table keeps the block: the 34 nutrients from position `nutrients` on,
// the 12 exchanges from position `exchanges` on.
struct BlockFields {
    int nutrients = 0;
    int exchanges = 0;
    const std::array<NumberWidth, kNutrientCount>* nutrientWidths = nullptr;

    // The table field of block position `p` (1 to kBlockSize).
    constexpr TableField Field(int p) const {
        const bool nutrient = p <= kNutrientCount;
        const int position = nutrient ? nutrients + p - 1 : exchanges + p - kNutrientCount - 1;
        const NumberWidth w = nutrient ? (*nutrientWidths)[size_t(p - 1)] : kExchangeWidth;
        return TableField{position,   kCampoNames[size_t(position)], 'N', w.width,
                          w.decimals, kBlockNames[size_t(p - 1)]};
    }
    constexpr int Position(int p) const { return Field(p).position; }
};

// ---- The ingredient layout: "Personal.DBF" and the shipped catalogue -----------------------

// A saved recipe's own record in "Personal.DBF" uses the same fields.
namespace ingredient_field {
inline constexpr TableField kInstitucio{1, u"Campo01", 'C', 25, 0, u"INSTITUCIO"};
inline constexpr TableField kClave{2, u"Campo02", 'N', 7, 0, u"CLAVE"};
inline constexpr TableField kAlimento{3, u"Campo03", 'C', 70, 0, u"ALIMENTO"};
inline constexpr TableField kAgua{4, u"Campo04", 'L', 1, 0, u"AGUA"};  // liquid
inline constexpr TableField kCantidad{5, u"Campo05", 'N', 5, 1, u"CANTIDAD"};
inline constexpr TableField kUIndiv{6, u"Campo06", 'C', 16, 0, u"U_INDIV"};     // base unit
inline constexpr TableField kPuIndiv{7, u"Campo07", 'N', 7, 2, u"PU_INDIV"};    // grams of it
inline constexpr TableField kPorComes{8, u"Campo08", 'N', 4, 2, u"POR_COMES"};  // edible
inline constexpr TableField kPBrutoG{9, u"Campo09", 'N', 7, 2, u"P_BRUTO_G"};
inline constexpr TableField kPNetoG{10, u"Campo10", 'N', 7, 1, u"P_NETO_G"};
inline constexpr BlockFields kBlock{11, 50, &kPersonalNutrientWidths};
inline constexpr TableField kEquiv{45, u"Campo45", 'C', 20, 0, u"EQUIV"};
inline constexpr TableField kElemento{46, u"Campo46", 'C', 25, 0, u"ELEMENTO"};
inline constexpr TableField kCantProd{47, u"Campo47", 'N', 6, 2, u"CANTPROD"};
inline constexpr TableField kCant1Eq{48, u"Campo48", 'N', 2, 0, u"CANT_1EQ"};
inline constexpr TableField kNumEq100G{49, u"Campo49", 'N', 4, 1, u"NUMEQ_100G"};
inline constexpr TableField kAspartame{62, u"Campo62", 'N', 5, 1, u"ASPARTAME"};
inline constexpr TableField kCaptura{63, u"Campo63", 'D', 8, 0, u"CAPTURA"};
inline constexpr TableField kFuente{64, u"Campo64", 'C', 10, 0, u"FUENTE"};
inline constexpr TableField kRef{65, u"Campo65", 'C', 13, 0, u"REF"};
inline constexpr TableField kIngles{66, u"Campo66", 'C', 80, 0, u"INGLES"};
inline constexpr TableField kMarcaA{67, u"Campo67", 'C', 25, 0, u"MARCA_A"};
inline constexpr TableField kPresenC{68, u"Campo68", 'N', 7, 2, u"PRESEN_C"};
inline constexpr TableField kPresenPes{69, u"Campo69", 'N', 4, 0, u"PRESEN_PES"};
inline constexpr TableField kKiloC{70, u"Campo70", 'N', 7, 2, u"KILO_C"};
inline constexpr TableField kMarca{71, u"Campo71", 'C', 25, 0, u"MARCA"};
inline constexpr TableField kProveedor{72, u"Campo72", 'C', 20, 0, u"PROVEEDOR"};
inline constexpr TableField kFechaCot{73, u"Campo73", 'D', 8, 0, u"FECHACOT"};
inline constexpr TableField kAgTrans{74, u"Campo74", 'N', 7, 1, u"AG_TRANS"};
inline constexpr TableField kNumProvdr{75, u"Campo75", 'N', 6, 0, u"NUMPROVDR"};
inline constexpr TableField kPrecio{76, u"Campo76", 'N', 9, 2, u"PRECIO"};  // recipe: cost
inline constexpr TableField kUnidadCmp{77, u"Campo77", 'C', 16, 0, u"UNIDAD_CMP"};
inline constexpr TableField kCantdCmp{78, u"Campo78", 'N', 8, 2, u"CANTD_CMP"};
inline constexpr TableField kPrecio100{79, u"Campo79", 'N', 11, 4, u"PRECIO_100"};
// Base units in one purchase unit; the named layouts have no such field.
inline constexpr TableField kContenido{80, u"Campo80", 'N', 8, 2, u""};

// Every field but the block, in position order.
inline constexpr std::array kNamed{
    kInstitucio, kClave,     kAlimento,  kAgua,     kCantidad,  kUIndiv,    kPuIndiv,
    kPorComes,   kPBrutoG,   kPNetoG,    kEquiv,    kElemento,  kCantProd,  kCant1Eq,
    kNumEq100G,  kAspartame, kCaptura,   kFuente,   kRef,       kIngles,    kMarcaA,
    kPresenC,    kPresenPes, kKiloC,     kMarca,    kProveedor, kFechaCot,  kAgTrans,
    kNumProvdr,  kPrecio,    kUnidadCmp, kCantdCmp, kPrecio100, kContenido,
};
inline constexpr int kCount = 80;
}  // namespace ingredient_field

// ---- "TlRecetasMast.DBF": one record per recipe --------------------------------------------

namespace recipe_master_field {
inline constexpr TableField kNumero{1, u"Campo01", 'N', 7, 0, u"RDNUMERO"};
inline constexpr TableField kCatego{2, u"Campo02", 'N', 3, 0, u"RDCATEGO"};
inline constexpr TableField kNombre{3, u"Campo03", 'C', 40, 0, u"RDNOMBRE"};
inline constexpr TableField kOk{4, u"Campo04", 'L', 1, 0, u"RDOK"};
inline constexpr TableField kPrepara{5, u"Campo05", 'M', 10, 0, u"RDPREPARA"};
inline constexpr TableField kSugeren{6, u"Campo06", 'M', 10, 0, u"RDSUGEREN"};
inline constexpr TableField kPorcion{7, u"Campo07", 'N', 4, 0, u"RDPORCION"};
inline constexpr TableField kTamPor{8, u"Campo08", 'C', 12, 0, u"RDTAMPOR"};
inline constexpr TableField kTPrep{9, u"Campo09", 'N', 3, 0, u"RDTPREP"};
inline constexpr TableField kTCocc{10, u"Campo10", 'N', 3, 0, u"RDTCOCC"};
inline constexpr TableField kDesayuno{11, u"Campo11", 'L', 1, 0, u"RDDESAYUNO"};
inline constexpr TableField kComida{12, u"Campo12", 'L', 1, 0, u"RDCOMIDA"};
inline constexpr TableField kCena{13, u"Campo13", 'L', 1, 0, u"RDCENA"};
inline constexpr TableField kLunch{14, u"Campo14", 'L', 1, 0, u"RDLUNCH"};
inline constexpr TableField kPeriodo{15, u"Campo15", 'N', 3, 0, u"RDPERIODO"};
inline constexpr TableField kUltima{16, u"Campo16", 'D', 8, 0, u"RDULTIMA"};
inline constexpr TableField kComer{17, u"Campo17", 'L', 1, 0, u"RDCOMER"};
inline constexpr TableField kCateg2{18, u"Campo18", 'C', 10, 0, u"RDCATEG2"};
inline constexpr TableField kNunca{19, u"Campo19", 'L', 1, 0, u"RDNUNCA"};
inline constexpr TableField kRdCosto{20, u"Campo20", 'N', 1, 0, u"RDCOSTO"};  // not written
inline constexpr TableField kFecha{21, u"Campo21", 'D', 8, 0, u"Fecha"};
inline constexpr TableField kCocinado{22, u"Campo22", 'C', 8, 0, u"Cocinado"};  // or "Crudo"
inline constexpr BlockFields kBlock{23, 57, &kTotalsNutrientWidths};            // per portion
inline constexpr TableField kAspartame{69, u"Campo69", 'N', 5, 1, u"ASPARTAME"};
inline constexpr TableField kEquiv{70, u"Campo70", 'C', 20, 0, u"EQUIV"};
// Net grams and cost of one portion; the named layout stops before them.
inline constexpr TableField kNeto{71, u"Campo71", 'N', 7, 1, u""};
inline constexpr TableField kCosto{72, u"Campo72", 'N', 9, 2, u""};

inline constexpr std::array kNamed{
    kNumero, kCatego,   kNombre, kOk,       kPrepara,   kSugeren, kPorcion, kTamPor, kTPrep,
    kTCocc,  kDesayuno, kComida, kCena,     kLunch,     kPeriodo, kUltima,  kComer,  kCateg2,
    kNunca,  kRdCosto,  kFecha,  kCocinado, kAspartame, kEquiv,   kNeto,    kCosto,
};
inline constexpr int kCount = 72;
}  // namespace recipe_master_field

// ---- "TlRecetasIng.DBF": the ingredient lines of the recipes -------------------------------

namespace recipe_line_field {
inline constexpr TableField kReceta{1, u"RIRECETA", 'N', 7};
inline constexpr TableField kProceso{2, u"RIPROCESO", 'N', 2};
inline constexpr TableField kOrden{3, u"RIORDEN", 'N', 2};
inline constexpr TableField kCveIng{4, u"RICVEING", 'N', 7};
inline constexpr TableField kCantidad{5, u"RICANTIDAD", 'N', 8, 3};
inline constexpr TableField kUnidad{6, u"RIUNIDAD", 'C', 16};
inline constexpr TableField kEspecial{7, u"RIESPECIAL", 'C', 20};
inline constexpr TableField kAltaFibr{8, u"RIALTAFIBR", 'N', 8, 3};
inline constexpr TableField kBajaGras{9, u"RIBAJAGRAS", 'N', 8, 3};
inline constexpr TableField kBajaAzuc{10, u"RIBAJAAZUC", 'N', 8, 3};
inline constexpr TableField kAltaCalc{11, u"RIALTACALC", 'N', 8, 3};
inline constexpr TableField kBajaSodi{12, u"RIBAJASODI", 'N', 8, 3};
inline constexpr TableField kUnidadB{13, u"UNIDADB", 'C', 16};
inline constexpr TableField kPesoUnit{14, u"PesoUnit", 'N', 8, 3};
inline constexpr TableField kPorComes{15, u"PorComes", 'N', 8, 3};
inline constexpr TableField kPesoNeto{16, u"PesoNeto", 'N', 10, 3};

inline constexpr std::array kAll{kReceta,   kProceso,  kOrden,    kCveIng,   kCantidad, kUnidad,
                                 kEspecial, kAltaFibr, kBajaGras, kBajaAzuc, kAltaCalc, kBajaSodi,
                                 kUnidadB,  kPesoUnit, kPorComes, kPesoNeto};
}  // namespace recipe_line_field

// ---- "TlRecetasProc.DBF": the preparation steps ---------------------------------------------

namespace recipe_step_field {
inline constexpr TableField kReceta{1, u"RPRECETA", 'N', 7};
inline constexpr TableField kProceso{2, u"RPPROCESO", 'N', 2};
inline constexpr TableField kDescrip{3, u"RPDESCRIP", 'M', 10};

inline constexpr std::array kAll{kReceta, kProceso, kDescrip};
}  // namespace recipe_step_field

// ---- "TalvenoraSA.DBF": the one general-data record ----------------------------------------

// Read by name: a table of the older, shorter layout is read until the start replaces it.
namespace general_field {
inline constexpr TableField kUsuario{1, u"USUARIO", 'C', 70};
inline constexpr TableField kDir1{2, u"Dir1", 'C', 70};
inline constexpr TableField kDir2{3, u"Dir2", 'C', 70};
inline constexpr TableField kDir3{4, u"Dir3", 'C', 70};
inline constexpr TableField kNumProv{5, u"NUMPROV", 'N', 6};
inline constexpr TableField kNumIngred{6, u"NUMINGRED", 'N', 7};
inline constexpr TableField kNumMenu{7, u"NUMMENU", 'N', 6};
inline constexpr TableField kNumReceta{8, u"NUMRECETA", 'N', 7};
inline constexpr TableField kReg01{9, u"Reg01", 'C', 20};
inline constexpr TableField kReg02{10, u"Reg02", 'C', 20};
inline constexpr TableField kReg03{11, u"Reg03", 'C', 20};
inline constexpr TableField kReg04{12, u"Reg04", 'C', 20};
inline constexpr TableField kNumSemana{13, u"NUMSemana", 'N', 5};

inline constexpr std::array kAll{kUsuario,   kDir1,  kDir2,  kDir3,  kNumProv, kNumIngred, kNumMenu,
                                 kNumReceta, kReg01, kReg02, kReg03, kReg04,   kNumSemana};
}  // namespace general_field

// ---- "RecCateg.Dbf": the recipe categories (comes with the program) ------------------------

// The shipped table fixes only these names and fields 1 and 3; the program reads the two
// names by name and the category window writes fields 1 and 3 by position. The widths are
// ours.
namespace category_field {
inline constexpr TableField kCatNum{1, u"RCCATNUM", 'N', 3};
inline constexpr TableField kCatDesc{2, u"RCCATDESC", 'C', 30};
inline constexpr TableField kCatClave{3, u"RCCATCLAVE", 'C', 2};  // the number as 2 characters

inline constexpr std::array kAll{kCatNum, kCatDesc, kCatClave};
}  // namespace category_field

// ---- "REPORTES.DBF": the report catalogue (comes with the program) ---------------------------

// Read by name, as the catalogue may come from elsewhere; the widths are those of the shipped
// table.
namespace report_catalogue_field {
inline constexpr TableField kDescrip{1, u"RPDESCRIP", 'C', 25};    // shown in the list
inline constexpr TableField kRptFile{2, u"RPRPTFILE", 'C', 25};    // the report file
inline constexpr TableField kVariable{3, u"RPVARIABLE", 'M', 10};  // the variables to ask
inline constexpr TableField kFiltro{4, u"RPFILTRO", 'M', 10};      // the filter
inline constexpr TableField kTablas{5, u"RPTABLAS", 'M', 10};      // the tables it reads

inline constexpr std::array kAll{kDescrip, kRptFile, kVariable, kFiltro, kTablas};
}  // namespace report_catalogue_field

// ---- "Proveedores.DBF" --------------------------------------------------------------------

namespace supplier_field {
inline constexpr TableField kNumero{1, u"NUMERO", 'N', 6};
inline constexpr TableField kNCorto{2, u"NCorto", 'C', 8};
inline constexpr TableField kNombre{3, u"Nombre", 'C', 60};
inline constexpr TableField kContacto{4, u"Contacto", 'C', 60};
inline constexpr TableField kDireccion{5, u"Direccion", 'M', 10};
inline constexpr TableField kTelefono{6, u"Telefono", 'C', 20};
inline constexpr TableField kFax{7, u"Fax", 'C', 20};
inline constexpr TableField kRfc{8, u"RFC", 'C', 15};
inline constexpr TableField kDAdicional{9, u"Dadicional", 'M', 10};

inline constexpr std::array kAll{kNumero,   kNCorto, kNombre, kContacto,  kDireccion,
                                 kTelefono, kFax,    kRfc,    kDAdicional};
}  // namespace supplier_field

// ---- "Precios.DBF": a supplier's price of an ingredient -------------------------------------

namespace supplier_price_field {
inline constexpr TableField kProducto{1, u"PRODUCTO", 'N', 7};
inline constexpr TableField kProveedor{2, u"PROVEEDOR", 'N', 6};
inline constexpr TableField kUnidadCmp{3, u"UNIDAD_CMP", 'C', 16};
inline constexpr TableField kPrecio{4, u"PRECIO", 'N', 9, 2};
inline constexpr TableField kPrecio100{5, u"PRECIO_100", 'N', 11, 4};
inline constexpr TableField kCantCmp{6, u"CANT_CMP", 'N', 7, 1};

inline constexpr std::array kAll{kProducto, kProveedor, kUnidadCmp, kPrecio, kPrecio100, kCantCmp};
}  // namespace supplier_price_field

// ---- "TlComidas.DBF": the meal types --------------------------------------------------------

namespace meal_field {
inline constexpr TableField kComida{1, u"Comida", 'C', 15};  // the meal's name
inline constexpr TableField kComensales{2, u"Comensales", 'N', 6};
inline constexpr TableField kNumero{3, u"Numero", 'N', 2};

inline constexpr std::array kAll{kComida, kComensales, kNumero};
}  // namespace meal_field

// ---- "MenuMaster.DBF": one record per meal of a menu and one for the whole menu ------------

namespace menu_master_field {
inline constexpr TableField kNumero{1, u"Campo01", 'N', 6};
inline constexpr TableField kNombre{2, u"Campo02", 'C', 70};
inline constexpr TableField kComensales{3, u"Campo03", 'N', 6};      // as entered; no sum uses it
inline constexpr TableField kComida{4, u"Campo04", 'N', 2};          // meal position, 0: whole menu
inline constexpr BlockFields kBlock{5, 39, &kTotalsNutrientWidths};  // per person
inline constexpr TableField kAspartame{51, u"Campo51", 'N', 5, 1};   // not written
inline constexpr TableField kEquiv{52, u"Campo52", 'C', 20};         // not written
inline constexpr TableField kLiquidos{53, u"Campo53", 'N', 5};       // ml per person
inline constexpr TableField kCosto{54, u"Campo54", 'N', 9, 2};       // cost per person
inline constexpr TableField kFecha{55, u"Fecha", 'D', 8};            // last save
inline constexpr TableField kHora{56, u"Hora", 'C', 8};

inline constexpr std::array kNamed{kNumero, kNombre,   kComensales, kComida, kAspartame,
                                   kEquiv,  kLiquidos, kCosto,      kFecha,  kHora};
inline constexpr int kCount = 56;
}  // namespace menu_master_field

// ---- "MenuDetail.DBF": the dish lines of a menu's meals ------------------------------------

namespace menu_line_field {
inline constexpr TableField kNumero{1, u"NUMERO", 'N', 6};
inline constexpr TableField kComida{2, u"COMIDA", 'N', 2};
inline constexpr TableField kOrden{3, u"ORDEN", 'N', 2};
inline constexpr TableField kClave{4, u"CLAVE", 'N', 7};
inline constexpr TableField kCantidad{5, u"CANTIDAD", 'N', 8, 3};  // per person
inline constexpr TableField kUnidad{6, u"UNIDAD", 'C', 16};
inline constexpr TableField kUnidadB{7, u"UNIDADB", 'C', 16};
inline constexpr TableField kPesoUnit{8, u"PesoUnit", 'N', 8, 3};
inline constexpr TableField kPorComes{9, u"PorComes", 'N', 8, 3};
inline constexpr TableField kPesoNeto{10, u"PesoNeto", 'N', 10, 3};

inline constexpr std::array kAll{kNumero, kComida,  kOrden,    kClave,    kCantidad,
                                 kUnidad, kUnidadB, kPesoUnit, kPorComes, kPesoNeto};
}  // namespace menu_line_field

// ---- "MenuIngs.DBF" and "SemanaIngs.DBF": purchase lists ------------------------------------

namespace purchase_list_field {
inline constexpr TableField kMenu{1, u"Menu", 'N', 7};  // menu or week number
inline constexpr TableField kClave{2, u"Clave", 'N', 7};
inline constexpr TableField kDescrip{3, u"Descrip", 'C', 70};
inline constexpr TableField kProveed{4, u"Proveed", 'N', 6};
inline constexpr TableField kCantidad{5, u"Cantidad", 'N', 13, 4};
inline constexpr TableField kUnidad{6, u"Unidad", 'C', 16};
inline constexpr TableField kPrecio100{7, u"Precio_100", 'N', 11, 4};
inline constexpr TableField kCantKg{8, u"CantKg", 'N', 13, 4};
inline constexpr TableField kUnidadB{9, u"UnidadB", 'C', 16};
inline constexpr TableField kPesoUn{10, u"PesoUn", 'N', 7, 2};
inline constexpr TableField kContenido{11, u"Contenido", 'N', 8, 2};
inline constexpr TableField kUnidadCmpa{12, u"UnidadCmpa", 'C', 16};

inline constexpr std::array kAll{kMenu,      kClave,  kDescrip, kProveed, kCantidad,  kUnidad,
                                 kPrecio100, kCantKg, kUnidadB, kPesoUn,  kContenido, kUnidadCmpa};
}  // namespace purchase_list_field

// ---- "MenuIngCtl.DBF" and "SemanaIngCtl.DBF": when a purchase list was built ---------------

namespace purchase_control_field {
inline constexpr TableField kMenu{1, u"Menu", 'N', 7};
inline constexpr TableField kFecha{2, u"Fecha", 'D', 8};
inline constexpr TableField kHora{3, u"Hora", 'C', 8};
// The diners of the first eight meal types when the list was built.
inline constexpr std::array<TableField, 8> kComensales{{
    {4, u"Comensal1", 'N', 6},
    {5, u"Comensal2", 'N', 6},
    {6, u"Comensal3", 'N', 6},
    {7, u"Comensal4", 'N', 6},
    {8, u"Comensal5", 'N', 6},
    {9, u"Comensal6", 'N', 6},
    {10, u"Comensal7", 'N', 6},
    {11, u"Comensal8", 'N', 6},
}};
}  // namespace purchase_control_field

// ---- "TlSemana.DBF": the weekly programmes ---------------------------------------------------

namespace week_field {
inline constexpr TableField kSemana{1, u"SEMANA", 'N', 5};
inline constexpr TableField kNombre{2, u"NOMBRE", 'C', 60};

inline constexpr std::array kAll{kSemana, kNombre};
}  // namespace week_field

// ---- "TlSAMSemana.dbf": the menu of each day of a programme --------------------------------

namespace day_menu_field {
inline constexpr TableField kSemana{1, u"SEMANA", 'N', 5};
inline constexpr TableField kDia{2, u"DIA", 'N', 2};
inline constexpr TableField kNombre{3, u"NOMBRE", 'C', 70};  // the menu's name
inline constexpr TableField kMenu{4, u"MENU", 'N', 6};       // its number, 0 for none

inline constexpr std::array kAll{kSemana, kDia, kNombre, kMenu};
}  // namespace day_menu_field

// ---- "TlSapSemana.dbf": the programme laid out for its export ------------------------------

namespace week_export_field {
inline constexpr TableField kSemana{1, u"SEMANA", 'N', 5};
inline constexpr TableField kTiempo{2, u"TIEMPO", 'N', 2};  // meal position
inline constexpr TableField kOrden{3, u"ORDEN", 'N', 2};

// The dish of one day: its key, then its name.
struct DayPair {
    TableField numero;
    TableField platillo;
};
// Days 1 to 7 at index 0 to 6.
inline constexpr std::array<DayPair, 7> kDays{{
    {{4, u"NUMERO01", 'N', 7}, {5, u"PLATILLO01", 'C', 70}},
    {{6, u"NUMERO02", 'N', 7}, {7, u"PLATILLO02", 'C', 70}},
    {{8, u"NUMERO03", 'N', 7}, {9, u"PLATILLO03", 'C', 70}},
    {{10, u"NUMERO04", 'N', 7}, {11, u"PLATILLO04", 'C', 70}},
    {{12, u"NUMERO05", 'N', 7}, {13, u"PLATILLO05", 'C', 70}},
    {{14, u"NUMERO06", 'N', 7}, {15, u"PLATILLO06", 'C', 70}},
    {{16, u"NUMERO07", 'N', 7}, {17, u"PLATILLO07", 'C', 70}},
}};
}  // namespace week_export_field

// ---- The two tables only their builders touch -------------------------------------------------

namespace recomienda_field {
inline constexpr TableField kClave{1, u"CLAVE", 'N', 4};
inline constexpr TableField kCorto{2, u"CORTO", 'C', 40};
inline constexpr TableField kCompleto{3, u"COMPLETO", 'M', 10};

inline constexpr std::array kAll{kClave, kCorto, kCompleto};
}  // namespace recomienda_field

namespace equivalentes_field {
inline constexpr std::array<TableField, 10> kAll{{
    {1, u"GRUPO", 'C', 40},
    {2, u"EQKCAL", 'N', 4},
    {3, u"EQPROT", 'N', 2},
    {4, u"EQLIP", 'N', 2},
    {5, u"EQHC", 'N', 3},
    {6, u"PCT", 'N', 4, 1},
    {7, u"IMPRESION", 'C', 20},
    {8, u"CONSUMO", 'N', 3},
    {9, u"GUIATXT", 'C', 6},
    {10, u"GUIA", 'C', 10},
}};
}  // namespace equivalentes_field
