// The luff curve base: its own rebuild at construction, the start bending factor,
// intermediates kept in the given order, height queries by the segments' own heights,
// trimming and the side views.
#include "geometry/curves/LuffCurve.h"

#include "geometry/curves/BezierChain.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;

// The base with its constructors opened, as a luff kind would use them.
class PlainLuff : public LuffCurve {
public:
    PlainLuff() = default;
    PlainLuff(Point3i* pts, int n) : LuffCurve(pts, n) {}
};

// A luff kind whose own rebuild leaves a mark, to see which rebuild the base runs.
class MarkingLuff : public LuffCurve {
public:
    MarkingLuff(Point3i* pts, int n) : LuffCurve(pts, n) {}
    void ReBuild() override { ++rebuilds; }
    int rebuilds = 0;
};

std::vector<Point3i> Luff()
{
    return {Point3i(0, 0, 0), Point3i(8000, 6000, 300000), Point3i(12000, 9000, 600000),
            Point3i(10000, 12000, 900000)};
}

std::vector<Point3i> LuffHeights(std::initializer_list<int> zs)
{
    std::vector<Point3i> out;
    for (int z : zs)
        out.emplace_back(0, 0, z);
    return out;
}

} // namespace

TEST(LuffCurveTest, ConstructorBuildsWithTheBaseRebuild)
{
    std::vector<Point3i> pts = Luff();
    MarkingLuff luff(pts.data(), 4);
    EXPECT_EQ(luff.rebuilds, 0);
    EXPECT_EQ(luff.GetCurve().size(), 3u);
    luff.ReBuild();
    EXPECT_EQ(luff.rebuilds, 1);
}

TEST(LuffCurveTest, OnlyTheStartDepthAngleIsBent)
{
    std::vector<Point3i> pts = Luff();
    PlainLuff luff(pts.data(), 4);
    EXPECT_EQ(luff.GetStartTangent().y, 0.999 * std::atan(300000.0 / 6000.0) / LuffCurve::d2r);
    // 45 degrees at the end, where a chain would bend the angle by 0.995: the luff keeps it.
    std::vector<Point3i> flat{Point3i(0, 0, 0), Point3i(0, 100000, 100000), Point3i(0, 200000, 200000)};
    PlainLuff wide(flat.data(), 3);
    EXPECT_EQ(wide.GetEndTangent().y, std::atan(1.0) / LuffCurve::d2r);
    EXPECT_EQ(wide.GetStartTangent().y, 0.999 * std::atan(1.0) / LuffCurve::d2r);
}

TEST(LuffCurveTest, IntermediatesAreUsedInTheGivenOrder)
{
    std::vector<Point3i> pts = Luff();
    struct Case {
        std::vector<Point3i> heights;
        size_t segments;
    };
    const Case cases[] = {
        {LuffHeights({150000, 450000, 750000}), 6},
        // Descending: the first one splits the last segment and blocks the others.
        {LuffHeights({750000, 450000, 150000}), 4},
    };
    for (const Case& c : cases) {
        PlainLuff luff;
        for (const Point3i& p : pts)
            luff.PushPoint(p);
        std::vector<Point3i> h = c.heights;
        EXPECT_EQ(luff.SetIntermediates(h.data(), static_cast<int>(h.size())), static_cast<int>(h.size()));
        luff.ReBuild();
        EXPECT_EQ(luff.GetCurve().size(), c.segments);
    }
}

TEST(LuffCurveTest, PointAtHeightComesFromThePieceHoldingIt)
{
    std::vector<Point3i> pts = Luff();
    std::vector<Point3i> h = LuffHeights({150000, 450000});
    PlainLuff luff;
    for (const Point3i& p : pts)
        luff.PushPoint(p);
    luff.SetIntermediates(h.data(), 2);
    luff.ReBuild();
    EXPECT_EQ(luff.GetPointAtZ(900000.0), pts[3]);
    EXPECT_EQ(luff.GetPointAtZ(0.0), pts[0]);
    EXPECT_EQ(luff.GetPointAtZ(900001.0), Point3i(0, 0, 0));
    EXPECT_EQ(luff.GetPointAtZ(-1.0), Point3i(0, 0, 0));
    // 500000 lies in the fourth piece (450000 to 600000); a lookup by point index would
    // take the second piece, which ends at 300000.
    const Point3i p = luff.GetPointAtZ(500000.0);
    EXPECT_EQ(p.z, 500000);
    PlainLuff unsplit(pts.data(), 4);
    EXPECT_LE(std::abs(p.x - unsplit.GetPointAtZ(500000.0).x), 2);

    PlainLuff empty;
    EXPECT_EQ(empty.GetPointAtZ(0.0), Point3i(0, 0, 0));
    EXPECT_EQ(empty.GetTangentAt(Point3i(0, 0, 0)), Point3i(0, 0, 0));
    EXPECT_EQ(empty.GetPointFromTop(10), Point3i(0, 0, 0));
    EXPECT_EQ(empty.GetLast(), nullptr);
}

TEST(LuffCurveTest, PointFromTopWalksDownTheLastSegment)
{
    std::vector<Point3i> pts = Luff();
    PlainLuff luff(pts.data(), 4);
    EXPECT_EQ(luff.GetPointFromTop(0), pts[3]);
    EXPECT_EQ(luff.GetPointFromTop(100000).z, 800000);
}

TEST(LuffCurveTest, CutCurveTrimsToTheTwoHeights)
{
    std::vector<Point3i> pts = Luff();
    PlainLuff luff(pts.data(), 4);
    struct Case {
        int za, zb;
        size_t pieces;
        int bottom, top;
    };
    const Case cases[] = {
        {0, 900000, 3, 0, 900000},
        {100000, 700000, 3, 100000, 700000},
        // Heights at the points: the neighbours that only touch them stay as single
        // points (the leech leaves those out).
        {300000, 600000, 3, 300000, 600000},
        // Both heights inside one segment: its piece is cut at both.
        {350000, 500000, 1, 350000, 500000},
    };
    for (const Case& c : cases) {
        std::list<BezierCurve*>* cut = luff.GetCutCurve(Point3i(0, 0, c.za), Point3i(0, 0, c.zb));
        ASSERT_EQ(cut->size(), c.pieces) << c.za;
        EXPECT_NEAR(cut->front()->GetControlPoint(0).z, c.bottom, 1) << c.za;
        EXPECT_NEAR(cut->back()->GetControlPoint(3).z, c.top, 1) << c.za;
        for (BezierCurve* b : *cut)
            delete b;
        delete cut;
    }
    // The luff keeps its own segments.
    EXPECT_EQ(luff.GetCurve().size(), 3u);
}

TEST(LuffCurveTest, MinimumTurnedXIsTruncated)
{
    std::vector<Point3i> pts{Point3i(-1001, 0, 0), Point3i(5000, 0, 300000), Point3i(8000, 0, 600000)};
    PlainLuff luff(pts.data(), 3);
    EXPECT_EQ(luff.GetMinXVal(0.0), -1001);
    // A quarter turn makes x' the height: the tack's -6e-14 truncates to 0.
    EXPECT_EQ(luff.GetMinXVal(1.5707963267948966), 0);
    PlainLuff empty;
    EXPECT_EQ(empty.GetMinXVal(0.0), 10000000);
}

TEST(LuffCurveTest, GdiPlusSideViewDrawsEachSegmentThroughTheViewMapping)
{
    std::vector<Point3i> pts{Point3i(100000, 0, 0), Point3i(120000, 0, 300000)};
    PlainLuff luff(pts.data(), 2);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    luff.DrawXZ(g, Point2i(10, 400), 0.001, Gdiplus::Color(255, 0, 0, 255), true);
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0].points[0], (platform::PointD{10 - 100, 400}));
    EXPECT_EQ(lines[19].points[1], (platform::PointD{10 - 120, 400 - 300}));
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(lines[0].pen.width, 1.0);
}

TEST(LuffCurveTest, BaseHasNoThroat)
{
    std::vector<Point3i> pts = Luff();
    PlainLuff luff(pts.data(), 4);
    EXPECT_EQ(luff.SetSplitPoint(pts[2]), 0);
    int n = 5;
    EXPECT_EQ(luff.GetPointsFromThroat(1, 1000.0, n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(luff.GetCurve().size(), 3u);
}
