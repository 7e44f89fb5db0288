#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the edit buttons, kept as PNG resources ("rsle_CALCUP", "rsle_calup",
// "RSLE_FOLDDN"...). Names match without regard to case.
namespace button_images {

// The picture named `name`, or a null pixmap when there is none.
QPixmap Load(const QString& name);

}  // namespace button_images
