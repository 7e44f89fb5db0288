#include "platform/grid/grid_registration.h"

#include "platform/grid/b_browser.h"
#include "platform/gui/control_kinds.h"
#include "platform/gui/dialog_template.h"

namespace grid {

void RegisterControlKinds() {
    gui::RegisterControlKind(QStringLiteral("BBROWSER"),
                             [](const gui::ControlTemplate& spec, QWidget* canvas) -> QWidget* {
                                 (void)spec;
                                 return new bBrowser(canvas);
                             });
}

}  // namespace grid
