// The double cubic: its sample counts, adaptive sampling, searches and crossings, arcs,
// S-shapes, parallel copies, depth and height, drawing and dump.
#include "geometry/curves/BezierCurveD.h"

#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"

#include "support/BezierTestSupport.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using beziertest::Captured;
using testsupport::Near;

BezierCurveD CurveD(Point3d p0, Point3d p1, Point3d p2, Point3d p3)
{
    BezierCurveD c;
    const Point3d p[4] = {p0, p1, p2, p3};
    c.SetControlPoints(p);
    return c;
}

// Symmetric about x = 50000, with x rising throughout and the top at t = 0.5, where z is 0.75 *
// 20000 = 15000. Several tests below rely on these properties.
BezierCurveD ArchD() { return CurveD({0, 0, 0}, {30000, 0, 20000}, {70000, 0, 20000}, {100000, 0, 0}); }

TEST(BezierCurveDTest, SampleCountTruncatesAndTheLastSampleIsThePointAtT1)
{
    BezierCurveD c = ArchD();
    struct Case {
        double t0, t1, step;
        std::vector<double> params;
    };
    // A range shorter than the step (0.03 / 0.05 truncates to 0) still gives one sample, at t1.
    // For a step of 0.3 the last sample is at 1.0, not at 0.9.
    const std::vector<Case> cases = {
        {0.0, 0.03, 0.05, {0.03}},
        {0.0, 1.0, 0.3, {0.0, 0.3, 0.6, 1.0}},
        // 2.5 steps truncate to 2: unlike the model-unit curve, three points.
        {0.0, 1.0, 0.4, {0.0, 0.4, 1.0}},
    };
    for (const Case& k : cases) {
        // The returned array carries no count, so callers must work it out from the range and
        // step; reading on past the last sample is out of bounds.
        std::unique_ptr<Point3d[]> pts(c.Evaluate(k.t0, k.t1, k.step));
        for (std::size_t i = 0; i < k.params.size(); ++i)
            EXPECT_TRUE(Near(pts[i], c.Evaluate(k.params[i]), 1e-9)) << k.step << " " << i;
    }
    std::unique_ptr<Point3d[]> pts(c.Evaluate(0.0, 1.0, 0.05));
    EXPECT_EQ(pts[0], c.GetControlPoint(0));
    EXPECT_EQ(pts[20], c.GetControlPoint(3));
}

TEST(BezierCurveDTest, AdaptiveSamplingHalvesUntilPiecesAreFlatAndShort)
{
    BezierCurveD shortLine;
    shortLine.MakeStraightLine(Point3d(0, 0, 0), Point3d(5000, 0, 5000));
    int n = 0;
    // The line is about 7071 long and stays whole, although the spacing passed is 0.
    std::unique_ptr<Point3d[]> pts(shortLine.Evaluate(n, 0.0));
    EXPECT_EQ(n, 2);

    BezierCurveD longLine;
    longLine.MakeStraightLine(Point3d(0, 0, 0), Point3d(100000, 0, 0));
    pts.reset(longLine.Evaluate(n, 0.0));
    // A straight line is flat at once, so length alone drives the halving: pieces of 12500 are
    // still split and the 16 pieces of 6250 are kept, giving 17 samples.
    ASSERT_EQ(n, 17);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(pts[i].x, 6250.0 * i, 1e-6) << i;

    BezierCurveD arch = ArchD();
    pts.reset(arch.Evaluate(n, 3000.0));
    // The ends lie 100000 apart, so pieces shorter than 3000 number at least 34, which means 35
    // samples.
    ASSERT_GT(n, 34);
    EXPECT_EQ(pts[0], arch.GetControlPoint(0));
    EXPECT_EQ(pts[n - 1], arch.GetControlPoint(3));
    for (int i = 1; i < n; ++i) {
        EXPECT_LT((pts[i] - pts[i - 1]).norm(), 3000.0) << i;
        // The arch's x rises with t, so rising x proves that the halves were joined in order and
        // no shared midpoint was stored twice.
        EXPECT_GT(pts[i].x, pts[i - 1].x) << i;
    }
}

// A curve through a point that is not a number is never flat nor short: it gives its
// two ends at once instead of halving every branch to the bottom.
TEST(BezierCurveDTest, AdaptiveSamplingOfACurveThroughANaNGivesItsEnds)
{
    BezierCurveD curve = ArchD();
    Point3d bad = curve.GetControlPoint(1);
    // Only a handle is spoiled. The end points stay ordinary numbers, so the result can still be
    // compared; NaN equals nothing, itself included.
    bad.x = std::nan("");
    curve.SetControlPoint(1, bad);
    int n = 0;
    std::unique_ptr<Point3d[]> pts(curve.Evaluate(n, 10.0));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(pts[1], curve.GetControlPoint(3));
}

// A curve far longer than any design, asked for short pieces, stops at the sample
// bound instead of halving every branch to the bottom: its samples still run in order
// from its start to its end, the last pieces longer.
TEST(BezierCurveDTest, AdaptiveSamplingOfAFarCurveStopsAtItsSampleBound)
{
    BezierCurveD far;
    far.MakeStraightLine(Point3d(0, 0, 0), Point3d(1e12, 0, 0));
    // Without a bound, 1e12 would need 27 halvings to fall below 10000, about 134 million pieces.
    const std::vector<Point3d> pts = far.SampleAdaptive(10000.0);
    ASSERT_GE(pts.size(), 65536u);
    EXPECT_LE(pts.size(), 65536u + 25u);
    EXPECT_EQ(pts.front(), far.GetControlPoint(0));
    EXPECT_EQ(pts.back(), far.GetControlPoint(3));
    // An assertion that stops at the first failure keeps a broken order from printing tens of
    // thousands of messages.
    for (size_t i = 1; i < pts.size(); ++i)
        ASSERT_GT(pts[i].x, pts[i - 1].x) << i;
}

TEST(BezierCurveDTest, ConstructionsUseTheDoubleThirdOrTruncatedIntegerThirds)
{
    BezierCurveD c;
    c.ControlFromTangents(Point3d(0, 0, 0), Point3d(10, 0, 0), Point3d(10, 0, 0), Point3d(0, 0, 10));
    EXPECT_EQ(c.GetControlPoint(1), Point3d(10 * 0.3333333333333333, 0, 0));
    EXPECT_EQ(c.GetControlPoint(2), Point3d(10, 0, -10 * 0.3333333333333333));
    // The same layout as the double call, but with the last vector reversed. 10 / 3 truncates to 3
    // and -10 / 3 to -3, so the second handle is 0 - (-3) = 3 in z.
    const int v[12] = {0, 0, 0, 10, 0, 0, 10, 0, 0, 0, 0, -10};
    c.ControlFromTangents(v);
    EXPECT_EQ(c.GetControlPoint(1), Point3d(3, 0, 0));
    EXPECT_EQ(c.GetControlPoint(2), Point3d(10, 0, 3));
    c.MakeStraightLine(Point3d(0, 0, 0), Point3d(1, 0, 0));
    const double d = 0.3333333333333333;
    EXPECT_EQ(c.GetControlPoint(1).x, d);
    // The handle is built from twice the third. Computed as 1 - d it would round to the
    // neighbouring double, and this exact comparison would fail.
    EXPECT_EQ(c.GetControlPoint(2).x, d + d);
    // Indexes outside 0 to 3 must have no effect on the last point: 4 is not clamped to it and -1
    // does not wrap round to it.
    c.SetControlPoint(4, Point3d(9, 9, 9));
    c.SetControlPoint(-1, Point3d(9, 9, 9));
    EXPECT_EQ(c.GetControlPoint(3), Point3d(1, 0, 0));
    c.Scale(Point3d(2, 3, 4));
    EXPECT_EQ(c.GetControlPoint(3), Point3d(2, 0, 0));
    c.Scale(0.5);
    EXPECT_EQ(c.GetControlPoint(3), Point3d(1, 0, 0));
}

TEST(BezierCurveDTest, LengthsOfAStraightAndACurvedCurve)
{
    BezierCurveD line;
    line.MakeStraightLine(Point3d(0, 0, 0), Point3d(30000, 0, 40000));
    EXPECT_NEAR(line.Length(), 50000.0, 1e-6);
    // On a straight line with evenly spaced control points the speed is constant, so 0.3 of the
    // parameter is 0.3 of the length. On the arch this does not hold, hence the comparison with a
    // split below.
    EXPECT_NEAR(line.Length(0.3), 15000.0, 1e-6);
    BezierCurveD arch = ArchD();
    int n = 0;
    // Pieces below 100 on a curve of over 100000 make the summed chords a close reference, a
    // little shorter than the true length.
    std::unique_ptr<Point3d[]> pts(arch.Evaluate(n, 100.0));
    double polyline = 0.0;
    for (int i = 1; i < n; ++i)
        polyline += (pts[i] - pts[i - 1]).norm();
    EXPECT_NEAR(arch.Length(), polyline, 0.001 * polyline);
    EXPECT_NEAR(arch.Length(1.0), arch.Length(), 0.001 * polyline);
    EXPECT_LT(arch.Length(0.3), arch.Length(0.6));
    BezierCurveD left;
    BezierCurveD right;
    arch.Split(left, right, 0.3);
    // The left half of the split covers t from 0 to 0.3, so its full length checks the partial
    // length by another route.
    EXPECT_NEAR(arch.Length(0.3), left.Length(), 0.001 * polyline);
}

TEST(BezierCurveDTest, SearchesToleranceIsAMillionthOfAUnit)
{
    // Evenly spaced control points make every coordinate linear in t: x = 100 + 900t, y = z =
    // 900t.
    BezierCurveD c = CurveD({100, 0, 0}, {400, 300, 300}, {700, 600, 600}, {1000, 900, 900});
    // This x is 5e-7 from the start, within the tolerance, so the start's parameter comes back
    // exactly; the next one is 5e-6 away and has to be searched for.
    EXPECT_EQ(c.FindtAtX(100.0000005), 0.0);
    const double t = c.FindtAtX(100.000005);
    EXPECT_GT(t, 0.0);
    EXPECT_NEAR(c.Evaluate(t).x, 100.000005, 1e-6);
    EXPECT_NEAR(c.Evaluate(c.FindtAtY(444.4)).y, 444.4, 1e-6);
    EXPECT_NEAR(c.Evaluate(c.FindtAtZ(123.25)).z, 123.25, 1e-6);
    EXPECT_NEAR(c.SearchOnX(777.7).x, 777.7, 1e-6);
    // The chord runs equally in x and y: the 2D search goes by y.
    EXPECT_NEAR(c.Evaluate(c.FindtAt2D(Point2d(0.0, 600.0))).y, 600.0, 1e-6);
}

TEST(BezierCurveDTest, FindtAtXFollowsAFallingCurveButFindtAtZDoesNot)
{
    BezierCurveD falling = CurveD({1000, 0, 1000}, {700, 0, 700}, {300, 0, 300}, {0, 0, 0});
    EXPECT_NEAR(falling.Evaluate(falling.FindtAtX(250.0)).x, 250.0, 1e-6);
    // FindtAtZ takes z as rising with t. Here it falls from 1000 to 0, so the search moves away
    // from 250 and ends at one end; callers need a curve that rises in z.
    const double t = falling.FindtAtZ(250.0);
    EXPECT_TRUE(t < 1e-9 || t > 1.0 - 1e-9) << t;
}

TEST(BezierCurveDTest, PlaneThroughTwoPointsCutsAlongTheirSideViewLine)
{
    BezierCurveD c = CurveD({-1000, 0, 0}, {-500, 0, 600}, {500, 0, 900}, {1000, 0, 1000});
    Point3d out;
    // Without a parameter argument, the second point is another point of the plane: the cut is
    // along x = 0, which the curve crosses at t = 0.5, z = 687.5.
    ASSERT_TRUE(c.PlaneIntersectPoint(Point3d(0, 0, 0), Point3d(0, 0, 100), out));
    EXPECT_NEAR(out.x, 0.0, 1e-6);
    EXPECT_NEAR(c.Evaluate(c.FindtAtX(0.0)).z, out.z, 2.0);
    double t = -1.0;
    // The overload that returns t reads its second argument as the plane's normal instead, so this
    // is the level plane z = 500. Swapping the overloads changes the meaning of the call without a
    // compile error.
    ASSERT_TRUE(c.PlaneIntersectPoint(Point3d(0, 0, 500), Point3d(0, 0, 1), out, t));
    EXPECT_NEAR(out.z, 500.0, 1e-6);
    EXPECT_NEAR(c.Evaluate(t).z, 500.0, 1e-6);
    // The curve's greatest z is 1000, so a level plane at 5000 misses it and the result is false.
    EXPECT_FALSE(c.PlaneIntersectPoint(Point3d(0, 0, 5000), Point3d(0, 0, 1), out, t));
}

TEST(BezierCurveDTest, LineCrossingOfTheTopViewLandsOnTheCurve)
{
    BezierCurveD c = CurveD({0, 0, 0}, {3000, 4000, 0}, {7000, 4000, 0}, {10000, 0, 0});
    Point2d out;
    double t = -1.0;
    ASSERT_TRUE(c.LineIntersectPoint(Point2d(6000, -100), Point2d(6000, 5000), out, t));
    EXPECT_NEAR(out.x, 6000.0, 1e-6);
    const Point3d p = c.Evaluate(t);
    // The point handed back is the curve's own at t, exactly, and not one computed on the line;
    // both results therefore agree with each other.
    EXPECT_EQ(out, Point2d(p.x, p.y));
    EXPECT_FALSE(c.LineIntersectPoint(Point2d(20000, 0), Point2d(20000, 5000), out, t));
}

TEST(BezierCurveDTest, ArcOfAGivenDepthHasItsMiddleAtThatDepth)
{
    BezierCurveD c;
    c.MakeBezierArc(Point3d(0, 50, 0), Point3d(0, 50, 10000), 1000.0);
    // For a chord rising in z the arc bulges towards negative x, by the given depth.
    EXPECT_TRUE(Near(c.Evaluate(0.5), Point3d(-1000, 50, 5000), 1e-6));
    EXPECT_EQ(c.GetControlPoint(1).y, 50.0);
    EXPECT_EQ(c.GetControlPoint(2).y, 50.0);
    // Radius 13000 about (12000, 50, 5000); the quarter points keep to the circle.
    for (double t : {0.25, 0.75})
        EXPECT_NEAR((c.Evaluate(t) - Point3d(12000, 50, 5000)).norm(), 13000.0, 30.0) << t;

    // With no depth there is no finite radius: the handles fall onto the end points and the curve
    // is the straight chord.
    c.MakeBezierArc(Point3d(1, 2, 3), Point3d(400, 2, 900), 0.0);
    EXPECT_EQ(c.GetControlPoint(1), Point3d(1, 2, 3));
    EXPECT_EQ(c.GetControlPoint(2), Point3d(400, 2, 900));
    // Coinciding ends leave no chord to take a direction from, so the handles stay on the point
    // even though a depth is given.
    c.MakeBezierArc(Point3d(1, 2, 3), Point3d(1, 2, 3), 50.0);
    EXPECT_EQ(c.GetControlPoint(1), Point3d(1, 2, 3));
}

TEST(BezierCurveDTest, ArcHandlesDoNotTurnWithADownwardChord)
{
    // The angle of the chord comes from the one-argument arctangent, which cannot tell
    // a chord running down from one running up: the handle offsets stay as they were.
    BezierCurveD up;
    up.MakeBezierArc(Point3d(0, 0, 0), Point3d(3000, 0, 10000), 1000.0);
    BezierCurveD down;
    down.MakeBezierArc(Point3d(3000, 0, 10000), Point3d(0, 0, 0), 1000.0);
    // Offsets from each curve's own ends are compared, because the end points are swapped.
    // Reversing the chord changes both signs, so their quotient, and the angle from it, stay the
    // same.
    EXPECT_TRUE(Near(down.GetControlPoint(1) - down.GetControlPoint(0), up.GetControlPoint(1) - up.GetControlPoint(0),
                     1e-6));
    EXPECT_TRUE(Near(down.GetControlPoint(2) - down.GetControlPoint(3), up.GetControlPoint(2) - up.GetControlPoint(3),
                     1e-6));
}

TEST(BezierCurveDTest, SShapeIsFoundAndRemoved)
{
    // The handles lie on opposite sides of the chord, one 3000 above and one 3000 below, which
    // makes the S; both handles of the arch lie above.
    BezierCurveD s = CurveD({0, 0, 0}, {3000, 0, 3000}, {7000, 0, -3000}, {10000, 0, 0});
    BezierCurveD arch = ArchD();
    EXPECT_TRUE(s.IsSShapeXZ());
    EXPECT_FALSE(arch.IsSShapeXZ());
    // P1 above P2: P2 moves onto the line from P3 towards P1, at its old distance.
    const double d2 = (s.GetControlPoint(2) - s.GetControlPoint(3)).norm();
    s.RemoveSXZ();
    const Point3d towardP1 = (s.GetControlPoint(1) - s.GetControlPoint(3)).normal();
    EXPECT_TRUE(Near(s.GetControlPoint(2), s.GetControlPoint(3) + towardP1 * d2, 1e-9));
    EXPECT_FALSE(s.IsSShapeXZ());
    // Equal heights move P1 instead.
    BezierCurveD level = CurveD({0, 0, 0}, {3000, 0, 1000}, {7000, 0, 1000}, {10000, 0, 5000});
    const double d1 = (level.GetControlPoint(1) - level.GetControlPoint(0)).norm();
    // Both handles here lie below the chord, which is at 1500 and 3500 above them, yet P1 still
    // moves. A caller that wants only S-shapes changed has to test for one first.
    level.RemoveSXZ();
    EXPECT_EQ(level.GetControlPoint(2), Point3d(7000, 0, 1000));
    EXPECT_TRUE(Near(level.GetControlPoint(1), Point3d(7000, 0, 1000).normal() * d1, 1e-9));
}

TEST(BezierCurveDTest, ParallelCopyTurnsTheChordAndScalesTheShape)
{
    BezierCurveD other = CurveD({0, 0, 0}, {1000, 0, 500}, {2000, 0, 500}, {3000, 0, 0});
    BezierCurveD c = CurveD({100, 7, 100}, {0, 0, 0}, {0, 0, 0}, {100, 7, 1600});
    // The curve keeps its start and its chord length of 1500, and takes direction and shape from
    // the other, whose chord is 3000 along x. The shape is halved: the handle offset (1000, 0,
    // 500) becomes (500, 0, 250).
    c.MakeParallel(other, true);
    EXPECT_EQ(c.GetControlPoint(0), Point3d(100, 7, 100));
    EXPECT_TRUE(Near(c.GetControlPoint(3), Point3d(1600, 7, 100), 1e-9));
    EXPECT_TRUE(Near(c.GetControlPoint(1), Point3d(600, 7, 350), 1e-9));
    EXPECT_TRUE(Near(c.GetControlPoint(2), Point3d(1100, 7, 350), 1e-9));

    BezierCurveD d = CurveD({0, 0, 1500}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    // With false the end point stays and the start is moved, to 1500 before it along the other's
    // direction.
    d.MakeParallel(other, false);
    EXPECT_EQ(d.GetControlPoint(3), Point3d(0, 0, 0));
    EXPECT_TRUE(Near(d.GetControlPoint(0), Point3d(-1500, 0, 0), 1e-9));

    BezierCurveD degenerate = CurveD({5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5});
    BezierCurveD kept = ArchD();
    // A pattern whose ends coincide has neither direction nor length to scale by, so the curve is
    // left as it was.
    kept.MakeParallel(degenerate, true);
    EXPECT_EQ(kept.GetControlPoint(1), ArchD().GetControlPoint(1));
}

TEST(BezierCurveDTest, GreatestDepthIsWhereTheTangentRunsWithTheChord)
{
    EXPECT_NEAR(ArchD().ComputeMaxDepthParamXZ(), 0.5, 1e-12);
    BezierCurveD line;
    line.MakeStraightLine(Point3d(0, 0, 0), Point3d(100, 0, 100));
    // The tangent runs with the chord everywhere on a straight line, so no parameter stands out
    // and the answer is 0.
    EXPECT_EQ(line.ComputeMaxDepthParamXZ(), 0.0);
    BezierCurveD skew = CurveD({0, 0, 0}, {1000, 0, 9000}, {8000, 0, 6000}, {10000, 0, 0});
    const double t = skew.ComputeMaxDepthParamXZ();
    const Point3d tangent = skew.TangentAt(t);
    // This chord lies along x, so running parallel to it means that the tangent has no z part.
    EXPECT_NEAR(tangent.z / tangent.x, 0.0, 1e-9);
}

TEST(BezierCurveDTest, HighestPointIsTheFirstSampleAboveTheStart)
{
    // The answer is the parameter of a sample, so it can miss the true top at 0.5 by up to one
    // step.
    EXPECT_NEAR(ArchD().FindMaxZ(), 0.5, 1.0 / 999);
    BezierCurveD falling = CurveD({0, 0, 100}, {0, 0, 50}, {0, 0, 20}, {0, 0, 0});
    EXPECT_EQ(falling.FindMaxZ(), 0.0);
}

TEST(BezierCurveDTest, DumpAndSideViewMatchTheModelUnitForms)
{
    BezierCurveD c = CurveD({0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1.5, 0, -2});
    const std::string text = Captured([&](FILE* f) { c.Dump(f); });
    // The control point lines have no closing bracket while the sample lines do; the comparison is
    // by character, so tidying the format would fail here.
    EXPECT_EQ(text.substr(0, 37), "CP0 : (0.000000, 0.000000, 0.000000\nC");
    EXPECT_NE(text.find("CP3 : (1.500000, 0.000000, -2.000000\nu = 0.000000 (0.000000, 0.000000, 0.000000)\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), ")\n\n\n");

    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    BezierCurveD arch = ArchD();
    arch.DrawXZ(&dc, 0, 300, Point2i(5, 0), 0.001);
    const auto lines = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0].points[0], (platform::PointD{15, 280}));
    // The end at x = 100000 scales to 100, plus the origin's 5 and the margin of 10; its z of 0
    // puts it 20 above the lower edge, like the start.
    EXPECT_EQ(lines[19].points[1], (platform::PointD{115, 280}));
}

class BezierCurveDGlTest : public GlTest {};

TEST_F(BezierCurveDGlTest, LineStripThroughTheTwentyOneSamples)
{
    BezierCurveD c = ArchD();
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The arch stands in x-z: z passes as depth.
    glOrtho(0.0, 128000.0, 0.0, 128000.0, -100000.0, 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(4096, 0.0f);
    // The buffer has to be set before feedback mode is entered; OpenGL refuses the switch
    // otherwise.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    c.DrawGL();
    // Leaving feedback mode returns the number of values written. Each 2D line takes five, a token
    // and two x-y pairs, and 21 samples give 20 lines.
    ASSERT_EQ(glRenderMode(GL_RENDER), 20 * 5);
    EXPECT_NEAR(buffer[1], 0.0f, 1e-3);
    // Index 3 within a line is the x of its second vertex, here the curve's end: 100000 of 128000
    // across 64 pixels is 50.
    EXPECT_NEAR(buffer[19 * 5 + 3], 50.0f, 1e-3);
}

} // namespace
