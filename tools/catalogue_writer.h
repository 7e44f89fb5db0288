#pragma once

// Writing the tables that ship with the program: the ingredient catalogue "TlIngredSA.Dbf"
// with its bag, and the recipe categories "RecCateg.Dbf". Header-only so that every program
// in tools/ can use it (the full USDA catalogue tool uses the same writer).

#include <array>
#include <map>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "data/fixed_lists.h"
#include "data/schema.h"
#include "data/table_builders.h"
#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

namespace catalogue {

// Nutrients per 100 g of edible weight, in block order (energy to ethanol); nullopt where the
// source has no value (written as blank, which reads as 0).
using Nutrients = std::array<std::optional<double>, kNutrientCount>;

struct Food {
    int key = 0;          // below 20000
    QString name;         // Spanish name, up to 70 characters
    QString unit;         // base unit, one of the household measures
    double unitWeight = 0;  // grams of one base unit
    double edible = 1;      // edible fraction 0..1
    bool liquid = false;
    QString group;        // food group of the exchange system
    QString source;       // institution (field 1)
    QString reference;    // source's own code (field 65)
    QString english;      // source's description (field 66)
    Nutrients nutrients{};
};

inline core::Status Put(xbase::DbServer& t, int field, const xbase::Value& v) {
    const core::Status st = t.FieldPut(field, v);
    return st.ok() ? st : st.WithContext(QStringLiteral("campo %1").arg(field));
}

// Fields 45 to 61: the food's group, its defining nutrient and its exchanges per 100 g.
inline core::Status PutExchanges(xbase::DbServer& t, const Food& food) {
    core::Status st = Put(t, 45, food.group);
    if (!st.ok()) return st;
    for (const ExchangeGroup& g : ExchangeGroupList()) {
        if (g.name != food.group || g.grams == 0) continue;
        const int nutrientPos = g.nutrientField - 11;  // block position of that field
        const double amount = food.nutrients[size_t(nutrientPos)].value_or(0.0);
        const double exchanges = amount / g.grams;
        for (const core::Status& s :
             {Put(t, 46, QStringLiteral("%1").arg(g.nutrientField, 3)), Put(t, 47, amount),
              Put(t, 48, g.grams), Put(t, 49, exchanges), Put(t, g.exchangeField, exchanges)}) {
            if (!s.ok()) return s;
        }
    }
    return core::Status::Ok();
}

inline core::Status PutFood(xbase::DbServer& t, const Food& food) {
    const double gross = food.unitWeight;
    for (const core::Status& st :
         {Put(t, 1, food.source), Put(t, 2, food.key), Put(t, 3, food.name),
          Put(t, 4, food.liquid), Put(t, 5, 1), Put(t, 6, food.unit), Put(t, 7, food.unitWeight),
          Put(t, 8, food.edible), Put(t, 9, gross), Put(t, 10, gross * food.edible),
          Put(t, 64, QStringLiteral("SR28")), Put(t, 65, food.reference),
          Put(t, 66, food.english)}) {
        if (!st.ok()) return st;
    }
    for (int i = 0; i < kNutrientCount; ++i) {
        if (!food.nutrients[size_t(i)]) continue;
        const core::Status st = Put(t, 11 + i, *food.nutrients[size_t(i)]);
        if (!st.ok()) return st;
    }
    return PutExchanges(t, food);
}

// Renames the file `name` to exactly that spelling when the engine wrote another case.
inline core::Status FixSpelling(const QString& folder, const QString& name) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && entry != name) {
            if (!QFile::rename(dir.filePath(entry), dir.filePath(name))) {
                return core::Status::IoError(QStringLiteral("cannot rename %1").arg(entry));
            }
        }
    }
    return core::Status::Ok();
}

// Writes "TlIngredSA.Dbf" and "TlIngredSA.CDX" into the current folder, replacing them.
inline core::Status WriteCatalogue(const std::vector<Food>& foods) {
    const TableLayout& layout = TableLayoutOf(ProgramTable::kTlIngredSA);
    core::Status st = BuildTable(layout, [&foods](xbase::DbServer& t) {
        for (const Food& food : foods) {
            core::Status s = t.Append();
            if (s.ok()) s = PutFood(t, food);
            if (!s.ok()) return s.WithContext(food.name);
        }
        return t.Commit();
    });
    if (st.ok()) st = FixSpelling(QDir::currentPath(), CatalogueFile());
    if (st.ok()) st = FixSpelling(QDir::currentPath(), CatalogueIndexFile());
    return st;
}

// Writes "RecCateg.Dbf" into the current folder: categories numbered from 1 in list order,
// field 3 holding the number as text of width 2 as the category window writes it.
inline core::Status WriteCategories(const QStringList& names) {
    const TableLayout& layout = TableLayoutOf(ProgramTable::kRecCateg);
    core::Status st = BuildTable(layout, [&names](xbase::DbServer& t) {
        for (int i = 0; i < names.size(); ++i) {
            for (const core::Status& s : {t.Append(), t.FieldPut(1, i + 1),
                                          t.FieldPut(2, names[i]),
                                          t.FieldPut(3, QStringLiteral("%1").arg(i + 1, 2))}) {
                if (!s.ok()) return s;
            }
        }
        return t.Commit();
    });
    if (st.ok()) st = FixSpelling(QDir::currentPath(), CategoriesFile());
    return st;
}

}  // namespace catalogue
