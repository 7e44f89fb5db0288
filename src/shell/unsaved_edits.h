#pragma once

#include <functional>

#include <QString>

namespace gui {
class Window;
}

// The one question a window asks before its unsaved edits would be lost, whichever way it is
// being left: its terminate button, "Nueva" or "Descartar" over an edited form, its close
// box, "Cierra Todas" and the end of the program. The window is brought to the front first,
// so the user sees what the question is about. "Sí" runs `save` and keeps the window when the
// save is refused (its message shown by `save`); "No" drops the edits; "Cancelar" keeps the
// window and its edits. True when the window may be left.
bool MayDropEdits(gui::Window& window, const QString& title, const std::function<bool()>& save);

// The question's text.
QString SaveEditsQuestion();
