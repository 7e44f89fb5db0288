#pragma once

#include <memory>

#include <QMdiArea>

namespace gui {

// Paints the background of the main window's client area, behind the child windows.
class BackgroundPainter {
public:
    virtual ~BackgroundPainter() = default;
    // True when the client area's own background brush is painted first.
    virtual bool ErasesBackground() const = 0;
    // Paints over the whole client rectangle `client` (viewport coordinates).
    virtual void Paint(QPainter& painter, const QRect& client) = 0;
};

// The client area of the main window that holds the MDI children. Without a background
// painter it looks like a plain QMdiArea; with one, each paint covers the whole area and a
// resize repaints all of it. Children that follow the area (ChildFrame::FollowArea) take its
// new size on every resize; a child larger than the area makes it show scroll bars, so that
// every part of it can be reached.
class MdiClient : public QMdiArea {
    Q_OBJECT
public:
    explicit MdiClient(QWidget* parent = nullptr);
    ~MdiClient() override;

    void SetBackgroundPainter(std::unique_ptr<BackgroundPainter> painter);
    BackgroundPainter* backgroundPainter() const { return m_painter.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void RefollowChildren();

    std::unique_ptr<BackgroundPainter> m_painter;
    bool m_refollowing = false;
};

}  // namespace gui
