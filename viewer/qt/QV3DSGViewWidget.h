// The Qt window of a 3D view: it forwards mouse, wheel, key and size events to the
// view, redraws on demand, and paints the frame the view rendered off-screen.
#pragma once

#include "viewer/core/QV3DSGView.h"

#include <QImage>
#include <QWidget>

class QV3DSGViewWidget : public QWidget, private QV3DSGViewHost {
public:
    // The view is not owned; its render system is made on the first show.
    explicit QV3DSGViewWidget(QV3DSGView& view, QWidget* parent = nullptr);
    ~QV3DSGViewWidget() override;

    // False until the view's context was made, and after it failed.
    bool IsCreated() const { return m_created; }
    QV3DSGView& View() { return m_view; }
    // The frame last painted, as the view drew it.
    const QImage& Frame() const { return m_frame; }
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
    bool Create();
    void UpdateCursor();
    int DevicePixels(double logical) const;

    QV3DSGView& m_view;
    bool m_created = false;
    bool m_tried = false;
    QImage m_frame;
};
