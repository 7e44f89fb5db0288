#pragma once

// Registers the grid as the control kind "BBROWSER" of the dialog templates. Call once at
// start, before the first template with a grid is built.
namespace grid {

void RegisterControlKinds();

}  // namespace grid
