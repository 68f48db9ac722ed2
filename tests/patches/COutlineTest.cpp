// Sampling an outline: evenly split straight segments, a smooth chain at a minimum
// spacing, the part between two percentages either way, and fresh samples after an
// edit.
#include "patches/COutline.h"

#include "geometry/GeomUtil.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using testsupport::Near;

// Anchors at fixed flat points and control points kept as they are.
class Straight : public COutline {
public:
    Straight(Point2d src, Point2d dest, std::vector<Point2d> inner) : m_src(src), m_dest(dest)
    {
        m_controlPoints = std::move(inner);
    }
    Point2d absToRelative(Point2d p) override { return p; }
    Point2d relativeToAbs(Point2d p) override { return p; }
    void SetSrcAbs(Point2d p) override { m_src = p; }
    void SetDestAbs(Point2d p) override { m_dest = p; }
    Point2d GetAbsSrc() override { return m_src; }
    Point2d GetAbsDest() override { return m_dest; }
    std::vector<Point2d>& Inner()
    {
        SetDirty();
        return m_controlPoints;
    }

private:
    Point2d m_src;
    Point2d m_dest;
};

std::vector<Point2d> Take(Point2d* pts, const int& n)
{
    std::unique_ptr<Point2d[]> owned(pts);
    return pts == nullptr ? std::vector<Point2d>() : std::vector<Point2d>(pts, pts + n);
}

TEST(COutlineTest, MinimumSpacingSplitsEachStraightSegmentEvenly)
{
    Straight outline(Point2d(0, 0), Point2d(2500, 0), {});
    EXPECT_EQ(outline.GetNumControlPoints(), 2);
    int n = 0;
    // 2500 / 1000 + 1 truncates to 3: two parts.
    EXPECT_EQ(Take(outline.GetPolylineMinSpacing(n, 1000, true), n),
              (std::vector<Point2d>{Point2d(0, 0), Point2d(1250, 0), Point2d(2500, 0)}));
    // Without subdividing, the straight points alone.
    Straight bent(Point2d(0, 0), Point2d(2000, 2000), {Point2d(2000, 0)});
    EXPECT_EQ(Take(bent.GetPolylineMinSpacing(n, 500, false), n),
              (std::vector<Point2d>{Point2d(0, 0), Point2d(2000, 0), Point2d(2000, 2000)}));
}

TEST(COutlineTest, SpacedPolylineIsKeptUntilTheSpacingOrTheOutlineChanges)
{
    Straight outline(Point2d(0, 0), Point2d(3000, 0), {});
    int n = 0;
    Take(outline.GetPolylineMinSpacing(n, 1000, true), n);
    EXPECT_EQ(n, 4);
    outline.Inner().push_back(Point2d(1500, 1000));
    EXPECT_EQ(Take(outline.GetPolylineMinSpacing(n, 1000, true), n).at(1), Point2d(1500, 1000));
    Take(outline.GetPolylineMinSpacing(n, 5000, true), n);
    EXPECT_EQ(n, 3); // rebuilt: the straight points only
}

TEST(COutlineTest, SpacedPolylineSampledWholeDoesNotAnswerACallForPieces)
{
    Straight outline(Point2d(0, 0), Point2d(3000, 0), {});
    int n = 0;
    Take(outline.GetPolylineMinSpacing(n, 1000, true), n);
    EXPECT_EQ(n, 4);
    Take(outline.GetPolylineMinSpacing(n, 1000, false), n);
    EXPECT_EQ(n, 2);
    Take(outline.GetPolylineMinSpacing(n, 1000, true), n);
    EXPECT_EQ(n, 4);
}

TEST(COutlineTest, PartBetweenPercentagesRunsFromTheFirstToTheSecond)
{
    Straight outline(Point2d(0, 0), Point2d(10000, 0), {});
    int n = 0;
    const std::vector<Point2d> forward = Take(outline.GetPolylineByPercentage(20, 80, n, 1000), n);
    ASSERT_GE(forward.size(), 2u);
    EXPECT_TRUE(Near(forward.front(), Point2d(2000, 0), 1e-6));
    EXPECT_TRUE(Near(forward.back(), Point2d(8000, 0), 1e-6));
    std::vector<Point2d> backward = Take(outline.GetPolylineByPercentage(80, 20, n, 1000), n);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
    // Beyond the end is held to the end; 0 to 100 is the whole outline.
    const std::vector<Point2d> whole = Take(outline.GetPolylineByPercentage(0, 150, n, 1000), n);
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(Near(whole.front(), Point2d(0, 0), 1e-6));
    EXPECT_TRUE(Near(whole.back(), Point2d(10000, 0), 1e-6));
}

TEST(COutlineTest, SplineIsSampledSmoothlyThroughItsPointsAtTheSpacing)
{
    Straight outline(Point2d(0, 0), Point2d(20000, 0), {Point2d(10000, 5000)});
    outline.SetIsSpline(true);
    int n = 0;
    const std::vector<Point2d> line = Take(outline.GetPolylineMinSpacing(n, 1000, true), n);
    ASSERT_GT(line.size(), 10u);
    EXPECT_TRUE(Near(line.front(), Point2d(0, 0), 1e-6));
    EXPECT_TRUE(Near(line.back(), Point2d(20000, 0), 10.0)); // a last sample within 10 of the one before is dropped
    for (size_t i = 1; i < line.size(); ++i) {
        EXPECT_LE((line[i] - line[i - 1]).norm(), 1000.0 + 1e-6);
        EXPECT_GE((line[i] - line[i - 1]).norm(), 10.0); // no repeated joints
    }
    // The chain bows through its control point rather than cutting the corner.
    double highest = 0;
    for (const Point2d& p : line)
        highest = std::max(highest, p.y);
    EXPECT_NEAR(highest, 5000.0, 100.0);
}

} // namespace

namespace {

TEST(COutlineTest, DrawnPolylineIsOnePointACurveStraightAndSampledCurvesSmooth)
{
    Straight outline(Point2d(0, 0), Point2d(2000, 2000), {Point2d(2000, 0)});
    int curves = 0;
    int perCurve = 0;
    std::unique_ptr<Point2d[]> straight(outline.GetPolyline(curves, perCurve));
    EXPECT_EQ(curves, 3);
    EXPECT_EQ(perCurve, 1);
    EXPECT_EQ(straight[1], Point2d(2000, 0));

    outline.SetIsSpline(true);
    int n = 0;
    const std::vector<Point2d> smooth = Take(outline.GetPolyline(n), n);
    std::unique_ptr<Point2d[]> again(outline.GetPolyline(curves, perCurve));
    EXPECT_EQ(n, curves * perCurve);
    EXPECT_GT(perCurve, 1);
    EXPECT_TRUE(Near(smooth.front(), Point2d(0, 0), 1e-9));
    EXPECT_TRUE(Near(smooth.back(), Point2d(2000, 2000), 1e-9));

    // An edit drops the kept samples.
    outline.Inner() = {Point2d(0, 2000)};
    const std::vector<Point2d> edited = Take(outline.GetPolyline(n), n);
    ASSERT_EQ(edited.size(), smooth.size());
    EXPECT_NE(edited[edited.size() / 2], smooth[smooth.size() / 2]);
}

} // namespace

namespace {

TEST(COutlineTest, PointsAreAddedOnTheNearestSegmentTheyProjectOnto)
{
    Straight outline(Point2d(0, 0), Point2d(2000, 2000), {Point2d(2000, 0)});
    // Beyond both ends of every segment: nothing is inserted.
    EXPECT_EQ(outline.AddPoint(Point2d(-500, -500)), 0);
    EXPECT_EQ(outline.GetNumControlPoints(), 3);
    // Nearest the second segment: it becomes point 2, after the existing control point.
    EXPECT_EQ(outline.AddPoint(Point2d(2100, 1000)), 2);
    EXPECT_EQ(outline.Inner(), (std::vector<Point2d>{Point2d(2000, 0), Point2d(2100, 1000)}));
    // The anchors cannot be removed; a control point can.
    outline.DeletePoint(0);
    outline.DeletePoint(3);
    EXPECT_EQ(outline.GetNumControlPoints(), 4);
    outline.DeletePoint(1);
    EXPECT_EQ(outline.Inner(), (std::vector<Point2d>{Point2d(2100, 1000)}));
    // Moving index 0 and the last moves the anchors.
    outline.UpdatePoint(0, Point2d(10, 10));
    outline.UpdatePoint(2, Point2d(3000, 3000));
    EXPECT_EQ(outline.GetAbsSrc(), Point2d(10, 10));
    EXPECT_EQ(outline.GetAbsDest(), Point2d(3000, 3000));
    EXPECT_TRUE(outline.IsPointOnLine(Point2d(1000, 600), 200.0));
    EXPECT_FALSE(outline.IsPointOnLine(Point2d(0, 3000), 200.0));
}

TEST(COutlineTest, MirrorScaleAndSnapWorkInTheRelativeFrame)
{
    struct Case {
        bool negateX;
        bool negateY;
        std::vector<Point2d> expected;
    };
    const std::vector<Case> cases = {
        {true, true, {Point2d(-1, -2), Point2d(-3, -4)}},  // both ways keeps the order
        {true, false, {Point2d(-3, 4), Point2d(-1, 2)}},   // one way reverses it
        {false, true, {Point2d(3, -4), Point2d(1, -2)}},
        {false, false, {Point2d(1, 2), Point2d(3, 4)}},
    };
    for (const Case& c : cases) {
        Straight outline(Point2d(0, 0), Point2d(10, 0), {Point2d(1, 2), Point2d(3, 4)});
        outline.Mirror(c.negateX, c.negateY);
        EXPECT_EQ(outline.Inner(), c.expected) << c.negateX << c.negateY;
    }

    Straight outline(Point2d(0, 0), Point2d(4000, 0), {Point2d(1000, 500)});
    outline.Scale(-2.0);
    EXPECT_EQ(outline.Inner(), (std::vector<Point2d>{Point2d(1000, 500)}));
    outline.Scale(2.0);
    EXPECT_EQ(outline.Inner(), (std::vector<Point2d>{Point2d(2000, 1000)}));

    // The other's shape, scaled by the ratio of the chords, lands on this source.
    Straight other(Point2d(100, 100), Point2d(2100, 100), {Point2d(600, 600), Point2d(1600, 600)});
    outline.SnapToOutline(&other);
    EXPECT_EQ(outline.Inner(), (std::vector<Point2d>{Point2d(1000, 1000), Point2d(3000, 1000)}));
    // An outline whose anchors meet gives no scale: this outline keeps its shape.
    Straight collapsed(Point2d(5, 5), Point2d(5, 5), {Point2d(50, 50)});
    outline.SnapToOutline(&collapsed);
    EXPECT_EQ(outline.Inner(), (std::vector<Point2d>{Point2d(1000, 1000), Point2d(3000, 1000)}));
    // An outline without control points leaves none.
    Straight bare(Point2d(0, 0), Point2d(1, 0), {});
    outline.SnapToOutline(&bare);
    EXPECT_EQ(outline.GetNumControlPoints(), 2);
}

TEST(COutlineTest, TurningKeepsTheSpacedSamplesUntilTheOwnerDropsThem)
{
    Straight outline(Point2d(0, 0), Point2d(2000, 0), {Point2d(1000, 1000)});
    int n = 0;
    const std::vector<Point2d> before = Take(outline.GetPolylineMinSpacing(n, 500, true), n);
    outline.RotateAbout(Point2d(0, 0), 1.570796326794895);
    EXPECT_TRUE(Near(outline.Inner().at(0), Point2d(-1000, 1000), 1e-9));
    outline.RotateAbout(Point2d(0, 0), -1.570796326794895);
    EXPECT_EQ(Take(outline.GetPolylineMinSpacing(n, 500, true), n), before);
}

TEST(COutlineTest, RotateOnlyDropsTheSamplesAndLeavesThePointsWhereTheyAre)
{
    Straight outline(Point2d(0, 0), Point2d(3000, 0), {Point2d(1000, 0)});
    int n = 0;
    const std::vector<Point2d> before = Take(outline.GetPolylineMinSpacing(n, 5000, false), n);
    // Turned about the origin: the points move, the kept samples do not.
    outline.RotateAbout(Point2d(0, 0), 1.570796326794895);
    const std::vector<Point2d> turned = outline.GetControlPoints();
    EXPECT_EQ(Take(outline.GetPolylineMinSpacing(n, 5000, false), n), before);
    outline.Rotate(1.0);
    EXPECT_EQ(outline.GetControlPoints(), turned);
    const std::vector<Point2d> after = Take(outline.GetPolylineMinSpacing(n, 5000, false), n);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1], turned[0]);
}

TEST(COutlineTest, PointsAndDirectionsAtPercentagesOfTheDrawnOutline)
{
    Straight outline(Point2d(0, 0), Point2d(10000, 0), {Point2d(5000, 0)});
    EXPECT_TRUE(Near(outline.GetPointByPercentage(25), Point2d(2500, 0), 1e-9));
    int n = 0;
    const std::vector<Point2d> back = Take(outline.GetPolylineByPercentage(80, 20, n), n);
    ASSERT_GE(back.size(), 2u);
    EXPECT_TRUE(Near(back.front(), Point2d(8000, 0), 1e-6));
    EXPECT_TRUE(Near(back.back(), Point2d(2000, 0), 1e-6));
    // At either end the direction is still the outline's, not a chord to the origin.
    for (double at : {0.0, 50.0, 100.0})
        EXPECT_TRUE(Near(outline.GetTangentAtPercentage(at), Point2d(1, 0), 1e-9)) << at;
    Straight point(Point2d(7, 7), Point2d(7, 7), {});
    EXPECT_EQ(point.GetTangentAtPercentage(50), Point2d(0, 0));
}

} // namespace
