#include "data/fixed_lists.h"

#include <initializer_list>

namespace {

QStringList FromUtf8(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out.push_back(QString::fromUtf8(t));
    return out;
}

}  // namespace

QStringList UnitList() {
    return FromUtf8({"copa", "cucharada", "cucharadita", "diente", "g", "Kg", "litro", "ml",
                     "lata", "pieza", "paquete", "porción", "rebanada", "taza", "onza", "pizca",
                     "manojo", "ración", "rama", "sobre", "vaso"});
}

QStringList FoodGroupList() {
    return FromUtf8({"Azúcares", "Carne", "Cereal", "Etanol", "Frutas", "Grasas", "Leche",
                     "Leguminosas", "Libre", "Verduras"});
}

QList<ExchangeGroup> ExchangeGroupList() {
    // Nutrient fields: 19 carbohydrates, 13 protein, 14 total lipids, 44 ethanol.
    struct Raw {
        int grams;
        int nutrient;
        int exchange;
    };
    static constexpr Raw kRows[] = {{10, 19, 50}, {7, 13, 52}, {15, 19, 53}, {20, 44, 54},
                                    {15, 19, 55}, {5, 14, 56}, {9, 13, 58},  {8, 13, 60},
                                    {0, 0, 0},    {4, 19, 61}};
    const QStringList names = FoodGroupList();
    QList<ExchangeGroup> out;
    for (int i = 0; i < names.size(); ++i) {
        out.push_back(ExchangeGroup{names[i], kRows[i].grams, kRows[i].nutrient,
                                    kRows[i].exchange});
    }
    return out;
}

QStringList NutrientGridCaptions() {
    // "|" marks the line breaks; the grid shows a caption with CR LF on several lines.
    const QStringList raw = FromUtf8({
        "Número", "Nombre", "Energía|Kcal", "% Proteína", "% Lípidos|Totales",
        "% A.Grasos|Saturados", "% A.Grasos|Monoinsat", "% A.Grasos|Polinsat",
        "% Hidratos|Carbono", "Equivalentes|Azúcar", "Equivalentes|Carne",
        "Equivalentes|Cereal", "Equivalentes|Etanol", "Equivalentes|Frutas",
        "Equivalentes|Grasas", "Equivalentes|Leche", "Equivalentes|Leguminosas",
        "Equivalentes|Verduras", "Proteínas|(g)", "Lípidos|Totales|(g)",
        "A.Grasos|Saturados|(g)", "A.Grasos|Monoinsa-|turados (g)",
        "A.Grasos|Polinsa-|turados (g)", "Colesterol|(mg)", "Hidratos|de Carbono|(g)",
        "Azúcar|(g)", "Fibra|(g)", "Líquidos|(ml)", "Vitamina A|Retinol-mcg",
        "Vitamina B1|Tiamina (mg)", "Vitamina B2|Riboflavina|(mg)",
        "Vitamina B6|Piridoxina|(mg)", "Vitamina B12|Cobalamina|(mcg)",
        "Vitamina C|A.Ascórbico|(mg)", "Acido|Fólico|(mcg)", "Acido|Pantoténico|(mg)",
        "Niacina|(mg)", "Vitamina E|(mg)", "Calcio|(mg)", "Hierro|(mg)", "Potasio|(mg)",
        "Magnesio|(mg)", "Sodio|(mg)", "Fósforo|(mg)", "Selenio|(mcg)", "Zinc|(mg)",
        "Etanol|(g)",
    });
    QStringList out;
    for (const QString& caption : raw) {
        QString c = caption;
        out.push_back(c.replace(QLatin1Char('|'), QStringLiteral("\r\n")));
    }
    return out;
}

QList<int> NutrientGridWidths() {
    QList<int> widths(NutrientGridCaptions().size(), 85);
    widths[0] = 30;
    widths[1] = 170;
    return widths;
}
