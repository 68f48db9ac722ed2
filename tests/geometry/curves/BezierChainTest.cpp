// The model-unit Bezier chain: end angles with their bending factors, the tangent
// system, the rounding of the segment handles, splitting at section heights, the
// height queries, sampling and drawing.
#include "geometry/curves/BezierChain.h"

#include "geometry/curves/MeshWriter.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"

#include "support/GlFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;

constexpr double kD2r = 0.017453292519943278;

// A leech-like run of points: rising, bending fore and aft and in depth, with chords
// of different lengths so that every ratio of the tangent system differs from 1.
std::vector<Point3i> Mast()
{
    return {Point3i(0, 0, 0), Point3i(20000, 5000, 100000), Point3i(35000, 12000, 250000),
            Point3i(30000, 15000, 320000), Point3i(10000, 9000, 500000)};
}

Point3d Tangent(const BezierChain& c, int k)
{
    const MyMatrix& t = c.GetTangents();
    return Point3d(t(0, k), t(1, k), t(2, k));
}

class RecordingWriter : public MeshWriter {
public:
    void WritePolyLine(Point3i* pts, int n) override { polylines.emplace_back(pts, pts + n); }
    std::vector<std::vector<Point3i>> polylines;
};

} // namespace

TEST(BezierChainTest, DegreeConstantIsPiToFourteenDecimalsOver180)
{
    EXPECT_EQ(BezierChain::d2r, 0.017453292519943278);
    EXPECT_NE(BezierChain::d2r, 3.14159265358979323846 / 180.0);
}

TEST(BezierChainTest, TwoPointsGiveOneSegmentAlongTheChord)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(30000, 0, 300000)};
    BezierChain chain(pts.data(), 2);
    ASSERT_EQ(chain.GetCurve().size(), 1u);
    BezierCurve* c = chain.GetLast();
    EXPECT_EQ(c->GetControlPoint(0), pts[0]);
    EXPECT_EQ(c->GetControlPoint(1), Point3i(10000, 0, 100000));
    EXPECT_EQ(c->GetControlPoint(2), Point3i(20000, 0, 200000));
    EXPECT_EQ(c->GetControlPoint(3), pts[1]);
}

TEST(BezierChainTest, EndAnglesCarryTheBendingFactorsAndTheVerticalTests)
{
    struct Case {
        Point3i d; // first chord
        Point3i e; // last chord
        double startX, startY, endX, endY;
    };
    const double g = std::atan(80000.0 / 20000.0) / kD2r; // 75.96 degrees, more than 10 off vertical
    const double steep = std::atan(80000.0 / 1000.0) / kD2r; // 89.3 degrees, within 10 of vertical
    const Case cases[] = {
        // Depth rising at both ends: the start angle always bent, the end one because
        // it is more than 10 degrees off the vertical.
        {Point3i(10000, 20000, 80000), Point3i(10000, 20000, 80000), std::atan(10000.0 / 80000.0) / kD2r,
         0.995 * std::atan(80000.0 / 20000.0) / kD2r, std::atan(10000.0 / 80000.0) / kD2r, 0.995 * g},
        // Near-vertical end keeps its angle.
        {Point3i(0, 1000, 80000), Point3i(0, 1000, 80000), 0.0, 0.995 * std::atan(80.0) / kD2r, 0.0, steep},
        // A falling depth: 90 at the start (signed test), a normal negative angle at the end.
        {Point3i(0, -20000, 80000), Point3i(0, -20000, 80000), 0.0, 90.0, 0.0, 0.995 * -g},
        // Either side of 10 degrees off the vertical (tan 80 degrees = 5.67), rising and
        // falling: 79.9 degrees is bent, 80.1 is not.
        {Point3i(0, 1000, 80000), Point3i(0, 10000, 56000), 0.0, 0.995 * std::atan(80.0) / kD2r, 0.0,
         0.995 * std::atan(5.6) / kD2r},
        {Point3i(0, 1000, 80000), Point3i(0, 10000, 57500), 0.0, 0.995 * std::atan(80.0) / kD2r, 0.0,
         std::atan(5.75) / kD2r},
        {Point3i(0, 1000, 80000), Point3i(0, -10000, 56000), 0.0, 0.995 * std::atan(80.0) / kD2r, 0.0,
         0.995 * std::atan(-5.6) / kD2r},
        {Point3i(0, 1000, 80000), Point3i(0, -10000, 57500), 0.0, 0.995 * std::atan(80.0) / kD2r, 0.0,
         std::atan(-5.75) / kD2r},
        // No height change: both x-angles 90, the end y-angle 90 as well.
        {Point3i(5000, 3000, 0), Point3i(5000, 3000, 0), 90.0, 0.995 * std::atan(0.0) / kD2r, 90.0, 90.0},
    };
    for (const Case& c : cases) {
        std::vector<Point3i> pts{Point3i(0, 0, 0), c.d, c.d + Point3i(0, 0, 200000),
                                 c.d + Point3i(0, 0, 200000) + c.e};
        BezierChain chain(pts.data(), 4);
        EXPECT_EQ(chain.GetStartTangent().x, c.startX);
        EXPECT_EQ(chain.GetStartTangent().y, c.startY);
        EXPECT_EQ(chain.GetEndTangent().x, c.endX);
        EXPECT_EQ(chain.GetEndTangent().y, c.endY);
        EXPECT_EQ(chain.GetStartTangent().z, 0.0);
    }
}

TEST(BezierChainTest, EndVectorsFollowTheChordsWithTheDepthBentByTheAngle)
{
    std::vector<Point3i> pts = Mast();
    BezierChain chain(pts.data(), static_cast<int>(pts.size()));
    const Point3d t0 = Tangent(chain, 0);
    EXPECT_NEAR(t0.x, 20000.0, 1e-6);
    EXPECT_EQ(t0.z, 100000.0);
    // The 0.995 factor tilts the start vector's depth away from the chord's 5000.
    EXPECT_EQ(t0.y, 1.0 / std::tan(chain.GetStartTangent().y * kD2r) * 100000.0);
    EXPECT_GT(t0.y, 5000.0 * 1.01);
    // Last chord falls in depth: the end angle is a normal one, bent by 0.995.
    const Point3d tn = Tangent(chain, 4);
    EXPECT_NEAR(tn.x, -20000.0, 1e-6);
    EXPECT_EQ(tn.z, 180000.0);
    EXPECT_LT(tn.y, -6000.0);
}

TEST(BezierChainTest, InnerTangentsSolveTheContinuitySystem)
{
    // r_(k-1) r_k^2 T_(k-1) + 2 r_k (1 + r_k) T_k + T_(k+1)
    //     = 3 (P_(k+1) - P_k) + 3 r_k^2 (P_k - P_(k-1)),  r_k = L_k / L_(k-1), r_0 = 1.
    // A coefficient matrix put together transposed, or the known end terms moved to
    // the wrong equation, breaks these equations.
    const std::vector<std::vector<Point3i>> chains = {
        Mast(),
        {Point3i(0, 0, 0), Point3i(1000, 0, 50000), Point3i(1500, 0, 400000)},
        {Point3i(0, 0, 0), Point3i(40000, 20000, 10000), Point3i(50000, 30000, 30000), Point3i(90000, 0, 60000),
         Point3i(100000, 5000, 200000), Point3i(100000, 5000, 210000)},
    };
    for (const std::vector<Point3i>& pts : chains) {
        std::vector<Point3i> copy = pts;
        const int n = static_cast<int>(pts.size());
        BezierChain chain(copy.data(), n);
        std::vector<double> r(n - 1, 1.0);
        for (int k = 1; k <= n - 2; ++k)
            r[k] = Point3d(pts[k + 1] - pts[k]).norm() / Point3d(pts[k] - pts[k - 1]).norm();
        for (int k = 1; k <= n - 2; ++k) {
            const Point3d lhs = Tangent(chain, k - 1) * (r[k - 1] * r[k] * r[k]) +
                                Tangent(chain, k) * (2.0 * r[k] * (1.0 + r[k])) + Tangent(chain, k + 1);
            const Point3d rhs = Point3d(pts[k + 1] - pts[k]) * 3.0 + Point3d(pts[k] - pts[k - 1]) * (3.0 * r[k] * r[k]);
            EXPECT_NEAR(lhs.x, rhs.x, 1e-6 * std::fabs(rhs.x) + 1e-6) << "n=" << n << " k=" << k;
            EXPECT_NEAR(lhs.y, rhs.y, 1e-6 * std::fabs(rhs.y) + 1e-6) << "n=" << n << " k=" << k;
            EXPECT_NEAR(lhs.z, rhs.z, 1e-6 * std::fabs(rhs.z) + 1e-6) << "n=" << n << " k=" << k;
        }
    }
}

TEST(BezierChainTest, HandlesRoundTheTangentThenTheScaledTangent)
{
    // A chain whose third segment shows the double rounding.
    std::vector<Point3i> pts{Point3i(3203, 6535, 0), Point3i(34585, 13715, 184289), Point3i(21231, 9238, 287302),
                             Point3i(18784, 12188, 496139)};
    BezierChain chain(pts.data(), static_cast<int>(pts.size()));
    int k = 0;
    bool roundingShows = false;
    for (BezierCurve* c : chain.GetCurve()) {
        const double s = k == 0 ? 1.0
                                : Point3d(pts[k + 1] - pts[k]).norm() / Point3d(pts[k] - pts[k - 1]).norm();
        const Point3i m0 = Point3i(Tangent(chain, k)) * s;
        const Point3i m1 = Point3i(Tangent(chain, k + 1));
        EXPECT_EQ(c->GetControlPoint(1), pts[k] + m0 / 3) << k;
        EXPECT_EQ(c->GetControlPoint(2), pts[k + 1] - m1 / 3) << k;
        // Rounding once, after scaling, would move at least one handle here.
        if (pts[k] + Point3i(Tangent(chain, k) * s) / 3 != c->GetControlPoint(1))
            roundingShows = true;
        ++k;
    }
    EXPECT_TRUE(roundingShows);
}

TEST(BezierChainTest, GivenEndAnglesReplaceTheComputedOnes)
{
    std::vector<Point3i> pts = Mast();
    BezierChain chain(pts.data(), 5, Point3d(0.0, 0.0, 0.0), Point3d(45.0, 0.0, 0.0));
    // A y-angle of 0 gives the end vectors no depth; x-angle 0 no fore-and-aft part.
    EXPECT_EQ(Tangent(chain, 0), Point3d(0.0, 0.0, 100000.0));
    EXPECT_EQ(Tangent(chain, 4).y, 0.0);
    EXPECT_NEAR(Tangent(chain, 4).x, 180000.0, 1e-6);
    EXPECT_EQ(chain.GetStartTangent(), Point3d(0.0, 0.0, 0.0));
}

TEST(BezierChainTest, ChainInAnXZPlaneStaysInIt)
{
    std::vector<Point3i> pts{Point3i(0, 7000, 0), Point3i(20000, 7000, 100000), Point3i(25000, 7000, 250000),
                             Point3i(0, 7000, 400000)};
    BezierChain chain(pts.data(), 4);
    EXPECT_EQ(chain.GetStartTangent().y, 90.0);
    EXPECT_EQ(chain.GetEndTangent().y, 90.0);
    for (BezierCurve* c : chain.GetCurve())
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c->GetControlPoint(i).y, 7000);
}

TEST(BezierChainTest, FirstChordWithoutHeightGivesAZeroStartVector)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(50000, 0, 0), Point3i(60000, 0, 100000)};
    BezierChain chain(pts.data(), 3);
    EXPECT_EQ(Tangent(chain, 0), Point3d(0.0, 0.0, 0.0));
    EXPECT_EQ(chain.GetCurve().front()->GetControlPoint(1), pts[0]);
}

TEST(BezierChainTest, RepeatedPointGivesFiniteHandles)
{
    // A zero-length chord: its ratio and the next segment's scale are 0 instead of a
    // division by zero that would push a handle to the end of the int range.
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(10000, 0, 100000), Point3i(10000, 0, 100000),
                             Point3i(15000, 0, 300000)};
    BezierChain chain(pts.data(), 4);
    ASSERT_EQ(chain.GetCurve().size(), 3u);
    for (BezierCurve* c : chain.GetCurve())
        for (int i = 0; i < 4; ++i) {
            EXPECT_LE(std::abs(c->GetControlPoint(i).x), 1000000);
            EXPECT_LE(std::abs(c->GetControlPoint(i).z), 1000000);
        }
    EXPECT_EQ(chain.GetPointAtZ(300000.0), pts[3]);
}

TEST(BezierChainTest, IntermediatesSplitWithOneRunningIndex)
{
    std::vector<Point3i> pts = Mast();
    struct Case {
        std::vector<int> heights;
        size_t segments;
    };
    const Case cases[] = {
        {{}, 4},
        // Two sections in the second segment, one in the last.
        {{150000, 200000, 400000}, 7},
        // Heights of the points themselves split nothing.
        {{100000, 250000}, 4},
        // A section below the tack blocks every later one.
        {{-5000, 150000, 400000}, 4},
        // Out of order: the first one found splits, the lower one after it is never reached.
        {{400000, 150000}, 5},
    };
    for (const Case& c : cases) {
        std::vector<Point3i> splits;
        for (int z : c.heights)
            splits.emplace_back(0, 0, z);
        BezierChain chain;
        for (const Point3i& p : pts)
            chain.PushPoint(p);
        chain.SetIntermediates(splits.data(), static_cast<int>(splits.size()));
        chain.ReBuild();
        EXPECT_EQ(chain.GetCurve().size(), c.segments) << c.heights.size();
    }

    std::vector<Point3i> splits{Point3i(0, 0, 150000)};
    BezierChain whole(pts.data(), 5);
    BezierChain split;
    for (const Point3i& p : pts)
        split.PushPoint(p);
    split.SetIntermediates(splits.data(), 1);
    split.ReBuild();
    auto it = split.GetIterBegin();
    ++it;
    // The split piece ends at the section height and lies on the unsplit segment.
    EXPECT_EQ((*it)->GetControlPoint(3).z, 150000);
    EXPECT_EQ((*it)->GetControlPoint(0), pts[1]);
    const Point3i onWhole = (*std::next(whole.GetIterBegin()))->Evaluate(
        (*std::next(whole.GetIterBegin()))->FindtAtZ(150000));
    EXPECT_LE((Point3d((*it)->GetControlPoint(3)) - Point3d(onWhole)).norm(), 2.0);
}

TEST(BezierChainTest, AddPointInsertsWithoutRebuilding)
{
    BezierChain chain;
    EXPECT_EQ(chain.PushPoint(Point3i(0, 0, 0)), 1);
    EXPECT_EQ(chain.PushPoint(Point3i(0, 0, 200000)), 2);
    EXPECT_EQ(chain.AddPoint(Point3i(10000, 0, 100000), 1), 3);
    EXPECT_TRUE(chain.GetCurve().empty());
    chain.ReBuild();
    EXPECT_EQ(chain.GetCurve().size(), 2u);
    int n = 0;
    Point3i* p = chain.GetPoints(n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(p[1], Point3i(10000, 0, 100000));
}

TEST(BezierChainTest, ThreeSegmentsSampleTo63PointsWithJointsTwice)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(20000, 0, 100000), Point3i(30000, 0, 250000),
                             Point3i(20000, 0, 400000)};
    BezierChain chain(pts.data(), 4);
    int nc = 0;
    int pc = 0;
    std::unique_ptr<Point3i[]> s(chain.Evaluate(&nc, &pc, 0.05));
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(pc, 21);
    EXPECT_EQ(s[0], pts[0]);
    EXPECT_EQ(s[20], pts[1]);
    EXPECT_EQ(s[21], pts[1]);
    EXPECT_EQ(s[62], pts[3]);

    s.reset(chain.Evaluate(&nc, &pc, 0.3));
    EXPECT_EQ(pc, 4);
    int untouched = 17;
    EXPECT_EQ(chain.Evaluate(0.0, 1.0, 0.05, untouched), nullptr);
    EXPECT_EQ(untouched, 17);
}

TEST(BezierChainTest, HeightQueriesHitTheEndsAndContinueStraightBeyond)
{
    std::vector<Point3i> pts = Mast();
    BezierChain chain(pts.data(), 5);
    EXPECT_EQ(chain.GetPointAtZ(0.0), pts[0]);
    EXPECT_EQ(chain.GetPointAtZ(500000.0), pts[4]);
    EXPECT_EQ(chain.GetPointAtZ(-1.0), Point3i(0, 0, 0));
    EXPECT_EQ(chain.GetPointAtZ(500001.0), Point3i(0, 0, 0));
    EXPECT_EQ(chain.GetPointAtZ(250000.0), pts[2]);
    EXPECT_EQ(chain.GetPointAtZ(175000.7).z, 175000);

    // Below the tack along the first segment's direction from t = 0 to 0.1.
    BezierCurve* first = chain.GetCurve().front();
    const Point3i a = first->Evaluate(0.0);
    const Point3i b = first->Evaluate(0.1);
    const Point3i below = chain.GetPointAtZProjected(-10000.0);
    const double f = (-10000.0 - a.z) / static_cast<double>(b.z - a.z);
    EXPECT_EQ(below, Point3i(static_cast<int>(a.x + (b.x - a.x) * f), static_cast<int>(a.y + (b.y - a.y) * f),
                             -10000));
    EXPECT_EQ(chain.GetPointAtZProjected(250000.0), pts[2]);
    const Point3i above = chain.GetPointAtZProjected(510000.0);
    EXPECT_EQ(above.z, 510000);
    EXPECT_LT(above.x, pts[4].x); // the last segment runs aft-to-fore at the top

    // The tangent follows the segment of the height.
    const Point3i t = chain.GetTangentAt(Point3i(999, 999, 50000));
    EXPECT_GT(t.z, 0);
    EXPECT_GT(t.x, 0);
    EXPECT_EQ(chain.GetTangentAt(Point3i(0, 0, 600000)), Point3i(0, 0, 0));
}

TEST(BezierChainTest, InterpYNeedsAChordHoldingXStrictly)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(100000, 10000, 10000), Point3i(200000, 0, 20000)};
    BezierChain chain(pts.data(), 3);
    EXPECT_EQ(chain.InterpY(100000.0), 0.0);
    EXPECT_EQ(chain.InterpY(-5.0), 0.0);
    EXPECT_GT(chain.InterpY(60000.0), 5000.0);
    EXPECT_EQ(chain.InterpY(60000.0), static_cast<double>(chain.GetCurve().front()->SearchOnX(60000.0).y));
}

TEST(BezierChainTest, PointDistanceUsesTheFirstSegmentThatReachesIt)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(0, 0, 100000), Point3i(0, 0, 200000)};
    BezierChain chain(pts.data(), 3);
    const Point3i p = chain.GetPointDistance(Point3i(0, 0, 0), 150000);
    EXPECT_NEAR(p.z, 150000, 1);
    EXPECT_EQ(chain.GetPointDistance(Point3i(0, 0, 0), 300000), Point3i(0, 0, 0));
}

TEST(BezierChainTest, CrossesACurveInTheSideView)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(10000, 0, 100000), Point3i(0, 0, 200000)};
    BezierChain chain(pts.data(), 3);
    BezierCurve across;
    across.MakeStraightLine(Point3i(-50000, 3000, 143000), Point3i(50000, 3000, 143000));
    const std::vector<Point3i> hits = chain.IntersectXZ(across);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].z, 143000, 2);
    EXPECT_NEAR(hits[0].x, chain.GetPointAtZ(143000.0).x, 50);
}

TEST(BezierChainTest, DrawsEachSegmentFrom21SamplesInTheThreeViews)
{
    std::vector<Point3i> pts{Point3i(100000, 50000, 0), Point3i(200000, 60000, 300000)};
    BezierChain chain(pts.data(), 2);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    const Point2i origin(5, 7);
    const double scale = 0.001;

    chain.Draw(&dc, ViewAxisType_t(2), 400, 300, origin, scale);
    auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 20u);
    // x-z view: 10 right of the origin, 20 above the bottom; y downward.
    EXPECT_EQ(lines[0].points[0], (platform::PointD{5 + 10 + 100, 7 + 300 - 20 - 0}));
    EXPECT_EQ(lines[19].points[1], (platform::PointD{5 + 10 + 200, 7 + 300 - 20 - 300}));

    canvas.Reset();
    chain.DrawXZ(&dc, 400, 300, origin, scale, true);
    lines = canvas.OfKind(Kind::Polyline);
    EXPECT_EQ(lines[0].points[0], (platform::PointD{5 + 10 - 100, 7 + 300 - 20}));

    canvas.Reset();
    chain.Draw(&dc, ViewAxisType_t(1), 400, 300, origin, scale);
    lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0].points[0], (platform::PointD{5 + 10 + 50, 7 + 300 - 20}));

    canvas.Reset();
    chain.Draw(&dc, ViewAxisType_t(0), 400, 300, origin, scale);
    lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0].points[0], (platform::PointD{5 + 100, 7 - 50}));

    canvas.Reset();
    chain.Draw(&dc, ViewAxisType_t(3), 400, 300, origin, scale);
    EXPECT_TRUE(canvas.Primitives().empty());
}

TEST(BezierChainTest, WritesEachSegmentAsOnePolylineOf21Points)
{
    std::vector<Point3i> pts = Mast();
    BezierChain chain(pts.data(), 5);
    RecordingWriter writer;
    chain.DrawMesh(writer);
    ASSERT_EQ(writer.polylines.size(), 4u);
    for (const auto& poly : writer.polylines)
        EXPECT_EQ(poly.size(), 21u);
    EXPECT_EQ(writer.polylines[1].front(), pts[1]);
    EXPECT_EQ(writer.polylines[3].back(), pts[4]);
}

class BezierChainGlTest : public GlTest {};

TEST_F(BezierChainGlTest, DrawGLEmitsOneStripPerSegmentWithTheDepthScaled)
{
    std::vector<Point3i> pts{Point3i(0, 100, 0), Point3i(0, 100, 300), Point3i(0, 100, 600)};
    BezierChain chain(pts.data(), 3);
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 200.0, 0.0, 800.0, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    // Model (x, y, z) seen as (y, z, x): window x shows the depth, window y the height.
    const GLdouble axes[16] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    glLoadMatrixd(axes);
    std::vector<GLfloat> buffer(4096, 0.0f);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    chain.DrawGL(0.5);
    const GLint count = glRenderMode(GL_RENDER);
    ASSERT_GT(count, 0);

    // Two strips of 21 vertices give 40 lines; one strip through both would give 41.
    int lines = 0;
    for (GLint i = 0; i < count; i += 7) {
        ASSERT_TRUE(buffer[i] == GL_LINE_RESET_TOKEN || buffer[i] == GL_LINE_TOKEN) << i;
        ++lines;
        // Depth 100 at half scale: 50 of 200 across a 64-pixel viewport.
        EXPECT_NEAR(buffer[i + 1], 16.0f, 1e-3);
    }
    EXPECT_EQ(lines, 40);
    EXPECT_NEAR(buffer[count - 2], 600.0f / 800.0f * Height(), 1e-3);
}
