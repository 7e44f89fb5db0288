#include "data/schema.h"

#include <array>
#include <map>

#include "data/schema_parts.h"

// Layouts of the ingredient, recipe and general-data tables. The supplier, price, meal, menu,
// week and purchase-list layouts are in schema_purchasing.cpp.

namespace {

struct Width {
    int width;
    int decimals;
};

// The nutrient half of the block (34 values) in its two sets of widths.
constexpr std::array<Width, kNutrientCount> kPersonalWidths{{
    {5, 0}, {6, 2}, {7, 2}, {7, 2}, {7, 2}, {7, 2}, {7, 2}, {5, 0}, {7, 2}, {7, 2},
    {7, 2}, {7, 2}, {7, 0}, {7, 0}, {6, 2}, {6, 2}, {6, 2}, {7, 2}, {8, 2}, {8, 2},
    {7, 2}, {7, 2}, {7, 2}, {6, 0}, {7, 3}, {7, 2}, {6, 0}, {6, 0}, {7, 3}, {6, 0},
    {5, 0}, {7, 2}, {6, 1}, {5, 1},
}};
constexpr std::array<Width, kNutrientCount> kTotalsWidths{{
    {5, 0}, {6, 1}, {6, 1}, {6, 2}, {5, 1}, {7, 1}, {7, 1}, {5, 0}, {5, 1}, {6, 1},
    {5, 1}, {5, 1}, {7, 0}, {7, 0}, {6, 2}, {6, 2}, {6, 2}, {7, 2}, {7, 1}, {7, 1},
    {7, 2}, {7, 2}, {7, 2}, {6, 0}, {7, 3}, {7, 2}, {6, 0}, {6, 0}, {7, 3}, {6, 0},
    {5, 0}, {5, 0}, {6, 1}, {5, 1},
}};

QString Campo(int number) {
    return QStringLiteral("Campo%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Positions 1 to 80 of the ingredient layout: name in the named layout, and type.
struct IngredientField {
    const char* named;  // nullptr: the position has no named-layout name (80)
    char type;
    int width;
    int decimals;
};

// Positions 1-10, then 45-49, then 62-80; the block fills 11-44 and 50-61.
constexpr std::array<IngredientField, 10> kIngredientHead{{
    {"INSTITUCIO", 'C', 25, 0}, {"CLAVE", 'N', 7, 0},     {"ALIMENTO", 'C', 70, 0},
    {"AGUA", 'L', 1, 0},        {"CANTIDAD", 'N', 5, 1},  {"U_INDIV", 'C', 16, 0},
    {"PU_INDIV", 'N', 7, 2},    {"POR_COMES", 'N', 4, 2}, {"P_BRUTO_G", 'N', 7, 2},
    {"P_NETO_G", 'N', 7, 1},
}};
constexpr std::array<IngredientField, 5> kIngredientGroup{{
    {"EQUIV", 'C', 20, 0}, {"ELEMENTO", 'C', 25, 0}, {"CANTPROD", 'N', 6, 2},
    {"CANT_1EQ", 'N', 2, 0}, {"NUMEQ_100G", 'N', 4, 1},
}};
constexpr std::array<IngredientField, 19> kIngredientTail{{
    {"ASPARTAME", 'N', 5, 1},  {"CAPTURA", 'D', 8, 0},    {"FUENTE", 'C', 10, 0},
    {"REF", 'C', 13, 0},       {"INGLES", 'C', 80, 0},    {"MARCA_A", 'C', 25, 0},
    {"PRESEN_C", 'N', 7, 2},   {"PRESEN_PES", 'N', 4, 0}, {"KILO_C", 'N', 7, 2},
    {"MARCA", 'C', 25, 0},     {"PROVEEDOR", 'C', 20, 0}, {"FECHACOT", 'D', 8, 0},
    {"AG_TRANS", 'N', 7, 1},   {"NUMPROVDR", 'N', 6, 0},  {"PRECIO", 'N', 9, 2},
    {"UNIDAD_CMP", 'C', 16, 0}, {"CANTD_CMP", 'N', 8, 2}, {"PRECIO_100", 'N', 11, 4},
    {nullptr, 'N', 8, 2},
}};

const std::array<const char*, kExchangeCount> kExchangeNames{
    "EAZUCARES", "EAZGRASA", "ECARNE",   "ECEREAL",  "EETANOL", "EFRUTAS",
    "EGRASAS",   "EGR_PROT", "ELECHE",   "ELECHEAZ", "ELEGUM",  "EVERDURAS",
};

FieldDef Field(QString name, char type, int width, int decimals = 0) {
    return FieldDef{std::move(name), type, width, decimals};
}

FieldDef FromSpec(const IngredientField& f, QString name) {
    return Field(std::move(name), f.type, f.width, f.decimals);
}

enum class Naming { kPositional, kNamed };

QString NameFor(Naming naming, int position, const char* named) {
    return naming == Naming::kPositional ? Campo(position) : QString::fromLatin1(named);
}

// The 80 positions of "Personal.DBF" and the shipped catalogue, or the named variants.
std::vector<FieldDef> IngredientFields(Naming naming, const std::array<Width, 34>& widths) {
    std::vector<FieldDef> out;
    int pos = 1;
    for (const IngredientField& f : kIngredientHead) {
        out.push_back(FromSpec(f, NameFor(naming, pos++, f.named)));
    }
    for (int i = 0; i < kNutrientCount; ++i, ++pos) {
        out.push_back(Field(naming == Naming::kNamed ? BlockNames()[size_t(i)] : Campo(pos),
                            'N', widths[size_t(i)].width, widths[size_t(i)].decimals));
    }
    for (const IngredientField& f : kIngredientGroup) {
        out.push_back(FromSpec(f, NameFor(naming, pos++, f.named)));
    }
    for (int i = 0; i < kExchangeCount; ++i, ++pos) {
        out.push_back(Field(NameFor(naming, pos, kExchangeNames[size_t(i)]), 'N', 5, 2));
    }
    for (const IngredientField& f : kIngredientTail) {
        if (naming == Naming::kNamed && f.named == nullptr) break;
        out.push_back(FromSpec(f, NameFor(naming, pos++, f.named)));
    }
    return out;
}

TableLayout Personal() {
    return TableLayout{QStringLiteral("Personal"), QStringLiteral("PERSONAL"),
                       IngredientFields(Naming::kPositional, kPersonalWidths),
                       {{QStringLiteral("NOMBRE"), QStringLiteral("Campo03")},
                        {QStringLiteral("CLAVE"), QStringLiteral("Campo02")}}};
}

TableLayout Personal1() {
    std::vector<FieldDef> fields = IngredientFields(Naming::kNamed, kPersonalWidths);
    fields.resize(73);
    return TableLayout{QStringLiteral("Personal"), QStringLiteral("PERSONAL"), fields,
                       {{QStringLiteral("NOMBRE"), QStringLiteral("ALIMENTO")},
                        {QStringLiteral("CLAVE"), QStringLiteral("CLAVE")}}};
}

TableLayout TlIngreds() {
    std::vector<FieldDef> fields = IngredientFields(Naming::kNamed, kTotalsWidths);
    fields[7].width = 5;  // POR_COMES N 5.2
    fields[48].width = 5;  // NUMEQ_100G N 5.2
    fields[48].decimals = 2;
    fields[77].width = 7;  // CANTD_CMP N 7.1
    fields[77].decimals = 1;
    return TableLayout{QStringLiteral("TlIngreds"), QStringLiteral("TlIngreds"), fields,
                       {{QStringLiteral("NOMBRE"), QStringLiteral("ALIMENTO")},
                        {QStringLiteral("CLAVE"), QStringLiteral("CLAVE")}}};
}

TableLayout TlIngredSA() {
    TableLayout t = Personal();
    t.fileName = QStringLiteral("TlIngredSA");
    t.alias = QStringLiteral("TlIngredSA");
    t.tags[0].name = QStringLiteral("Nombre");
    return t;
}

// Positions 1 to 22 of the recipe master.
constexpr std::array<IngredientField, 22> kRecipeHead{{
    {"RDNUMERO", 'N', 7, 0},   {"RDCATEGO", 'N', 3, 0},   {"RDNOMBRE", 'C', 40, 0},
    {"RDOK", 'L', 1, 0},       {"RDPREPARA", 'M', 10, 0}, {"RDSUGEREN", 'M', 10, 0},
    {"RDPORCION", 'N', 4, 0},  {"RDTAMPOR", 'C', 12, 0},  {"RDTPREP", 'N', 3, 0},
    {"RDTCOCC", 'N', 3, 0},    {"RDDESAYUNO", 'L', 1, 0}, {"RDCOMIDA", 'L', 1, 0},
    {"RDCENA", 'L', 1, 0},     {"RDLUNCH", 'L', 1, 0},    {"RDPERIODO", 'N', 3, 0},
    {"RDULTIMA", 'D', 8, 0},   {"RDCOMER", 'L', 1, 0},    {"RDCATEG2", 'C', 10, 0},
    {"RDNUNCA", 'L', 1, 0},    {"RDCOSTO", 'N', 1, 0},    {"Fecha", 'D', 8, 0},
    {"Cocinado", 'C', 8, 0},
}};

std::vector<FieldDef> RecipeFields(Naming naming) {
    std::vector<FieldDef> out;
    int pos = 1;
    for (const IngredientField& f : kRecipeHead) {
        out.push_back(FromSpec(f, NameFor(naming, pos++, f.named)));
    }
    for (int i = 0; i < kNutrientCount; ++i, ++pos) {
        // The named recipe layout calls energy E_KCAL where the catalogue says E_KCAL100G.
        QString named = i == 0 ? QStringLiteral("E_KCAL") : BlockNames()[size_t(i)];
        out.push_back(Field(naming == Naming::kNamed ? named : Campo(pos), 'N',
                            kTotalsWidths[size_t(i)].width, kTotalsWidths[size_t(i)].decimals));
    }
    for (int i = 0; i < kExchangeCount; ++i, ++pos) {
        out.push_back(Field(NameFor(naming, pos, kExchangeNames[size_t(i)]), 'N', 5, 2));
    }
    out.push_back(Field(NameFor(naming, pos++, "ASPARTAME"), 'N', 5, 1));
    out.push_back(Field(NameFor(naming, pos++, "EQUIV"), 'C', 20));
    if (naming == Naming::kPositional) {
        out.push_back(Field(Campo(pos++), 'N', 7, 1));
        out.push_back(Field(Campo(pos++), 'N', 9, 2));
    }
    return out;
}

TableLayout TlRecetasMast() {
    return TableLayout{QStringLiteral("TlRecetasMast"), QStringLiteral("TLRECETASMAST"),
                       RecipeFields(Naming::kPositional),
                       {{QStringLiteral("NOMBRE"), QStringLiteral("Campo03")},
                        {QStringLiteral("NUMERO"), QStringLiteral("Campo01")}}};
}

TableLayout TlRecetasMast1() {
    return TableLayout{QStringLiteral("TlRecetasMast"), QStringLiteral("TLRECETASMAST"),
                       RecipeFields(Naming::kNamed),
                       {{QStringLiteral("NOMBRE"), QStringLiteral("RDNOMBRE")},
                        {QStringLiteral("NUMERO"), QStringLiteral("RDNUMERO")}}};
}

TableLayout TlRecetasIng() {
    auto n83 = [](const char* name) { return Field(QString::fromLatin1(name), 'N', 8, 3); };
    return TableLayout{
        QStringLiteral("TlRecetasIng"),
        QStringLiteral("TLRECETASING"),
        {Field(QStringLiteral("RIRECETA"), 'N', 7), Field(QStringLiteral("RIPROCESO"), 'N', 2),
         Field(QStringLiteral("RIORDEN"), 'N', 2), Field(QStringLiteral("RICVEING"), 'N', 7),
         n83("RICANTIDAD"), Field(QStringLiteral("RIUNIDAD"), 'C', 16),
         Field(QStringLiteral("RIESPECIAL"), 'C', 20), n83("RIALTAFIBR"), n83("RIBAJAGRAS"),
         n83("RIBAJAAZUC"), n83("RIALTACALC"), n83("RIBAJASODI"),
         Field(QStringLiteral("UNIDADB"), 'C', 16), n83("PesoUnit"), n83("PorComes"),
         Field(QStringLiteral("PesoNeto"), 'N', 10, 3)},
        {{QStringLiteral("RECETA"), QStringLiteral("Str( RIRECETA,7 ) + Str(RIPROCESO,2) +Str( RIORDEN,2)")},
         {QStringLiteral("Ingredientes"), QStringLiteral("Str(RICVEING,7) +Str(RIRECETA,7)")}}};
}

TableLayout TlRecetasProc() {
    return TableLayout{QStringLiteral("TlRecetasProc"),
                       QStringLiteral("TLRECETASPROC"),
                       {Field(QStringLiteral("RPRECETA"), 'N', 7),
                        Field(QStringLiteral("RPPROCESO"), 'N', 2),
                        Field(QStringLiteral("RPDESCRIP"), 'M', 10)},
                       {{QStringLiteral("PROCESO"),
                         QStringLiteral("Str(RPRECETA ,7,0)+Str(RPPROCESO,2,0)")}}};
}

TableLayout TalvenoraSA() {
    return TableLayout{QStringLiteral("TalvenoraSA"),
                       QStringLiteral("TalvenoraSA"),
                       {Field(QStringLiteral("USUARIO"), 'C', 70),
                        Field(QStringLiteral("Dir1"), 'C', 70),
                        Field(QStringLiteral("Dir2"), 'C', 70),
                        Field(QStringLiteral("Dir3"), 'C', 70),
                        Field(QStringLiteral("NUMPROV"), 'N', 6),
                        Field(QStringLiteral("NUMINGRED"), 'N', 7),
                        Field(QStringLiteral("NUMMENU"), 'N', 6),
                        Field(QStringLiteral("NUMRECETA"), 'N', 7),
                        Field(QStringLiteral("Reg01"), 'C', 20),
                        Field(QStringLiteral("Reg02"), 'C', 20),
                        Field(QStringLiteral("Reg03"), 'C', 20),
                        Field(QStringLiteral("Reg04"), 'C', 20),
                        Field(QStringLiteral("NUMSemana"), 'N', 5)},
                       {}};
}

// The shipped category table: only fields 1 and 3 and the two names are fixed by the
// program's readers and the category window; the widths are ours.
TableLayout RecCateg() {
    return TableLayout{QStringLiteral("RecCateg"),
                       QStringLiteral("RecCateg"),
                       {Field(QStringLiteral("RCCATNUM"), 'N', 3),
                        Field(QStringLiteral("RCCATDESC"), 'C', 30),
                        Field(QStringLiteral("RCCATCLAVE"), 'C', 2)},
                       {}};
}

}  // namespace

std::vector<FieldDef> TotalsNutrientFields(int firstCampo) {
    std::vector<FieldDef> out;
    for (int i = 0; i < kNutrientCount; ++i) {
        out.push_back(Field(Campo(firstCampo + i), 'N', kTotalsWidths[size_t(i)].width,
                            kTotalsWidths[size_t(i)].decimals));
    }
    return out;
}

const std::vector<QString>& BlockNames() {
    static const std::vector<QString> names = [] {
        const char* raw[kNutrientCount] = {
            "E_KCAL100G", "HUMEDAD",  "PROTEINA_G", "LIPS_TOT",   "AG_SAT",   "AG_MONO",
            "AG_POLI",    "COLESTEROL", "H_CARB_G", "AZUCAR_G",   "FIBRA_G",  "ALMIDON_G",
            "VA_RETIN",   "VA_UI",    "VB1_MG",     "VB2_MG",     "VB6_MG",   "VB12_MCG",
            "VC_MG",      "AFOLICO_MC", "APANTO",   "NIACINA_MG", "VE",       "CA_MG",
            "COBRE",      "HIERRO",   "POTASIO",    "MAGNESIO",   "MANGANESO", "SODIO",
            "FOSFORO",    "SELENIO",  "ZINC",       "ETANOL"};
        std::vector<QString> out;
        for (const char* n : raw) out.push_back(QString::fromLatin1(n));
        for (const char* n : kExchangeNames) out.push_back(QString::fromLatin1(n));
        return out;
    }();
    return names;
}

const TableLayout& TableLayoutOf(ProgramTable table) {
    static const std::map<ProgramTable, TableLayout> layouts = [] {
        std::map<ProgramTable, TableLayout> m;
        m[ProgramTable::kPersonal] = Personal();
        m[ProgramTable::kPersonal1] = Personal1();
        m[ProgramTable::kTlIngreds] = TlIngreds();
        m[ProgramTable::kTlIngredSA] = TlIngredSA();
        m[ProgramTable::kTlRecetasMast] = TlRecetasMast();
        m[ProgramTable::kTlRecetasMast1] = TlRecetasMast1();
        m[ProgramTable::kTlRecetasIng] = TlRecetasIng();
        m[ProgramTable::kTlRecetasProc] = TlRecetasProc();
        m[ProgramTable::kTalvenoraSA] = TalvenoraSA();
        m[ProgramTable::kRecCateg] = RecCateg();
        for (ProgramTable t :
             {ProgramTable::kMenuMaster, ProgramTable::kMenuDetail, ProgramTable::kProveedores,
              ProgramTable::kComidas, ProgramTable::kMenuIngs, ProgramTable::kMenuIngCtl,
              ProgramTable::kPrecios, ProgramTable::kTlSamSemana, ProgramTable::kTlSapSemana,
              ProgramTable::kTlSemana, ProgramTable::kSemanaIngs, ProgramTable::kSemanaIngCtl,
              ProgramTable::kRecomienda, ProgramTable::kEquivalentes}) {
            m[t] = PurchasingLayout(t);
        }
        return m;
    }();
    return layouts.at(table);
}

const std::vector<ProgramTable>& KeptTables() {
    static const std::vector<ProgramTable> tables{
        ProgramTable::kMenuMaster,   ProgramTable::kMenuDetail,    ProgramTable::kPersonal,
        ProgramTable::kTlRecetasMast, ProgramTable::kTlRecetasIng, ProgramTable::kTalvenoraSA,
        ProgramTable::kProveedores,  ProgramTable::kComidas,       ProgramTable::kMenuIngs,
        ProgramTable::kMenuIngCtl,   ProgramTable::kTlRecetasProc, ProgramTable::kPrecios,
        ProgramTable::kTlSamSemana,  ProgramTable::kTlSapSemana,   ProgramTable::kTlSemana,
        ProgramTable::kSemanaIngs,   ProgramTable::kSemanaIngCtl,
    };
    return tables;
}

QString TableFile(ProgramTable table) {
    // The names the program has always opened where they differ from the layout's in case.
    switch (table) {
        case ProgramTable::kTlSemana: return QStringLiteral("TlSemana.DBF");
        case ProgramTable::kTlSamSemana: return QStringLiteral("TlSAMSemana.dbf");
        case ProgramTable::kTlSapSemana: return QStringLiteral("TlSapSemana.dbf");
        case ProgramTable::kRecCateg: return QStringLiteral("RecCateg.Dbf");
        case ProgramTable::kTlIngredSA: return QStringLiteral("TlIngredSA.Dbf");
        default: return TableFileOf(TableLayoutOf(table));
    }
}

QString GeneralDataFile() { return TableFile(ProgramTable::kTalvenoraSA); }
QString GeneralDataOldFile() { return QStringLiteral("TalvenoraSX.DBF"); }
QString PersonalFile() { return TableFile(ProgramTable::kPersonal); }
QString RecipeMasterFile() { return TableFile(ProgramTable::kTlRecetasMast); }
QString SuppliersFile() { return TableFile(ProgramTable::kProveedores); }
QString MenuMasterFile() { return TableFile(ProgramTable::kMenuMaster); }
QString WeeksFile() { return TableFile(ProgramTable::kTlSemana); }
QString CategoriesFile() { return TableFile(ProgramTable::kRecCateg); }
QString CatalogueFile() { return TableFile(ProgramTable::kTlIngredSA); }
QString CatalogueIndexFile() { return QStringLiteral("TlIngredSA.CDX"); }

QString TableFileOf(const TableLayout& layout) { return layout.fileName + QStringLiteral(".DBF"); }
