// The GDI+ surface's turned world: points turned clockwise on the page after the
// scale and before the offset, offsets in turned units, text turned with the world,
// circles about their turned centre, and saved transforms put back.
#include "platform/GdiPlus.h"

#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

using platform::RecordingCanvas;

TEST(GdiPlusTurnTest, TurnedWorldMapsPointsTextAndCircles)
{
    RecordingCanvas canvas(400, 400);
    Gdiplus::Graphics g(&canvas);
    g.SetPageUnit(Gdiplus::UnitPixel);
    g.TranslateTransform(100, 100);
    const Gdiplus::GraphicsState saved = g.Save();
    g.RotateTransform(90);
    g.TranslateTransform(10, 0); // along the turned x: down the page
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 1.0f);
    g.DrawLine(&pen, 0, 0, 20, 0);
    Gdiplus::Font font(L"Arial", 10.0f);
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    g.DrawString(L"A", 1, &font, Gdiplus::PointF(0, 0), &black);
    g.DrawEllipse(&pen, -5, -5, 10, 10);
    ASSERT_EQ(g.Restore(saved), Gdiplus::Ok);
    g.DrawLine(&pen, 0, 0, 20, 0);
    EXPECT_NE(g.Restore(saved), Gdiplus::Ok) << "restored once only";

    const auto lines = canvas.OfKind(RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].points[0].x, 100.0, 1e-9);
    EXPECT_NEAR(lines[0].points[0].y, 110.0, 1e-9);
    EXPECT_NEAR(lines[0].points[1].x, 100.0, 1e-9);
    EXPECT_NEAR(lines[0].points[1].y, 130.0, 1e-9);
    EXPECT_NEAR(lines[1].points[1].x, 120.0, 1e-9) << "the saved, unturned world";
    const auto texts = canvas.OfKind(RecordingCanvas::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].font.angle, -90.0, 1e-9);
    const auto circles = canvas.OfKind(RecordingCanvas::Kind::StrokeEllipse);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0].rect.x + circles[0].rect.width / 2, 100.0, 1e-9);
    EXPECT_NEAR(circles[0].rect.y + circles[0].rect.height / 2, 110.0, 1e-9);
}
