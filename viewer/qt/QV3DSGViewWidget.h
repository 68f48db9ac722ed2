// The Qt window of a 3D view: it forwards mouse, wheel, key and size events to the
// view and redraws on demand. On X11 the view draws on the widget's own native window
// through an EGL window surface and shows a frame by swapping its buffers; elsewhere
// (Wayland, the off-screen platform) it draws into a pbuffer whose frame is read back
// and painted.
#pragma once

#include "viewer/core/QV3DSGView.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

class QV3DSGViewWidget : public QWidget, private QV3DSGViewHost {
public:
    // The view is not owned; its render system is made on the first show. With
    // offscreen the view draws into a pbuffer even where it could draw on the window.
    explicit QV3DSGViewWidget(QV3DSGView& view, QWidget* parent = nullptr, bool offscreen = false);
    ~QV3DSGViewWidget() override;

    // False until the view's context was made, and after it failed.
    bool IsCreated() const { return m_created; }
    QV3DSGView& View() { return m_view; }
    // The frame last painted, as the view drew it; none while it draws on the window.
    const QImage& Frame() const { return m_frame; }
    // Whether the view draws on the window (once created: whether it could).
    bool DrawsOnWindow() const { return m_onWindow; }
    // Qt paints nothing of its own over a window the view draws on.
    QPaintEngine* paintEngine() const override;
    // The viewer's own cursor of a drag mode, with its hot spot.
    static QCursor ModeCursor(int mode);
    // Maps a Qt key (with the keypad modifier) to the arcball's virtual-key code; 0
    // for a key it does not take.
    static int VirtualKey(int qtKey, bool keypad);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab steps the arcball's axis, not the focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    void Invalidate() override;
    void PresentFrame(QV3DSGView& view) override;
    void CursorModeChanged() override { UpdateCursor(); }
    bool Create();
    void UpdateCursor();
    int DevicePixels(double logical) const;

    QV3DSGView& m_view;
    bool m_created = false;
    bool m_tried = false;
    bool m_onWindow = false;
    QImage m_frame;
};
