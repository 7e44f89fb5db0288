/*
 * Puts a picture on a button from a resource name, a bitmap file or a ready pixmap. Both name
 * routes of ASSIGNBITMAP end in the pixmap overload, which alone sets m_image; ASSIGNICON leaves
 * it as it was.
 */
#include "controls/wmnewbitmapbutton.h"

#include "controls/button_images.h"
#include "controls/wmbitmapfromdisk.h"
#include "platform/core/trailing_blanks.h"

WMNEWBITMAPBUTTON::WMNEWBITMAPBUTTON(QWidget* owner) : QPushButton(owner) {}

QPixmap WMNEWBITMAPBUTTON::ASSIGNBITMAP(const QString& name) {
    if (name.isEmpty()) return {};
    if (m_useResource) return ASSIGNBITMAP(button_images::Load(name));
    // Blanks at the end must go before the extension is added, or they would stand inside the file
    // name.
    const QString file = core::WithoutTrailingBlanks(name);
    return ASSIGNBITMAP(WMBITMAPFROMDISK(file + QStringLiteral(".bmp")).pixmap());
}

QPixmap WMNEWBITMAPBUTTON::ASSIGNBITMAP(const QPixmap& picture) {
    setText(QString());
    m_image = picture;
    setIcon(QIcon(picture));
    setIconSize(picture.size());
    return picture;
}

QIcon WMNEWBITMAPBUTTON::ASSIGNICON(const QString& name) {
    const QPixmap picture = button_images::Load(name);
    QIcon icon(picture);
    if (!picture.isNull()) {
        setText(QString());
        setIcon(icon);
        setIconSize(picture.size());
    }
    return icon;
}
