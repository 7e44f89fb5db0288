/*
 * Follows the report button from the recipe form to a finished report. A recipe is typed into the
 * form and the button saves it before opening the dialog, so the report has to carry the number
 * that save gave out. The fixture swaps the report's print handler for one that only answers Ok,
 * and an ended handler copies the report's recipe number into the fixture, where the test compares
 * it.
 */
#include <gtest/gtest.h>

#include "grid_cell_typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "data/lookup_lists.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/grid_model.h"
#include "platform/report/rp_report.h"
#include "recipe_fixture.h"
#include "recipes/reportesr.h"

// "Re&portes" from the recipe window's form: the recipe is saved first.
namespace {

using recipe_fixture::RecipeWindowTest;

class RecipeReportsFromTheFormTest : public RecipeWindowTest {
protected:
    void SetUp() override {
        RecipeWindowTest::SetUp();
        recipe_fixture::AddIngredient(20010, QStringLiteral("Avena en hojuelas"),
                                      QStringLiteral("g"), 1, 1, {{11, 350.0}, {79, 2.5}});
        FILLINGREDS();
        m_w = OpenWindow();
        ASSERT_NE(m_w, nullptr);
        m_saved = report::RpReport::SetPrintHandler(
            [](const report::PageModel&, const QString&) { return core::Status::Ok(); });
        // The handler holds this fixture's pointer, so TearDown has to clear it before the fixture
        // goes away.
        report::RpReport::SetEndedHandler([this](QObject*, report::RpReport* r) {
            m_recipe = r->variables().at(QStringLiteral("NRECETA")).value.number();
        });
    }
    // Both handlers belong to the report class, not to one report, and would otherwise stay set
    // for the tests that follow.
    void TearDown() override {
        report::RpReport::SetPrintHandler(m_saved);
        report::RpReport::SetEndedHandler({});
    }

    // Hidden dialogs are passed over, so null means that none is on screen.
    static REPORTESR* OpenDialog() {
        REPORTESR* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<REPORTESR*>(w); d && d->isVisible()) found = d;
        }
        return found;
    }

    PRECETAS* m_w = nullptr;
    report::RpReport::PrintHandler m_saved;
    // Stays 0 until a report ends, so a report that never ran cannot pass for recipe 40001.
    double m_recipe = 0;
};

TEST_F(RecipeReportsFromTheFormTest, ANewRecipeIsSavedFirstAndReportedByItsNewNumber) {
    Click(m_w, "PNUEVO");
    auto* name = qobject_cast<QLineEdit*>(m_w->Control(QStringLiteral("CNOMBRE")));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Avena cocida"));
    m_w->SetCATEGORIA(9);
    m_w->SetNPORCION(2);
    m_w->SetCOCINADO(QStringLiteral("Crudo"));
    grid::bBrowser* g = m_w->DBINGRED();
    TypeCell(g, 0, 1, QStringLiteral("Avena en hojuelas"));
    TypeCell(g, 0, 2, QStringLiteral("500"));
    TypeCell(g, 0, 3, QStringLiteral("g"));
    TypeCell(g, 0, 5, QStringLiteral("1"));
    TypeCell(g, 0, 6, QStringLiteral("1"));

    Click(m_w, "PREPORTES");
    EXPECT_TRUE(m_program.notifier().entries().empty())
        << m_program.notifier().texts().join(u'|').toStdString();
    EXPECT_EQ(m_w->NNUMRECETA, 40001);
    EXPECT_TRUE(m_w->LEDICION());  // the form stays
    REPORTESR* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), QStringLiteral("Reportes de la Receta Avena cocida"));
    EXPECT_EQ(d->NCOMENSALES(), 2);
    // Row 2 is the third report of the list; PIMPRIME then runs it, and the ended handler has
    // filled m_recipe by the time it returns.
    d->BREPORTES()->setCurrentIndex(d->BREPORTES()->model()->index(2, 0));
    d->PIMPRIME(false);
    EXPECT_EQ(m_recipe, 40001);
    d->Destroy();
}

TEST_F(RecipeReportsFromTheFormTest, ARecipeThatFailsItsChecksOpensNoDialog) {
    Click(m_w, "PNUEVO");  // no name, no lines
    Click(m_w, "PREPORTES");
    EXPECT_FALSE(m_program.notifier().entries().empty());
    EXPECT_EQ(OpenDialog(), nullptr);
    // The refused save gave out no number.
    EXPECT_EQ(m_w->NNUMRECETA, 0);
}

}  // namespace
