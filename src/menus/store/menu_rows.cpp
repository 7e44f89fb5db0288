/*
 * Builds field descriptions and matching value rows for three grids: a meal page's dish lines, the
 * menu list and the summary page. Fields and values are tied by order alone, so a change to one
 * side needs the same change on the other. For the two nutrient lists, totals come from a stored
 * master record or from a per-meal callback, pass through NutrientColumns and land behind the
 * first columns of a row. Functions given a master table read the record it stands on and never
 * move it.
 */
#include "menus/store/menu_rows.h"

#include <QDate>

#include "data/quantities.h"
#include "data/schema_fields.h"
#include "platform/xbase/db_server.h"

namespace {

// The names are read as UTF-8 because some hold accented letters, such as "Número".
xbase::FieldSpec N(const char* name, int width, int decimals = 0) {
    return xbase::FieldSpec{QString::fromUtf8(name), 'N', width, decimals};
}

xbase::FieldSpec C(const char* name, int width) {
    return xbase::FieldSpec{QString::fromUtf8(name), 'C', width, 0};
}

// The figures after the energy and its shares, with their decimals and their width in the
// menu list; the summary page gives each of them seven digits.
struct NutrientField {
    const char* name;
    int listWidth;
    int decimals;
};

// These 38 entries follow the order in which NutrientColumns pushes its values after the energy
// and the six shares. Moving an entry here without moving its push puts figures under the wrong
// heading.
constexpr NutrientField kNutrientFields[] = {
    {"EAzucar", 5, 1},    {"ECarne", 5, 1},     {"ECereal", 5, 1},    {"EEtanol", 5, 1},
    {"EFrutas", 5, 1},    {"EGrasas", 5, 1},    {"ELeche", 5, 1},     {"ELeguminos", 5, 1},
    {"EVerduras", 5, 1},  {"Proteinas", 5, 1},  {"LipidosTot", 5, 1}, {"AGSaturado", 5, 1},
    {"AGMonoinsa", 5, 1}, {"AGPolinsa", 5, 1},  {"Colesterol", 5, 1}, {"HCarbono", 5, 1},
    {"Azucar", 5, 1},     {"Fibra", 5, 1},      {"Liquidos", 5, 0},   {"VA_RETIN", 7, 0},
    {"VB1_MG", 6, 2},     {"VB2_MG", 6, 2},     {"VB6_MG", 6, 2},     {"VB12_MCG", 7, 2},
    {"VC_MG", 7, 1},      {"AFOLICO_MC", 7, 1}, {"APANTO", 7, 2},     {"NIACINA_MG", 7, 2},
    {"VE", 7, 2},         {"CA_MG", 6, 0},      {"HIERRO", 7, 2},     {"POTASIO", 6, 0},
    {"MAGNESIO", 6, 0},   {"SODIO", 6, 0},      {"FOSFORO", 5, 0},    {"SELENIO", 5, 0},
    {"ZINC", 6, 1},       {"ETANOL", 5, 1},
};

// The 45 nutrient fields both lists show after their first columns (see NutrientColumns).
void AddNutrientFields(xbase::FieldList& f, bool summary) {
    f.push_back(N("Energia", 4));
    for (const char* name :
         {"PctProtein", "PctLipTot", "PctAGSat", "PctAGMono", "PctAGPoli", "PctHC"}) {
        f.push_back(N(name, 3));
    }
    // Only these columns change width between the lists; energy and the shares keep theirs. The
    // decimals are the same in both.
    for (const NutrientField& n : kNutrientFields) {
        f.push_back(N(n.name, summary ? 7 : n.listWidth, n.decimals));
    }
}

// Positions count from 1, and one past the end gives 0, which is how empty totals become zeros.
// Position 0 must not be passed: it would get through the size test.
double At(const Totals& r, int position) {
    return size_t(position) <= r.size() ? r[size_t(position - 1)] : 0.0;
}

}  // namespace

xbase::FieldList MealRowFields() {
    return {xbase::FieldSpec{QStringLiteral("Fecha"), 'D', 8, 0},
            N("Tiempo", 1),
            N("Posicion", 2),
            N("CveIng", 5),
            N("Cantidad", 8, 3),
            C("Unidad", 16),
            C("Unidadb", 16),
            N("PesoUnit", 8, 3),
            N("PorComes", 8, 3),
            N("PesoNeto", 10, 3),
            C("Platillo", 70)};
}

// The values stand in the order of the meal_row positions and of MealRowFields. With key and
// quantity at 0, the row counts as empty for IsEmptyMealRow.
grid::Row BlankMealRow(const xbase::Value& first, double meal, int number) {
    return {first,          xbase::Value(meal), xbase::Value(number), xbase::Value(0),
            xbase::Value(0), xbase::Value(QString()), xbase::Value(QString()), xbase::Value(0),
            xbase::Value(0), xbase::Value(0),        xbase::Value(QString())};
}

grid::Rows BlankMealRows(const xbase::Value& first, double meal) {
    grid::Rows rows;
    rows.reserve(kMealPageRows);
    for (int n = 1; n <= kMealPageRows; ++n) rows.push_back(BlankMealRow(first, meal, n));
    return rows;
}

xbase::Value RowValue(const grid::Row& row, int position) {
    return size_t(position) <= row.size() ? row[size_t(position - 1)] : xbase::Value();
}

// One zero is enough: a row with a dish key but no quantity yet is still empty.
bool IsEmptyMealRow(const grid::Row& row) {
    return VALORF(RowValue(row, meal_row::kCveIng)) == 0 ||
           VALORF(RowValue(row, meal_row::kCantidad)) == 0;
}

xbase::FieldList MenuListFields() {
    xbase::FieldList f{N("Número", 4), C("Nombre", 70)};
    AddNutrientFields(f, false);
    return f;
}

xbase::FieldList SummaryFields() {
    xbase::FieldList f{C("Comida", 22)};
    AddNutrientFields(f, true);
    return f;
}

QVector<xbase::Value> NutrientColumns(const Totals& r) {
    // The floor of 1 keeps the division defined when a meal has no energy.
    const double energy = std::max(1.0, At(r, 1));
    // Percentage of the energy supplied by the grams at a position. With 2000 kcal and 75 g of
    // protein, 4 * 100 * 75 / 2000 gives 15.0.
    auto share = [&](double kcalPerGram, int position) {
        return xbase::Value(RoundDecimals(kcalPerGram * 100 * At(r, position) / energy, 1));
    };
    QVector<xbase::Value> v;
    v.reserve(45);
    v.push_back(At(r, 1));
    v.push_back(share(4, 3));
    // Fats count 9 kcal per gram, protein and carbohydrates 4.
    for (int p : {4, 5, 6, 7}) v.push_back(share(9, p));
    v.push_back(share(4, 9));
    for (int p : {35, 37, 38, 39, 40, 41, 43, 45, 46}) v.push_back(At(r, p));
    for (int p = 3; p <= 11; ++p) v.push_back(At(r, p));
    // Cut, not rounded: 1250.9 shows as 1250.
    v.push_back(std::trunc(At(r, kLiquidsPosition)));
    v.push_back(At(r, 13));
    for (int p = 15; p <= 24; ++p) v.push_back(At(r, p));
    for (int p : {26, 27, 28, 30, 31, 32, 33, 34}) v.push_back(At(r, p));
    return v;
}

grid::Row SummaryRow(const QString& label, const Totals& r) {
    grid::Row row{xbase::Value(label)};
    for (const xbase::Value& v : NutrientColumns(r)) row.push_back(v);
    return row;
}

grid::Rows SummaryRows(const QStringList& mealTitles, const QString& totalTitle,
                       const std::function<Totals(int meal)>& mealTotals) {
    grid::Rows rows;
    Totals sum(kTotalsSize, 0.0);
    for (int i = 1; i <= int(mealTitles.size()); ++i) {
        const Totals r = mealTotals(i);
        // Leaving here also skips the total row, so a partial sum is never shown as the total.
        if (r.empty()) return rows;
        rows.push_back(SummaryRow(mealTitles[i - 1], r));
        for (size_t p = 0; p < sum.size() && p < r.size(); ++p) sum[p] += r[p];
    }
    // The shares of the total come from the summed grams and energy, not from the meals' shares.
    // Meals of 500 kcal with 25 g of protein and 1500 kcal with 50 g show 20.0 and 13.3, and their
    // total 15.0.
    rows.push_back(SummaryRow(totalTitle, sum));
    return rows;
}

Totals TotalsOfMasterRecord(xbase::DbServer& master) {
    namespace m = menu_master_field;
    // Positions that the record does not supply keep this 0.
    Totals r(kTotalsSize, 0.0);
    for (int p = 1; p <= kBlockSize; ++p) {
        r[size_t(p - 1)] = master.FieldGet(m::kBlock.Position(p)).number();
    }
    r[kLiquidsPosition - 1] = master.FieldGet(m::kLiquidos.position).number();
    r[kCostPosition - 1] = master.FieldGet(m::kCosto.position).number();
    return r;
}

grid::Row MenuListRow(xbase::DbServer& master) {
    grid::Row row{master.FieldGet(menu_master_field::kNumero.position),
                  master.FieldGet(menu_master_field::kNombre.position)};
    for (const xbase::Value& v : NutrientColumns(TotalsOfMasterRecord(master))) row.push_back(v);
    return row;
}
