// The canvas window on the toolkit: the core paints into its back buffer through the
// GDI+ surface, the widget shows the buffer as an image and passes the mouse on. The
// right button, the double click and the marker message go to hooks the owner sets;
// the wheel does nothing.
#pragma once

#include "viewer/core/CCanvasWnd.h"

#include <QWidget>

#include <functional>

class QImage;

class QCanvasWidget : public QWidget, public CanvasHost {
public:
    QCanvasWidget(CCanvasWnd& canvas, QWidget* parent = nullptr);
    ~QCanvasWidget() override;

    std::function<void(int selected)> onMarker;
    std::function<void(int x, int y)> onRightDown;
    std::function<void(int x, int y)> onRightUp;
    std::function<void(int x, int y)> onDoubleClick;

    // The last painted picture.
    const QImage& Picture() const;

    void Invalidate(bool erase) override;
    void MarkerMessage(int selected) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CCanvasWnd& m_canvas;
    struct Buffer;
    Buffer* m_buffer;
};
