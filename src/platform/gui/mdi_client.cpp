#include "platform/gui/mdi_client.h"

#include <QPainter>

namespace gui {

MdiClient::MdiClient(QWidget* parent) : QMdiArea(parent) {}

MdiClient::~MdiClient() = default;

void MdiClient::SetBackgroundPainter(std::unique_ptr<BackgroundPainter> painter) {
    m_painter = std::move(painter);
    viewport()->update();
}

void MdiClient::paintEvent(QPaintEvent* event) {
    if (!m_painter) {
        QMdiArea::paintEvent(event);
        return;
    }
    QPainter p(viewport());
    const QRect client = viewport()->rect();
    if (m_painter->ErasesBackground()) p.fillRect(client, background());
    m_painter->Paint(p, client);
}

void MdiClient::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    // The picture depends on the whole size (centred, stretched, gradient rows).
    viewport()->update();
}

}  // namespace gui
