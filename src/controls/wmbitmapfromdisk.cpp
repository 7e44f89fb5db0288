/*
 * Loads the picture once, at construction, from the resolved path.
 */
#include "controls/wmbitmapfromdisk.h"

#include "platform/core/file_resolver.h"

WMBITMAPFROMDISK::WMBITMAPFROMDISK(const QString& path) {
    m_pixmap.load(core::ResolvePath(path));
}
