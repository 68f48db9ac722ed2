// Qt events into the 3D view, and its frames onto the screen.
#include "viewer/qt/QV3DSGViewWidget.h"

#include "platform/GLDevice.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

// The mode cursors, drawn for the viewer.
#include "viewer/resources/cursor-pan.xpm"
#include "viewer/resources/cursor-rotate.xpm"
#include "viewer/resources/cursor-zoom.xpm"

namespace {

// Packs the buttons held and the modifier keys into the bit set the view's mouse handlers take.
// The buttons are the held state, not the one that raised the event: a left drag with Shift gives
// kLeftButton | kShift.
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= viewmouse::kLeftButton;
    if (buttons & Qt::RightButton)
        flags |= viewmouse::kRightButton;
    if (buttons & Qt::MiddleButton)
        flags |= viewmouse::kMiddleButton;
    if (modifiers & Qt::ShiftModifier)
        flags |= viewmouse::kShift;
    if (modifiers & Qt::ControlModifier)
        flags |= viewmouse::kControl;
    return flags;
}

} // namespace

// offscreen overrides the device's answer. m_onWindow is only a first choice here, as Create can
// still clear it when the window turns out unusable.
QV3DSGViewWidget::QV3DSGViewWidget(QV3DSGView& view, QWidget* parent, bool offscreen)
    : QWidget(parent), m_view(view), m_onWindow(!offscreen && platform::GLDevice::HasWindowSurfaces())
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // rotate mode follows the pointer without a button
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_onWindow) {
        // A window of its own that Qt neither paints nor fills.
        setAttribute(Qt::WA_NativeWindow);
        // Goes together with paintEngine() returning null: otherwise Qt would put its own backing
        // store over the frames the view swaps in.
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    m_view.SetHost(this);
    UpdateCursor();
}

QV3DSGViewWidget::~QV3DSGViewWidget()
{
    // The view outlives the widget. It is shut down while the host is still set and the native
    // window still exists, since QWidget's destructor runs after this body; only then is the host
    // pointer cleared, so that it never dangles.
    m_view.OnDestroy();
    m_view.SetHost(nullptr);
}

// Converts Qt's logical units to the real pixels the view works in, rounding halves away from
// zero: at a ratio of 1.5, 101 becomes 151.5 and then 152.
int QV3DSGViewWidget::DevicePixels(double logical) const
{
    return static_cast<int>(std::lround(logical * devicePixelRatioF()));
}

bool QV3DSGViewWidget::Create()
{
    // One attempt only: later shows return the first result, so a failure is final for this
    // widget.
    if (m_tried)
        return m_created;
    m_tried = true;
    // The device is made at least 1 x 1, even when the widget has no area yet. OnSize below gets
    // the unclamped size.
    const int w = std::max(1, DevicePixels(width()));
    const int h = std::max(1, DevicePixels(height()));
    if (m_onWindow) {
        auto window = reinterpret_cast<void*>(static_cast<std::uintptr_t>(winId()));
        m_created = m_view.OnCreate(std::make_unique<platform::GLDevice>(w, h, window));
        // Clearing m_onWindow also switches paintEngine(), paintEvent() and PresentFrame() to the
        // read-back path, so the paint attribute has to follow.
        if (!m_created) {
            // A window EGL cannot draw on: the frames are read back and painted.
            m_onWindow = false;
            setAttribute(Qt::WA_PaintOnScreen, false);
        }
    }
    // A second test instead of an else, because the branch above may just have given up on the
    // window.
    if (!m_onWindow)
        m_created = m_view.OnCreate(std::make_unique<platform::GLDevice>(w, h));
    m_view.OnSize(DevicePixels(width()), DevicePixels(height()));
    return m_created;
}

void QV3DSGViewWidget::showEvent(QShowEvent* event)
{
    Create();
    QWidget::showEvent(event);
}

void QV3DSGViewWidget::resizeEvent(QResizeEvent* event)
{
    // A resize before the first show only reaches OnSize, as there is no surface yet; Create takes
    // the widget's size of that moment. Afterwards the surface is fitted first, so OnSize meets it
    // at the new size.
    const int w = DevicePixels(event->size().width());
    const int h = DevicePixels(event->size().height());
    if (m_created)
        m_view.FitSurface(w, h);
    m_view.OnSize(w, h);
    QWidget::resizeEvent(event);
}

QPaintEngine* QV3DSGViewWidget::paintEngine() const { return m_onWindow ? nullptr : QWidget::paintEngine(); }

void QV3DSGViewWidget::paintEvent(QPaintEvent*)
{
    // No QPainter may be opened here, as paintEngine() is null in this mode; the frame reaches the
    // screen through PresentFrame.
    if (m_onWindow) {
        if (m_created)
            m_view.OnDraw();
        return;
    }
    QPainter painter(this);
    if (m_created)
        m_view.OnDraw();
    // WA_OpaquePaintEvent promises Qt that every pixel gets painted, so without a frame the area
    // must still be filled.
    if (m_frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // The target is in logical units and the frame in device pixels: at a ratio of 2, a 1600 x
    // 1200 frame fills an 800 x 600 widget pixel for pixel.
    painter.drawImage(rect(), m_frame);
}

// update() only queues a paint event and merges repeated requests, so the view may call this
// often, even while handling input.
void QV3DSGViewWidget::Invalidate() { update(); }

void QV3DSGViewWidget::PresentFrame(QV3DSGView& view)
{
    if (m_onWindow) {
        view.GetDevice()->SwapBuffers();
        return;
    }
    const platform::RgbaImage frame = QV3DSGView::ReadFrame(view.GetViewportWidth(), view.GetViewportHeight());
    // A failed read keeps the previous frame, which paintEvent then shows again.
    if (frame.IsEmpty())
        return;
    // QImage only wraps the buffer it is given, and frame dies at the end of this function, hence
    // the deep copy. Rows are tightly packed at 4 bytes a pixel: 1600 pixels make 6400 bytes.
    m_frame = QImage(frame.pixels.data(), frame.width, frame.height, frame.width * 4, QImage::Format_RGBA8888).copy();
    m_frame.setDevicePixelRatio(devicePixelRatioF());
}

void QV3DSGViewWidget::mousePressEvent(QMouseEvent* event)
{
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    const QPointF p = event->position();
    const int x = DevicePixels(p.x()), y = DevicePixels(p.y());
    switch (event->button()) {
    case Qt::LeftButton:
        m_view.OnLButtonDown(flags, x, y);
        break;
    case Qt::MiddleButton:
        m_view.OnMButtonDown(flags, x, y);
        break;
    case Qt::RightButton:
        m_view.OnRButtonDown(flags, x, y);
        break;
    default:
        return;
    }
    // Asked after the view has handled the press, since that may have changed the mode the cursor
    // stands for.
    UpdateCursor();
}

void QV3DSGViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton &&
        event->button() != Qt::RightButton)
        return;
    // The view is not told which button went up: releasing one of two held buttons reports the
    // same as releasing the last.
    m_view.OnButtonUp();
    UpdateCursor();
}

void QV3DSGViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    m_view.OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), DevicePixels(p.x()), DevicePixels(p.y()));
}

void QV3DSGViewWidget::wheelEvent(QWheelEvent* event)
{
    // Qt counts in eighths of a degree, so a usual wheel notch is 120 or -120. Only the vertical
    // part is passed on.
    m_view.OnMouseWheel(event->angleDelta().y());
    event->accept();
}

int QV3DSGViewWidget::VirtualKey(int qtKey, bool keypad)
{
    // Only keypad digits count: keypad 7 gives kNumpad0 + 7, while the 7 of the top row falls
    // through to 0.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return ballkeys::kNumpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Tab:
        return ballkeys::kTab;
    case Qt::Key_Escape:
        return ballkeys::kEscape;
    case Qt::Key_PageUp:
        return ballkeys::kPageUp;
    case Qt::Key_Home:
        return ballkeys::kHome;
    case Qt::Key_Left:
        return ballkeys::kLeft;
    case Qt::Key_Up:
        return ballkeys::kUp;
    case Qt::Key_Right:
        return ballkeys::kRight;
    case Qt::Key_Down:
        return ballkeys::kDown;
    case Qt::Key_Delete:
        return ballkeys::kDelete;
    case Qt::Key_Clear: // keypad 5 without Num Lock
        return ballkeys::kNumpad0 + 5;
    default:
        return 0;
    }
}

void QV3DSGViewWidget::keyPressEvent(QKeyEvent* event)
{
    const int code = VirtualKey(event->key(), event->modifiers() & Qt::KeypadModifier);
    // The base class ignores the event, which lets Qt offer the key to the parent widget.
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    m_view.OnKeyDown(code);
}

QCursor QV3DSGViewWidget::ModeCursor(int mode)
{
    const char* const* picture = mode == QV3DSGView::kPan    ? pan_cursor
                                 : mode == QV3DSGView::kZoom ? zoom_cursor
                                                             : rotate_cursor;
    // The hot spot ends the picture's first line: width, height, colours, characters, x, y.
    int width = 0, height = 0, colours = 0, characters = 0, x = -1, y = -1;
    // The hot spot is optional in an XPM header. If it is absent, x and y stay -1, which QCursor
    // takes as the picture's centre.
    std::sscanf(picture[0], "%d %d %d %d %d %d", &width, &height, &colours, &characters, &x, &y);
    return QCursor(QPixmap(picture), x, y);
}

void QV3DSGViewWidget::UpdateCursor() { setCursor(ModeCursor(m_view.GetCursorMode())); }
