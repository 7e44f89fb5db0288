/*
 * Builds the fixed lists anew at each call from literals in the code. Two of them depend on
 * others: the exchange rows are matched to the food group names by position, and the widths take
 * their number from the captions. A change in the order or length of one list must therefore be
 * carried to its partner.
 */
#include "data/fixed_lists.h"

#include <initializer_list>

#include "data/schema_fields.h"

namespace {

// The literals must reach this point as UTF-8 bytes, or accented entries such as "porción" would
// be decoded wrongly.
QStringList FromUtf8(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out.push_back(QString::fromUtf8(t));
    return out;
}

}  // namespace

QStringList UnitList() {
    // "Kg" keeps its capital in the list; LineNetGrams() lower-cases units before comparing, so it
    // still matches "kg" there.
    return FromUtf8({"copa", "cucharada", "cucharadita", "diente", "g", "Kg", "litro", "ml",
                     "lata", "pieza", "paquete", "porción", "rebanada", "taza", "onza", "pizca",
                     "manojo", "ración", "rama", "sobre", "vaso"});
}

QStringList FoodGroupList() {
    return FromUtf8({"Azúcares", "Carne", "Cereal", "Etanol", "Frutas", "Grasas", "Leche",
                     "Leguminosas", "Libre", "Verduras"});
}

QList<ExchangeGroup> ExchangeGroupList() {
    // Each group by the block positions of its defining nutrient and of its exchange count;
    // "Libre" has neither.
    namespace b = block_position;
    struct Raw {
        int grams;
        int nutrient;
        int exchange;
    };
    // There must be one row for each name of FoodGroupList(), in the same order, because the loop
    // below indexes this array by the name's position.
    static constexpr Raw kRows[] = {{10, b::kHCarb, b::kEAzucares},
                                    {7, b::kProteina, b::kECarne},
                                    {15, b::kHCarb, b::kECereal},
                                    {20, b::kEtanol, b::kEEtanol},
                                    {15, b::kHCarb, b::kEFrutas},
                                    {5, b::kLipidos, b::kEGrasas},
                                    {9, b::kProteina, b::kELeche},
                                    {8, b::kProteina, b::kELegum},
                                    {0, 0, 0},
                                    {4, b::kHCarb, b::kEVerduras}};
    // Turns a position within the nutrient block into a field position of the ingredient record. 0
    // means no field and is passed through unconverted, which keeps "Libre" at 0.
    auto field = [](int blockPosition) {
        return blockPosition == 0 ? 0 : ingredient_field::kBlock.Position(blockPosition);
    };
    const QStringList names = FoodGroupList();
    QList<ExchangeGroup> out;
    for (int i = 0; i < names.size(); ++i) {
        // For i = 1, "Carne" is joined to the second row: 7 grams, the protein field and the field
        // of the meat exchanges.
        out.push_back(ExchangeGroup{names[i], kRows[i].grams, field(kRows[i].nutrient),
                                    field(kRows[i].exchange)});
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
        // replace() changes the string it is called on, so it works on a copy; "Energía|Kcal"
        // comes out as two lines.
        QString c = caption;
        out.push_back(c.replace(QLatin1Char('|'), QStringLiteral("\r\n")));
    }
    return out;
}

QList<int> NutrientGridWidths() {
    // Sized from the captions so that an added column gets the common width without a change here;
    // the two assignments below rely on at least two captions.
    QList<int> widths(NutrientGridCaptions().size(), 85);
    widths[0] = 30;
    widths[1] = 170;
    return widths;
}
