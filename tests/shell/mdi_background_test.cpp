/*
 * Checks the painter that SUBCLASSWINDOW installs on an MDI client area, by sending it messages
 * and reading single pixels from a grab of the viewport. Each MDICLIENTWINPROC call changes the
 * mode, the bitmap or the caption kept for that client, and the next grab shows the outcome. The
 * messages build on each other, so their order matters in the last test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/gui/mdi_client.h"
#include "shell/mdi_background.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
// Differs from the bitmap colours, the gradient and the caption, so a pixel of this colour can
// only be erased background.
const QColor kErase(10, 20, 30);

// A client area of the given size with the background painter installed.
class Background : public ::testing::Test {
protected:
    void Open(int width, int height) {
        m_client = std::make_unique<gui::MdiClient>();
        m_client->setBackground(kErase);
        m_client->resize(width, height);
        SUBCLASSWINDOW(m_client.get());
    }
    QImage Grab() { return m_client->viewport()->grab().toImage(); }
    // The single pixel of another colour at the top left shows exactly where a copy of the bitmap
    // begins and that it was not scaled.
    static QPixmap Solid(int w, int h, QColor c, QColor corner) {
        QPixmap p(w, h);
        p.fill(c);
        QPainter painter(&p);
        painter.fillRect(0, 0, 1, 1, corner);
        return p;
    }
    static QColor At(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

    std::unique_ptr<gui::MdiClient> m_client;
};

// Installing the painter alone must leave the client to erase its own background.
TEST_F(Background, NothingChosenBeforeTheFirstMessage) {
    Open(800, 600);
    EXPECT_EQ(BackgroundMode(m_client.get()), 0);
    EXPECT_FALSE(m_client->backgroundPainter()->ErasesBackground());
}

// The bitmap starts at half the spare room: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250. It
// therefore covers columns 300 to 499 and rows 250 to 349, and the pixels just outside must be
// erased.
TEST_F(Background, CentredBitmapAtItsOwnSize) {
    Open(800, 600);
    MDICLIENTWINPROC(m_client.get(), kBackgroundCentredBitmap, Solid(200, 100, kRed, kBlue));
    const QImage img = Grab();
    ASSERT_EQ(img.size(), QSize(800, 600));
    EXPECT_EQ(At(img, 300, 250), kBlue);    // the bitmap's top-left corner
    EXPECT_EQ(At(img, 301, 251), kRed);
    EXPECT_EQ(At(img, 499, 349), kRed);
    EXPECT_EQ(At(img, 299, 250), kErase);  // erased around it
    EXPECT_EQ(At(img, 500, 349), kErase);
    EXPECT_EQ(At(img, 0, 0), kErase);

    // A resize repaints the whole area: the picture moves with the centre.
    m_client->resize(1000, 700);
    // The new centre gives (1000 - 200) / 2 = 400 and (700 - 100) / 2 = 300; the old corner at
    // 300, 250 must be erased.
    const QImage bigger = Grab();
    EXPECT_EQ(At(bigger, 400, 300), kBlue);
    EXPECT_EQ(At(bigger, 300, 250), kErase);
}

// One side larger than the area is enough for stretching, and the proportions are not kept: the 50
// rows grow to fill all 600.
TEST_F(Background, LargerBitmapIsStretchedInBothDirections) {
    Open(800, 600);
    // Wider than the area but lower: stretched over all of it anyway.
    MDICLIENTWINPROC(m_client.get(), kBackgroundCentredBitmap, Solid(1000, 50, kRed, kRed));
    const QImage img = Grab();
    for (QPoint p : {QPoint(0, 0), QPoint(799, 0), QPoint(0, 599), QPoint(799, 599),
                     QPoint(400, 300)}) {
        EXPECT_EQ(At(img, p.x(), p.y()), kRed) << p.x() << "," << p.y();
    }
}

// Equal size does not count as larger. The blue corner stays one pixel, with red right beside and
// below it.
TEST_F(Background, BitmapAsLargeAsTheAreaIsCopiedUnscaled) {
    Open(800, 600);
    MDICLIENTWINPROC(m_client.get(), kBackgroundCentredBitmap, Solid(800, 600, kRed, kBlue));
    const QImage img = Grab();
    EXPECT_EQ(At(img, 0, 0), kBlue);
    EXPECT_EQ(At(img, 1, 0), kRed);
    EXPECT_EQ(At(img, 0, 1), kRed);
}

// The width takes 640 / 64 = 10 whole columns, but 480 / 64 = 7.5, so an eighth row starts at 448
// and shows only its upper 32 lines.
TEST_F(Background, TiledFromTheTopLeftOverTheWholeArea) {
    Open(640, 480);
    MDICLIENTWINPROC(m_client.get(), kBackgroundTiledBitmap, Solid(64, 64, kRed, kBlue));
    EXPECT_EQ(BackgroundMode(m_client.get()), 2);
    const QImage img = Grab();
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(At(img, c * 64, r * 64), kBlue) << c << "," << r;
            EXPECT_EQ(At(img, c * 64 + 1, r * 64 + 1), kRed) << c << "," << r;
        }
    }
    EXPECT_EQ(At(img, 639, 479), kRed);  // the cut bottom row is drawn too
}

// Row y counts as i = y + 1, and k = 255 * i / height in whole numbers, at least 1. Green and blue
// are both 255 - k, so the first row is 254 rather than 255 and the last is black. Both edges are
// read because a row has one colour all across.
TEST_F(Background, GradientRowsRunFromCyanToBlack) {
    Open(300, 600);
    MDICLIENTWINPROC(m_client.get(), kBackgroundGradientText, QString());
    const QImage img = Grab();
    struct Row {
        int y;
        QColor colour;
    } rows[] = {
        {0, QColor(0, 254, 254)},    // k = max(1, 255 / 600) = 1
        {1, QColor(0, 254, 254)},    // i = 2: 510 / 600 = 0 -> 1
        {2, QColor(0, 254, 254)},    // i = 3: 765 / 600 = 1
        {3, QColor(0, 254, 254)},    // i = 4: 1020 / 600 = 1
        {4, QColor(0, 253, 253)},    // i = 5: 1275 / 600 = 2
        {299, QColor(0, 128, 128)},  // i = 300: 127
        {599, QColor(0, 0, 0)},      // i = 600: 255
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        EXPECT_EQ(At(img, 0, r.y), r.colour);
        EXPECT_EQ(At(img, 299, r.y), r.colour);
    }
}

// Counts exact matches over the whole image, for text whose position and shape depend on the font.
int CountColour(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) n += QColor(img.pixel(x, y)) == c;
    }
    return n;
}

// A caption or a gradient changes what is drawn without needing the bitmap sent again. The mode
// tells which background is in force: 2 for tiles, 1 for the gradient.
TEST_F(Background, MessagesSwitchModesAndCaptions) {
    Open(640, 480);
    const QPixmap tile = Solid(64, 64, kRed, kBlue);
    MDICLIENTWINPROC(m_client.get(), kBackgroundTiledBitmap, tile);
    EXPECT_EQ(CountColour(Grab(), Qt::white), 0);
    // A caption after the tiled bitmap keeps the tiles and adds white text with a shadow.
    MDICLIENTWINPROC(m_client.get(), kBackgroundTiledText, QStringLiteral("Talvenora"));
    QImage img = Grab();
    EXPECT_EQ(BackgroundMode(m_client.get()), 2);
    // The threshold only proves that text was drawn; the exact number of pixels varies with the
    // font and its smoothing.
    EXPECT_GT(CountColour(img, Qt::white), 100);
    EXPECT_GT(CountColour(img, Qt::black), 100);
    EXPECT_EQ(At(img, 0, 0), kBlue);

    // The gradient after the centred bitmap: the bitmap is kept but not drawn.
    MDICLIENTWINPROC(m_client.get(), kBackgroundCentredBitmap, tile);
    MDICLIENTWINPROC(m_client.get(), kBackgroundGradientText, QString());
    img = Grab();
    EXPECT_EQ(BackgroundMode(m_client.get()), 1);
    EXPECT_EQ(At(img, 320, 240), QColor(0, 127, 127));  // i = 241: k = 128
    EXPECT_EQ(CountColour(img, kRed), 0);

    // Unknown messages change nothing.
    EXPECT_EQ(MDICLIENTWINPROC(m_client.get(), 1029, tile), 0);
    EXPECT_EQ(BackgroundMode(m_client.get()), 1);
}

}  // namespace
