#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button that draws itself from two pictures, raised and pressed. With LTWOSTATE it
// toggles: a first click leaves it down, a second brings it up. Whoever creates it gives it
// its pictures.
class WMBITMAPBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit WMBITMAPBUTTON(QWidget* owner);

    bool LDOWN = false;     // the pressed picture is shown
    QPixmap HBITMAPUP;      // raised picture
    QPixmap HBITMAPDOWN;    // pressed picture
    bool LTWOSTATE = false; // toggles
    bool LINSTATE = false;  // toggle mode: the press that brought it down is still held

    // The button's pressed state changed (true: pressed, false: released).
    void SetState(bool pressed);
    // Drops both pictures.
    void DESTROY();

protected:
    void paintEvent(QPaintEvent* event) override;
};
