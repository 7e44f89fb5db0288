#pragma once

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "data/schema.h"
#include "data/table_builders.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "data/lock_rule.h"

// A data folder made current with the tables a price save touches, empty, and helpers that
// put ingredients, recipes and their lines into them the way the recipe window stores them.
class PurchasingTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        for (ProgramTable t :
             {ProgramTable::kPrecios, ProgramTable::kTlRecetasIng, ProgramTable::kTlRecetasMast,
              ProgramTable::kPersonal, ProgramTable::kTlIngredSA}) {
            ASSERT_TRUE(BuildTable(TableLayoutOf(t)).ok());
        }
        m_savedPause = SetLockPause([](int) {});
    }
    void TearDown() override {
        SetLockPause(m_savedPause);
        QDir::setCurrent(m_previous);
    }

    static QString Catalogue() { return QStringLiteral("TlIngredSA.Dbf"); }
    static QString Personal() { return QStringLiteral("Personal.DBF"); }
    static QString Masters() { return QStringLiteral("TlRecetasMast.DBF"); }
    static QString Lines() { return QStringLiteral("TlRecetasIng.DBF"); }
    static QString Prices() { return QStringLiteral("Precios.DBF"); }

    // An ingredient record: key, name, base unit, unit weight, edible fraction, price per 100 g.
    static void AddIngredient(const QString& file, double key, const QString& name,
                              double per100 = 0, const QString& unit = QStringLiteral("g"),
                              double unitWeight = 1, double edible = 1, double cost = 0) {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(file).ok());
        ASSERT_TRUE(t.Append().ok());
        const std::pair<int, xbase::Value> fields[] = {
            {2, key}, {3, name}, {6, unit}, {7, unitWeight}, {8, edible}, {76, cost}, {79, per100},
        };
        for (const auto& [pos, v] : fields) ASSERT_TRUE(t.FieldPut(pos, v).ok()) << pos;
        ASSERT_TRUE(t.Close().ok());
    }

    // A saved recipe: its master record and its record in "Personal.DBF".
    static void AddRecipe(double number, const QString& name, double portions,
                          double gramsPerPortion, double cost) {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(Masters()).ok());
        ASSERT_TRUE(t.Append().ok());
        const std::pair<const char16_t*, xbase::Value> fields[] = {
            {u"Campo01", number},          {u"Campo03", name}, {u"Campo07", portions},
            {u"Campo71", gramsPerPortion}, {u"Campo72", cost},
        };
        for (const auto& [f, v] : fields) ASSERT_TRUE(t.FieldPut(QStringView(f), v).ok());
        ASSERT_TRUE(t.Close().ok());
        const double per100 = gramsPerPortion > 0 ? cost * 100 / gramsPerPortion : 0;
        AddIngredient(Personal(), number, name, per100, QStringLiteral(u"porción"), gramsPerPortion,
                      1, cost);
    }

    // A line of `recipe` that uses `component` with `net` grams in the whole recipe, keyed in
    // grams as the recipe window stores it.
    static void AddLine(double recipe, double component, double net) {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(Lines()).ok());
        ASSERT_TRUE(t.Append().ok());
        const std::pair<const char16_t*, xbase::Value> fields[] = {
            {u"RIRECETA", recipe}, {u"RICVEING", component},      {u"RICANTIDAD", net},
            {u"RIUNIDAD", QStringLiteral("g")}, {u"UNIDADB", QStringLiteral("g")},
            {u"PesoUnit", 1.0},    {u"PorComes", 1.0},            {u"PesoNeto", net},
        };
        for (const auto& [f, v] : fields) ASSERT_TRUE(t.FieldPut(QStringView(f), v).ok());
        ASSERT_TRUE(t.Close().ok());
    }

    // Field `field` of the record whose numeric key field `keyField` equals `key`.
    static xbase::Value Field(const QString& file, const char16_t* keyField, double key,
                              const xbase::Value& field) {
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(file, xbase::DbServer::Share::kShared, true).ok());
        (void)t.SetOrder(0);
        for (bool ok = t.GoTop(); ok && !t.Eof(); ok = t.Skip()) {
            if (t.FieldGet(QStringView(keyField)).number() == key) {
                return field.isString() ? t.FieldGet(field.string())
                                        : t.FieldGet(int(field.number()));
            }
        }
        ADD_FAILURE() << "no record " << key << " in " << file.toStdString();
        return {};
    }
    static double MasterCost(double recipe) {
        return Field(Masters(), u"Campo01", recipe, QStringLiteral("Campo72")).number();
    }
    static double PersonalField(double key, int pos) {
        return Field(Personal(), u"Campo02", key, pos).number();
    }

    notify::RecordingNotifier m_notifier;

private:
    QTemporaryDir m_dir;
    QString m_previous;
    LockPause m_savedPause;
};
