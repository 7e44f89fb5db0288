// Writes the tables that ship with the program into a folder:
//   make_shipped_tables SR28_FOODS_CSV OUTPUT_FOLDER
// "TlIngredSA.Dbf"/".CDX": a small catalogue of common foods, nutrient values per 100 g from
// the USDA SR28 extract (foods.csv); "RecCateg.Dbf": the recipe categories.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "tools/catalogue_writer.h"

namespace {

// SR28 columns of the block's 34 nutrients, in block order.
const char* const kSrColumns[kNutrientCount] = {
    "ENERC_KCAL_208", "WATER_255",    "PROCNT_203", "FAT_204",     "FASAT_606",
    "FAMS_645",       "FAPU_646",     "CHOLE_601",  "CHOCDF_205",  "SUGAR_269",
    "FIBTG_291",      "STARCH_209",   "VITA_RAE_320", "VITA_IU_318", "THIA_404",
    "RIBF_405",       "VITB6A_415",   "VITB12_418", "VITC_401",    "FOL_417",
    "PANTAC_410",     "NIA_406",      "TOCPHA_323", "CA_301",      "CU_312",
    "FE_303",         "K_306",        "MG_304",     "MN_315",      "NA_307",
    "P_305",          "SE_317",       "ZN_309",     "ALC_221"};

struct Pick {
    const char* ndb;
    const char* name;
    const char* unit;
    double unitWeight;
    bool liquid;
    const char* group;
};

const Pick kPicks[] = {
    {"20444", "Arroz blanco crudo", "taza", 185, false, "Cereal"},
    {"16014", "Frijol negro crudo", "taza", 194, false, "Leguminosas"},
    {"16069", "Lenteja cruda", "taza", 192, false, "Leguminosas"},
    {"18363", "Tortilla de maíz", "pieza", 30, false, "Cereal"},
    {"18069", "Pan blanco de caja", "rebanada", 25, false, "Cereal"},
    {"11352", "Papa cruda", "pieza", 213, false, "Cereal"},
    {"05062", "Pechuga de pollo sin piel cruda", "pieza", 174, false, "Carne"},
    {"23567", "Carne de res molida cruda", "taza", 225, false, "Carne"},
    {"01123", "Huevo entero crudo", "pieza", 50, false, "Carne"},
    {"01228", "Queso fresco", "rebanada", 28, false, "Carne"},
    {"01077", "Leche entera", "taza", 244, true, "Leche"},
    {"11529", "Jitomate rojo crudo", "pieza", 123, false, "Verduras"},
    {"11282", "Cebolla cruda", "pieza", 110, false, "Verduras"},
    {"11124", "Zanahoria cruda", "pieza", 61, false, "Verduras"},
    {"09003", "Manzana con cáscara", "pieza", 182, false, "Frutas"},
    {"09040", "Plátano", "pieza", 118, false, "Frutas"},
    {"09200", "Naranja", "pieza", 131, false, "Frutas"},
    {"09037", "Aguacate", "pieza", 201, false, "Grasas"},
    {"04044", "Aceite de soya", "cucharada", 13.6, true, "Grasas"},
    {"01001", "Mantequilla con sal", "cucharada", 14.2, false, "Grasas"},
    {"19335", "Azúcar refinada", "cucharadita", 4.2, false, "Azúcares"},
    {"02047", "Sal de mesa", "cucharadita", 6, false, "Libre"},
    {"11215", "Ajo crudo", "diente", 3, false, "Libre"},
};

// Splits one RFC 4180 line (no line breaks inside fields in this file).
QStringList SplitCsv(const QString& line) {
    QStringList out;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    out.push_back(field);
    return out;
}

// The rows of foods.csv by NDB number, as column name -> text.
std::map<QString, std::map<QString, QString>> ReadFoods(const QString& path) {
    std::map<QString, std::map<QString, QString>> rows;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return rows;
    QTextStream in(&f);
    const QStringList header = SplitCsv(in.readLine());
    while (!in.atEnd()) {
        const QStringList cells = SplitCsv(in.readLine());
        std::map<QString, QString> row;
        for (int i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows[row[QStringLiteral("ndb_no")]] = row;
    }
    return rows;
}

std::vector<catalogue::Food> Foods(const std::map<QString, std::map<QString, QString>>& sr) {
    std::vector<catalogue::Food> foods;
    int key = 1;
    for (const Pick& p : kPicks) {
        const auto it = sr.find(QString::fromLatin1(p.ndb));
        if (it == sr.end()) {
            std::fprintf(stderr, "food %s is not in the SR28 file\n", p.ndb);
            continue;
        }
        const std::map<QString, QString>& row = it->second;
        catalogue::Food food;
        food.key = key++;
        food.name = QString::fromUtf8(p.name);
        food.unit = QString::fromUtf8(p.unit);
        food.unitWeight = p.unitWeight;
        food.liquid = p.liquid;
        food.group = QString::fromUtf8(p.group);
        food.edible = 1.0 - row.at(QStringLiteral("refuse_pct")).toDouble() / 100.0;
        food.source = QStringLiteral("USDA");
        food.reference = QString::fromLatin1(p.ndb);
        food.english = row.at(QStringLiteral("long_desc"));
        for (int i = 0; i < kNutrientCount; ++i) {
            const QString text = row.at(QString::fromLatin1(kSrColumns[i]));
            if (!text.isEmpty()) food.nutrients[size_t(i)] = text.toDouble();
        }
        foods.push_back(food);
    }
    return foods;
}

QStringList Categories() {
    QStringList out;
    for (const char* c : {"Sopas", "Cremas", "Caldos y consomés", "Entradas", "Platos fuertes",
                          "Guarniciones", "Ensaladas", "Salsas", "Postres", "Bebidas",
                          "Desayunos", "Panes"}) {
        out.push_back(QString::fromUtf8(c));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_shipped_tables SR28_FOODS_CSV OUTPUT_FOLDER\n");
        return 2;
    }
    const auto sr = ReadFoods(QString::fromLocal8Bit(argv[1]));
    if (sr.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    if (!QDir().mkpath(QString::fromLocal8Bit(argv[2])) ||
        !QDir::setCurrent(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot use folder %s\n", argv[2]);
        return 1;
    }
    core::Status st = catalogue::WriteCatalogue(Foods(sr));
    if (st.ok()) st = catalogue::WriteCategories(Categories());
    if (!st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    return 0;
}
