#include "data/pick_order.h"

#include <gtest/gtest.h>

namespace {

TEST(PickOrder, SortsNamesInSpanishOrder) {
    const QStringList names = {
        QStringLiteral("cupuaçu"),  QStringLiteral("Zanahoria"), QStringLiteral("cártamo"),
        QStringLiteral("Ñame"),     QStringLiteral("nuez"),      QStringLiteral("Oca"),
        QStringLiteral("Ábalo   "), QStringLiteral("abeto"),     QStringLiteral("Cebolla"),
    };
    const QStringList expected = {
        QStringLiteral("Ábalo   "), QStringLiteral("abeto"),   QStringLiteral("cártamo"),
        QStringLiteral("Cebolla"),  QStringLiteral("cupuaçu"), QStringLiteral("nuez"),
        QStringLiteral("Ñame"),     QStringLiteral("Oca"),     QStringLiteral("Zanahoria"),
    };
    EXPECT_EQ(PickOrder(names), expected);
    // The same list asked again, and a list changed since, both answer their own order.
    EXPECT_EQ(PickOrder(names), expected);
    QStringList more = names;
    more << QStringLiteral("berro");
    EXPECT_EQ(PickOrder(more).indexOf(QStringLiteral("berro")), 2);
}

TEST(PickOrder, KeepsTheOrderOfEqualNames) {
    // The catalogue's entry comes before a personal one of the same name, as in the list.
    const QString catalogue = QStringLiteral("Arroz").leftJustified(70);
    const QString personal = QStringLiteral("Arroz");
    EXPECT_EQ(PickOrder({QStringLiteral("Trigo"), catalogue, personal}),
              (QStringList{catalogue, personal, QStringLiteral("Trigo")}));
}

}  // namespace
