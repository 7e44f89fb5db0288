#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVariant>

class QPainter;

namespace gui {
class MdiClient;
}

// The background of the main window's client area, behind the child windows: a vertical
// colour gradient with a caption, a tiled bitmap with an optional caption, or one bitmap
// centred (stretched over the whole area when it is larger). SUBCLASSWINDOW installs the
// painter on the client area; MDICLIENTWINPROC's private messages then choose the background.
// Until the first message the painter neither erases nor paints.

// Private messages; the value travels in lParam (a QString caption or a QPixmap bitmap).
inline constexpr int kBackgroundGradientText = 1025;  // WM_USER + 1: caption, gradient
inline constexpr int kBackgroundTiledBitmap = 1026;   // WM_USER + 2: bitmap, tiled
inline constexpr int kBackgroundTiledText = 1027;     // WM_USER + 3: caption, tiled
inline constexpr int kBackgroundCentredBitmap = 1028; // WM_USER + 4: bitmap, centred

// Installs the background painter on the client area (state: no mode chosen yet).
void SUBCLASSWINDOW(gui::MdiClient* client);
// Handles a private message of the painter installed on `client`; returns 0. Messages to a
// client without the painter, and other message numbers, change nothing.
qint64 MDICLIENTWINPROC(gui::MdiClient* client, int message, const QVariant& lParam);
// The paint mode of the client's painter: 0 nothing chosen, 1 gradient, 2 tiled, 3 centred;
// -1 when the painter is not installed.
int BackgroundMode(const gui::MdiClient* client);

// Rows from cyan at the top to black at the bottom, one brush per pixel row.
void GRADIENTFILL(QPainter& painter, const QRect& client);
// The caption in Times New Roman 40 points, bold italic, centred: a black shadow 6 pixels
// right and down, then the text in white.
void QVDRAWTEXT(QPainter& painter, const QRect& client, const QString& text);
// The bitmap tiled from the top-left corner over the whole area.
void DRAWSHELLBITMAP(QPainter& painter, const QRect& client, const QPixmap& bitmap);
// The bitmap centred at its own size, or stretched over the area when it is wider or higher.
void CENTREBITMAP(QPainter& painter, const QRect& client, const QPixmap& bitmap);
