/*
 * Paints the main window's client area and keeps the children that follow it fitted to the
 * viewport. A background painter, when set, replaces QMdiArea's own painting. Both resize handlers
 * end in RefollowChildren, which hands each ChildFrame the viewport's size and the scrolled
 * origin.
 */
#include "platform/gui/mdi_client.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>

#include "platform/gui/child_frame.h"

namespace gui {

MdiClient::MdiClient(QWidget* parent) : QMdiArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

MdiClient::~MdiClient() = default;

void MdiClient::SetBackgroundPainter(std::unique_ptr<BackgroundPainter> painter) {
    // The client area owns the painter; a null one brings back QMdiArea's own painting.
    m_painter = std::move(painter);
    viewport()->update();
}

void MdiClient::paintEvent(QPaintEvent* event) {
    if (!m_painter) {
        QMdiArea::paintEvent(event);
        return;
    }
    // A scroll area's paint events are meant for its viewport, so the painter must open there and
    // not on this widget.
    QPainter p(viewport());
    const QRect client = viewport()->rect();
    if (m_painter->ErasesBackground()) p.fillRect(client, background());
    m_painter->Paint(p, client);
}

void MdiClient::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    RefollowChildren();
    // The picture depends on the whole size (centred, stretched, gradient rows).
    viewport()->update();
}

bool MdiClient::viewportEvent(QEvent* event) {
    const bool handled = QMdiArea::viewportEvent(event);
    // A scroll bar that comes or goes changes the viewport without resizing the area.
    if (event->type() == QEvent::Resize) RefollowChildren();
    return handled;
}

void MdiClient::RefollowChildren() {
    // Refitting a child can toggle a scroll bar, which resizes the viewport and leads back here;
    // the nested call returns at once.
    if (m_refollowing) return;
    m_refollowing = true;
    // Scrolled 40 right and 10 down, the area's origin lies at (-40, -10) in viewport coordinates.
    const QPoint origin(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    for (QMdiSubWindow* sub : subWindowList()) {
        if (auto* frame = qobject_cast<ChildFrame*>(sub)) {
            frame->Refollow(viewport()->size(), origin);
        }
    }
    m_refollowing = false;
}

}  // namespace gui
