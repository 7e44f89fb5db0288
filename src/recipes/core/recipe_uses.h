#pragma once

#include <QString>
#include <QStringList>

// Where a recipe is served, for the question asked before it is deleted. Widget-free.

// The names of the menus that serve recipe `recipe` as a dish, trimmed, in name order, each
// once: the dish lines of "MenuDetail.DBF" whose key is the recipe, named by their menu's total
// record in "MenuMaster.DBF" (a menu without one is named by its number). Both tables of the
// current folder are read shared and read-only; a table that cannot be read gives no names.
QStringList MenusServingRecipe(qint64 recipe);

// The question before recipe `name` is deleted: "¿Desea Borrar la Receta" and the name when no
// menu serves it; otherwise the name and "La receta se usa en los menús ...; ¿desea borrarla?"
// with up to five of `menus` (and how many more there are).
QString DeleteRecipeQuestion(const QString& name, const QStringList& menus);
