#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

// A push button that shows a picture instead of its caption. With USERESOURCE set, picture
// names are those of the program's button pictures (button_images); without it a name is a
// bitmap file, the name with ".bmp" added.
class WMNEWBITMAPBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit WMNEWBITMAPBUTTON(QWidget* owner);

    void USERESOURCE(bool useResource) { m_useResource = useResource; }
    // Shows the picture `name`; an empty name changes nothing and gives a null picture.
    QPixmap ASSIGNBITMAP(const QString& name);
    // Shows a picture given as such.
    QPixmap ASSIGNBITMAP(const QPixmap& picture);
    // Shows the icon `name` when there is one; caption and picture stay otherwise.
    QIcon ASSIGNICON(const QString& name);
    // The picture shown (null when none).
    const QPixmap& image() const { return m_image; }

private:
    bool m_useResource = false;
    QPixmap m_image;
};
