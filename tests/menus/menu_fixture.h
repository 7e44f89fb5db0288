#pragma once

#include <initializer_list>
#include <map>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/table_builders.h"
#include "data/totals.h"
#include "menus/store/menu_rows.h"
#include "platform/xbase/db_server.h"

// The small catalogue the menu tests plan with: a solid food in "g" (360 kcal and 7 g protein
// per 100 g) and a liquid in "ml" (62 kcal, 3.2 g protein and 88 % humidity per 100 ml), both
// of unit weight 1 and edible fraction 1, and a dish in "taza" of 240 g.
namespace menu_fixture {

struct Food {
    int key;
    const char16_t* name;
    const char16_t* unit;
    double unitWeight;
    bool liquid;
    double energy;
    double humidity;
    double protein;
    double price100;
};

inline const Food kFoods[] = {
    {20001, u"Prueba solido", u"g", 1, false, 360, 10, 7, 2.5},
    {20002, u"Prueba liquido", u"ml", 1, true, 62, 88, 3.2, 1.2},
    {20003, u"Prueba platillo", u"taza", 240, false, 150, 70, 4, 0.8},
};

// Appends the foods to the personal table `file`, opened shared (the program may hold it).
inline void AppendFoods(const QString& file) {
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(file).ok());
    for (const Food& f : kFoods) {
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(2, f.key).ok());
        ASSERT_TRUE(t.FieldPut(3, QString::fromUtf16(f.name)).ok());
        ASSERT_TRUE(t.FieldPut(4, f.liquid).ok());
        ASSERT_TRUE(t.FieldPut(6, QString::fromUtf16(f.unit)).ok());
        ASSERT_TRUE(t.FieldPut(7, f.unitWeight).ok());
        ASSERT_TRUE(t.FieldPut(8, 1.0).ok());
        ASSERT_TRUE(t.FieldPut(11, f.energy).ok());
        ASSERT_TRUE(t.FieldPut(12, f.humidity).ok());
        ASSERT_TRUE(t.FieldPut(13, f.protein).ok());
        ASSERT_TRUE(t.FieldPut(79, f.price100).ok());
        ASSERT_TRUE(t.Unlock().ok());
    }
    ASSERT_TRUE(t.Close().ok());
}

// The tables a save needs, made in the current folder: the shipped catalogue (an empty table
// of the personal layout, under the name GBASEINGRED is set to), the personal ingredients
// holding the foods above, `tables`, and the general data with its first record; deleted
// records hidden, as the main window sets them, and the unit lists filled. Call through
// ASSERT_NO_FATAL_FAILURE.
inline void BuildKitchenFolder(std::initializer_list<ProgramTable> tables) {
    xbase::DbServer::SetDeleted(true);
    GBASEINGRED = TableFile(ProgramTable::kTlIngredSA);
    ASSERT_TRUE(
        BuildTable(TableLayoutOf(ProgramTable::kPersonal).renamed(QStringLiteral("TlIngredSA")))
            .ok());
    ASSERT_TRUE(BuildTable(TableLayoutOf(ProgramTable::kPersonal)).ok());
    for (ProgramTable t : tables) ASSERT_TRUE(BuildTable(TableLayoutOf(t)).ok());
    ASSERT_TRUE(BuildTable(TableLayoutOf(ProgramTable::kTalvenoraSA), WriteFirstGeneralData).ok());
    AppendFoods(TableFile(ProgramTable::kPersonal));
    FILLINGREDS();
}

// Rewrites "TlComidas.DBF" with these meal types, numbered by position.
inline void WriteMeals(const QStringList& meals) {
    ASSERT_TRUE(BuildTable(TableLayoutOf(ProgramTable::kComidas)).ok());
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(QStringLiteral("TlComidas.DBF"), xbase::DbServer::Share::kExclusive).ok());
    for (int i = 0; i < meals.size(); ++i) {
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(1, meals[i]).ok());
        ASSERT_TRUE(t.FieldPut(2, 100).ok());
        ASSERT_TRUE(t.FieldPut(3, i + 1).ok());
    }
    ASSERT_TRUE(t.Close().ok());
}

// A dish line of a meal page.
inline grid::Row Line(int number, int key, double quantity, const QString& unit,
                      const QString& base) {
    grid::Row row = BlankMealRow(xbase::Value(0), 0, number);
    row[meal_row::kCveIng - 1] = key;
    row[meal_row::kCantidad - 1] = quantity;
    row[meal_row::kUnidad - 1] = unit;
    row[meal_row::kUnidadb - 1] = base;
    row[meal_row::kPesoUnit - 1] = 1.0;
    row[meal_row::kPorComes - 1] = 1.0;
    return row;
}

// Every file of `folder` with its bytes.
inline std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly)) files[name] = f.readAll();
    }
    return files;
}

}  // namespace menu_fixture
