#pragma once

#include <QPixmap>
#include <QString>

// A picture read from a bitmap file; an unreadable file gives a null picture.
class WMBITMAPFROMDISK {
public:
    // `path` is found without regard to case.
    explicit WMBITMAPFROMDISK(const QString& path);

    const QPixmap& pixmap() const { return m_pixmap; }

private:
    QPixmap m_pixmap;
};
