// The double Bezier chain: half-chord end vectors without bending factors, copies that
// rebuild, the straight continuation of InterpY, closed loops, sampling and drawing.
#include "geometry/curves/BezierChainD.h"

#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;

// Heights rise from point to point, so each z is met once, while x turns back in the last chord
// (3.5 to 3.0); end vectors with either sign are covered. The end chords are (2, 0.5, 10) and
// (-0.5, 0.3, 7).
std::vector<Point3d> Rising()
{
    return {Point3d(0.0, 0.0, 0.0), Point3d(2.0, 0.5, 10.0), Point3d(3.5, 1.2, 25.0), Point3d(3.0, 1.5, 32.0)};
}

// The caller must keep k below the number of segments: nothing checks it, and dereferencing the
// end iterator is undefined.
BezierCurveD* ChainSegment(BezierChainD& c, int k)
{
    auto it = c.GetIterBegin();
    std::advance(it, k);
    return *it;
}

} // namespace

TEST(BezierChainDTest, TwoPointsGiveHandlesOfASixthOfTheChord)
{
    // The end vectors are half chords; a handle is a third of its vector.
    std::vector<Point3d> pts{Point3d(0.0, 0.0, 0.0), Point3d(3.0, 0.0, 6.0)};
    // The chord (3, 0, 6) halves to the end vector (1.5, 0, 3), a third of which is (0.5, 0, 1).
    // The handles therefore stand at (0.5, 0, 1) and, measured back from the end, (2.5, 0, 5).
    BezierChainD chain(pts.data(), 2);
    ASSERT_EQ(chain.GetNumCurves(), 1);
    BezierCurveD* c = ChainSegment(chain, 0);
    EXPECT_NEAR(c->GetControlPoint(1).x, 0.5, 1e-12);
    EXPECT_NEAR(c->GetControlPoint(1).z, 1.0, 1e-12);
    EXPECT_NEAR(c->GetControlPoint(2).x, 2.5, 1e-12);
    EXPECT_NEAR(c->GetControlPoint(2).z, 5.0, 1e-12);
    EXPECT_NEAR(c->GetControlPoint(1).y, 0.0, 1e-12);
}

TEST(BezierChainDTest, EndAnglesHaveNoBendingFactors)
{
    std::vector<Point3d> pts = Rising();
    BezierChainD chain(pts.data(), 4);
    // The y-angle is taken from dz/dy and the x-angle from dx/dz, both in degrees.
    EXPECT_EQ(chain.GetStartTangent().y, std::atan(10.0 / 0.5) / BezierChainD::d2r);
    EXPECT_EQ(chain.GetEndTangent().y, std::atan(7.0 / 0.3) / BezierChainD::d2r);
    EXPECT_EQ(chain.GetStartTangent().x, std::atan(2.0 / 10.0) / BezierChainD::d2r);
    // So the end vectors are exactly half the end chords, depth included.
    EXPECT_NEAR(chain.GetTangents()(1, 0), 0.25, 1e-12);
    // Rows of the tangent matrix are coordinates and columns are points, so (0, 3) is the x of the
    // last vector: half of 3.0 - 3.5.
    EXPECT_NEAR(chain.GetTangents()(0, 3), -0.25, 1e-12);
}

TEST(BezierChainDTest, ModelUnitPointsAreTakenUnscaled)
{
    std::vector<Point3i> ipts{Point3i(0, 0, 0), Point3i(20000, 0, 100000), Point3i(0, 0, 200000)};
    // The range constructor turns each integer point into a double one with the same numbers, so a
    // scale applied to only one input type would separate the two chains.
    std::vector<Point3d> dpts(ipts.begin(), ipts.end());
    BezierChainD a(ipts.data(), 3);
    BezierChainD b(dpts.data(), 3);
    // A handle of the second segment depends on the solved middle tangent too, so the comparison
    // covers more than the copied points.
    EXPECT_EQ(ChainSegment(a, 1)->GetControlPoint(1), ChainSegment(b, 1)->GetControlPoint(1));
    EXPECT_NEAR(a.GetPointAtZ(100000.0).x, 20000.0, 1e-3);
}

TEST(BezierChainDTest, CopiesTakeThePointsAndRecomputeTheEndAngles)
{
    std::vector<Point3d> pts = Rising();
    // Zero end angles differ from the computed ones, whose start x-angle is about 11.3 degrees (2
    // over 10). Without that difference a copy that kept the given angles would pass unnoticed.
    BezierChainD given(pts.data(), 4, Point3d(0.0, 0.0, 0.0), Point3d(0.0, 0.0, 0.0));
    BezierChainD plain(pts.data(), 4);
    BezierChainD copy(given);
    EXPECT_EQ(copy.GetStartTangent(), plain.GetStartTangent());
    EXPECT_EQ(ChainSegment(copy, 0)->GetControlPoint(1), ChainSegment(plain, 0)->GetControlPoint(1));
    BezierChainD assigned;
    assigned = given;
    EXPECT_EQ(assigned.GetEndTangent(), plain.GetEndTangent());
    int n = 0;
    // Different pointers show that the assigned chain has its own point array; changing or
    // destroying one chain must not reach the other's points.
    EXPECT_NE(assigned.GetPoints(n), given.GetPoints(n));
    EXPECT_EQ(n, 4);
}

TEST(BezierChainDTest, InterpYInsideAndStraightBeyondTheEnds)
{
    std::vector<Point3d> pts{Point3d(0.0, 0.0, 0.0), Point3d(10.0, 2.0, 1.0), Point3d(20.0, 3.0, 2.0)};
    BezierChainD chain(pts.data(), 3);
    // Inclusive at the points, unlike the model-unit chain.
    EXPECT_NEAR(chain.InterpY(10.0), 2.0, 1e-5);
    EXPECT_NEAR(chain.InterpY(20.0), 3.0, 1e-5);

    // Beyond the last point along the line from the end to the curve 0.05 inside it.
    BezierCurveD* last = ChainSegment(chain, 1);
    const Point3d e = last->GetControlPoint(3);
    // The parameter is searched from x because the line is defined by a distance of 0.05 in x, not
    // by a step in t.
    const Point3d q = last->Evaluate(last->FindtAtX(e.x - 0.05));
    // At x = 25 the line is followed 5 units past the end (20, 3), with the slope taken between q
    // and e.
    EXPECT_NEAR(chain.InterpY(25.0), e.y + (q.y - e.y) * (25.0 - e.x) / (q.x - e.x), 1e-9);
    BezierCurveD* first = ChainSegment(chain, 0);
    const Point3d q0 = first->Evaluate(first->FindtAtX(0.05));
    // The first point is the origin, so the line through it reduces to slope times x.
    EXPECT_NEAR(chain.InterpY(-4.0), (q0.y / q0.x) * -4.0, 1e-9);

    // Points falling in x: inside their range nothing applies.
    std::vector<Point3d> falling{Point3d(20.0, 3.0, 0.0), Point3d(10.0, 2.0, 1.0), Point3d(0.0, 0.0, 2.0)};
    BezierChainD back(falling.data(), 3);
    // The first chord spans 15, where the curve would lie between y = 2 and y = 3; the 0 is the
    // answer for no chord found.
    EXPECT_EQ(back.InterpY(15.0), 0.0);
}

TEST(BezierChainDTest, HeightQueryHitsTheEndsAndIsZeroOutside)
{
    std::vector<Point3d> pts = Rising();
    BezierChainD chain(pts.data(), 4);
    EXPECT_EQ(chain.GetPointAtZ(0.0), pts[0]);
    // The upper end is compared with a tolerance because the height is met by a search that may
    // stop just short of t = 1.
    EXPECT_NEAR((chain.GetPointAtZ(32.0) - pts[3]).norm(), 0.0, 1e-5);
    EXPECT_NEAR(chain.GetPointAtZ(17.5).z, 17.5, 1e-5);
    // Heights past either end give the zero point; unlike InterpY, this query does not continue
    // the end segments.
    EXPECT_EQ(chain.GetPointAtZ(32.5), Point3d(0.0, 0.0, 0.0));
    EXPECT_EQ(chain.GetPointAtZ(-0.5), Point3d(0.0, 0.0, 0.0));
}

TEST(BezierChainDTest, LoopTangentsMakeTheJointSmooth)
{
    // A closed square-ish loop in the x-z plane.
    std::vector<Point3d> pts{Point3d(0.0, 0.0, 0.0), Point3d(10.0, 0.0, 1.0), Point3d(11.0, 0.0, 10.0),
                             Point3d(1.0, 0.0, 11.0), Point3d(0.0, 0.0, 0.0)};
    BezierChainD chain(pts.data(), 5);
    // Taken before LoopTangents and from an inner segment, so that solving the whole tangent
    // system again would show as a moved handle.
    const Point3d before = ChainSegment(chain, 2)->GetControlPoint(1);
    chain.LoopTangents();
    const Point3d out = ChainSegment(chain, 0)->GetControlPoint(1) - pts[0];
    // The last point repeats the first, so pts[0] also ends segment 3, and this is the direction
    // in which the curve arrives at the joint.
    const Point3d in = pts[0] - ChainSegment(chain, 3)->GetControlPoint(2);
    // A zero cross product only says that the two handles are parallel; the positive dot product
    // below rules out a cusp, where they would point against each other.
    EXPECT_NEAR(out.x * in.z - out.z * in.x, 0.0, 1e-9);
    EXPECT_GT(out.dot(in), 0.0);
    // Only the two handles at the joint move.
    EXPECT_EQ(ChainSegment(chain, 2)->GetControlPoint(1), before);

    // A chain of two points has no loop to close, so the call must leave its handle exactly as
    // built.
    BezierChainD open(pts.data(), 2);
    const Point3d p1 = ChainSegment(open, 0)->GetControlPoint(1);
    open.LoopTangents();
    EXPECT_EQ(ChainSegment(open, 0)->GetControlPoint(1), p1);
}

TEST(BezierChainDTest, SamplesEvenlyOrByFlatnessInSegmentOrder)
{
    std::vector<Point3d> pts{Point3d(0.0, 0.0, 0.0), Point3d(0.0, 0.0, 100000.0), Point3d(0.0, 0.0, 150000.0)};
    BezierChainD chain(pts.data(), 3);
    int nc = 0;
    int pc = 0;
    std::unique_ptr<Point3d[]> s(chain.Evaluate(&nc, &pc, 0.1));
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(pc, 11);
    // A step of 0.1 gives 11 samples per segment, indexes 0 to 10 and 11 to 21. The joint is
    // stored twice, as the end of one segment and the start of the next.
    EXPECT_EQ(s[10], s[11]);

    // Each segment's own adaptive samples, its start point included.
    int expected = 0;
    for (auto it = chain.GetIterBegin(); it != chain.GetIterEnd(); ++it) {
        int m = 0;
        const std::unique_ptr<Point3d[]> samples((*it)->Evaluate(m, 30000.0));
        // The shorter chord is 50000, above the limit of 30000, so each segment has to be halved
        // at least once, which gives three samples or more.
        EXPECT_GE(m, 3);
        expected += m;
    }
    int n = 0;
    std::unique_ptr<Point3d[]> adaptive(chain.EvaluateMinSpacing(n, 30000.0));
    EXPECT_EQ(n, expected);
    EXPECT_EQ(adaptive[0], pts[0]);
    EXPECT_EQ(adaptive[n - 1], pts[2]);
}

TEST(BezierChainDTest, DrawsTheSideAndEndViewsAndTheXYViewOnlyThroughDrawXY2)
{
    std::vector<Point3d> pts{Point3d(100.0, 50.0, 0.0), Point3d(200.0, 60.0, 300.0)};
    BezierChainD chain(pts.data(), 2);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    const Point2i origin(5, 7);

    // These two calls come first, while the canvas is still empty, so that any primitive found
    // must be theirs.
    chain.Draw(&dc, ViewAxisType_t(0), 400, 300, origin, 1.0);
    chain.DrawXY(&dc, 400, 300, origin, 1.0);
    EXPECT_TRUE(canvas.Primitives().empty());

    chain.Draw(&dc, ViewAxisType_t(2), 400, 300, origin, 1.0);
    auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 20u);
    // The side view has a margin of 10 on the left and 20 at the bottom, and heights run upward: z
    // = 0 lies 20 above the lower edge.
    EXPECT_EQ(lines[0].points[0], (platform::PointD{5 + 10 + 100, 7 + 300 - 20}));

    // The canvas collects primitives until it is reset; without this, index 0 would still be a
    // line of the previous view.
    canvas.Reset();
    chain.Draw(&dc, ViewAxisType_t(1), 400, 300, origin, 1.0);
    lines = canvas.OfKind(Kind::Polyline);
    EXPECT_EQ(lines[19].points[1], (platform::PointD{5 + 10 + 60, 7 + 300 - 20 - 300}));

    canvas.Reset();
    chain.DrawXY2(&dc, 400, 300, origin, 1.0);
    lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 20u);
    // This view has no margins and does not use the height of 300: y is measured upward from the
    // origin itself.
    EXPECT_EQ(lines[0].points[0], (platform::PointD{5 + 100, 7 - 50}));
}
