/*
 * Draws what lies behind the child windows from state that messages change. SUBCLASSWINDOW has to
 * run first, because MDICLIENTWINPROC looks up the ShellBackground it installed, stores a caption
 * or bitmap there, sets the mode and schedules a repaint. Paint then picks the drawing functions
 * by mode. Caption and bitmap both survive a change of mode, so a later message can reuse them.
 */
#include "shell/mdi_background.h"

#include <algorithm>

#include <QFont>
#include <QPainter>

#include "platform/gui/mdi_client.h"

namespace {

// The background state of one client area (the program has one).
class ShellBackground : public gui::BackgroundPainter {
public:
    // True only for the centred bitmap, which can leave margins uncovered; the gradient fills
    // every pixel row itself.
    bool ErasesBackground() const override { return mode == 3; }

    void Paint(QPainter& painter, const QRect& client) override {
        switch (mode) {
            case 1:
                GRADIENTFILL(painter, client);
                if (!text.isEmpty()) QVDRAWTEXT(painter, client, text);
                break;
            case 2:
                if (!bitmap.isNull()) DRAWSHELLBITMAP(painter, client, bitmap);
                if (!text.isEmpty()) QVDRAWTEXT(painter, client, text);
                break;
            case 3:
                if (!bitmap.isNull()) CENTREBITMAP(painter, client, bitmap);
                break;
            default:
                break;
        }
    }

    int mode = 0;
    QString text;
    QPixmap bitmap;
};

// Null for a null client, for one without a painter and for one whose painter is of another type.
ShellBackground* PainterOf(const gui::MdiClient* client) {
    return client ? dynamic_cast<ShellBackground*>(client->backgroundPainter()) : nullptr;
}

}  // namespace

void SUBCLASSWINDOW(gui::MdiClient* client) {
    if (client) client->SetBackgroundPainter(std::make_unique<ShellBackground>());
}

qint64 MDICLIENTWINPROC(gui::MdiClient* client, int message, const QVariant& lParam) {
    ShellBackground* bg = PainterOf(client);
    if (!bg) return 0;
    switch (message) {
        case kBackgroundGradientText:
            bg->text = lParam.toString();
            bg->mode = 1;
            break;
        case kBackgroundTiledBitmap:
            bg->bitmap = lParam.value<QPixmap>();
            bg->mode = 2;
            break;
        // The bitmap is left as it is, so the caption goes over tiles of the bitmap an earlier
        // message stored.
        case kBackgroundTiledText:
            bg->text = lParam.toString();
            bg->mode = 2;
            break;
        case kBackgroundCentredBitmap:
            bg->bitmap = lParam.value<QPixmap>();
            bg->mode = 3;
            break;
        default:
            return 0;
    }
    client->viewport()->update();
    return 0;
}

int BackgroundMode(const gui::MdiClient* client) {
    const ShellBackground* bg = PainterOf(client);
    return bg ? bg->mode : -1;
}

void GRADIENTFILL(QPainter& painter, const QRect& client) {
    const int h = client.height();
    const int w = client.width();
    for (int i = 1; i <= h; ++i) {
        // Maps row i of h to a darkness of 1 to 255. With h = 100, row 1 gives k = 2 and colour
        // (0, 253, 253), and row 100 gives k = 255, black. An empty height skips the loop, so h is
        // never a zero divisor.
        const int k = std::max(1, i * 255 / h);
        painter.fillRect(QRect(client.left(), client.top() + i - 1, w, 1),
                         QColor(0, 255 - k, 255 - k));
    }
}

void QVDRAWTEXT(QPainter& painter, const QRect& client, const QString& text) {
    painter.save();
    QFont font(QStringLiteral("Liberation Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(96 * 40 / 72);  // 40 points at 96 pixels per inch
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setPen(Qt::black);
    painter.drawText(client.translated(6, 6), flags, text);
    painter.setPen(Qt::white);
    painter.drawText(client, flags, text);
    painter.restore();
}

void DRAWSHELLBITMAP(QPainter& painter, const QRect& client, const QPixmap& bitmap) {
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    if (bw <= 0 || bh <= 0) return;
    // Tiles start at coordinate 0, so the far edge is what gets divided. The loops include the
    // last index to cover a partial tile: an edge at 250 with 100-pixel tiles gives 2, drawing at
    // 0, 100 and 200.
    const int columns = (client.left() + client.width()) / bw;
    const int rows = (client.top() + client.height()) / bh;
    for (int c = 0; c <= columns; ++c) {
        for (int r = 0; r <= rows; ++r) painter.drawPixmap(c * bw, r * bh, bitmap);
    }
}

void CENTREBITMAP(QPainter& painter, const QRect& client, const QPixmap& bitmap) {
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    const int w = client.width();
    const int h = client.height();
    // One short side is enough to stretch, and both sides then take the area's size without
    // keeping proportions. Otherwise an 800-pixel width and a 200-pixel bitmap give an offset of
    // 300.
    const bool stretch = w < bw || h < bh;
    if (stretch) {
        painter.drawPixmap(client, bitmap);
        return;
    }
    const int xOffset = w > bw ? (w - bw) / 2 : 0;
    const int yOffset = h > bh ? (h - bh) / 2 : 0;
    painter.drawPixmap(client.left() + xOffset, client.top() + yOffset, bitmap);
}
