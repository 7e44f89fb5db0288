/*
 * Builds the table layouts from the field constants and hands them out by ProgramTable, together
 * with the file names that go with them. The builders in the unnamed namespace turn TableField
 * constants into FieldDef lists and add the index tags. TableLayoutOf runs them all on its first
 * call and keeps the results, so later calls only look up. File names come from the layout unless
 * TableFile has a spelling of its own, and index names follow from the file names.
 */
#include "data/schema.h"

#include <array>
#include <map>
#include <vector>

#include "data/schema_parts.h"

// Layouts of the ingredient, recipe and general-data tables. The supplier, price, meal, menu,
// week and purchase-list layouts are in schema_purchasing.cpp.

namespace {

FieldDef Field(QString name, char type, int width, int decimals = 0) {
    return FieldDef{std::move(name), type, width, decimals};
}

// A field as created under the name the table file carries.
FieldDef Created(const TableField& f) {
    return Field(f.name.toString(), f.type, f.width, f.decimals);
}

// A positional table's field under the name its named layout gives it.
FieldDef NamedCreated(const TableField& f) {
    return Field(f.named.toString(), f.type, f.width, f.decimals);
}

// Takes the array's order as the field order and does not look at `position`, so a `kAll` array
// must list its fields in position order.
template <size_t N>
std::vector<FieldDef> CreatedAll(const std::array<TableField, N>& fields) {
    std::vector<FieldDef> out;
    for (const TableField& f : fields) out.push_back(Created(f));
    return out;
}

// The fields of a positional table in position order: its named fields and its block.
template <size_t N>
std::vector<TableField> PositionalFields(const std::array<TableField, N>& named,
                                         const BlockFields& block, int count) {
    // Each place starts as a default field with no name. The named fields and the block must
    // together cover 1 to `count`, or a nameless field of width 0 stays in the layout. For the
    // ingredients, 34 named fields and 46 block fields fill the 80 places. A position above
    // `count` would write past the end.
    std::vector<TableField> out(static_cast<size_t>(count));
    for (const TableField& f : named) out[size_t(f.position - 1)] = f;
    for (int p = 1; p <= kBlockSize; ++p) {
        // The block lies in two runs. In the ingredient table block position 34 lands on table
        // position 11 + 33 = 44, and block position 35 starts the exchanges at table position 50.
        const TableField f = block.Field(p);
        out[size_t(f.position - 1)] = f;
    }
    return out;
}

// The same for a list assembled at run time by PositionalFields, which has already put the fields
// in position order.
std::vector<FieldDef> CreatedAll(const std::vector<TableField>& fields) {
    std::vector<FieldDef> out;
    for (const TableField& f : fields) out.push_back(Created(f));
    return out;
}

std::vector<TableField> IngredientFields() {
    return PositionalFields(ingredient_field::kNamed, ingredient_field::kBlock,
                            ingredient_field::kCount);
}

// The tag expressions are field names of this same layout, Campo03 for the name and Campo02 for
// the key. The named variants below need the `named` spelling there, since their files have no
// Campo fields.
TableLayout Personal() {
    return TableLayout{QStringLiteral("Personal"),
                       QStringLiteral("PERSONAL"),
                       CreatedAll(IngredientFields()),
                       {{QStringLiteral("NOMBRE"), ingredient_field::kAlimento.name.toString()},
                        {QStringLiteral("CLAVE"), ingredient_field::kClave.name.toString()}}};
}

// The named layouts: the ingredient fields under their named-layout names, up to the last
// position that has one.
std::vector<FieldDef> NamedIngredientFields() {
    std::vector<FieldDef> out;
    for (const TableField& f : IngredientFields()) {
        // Stopping, rather than skipping, keeps each field at index `position - 1`, which the
        // callers rely on when they resize or reshape by position. The first field without a name
        // is kContenido at 80, so 79 fields come back.
        if (f.named.isEmpty()) break;
        out.push_back(NamedCreated(f));
    }
    return out;
}

// Shares its file name and alias with Personal(), so the two layouts describe the same file and
// cannot exist side by side in one folder.
TableLayout Personal1() {
    std::vector<FieldDef> fields = NamedIngredientFields();
    // Cuts the 79 named fields to the first 73, ending with FECHACOT. The tags use positions 2 and
    // 3, which the cut leaves in place.
    fields.resize(size_t(ingredient_field::kFechaCot.position));
    return TableLayout{QStringLiteral("Personal"),
                       QStringLiteral("PERSONAL"),
                       fields,
                       {{QStringLiteral("NOMBRE"), ingredient_field::kAlimento.named.toString()},
                        {QStringLiteral("CLAVE"), ingredient_field::kClave.named.toString()}}};
}

TableLayout TlIngreds() {
    std::vector<FieldDef> fields = NamedIngredientFields();
    // The named catalogue has the nutrient widths of the recipe master, and three fields of
    // its own width.
    for (int p = 1; p <= kNutrientCount; ++p) {
        // Only nutrients are changed, as the exchange counts have one width everywhere. Protein,
        // block position 3, sits at table position 13, so index 12 goes from 7.2 to 6.1.
        const TableField f = ingredient_field::kBlock.Field(p);
        const NumberWidth w = kTotalsNutrientWidths[size_t(p - 1)];
        fields[size_t(f.position - 1)].width = w.width;
        fields[size_t(f.position - 1)].decimals = w.decimals;
    }
    // Works by position, so it accepts only fields within the 79 that have a named-layout name.
    auto reshape = [&fields](const TableField& f, int width, int decimals) {
        fields[size_t(f.position - 1)].width = width;
        fields[size_t(f.position - 1)].decimals = decimals;
    };
    reshape(ingredient_field::kPorComes, 5, 2);
    reshape(ingredient_field::kNumEq100G, 5, 2);
    reshape(ingredient_field::kCantdCmp, 7, 1);
    return TableLayout{QStringLiteral("TlIngreds"),
                       QStringLiteral("TlIngreds"),
                       fields,
                       {{QStringLiteral("NOMBRE"), ingredient_field::kAlimento.named.toString()},
                        {QStringLiteral("CLAVE"), ingredient_field::kClave.named.toString()}}};
}

// Has the fields and key expressions of Personal(), so a change to the ingredient fields reaches
// both tables.
TableLayout TlIngredSA() {
    TableLayout t = Personal();
    t.fileName = QStringLiteral("TlIngredSA");
    t.alias = QStringLiteral("TlIngredSA");
    // Index 0 is the name tag because Personal() lists it first. Reordering the tags there would
    // rename the wrong one here.
    t.tags[0].name = QStringLiteral("Nombre");
    return t;
}

std::vector<TableField> RecipeFields() {
    return PositionalFields(recipe_master_field::kNamed, recipe_master_field::kBlock,
                            recipe_master_field::kCount);
}

// Here 26 named fields and the 46 of the block fill the 72 places. The tags order the recipes by
// name (Campo03) and by number (Campo01).
TableLayout TlRecetasMast() {
    return TableLayout{QStringLiteral("TlRecetasMast"),
                       QStringLiteral("TLRECETASMAST"),
                       CreatedAll(RecipeFields()),
                       {{QStringLiteral("NOMBRE"), recipe_master_field::kNombre.name.toString()},
                        {QStringLiteral("NUMERO"), recipe_master_field::kNumero.name.toString()}}};
}

// Holds the first 70 recipe fields under their named-layout names. The energy field is renamed
// after the list is filled, by its place: block position 1 is table position 23, index 22.
TableLayout TlRecetasMast1() {
    std::vector<FieldDef> fields;
    for (const TableField& f : RecipeFields()) {
        // Ends at kNeto, position 71, the first field with an empty name. Giving that field a name
        // would lengthen this layout.
        if (f.named.isEmpty()) break;
        fields.push_back(NamedCreated(f));
    }
    // The named recipe layout calls energy E_KCAL where the catalogue says E_KCAL100G.
    fields[size_t(recipe_master_field::kBlock.Position(block_position::kEnergia) - 1)].name =
        QStringLiteral("E_KCAL");
    return TableLayout{QStringLiteral("TlRecetasMast"),
                       QStringLiteral("TLRECETASMAST"),
                       fields,
                       {{QStringLiteral("NOMBRE"), recipe_master_field::kNombre.named.toString()},
                        {QStringLiteral("NUMERO"), recipe_master_field::kNumero.named.toString()}}};
}

TableLayout TlRecetasIng() {
    return TableLayout{
        QStringLiteral("TlRecetasIng"),
        QStringLiteral("TLRECETASING"),
        CreatedAll(recipe_line_field::kAll),
        {{QStringLiteral("RECETA"),
          QStringLiteral("Str( RIRECETA,7 ) + Str(RIPROCESO,2) +Str( RIORDEN,2)")},
         {QStringLiteral("Ingredientes"), QStringLiteral("Str(RICVEING,7) +Str(RIRECETA,7)")}}};
}

// The key is 7 characters of recipe and 2 of step, so the steps of one recipe stand together in
// step order.
TableLayout TlRecetasProc() {
    return TableLayout{
        QStringLiteral("TlRecetasProc"),
        QStringLiteral("TLRECETASPROC"),
        CreatedAll(recipe_step_field::kAll),
        {{QStringLiteral("PROCESO"), QStringLiteral("Str(RPRECETA ,7,0)+Str(RPPROCESO,2,0)")}}};
}

// Has no tags, as the table holds a single record and needs no order.
TableLayout TalvenoraSA() {
    return TableLayout{QStringLiteral("TalvenoraSA"),
                       QStringLiteral("TalvenoraSA"),
                       CreatedAll(general_field::kAll),
                       {}};
}

// The shipped category table: only fields 1 and 3 and the two names are fixed by the
// program's readers and the category window; the widths are ours.
TableLayout RecCateg() {
    return TableLayout{QStringLiteral("RecCateg"),
                       QStringLiteral("RecCateg"),
                       CreatedAll(category_field::kAll),
                       {}};
}

// The shipped report catalogue, as the report selection window reads it.
TableLayout Reportes() {
    return TableLayout{QStringLiteral("REPORTES"),
                       QStringLiteral("REPORTES"),
                       CreatedAll(report_catalogue_field::kAll),
                       {}};
}

}  // namespace

// Copies the constant views into QStrings once, on the first call. The reference stays valid until
// the program ends, and block position p is at index p - 1.
const std::vector<QString>& BlockNames() {
    static const std::vector<QString> names = [] {
        std::vector<QString> out;
        for (QStringView n : kBlockNames) out.push_back(n.toString());
        return out;
    }();
    return names;
}

// The map is filled on the first call and not changed afterwards, so the returned reference can be
// kept. A new ProgramTable value must be entered here too: `at` throws std::out_of_range for one
// that is missing.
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
        m[ProgramTable::kReportCatalogue] = Reportes();
        // These layouts are built by PurchasingLayout. A table belongs either in this list or
        // among the assignments above; if it stood in both, this loop would overwrite the earlier
        // layout.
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

// Repeats the order of the first 17 enumerators by hand, so a table added to one has to be added
// to the other.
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
        // Two layouts with the same file name give the same file: kPersonal and kPersonal1 both
        // answer "Personal.DBF".
        default: return TableFileOf(TableLayoutOf(table));
    }
}

QString IndexFile(ProgramTable table) {
    const QString file = TableFile(table);
    // Cuts at the last dot and keeps the spelling before it, so "TlSAMSemana.dbf" gives
    // "TlSAMSemana.CDX" whatever the case of the extension.
    return file.left(file.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".CDX");
}

QString GeneralDataOldFile() { return QStringLiteral("TalvenoraSX.DBF"); }

QString TableFileOf(const TableLayout& layout) { return layout.fileName + QStringLiteral(".DBF"); }
