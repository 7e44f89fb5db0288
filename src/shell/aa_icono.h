#pragma once

#include <QIcon>

// The application icon "AA_ICONO" (32 by 32), for the main window's icon and small icon.
QIcon AA_ICONO();
