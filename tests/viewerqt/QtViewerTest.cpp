// The viewer's Qt windows on Qt's off-screen platform: the start-up's numeric locale,
// the image size dialog's edits, and the 3D view widget's frames, drag and keys.
#include "viewer/core/QV3DSGView.h"
#include "viewer/qt/CSave3DImageDiag.h"
#include "viewer/qt/QV3DSGViewWidget.h"
#include "viewer/qt/QtStartup.h"

#include "ViewerQtApplication.h"

#include "support/GLDisplay.h"
#include "platform/GLDevice.h"

#include <GL/gl.h>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <chrono>
#include <thread>

using viewerqttest::ShowExposed;
using viewerqttest::ViewerApplication;

namespace {

// A view that clears its lower half red and its upper half blue.
class TwoToneView : public QV3DSGView {
public:
    // Counts the scene updates the widget asks for. Tests may only demand a minimum, since the
    // window system can cause extra paints.
    int scenes = 0;
    void UpdateScene() override { ++scenes; }
    void RenderScene(QV3DCADCamera& camera, bool) override
    {
        glViewport(0, 0, camera.m_width, camera.m_height);
        // glClear ignores the viewport but obeys the scissor box, so the two halves need the
        // scissor test to get different colours.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, camera.m_width, camera.m_height / 2);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The upper half takes the height less the lower half, so an odd height leaves no row
        // uncleared: 101 rows split into 50 and 51.
        glScissor(0, camera.m_height / 2, camera.m_width, camera.m_height - camera.m_height / 2);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left on, the scissor test would clip whatever is cleared or drawn next in this context
        // to the upper half.
        glDisable(GL_SCISSOR_TEST);
    }
};

// Delivers the event straight to the widget before returning, so its effect can be checked on the
// next line. As in Qt, button is the one that changed and buttons are those held afterwards: a
// move passes NoButton with the held button, a release passes its button with none held.
void SendMouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(QtStartupTest, NumbersKeepThePointAfterTheApplicationStarts)
{
    // On Unix, QApplication takes up the user's locale, and one with a decimal comma would make
    // the printf below give "1,50".
    ViewerApplication();
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
    EXPECT_STREQ(std::getenv("QT_XCB_GL_INTEGRATION"), "xcb_egl");
}

TEST(CSave3DImageDiagTest, TypedSizesAreHeldToTheLargestSideAndCancelLeavesOne)
{
    ViewerApplication();
    // Typing width 9000 on a 1000 by 800 base asks for scale 9; the longer side stops at 4500, so
    // the scale is 4.5 and the height 3600. On 1000 by 1200 the height is the longer side, so the
    // scale is 4500 / 1200 = 3.75 and the typed width falls to 3750.
    const struct {
        int baseWidth, baseHeight;
        const char* edit;
        const char* typed;
        const char* width;
        const char* height;
        const char* scale;
    } cases[] = {
        {1000, 800, "width", "9000", "4500", "3600", "4.5"},
        {1000, 1200, "width", "9000", "3750", "4500", "3.75"},
        {1000, 800, "scale", "2.5", "2500", "2000", "2.5"},
        {1000, 800, "height", "400", "500", "400", "0.5"},
    };
    for (const auto& c : cases) {
        CSave3DImageDiag dialog;
        dialog.SetBaseSize(c.baseWidth, c.baseHeight);
        auto* edit = dialog.findChild<QLineEdit*>(c.edit);
        ASSERT_NE(edit, nullptr);
        edit->setText(c.typed);
        // setText does not emit textEdited, which Qt keeps for a user's typing, so the signal is
        // sent by hand.
        emit edit->textEdited(c.typed);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("width")->text().toStdString(), c.width) << c.typed;
        EXPECT_EQ(dialog.findChild<QLineEdit*>("height")->text().toStdString(), c.height) << c.typed;
        EXPECT_EQ(dialog.findChild<QLineEdit*>("scale")->text().toStdString(), c.scale) << c.typed;
        dialog.accept();
        EXPECT_FALSE(dialog.IsCancelled());
    }
    CSave3DImageDiag dialog;
    dialog.SetBaseSize(640, 480);
    dialog.findChild<QLineEdit*>("scale")->setText("3");
    emit dialog.findChild<QLineEdit*>("scale")->textEdited("3");
    dialog.reject();
    EXPECT_TRUE(dialog.IsCancelled());
    // A scale of 3 was entered first, so 1.0 shows that cancelling drops the edit.
    EXPECT_EQ(dialog.GetScale(), 1.0);
}

TEST(QV3DSGViewWidgetTest, PaintsTheViewsFrameUprightAndTurnsItByADrag)
{
    if (!viewerqttest::ViewerApplicationWithGL())
        return;
    // The view is declared before the widget that refers to it, so it is destroyed after it.
    TwoToneView view;
    QV3DSGViewWidget widget(view);
    widget.resize(200, 100);
    ShowExposed(widget);
    ASSERT_TRUE(widget.IsCreated());
    EXPECT_EQ(view.GetViewportWidth(), 200);
    ShowExposed(widget);
    widget.repaint();
    EXPECT_GE(view.scenes, 1);
    const QImage& frame = widget.Frame();
    ASSERT_EQ(frame.width(), 200);
    ASSERT_EQ(frame.height(), 100);
    // QImage counts rows from the top and OpenGL from the bottom; a frame read back without
    // turning it over would swap these two colours.
    EXPECT_EQ(frame.pixelColor(100, 10), QColor(0, 0, 255));
    EXPECT_EQ(frame.pixelColor(100, 90), QColor(255, 0, 0));

    // A larger window gets a larger surface and frame.
    widget.resize(300, 240);
    // repaint paints at once, where update would wait for an event loop that does not run here.
    widget.repaint();
    EXPECT_EQ(widget.Frame().width(), 300);
    // Row 230 lies outside the earlier frame of 100 rows, so a stale frame cannot pass.
    EXPECT_EQ(widget.Frame().pixelColor(150, 230), QColor(255, 0, 0));

    const unitquaternion before = view.GetBall().GetRotation();
    SendMouse(widget, QEvent::MouseButtonPress, {150, 120}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseMove, {190, 100}, Qt::NoButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, {190, 100}, Qt::LeftButton, Qt::NoButton);
    EXPECT_NE(view.GetBall().GetRotation().w, before.w);

    // The right button pans for one drag and gives the chosen mode back.
    SendMouse(widget, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(view.GetDragMode(), QV3DSGView::kPan);
    SendMouse(widget, QEvent::MouseMove, {160, 100}, Qt::NoButton, Qt::RightButton);
    SendMouse(widget, QEvent::MouseButtonRelease, {160, 100}, Qt::RightButton, Qt::NoButton);
    // The full viewport width counts as 2 units of pan, so 60 of 300 pixels give 0.4.
    EXPECT_DOUBLE_EQ(view.GetPan()[0], 2.0 * 60 / 300);
    EXPECT_EQ(view.GetDragMode(), QV3DSGView::kRotate);
}

TEST(QV3DSGViewWidgetTest, TheCursorFollowsAModeChosenByCommandAtOnceInTheViewersOwnArtwork)
{
    ViewerApplication();
    TwoToneView view;
    QV3DSGViewWidget widget(view);
    // Every cursor compared here must be a bitmap cursor, so the shape alone cannot tell the modes
    // apart; the hot spot and the pixels do.
    const auto shows = [&widget](int mode) {
        const QCursor own = QV3DSGViewWidget::ModeCursor(mode);
        const QCursor shown = widget.cursor();
        return shown.shape() == Qt::BitmapCursor && shown.hotSpot() == own.hotSpot() &&
               shown.pixmap().toImage() == own.pixmap().toImage();
    };
    EXPECT_TRUE(shows(QV3DSGView::kRotate));
    // Rotate comes last because it is the starting mode: listed first, it would pass even if the
    // command changed nothing.
    const struct {
        unsigned id;
        int mode;
    } commands[] = {
        {ID_MOUSE_PAN, QV3DSGView::kPan}, {ID_MOUSE_ZOOM, QV3DSGView::kZoom}, {ID_MOUSE_ROTATE, QV3DSGView::kRotate}};
    for (const auto& c : commands) {
        ASSERT_TRUE(view.OnCommand(c.id));
        EXPECT_TRUE(shows(c.mode)) << c.id << ": before any press";
    }
    // Three pictures of their own, each with its hot spot on it.
    const QImage rotate = QV3DSGViewWidget::ModeCursor(QV3DSGView::kRotate).pixmap().toImage();
    const QImage pan = QV3DSGViewWidget::ModeCursor(QV3DSGView::kPan).pixmap().toImage();
    const QImage zoom = QV3DSGViewWidget::ModeCursor(QV3DSGView::kZoom).pixmap().toImage();
    EXPECT_NE(rotate, pan);
    EXPECT_NE(pan, zoom);
    EXPECT_NE(zoom, rotate);
    for (int mode : {QV3DSGView::kRotate, QV3DSGView::kPan, QV3DSGView::kZoom}) {
        const QCursor cursor = QV3DSGViewWidget::ModeCursor(mode);
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << mode;
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor.hotSpot())) << mode;
    }
}

TEST(QV3DSGViewWidgetTest, QtKeysMapToTheArcballsCodes)
{
    EXPECT_EQ(QV3DSGViewWidget::VirtualKey(Qt::Key_Up, false), ballkeys::kUp);
    EXPECT_EQ(QV3DSGViewWidget::VirtualKey(Qt::Key_8, true), ballkeys::kNumpad0 + 8);
    // The same Qt key without the keypad flag is the ordinary digit, which has no arcball code and
    // gives 0.
    EXPECT_EQ(QV3DSGViewWidget::VirtualKey(Qt::Key_8, false), 0);
    EXPECT_EQ(QV3DSGViewWidget::VirtualKey(Qt::Key_Escape, false), ballkeys::kEscape);
    EXPECT_EQ(QV3DSGViewWidget::VirtualKey(Qt::Key_PageUp, false), ballkeys::kPageUp);
    // Qt reports the keypad's 5 as Key_Clear when Num Lock is off, so it has to give the same code
    // as the digit.
    EXPECT_EQ(QV3DSGViewWidget::VirtualKey(Qt::Key_Clear, true), ballkeys::kNumpad0 + 5);
}
