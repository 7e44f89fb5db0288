/*
 * Reads the ingredient, category and supplier tables into program-wide lists, which the lookups
 * then scan in memory. Each read walks a server from its first record to its end, gathers rows in
 * local lists and assigns the globals only afterwards. A read error ends the walk and becomes a
 * notice, yet the rows gathered before it are still published. Ingredients are read through
 * servers opened for the purpose, whereas categories and one of the supplier paths move the record
 * position of a shared server.
 */
#include "data/lookup_lists.h"

#include "data/fault_text.h"
#include "data/index_ops.h"
#include "data/schema.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"

QList<IngredientRow> GINGREDIENTES;
QStringList GNOMBRESING;
QStringList GUNIDADES;
QStringList GGRUPOS;
QList<ExchangeGroup> GEQUIVALENTES;
QList<CategoryRow> GCATEGORIAS;
QList<SupplierRow> GPROVEEDORES;
QStringList GNOMBRESPROV;
QStringList GENCABEZADOS;
QList<int> GANCHOS;

namespace {

void TellUnreadable(const QString& file, const core::Status& st, Notices& told) {
    told.Error(QStringLiteral("No se pudo leer la tabla \"%1\".\n%2").arg(file, FaultText(st)),
               QStringLiteral("Talvenora SA"));
}

// Fields are taken by position, so `t` must have the ingredient layout, which the catalogue and
// the personal table share. The key and supplier numbers arrive as doubles and lose any fraction
// in the cast.
IngredientRow ReadIngredient(xbase::DbServer& t) {
    IngredientRow r;
    r.name = t.FieldGet(ingredient_field::kAlimento.position).string();
    r.key = qint64(t.FieldGet(ingredient_field::kClave.position).number());
    r.baseUnit = t.FieldGet(ingredient_field::kUIndiv.position).string();
    r.unitWeight = t.FieldGet(ingredient_field::kPuIndiv.position).number();
    r.edible = t.FieldGet(ingredient_field::kPorComes.position).number();
    r.supplier = qint64(t.FieldGet(ingredient_field::kNumProvdr.position).number());
    r.price = t.FieldGet(ingredient_field::kPrecio.position).number();
    r.purchaseUnit = t.FieldGet(ingredient_field::kUnidadCmp.position).string();
    r.purchaseQuantity = t.FieldGet(ingredient_field::kCantdCmp.position).number();
    r.pricePer100g = t.FieldGet(ingredient_field::kPrecio100.position).number();
    r.content = t.FieldGet(ingredient_field::kContenido.position).number();
    return r;
}

// Appends every visible record of `file` in the order `tag` gives ("" for record order).
void AppendIngredients(const QString& file, const QString& tag, QList<IngredientRow>& rows,
                       QStringList& names, Notices& told) {
    xbase::DbServer t;
    core::Status st = t.Open(file, xbase::DbServer::Share::kShared, false);
    // The order has to be set before GoTop, since it decides which record comes first.
    if (st.ok()) st = tag.isEmpty() ? UseRecordOrder(t) : UseTag(t, tag);
    if (st.ok() && !t.GoTop()) st = t.LastError();
    while (st.ok() && !t.Eof()) {
        rows.push_back(ReadIngredient(t));
        // Pushed together with the row, so that an index into `names` is also the index of its
        // row.
        names.push_back(rows.back().name);
        if (!t.Skip()) st = t.LastError();
    }
    // An error after 40 records leaves those 40 in the lists and adds one notice.
    if (!st.ok()) TellUnreadable(file, st, told);
    (void)t.Close();
}

}  // namespace

void DEFENCABEZADOS() {
    GENCABEZADOS = NutrientGridCaptions();
    GANCHOS = NutrientGridWidths();
}

Notices FILLINGREDS() {
    Notices told;
    QList<IngredientRow> rows;
    QStringList names;
    AppendIngredients(GBASEINGRED, QStringLiteral("Nombre"), rows, names, told);
    // Appended to the same two lists: after 300 catalogue rows the first personal one gets index
    // 300.
    AppendIngredients(TableFile(ProgramTable::kPersonal), QString(), rows, names, told);
    GINGREDIENTES = rows;
    GNOMBRESING = names;

    GUNIDADES = UnitList();
    GGRUPOS = FoodGroupList();
    GEQUIVALENTES = ExchangeGroupList();
    told.Append(FillCategories());
    return told;
}

Notices FillCategories() {
    Notices told;
    if (!GDBCATEGORIAS) return told;  // the category window has the table; keep the list
    QList<CategoryRow> categories;
    xbase::DbServer& c = *GDBCATEGORIAS;
    bool ok = c.GoTop();
    while (ok && !c.Eof()) {
        categories.push_back(CategoryRow{c.FieldGet(category_field::kCatDesc.name).string(),
                                         c.FieldGet(category_field::kCatNum.name).number()});
        // A false answer means a failed read; the normal end is seen through Eof, so it adds no
        // notice.
        ok = c.Skip();
    }
    if (!ok) TellUnreadable(TableFile(ProgramTable::kRecCateg), c.LastError(), told);
    GCATEGORIAS = categories;
    return told;
}

namespace {

// GPROVEEDORES and GNOMBRESPROV from `p`, from its first record to its end in its order.
void ReadSuppliers(xbase::DbServer& p, Notices& told) {
    QList<SupplierRow> rows;
    QStringList names;
    bool ok = p.GoTop();
    while (ok && !p.Eof()) {
        rows.push_back(SupplierRow{p.FieldGet(supplier_field::kNCorto.position).string(),
                                   qint64(p.FieldGet(supplier_field::kNumero.position).number())});
        names.push_back(rows.back().shortName);
        ok = p.Skip();
    }
    if (!ok) TellUnreadable(TableFile(ProgramTable::kProveedores), p.LastError(), told);
    GPROVEEDORES = rows;
    GNOMBRESPROV = names;
}

}  // namespace

Notices LLENAPROVEEDORES() {
    Notices told;
    if (!GDBPROVEEDORES) return told;
    ReadSuppliers(*GDBPROVEEDORES, told);
    (void)GDBPROVEEDORES->Close();
    // With the global empty, a second call returns at once and the lists read here stay.
    GDBPROVEEDORES.reset();
    return told;
}

Notices ReloadSupplierLists() {
    Notices told;
    auto opened = OpenSharedTable(TableFile(ProgramTable::kProveedores), QStringLiteral("NUMERO"));
    if (!opened.ok()) {
        // Returning before ReadSuppliers matters, because that would replace both lists even with
        // nothing read.
        told.Error(FaultText(opened.status()), QStringLiteral("Talvenora SA"));
        return told;
    }
    std::unique_ptr<xbase::DbServer> p = std::move(opened).value();
    ReadSuppliers(*p, told);
    (void)p->Close();
    return told;
}

QString GETCATEGORIA(double number) {
    for (const CategoryRow& row : GCATEGORIAS) {
        // Doubles are compared exactly, so 3 finds a row numbered 3 but 3.2 does not; of duplicate
        // numbers the first row wins.
        if (row.number == number) return row.description;
    }
    return QString();
}

// The pointer leads into GINGREDIENTES itself, so it must not be kept across FILLINGREDS, which
// replaces the list. Catalogue rows come first, so one of them wins over a personal row with the
// same key.
const IngredientRow* IngredientOfKey(qint64 key) {
    for (const IngredientRow& e : GINGREDIENTES) {
        if (e.key == key) return &e;
    }
    return nullptr;
}
