#pragma once

#include <QString>

// A button that finds nothing to act on (an empty list, a search past the last name, a form
// with nothing changed) says why instead of doing nothing: an information box under the
// window's caption. Returns `canAct`, so that a handler reads
//     if (!CanAct(HasCurrentRow(), QStringLiteral("No hay ..."), Caption())) return;
bool CanAct(bool canAct, const QString& why, const QString& caption);
// The same box, for a button that goes on another way (a selection of nothing that starts a
// new item says so first).
void TellWhy(const QString& why, const QString& caption);

// The texts the catalogue windows give, so that one kind of refusal reads alike everywhere.
// "No hay ningún <thing> seleccionado para <action>." (`feminine` picks "ninguna" and
// "seleccionada"); with `startWith`, a second line names the button that starts a new one.
QString NothingSelectedText(const QString& thing, bool feminine, const QString& action,
                            const QString& startWith = QString());
// "No hay cambios que guardar."
QString NothingToSaveText();
