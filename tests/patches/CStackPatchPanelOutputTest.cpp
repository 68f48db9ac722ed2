// Stack panels on a cutting file: laid with their end seam along x through the
// pattern origin, cut back by a trim line that crosses them and left alone by one that
// misses, and their seams printed with running numbers.
#include "patches/CStackPatchPanel.h"

#include "ReferenceDesigns.h"
#include "StackPlyOnTack.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "patches/CPatchLayer.h"
#include "patches/CPatchStackSeams.h"
#include "patches/CSailPatch.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

using StackPanelsOnTack = StackPlyOnTack;

// The sign of the polygon area is dropped, so panels compare by size whichever way round their
// outlines run.
double StackPanelArea(const CStackPatchPanel& panel)
{
    std::vector<Point2d> outline = panel.GetOutline();
    return std::fabs(GeomUtil::GetPolygonArea(outline.data(), static_cast<int>(outline.size())));
}

TEST(CStackPatchPanelOutputTest, WrittenWithTheEndSeamAlongXThroughTheOrigin)
{
    StackPanelsOnTack t;
    ASSERT_GT(t.Seams().GetNumPanels(), 1);
    const CStackPatchPanel& stored = *t.Seams().GetPanel(0);
    ASSERT_GE(stored.GetEndSeam().size(), 2u);
    // Start and chord are taken from the stored panel, because Write moves the panel it is called
    // on and the copy's seam no longer shows where it lay.
    const Point2d seamStart = stored.GetEndSeam().front();
    const Point2d chord = stored.GetEndSeam().back() - seamStart;
    double degrees = std::atan2(chord.y, chord.x);
    // atan2 answers from -pi to pi, while the pattern angle is expected from 0 up to 360 degrees.
    // A seam pointing straight down gives -pi/2, which becomes 3pi/2 and so 270.
    if (degrees < 0.0)
        degrees += modelunits::kTwoPi;
    degrees = degrees * 180.0 / modelunits::kPi;

    CStackPatchPanel copy(stored);
    testsupport::RecordingPanelWriter w;
    copy.Write(w, Point2d(1000, 2000), "P1", false, false, PatchLocation::Tack);
    ASSERT_FALSE(w.calls.empty());
    const auto& start = w.calls.front();
    EXPECT_EQ(start.op, "StartPattern");
    EXPECT_EQ(start.text, "P1");
    // The pattern origin is the given place plus the seam's old start: a seam starting at (300,
    // 40) is written at (1300, 2040).
    EXPECT_NEAR(start.origin.x, 1000 + seamStart.x, 1e-6);
    EXPECT_NEAR(start.origin.y, 2000 + seamStart.y, 1e-6);
    EXPECT_NEAR(start.angle, degrees, 1e-9);
    // Writing leaves the copy in its output frame, with the seam starting at the origin and
    // running toward positive x.
    EXPECT_NEAR(copy.GetEndSeam().front().norm(), 0.0, 1e-6);
    EXPECT_NEAR(copy.GetEndSeam().back().y, 0.0, 1e-6);
    EXPECT_GT(copy.GetEndSeam().back().x, 0.0);
    EXPECT_EQ(w.calls.back().op, "EndPattern");
}

TEST(CStackPatchPanelOutputTest, TrimCutsOnlyWhereTheLineCrossesThePanel)
{
    StackPanelsOnTack t;
    CStackPatchPanel& panel = *t.Seams().GetPanel(0);
    const double before = StackPanelArea(panel);
    std::vector<Point2d> outline = panel.GetOutline();
    Point2d lo = outline.front(), hi = outline.front();
    for (const Point2d& p : outline) {
        lo = Point2d(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Point2d(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    int n1 = 0;
    const Point2d corner = t.ply->GetEdge1Points(n1)[0];
    // Far below the panel: nothing changes.
    CStackPatchPanel missed(panel);
    // The line reaches well past both sides of the panel, so it misses by height alone and not by
    // being too short.
    missed.Trim({Point2d(lo.x - 1e6, lo.y - 5e5), Point2d(hi.x + 1e6, lo.y - 5e5)}, corner, corner, corner);
    EXPECT_DOUBLE_EQ(StackPanelArea(missed), before);
    // Across its lower part: smaller.
    const double y = lo.y + 0.3 * (hi.y - lo.y);
    // Trim changes the panel in place, so this cut comes after the copy above was taken. With a
    // panel from y = 0 to 1000 the line lies at 300.
    panel.Trim({Point2d(lo.x - 1000, y), Point2d(hi.x + 1000, y)}, corner, corner, corner);
    EXPECT_LT(StackPanelArea(panel), before);
}

TEST(CStackPatchPanelOutputTest, PrintedSeamsCountFromOneOrTwoByTheAlignmentAngle)
{
    StackPanelsOnTack t;
    const int seams = t.Seams().GetNumSeams();
    ASSERT_GT(seams, 0);
    for (int angle : {0, 1}) {
        t.Seams().SetAlignmentAngle(angle);
        // A new canvas for each angle keeps the counts below to one pass.
        platform::RecordingCanvas canvas;
        {
            // The inner scope ends the Graphics before the recording is read.
            Gdiplus::Graphics g(&canvas);
            t.Seams().PrintSeamLines(g, Point2i(0, 600), 0.001, false, true, L"T", 2);
        }
        const auto texts = canvas.OfKind(platform::RecordingCanvas::Kind::Text);
        ASSERT_EQ(texts.size(), static_cast<size_t>(seams));
        // Alignment angle 1 numbers the first seam 1, and angle 0 starts at 2.
        EXPECT_EQ(texts.front().text, angle == 1 ? "T2/1" : "T2/2");
        const auto lines = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
        ASSERT_EQ(lines.size(), static_cast<size_t>(seams));
        EXPECT_EQ(lines.front().pen.colour.r, 255);
        EXPECT_EQ(lines.front().pen.width, 2.0);
    }
}

} // namespace
