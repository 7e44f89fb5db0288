#include "resources/shell_images.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterShellImages() { Q_INIT_RESOURCE(shell_images); }

void InitShellImages() {
    static const bool registered = (RegisterShellImages(), true);
    (void)registered;
}
