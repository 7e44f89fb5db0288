// Layouts of the supplier, price, meal, menu, week and purchase-list tables, and of the two
// tables that only their builders touch.

#include "data/schema_parts.h"

namespace {

// Both literals are read as Latin-1, one character per byte. The key is kept as text in the index
// expression language; nothing here checks it against the table's fields.
TagDef T(const char* name, const char* key) {
    return TagDef{QString::fromLatin1(name), QString::fromLatin1(key)};
}

// Position is not carried over: a column's place in the table is its place in the vector that
// receives it.
FieldDef Created(const TableField& f) {
    return FieldDef{f.name.toString(), f.type, f.width, f.decimals};
}

// The order of the range becomes the column order, so reordering a field list changes the table's
// layout.
template <typename Fields>
std::vector<FieldDef> CreatedAll(const Fields& fields) {
    std::vector<FieldDef> out;
    for (const TableField& f : fields) out.push_back(Created(f));
    return out;
}

TableLayout Layout(const char* file, const char* alias, std::vector<FieldDef> fields,
                   std::vector<TagDef> tags) {
    return TableLayout{QString::fromLatin1(file), QString::fromLatin1(alias), std::move(fields),
                       std::move(tags)};
}

// Columns are placed by their stated position, not by the order of the lists. Positions count from
// 1, so position 4 goes into slot 3. The named fields and the block must together cover positions
// 1 to kCount: a slot that neither fills stays a default FieldDef, and a position beyond kCount
// would write past the vector.
TableLayout MenuMaster() {
    namespace m = menu_master_field;
    std::vector<FieldDef> f(static_cast<size_t>(m::kCount));
    for (const TableField& named : m::kNamed) f[size_t(named.position - 1)] = Created(named);
    for (int p = 1; p <= kBlockSize; ++p) {
        const TableField block = m::kBlock.Field(p);
        f[size_t(block.position - 1)] = Created(block);
    }
    // Str pads with blanks on the left, so text order equals number order: Campo01 = 12 and
    // Campo04 = 3 give "    12 3", eight characters.
    return Layout("MenuMaster", "MENUMASTER", f,
                  {T("Principal", "Str( Campo01, 6, 0 )+Str( Campo04, 2)"),
                   T("Nombre", "Campo02")});
}

// The key is ten characters wide and keeps the lines of one NUMERO together, by COMIDA and then
// ORDEN: 12, 3 and 1 give "    12 3 1".
TableLayout MenuDetail() {
    return Layout("MenuDetail", "MENUDETAIL", CreatedAll(menu_line_field::kAll),
                  {T("Principal", "Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)")});
}

TableLayout Proveedores() {
    return Layout("Proveedores", "PROVEEDORES", CreatedAll(supplier_field::kAll),
                  {T("NOMBRE", "NCORTO"), T("NUMERO", "NUMERO")});
}

// Both tags hold the same two numbers in opposite order, 13 characters each: one groups the prices
// of a product, the other those of a supplier. The widths must match in any text used to seek.
TableLayout Precios() {
    return Layout("PRECIOS", "PRECIOS", CreatedAll(supplier_price_field::kAll),
                  {T("PRODUCTO", "Str(PRODUCTO, 7,0) + Str(PROVEEDOR, 6,0)"),
                   T("PROVEEDOR", "Str(PROVEEDOR, 6,0) + Str(PRODUCTO, 7,0)")});
}

TableLayout Comidas() {
    return Layout("TlComidas", "Comidas", CreatedAll(meal_field::kAll), {T("REGISTRO", "NUMERO")});
}

// Both keys start with the seven characters of Menu, so one menu's rows are adjacent under either
// tag. The second then groups them by Proveed before Clave.
TableLayout MenuIngs() {
    return Layout("MenuIngs", "MenuIngs", CreatedAll(purchase_list_field::kAll),
                  {T("Producto", "Str(Menu,7,0) + Str(Clave,7,0)"),
                   T("Proveed", "Str(Menu,7,0) + Str(Proveed,6,0) + Str(Clave,7,0)")});
}

// The kComensales fields follow the three fixed ones, in list order.
TableLayout MenuIngCtl() {
    namespace c = purchase_control_field;
    std::vector<FieldDef> f{Created(c::kMenu), Created(c::kFecha), Created(c::kHora)};
    for (const TableField& diners : c::kComensales) f.push_back(Created(diners));
    return Layout("MenuIngCtl", "MenuIngCtl", f, {T("Menu", "Menu")});
}

TableLayout TlSemana() {
    return Layout("TLSEMANA", "TLSEMANA", CreatedAll(week_field::kAll),
                  {T("NOMBRE", "NOMBRE"), T("NUMERO", "SEMANA")});
}

// The NUMERO key is seven characters: SEMANA = 12 and Dia = 3 give "   12 3".
TableLayout TlSamSemana() {
    return Layout("TLSAMSEMANA", "TLSAMSEMANA", CreatedAll(day_menu_field::kAll),
                  {T("NOMBRE", "NOMBRE"), T("NUMERO", "Str(SEMANA,5,0)+Str(Dia,2,0)")});
}

TableLayout TlSapSemana() {
    namespace w = week_export_field;
    std::vector<FieldDef> f{Created(w::kSemana), Created(w::kTiempo), Created(w::kOrden)};
    // Each day adds two neighbouring columns after the three fixed ones: the first day takes
    // columns 4 and 5, the second 6 and 7.
    for (const w::DayPair& day : w::kDays) {
        f.push_back(Created(day.numero));
        f.push_back(Created(day.platillo));
    }
    return Layout("TLSAPSEMANA", "TLSAPSEMANA", f,
                  {T("PRINCIPAL", "Str(Semana,5,0)+Str(Tiempo,2,0)+Str(Orden,2,0)")});
}

TableLayout Recomienda() {
    return Layout("RECOMIENDA", "RECOMIENDA", CreatedAll(recomienda_field::kAll),
                  {T("CLAVE", "CLAVE"), T("CORTO", "CORTO")});
}

// The empty list means this table has no tags to be ordered by.
TableLayout Equivalentes() {
    return Layout("EQUIVALENTES", "EQUIVALENTES", CreatedAll(equivalentes_field::kAll), {});
}

}  // namespace

TableLayout PurchasingLayout(ProgramTable table) {
    switch (table) {
        case ProgramTable::kMenuMaster: return MenuMaster();
        case ProgramTable::kMenuDetail: return MenuDetail();
        case ProgramTable::kProveedores: return Proveedores();
        case ProgramTable::kPrecios: return Precios();
        case ProgramTable::kComidas: return Comidas();
        case ProgramTable::kMenuIngs: return MenuIngs();
        case ProgramTable::kMenuIngCtl: return MenuIngCtl();
        // The week tables reuse the menu builders under another name, so a change to a field or
        // tag there changes both tables.
        case ProgramTable::kSemanaIngs: return MenuIngs().renamed(QStringLiteral("SemanaIngs"));
        case ProgramTable::kSemanaIngCtl:
            return MenuIngCtl().renamed(QStringLiteral("SemanaIngCtl"));
        case ProgramTable::kTlSemana: return TlSemana();
        case ProgramTable::kTlSamSemana: return TlSamSemana();
        case ProgramTable::kTlSapSemana: return TlSapSemana();
        case ProgramTable::kRecomienda: return Recomienda();
        case ProgramTable::kEquivalentes: return Equivalentes();
        // A table outside this group gets an empty layout rather than an error.
        default: break;
    }
    return {};
}
