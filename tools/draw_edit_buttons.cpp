// Draws the pictures of the edit buttons (calculator, calendar, folder, magnifier) as PNG
// files, each raised ("UP") and pressed ("DN"), at the sizes the buttons expect.
//   draw_edit_buttons <folder>
#include <cstdio>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints four small glyphs, each in a raised and a pressed state, and saves them as PNG files.
// main walks a table of name stem, size and draw function, and for both states has Frame fill the
// image and draw its bevel before the glyph goes on top. Frame must run first, because its fill
// covers the whole image and would wipe out a glyph drawn earlier.
void Frame(QPainter& p, QSize size, bool down) {
    const QRect r(0, 0, size.width() - 1, size.height() - 1);
    p.fillRect(QRect(QPoint(0, 0), size), QColor(192, 192, 192));
    p.setPen(down ? QColor(64, 64, 64) : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? Qt::white : QColor(64, 64, 64));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void Calculator(QPainter& p, QSize size) {
    const QRect body(9, 2, 12, size.height() - 5);
    p.setPen(Qt::black);
    p.setBrush(QColor(230, 230, 210));
    p.drawRect(body);
    p.fillRect(QRect(body.left() + 2, body.top() + 2, body.width() - 3, 3), QColor(120, 170, 120));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Keys of 2 x 2 pixels stand 3 apart: with the body at (9, 2) the columns start at 11,
            // 14 and 17 and the rows at 9, 12 and 15.
            p.fillRect(QRect(body.left() + 2 + col * 3, body.top() + 7 + row * 3, 2, 2),
                       row == 2 && col == 2 ? QColor(200, 0, 0) : QColor(40, 40, 40));
        }
    }
}

void Calendar(QPainter& p, QSize size) {
    const QRect page(6, 3, size.width() - 13, size.height() - 7);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(page);
    // drawRect's outline ends one pixel beyond the given width, so for a 26 pixel picture it takes
    // columns 6 and 19 and this band exactly fills 7 to 18.
    p.fillRect(QRect(page.left() + 1, page.top() + 1, page.width() - 1, 3), QColor(200, 0, 0));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            p.fillRect(QRect(page.left() + 2 + col * 3, page.top() + 6 + row * 3, 2, 2),
                       col == 3 ? QColor(200, 0, 0) : QColor(60, 60, 60));
        }
    }
}

void Folder(QPainter& p, QSize) {
    QPainterPath path;
    path.moveTo(4, 6);
    path.lineTo(9, 6);
    path.lineTo(10, 8);
    path.lineTo(17, 8);
    path.lineTo(17, 16);
    path.lineTo(4, 16);
    path.closeSubpath();
    p.setPen(QColor(120, 90, 0));
    p.setBrush(QColor(240, 200, 60));
    p.drawPath(path);
    p.setBrush(QColor(255, 225, 110));
    p.drawPolygon(QPolygon({QPoint(5, 10), QPoint(18, 10), QPoint(17, 16), QPoint(4, 16)}));
}

void Magnifier(QPainter& p, QSize) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    // The handle goes first so that the lens, drawn over it, hides its rounded inner end.
    p.drawLine(12, 12, 17, 17);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(170, 210, 240));
    p.drawEllipse(QPointF(9, 8.5), 4.5, 4.5);
}

struct Picture {
    const char* name;
    QSize size;
    void (*draw)(QPainter&, QSize);
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_edit_buttons <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const Picture pictures[] = {
        {"rsle_calc", QSize(30, 20), Calculator},
        {"rsle_cal", QSize(26, 21), Calendar},
        {"rsle_fold", QSize(22, 21), Folder},
        {"rsle_magnif", QSize(22, 21), Magnifier},
    };
    for (const Picture& pic : pictures) {
        for (bool down : {false, true}) {
            QImage image(pic.size, QImage::Format_RGB32);
            QPainter p(&image);
            Frame(p, pic.size, down);
            // Shifts the glyph but not the bevel, which is already painted, so the button seems to
            // sink.
            if (down) p.translate(1, 1);
            pic.draw(p, pic.size);
            // The painter has to let go of the image before it is saved.
            p.end();
            // Gives names such as rsle_calcup.png and rsle_calcdn.png.
            const QString file = dir.filePath(QLatin1String(pic.name) +
                                              QLatin1String(down ? "dn.png" : "up.png"));
            if (!image.save(file, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
