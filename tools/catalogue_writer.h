#pragma once

// Writing the tables that ship with the program: the ingredient catalogue "TlIngredSA.Dbf"
// with its bag, and the recipe categories "RecCateg.Dbf". Header-only so that every program
// in tools/ can use it (the full USDA catalogue tool uses the same writer).

#include <array>
#include <cmath>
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

// Fields 45 to 61 as the catalogue window computes them from the group: 46 the defining
// nutrient's field number as text of width 3 ("  0" for a group without one), 47 its amount
// per 100 g, 48 the grams per exchange, 49 and the group's own exchange field the exchanges
// per 100 g rounded to 2 decimals; the other exchange fields 0.
inline core::Status PutExchanges(xbase::DbServer& t, const Food& food) {
    core::Status st = Put(t, 45, food.group);
    for (int field = 47; field <= 61 && st.ok(); ++field) st = Put(t, field, 0);
    for (const ExchangeGroup& g : ExchangeGroupList()) {
        if (!st.ok() || g.name != food.group) continue;
        st = Put(t, 46, QStringLiteral("%1").arg(g.nutrientField, 3));
        if (!st.ok() || g.nutrientField == 0) continue;
        const int nutrientPos = g.nutrientField - 11;  // block position of that field
        const double amount = food.nutrients[size_t(nutrientPos)].value_or(0.0);
        const double exchanges = std::round(amount / g.grams * 100.0) / 100.0;
        for (const core::Status& s :
             {Put(t, 47, amount), Put(t, 48, g.grams), Put(t, 49, exchanges),
              Put(t, g.exchangeField, exchanges)}) {
            if (!s.ok()) return s;
        }
    }
    return st;
}

// Writes `food` into the current record. With `misfits`, a number that does not fit its
// field is listed there ("field 33, 1234.5: name") and the field stays blank; without, it
// ends the write.
inline core::Status PutFood(xbase::DbServer& t, const Food& food, QStringList* misfits = nullptr) {
    auto put = [&](int field, const xbase::Value& v) {
        const core::Status st = Put(t, field, v);
        if (st.ok() || misfits == nullptr || !st.IsOutOfRange()) return st;
        misfits->push_back(
            QStringLiteral("field %1, %2: %3").arg(field).arg(v.number()).arg(food.name));
        return core::Status::Ok();
    };
    const double gross = food.unitWeight;
    for (const core::Status& st :
         {put(1, food.source), put(2, food.key), put(3, food.name), put(4, food.liquid),
          put(5, 1), put(6, food.unit), put(7, food.unitWeight), put(8, food.edible),
          put(9, gross), put(10, gross * food.edible), put(64, QStringLiteral("SR28")),
          put(65, food.reference), put(66, food.english)}) {
        if (!st.ok()) return st;
    }
    for (int i = 0; i < kNutrientCount; ++i) {
        if (!food.nutrients[size_t(i)]) continue;
        const core::Status st = put(11 + i, *food.nutrients[size_t(i)]);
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

// Writes "TlIngredSA.Dbf" and "TlIngredSA.CDX" into the current folder, replacing them:
// the records in the order of `foods`, then the tags of the catalogue layout built over
// them. `misfits` as for PutFood.
inline core::Status WriteCatalogue(const std::vector<Food>& foods,
                                   QStringList* misfits = nullptr) {
    const TableLayout& layout = TableLayoutOf(ProgramTable::kTlIngredSA);
    xbase::FieldList fields;
    for (const FieldDef& f : layout.fields) {
        fields.push_back(xbase::FieldSpec{f.name, f.type, f.width, f.decimals});
    }
    // An absolute path: the engine compares the new file's path with the folder's entries.
    core::Status st =
        xbase::DbServer::Create(QDir::current().absoluteFilePath(layout.fileName), fields);
    if (!st.ok()) return st;
    xbase::DbServer t;
    st = t.Open(layout.fileName, xbase::DbServer::Share::kExclusive, false, layout.alias);
    for (size_t i = 0; st.ok() && i < foods.size(); ++i) {
        st = t.Append();
        if (st.ok()) st = PutFood(t, foods[i], misfits);
        if (!st.ok()) st = st.WithContext(foods[i].name);
    }
    if (st.ok()) st = t.Commit();
    for (const TagDef& tag : layout.tags) {
        if (st.ok()) st = t.CreateOrder(tag.name, tag.key);
    }
    const core::Status closed = t.Close();
    if (st.ok()) st = closed;
    if (st.ok()) st = FixSpelling(QDir::currentPath(), TableFile(ProgramTable::kTlIngredSA));
    if (st.ok()) st = FixSpelling(QDir::currentPath(), IndexFile(ProgramTable::kTlIngredSA));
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
    if (st.ok()) st = FixSpelling(QDir::currentPath(), TableFile(ProgramTable::kRecCateg));
    return st;
}

}  // namespace catalogue
