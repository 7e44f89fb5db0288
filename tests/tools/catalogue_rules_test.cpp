// The catalogue tool's rules on small inputs: Spanish grammar and names, unique names, base
// units, exchange groups and the exchange fields written for a food.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "test_support.h"
#include "tools/catalogue/base_units.h"
#include "tools/catalogue/exchange_rules.h"
#include "tools/catalogue/spanish_namer.h"
#include "tools/catalogue/unique_names.h"
#include "tools/catalogue_writer.h"

namespace {

using catalogue::SpanishGrammar;

// Feeds a handful of made-up inputs to the catalogue tool's rule classes and compares the results
// with exact expected texts and numbers. SmallDictionary(), Parts() and Food() build the inputs,
// so no SR28 data is needed. The unit and group rules come from tables the tests write into a
// temporary folder, and Load() has to succeed before a choice means anything. The last test goes
// through a real table: it writes two foods, opens the result and reads the fields back.
TEST(SpanishGrammar, MakesPluralsAndFeminines) {
    struct Case {
        const char* word;
        const char* plural;
        const char* feminine;
    };
    const Case cases[] = {
        {"cocido", "cocidos", "cocida"},   {"integral", "integrales", "integral"},
        {"verde", "verdes", "verde"},      {"francés", "franceses", "francesa"},
        {"limón", "limones", "limón"},     {"nuez", "nueces", "nuez"},
        {"ajonjolí", "ajonjolís", "ajonjolí"},
    };
    for (const Case& c : cases) {
        // The words cover endings that behave differently: "nuez" turns its z into c, "francés"
        // loses its accent in both forms, and "limón" loses it in the plural only.
        const QString w = QString::fromUtf8(c.word);
        EXPECT_EQ(SpanishGrammar::PluralWord(w), QString::fromUtf8(c.plural)) << c.word;
        EXPECT_EQ(SpanishGrammar::FeminineWord(w), QString::fromUtf8(c.feminine)) << c.word;
    }
    // Agree() takes the text, then feminine, then plural. What follows a preposition, an adverb in
    // -mente and "extra" stay as they are, while two adjectives in a row both change.
    EXPECT_EQ(SpanishGrammar::Agree(QStringLiteral("bajo en grasa"), true, true),
              QStringLiteral("bajas en grasa"));
    EXPECT_EQ(SpanishGrammar::Agree(QStringLiteral("ligeramente salado"), true, true),
              QStringLiteral("ligeramente saladas"));
    EXPECT_EQ(SpanishGrammar::Agree(QStringLiteral("extra magro"), true, false),
              QStringLiteral("extra magra"));
    EXPECT_EQ(SpanishGrammar::Agree(QStringLiteral("condensado azucarado"), true, false),
              QStringLiteral("condensada azucarada"));
    EXPECT_EQ(SpanishGrammar::Agree(QStringLiteral("preparado comercialmente"), false, true),
              QStringLiteral("preparados comercialmente"));
}

// Each row holds the English term, the Spanish one, the kind with its flags, and the modifier used
// when the noun stands before another. A noun without a modifier gets "de " in front: "soy yogurt"
// gives "yogur de soya".
catalogue::TermDictionary SmallDictionary() {
    catalogue::TermDictionary d;
    const char* const rows[][4] = {
        {"chicken", "pollo", "m", ""},         {"broilers or fryers", "de engorda", "x", ""},
        {"breast", "pechuga", "f", ""},        {"meat only", "sólo carne", "x", ""},
        {"cooked", "cocido", "a~", ""},        {"roasted", "asado", "a", ""},
        {"butter", "mantequilla", "f", ""},    {"salted", "salado", "a", ""},
        {"flour", "harina", "f", ""},          {"wheat", "trigo", "m", ""},
        {"whole", "entero", "a", ""},          {"whole wheat", "trigo integral", "m", ""},
        {"beef", "res", "f", "de res"},        {"broth", "caldo", "m", ""},
        {"with", "con", "p", ""},              {"salt", "sal", "f", ""},
        {"added", "añadido", "a", ""},         {"beverages", "bebida", "f*", ""},
        {"coffee", "café", "m", ""},           {"brewed", "preparado", "a", ""},
        {"apple", "manzana", "f", ""},         {"raw", "crudo", "a", ""},
        {"soy", "soya", "f", ""},              {"yogurt", "yogur", "m", ""},
        {"red", "rojo", "a", ""},             {"and", "y", "p", ""},
        {"fish", "pescado", "m*^", ""},       {"tilapia", "tilapia", "f", ""},
        {"carbonated", "gaseoso", "a", ""},   {"cola", "refresco de cola", "m", ""},
    };
    for (const auto& r : rows) {
        EXPECT_TRUE(d.Add(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]),
                          QString::fromUtf8(r[2]), QString::fromUtf8(r[3]))
                        .ok());
    }
    return d;
}

TEST(SpanishNamer, TranslatesPartsPhraseFirstThenWordByWord) {
    // The namer keeps a reference to the dictionary, so d has to outlive it.
    const catalogue::TermDictionary d = SmallDictionary();
    catalogue::SpanishNamer namer(d);
    struct Case {
        const char* english;
        const char* spanish;
    };
    // Gender comes from the first part that names a food: "cooked" after "breast" stays "cocido"
    // because chicken is masculine. "whole wheat" is tried as a phrase before its single words. A
    // second part joins without a comma when it is an adjective or starts with a link such as
    // "de"; "trigo integral" is a noun, so its comma stays. In "Red and White" the brand in front
    // keeps both words and the "and" between them, although "red" has an entry.
    const Case cases[] = {
        {"Chicken, broilers or fryers, breast, meat only, cooked, roasted",
         "Pollo de engorda, pechuga, sólo carne, cocido, asado"},
        {"Butter, salted", "Mantequilla salada"},
        {"Flour, whole wheat", "Harina, trigo integral"},
        {"whole wheat flour", "Harina de trigo integral"},
        {"Beef broth, with added salt", "Caldo de res con sal añadida"},
        // A heading does not set the gender; the food after it does.
        {"Beverages, coffee, brewed", "Bebida, café, preparado"},
        {"Beverages, carbonated, cola", "Bebida gaseosa, refresco de cola"},
        // "Fish" gives way to the fish it names.
        {"Fish, tilapia, raw", "Tilapia cruda"},
        // A plural the dictionary has in the singular; brands stay as written.
        {"Apples, raw", "Manzanas crudas"},
        {"SILK Vanilla soy yogurt", "Yogur de soya SILK Vanilla"},
        {"CAMPBELL'S Red and White, chicken", "CAMPBELL'S Red and White, pollo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(namer.Translate(QString::fromUtf8(c.english)).Full(),
                  QString::fromUtf8(c.spanish))
            << c.english;
    }
    // The words so far have entries or belong to brands, so nothing may be missing yet. This has
    // to run before the unknown word below is translated.
    for (const auto& [word, count] : namer.Missing()) ADD_FAILURE() << qPrintable(word);
    (void)namer.Translate(QStringLiteral("Chicken, smothered"));
    EXPECT_EQ(namer.Missing().count(QStringLiteral("smothered")), 1u);
}

// `droppable` is the index, from 0, of the part to mark as droppable; the default -1 matches none.
catalogue::TranslatedName Parts(std::initializer_list<const char*> texts, int droppable = -1) {
    catalogue::TranslatedName n;
    int i = 0;
    for (const char* t : texts) {
        catalogue::NamePart p;
        p.text = QString::fromUtf8(t);
        p.droppable = i++ == droppable;
        n.parts.push_back(p);
    }
    return n;
}

TEST(UniqueNames, FitsTheWidthAndKeepsThePartsThatTellFoodsApart) {
    // At a width of 30 the first name (36 characters) fits once its droppable part is gone (18).
    // The "choice" and "select" names are 46 long; their first three parts would fit at 26 but
    // make them equal, so the last part has to stay.
    catalogue::UniqueNames unique(30);
    const QStringList names = unique.Choose({
        Parts({"Res", "pierna", "todos los grados", "asada"}, 2),
        Parts({"Res", "pierna", "magra y grasa", "grasa 3 mm", "choice"}),
        Parts({"Res", "pierna", "magra y grasa", "grasa 3 mm", "select"}),
        Parts({"Queso", "cheddar"}),
        Parts({"Queso", "cheddar"}),
    });
    EXPECT_EQ(names, QStringList({QStringLiteral("Res, pierna, asada"),
                                  QStringLiteral("Res, pierna, choice"),
                                  QStringLiteral("Res, pierna, select"),
                                  QStringLiteral("Queso, cheddar"),
                                  QStringLiteral("Queso, cheddar (2)")}));
    EXPECT_EQ(unique.numbered(), 1);

    // A brand alone names no food: the part after it stays, cut if it must be.
    catalogue::TranslatedName brand = Parts({"KEEBLER", "galletas de coco tostadas y azucaradas"});
    // The whole name is 47 characters. "KEEBLER, galletas de coco" is 25 and one more word would
    // make 34, so the cut falls between words.
    brand.parts[0].brand = true;
    EXPECT_EQ(catalogue::UniqueNames(30).Choose({brand}),
              QStringList{QStringLiteral("KEEBLER, galletas de coco")});
}

// Holds just the cells a case needs; the expected results count on ValueOr0() giving 0 for the
// others.
catalogue::SrFood Food(const char* group, const char* desc,
                       std::initializer_list<std::pair<const char*, const char*>> cells) {
    catalogue::SrFood f;
    f.group = QString::fromLatin1(group);
    f.longDesc = QString::fromUtf8(desc);
    for (const auto& [column, value] : cells) {
        f.cells[QString::fromLatin1(column)] = QString::fromLatin1(value);
    }
    return f;
}

TEST(BaseUnits, PicksTheMostNaturalHouseholdMeasure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("units.tsv"));
    testing_support::WriteFileBytes(
        path, "medium\tpieza\nlarge\tpieza\ncup\ttaza\ntbsp\tcucharada\ntsp\tcucharadita\n");
    catalogue::BaseUnits units;
    ASSERT_TRUE(units.Load(path, UnitList()).ok());
    using M = catalogue::SrMeasure;
    // Water of 85 does not make a liquid here, as the name holds no drink word. "pieza" ranks
    // before "taza"; the large apple sets 223 first, the medium one cannot beat an equal rank, and
    // the second pass over the measures then puts 182 in its place.
    const auto apple = Food("0900", "Apples, raw", {{"WATER_255", "85"}});
    const auto pick = units.Choose(apple, {M{1, 1, QStringLiteral("cup, sliced"), 109},
                                           M{2, 1, QStringLiteral("large (3-1/4\" dia)"), 223},
                                           M{3, 1, QStringLiteral("medium (3\" dia)"), 182}});
    EXPECT_EQ(pick.unit, QStringLiteral("pieza"));
    EXPECT_EQ(pick.grams, 182);
    // Fat of 40 or more puts the spoon before the cup, so the tablespoon wins although the cup is
    // listed first.
    const auto butter = Food("0100", "Butter, salted", {{"FAT_204", "81"}});
    EXPECT_EQ(units.Choose(butter, {M{1, 1, QStringLiteral("cup"), 227},
                                    M{2, 1, QStringLiteral("tbsp"), 14.2}})
                  .unit,
              QStringLiteral("cucharada"));
    const auto rice = Food("2000", "Rice, raw", {{"WATER_255", "12"}});
    // The weight is that of half a cup, so one cup is 92.5 / 0.5 = 185.
    const auto half = units.Choose(rice, {M{1, 0.5, QStringLiteral("cup"), 92.5}});
    EXPECT_EQ(half.unit, QStringLiteral("taza"));
    EXPECT_EQ(half.grams, 185);
    const auto water = Food("1400", "Beverages, water, tap", {{"WATER_255", "99.9"}});
    const auto ml = units.Choose(water, {M{1, 1, QStringLiteral("fl oz"), 29.6}});
    EXPECT_EQ(ml.unit, QStringLiteral("ml"));
    EXPECT_EQ(ml.grams, 1);
    EXPECT_TRUE(ml.liquid);
    EXPECT_EQ(units.Choose(rice, {}).unit, QStringLiteral("g"));
}

TEST(ExchangeRules, GroupFromRulesThenComposition) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.tsv"));
    testing_support::WriteFileBytes(path, "0900\tAvocados\tGrasas\n0900\t*\tFrutas\n"
                                          "1100\t~potato\tCereal\n1900\t*\tauto\n");
    catalogue::ExchangeRules rules;
    ASSERT_TRUE(rules.Load(path, FoodGroupList()).ok());
    struct Case {
        catalogue::SrFood food;
        const char* group;
    };
    // Group 1400 has no rule and 1900 says "auto", so both go by composition. Candy has sugars of
    // 80 against a limit of 0.6 * 97 = 58.2. Jerky gets 4 * 45 = 180 from protein, 9 * 10 = 90
    // from fat and 4 * 3 = 12 from carbohydrate: 180 of 282 is about 64 %, over the 35 % for
    // "Carne", while fat stays under its 60 %.
    const Case cases[] = {
        {Food("0900", "Avocados, raw", {}), "Grasas"},
        {Food("0900", "Avocado-like fruit", {}), "Frutas"},
        {Food("1100", "Soup, potato, dry", {}), "Cereal"},
        {Food("1400", "Beer, regular", {{"ALC_221", "3.9"}, {"ENERC_KCAL_208", "43"}}),
         "Etanol"},
        {Food("1900", "Water", {{"ENERC_KCAL_208", "0"}}), "Libre"},
        {Food("1900", "Candy", {{"ENERC_KCAL_208", "390"}, {"CHOCDF_205", "97"},
                                {"SUGAR_269", "80"}}),
         "Azúcares"},
        {Food("1900", "Oil", {{"ENERC_KCAL_208", "884"}, {"FAT_204", "100"}}), "Grasas"},
        {Food("1900", "Jerky", {{"ENERC_KCAL_208", "282"}, {"PROCNT_203", "45"},
                                {"FAT_204", "10"}, {"CHOCDF_205", "3"}}),
         "Carne"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules.GroupOf(c.food), QString::fromUtf8(c.group)) << qPrintable(c.food.longDesc);
    }
}

// Fields 46 to 61 as the catalogue window computes them from the group.
TEST(CatalogueWriter, ExchangeFieldsFollowTheGroup) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    catalogue::Food cereal;
    cereal.key = 1;
    cereal.name = QStringLiteral("Cereal de prueba");
    cereal.group = QStringLiteral("Cereal");
    cereal.unit = QStringLiteral("g");
    cereal.unitWeight = 1;
    cereal.nutrients[8] = 30.0;  // carbohydrates, field 19
    catalogue::Food libre = cereal;
    libre.key = 2;
    libre.name = QStringLiteral("Libre de prueba");
    libre.group = QStringLiteral("Libre");
    QStringList misfits;
    ASSERT_TRUE(catalogue::WriteCatalogue({cereal, libre}, &misfits).ok());
    // Goes back before the temporary folder is deleted, or the process would be left in a folder
    // that no longer exists.
    QDir::setCurrent(previous);
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(dir.filePath(TableFile(ProgramTable::kTlIngredSA)),
                       xbase::DbServer::Share::kShared, true)
                    .ok());
    ASSERT_TRUE(t.SetOrder(QString()).ok());
    ASSERT_TRUE(t.GoTop());
    // The text comes back at the field's full width, so the expected value is padded to 25. The 19
    // is the number of the carbohydrate field.
    EXPECT_EQ(t.FieldGet(46).string(), QStringLiteral(" 19").leftJustified(25));
    EXPECT_EQ(t.FieldGet(47).number(), 30);
    // With the 30 of field 47, this 15 gives 30 / 15 = 2, the value expected in fields 49 and 53.
    EXPECT_EQ(t.FieldGet(48).number(), 15);
    EXPECT_EQ(t.FieldGet(49).number(), 2);
    EXPECT_EQ(t.FieldGet(53).number(), 2);
    EXPECT_EQ(t.FieldGet(52).number(), 0);
    ASSERT_TRUE(t.Skip());
    EXPECT_EQ(t.FieldGet(46).string(), QStringLiteral("  0").leftJustified(25));
    // This food still has 30 of carbohydrate, copied from the cereal, but in "Libre" it must count
    // for no exchanges.
    for (int field = 47; field <= 61; ++field) EXPECT_EQ(t.FieldGet(field).number(), 0) << field;
    EXPECT_TRUE(misfits.isEmpty());
    EXPECT_EQ(t.OrderCount(), 2);
}

}  // namespace
