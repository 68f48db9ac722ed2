/*
 * Connects a CCanvasWnd to a Qt widget in both directions. The canvas asks for repaints through
 * the host interface, and the paint event has it draw at the widget's current size, keeps that
 * picture and shows it. Left button and move events go to the canvas in widget coordinates, while
 * the other mouse events go to the owner's hooks, if set.
 */
#include "viewer/qt/QCanvasWidget.h"

#include "viewer/core/ListControlTypes.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstring>

struct QCanvasWidget::Buffer {
    QImage image;
};

// Tracking delivers moves with no button held. The opaque attribute stops Qt from clearing the
// background, so each paint has to cover the whole widget.
QCanvasWidget::QCanvasWidget(CCanvasWnd& canvas, QWidget* parent)
    : QWidget(parent), m_canvas(canvas), m_buffer(new Buffer)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas.SetHost(this);
}

// The canvas is only referenced and must outlive the widget; it is detached so that it keeps no
// pointer to a destroyed host.
QCanvasWidget::~QCanvasWidget()
{
    m_canvas.SetHost(nullptr);
    delete m_buffer;
}

const QImage& QCanvasWidget::Picture() const { return m_buffer->image; }

void QCanvasWidget::Invalidate(bool) { update(); }

void QCanvasWidget::MarkerMessage(int selected)
{
    if (onMarker)
        onMarker(selected);
}

void QCanvasWidget::paintEvent(QPaintEvent*)
{
    const platform::RgbaImage pixels = m_canvas.Paint(width(), height());
    QImage image(pixels.width, pixels.height, QImage::Format_RGBA8888);
    // Four bytes a pixel: a row 300 wide copies 1200. Going row by row relies on no particular
    // stride.
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(image.scanLine(y), pixels.At(0, y), static_cast<std::size_t>(pixels.width) * 4);
    m_buffer->image = image;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

namespace {

UINT KeyState(const QMouseEvent* event)
{
    // Uses buttons(), the buttons held, since button() names none during a move.
    UINT flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= listctl::MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= listctl::MK_RBUTTON;
    if (event->buttons() & Qt::MiddleButton)
        flags |= listctl::MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= listctl::MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= listctl::MK_CONTROL;
    return flags;
}

} // namespace

void QCanvasWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_canvas.OnLButtonDown(p.x(), p.y());
    else if (event->button() == Qt::RightButton && onRightDown)
        onRightDown(p.x(), p.y());
}

void QCanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_canvas.OnLButtonUp(p.x(), p.y());
    else if (event->button() == Qt::RightButton && onRightUp)
        onRightUp(p.x(), p.y());
}

void QCanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_canvas.OnMouseMove(p.x(), p.y(), KeyState(event));
}

void QCanvasWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick(p.x(), p.y());
}

// The wheel does not zoom.
void QCanvasWidget::wheelEvent(QWheelEvent* event) { event->ignore(); }
