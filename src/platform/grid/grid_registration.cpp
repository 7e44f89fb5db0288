/*
 * Adds the grid class to the control kinds that templates can name.
 */
#include "platform/grid/grid_registration.h"

#include "platform/grid/b_browser.h"

namespace grid {

void RegisterControlKinds() { RegisterGridKind<bBrowser>(QStringLiteral("BBROWSER")); }

}  // namespace grid
