#pragma once

#include <QString>

#include "platform/gui/control_kinds.h"

class QWidget;

namespace grid {

// Registers the grid as the control kind "BBROWSER" of the dialog templates. Call once at
// start, before the first template with a grid is built; calling it again changes nothing.
void RegisterControlKinds();

// Registers a grid class of the program (a subclass of bBrowser with its own overrides, such
// as a list grid whose double click opens the record) as the template kind `kind`, so a
// window's template lists it like any control and the grid is created on its template
// control: `Grid(canvas)` with the control's id, name and place.
//     grid::RegisterGridKind<BMYBROWSER>(QStringLiteral("BMYBROWSER"));
template <typename Grid>
void RegisterGridKind(const QString& kind) {
    gui::RegisterControlKind(kind, [](const gui::ControlTemplate&, QWidget* canvas) -> QWidget* {
        return new Grid(canvas);
    });
}

}  // namespace grid
