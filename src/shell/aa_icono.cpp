/*
 * Loads the application icon, calling InitShellImages() before the image is requested by name.
 */
#include "shell/aa_icono.h"

#include "platform/gui/control_kinds.h"
#include "resources/shell_images.h"

QIcon AA_ICONO() {
    InitShellImages();
    return QIcon(gui::LoadImageResource(QStringLiteral("AA_ICONO")));
}
