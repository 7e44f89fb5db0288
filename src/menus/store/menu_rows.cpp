#include "menus/store/menu_rows.h"

#include <QDate>

#include "data/quantities.h"
#include "platform/xbase/db_server.h"

namespace {

xbase::FieldSpec N(const char* name, int width, int decimals = 0) {
    return xbase::FieldSpec{QString::fromUtf8(name), 'N', width, decimals};
}

xbase::FieldSpec C(const char* name, int width) {
    return xbase::FieldSpec{QString::fromUtf8(name), 'C', width, 0};
}

void AddAll(xbase::FieldList& fields, std::initializer_list<const char*> names, int width,
            int decimals) {
    for (const char* name : names) fields.push_back(N(name, width, decimals));
}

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

bool IsEmptyMealRow(const grid::Row& row) {
    return VALORF(RowValue(row, meal_row::kCveIng)) == 0 ||
           VALORF(RowValue(row, meal_row::kCantidad)) == 0;
}

xbase::FieldList MenuListFields() {
    xbase::FieldList f{N("Número", 4), C("Nombre", 70), N("Energia", 4)};
    AddAll(f, {"PctProtein", "PctLipTot", "PctAGSat", "PctAGMono", "PctAGPoli", "PctHC"}, 3, 0);
    AddAll(f, {"EAzucar", "ECarne", "ECereal", "EEtanol", "EFrutas", "EGrasas", "ELeche",
               "ELeguminos", "EVerduras", "Proteinas", "LipidosTot", "AGSaturado", "AGMonoinsa",
               "AGPolinsa", "Colesterol", "HCarbono", "Azucar", "Fibra"},
           5, 1);
    f.push_back(N("Liquidos", 5));
    f.push_back(N("VA_RETIN", 7));
    AddAll(f, {"VB1_MG", "VB2_MG", "VB6_MG"}, 6, 2);
    f.push_back(N("VB12_MCG", 7, 2));
    AddAll(f, {"VC_MG", "AFOLICO_MC"}, 7, 1);
    AddAll(f, {"APANTO", "NIACINA_MG", "VE"}, 7, 2);
    f.push_back(N("CA_MG", 6));
    f.push_back(N("HIERRO", 7, 2));
    AddAll(f, {"POTASIO", "MAGNESIO", "SODIO"}, 6, 0);
    AddAll(f, {"FOSFORO", "SELENIO"}, 5, 0);
    f.push_back(N("ZINC", 6, 1));
    f.push_back(N("ETANOL", 5, 1));
    return f;
}

xbase::FieldList SummaryFields() {
    xbase::FieldList f{C("Comida", 22), N("Energia", 4)};
    AddAll(f, {"PctProtein", "PctLipTot", "PctAGSat", "PctAGMono", "PctAGPoli", "PctHC"}, 3, 0);
    AddAll(f, {"EAzucar", "ECarne", "ECereal", "EEtanol", "EFrutas", "EGrasas", "ELeche",
               "ELeguminos", "EVerduras", "Proteinas", "LipidosTot", "AGSaturado", "AGMonoinsa",
               "AGPolinsa", "Colesterol", "HCarbono", "Azucar", "Fibra"},
           7, 1);
    f.push_back(N("Liquidos", 7));
    f.push_back(N("VA_RETIN", 7));
    AddAll(f, {"VB1_MG", "VB2_MG", "VB6_MG", "VB12_MCG"}, 7, 2);
    AddAll(f, {"VC_MG", "AFOLICO_MC"}, 7, 1);
    AddAll(f, {"APANTO", "NIACINA_MG", "VE"}, 7, 2);
    f.push_back(N("CA_MG", 7));
    f.push_back(N("HIERRO", 7, 2));
    AddAll(f, {"POTASIO", "MAGNESIO", "SODIO", "FOSFORO", "SELENIO"}, 7, 0);
    AddAll(f, {"ZINC", "ETANOL"}, 7, 1);
    return f;
}

QVector<xbase::Value> NutrientColumns(const Totals& r) {
    const double energy = std::max(1.0, At(r, 1));
    auto share = [&](double kcalPerGram, int position) {
        return xbase::Value(RoundDecimals(kcalPerGram * 100 * At(r, position) / energy, 1));
    };
    QVector<xbase::Value> v;
    v.reserve(45);
    v.push_back(At(r, 1));
    v.push_back(share(4, 3));
    for (int p : {4, 5, 6, 7}) v.push_back(share(9, p));
    v.push_back(share(4, 9));
    for (int p : {35, 37, 38, 39, 40, 41, 43, 45, 46}) v.push_back(At(r, p));
    for (int p = 3; p <= 11; ++p) v.push_back(At(r, p));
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
        if (r.empty()) return rows;
        rows.push_back(SummaryRow(mealTitles[i - 1], r));
        for (size_t p = 0; p < sum.size() && p < r.size(); ++p) sum[p] += r[p];
    }
    rows.push_back(SummaryRow(totalTitle, sum));
    return rows;
}

Totals TotalsOfMasterRecord(xbase::DbServer& master) {
    Totals r(kTotalsSize, 0.0);
    for (int p = 1; p <= kBlockSize; ++p) r[size_t(p - 1)] = master.FieldGet(p + 4).number();
    r[kLiquidsPosition - 1] = master.FieldGet(u"Campo53").number();
    r[kCostPosition - 1] = master.FieldGet(u"Campo54").number();
    return r;
}

grid::Row MenuListRow(xbase::DbServer& master) {
    grid::Row row{master.FieldGet(u"Campo01"), master.FieldGet(u"Campo02")};
    for (const xbase::Value& v : NutrientColumns(TotalsOfMasterRecord(master))) row.push_back(v);
    return row;
}
