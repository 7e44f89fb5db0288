#pragma once

// The tables the purchase-list benchmarks build their lists from, in the current folder: a
// catalogue of ingredients, recipes of ten ingredient lines each (with their portions and
// their own ingredient records), and menus of 5 meals x 20 dishes, each dish one portion of
// one recipe.

#include <initializer_list>
#include <utility>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/table_builders.h"
#include "menus/purchase_lists/purchase_list.h"
#include "platform/xbase/db_server.h"

namespace purchase_list_fixture {

constexpr int kMeals = 5;
constexpr int kDishesPerMeal = 20;
constexpr int kDishesPerMenu = kMeals * kDishesPerMeal;
constexpr int kLinesPerRecipe = 10;
constexpr int kFirstRecipe = 40001;

// A temporary folder that is the current folder while it lives.
class FixtureFolder {
public:
    FixtureFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~FixtureFolder() { QDir::setCurrent(m_previous); }
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// 500 diners for each of the kMeals meal types.
inline std::vector<MealDiners> BenchDiners() {
    std::vector<MealDiners> diners;
    for (int meal = 1; meal <= kMeals; ++meal) diners.push_back({QString(), 500, meal});
    return diners;
}

inline bool Put(xbase::DbServer& t,
                std::initializer_list<std::pair<const char16_t*, xbase::Value>> fields) {
    if (!t.Append().ok()) return false;
    for (const auto& [name, value] : fields) {
        if (!t.FieldPut(QString::fromUtf16(name), value).ok()) return false;
    }
    return true;
}

// Builds the empty tables the lists read and write: the shipped catalogue (GBASEINGRED is
// set to it), "Personal.DBF", the recipe tables, the menu details and `extra`.
inline bool BuildTables(std::initializer_list<ProgramTable> extra) {
    GBASEINGRED = QStringLiteral("TlIngredSA.Dbf");
    bool ok =
        BuildTable(TableLayoutOf(ProgramTable::kPersonal).renamed(QStringLiteral("TlIngredSA")))
            .ok();
    for (ProgramTable t : {ProgramTable::kPersonal, ProgramTable::kTlRecetasIng,
                           ProgramTable::kTlRecetasMast, ProgramTable::kMenuDetail}) {
        ok = ok && BuildTable(TableLayoutOf(t)).ok();
    }
    for (ProgramTable t : extra) ok = ok && BuildTable(TableLayoutOf(t)).ok();
    return ok;
}

// `size` ingredients keyed 1 to size in the catalogue, in four units, every third with a
// purchase unit of its own.
inline bool FillCatalogue(int size) {
    xbase::DbServer t;
    if (!t.Open(GBASEINGRED, xbase::DbServer::Share::kExclusive).ok()) return false;
    const char* units[] = {"g", "ml", "pieza", "taza"};
    for (int key = 1; key <= size; ++key) {
        if (!t.Append().ok()) return false;
        const bool ok = t.FieldPut(2, key).ok() &&
                        t.FieldPut(3, QStringLiteral("Ingrediente %1").arg(key)).ok() &&
                        t.FieldPut(6, QString::fromLatin1(units[key % 4])).ok() &&
                        t.FieldPut(7, 50 + key % 40).ok() &&
                        t.FieldPut(77, key % 3 == 0 ? QStringLiteral("bolsa") : QString()).ok() &&
                        t.FieldPut(79, 1.5).ok() && t.FieldPut(80, key % 3 == 0 ? 12 : 0).ok();
        if (!ok) return false;
    }
    return t.Close().ok();
}

// `count` recipes keyed from kFirstRecipe, each of kLinesPerRecipe catalogue ingredients.
inline bool FillRecipes(int count, int catalogueSize) {
    xbase::DbServer masters, lines, personal;
    if (!masters.Open(TableFile(ProgramTable::kTlRecetasMast), xbase::DbServer::Share::kExclusive)
             .ok() ||
        !lines.Open(TableFile(ProgramTable::kTlRecetasIng), xbase::DbServer::Share::kExclusive)
             .ok() ||
        !personal.Open(TableFile(ProgramTable::kPersonal), xbase::DbServer::Share::kExclusive)
             .ok()) {
        return false;
    }
    const char* units[] = {"g", "ml", "pieza", "taza", "Kg"};
    for (int r = 0; r < count; ++r) {
        const int recipe = kFirstRecipe + r;
        if (!Put(masters, {{u"Campo01", recipe}, {u"Campo07", 4 + r % 8}})) return false;
        // The recipe's own ingredient record: key, base unit, grams per portion.
        if (!personal.Append().ok() || !personal.FieldPut(2, recipe).ok() ||
            !personal.FieldPut(6, QStringLiteral("porción")).ok() ||
            !personal.FieldPut(7, 250).ok()) {
            return false;
        }
        for (int l = 0; l < kLinesPerRecipe; ++l) {
            const int key = 1 + (r * 131 + l * 17) % catalogueSize;
            if (!Put(lines, {{u"RIRECETA", recipe},
                             {u"RIPROCESO", 1},
                             {u"RIORDEN", l + 1},
                             {u"RICVEING", key},
                             {u"RICANTIDAD", 100 + l},
                             {u"RIUNIDAD", QString::fromLatin1(units[l % 5])}})) {
                return false;
            }
        }
    }
    return masters.Close().ok() && lines.Close().ok() && personal.Close().ok();
}

// Menus 1 to `count` in "MenuDetail.DBF": menu m serves one portion of each of the recipes
// kFirstRecipe + (m - 1) * kDishesPerMenu onwards, twenty to a meal.
inline bool FillMenus(int count) {
    xbase::DbServer details;
    if (!details.Open(TableFile(ProgramTable::kMenuDetail), xbase::DbServer::Share::kExclusive)
             .ok()) {
        return false;
    }
    for (int menu = 1; menu <= count; ++menu) {
        for (int meal = 1; meal <= kMeals; ++meal) {
            for (int d = 1; d <= kDishesPerMeal; ++d) {
                const int recipe = kFirstRecipe + (menu - 1) * kDishesPerMenu +
                                   (meal - 1) * kDishesPerMeal + d - 1;
                if (!Put(details, {{u"NUMERO", menu},
                                   {u"COMIDA", meal},
                                   {u"ORDEN", d},
                                   {u"CLAVE", recipe},
                                   {u"CANTIDAD", 1},
                                   {u"UNIDAD", QStringLiteral("porción")}})) {
                    return false;
                }
            }
        }
    }
    return details.Close().ok();
}

}  // namespace purchase_list_fixture
