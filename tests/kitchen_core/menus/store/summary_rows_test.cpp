// The summary page's rows, computed from each meal's totals without the window.
#include <gtest/gtest.h>

#include <vector>

#include <QStringList>

#include "data/totals.h"
#include "menus/store/menu_rows.h"

namespace {

// Totals per person with only the energy (position 1) and the liquids (47) set; `energy` < 0
// stands for a meal that cannot be weighed (empty totals).
Totals Meal(double energy) {
    if (energy < 0) return Totals();
    Totals r(kTotalsSize, 0.0);
    r[0] = energy;
    r[kLiquidsPosition - 1] = energy / 10;
    return r;
}

struct SummaryCase {
    const char* name;
    std::vector<double> meals;          // energy of each meal, -1 for one that fails
    QStringList labels;                 // the labels of the rows expected
    std::vector<double> energies;       // and their energy column
    int asked;                          // the meals whose totals were asked for
};

TEST(SummaryRows, OneRowPerMealThenTheirSumsUntilAMealCannotBeWeighed) {
    const QStringList titles{QStringLiteral("Desayuno"), QStringLiteral("Comida"),
                             QStringLiteral("Cena")};
    const SummaryCase cases[] = {
        {"every meal weighed", {300, 800, 450},
         {QStringLiteral("Desayuno"), QStringLiteral("Comida"), QStringLiteral("Cena"),
          QStringLiteral("Resumen")},
         {300, 800, 450, 1550}, 3},
        {"the second meal fails", {300, -1, 450}, {QStringLiteral("Desayuno")}, {300}, 2},
        {"the first meal fails", {-1, 800, 450}, {}, {}, 1},
        {"the last meal fails", {300, 800, -1},
         {QStringLiteral("Desayuno"), QStringLiteral("Comida")}, {300, 800}, 3},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        const grid::Rows rows =
            SummaryRows(titles, QStringLiteral("Resumen"), [&](int meal) {
                ++asked;
                return Meal(c.meals[size_t(meal - 1)]);
            });
        EXPECT_EQ(asked, c.asked);
        ASSERT_EQ(rows.size(), size_t(c.labels.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 46u);
            EXPECT_EQ(rows[i][0].string(), c.labels[qsizetype(i)]);
            EXPECT_EQ(rows[i][1].number(), c.energies[i]);
        }
    }
}

TEST(SummaryRows, TheTotalRowIsTheSummaryRowOfTheSums) {
    const grid::Rows rows = SummaryRows({QStringLiteral("A"), QStringLiteral("B")},
                                        QStringLiteral("Total"),
                                        [](int meal) { return Meal(meal * 100.0); });
    ASSERT_EQ(rows.size(), 3u);
    Totals sum(kTotalsSize, 0.0);
    sum[0] = 300;
    sum[kLiquidsPosition - 1] = 30;
    EXPECT_EQ(rows[2], SummaryRow(QStringLiteral("Total"), sum));

    // A menu without meal types still has its total row, all zeros.
    const grid::Rows none = SummaryRows({}, QStringLiteral("Total"), [](int) {
        ADD_FAILURE() << "no meal to ask for";
        return Totals();
    });
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], SummaryRow(QStringLiteral("Total"), Totals(kTotalsSize, 0.0)));
}

}  // namespace
