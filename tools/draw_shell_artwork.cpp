// Draws the main window's pictures as PNG files: the splash picture (300 x 300), the client
// area's background (1000 x 597), the application icon (32 x 32) and the toolbar images
// (24 x 24, named after their number in the standard strip).
//   draw_shell_artwork <folder>
#include <cmath>
#include <cstdio>
#include <functional>

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Paints every picture from shapes, gradients and text and writes each as a PNG into one folder.
// main passes a path, a size and a draw function to Draw, which makes the canvas, turns on
// antialiasing, runs the function and hands the image to Save. The splash, background and icon
// share ChefHat, which scales with the width it is given, while the toolbar functions use fixed
// coordinates for a 24 x 24 canvas. A picture that cannot be saved does not stop the others; it
// only changes the exit code.
const QColor kOlive(86, 120, 56);
const QColor kCream(250, 244, 228);
const QColor kTomato(214, 72, 48);
const QColor kInk(52, 48, 44);

QImage Canvas(int w, int h, bool transparent) {
    QImage img(w, h, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it must be filled before anything translucent or
    // partial is painted on it.
    img.fill(transparent ? Qt::transparent : kCream);
    return img;
}

// A chef's hat centred at (cx, cy), `s` wide.
void ChefHat(QPainter& p, qreal cx, qreal cy, qreal s, const QColor& outline) {
    auto ellipse = [](QPointF c, qreal rx, qreal ry) {
        QPainterPath e;
        e.addEllipse(c, rx, ry);
        return e;
    };
    QPainterPath band;
    band.addRect(QRectF(cx - s * 0.32, cy - s * 0.05, s * 0.64, s * 0.30));
    // Uniting the three puffs and the band into one path leaves a single outer outline; drawn one
    // by one, their edges would cross inside the hat.
    const QPainterPath puff = ellipse(QPointF(cx - s * 0.28, cy - s * 0.10), s * 0.24, s * 0.22)
                                  .united(ellipse(QPointF(cx + s * 0.28, cy - s * 0.10),
                                                  s * 0.24, s * 0.22))
                                  .united(ellipse(QPointF(cx, cy - s * 0.26), s * 0.30, s * 0.26))
                                  .united(band);
    // The outline grows with the hat but never gets thinner than 1: a width of 120 gives about
    // 4.3, while the icon's 25 would give 0.9 and is raised to 1.
    p.setPen(QPen(outline, std::max<qreal>(1.0, s / 28)));
    p.setBrush(Qt::white);
    p.drawPath(puff);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(cx - s * 0.32, cy + s * 0.25, s * 0.64, s * 0.14));
}

// Only the horizontal positions follow w; the vertical ones are fixed for a height of 300, so
// another height needs new numbers here.
void DrawSplash(QPainter& p, int w, int h) {
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(120, 158, 84));
    g.setColorAt(1, QColor(54, 82, 38));
    p.fillRect(0, 0, w, h, g);
    p.setPen(Qt::NoPen);
    // An alpha of 36 out of 255 lets the gradient show through, giving a pale disc behind the hat.
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawEllipse(QPointF(w / 2.0, 118), 96, 96);
    ChefHat(p, w / 2.0, 120, 120, kInk);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 196, w, 44), Qt::AlignCenter, QStringLiteral("Talvenora SA"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(kCream);
    p.drawText(QRect(0, 238, w, 24), Qt::AlignCenter,
               QString::fromUtf8("Servicio de Alimentos"));
    p.setPen(QPen(kTomato, 3));
    p.drawLine(QPointF(w / 2.0 - 60, 270), QPointF(w / 2.0 + 60, 270));
}

void DrawBackground(QPainter& p, int w, int h) {
    // At 1000 x 597 the radius is 650 and the corners lie about 582 from the centre, so even they
    // stop just short of the darker end colour.
    QRadialGradient g(w / 2.0, h / 2.0, w * 0.65);
    g.setColorAt(0, QColor(252, 248, 236));
    g.setColorAt(1, QColor(214, 202, 172));
    p.fillRect(0, 0, w, h, g);
    // A faint border of leaves along the edges.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 26; ++i) {
        // 26 leaves have 25 gaps between them, so they run from x = 20 to x = w - 20, which is
        // 38.4 apart at a width of 1000.
        const qreal x = 20 + i * (w - 40) / 25.0;
        for (qreal y : {18.0, qreal(h) - 18.0}) {
            // Without save and restore, each leaf's move and turn would add to those of the leaves
            // before it.
            p.save();
            p.translate(x, y);
            p.rotate(i % 2 ? 35 : -35);
            p.setBrush(QColor(110, 140, 80, 70));
            p.drawEllipse(QPointF(0, 0), 12, 5);
            p.restore();
        }
    }
    // A plate with fork and knife in the middle.
    const QPointF c(w / 2.0, h / 2.0 - 20);
    p.setBrush(QColor(255, 255, 255, 170));
    p.setPen(QPen(QColor(150, 136, 110, 140), 3));
    p.drawEllipse(c, 150, 150);
    p.drawEllipse(c, 110, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 136, 110, 120));
    p.drawRoundedRect(QRectF(c.x() - 205, c.y() - 120, 14, 240), 7, 7);
    // The three tines start 10 apart and reach from 150 to 90 above the centre, overlapping the
    // top of the handle, which begins at 120 above. Their right edge, 187 left of the centre,
    // stays clear of the plate's radius of 150.
    for (int t = 0; t < 3; ++t) p.drawRect(QRectF(c.x() - 212 + t * 10, c.y() - 150, 5, 60));
    p.drawRoundedRect(QRectF(c.x() + 192, c.y() - 150, 18, 300), 9, 9);
    ChefHat(p, c.x(), c.y() + 10, 150, QColor(150, 136, 110, 160));
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(96, 84, 64, 150));
    // The plate's rim ends about 152 below its centre, so starting at 165 keeps the title under
    // it.
    p.drawText(QRect(0, int(c.y() + 165), w, 60), Qt::AlignCenter, QStringLiteral("Talvenora SA"));
}

// The height is ignored because the icon is square; the disc is inset by 1 to keep its edge within
// the canvas.
void DrawIcon(QPainter& p, int w, int) {
    p.setPen(Qt::NoPen);
    p.setBrush(kOlive);
    p.drawEllipse(QRectF(1, 1, w - 2, w - 2));
    ChefHat(p, w / 2.0, w / 2.0 + 1, w * 0.78, kInk);
}

// ---- Toolbar images, 24 x 24 ----

void Recipes(QPainter& p) {  // an open recipe book
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    // Half-pixel coordinates centre the thin outline on whole pixels, which keeps it crisp under
    // antialiasing; several of the pictures below do the same.
    p.drawRect(QRectF(3.5, 4.5, 8, 15));
    p.drawRect(QRectF(12.5, 4.5, 8, 15));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // Draws text lines at y = 8, 11 and 14 on both pages; the next step, 17, is past the limit.
    for (int y = 8; y <= 16; y += 3) {
        p.drawLine(5, y, 10, y);
        p.drawLine(14, y, 19, y);
    }
    p.setPen(QPen(kTomato, 2));
    p.drawLine(QPointF(12, 3), QPointF(12, 21));
}

void Ingredients(QPainter& p) {  // a carrot
    QPainterPath body;
    body.moveTo(6, 8);
    body.lineTo(14, 8);
    body.lineTo(10, 22);
    body.closeSubpath();
    p.setPen(QPen(QColor(150, 70, 10), 1));
    p.setBrush(QColor(240, 130, 30));
    p.drawPath(body);
    p.setPen(QPen(kOlive, 2));
    // The three leaves fan out from (10, 8), the middle of the carrot's top edge.
    p.drawLine(QPointF(10, 8), QPointF(7, 2));
    p.drawLine(QPointF(10, 8), QPointF(10, 1));
    p.drawLine(QPointF(10, 8), QPointF(14, 3));
    p.setPen(QPen(QColor(200, 40, 40), 1));
    p.setBrush(QColor(220, 50, 50));
    p.drawEllipse(QPointF(17.5, 16.5), 4.5, 4.5);
}

void PersonalIngredients(QPainter& p) {  // a labelled jar
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(200, 225, 240));
    p.drawRoundedRect(QRectF(5.5, 7.5, 13, 14), 3, 3);
    p.setBrush(kTomato);
    p.drawRect(QRectF(6.5, 3.5, 11, 4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 11.5, 9, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(kOlive);
    p.drawEllipse(QPointF(12, 14.5), 2, 2);
}

void Menus(QPainter& p) {  // plate, fork and knife
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 7.5, 7.5);
    p.setBrush(QColor(240, 236, 220));
    p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(2, 4), QPointF(2, 21));
    p.drawLine(QPointF(22, 4), QPointF(22, 21));
    p.drawLine(QPointF(1, 4), QPointF(1, 9));
    p.drawLine(QPointF(3, 4), QPointF(3, 9));
}

void Prices(QPainter& p) {  // a price tag
    QPainterPath tag;
    tag.moveTo(3, 12);
    tag.lineTo(10, 4);
    tag.lineTo(21, 4);
    tag.lineTo(21, 20);
    tag.lineTo(10, 20);
    tag.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 20), 1.2));
    p.setBrush(QColor(250, 210, 80));
    p.drawPath(tag);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 12), 1.6, 1.6);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kInk);
    // The text box begins at x = 10, where the tag's slanted part ends, so the sign stays clear of
    // the hole, whose edge reaches 9.6.
    p.drawText(QRectF(10, 4, 11, 16), Qt::AlignCenter, QStringLiteral("$"));
}

void Suppliers(QPainter& p) {  // a delivery truck
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kOlive);
    p.drawRect(QRectF(1.5, 6.5, 13, 10));
    p.setBrush(kTomato);
    p.drawRect(QRectF(14.5, 9.5, 7, 7));
    p.setBrush(QColor(200, 225, 240));
    p.drawRect(QRectF(16.5, 10.5, 3, 3));
    // The wheels come last because they overlap the lower edges of the load box and the cab.
    p.setBrush(kInk);
    p.drawEllipse(QPointF(5.5, 18.5), 2.5, 2.5);
    p.drawEllipse(QPointF(17.5, 18.5), 2.5, 2.5);
}

void Week(QPainter& p) {  // a week calendar
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 4.5, 19, 16));
    p.fillRect(QRectF(3, 5, 18.5, 4), kTomato);
    p.setPen(Qt::NoPen);
    for (int d = 0; d < 7; ++d) {
        // The last two of the seven columns are red, the five before them green.
        p.setBrush(d >= 5 ? kTomato : kOlive);
        p.drawRect(QRectF(4 + d * 2.5, 12, 1.6, 1.6));
        p.drawRect(QRectF(4 + d * 2.5, 16, 1.6, 1.6));
    }
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(7, 2), QPointF(7, 6));
    p.drawLine(QPointF(17, 2), QPointF(17, 6));
}

bool Save(const QImage& img, const QString& path) {
    if (img.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool Draw(const QString& path, int w, int h, bool transparent,
          const std::function<void(QPainter&)>& draw) {
    QImage img = Canvas(w, h, transparent);
    {
        // The inner block ends the painter's life before Save reads the image.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        draw(p);
    }
    return Save(img, path);
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is created, since that is when Qt picks its
    // platform plugin; the offscreen one needs no display. The application object itself is needed
    // for drawing text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_shell_artwork <folder>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the folder with any missing parents, and also succeeds when it already exists.
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    bool ok = true;
    // With &= the call on the right always runs, so one failure is remembered without skipping the
    // pictures that follow; && would skip them.
    ok &= Draw(dir.filePath(QStringLiteral("SPLASH_BMP.png")), 300, 300, false,
               [](QPainter& p) { DrawSplash(p, 300, 300); });
    ok &= Draw(dir.filePath(QStringLiteral("BkGndBitMap.png")), 1000, 597, false,
               [](QPainter& p) { DrawBackground(p, 1000, 597); });
    ok &= Draw(dir.filePath(QStringLiteral("AA_ICONO.png")), 32, 32, true,
               [](QPainter& p) { DrawIcon(p, 32, 32); });
    // Pairs an image number with its draw function; the number only goes into the file name, as in
    // TOOLBAR_2.png.
    const struct {
        int image;
        void (*draw)(QPainter&);
    } kToolBar[] = {{2, Recipes},  {9, Ingredients}, {96, PersonalIngredients}, {27, Menus},
                    {16, Prices},  {33, Suppliers},  {122, Week}};
    for (const auto& t : kToolBar) {
        ok &= Draw(dir.filePath(QStringLiteral("TOOLBAR_%1.png").arg(t.image)), 24, 24, true,
                   t.draw);
    }
    return ok ? 0 : 1;
}
