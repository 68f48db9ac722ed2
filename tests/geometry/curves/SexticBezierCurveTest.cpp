// The degree-six curve: elevation with its rounding, reduction, the two evaluations,
// tangents, plane crossings, sums, drawing and dump.
#include "geometry/curves/SexticBezierCurve.h"

#include "geometry/curves/BezierCurve.h"

#include "support/BezierTestSupport.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using beziertest::Captured;

// Goes through SetControlPoints so that the cubic is ready to evaluate: later cases use its
// Evaluate and TangentAt as the reference. A cubic that comes out of Reduce is not ready in this
// way.
BezierCurve CubicCurve(Point3i p0, Point3i p1, Point3i p2, Point3i p3)
{
    BezierCurve c;
    const Point3i p[4] = {p0, p1, p2, p3};
    c.SetControlPoints(p);
    return c;
}

std::vector<int> SexticXs(const SexticBezierCurve& s)
{
    std::vector<int> xs;
    for (int i = 0; i < 7; ++i)
        xs.push_back(s.GetControlPoint(i).x);
    return xs;
}

// Elevation from degree three to six puts the second point midway between the cubic's first two
// and the sixth midway between its last two. The cubic's inner points can therefore be had back as
// 2 * q1 - q0 and 2 * q5 - q6, which is what the expected values follow.
TEST(SexticBezierCurveTest, ElevationRoundsEachPointAndReductionGivesTheCubicBack)
{
    BezierCurve even = CubicCurve({0, 0, 0}, {300, 0, 0}, {600, 0, 0}, {900, 0, 0});
    SexticBezierCurve s(&even);
    EXPECT_EQ(SexticXs(s), (std::vector<int>{0, 150, 300, 450, 600, 750, 900}));
    std::unique_ptr<BezierCurve> back(s.Reduce());
    EXPECT_EQ(back->GetControlPoint(1), Point3i(300, 0, 0));
    EXPECT_EQ(back->GetControlPoint(2), Point3i(600, 0, 0));

    BezierCurve small = CubicCurve({0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0});
    SexticBezierCurve r(&small);
    // The exact values are 0, 1.5, 3, 4.5, 6, 7.5 and 9, and the halves go up.
    EXPECT_EQ(SexticXs(r), (std::vector<int>{0, 2, 3, 5, 6, 8, 9}));
    std::unique_ptr<BezierCurve> rounded(r.Reduce());
    // Reduction doubles the rounding error: 2 * 2 - 0 = 4 where the cubic had 3, and 2 * 8 - 9 = 7
    // where it had 6.
    EXPECT_EQ(rounded->GetControlPoint(1), Point3i(4, 0, 0));
    EXPECT_EQ(rounded->GetControlPoint(2), Point3i(7, 0, 0));

    BezierCurve bent = CubicCurve({0, 0, 0}, {300, 0, 0}, {600, 300, 0}, {900, 300, 0});
    SexticBezierCurve b(&bent);
    std::unique_ptr<BezierCurve> bentBack(b.Reduce());
    EXPECT_EQ(bentBack->GetControlPoint(1), Point3i(300, 0, 0));
    EXPECT_EQ(bentBack->GetControlPoint(2), Point3i(600, 300, 0));
    // Only the integer points are set: the copies are still zero.
    EXPECT_EQ(bentBack->Evaluate(0.5), Point3i(0, 0, 0));
}

TEST(SexticBezierCurveTest, ElevatedCurveRunsThroughTheCubicsPoints)
{
    BezierCurve cubic = CubicCurve({0, 0, 0}, {30000, 10000, 20000}, {70000, -5000, 20000}, {100000, 0, 0});
    SexticBezierCurve s(&cubic);
    EXPECT_EQ(s.Evaluate(0.0), cubic.GetControlPoint(0));
    EXPECT_EQ(s.Evaluate(1.0), cubic.GetControlPoint(3));
    for (double t : {0.1, 0.37, 0.5, 0.9}) {
        // Not exact, because the seven elevated points are rounded to integers and both
        // evaluations round their result again.
        EXPECT_LE(beziertest::Dist(s.Evaluate(t), cubic.Evaluate(t)), 2.0) << t;
        // The derivative of a degree-six curve multiplies differences of neighbouring points by 6.
        // Two points each off by a half can shift a coordinate by 6, about 10.4 in space, hence
        // the wider limit.
        EXPECT_LE(beziertest::Dist(s.TangentAt(t), cubic.TangentAt(t)), 12.0) << t;
    }
}

TEST(SexticBezierCurveTest, SamplesRoundEachTermAndDoNotEndOnT1)
{
    SexticBezierCurve s;
    const Point3i q[7] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    s.SetControlPoints(q);
    // The range form hands over an array, which the unique_ptr frees. Sample i lies at t = i *
    // 0.05, so index 10 is t = 0.5.
    std::unique_ptr<Point3i[]> pts(s.Evaluate(0.0, 1.0, 0.05));
    // At t = 0.5 the terms of the six unit points are each below one half and round to
    // nothing, while their sum is nearly 1.
    EXPECT_EQ(pts[10], Point3i(0, 0, 0));
    // The weights are 6, 15, 20, 15, 6 and 1 over 64. The largest is 0.31, but together they make
    // 63/64, which rounds to 1 when only the sum is rounded.
    EXPECT_EQ(s.Evaluate(0.5), Point3i(1, 0, 0));

    // 0.3 goes 3.33 times into 1: four samples at 0, 0.3, 0.6 and 0.9.
    BezierCurve line = CubicCurve({0, 0, 0}, {3000, 0, 0}, {6000, 0, 0}, {9000, 0, 0});
    SexticBezierCurve l(&line);
    pts.reset(l.Evaluate(0.0, 1.0, 0.3));
    // At t = 0.9 the line is at 8100. Six terms are not zero and each can be off by a half, so 3
    // is the most that rounding adds up to.
    EXPECT_NEAR(pts[3].x, 8100, 3);
}

TEST(SexticBezierCurveTest, PlaneCrossingNearAnEndIsThatEnd)
{
    BezierCurve cubic = CubicCurve({0, 0, 0}, {4000, 0, 30000}, {4000, 0, 70000}, {0, 0, 100000});
    SexticBezierCurve s(&cubic);
    Point3i out;
    // A value outside 0 to 1, so the check for 0.0 proves that the call wrote t.
    double t = -1.0;
    ASSERT_TRUE(s.PlaneIntersectPoint(Point3i(0, 0, 4), Point3d(0, 0, 1), out, t));
    EXPECT_EQ(t, 0.0);
    // The parameter snaps to the end, but the point stays on the plane at z = 4 and is not the
    // curve's own end at z = 0.
    EXPECT_EQ(out, Point3i(0, 0, 4));
    ASSERT_TRUE(s.PlaneIntersectPoint(Point3i(0, 0, 99996), Point3d(0, 0, 1), out, t));
    EXPECT_EQ(t, 1.0);
    ASSERT_TRUE(s.PlaneIntersectPoint(Point3i(0, 0, 33333), Point3d(0, 0, 1), out, t));
    EXPECT_NEAR(out.z, 33333, 2);
    // The returned point is held to 2 units but the parameter only to 1000, so evaluating at t is
    // no substitute for using out.
    EXPECT_NEAR(s.Evaluate(t).z, 33333, 1000);
    EXPECT_FALSE(s.PlaneIntersectPoint(Point3i(0, 0, 200000), Point3d(0, 0, 1), out, t));
}

TEST(SexticBezierCurveTest, SumAddsPointByPoint)
{
    BezierCurve cubic = CubicCurve({1, 2, 3}, {300, 0, 0}, {600, 300, 0}, {900, 300, 7});
    SexticBezierCurve s(&cubic);
    SexticBezierCurve zero;
    SexticBezierCurve same = s + zero;
    SexticBezierCurve twice = s + s;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(same.GetControlPoint(i), s.GetControlPoint(i));
        // Integer points are added after elevation has rounded them, so doubling is exact.
        EXPECT_EQ(twice.GetControlPoint(i), s.GetControlPoint(i) * 2);
    }
    // The flat form takes x, y, z triples: point 5 is read from v[15] to v[17].
    const int v[21] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
    zero.SetControlPoints(v);
    EXPECT_EQ(zero.GetControlPoint(5), Point3i(5, 5, 5));
}

TEST(SexticBezierCurveTest, DumpListsTheSevenPoints)
{
    SexticBezierCurve s;
    const int v[21] = {0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -7, 8, 9};
    s.SetControlPoints(v);
    const std::string text = Captured([&](FILE* f) { s.Dump(f); });
    EXPECT_EQ(text, "CP0 : (0.000000, 0.000000, 0.000000)\n"
                    "CP1 : (1.000000, 2.000000, 3.000000)\n"
                    "CP2 : (0.000000, 0.000000, 0.000000)\n"
                    "CP3 : (0.000000, 0.000000, 0.000000)\n"
                    "CP4 : (0.000000, 0.000000, 0.000000)\n"
                    "CP5 : (0.000000, 0.000000, 0.000000)\n"
                    "CP6 : (-7.000000, 8.000000, 9.000000)\n"
                    "\n\n");
}

class SexticBezierCurveGlTest : public GlTest {};

TEST_F(SexticBezierCurveGlTest, DrawsALineStripOfTwentyOneSamples)
{
    BezierCurve cubic = CubicCurve({0, 0, 0}, {30000, 20000, 0}, {70000, 20000, 0}, {100000, 0, 0});
    SexticBezierCurve s(&cubic);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The volume holds the whole curve. Clipping would drop or cut segments and change the count
    // below.
    glOrtho(0.0, 128000.0, 0.0, 128000.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(4096, 0.0f);
    // The buffer must be given before feedback mode is entered, and 4096 values leave ample room:
    // on overflow glRenderMode returns a negative number in place of the count.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    s.DrawGL();
    // Leaving feedback mode returns the number of values written. Each segment gives a token and
    // two x, y pairs, which is 5 values, and 21 samples make 20 segments.
    EXPECT_EQ(glRenderMode(GL_RENDER), 20 * 5);
}

} // namespace
