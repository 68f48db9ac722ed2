// Fitting cubics to samples: the side-view searches and digitised fits of both curve
// classes, the space fits and the two distance measures.
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/detail/BezierPlanarFit.h"

#include "support/BezierTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using beziertest::Dist;

// n samples at even parameters of the cubic (doubles).
std::vector<Point3d> SamplesOf(const Point3d (&p)[4], int n)
{
    BezierCurveD c;
    c.SetControlPoints(p);
    std::vector<Point3d> out;
    for (int i = 0; i < n; ++i)
        out.push_back(c.Evaluate(static_cast<double>(i) / (n - 1)));
    return out;
}

std::vector<Point3i> Rounded(const std::vector<Point3d>& pts)
{
    std::vector<Point3i> out;
    for (const Point3d& p : pts)
        out.push_back(Point3i(p));
    return out;
}

// A section-like arch in x-z, lying off the y = 0 plane.
const Point3d kArch[4] = {{0, 700, 0}, {20000, 700, 5000}, {60000, 700, 15000}, {100000, 700, 0}};

// Largest distance from the samples to the curve's 200-sample polyline.
double WorstDistance(BezierCurve& c, const std::vector<Point3i>& pts)
{
    double worst = 0.0;
    for (const Point3i& p : pts)
        worst = std::max(worst, c.DistanceError(&p, 1));
    return worst;
}

TEST(BezierCurveFitTest, HandleSearchFitsSideViewSamplesOnTheZeroPlane)
{
    const std::vector<Point3i> pts = Rounded(SamplesOf(kArch, 15));
    BezierCurve c(pts.data(), static_cast<int>(pts.size()));
    EXPECT_EQ(c.GetControlPoint(0), pts.front());
    EXPECT_EQ(c.GetControlPoint(3), pts.back());
    EXPECT_EQ(c.GetControlPoint(1).y, 0);
    EXPECT_EQ(c.GetControlPoint(2).y, 0);
    // y takes no part in the side-view fit: measure against the samples moved onto it.
    std::vector<Point3i> flat = pts;
    for (Point3i& p : flat)
        p.y = 0;
    c.GetControlPoint(0).y = 0;
    c.GetControlPoint(3).y = 0;
    c.SetControlPoints(&c.GetControlPoint(0));
    // The search moves each handle in steps of a half, then thirds of that, down to a
    // hundredth: a coarse fit, within a few tenths of a percent of the chord here.
    EXPECT_LT(WorstDistance(c, flat), 300.0);
}

TEST(BezierCurveFitTest, FewerThanFourSamplesLeaveTheCurveOrGiveAZeroCurve)
{
    const Point3i pts[3] = {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}};
    BezierCurve made(pts, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(made.GetControlPoint(i), Point3i(0, 0, 0));
    BezierCurve c;
    c.MakeStraightLine({1, 2, 3}, {301, 2, 3});
    c.FitCurve(pts, 3);
    c.FitCurveXYZ(pts, 3);
    EXPECT_EQ(c.GetControlPoint(0), Point3i(1, 2, 3));
    EXPECT_EQ(c.GetControlPoint(1), Point3i(101, 2, 3));
    BezierCurveD d;
    d.MakeStraightLine(Point3d(0, 0, 0), Point3d(9, 0, 0));
    const Point3d dp[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    d.FitCurve(dp, 3);
    d.FitCurveGG(dp, 3);
    d.FitCurveXYZ(dp, 3);
    EXPECT_EQ(d.GetControlPoint(1), Point3d(3, 0, 0));
}

TEST(BezierCurveFitTest, RepeatedEndSampleGivesAZeroHandleRatherThanOneToTheOrigin)
{
    std::vector<Point3i> pts = Rounded(SamplesOf(kArch, 12));
    for (Point3i& p : pts)
        p = p + Point3i(500000, 0, 300000);
    pts.insert(pts.begin(), pts.front());
    BezierCurve c;
    c.FitCurve(pts.data(), static_cast<int>(pts.size()));
    EXPECT_EQ(c.GetControlPoint(1), Point3i(pts[0].x, 0, pts[0].z));
    EXPECT_GT(Dist(c.GetControlPoint(2), c.GetControlPoint(3)), 1000.0);
}

TEST(BezierCurveFitTest, YxSamplesBecomeTruncatedSideViewPoints)
{
    const Point2d pts[4] = {{10.7, 20.9}, {3000.2, 1000.0}, {6000.0, 1000.0}, {9000.9, -0.9}};
    BezierCurve c;
    c.FitCurveYX(pts, 4);
    EXPECT_EQ(c.GetControlPoint(0), Point3i(20, 0, 10));
    EXPECT_EQ(c.GetControlPoint(3), Point3i(0, 0, 9000));
}

TEST(BezierCurveFitTest, SpaceFitFollowsA3DCurveAndRefreshesTheCopies)
{
    const Point3d p[4] = {{0, 0, 0}, {20000, 15000, 30000}, {10000, 30000, 70000}, {5000, 20000, 100000}};
    const std::vector<Point3i> pts = Rounded(SamplesOf(p, 40));
    BezierCurve c;
    c.FitCurveXYZ(pts.data(), static_cast<int>(pts.size()));
    EXPECT_EQ(c.GetControlPoint(0), pts.front());
    EXPECT_EQ(c.GetControlPoint(3), pts.back());
    // The handles lie along the data's end directions (the fitter's inner points,
    // truncated toward zero); the fit is as good as those directions allow.
    const Point3d d1 = (Point3d(c.GetControlPoint(1)) - Point3d(pts[0])).normal();
    const Point3d s1 = (Point3d(pts[1]) - Point3d(pts[0])).normal();
    EXPECT_GT(d1.dot(s1), 0.9999);
    const Point3d d2 = (Point3d(c.GetControlPoint(2)) - Point3d(pts.back())).normal();
    const Point3d s2 = (Point3d(pts[pts.size() - 2]) - Point3d(pts.back())).normal();
    EXPECT_GT(d2.dot(s2), 0.9999);
    EXPECT_LT(c.DistanceError(pts.data(), static_cast<int>(pts.size())), 150.0);
    EXPECT_EQ(c.Evaluate(1.0), pts.back());

    BezierCurve stale;
    stale.GetControlPoint(3) = Point3i(0, 0, 500);
    stale.FitCurveXYZ(pts.data(), 3);
    EXPECT_EQ(stale.Evaluate(1.0), Point3i(0, 0, 500));
}

TEST(BezierCurveFitTest, DistanceErrorOfPointsOnAStraightCurveIsZero)
{
    BezierCurve c;
    c.MakeStraightLine({0, 0, 0}, {199000, 0, 0});
    const Point3i on[3] = {{0, 0, 0}, {51234, 0, 0}, {199000, 0, 0}};
    EXPECT_LT(c.DistanceError(on, 3), 1e-9);
    const Point3i off[2] = {{1000, 0, 300}, {-400, 0, 0}};
    EXPECT_NEAR(c.DistanceError(off, 2), (300.0 + 400.0) / 2.0, 1e-9);
}

TEST(BezierCurveFitTest, DoubleControlValueSearchKeepsCollinearSamplesOnTheirLine)
{
    const Point3d pts[4] = {{0, 0, 0}, {100, 5, 0}, {200, -5, 0}, {300, 0, 0}};
    BezierCurveD c(pts, 4);
    EXPECT_EQ(c.GetControlPoint(1).z, 0.0);
    EXPECT_EQ(c.GetControlPoint(2).z, 0.0);
    EXPECT_EQ(c.GetControlPoint(1).y, 0.0);
    EXPECT_EQ(c.GetControlPoint(0), pts[0]);
}

TEST(BezierCurveFitTest, DoubleControlValueSearchOnlyEverImprovesItsStart)
{
    const std::vector<Point3d> pts = SamplesOf(kArch, 15);
    const int n = static_cast<int>(pts.size());
    std::vector<Point2d> side;
    for (const Point3d& q : pts)
        side.push_back(Point2d(q.x, q.z));
    // The start: each end sample's neighbour reflected through it.
    bezierplanarfit::Candidate start;
    const Point2d h1 = side[1] * 2.0 - side[0];
    const Point2d h2 = side[n - 2] * 2.0 - side[n - 1];
    const double sx[4] = {side[0].x, h1.x, h2.x, side[n - 1].x};
    const double sz[4] = {side[0].y, h1.y, h2.y, side[n - 1].y};
    for (int i = 0; i < 4; ++i) {
        start.x[i] = sx[i];
        start.z[i] = sz[i];
    }
    BezierCurveD c;
    c.FitCurve(pts.data(), n);
    bezierplanarfit::Candidate fitted;
    for (int i = 0; i < 4; ++i) {
        fitted.x[i] = c.GetControlPoint(i).x;
        fitted.z[i] = c.GetControlPoint(i).z;
    }
    EXPECT_EQ(c.GetControlPoint(0), pts.front());
    EXPECT_LT(bezierplanarfit::Error(side, fitted), 0.05 * bezierplanarfit::Error(side, start));
    for (const Point3d& q : pts)
        EXPECT_NEAR(c.Evaluate(c.FindtAtX(q.x)).z, q.z, 1000.0) << q.x;
}

TEST(BezierCurveFitTest, DigitisedSideViewFitsKeepTheEndsAndTheirLevelTangent)
{
    const std::vector<Point3d> pts = SamplesOf(kArch, 25);
    const int n = static_cast<int>(pts.size());
    BezierCurveD free;
    free.FitCurveGG(pts.data(), n);
    BezierCurveD fwd;
    fwd.FitCurveSectionFwd(pts.data(), n, 123.0);
    BezierCurveD aft;
    aft.FitCurveSectionAft(pts.data(), n, 0.0);
    for (BezierCurveD* c : {&free, &fwd, &aft}) {
        EXPECT_EQ(c->GetControlPoint(0), pts.front());
        EXPECT_EQ(c->GetControlPoint(3), pts.back());
        EXPECT_EQ(c->GetControlPoint(1).y, 0.0);
        EXPECT_EQ(c->GetControlPoint(2).y, 0.0);
    }
    // The data's end directions are those of the first and last sample pairs, not
    // quite the cubic's tangents, so the fit comes near the cubic without meeting it.
    for (const Point3d& q : pts)
        EXPECT_NEAR(free.Evaluate(free.FindtAtX(q.x)).z, q.z, 250.0) << q.x;
    // Level end: the end handle runs back along -x at the end's height.
    EXPECT_EQ(fwd.GetControlPoint(2).z, pts.back().z);
    EXPECT_LT(fwd.GetControlPoint(2).x, pts.back().x);
    // Level start: the start handle runs along +x at the start's height.
    EXPECT_EQ(aft.GetControlPoint(1).z, pts.front().z);
    EXPECT_GT(aft.GetControlPoint(1).x, pts.front().x);
}

TEST(BezierCurveFitTest, DoubleDistanceErrorMatchesSamplesByIndex)
{
    BezierCurveD c;
    c.SetControlPoints(kArch);
    const std::vector<Point3d> own = SamplesOf(kArch, 11);
    EXPECT_NEAR(c.DistanceError(own.data(), 11), 0.0, 1e-9);
    std::vector<Point3d> reversed(own.rbegin(), own.rend());
    EXPECT_GT(c.DistanceError(reversed.data(), 11), 100000.0);
}

TEST(BezierCurveFitTest, DoubleSpaceFitPlacesIntegerHandlesAlongTheEndDirections)
{
    const Point3d p[4] = {{0, 0, 0}, {20000, 15000, 30000}, {10000, 30000, 70000}, {5000, 20000, 100000}};
    const std::vector<Point3d> pts = SamplesOf(p, 20);
    const int n = static_cast<int>(pts.size());
    BezierCurveD start;
    const double chord = (pts.back() - pts.front()).norm();
    const Point3d thirds[4] = {pts.front(), Point3d(pts.front().translate_toward(Point3i(pts[1]), chord / 3.0)),
                               Point3d(pts.back().translate_toward(Point3i(pts[n - 2]), chord / 3.0)), pts.back()};
    start.SetControlPoints(thirds);
    BezierCurveD c;
    c.FitCurveXYZ(pts.data(), n);
    for (int i : {1, 2}) {
        const Point3d h = c.GetControlPoint(i);
        EXPECT_EQ(h.x, std::floor(h.x));
        EXPECT_EQ(h.z, std::floor(h.z));
    }
    // Each handle keeps its start direction to within the rounding of its point.
    const Point3d d1 = (c.GetControlPoint(1) - pts.front()).normal();
    const Point3d s1 = (thirds[1] - pts.front()).normal();
    EXPECT_GT(d1.dot(s1), 0.9999);
    EXPECT_LE(c.DistanceError(pts.data(), n), start.DistanceError(pts.data(), n));
}

} // namespace
