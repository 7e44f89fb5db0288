#include "controls/button_images.h"

#include <QDir>

// The resources live in this static library; the program and the tests reach them only when
// something registers them first.
static void RegisterControlsResources() { Q_INIT_RESOURCE(controls); }

namespace button_images {

QPixmap Load(const QString& name) {
    static const bool registered = (RegisterControlsResources(), true);
    (void)registered;
    const QString wanted = name.trimmed().toLower() + QStringLiteral(".png");
    const QDir dir(QStringLiteral(":/controls/bitmaps"));
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.toLower() == wanted) return QPixmap(dir.filePath(entry));
    }
    return {};
}

}  // namespace button_images
