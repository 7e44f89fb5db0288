#include "controls/wmbitmapbutton.h"

#include <QPainter>

WMBITMAPBUTTON::WMBITMAPBUTTON(QWidget* owner) : QPushButton(owner) {
    connect(this, &QAbstractButton::pressed, this, [this] { SetState(true); });
    connect(this, &QAbstractButton::released, this, [this] { SetState(false); });
}

void WMBITMAPBUTTON::SetState(bool pressed) {
    if (!LTWOSTATE) {
        LDOWN = pressed;
    } else if (pressed) {
        if (!LDOWN) {
            LINSTATE = true;
            LDOWN = true;
        }
    } else if (LINSTATE) {
        LINSTATE = false;  // the press that brought it down ends: it stays down
    } else {
        LDOWN = false;
    }
    update();
}

void WMBITMAPBUTTON::DESTROY() {
    HBITMAPUP = QPixmap();
    HBITMAPDOWN = QPixmap();
    update();
}

void WMBITMAPBUTTON::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap& picture = LDOWN ? HBITMAPDOWN : HBITMAPUP;
    // A block as large as the button, from the picture's top-left corner.
    if (!picture.isNull()) p.drawPixmap(QPoint(0, 0), picture, rect());
}
