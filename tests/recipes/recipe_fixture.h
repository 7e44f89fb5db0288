#pragma once

#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>

#include "data/lookup_lists.h"
#include "data/schema.h"
#include "platform/gui/data_window.h"
#include "platform/xbase/db_server.h"
#include "recipes/precetas.h"
#include "shell/datos_grales.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"

// A started program with a few personal ingredients and recipes of its own, and the recipe
// window reached the way a cook reaches it (Ctrl+R on the main window).
namespace recipe_fixture {

using Fields = std::initializer_list<std::pair<int, xbase::Value>>;

// Appends one record to `file` (opened shared, as the running program has it) with fields
// by position; answers its record number.
inline int64_t AppendShared(const QString& file, Fields fields) {
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(file).ok()) << file.toStdString();
    EXPECT_TRUE(t.Append().ok());
    for (const auto& [pos, value] : fields) EXPECT_TRUE(t.FieldPut(pos, value).ok()) << pos;
    const int64_t recNo = t.RecNo();
    EXPECT_TRUE(t.Commit().ok());
    EXPECT_TRUE(t.Close().ok());
    return recNo;
}

// A personal ingredient: key, name, base unit, unit weight, edible fraction.
inline void AddIngredient(qint64 key, const QString& name, const QString& unit, double unitWeight,
                          double edible, Fields more = {}) {
    const int64_t rec = AppendShared(
        TableFile(ProgramTable::kPersonal),
        {{2, double(key)}, {3, name}, {5, 1.0}, {6, unit}, {7, unitWeight}, {8, edible}});
    if (more.size() == 0) return;
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(TableFile(ProgramTable::kPersonal)).ok());
    t.GoTo(rec);
    ASSERT_TRUE(t.RLock().ok());
    for (const auto& [pos, value] : more) EXPECT_TRUE(t.FieldPut(pos, value).ok()) << pos;
    ASSERT_TRUE(t.Commit().ok());
    ASSERT_TRUE(t.Close().ok());
}

// A recipe master record: number, name, category, portions, minutes, cooked state.
inline int64_t AddRecipe(qint64 number, const QString& name, double category = 1,
                         double portions = 4, double prep = 10, double cook = 20,
                         const QString& cooked = QStringLiteral("Crudo"), double netGrams = 0) {
    return AppendShared(TableFile(ProgramTable::kTlRecetasMast), {{1, double(number)},
                                                                  {2, category},
                                                                  {3, name},
                                                                  {7, portions},
                                                                  {9, prep},
                                                                  {10, cook},
                                                                  {22, cooked},
                                                                  {71, netGrams}});
}

// A stored line: recipe, process, order, key, quantity, unit, base unit, unit weight, edible
// fraction, net grams.
inline int64_t AddLine(qint64 recipe, int process, int order, qint64 key, double quantity,
                       const QString& unit, const QString& base = QString(), double unitWeight = 0,
                       double edible = 1, double net = 0) {
    return AppendShared(QStringLiteral("TlRecetasIng.DBF"),
                        {{1, double(recipe)}, {2, double(process)}, {3, double(order)},
                         {4, double(key)}, {5, quantity}, {6, unit},
                         {8 + 5, base.isNull() ? unit : base}, {14, unitWeight}, {15, edible},
                         {16, net}});
}

inline int64_t AddStep(qint64 recipe, int step, const QString& text) {
    return AppendShared(QStringLiteral("TlRecetasProc.DBF"),
                        {{1, double(recipe)}, {2, double(step)}, {3, text}});
}

class RecipeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_program.Start();
        if (DATOSGRALES* general = m_program.app().firstStartWindow()) general->Destroy();
        DrainEvents();
        m_main = m_program.shell();
        ASSERT_NE(m_main, nullptr);
        QApplication::setActiveWindow(m_main);
    }

    // Three recipes in record order "Caldo", "Arroz simple", "Budin"; "Budin" (40002) has
    // four lines in scrambled order and two steps, one numbered beyond the grid.
    void AddKitchen() {
        AddIngredient(20001, QStringLiteral("Harina de trigo"), QStringLiteral("taza"), 120, 1);
        AddIngredient(20002, QStringLiteral("Leche entera"), QStringLiteral("ml"), 1, 1);
        AddIngredient(20003, QStringLiteral("Huevo"), QStringLiteral("pieza"), 50, 0.88);
        AddIngredient(20004, QStringLiteral("Azúcar"), QStringLiteral("cucharada"), 12.5, 1);
        m_caldo = AddRecipe(40003, QStringLiteral("Caldo"), 3);
        m_arroz = AddRecipe(40001, QStringLiteral("Arroz simple"), 6);
        m_budin = AddRecipe(40002, QStringLiteral("Budin"), 9, 6, 15, 45,
                            QStringLiteral("Cocinado"));
        AddLine(40002, 2, 1, 20002, 1.2, QStringLiteral("litro"), QStringLiteral("ml"), 1, 1, 1200);
        AddLine(40002, 1, 2, 20004, 1.0 / 3, QStringLiteral("taza"), QStringLiteral("cucharada"),
                12.5, 1, 66.667);
        AddLine(40002, 1, 1, 20001, 1.5, QStringLiteral("taza"), QStringLiteral("taza"), 120, 1,
                180);
        AddLine(40002, 1, 3, 20003, 2, QStringLiteral("pieza"), QStringLiteral("pieza"), 50, 0.88,
                88);
        AddStep(40002, 1, QStringLiteral("Mezclar la harina con la leche."));
        AddStep(40002, 25, QStringLiteral("Paso ajeno"));
        AddStep(40002, 2, QStringLiteral("Hornear 45 minutos."));
        FILLINGREDS();
    }

    PRECETAS* OpenWindow() {
        QTest::keyClick(m_main, Qt::Key_R, Qt::ControlModifier);
        return dynamic_cast<PRECETAS*>(gui::Window::Of(m_main->ORECETAS.data()));
    }

    void Click(PRECETAS* w, const char* button) {
        QWidget* b = w->Control(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QString File(const QString& name) const { return m_program.File(name); }

    StartedProgram m_program;
    STANDARDSHELLWINDOW* m_main = nullptr;
    int64_t m_caldo = 0, m_arroz = 0, m_budin = 0;
};

}  // namespace recipe_fixture
