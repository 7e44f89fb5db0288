/*
 * Checks the wording of the question asked before a recipe is deleted, which depends on how many
 * menus use it: none, one, several, or more than the text lists by name.
 */
#include <gtest/gtest.h>

#include "recipes/core/recipe_uses.h"

namespace {

TEST(DeleteRecipeQuestion, NamesUpToFiveMenusThatServeTheRecipe) {
    struct Case {
        const char* name;
        QStringList menus;
        QString question;
    };
    // Seven menus exceed the limit of five names, so A to E are listed and the remaining 7 - 5 = 2
    // appear only as a number.
    const QStringList seven = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                               QStringLiteral("G")};
    const Case cases[] = {
        {"no menu", {}, QStringLiteral(u"¿Desea Borrar la Receta\r\nSopa?")},
        {"one menu", {QStringLiteral("Lunes")},
         QStringLiteral(u"Sopa\r\nLa receta se usa en el menú Lunes; ¿desea borrarla?")},
        {"two menus", {QStringLiteral("Lunes"), QStringLiteral("Martes")},
         QStringLiteral(u"Sopa\r\nLa receta se usa en los menús Lunes, Martes; ¿desea borrarla?")},
        {"seven menus", seven,
         QStringLiteral(u"Sopa\r\nLa receta se usa en los menús A, B, C, D, E y 2 más; "
                        u"¿desea borrarla?")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeleteRecipeQuestion(QStringLiteral("Sopa"), c.menus), c.question) << c.name;
    }
}

}  // namespace
