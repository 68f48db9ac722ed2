// The patch-list surface: its paired fore/aft layout in the corners and edge lookups,
// the depth query with its clamps and its last-answer cache, the parameter query,
// plane and segment sections, the tangent rebuild, areas and copies.
#include "geometry/curves/CubicBezierSurface.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"

#include "support/Points.h"
#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace surfacetest;

namespace {

// Luff raked forward-leaning, leech falling in: the luff at height z is at x = 0.1 z,
// the leech at 300000 - 0.3 z.
const Outline kRaked{300000.0, 300000.0, 0.1, 0.3};

// A plane tilted in x and z: the outline map is bilinear, so the patches hold it exactly.
double TiltedDepth(double x, double z) { return 2000.0 + 0.05 * x + 0.02 * z; }

Depth Tilted(const Outline& o)
{
    return [o](double u, double v) {
        const Point3d p = Position(o, Flat(0.0), u, v);
        return TiltedDepth(p.x, p.z);
    };
}

Point3i Zero() { return Point3i(); }

bool Query(CubicBezierSurface& s, Point3i& p)
{
    bool onEdge = false;
    Point3d ignored;
    return s.Offset_New(p, onEdge, ignored);
}

void ShiftDepth(CubicBezierSurface& s, int dy)
{
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                Point3i p = (*it)->GetControlPoint(i, j);
                p.y += dy;
                (*it)->SetControlPoint(i, j, p);
            }
        (*it)->Rebuild();
    }
}

std::vector<Point3i> Net(CubicBezierPatch* patch)
{
    std::vector<Point3i> net;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            net.push_back(patch->GetControlPoint(i, j));
    return net;
}

// Sine of the angle between the handles meeting at a joint.
double KinkAt(Point3i before, Point3i joint, Point3i after)
{
    const Point3d d1 = Point3d(joint) - Point3d(before);
    const Point3d d2 = Point3d(after) - Point3d(joint);
    return d1.cross_prod(d2).norm() / (d1.norm() * d2.norm());
}

} // namespace

static_assert(!std::is_copy_constructible_v<CubicBezierSurface> && !std::is_copy_assignable_v<CubicBezierSurface>,
              "a value copy would share the patches and delete them twice");

TEST(CubicBezierSurfaceTest, EmptySurfaceHasNoCornersEdgesAreaSectionOrDepth)
{
    CubicBezierSurface s;
    EXPECT_TRUE(s.Empty());
    for (Point3i corner : {s.GetBottomLeft(), s.GetBottomRight(), s.GetTopLeft(), s.GetTopRight()})
        EXPECT_EQ(corner, Zero());
    EXPECT_EQ(s.FindLeftAtZ(1000), Zero());
    EXPECT_EQ(s.FindRightAtZ(1000), Zero());
    EXPECT_EQ(s.FindBottomAtX(1000), Zero());
    EXPECT_EQ(s.FindTopAtX(1000), Zero());
    EXPECT_EQ(s.GetArea(), 0.0);

    int count = -1;
    EXPECT_EQ(s.PlaneIntersection(Point3i(0, 0, 1000), Point3i(0, 0, 1), true, 0.1, count), nullptr);
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(s.SegmentIntersect(Point3i(0, 0, 0), Point3i(0, 0, 1000), count, false, 0.1), nullptr);
    EXPECT_EQ(count, 0);

    // Every lookup gives the zero point, which must not pass for a luff point near the
    // origin.
    Point3i p(2, 0, 0);
    EXPECT_FALSE(Query(s, p));
    int patch = -7;
    double u = -1.0, v = -1.0;
    s.GetUVFromSurface(Point3i(2, 0, 0), patch, u, v);
    EXPECT_EQ(patch, -7);
    EXPECT_EQ(u, -1.0);
    EXPECT_EQ(v, -1.0);
}

TEST(CubicBezierSurfaceTest, CornersComeFromTheFootPairAndTheHeadPair)
{
    CubicBezierSurface s;
    Build(s, 3, kRaked, Flat(4000));
    EXPECT_EQ(s.GetBottomLeft(), Point3i(0, 4000, 0));
    EXPECT_EQ(s.GetBottomRight(), Point3i(300000, 4000, 0));
    EXPECT_EQ(s.GetTopLeft(), Point3i(30000, 4000, 300000));
    EXPECT_EQ(s.GetTopRight(), Point3i(210000, 4000, 300000));

    CubicBezierSurface one;
    one.AddPatch(MakePatch(kRaked, Flat(4000), 0.0, 0.5, 0.0, 1.0));
    EXPECT_EQ(one.GetBottomLeft(), Point3i(0, 4000, 0));
    EXPECT_EQ(one.GetBottomRight(), Zero());
    EXPECT_EQ(one.GetTopLeft(), Zero());
    EXPECT_EQ(one.GetTopRight(), Point3i(120000, 4000, 300000));
}

TEST(CubicBezierSurfaceTest, PatchFromFourBoundaryCurvesLeavesTheCurvesWithTheCaller)
{
    BezierCurve bottom, top, left, right;
    bottom.MakeStraightLine(Point3i(0, 5000, 0), Point3i(150000, 5000, 0));
    top.MakeStraightLine(Point3i(0, 5000, 150000), Point3i(150000, 5000, 150000));
    left.MakeStraightLine(Point3i(0, 5000, 0), Point3i(0, 5000, 150000));
    right.MakeStraightLine(Point3i(150000, 5000, 0), Point3i(150000, 5000, 150000));
    CubicBezierSurface s;
    s.AddPatch(&bottom, &top, &left, &right);
    ASSERT_FALSE(s.Empty());
    EXPECT_EQ(s.GetBottomLeft(), Point3i(0, 5000, 0));
    EXPECT_EQ(s.GetTopRight(), Point3i(150000, 5000, 150000));
    EXPECT_NEAR(s.GetArea(), 2.25e10, 1e4);
    s.Clear();
    // The curves are still the caller's to use.
    EXPECT_EQ(bottom.GetControlPoint(3), Point3i(150000, 5000, 0));
}

TEST(CubicBezierSurfaceTest, LuffAndLeechLookupsWalkTheirSideBandByBand)
{
    CubicBezierSurface s;
    Build(s, 3, kRaked, Flat(4000));

    struct Case {
        int z;
        int leftIndex;
        int rightIndex;
        double t;
    };
    // Bands end at z = 100000 and 200000; an edge spans its ends, so a band boundary
    // belongs to the lower band.
    for (const Case c : {Case{50000, 0, 1, 0.5}, Case{100000, 0, 1, 1.0}, Case{150000, 2, 3, 0.5}, Case{300000, 4, 5, 1.0}}) {
        SCOPED_TRACE(c.z);
        int patch = -1;
        double t = -1.0;
        const Point3i left = s.FindLeftAtZ(c.z, patch, t);
        EXPECT_EQ(patch, c.leftIndex);
        EXPECT_NEAR(left.x, 0.1 * c.z, 1.0);
        EXPECT_EQ(left.z, c.z);
        EXPECT_NEAR(t, c.t, 1e-4);
        EXPECT_EQ(s.FindLeftAtZ(c.z), left);

        const Point3i right = s.FindRightAtZ(c.z, patch, t);
        EXPECT_EQ(patch, c.rightIndex);
        EXPECT_NEAR(right.x, 300000 - 0.3 * c.z, 1.0);
        EXPECT_EQ(right.z, c.z);
        EXPECT_NEAR(t, c.t, 1e-4);
    }

    // A miss runs the index past the last band and leaves t alone.
    int patch = -1;
    double t = 0.25;
    EXPECT_EQ(s.FindLeftAtZ(300001, patch, t), Zero());
    EXPECT_EQ(patch, 6);
    EXPECT_EQ(t, 0.25);
    EXPECT_EQ(s.FindRightAtZ(-1, patch, t), Zero());
    EXPECT_EQ(patch, 7);
    EXPECT_EQ(t, 0.25);
}

TEST(CubicBezierSurfaceTest, FootTakesTheForePatchAndHeadTheAftPatchWhereTheirEdgesMeet)
{
    CubicBezierSurface s;
    Build(s, 3, kRaked, Flat(4000));
    int patch = -1;
    double t = -1.0;

    // The foot edges meet at x = 150000, the head edges at x = 120000.
    EXPECT_EQ(s.FindBottomAtX(150000, patch, t), Point3i(150000, 4000, 0));
    EXPECT_EQ(patch, 0);
    EXPECT_NEAR(t, 1.0, 1e-6);
    EXPECT_EQ(s.FindBottomAtX(225000, patch, t), Point3i(225000, 4000, 0));
    EXPECT_EQ(patch, 1);
    EXPECT_NEAR(t, 0.5, 1e-6);

    EXPECT_EQ(s.FindTopAtX(120000, patch, t), Point3i(120000, 4000, 300000));
    EXPECT_EQ(patch, 5);
    EXPECT_NEAR(t, 0.0, 1e-6);
    EXPECT_EQ(s.FindTopAtX(60000, patch, t), Point3i(60000, 4000, 300000));
    EXPECT_EQ(patch, 4);

    EXPECT_EQ(s.FindBottomAtX(-1), Zero());
    EXPECT_EQ(s.FindTopAtX(210001), Zero());
}

TEST(CubicBezierSurfaceTest, DepthQueryWritesTheSurfaceDepthInsideTheOutline)
{
    CubicBezierSurface s;
    Build(s, 3, kRaked, Tilted(kRaked));
    // Inside every patch, on a band boundary and on the fore/aft seam.
    for (const Point3i at : {Point3i(40000, 0, 30000), Point3i(200000, 0, 60000), Point3i(80000, 0, 150000),
                             Point3i(150000, 0, 250000), Point3i(100000, 0, 100000), Point3i(135000, 0, 150000)}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.z);
        Point3i p = at;
        bool onEdge = true;
        Point3d ignored;
        ASSERT_TRUE(s.Offset_New(p, onEdge, ignored));
        EXPECT_FALSE(onEdge);
        EXPECT_EQ(p.x, at.x);
        EXPECT_EQ(p.z, at.z);
        EXPECT_NEAR(p.y, TiltedDepth(at.x, at.z), 2.0);

        // The earlier form, on the patches' own searches, gives the same depth.
        Point3i q = at;
        ASSERT_TRUE(s.Offset(q, onEdge, ignored));
        EXPECT_NEAR(q.y, p.y, 2.0);
    }
}

TEST(CubicBezierSurfaceTest, DepthQueryMovesAPointOutsideOntoTheOutline)
{
    CubicBezierSurface s;
    Build(s, 3, kRaked, Tilted(kRaked));
    struct Case {
        const char* where;
        Point3i asked;
        Point3i placed; // x and z after the query
    };
    const Case cases[] = {
        {"aft of the leech", Point3i(400000, 0, 100000), Point3i(270000, 0, 100000)},
        {"fore of the luff", Point3i(-50000, 0, 200000), Point3i(20000, 0, 200000)},
        {"below the foot", Point3i(100000, 0, -20000), Point3i(100000, 0, 0)},
        {"above the head", Point3i(100000, 0, 350000), Point3i(100000, 0, 300000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Point3i p = c.asked;
        ASSERT_TRUE(Query(s, p));
        EXPECT_NEAR(p.x, c.placed.x, 1.0);
        EXPECT_NEAR(p.z, c.placed.z, 1.0);
        EXPECT_NEAR(p.y, TiltedDepth(p.x, p.z), 2.0);
    }
}

TEST(CubicBezierSurfaceTest, RepeatedQueryAtTheReturnedPointAnswersFromTheLastAnswer)
{
    CubicBezierSurface s;
    Build(s, 2, Outline{}, Flat(5000));
    Point3i p(100000, 0, 100000);
    ASSERT_TRUE(Query(s, p));
    ASSERT_EQ(p.y, 5000);

    // An edit through the patch list is not seen by the surface: the very point just
    // returned is answered from memory, any other point is searched.
    ShiftDepth(s, 1000);
    Point3i same = p;
    EXPECT_TRUE(Query(s, same));
    EXPECT_EQ(same.y, 5000);
    Point3i other(100001, 0, 100000);
    EXPECT_TRUE(Query(s, other));
    EXPECT_EQ(other.y, 6000);
}

TEST(CubicBezierSurfaceTest, EveryChangeOfTheSurfaceForgetsTheLastAnswer)
{
    // Each change follows an edit the surface cannot see; the next query at the point
    // last returned must show the edited surface, not the remembered depth.
    const std::vector<std::pair<std::string, std::function<void(CubicBezierSurface&)>>> changes = {
        {"Rotate", [](CubicBezierSurface& s) { s.Rotate(Point3d(0.0, 0.0, 0.0)); }},
        {"RebuildSurfaceTangents", [](CubicBezierSurface& s) { s.RebuildSurfaceTangents(false); }},
        {"CopyRotated",
         [](CubicBezierSurface& s) {
             CubicBezierSurface above;
             Build(above, 1, Outline{300000.0, 100000.0}, Flat(5000));
             above.Rotate(Point3d(0.0, 0.0, 0.0));
             s.CopyRotated(above, Point3d(0.0, 0.0, 0.0));
         }},
        {"AddPatch",
         [](CubicBezierSurface& s) {
             s.AddPatch(MakePatch(Outline{}, Flat(5000), 0.0, 0.5, 2.0, 3.0));
             s.AddPatch(MakePatch(Outline{}, Flat(5000), 0.5, 1.0, 2.0, 3.0));
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        CubicBezierSurface s;
        Build(s, 2, Outline{}, Flat(5000));
        Point3i p(100000, 0, 100000);
        ASSERT_TRUE(Query(s, p));
        ShiftDepth(s, 1000);
        change(s);
        ASSERT_TRUE(Query(s, p));
        EXPECT_EQ(p.y, 6000);
    }
}

TEST(CubicBezierSurfaceTest, ParameterQueryGivesThePatchAndItsParameters)
{
    CubicBezierSurface s;
    Build(s, 2, Outline{}, Flat(5000));
    struct Case {
        Point3i p;
        int patch;
        double u;
        double v;
    };
    const Case cases[] = {
        {Point3i(30000, 0, 30000), 0, 0.2, 0.2},
        {Point3i(250000, 0, 200000), 3, 2.0 / 3.0, 1.0 / 3.0},
        {Point3i(180000, 0, 120000), 1, 0.2, 0.8},
        // On the luff: no patch holds it, it takes the luff point of its band.
        {Point3i(0, 0, 200000), 2, 0.0, 1.0 / 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.z);
        int patch = -1;
        double u = -1.0, v = -1.0;
        s.GetUVFromSurface(c.p, patch, u, v);
        EXPECT_EQ(patch, c.patch);
        EXPECT_NEAR(u, c.u, 1e-4);
        EXPECT_NEAR(v, c.v, 1e-4);
    }
}

TEST(CubicBezierSurfaceTest, LevelPlaneCutsTheSurfaceFromLuffToLeechWithoutRepeats)
{
    CubicBezierSurface s;
    Build(s, 2, Outline{}, Flat(5000));
    for (bool bottomUp : {true, false}) {
        SCOPED_TRACE(bottomUp);
        int count = 0;
        std::unique_ptr<Point3i[]> pts(s.PlaneIntersection(Point3i(0, 0, 75000), Point3i(0, 0, 1), bottomUp, 0.1, count));
        ASSERT_NE(pts, nullptr);
        // Eleven points from each patch of the lower band, sharing the seam point.
        ASSERT_EQ(count, 21);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(pts[i], Point3i(15000 * i, 5000, 75000));
    }
}

TEST(CubicBezierSurfaceTest, PlaneThatOnlyTouchesAPatchAddsNothingFromIt)
{
    CubicBezierSurface s;
    Build(s, 2, Outline{}, Flat(5000));
    // x + z = 600000 meets the surface only in the head's aft corner.
    int count = -1;
    std::unique_ptr<Point3i[]> pts(
        s.PlaneIntersection(Point3i(300000, 0, 300000), Point3i(1, 0, 1), true, 0.1, count));
    EXPECT_NE(pts, nullptr);
    EXPECT_EQ(count, 0);

    // Through the middle corner the two patches it only touches add nothing either; the
    // diagonal comes from the two it crosses.
    pts.reset(s.PlaneIntersection(Point3i(150000, 0, 150000), Point3i(1, 0, 1), true, 0.1, count));
    ASSERT_EQ(count, 21);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(pts[i], Point3i(15000 * i, 5000, 300000 - 15000 * i));
}

TEST(CubicBezierSurfaceTest, SegmentSectionRunsBetweenItsEnds)
{
    CubicBezierSurface s;
    Build(s, 2, Outline{}, Flat(5000));
    struct Case {
        const char* name;
        Point3i a;
        Point3i b;
    };
    const Case cases[] = {
        {"upward", Point3i(100000, 5000, 0), Point3i(100000, 5000, 300000)},
        {"downward", Point3i(100000, 5000, 300000), Point3i(100000, 5000, 0)},
        {"slanting", Point3i(20000, 5000, 10000), Point3i(250000, 5000, 290000)},
        // A level segment has no height range; its section is taken along x.
        {"level", Point3i(-1000, 5000, 100000), Point3i(301000, 5000, 100000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        std::unique_ptr<Point3i[]> pts(s.SegmentIntersect(c.a, c.b, count, false, 0.1));
        ASSERT_NE(pts, nullptr);
        ASSERT_GE(count, 10);
        const bool level = c.a.z == c.b.z;
        const Point3i lo = (level ? c.a.x < c.b.x : c.a.z < c.b.z) ? c.a : c.b;
        const Point3i hi = lo == c.a ? c.b : c.a;
        EXPECT_EQ(pts[0], lo);
        EXPECT_EQ(pts[count - 1], hi);
        for (int i = 0; i < count; ++i) {
            // On the segment's vertical plane and on the surface, rising along it.
            const double cross = static_cast<double>(pts[i].x - c.a.x) * (c.b.z - c.a.z) -
                                 static_cast<double>(pts[i].z - c.a.z) * (c.b.x - c.a.x);
            EXPECT_LE(std::abs(cross) / (Point3d(c.b) - Point3d(c.a)).norm(), 2.0) << i;
            EXPECT_NEAR(pts[i].y, 5000, 2) << i;
            if (i > 0) {
                EXPECT_GT(level ? pts[i].x - pts[i - 1].x : pts[i].z - pts[i - 1].z, 0) << i;
            }
        }
    }

    int count = -1;
    EXPECT_EQ(s.SegmentIntersect(Point3i(400000, 0, 0), Point3i(500000, 0, 300000), count, false, 0.1), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(CubicBezierSurfaceTest, TangentRebuildMakesEachInnerColumnOneSmoothChain)
{
    // Depth curving with height, so that the patches built band by band meet with a
    // kink in their inner columns.
    const Depth wavy = [](double u, double v) { return 40000.0 * 4.0 * u * (1.0 - u) * (1.0 + std::sin(3.0 * v)); };
    auto kinks = [](CubicBezierSurface& s, int patchInPair) {
        double worst = 0.0;
        const int bands = PatchCount(s) / 2;
        for (int k = 0; k + 1 < bands; ++k)
            for (int col : {1, 2}) {
                CubicBezierPatch* lower = PatchAt(s, 2 * k + patchInPair);
                CubicBezierPatch* upper = PatchAt(s, 2 * k + 2 + patchInPair);
                worst = std::max(worst, KinkAt(lower->GetControlPoint(2, col), upper->GetControlPoint(0, col),
                                               upper->GetControlPoint(1, col)));
            }
        return worst;
    };

    CubicBezierSurface s;
    Build(s, 4, kRaked, wavy);
    ASSERT_GT(kinks(s, 0), 0.01);
    ASSERT_GT(kinks(s, 1), 0.01);
    std::vector<std::vector<Point3i>> before;
    for (int k = 0; k < 8; ++k)
        before.push_back(Net(PatchAt(s, k)));

    s.RebuildSurfaceTangents(true);
    EXPECT_LT(kinks(s, 0), 1e-3);
    for (int k = 1; k < 8; k += 2)
        EXPECT_EQ(Net(PatchAt(s, k)), before[k]) << "aft patch " << k;

    s.RebuildSurfaceTangents(false);
    EXPECT_LT(kinks(s, 0), 1e-3);
    EXPECT_LT(kinks(s, 1), 1e-3);
    // Only the inner points of rows 1 and 2 move: the edges and the sections stay.
    for (int k = 0; k < 8; ++k) {
        const std::vector<Point3i> after = Net(PatchAt(s, k));
        for (int i = 0; i < 16; ++i) {
            const bool inner = (i / 4 == 1 || i / 4 == 2) && (i % 4 == 1 || i % 4 == 2);
            if (!inner) {
                EXPECT_EQ(after[i], before[k][i]) << "patch " << k << " point " << i;
            }
        }
    }

    // An unpaired list has no band layout and is left alone.
    CubicBezierSurface odd;
    Build(odd, 1, kRaked, wavy);
    odd.AddPatch(MakePatch(kRaked, wavy, 0.0, 0.5, 1.0, 1.5));
    const std::vector<Point3i> first = Net(PatchAt(odd, 0));
    odd.RebuildSurfaceTangents(false);
    EXPECT_EQ(Net(PatchAt(odd, 0)), first);
}

TEST(CubicBezierSurfaceTest, AreasOfAFlatThreeMetreSquare)
{
    CubicBezierSurface s;
    Build(s, 2, Outline{}, Flat(5000));
    EXPECT_NEAR(s.GetArea(), 9e10, 1e3);

    // The middle line, run towards larger x: below it and left of (above) it is half
    // each; cells on the line count half.
    const Point3i a(-1000, 0, 150000), b(400000, 0, 150000);
    EXPECT_NEAR(s.GetAreaBelow(a, b), 4.5e10, 4.5e10 * 0.02);
    EXPECT_NEAR(s.GetAreaLeft(a, b), 4.5e10, 4.5e10 * 0.02);
    Point3i line[] = {a, b};
    EXPECT_NEAR(s.GetAreaBelow(line, 2), s.GetAreaBelow(a, b), 1e3);

    EXPECT_NEAR(s.GetAreaBelow(Point3i(-1000, 0, 500000), Point3i(400000, 0, 500000)), 9e10, 1e3);
    EXPECT_EQ(s.GetAreaBelow(Point3i(-1000, 0, -50000), Point3i(400000, 0, -50000)), 0.0);
}

TEST(CubicBezierSurfaceTest, CopiesOwnTheirPatches)
{
    auto source = std::make_unique<CubicBezierSurface>();
    Build(*source, 2, kRaked, Tilted(kRaked));
    const Point3d angles(0.1, 0.0, 0.05);

    std::unique_ptr<CubicBezierSurface> copy(source->Copy(angles));
    ASSERT_EQ(PatchCount(*copy), 4);
    source->Rotate(angles);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Net(PatchAt(*copy, k)), Net(PatchAt(*source, k))) << k;

    // A surface may append rotated copies of its own patches.
    CubicBezierSurface doubled;
    Build(doubled, 1, kRaked, Tilted(kRaked));
    doubled.CopyRotated(doubled, Point3d(0.0, 0.0, 0.0));
    ASSERT_EQ(PatchCount(doubled), 4);
    EXPECT_EQ(Net(PatchAt(doubled, 2)), Net(PatchAt(doubled, 0)));

    // The copy outlives its source.
    source.reset();
    Point3i p(100000, 0, 100000);
    EXPECT_TRUE(Query(*copy, p));

    copy->Clear();
    EXPECT_TRUE(copy->Empty());
    EXPECT_FALSE(Query(*copy, p));
}
