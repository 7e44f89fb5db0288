#pragma once

#include <QString>

// The path of a special folder, by the system's special-folder number (5: the user's
// documents), without a trailing separator. With lCreate a missing folder is created. An
// unknown number, or a missing folder not to be created (or that cannot be), gives "".
QString GETSHELLFOLDER(int nFolder, bool lCreate = false);
