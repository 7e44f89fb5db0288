#pragma once

#include <QString>

// The version line of the About window for the program files in `folder`: "Versión 1.0 - "
// and the date of "Talvenora Kesti.exe" when the folder holds it, else of the first file
// (in name order) whose name matches "Talvenora*.exe", names compared without regard to case;
// the date in the runtime's date format. With no such file: "Versión 1.0".
QString AboutVersionText(const QString& folder);
