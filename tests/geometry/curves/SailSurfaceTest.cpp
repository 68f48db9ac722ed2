// The sail surface on its patch list: edge point sets trimmed to the sail's corners,
// grids, area and centre of effort, curves laid on the surface, searches on curve
// lists and the projection of points and segments.
#include "geometry/curves/SailSurface.h"

#include "geometry/curves/MeshWriter.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatchLean.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"

#include "support/Points.h"
#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace surfacetest;

namespace {

// Lengths are whole hundredths of a millimetre, 100000 to the metre.
constexpr int kW = 300000; // 3 m foot
constexpr int kH = 300000; // 3 m luff
// Kept away from zero so that a luff point such as (0, kDepth, 0) cannot be mistaken for the zero
// point that a failed lookup returns.
constexpr int kDepth = 5000;

using Points = std::unique_ptr<Point3i[]>;

// A sail-like surface of bands from z0 up to z0 + height, its luff at x = 0.
void AddBands(SailSurface& s, int bands, double z0, double width, double height, const Depth& depth)
{
    // Patches are added band by band from the bottom, luff side before leech side, so patch 2 * k
    // + side is known in advance. The tests that name patches by number depend on this order.
    for (int k = 0; k < bands; ++k)
        for (int side = 0; side < 2; ++side) {
            Point3d net[16];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    // The last column of the luff-side patch and the first of the leech-side one
                    // both get u = 0.5, so the two share their seam without a gap.
                    const double u = 0.5 * side + 0.5 * j / 3.0;
                    const double v = (k + i / 3.0) / bands;
                    // Evenly spaced control points make x and z linear in the patch parameters, so
                    // a flat depth gives an exact rectangle whose edges and middles can be written
                    // down as whole numbers.
                    net[4 * i + j] = Point3d(width * u, depth(u, v), z0 + height * v);
                }
            s.AddPatch(new CubicBezierPatch(net));
        }
}

// A main whose own surface is the flat rectangle kW x kH in two bands: the sail reads
// its surface corners from it.
struct FlatMain : ::testing::Test {
    // The sail is sized before its surface is fetched and filled. The initialiser relies on the
    // sail being declared ahead of the surface reference, since members are built in the order of
    // declaration.
    FlatMain() : surface(Sized(sail)) { AddBands(surface, 2, 0.0, kW, kH, Flat(kDepth)); }
    static SailSurface& Sized(CBasicSail& s)
    {
        s.SetLuffLength(kH, false);
        s.SetFootLength(kW, false, false);
        return surfacetest::PlacedSurface(s);
    }
    CBasicSail sail;
    // Refers to the surface belonging to the sail above, so what the sail reads as its corners is
    // what the tests put in here.
    SailSurface& surface;
};

// Geodesics as straight paths of n points (from b to a when reversed) and offsets that
// leave points where they are: the surface curves' profiles show exactly.
class StraightPaths : public SailSurface {
public:
    // The reversed form gives its points from b to a, for callers that have to cope with a path
    // running the wrong way.
    explicit StraightPaths(bool reversed = false) : m_reversed(reversed) {}
    Point3i* ComputeGeodesic(Point3i a, Point3i b, int& n, double) override
    {
        // A count of zero or less asks for the default of 21; with 21 points sample i lies at i /
        // 20 of the chord.
        if (n <= 0)
            n = 21;
        Point3i* pts = new Point3i[n];
        for (int i = 0; i < n; ++i) {
            // Needs at least two points, as one would divide by zero.
            const double f = static_cast<double>(i) / (n - 1);
            const Point3i& from = m_reversed ? b : a;
            const Point3i& to = m_reversed ? a : b;
            pts[i] = Point3i(from + Point3d(Point3d(to) - Point3d(from)) * f);
        }
        // The array passes to the caller, who has to delete it.
        return pts;
    }
    // Reports success and leaves the point alone, so that laying a curve on this surface changes
    // nothing in its profile.
    bool GetOffset(Point3i&) override { return true; }

private:
    bool m_reversed;
};

// Gives how far each sample was moved off the straight chord. The chord point is computed and
// rounded just as in the straight paths above, so an unmoved sample gives exactly zero.
std::vector<Point3i> Moves(Point3i* curve, int n, const Point3i& a, const Point3i& b)
{
    std::vector<Point3i> d;
    for (int i = 0; i < n; ++i) {
        const double f = static_cast<double>(i) / (n - 1);
        d.push_back(curve[i] - Point3i(a + (Point3d(b) - Point3d(a)) * f));
    }
    return d;
}

class RecordingSurfaceWriter : public MeshWriter {
public:
    void WritePolyLine(Point3i*, int) override {}
    void WriteBezierSurface(int nu, int nv, Point3d* points) override
    {
        // Copies the net, because the pointer is only known to be good during the call.
        surfaces.emplace_back(points, points + nu * nv);
    }
    std::vector<std::vector<Point3d>> surfaces;
};

// The leech resampling between batten points, open to the tests.
struct LeechCut : SailSurface {
    using SailSurface::ResampleBetweenBattens;
};

} // namespace

// ---- The geodesic hand-off ----------------------------------------------------------------

TEST(SailSurfaceTest, GeodesicNeedsPatchesAndAnOwnerSailAndForwardsSpin)
{
    SailSurface surface;
    int n = 5;
    // The count goes in as a request and comes back as the result, so a failure has to reset the 5
    // to 0.
    EXPECT_EQ(surface.ComputeGeodesic(Point3i(0, 0, 0), Point3i(100000, 0, 100000), n, 1.0), nullptr);
    EXPECT_EQ(n, 0);

    Build(surface, 2, Outline{}, Flat(kDepth));
    n = 0;
    // Patches alone do not suffice: without an owner sail there is still no path.
    EXPECT_EQ(surface.ComputeGeodesic(Point3i(20000, 0, 20000), Point3i(200000, 0, 250000), n, 1.0), nullptr);
    EXPECT_EQ(n, 0);

    CBasicSail sail;
    surface.SetSail(&sail);
    n = 0;
    Points pts(surface.ComputeGeodesic(Point3i(20000, kDepth, 20000), Point3i(200000, kDepth, 250000), n, 1.0));
    // A requested count of 0 leaves the number to the surface, which settles on 30 here.
    ASSERT_EQ(n, 30);
    // The path between two points at this depth stays on the flat surface.
    EXPECT_EQ(pts[n / 2].y, kDepth);

    EXPECT_FALSE(surface.GetSpin());
    surface.SetSpin(false);
    EXPECT_TRUE(surface.GetSpin());
}

// ---- Edges ----------------------------------------------------------------------------------

TEST(SailSurfaceTest, EdgeCurvesGiveTwoSamplesPlusOneEveryTenthOfAMetre)
{
    // A curve of chord c gives floor(c / 10000 + 0.5) + 2 samples.
    struct Case {
        int height;
        int samples;
    } cases[] = {{4999, 2}, {4000, 2}, {25000, 5}, {100000, 12}};
    // 25000 gives floor(2.5 + 0.5) + 2 = 5, while 4999 gives floor(0.9999) + 2 = 2, just the two
    // ends.
    for (const Case& c : cases) {
        CBasicSail sail;
        // The luff length equals the height of the surface, so that trimming to the sail's corners
        // takes no samples away.
        sail.SetLuffLength(c.height, false);
        SailSurface surface;
        AddBands(surface, 1, 0.0, kW, c.height, Flat(kDepth));
        int n = 0;
        Points luff(surface.GetLeftEdgePoints(&sail, n));
        EXPECT_EQ(n, c.samples) << c.height;
        EXPECT_EQ(luff[n - 1].z, c.height);
    }
}

TEST_F(FlatMain, LuffIsTrimmedToTackAndHeadAndEmptySurfacesGiveNothing)
{
    // The surface stays 3 m high while the sail's luff shrinks to 2 m, so the upper metre has to
    // be trimmed off and the last point must sit on the new head.
    sail.SetLuffLength(200000, false);
    int n = 0;
    Points luff(surface.GetLeftEdgePoints(&sail, n));
    ASSERT_GT(n, 2);
    EXPECT_EQ(luff[0], Point3i(0, kDepth, 0));
    EXPECT_EQ(luff[n - 1].z, 200000);

    SailSurface empty;
    // The nonzero count going in shows that an empty surface resets it.
    n = 7;
    EXPECT_EQ(empty.GetLeftEdgePoints(&sail, n), nullptr);
    EXPECT_EQ(n, 0);
    n = 7;
    EXPECT_EQ(empty.GetRightEdgePoints(&sail, n, false), nullptr);
    EXPECT_EQ(n, 0);
    n = 0;
    EXPECT_EQ(empty.GetBottomEdgePoints(&sail, n), nullptr);
    n = 5;
    EXPECT_EQ(empty.GetTopEdgePoints(&sail, n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST_F(FlatMain, LeechRunsFromClewToAftHeadCornerAndMidLineAlongTheSeam)
{
    int n = 0;
    Points leech(surface.GetRightEdgePoints(&sail, n, false));
    ASSERT_GT(n, 2);
    // The leech is listed upwards, from the clew to the head.
    EXPECT_EQ(leech[0], Point3i(kW, kDepth, 0));
    EXPECT_EQ(leech[n - 1], Point3i(kW, kDepth, kH));

    int m = 0;
    Points mid(surface.GetCenterEdgePoints(&sail, m, false));
    ASSERT_GT(m, 2);
    // The two patches of a band meet at u = 0.5, so the mid line follows their seam at half the
    // width.
    for (int i = 0; i < m; ++i)
        EXPECT_EQ(mid[i].x, kW / 2);
}

TEST_F(FlatMain, TrimmedMidLineStopsAtTheHeadLine)
{
    // The head line from the luff end to the aft end of the headboard, 0.5 m below the
    // top of the surface.
    sail.SetDiagIncHeadBoard(false);
    // The head moves down to 250000 while the patches still reach 300000; the last argument of the
    // call below asks for the trimming.
    sail.SetLuffLength(kH - 50000, false);
    int n = 0;
    Points mid(surface.GetCenterEdgePoints(&sail, n, true));
    ASSERT_GT(n, 2);
    EXPECT_EQ(mid[0], Point3i(kW / 2, kDepth, 0));
    EXPECT_EQ(mid[n - 1], Point3i(kW / 2, kDepth, kH - 50000));
}

TEST_F(FlatMain, FootSamplesMeanRawLaidOrResampledByTheRequestedCount)
{
    // 3 m of foot: s = 30, step = 1 / 15.5, g = 16: 2g + 1 samples.
    int n = -1;
    Points raw(surface.GetBottomEdgePoints(&sail, n));
    EXPECT_EQ(n, 33);
    EXPECT_EQ(raw[0], Point3i(0, kDepth, 0));
    EXPECT_EQ(raw[n - 1], Point3i(kW, kDepth, 0));

    n = 0;
    // The surface chooses the same 33 as for the raw samples, and both ends are kept when the
    // points are laid.
    Points laid(surface.GetBottomEdgePoints(&sail, n));
    ASSERT_EQ(n, 33);
    EXPECT_EQ(laid[0], raw[0]);
    EXPECT_EQ(laid[n - 1], raw[32]);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(laid[i].z, 0);
        EXPECT_EQ(laid[i].y, kDepth);
    }

    // Ten points replace the 33, with the last still on the clew.
    n = 10;
    Points ten(surface.GetBottomEdgePoints(&sail, n));
    EXPECT_EQ(n, 10);
    EXPECT_EQ(ten[9], raw[32]);
}

TEST(SailSurfaceTest, ResampledFootOfAMirroredSailStartsAtItsTack)
{
    // The clew 3 m towards smaller x, as on a sail set on the other tack.
    SailSurface surface;
    // The negative width lets x fall from the tack to the clew.
    AddBands(surface, 2, 0.0, -kW, kH, Flat(kDepth));
    CBasicSail sail;
    int n = -1;
    Points raw(surface.GetBottomEdgePoints(&sail, n));
    ASSERT_EQ(n, 33);
    ASSERT_EQ(raw[0], Point3i(0, kDepth, 0));
    ASSERT_EQ(raw[n - 1], Point3i(-kW, kDepth, 0));

    n = 10;
    Points ten(surface.GetBottomEdgePoints(&sail, n));
    ASSERT_EQ(n, 10);
    // Resampling must follow the order of the curve. Starting from the smallest x would turn this
    // foot round and begin at the clew.
    EXPECT_EQ(ten[0], raw[0]);
    EXPECT_EQ(ten[9], raw[32]);
}

TEST_F(FlatMain, TruncatedFootEndsAtTheCutAndLiesOnTheBottomEdge)
{
    int n = 0;
    // No foot points, no result.
    EXPECT_EQ(surface.GetTruncatedFootPoints(nullptr, n, 1000), nullptr);
    n = -1;
    Points foot(surface.GetBottomEdgePoints(&sail, n));
    // The count tells how many points the foot has and returns how many the cut foot has, so it is
    // set again before each call.
    int m = n;
    Points cut(surface.GetTruncatedFootPoints(foot.get(), m, 120000));
    ASSERT_EQ(m, n);
    EXPECT_EQ(cut[0], foot[0]);
    // The last point is placed on the cut itself; stopping at the last foot sample before it would
    // in general fall short.
    EXPECT_EQ(cut[m - 1].x, 120000);
    for (int i = 0; i < m; ++i)
        EXPECT_LE(cut[i].x, 120000);
    m = n;
    // The cut lies ahead of the tack at x = 0, so nothing of the foot is left.
    EXPECT_EQ(surface.GetTruncatedFootPoints(foot.get(), m, -5), nullptr);
}

TEST_F(FlatMain, HeadHasFortyOnePointsUnlessResampled)
{
    int n = 0;
    // With a count of 0 the head gets 41 points, indices 0 to 40 from luff to leech.
    Points head(surface.GetTopEdgePoints(&sail, n));
    EXPECT_EQ(n, 41);
    EXPECT_EQ(head[0], Point3i(0, kDepth, kH));
    EXPECT_EQ(head[40], Point3i(kW, kDepth, kH));
    n = 7;
    Points seven(surface.GetTopEdgePoints(&sail, n));
    EXPECT_EQ(n, 7);
}

TEST_F(FlatMain, LuffBetweenHeightsSkipsEmptyRangesAndResamplesByChord)
{
    int n = 0;
    // Equal heights and heights in the wrong order are both taken as an empty range; they are not
    // swapped.
    EXPECT_EQ(surface.GetLuffEdgePointsZ(&sail, 100000, 100000, n), nullptr);
    EXPECT_EQ(surface.GetLuffEdgePointsZ(&sail, 200000, 100000, n), nullptr);
    EXPECT_EQ(n, 0);

    // One point a centimetre of chord for a short piece across a patch joint: 5000
    // units give 6 points. A piece within one patch keeps its two samples.
    Points shortPiece(surface.GetLuffEdgePointsZ(&sail, 148000, 153000, n));
    ASSERT_EQ(n, 6);
    EXPECT_EQ(shortPiece[0].z, 148000);
    EXPECT_EQ(shortPiece[5].z, 153000);
    Points twoSamples(surface.GetLuffEdgePointsZ(&sail, 100000, 105000, n));
    EXPECT_EQ(n, 2);

    // At least 20 points for a piece above 0.1 m.
    Points longPiece(surface.GetLuffEdgePointsZ(&sail, 20000, 170000, n));
    EXPECT_EQ(n, 20);
}

TEST(SailSurfaceTest, GaffLuffKeepsTheThroatWithTwentyPointsAboveIt)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Gaff);
    sail.SetLuffLength(200000, false); // rig-less throat at (0, 0, 200000)
    SailSurface& surface = surfacetest::PlacedSurface(sail);
    // Three bands of 1 m each, so the throat at 200000 falls on a patch joint and the surface goes
    // on for a metre above it.
    AddBands(surface, 3, 0.0, kW, kH, Flat(0));
    int n = 0;
    Points luff(surface.GetLuffEdgePointsZ(&sail, 0, kH, n));
    ASSERT_GT(n, 20);
    int above = 0;
    bool throat = false;
    for (int i = 0; i < n; ++i) {
        // The comparison includes the throat itself, which is therefore one of the 20.
        above += luff[i].z >= 200000 ? 1 : 0;
        // Only an exact match counts: the luff bends at the throat, and resampling past it would
        // round that corner off.
        throat = throat || luff[i] == Point3i(0, 0, 200000);
    }
    EXPECT_TRUE(throat);
    EXPECT_EQ(above, 20);
}

TEST(SailSurfaceTest, LeechKeepsBattenPointsWhenResampledBetweenThem)
{
    std::vector<Point3i> leech;
    // 61 points 5 cm apart, from 0 up to 300000.
    for (int i = 0; i <= 60; ++i)
        leech.emplace_back(300000, 0, 5000 * i);
    // The battens are given from the top down, against the order of the leech, and the result must
    // not depend on that.
    const Point3i battens[] = {leech[40], leech[15]};
    const std::vector<Point3i> cut = LeechCut::ResampleBetweenBattens(leech, battens);
    const int m = static_cast<int>(cut.size());
    ASSERT_FALSE(cut.empty());
    // Pieces of 15, 25 and 20 of 60 segments share 41 points: 11 + 18 + 15 - 2 joints.
    EXPECT_EQ(m, 42);
    EXPECT_EQ(cut[0], leech[0]);
    EXPECT_EQ(cut[m - 1], leech[60]);
    // Counts each appearance of a batten point. Exactly 2 means that both are kept and that
    // neither joint is stored twice.
    int found = 0;
    for (int i = 0; i < m; ++i)
        found += (cut[i] == leech[15] || cut[i] == leech[40]) ? 1 : 0;
    EXPECT_EQ(found, 2);

    // Battens at the ends only do not cut the leech.
    const Point3i ends[] = {leech[0], leech[60]};
    // The empty result tells the caller that no cut was made.
    EXPECT_TRUE(LeechCut::ResampleBetweenBattens(leech, ends).empty());
}

TEST(SailSurfaceTest, LuffAndLeechLookupsStopAtTheSailsCorners)
{
    // The surface reaches 0.2 m below the tack.
    CBasicSail sail;
    sail.SetLuffLength(kH, false);
    SailSurface& surface = surfacetest::PlacedSurface(sail);
    AddBands(surface, 2, -20000.0, kW, kH + 20000.0, Flat(kDepth));
    // Without a sail there are no corners to stop at, so the part of the edge below the tack is
    // found as well.
    surface.SetSail(nullptr);
    EXPECT_NE(surface.FindLeftAtZ(-10000), Point3i()); // no sail: the whole edge
    surface.SetSail(&sail);
    EXPECT_EQ(surface.FindLeftAtZ(-10000), Point3i());
    // The corners themselves belong to the range, at the tack as well as at the head.
    EXPECT_EQ(surface.FindLeftAtZ(0), Point3i(0, kDepth, 0));
    EXPECT_EQ(surface.FindLeftAtZ(kH), Point3i(0, kDepth, kH));
    // One unit above the head is already outside and gives the zero point.
    EXPECT_EQ(surface.FindRightAtZ(kH + 1), Point3i());
    EXPECT_EQ(surface.FindRightAtZ(-20000), Point3i(kW, kDepth, -20000)); // the clew is the surface's
}

// ---- Grids ----------------------------------------------------------------------------------

TEST_F(FlatMain, SurfaceMeshHasFortyOneColumnsAndTwentyRowsAPatchRow)
{
    Point3i* points = nullptr;
    Point3d* normals = nullptr;
    int cols = 0, rows = 0;
    surface.GetSurfaceMesh(points, normals, cols, rows);
    // The surface hands over both arrays, so they are put under owners at once, before a failed
    // assertion can leave the test.
    Points owned(points);
    std::unique_ptr<Point3d[]> ownedNormals(normals);
    ASSERT_EQ(cols, 41);
    // Two patch rows of 20 steps each and one closing row: 2 * 20 + 1 = 41.
    ASSERT_EQ(rows, 41);
    EXPECT_EQ(points[0], Point3i(0, kDepth, 0));
    EXPECT_EQ(points[40], Point3i(kW, kDepth, 0));
    // The grid is stored row by row from the foot up, so column 20 of row 20 is the middle of the
    // sail.
    EXPECT_EQ(points[20 * 41 + 20], Point3i(kW / 2, kDepth, kH / 2));
    EXPECT_EQ(points[41 * 41 - 1], Point3i(kW, kDepth, kH));
    // Only the direction of the normal is fixed here; either sign is accepted.
    EXPECT_NEAR(std::fabs(normals[100].y), 1.0, 1e-12);

    SailSurface empty;
    // Overwrites the raw pointers, which is fine because the first arrays are already held by
    // their owners.
    empty.GetSurfaceMesh(points, normals, cols, rows);
    Points emptyPoints(points);
    std::unique_ptr<Point3d[]> emptyNormals(normals);
    // An empty surface still returns a grid, a single row of 41 zero points, which the caller has
    // to free like any other.
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(points[40], Point3i());
}

TEST_F(FlatMain, MeshGridCoversTheSailAtAboutTheSpacing)
{
    const int nu = 30, nv = 31;
    // 31 rows over 3 m make steps of 300000 / 30 = 10000. The 30 columns make 300000 / 29, about
    // 10345, along the foot.
    Points grid(surface.GetMesh(10000, nu, nv));
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // Row j starts at j * nu, with i running from luff to leech.
            const Point3i& p = grid[j * nu + i];
            EXPECT_EQ(p.y, kDepth) << i << " " << j;
            if (i > 0) {
                EXPECT_NEAR(p.x - grid[j * nu + i - 1].x, 10345, 700) << i << " " << j;
            }
            if (j > 0) {
                EXPECT_NEAR(p.z - grid[(j - 1) * nu + i].z, 10000, 10) << i << " " << j;
            }
        }
    EXPECT_EQ(grid[0], Point3i(0, kDepth, 0));
    EXPECT_EQ(grid[nu * nv - 1], Point3i(kW, kDepth, kH));
}

TEST_F(FlatMain, RenderWritesEveryPatchsNetAsABezierSurface)
{
    RecordingSurfaceWriter writer;
    surface.Render(writer, true, false);
    // One surface for each patch, in the order the patches were added.
    ASSERT_EQ(writer.surfaces.size(), 4u);
    // Patch 1 is the lower leech-side one, so its first control point lies on the seam at half the
    // foot. The last control point of patch 3 is the upper aft corner.
    EXPECT_EQ(writer.surfaces[1][0], Point3d(kW / 2, kDepth, 0));
    EXPECT_EQ(writer.surfaces[3][15], Point3d(kW, kDepth, kH));
}

TEST_F(FlatMain, PatchQueriesOutsideTheListGiveZero)
{
    // The list holds patches 0 to 3, so 4 is one past the end and -1 one before the start.
    EXPECT_EQ(surface.EvaluatePoint(4, 0.5, 0.5), Point3d());
    EXPECT_EQ(surface.GetSurfaceNormal(-1, 0.5, 0.5), Point3d());
    EXPECT_EQ(surface.EvaluatePoint(3, 1.0, 1.0), Point3d(kW, kDepth, kH));
    EXPECT_NEAR(std::fabs(surface.GetSurfaceNormal(0, 0.3, 0.3).y), 1.0, 1e-12);

    // Both calls return the same pointer, so the top curve is only lent and must not be deleted by
    // the caller, unlike the bottom curve below.
    EXPECT_EQ(surface.GetTopCurve(1), surface.GetTopCurve(1)); // not a copy
    // The bottom curve is a new object each time, owned by the caller.
    std::unique_ptr<BezierCurve> bottom(surface.GetBottomCurve(1));
    EXPECT_EQ(bottom->GetControlPoint(3), Point3i(kW, kDepth, 0));
    SailSurface one;
    // With one band the same patches carry both the foot and the head, and the top curve must
    // still be found.
    AddBands(one, 1, 0.0, kW, kH, Flat(0));
    EXPECT_NE(one.GetTopCurve(0), nullptr);
    SailSurface empty;
    EXPECT_EQ(empty.GetBottomCurve(0), nullptr);
    EXPECT_EQ(empty.GetTopCurve(1), nullptr);
}

// ---- Area and centre of effort ----------------------------------------------------------------

TEST_F(FlatMain, AreaIsThePatchAreaWhenTheFootIsStraight)
{
    // The width is made a double before multiplying, since 300000 * 300000 = 9e10 does not fit an
    // int.
    EXPECT_NEAR(surface.GetArea(&sail), double(kW) * kH, double(kW) * kH * 1e-9);
    SailSurface empty;
    // No patches give an area of zero rather than an error.
    EXPECT_EQ(empty.GetArea(&sail), 0.0);
}

TEST(SailSurfaceTest, SplitClewAreaDropsWhatLiesBelowTheLowerLeech)
{
    CBasicSail sail;
    sail.SetLuffLength(kH, false);
    sail.SetFootLength(kW, false, false);
    sail.SetClewPosByLeech(false);
    sail.SetSplitClewEnabled(true);
    // The lower leech runs from (180000, 0) on the foot to the raised clew at (300000, 60000), and
    // cuts off the corner below it.
    sail.SetSplitClewFootLength(180000);
    sail.SetSplitClewClewHeight(60000);
    SailSurface& surface = surfacetest::PlacedSurface(sail);
    AddBands(surface, 2, 0.0, kW, kH, Flat(kDepth));
    // Called after the patches are in place: the clew's depth, checked next, is read from them.
    sail.ComputeSplitClewPosition();
    ASSERT_EQ(sail.GetClewSurface(), Point3i(kW, kDepth, 60000));
    // The corner triangle 1.2 m by 0.6 m is cut off.
    const double expected = double(kW) * kH - 0.5 * 120000.0 * 60000.0;
    // The triangle holds 3.6e9 of 9e10 square units, or 4 percent, so a tolerance of half a
    // percent still tells the cut area from the full one.
    EXPECT_NEAR(surface.GetArea(&sail), expected, expected * 0.005);
    // The centre of effort leaves the cut-off corner out: it moves forward and up.
    const Point3i centre = surface.ComputeCentreOfEffort(&sail);
    // Cutting out a triangle centred at (260000, 20000) moves the exact centroid to about x =
    // 145417 and z = 155417. The limit of 1000 leaves room for the rounding of the summed
    // elements.
    EXPECT_LT(centre.x, kW / 2 - 1000);
    EXPECT_GT(centre.z, kH / 2 + 1000);
}

TEST_F(FlatMain, CentreOfEffortAddsEachRoundedElement)
{
    // The elements of the same four patches, summed as the stored centres of effort
    // were: every addend rounded on its own.
    std::vector<CubicBezierPatchLean::CentroidPoint> elements;
    // Builds the nets in the same order and with the same formula as the fixture, so that the
    // elements come in the same sequence.
    for (int k = 0; k < 2; ++k)
        for (int side = 0; side < 2; ++side) {
            Point3d net[16];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    net[4 * i + j] = Point3d(kW * (0.5 * side + 0.5 * j / 3.0), kDepth, kH * ((k + i / 3.0) / 2));
            CubicBezierPatch patch(net);
            // Each patch gives 800 elements at this step, 3200 over the four.
            CubicBezierPatchLean(patch).GetCentroidPoints(elements, 0.05);
        }
    ASSERT_EQ(elements.size(), 3200u);
    // The total has to be known before the second pass, where each centroid is weighted by its
    // share of the area.
    double total = 0.0;
    for (const auto& e : elements)
        total += e.area;
    Point3i expected;
    for (const auto& e : elements)
        expected = expected + e.centroid * (e.area / total);

    const Point3i centre = surface.ComputeCentreOfEffort(&sail);
    EXPECT_EQ(centre, expected);
    // Equal elements each add 5000 / 3200 = 1.5625, rounded to 2: the depth comes out
    // at 6400, not 5000.
    EXPECT_EQ(centre.y, 6400);
    // Along x and z the addends vary and their rounding errors partly cancel. At worst they reach
    // 3200 * 0.5 = 1600, and here they stay within 1000.
    EXPECT_NEAR(centre.x, kW / 2, 1000);
    EXPECT_NEAR(centre.z, kH / 2, 1000);

    SailSurface empty;
    EXPECT_EQ(empty.ComputeCentreOfEffort(&sail), Point3i());
}

// ---- Curves laid on the surface -------------------------------------------------------------------

TEST(SailSurfaceTest, GeodesicFromBToAIsTurnedBeforeTheProfile)
{
    const Point3i a(0, 0, 0), b(100000, 0, 0);
    // Both surfaces describe the same chord, one with its points listed from b to a.
    StraightPaths forward(false), backward(true);
    // Deepest at a fifth of the chord from a.
    const Point2d c1(0.05, 0.05), c2(0.9, 0.02), c3(0.2, 0.1);
    int n1 = 21, n2 = 21;
    Points f(forward.ComputeSurfaceCurve(a, b, c1, c2, c3, 0.05, n1, 1.0, false));
    Points r(backward.ComputeSurfaceCurve(a, b, c1, c2, c3, 0.05, n2, 1.0, false));
    ASSERT_EQ(n1, 21);
    ASSERT_EQ(n2, 21);
    // If the reversed path were used as it came, the deepest point would land on sample 16 instead
    // of 4.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(f[i], r[i]) << i;
    // The profile moves the curve against e (down for a chord running aft), most near a.
    EXPECT_EQ(f[0], a);
    EXPECT_LT(f[4].z, f[16].z);
    EXPECT_NEAR(f[4].z, -10000, 300);
}

TEST(SailSurfaceTest, ArcFormsAgreeOnFlippedDepthAndSplitArcFromFivePointCurve)
{
    StraightPaths surface;
    const Point3i a(0, 0, 0), b(200000, 0, 0);
    auto curve = [&](double pos, double depth, bool flip) {
        // Set afresh in each call, since the count is both request and result.
        int n = 21;
        Points c(surface.ComputeSurfaceCurve(a, b, pos, depth, n, 1.0, flip));
        return std::vector<Point3i>(c.get(), c.get() + n);
    };
    // Flipping turns the sign of the depth round, so a negative depth flipped is the positive one.
    // This is checked at the middle and off it, because the two positions use different curve
    // forms.
    EXPECT_EQ(curve(0.5, -8000, true), curve(0.5, 8000, false));
    EXPECT_EQ(curve(0.3, -8000, true), curve(0.3, 8000, false));

    const std::vector<Point3i> arc = curve(0.5, 8000, false);
    // A position of exactly 0.5 takes the arc, while 0.4999 already takes the curve through five
    // points. Both reach 8000 at the middle but differ on the way there.
    const std::vector<Point3i> five = curve(0.4999, 8000, false);
    EXPECT_NEAR(arc[10].z, 8000, 5);
    EXPECT_NEAR(five[10].z, 8000, 5);
    EXPECT_NE(arc, five);
    // A position of 0 is treated as not given and yields the arc of the middle position.
    EXPECT_EQ(curve(0.0, 8000, false), arc);
}

TEST(SailSurfaceTest, VerticalChordMovesPointsOnlyForeAndAft)
{
    StraightPaths surface;
    const Point3i a(50000, 0, 0), b(50000, 0, 200000);
    int n = 21;
    // On a vertical chord the sideways direction is horizontal, so moves in y or z would mean that
    // the profile was laid along the wrong axis.
    Points twoSpan(surface.ComputeSurfaceCurve(a, b, Point2d(0.1, 0.05), Point2d(0.9, 0.05), Point2d(0.5, 0.1), 0.1, n,
                                               1.0, false));
    for (const Point3i& d : Moves(twoSpan.get(), n, a, b)) {
        EXPECT_EQ(d.y, 0);
        EXPECT_EQ(d.z, 0);
        EXPECT_GE(d.x, 0); // against e = (-1, 0, 0)
    }
    n = 21;
    Points arc(surface.ComputeSurfaceCurve(a, b, 0.5, 10000.0, n, 1.0, false));
    const std::vector<Point3i> moves = Moves(arc.get(), n, a, b);
    // For the same chord the arc form moves forward with a positive depth, whereas the two-span
    // form above moves aft.
    EXPECT_NEAR(moves[10].x, -10000, 5);
    EXPECT_EQ(moves[10].z, 0);
}

TEST(SailSurfaceTest, NormalFormsTurnWithTheChordWhileAngleFormsDoNot)
{
    StraightPaths surface;
    const Point3i a(0, 0, 0), b(200000, 0, 0);
    // The editable curve runs in chord units, with its peak of 6000 at 100000, which is sample 10
    // on this chord. The depth function below places the same peak by fraction, at 0.5.
    Point2d bump[3] = {Point2d(0, 0), Point2d(100000, 6000), Point2d(200000, 0)};
    const CEditableCurve curve(bump, 3);
    const std::vector<Point2d> depth = {Point2d(0.0, 0.0), Point2d(0.5, 6000.0), Point2d(1.0, 0.0)};

    // Takes over the returned array, reads the middle sample and frees the rest.
    auto midZ = [&](Point3i* pts) {
        Points owned(pts);
        return owned[10].z;
    };
    int n = 21;
    const int editableAB = midZ(surface.ComputeSurfaceCurve(a, b, curve, n, 1.0, true));
    n = 21;
    const int editableBA = midZ(surface.ComputeSurfaceCurve(b, a, curve, n, 1.0, true));
    n = 21;
    const int depthAB = midZ(surface.ComputeSurfaceCurveDepthFunction(a, b, depth, n, 1.0, true));
    n = 21;
    const int depthBA = midZ(surface.ComputeSurfaceCurveDepthFunction(b, a, depth, n, 1.0, true));
    n = 21;
    const int arcAB = midZ(surface.ComputeSurfaceCurve(a, b, 0.5, 6000.0, n, 1.0, false));
    n = 21;
    const int arcBA = midZ(surface.ComputeSurfaceCurve(b, a, 0.5, 6000.0, n, 1.0, false));

    // The chord normal of a chord running aft points up.
    EXPECT_EQ(editableAB, 6000);
    // Swapping the ends turns the chord's normal round, and the same profile now bulges downwards.
    // Callers of these two forms must keep the order of their end points.
    EXPECT_EQ(editableBA, -6000);
    EXPECT_EQ(depthAB, 6000);
    EXPECT_EQ(depthBA, -6000);
    EXPECT_NEAR(arcAB, 6000, 5);
    // The arc form gives the same side from either end, so there the order does not matter.
    EXPECT_EQ(arcAB, arcBA);
}

TEST(SailSurfaceTest, DepthFunctionIsZeroAtOrBeyondItsLastEntryAndWithOneEntry)
{
    StraightPaths surface;
    const Point3i a(0, 0, 0), b(200000, 0, 0);
    auto moves = [&](const std::vector<Point2d>& f) {
        int n = 21;
        Points c(surface.ComputeSurfaceCurveDepthFunction(a, b, f, n, 1.0, true));
        return Moves(c.get(), n, a, b);
    };
    // One entry spans no interval, so the depth is zero all along, even at the entry's own
    // position.
    for (const Point3i& d : moves({Point2d(0.0, 5000.0)}))
        EXPECT_EQ(d, Point3i());
    const std::vector<Point3i> half = moves({Point2d(0.0, 4000.0), Point2d(0.5, 4000.0)});
    // Sample 9 lies at 0.45, between two entries of equal depth, and gets the full 4000.
    EXPECT_EQ(half[9].z, 4000);
    EXPECT_EQ(half[10].z, 0); // f = 0.5 is the last entry
    // The first sample stays on its end point although the function says 4000 there.
    EXPECT_EQ(half[0], Point3i());
}

TEST(SailSurfaceTest, SurfaceCurvesWithoutAGeodesicGiveNothing)
{
    SailSurface surface;
    int n = 9;
    // The surface has no patches, so no geodesic comes back; the curve must then return nothing
    // and reset the count.
    EXPECT_EQ(surface.ComputeSurfaceCurve(Point3i(), Point3i(1000, 0, 0), 0.5, 100.0, n, 1.0, false), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(SailSurfaceTest, FootAndHeadCurvesFollowTheirRounds)
{
    // The corners come from the sails' own surfaces; the curves are laid on a surface
    // of straight paths so that the rounds show exactly.
    StraightPaths lay;
    // The round is given in foot units and is largest at half the foot, which sample 10 of 21
    // meets exactly.
    Point2d round[3] = {Point2d(0, 0), Point2d(kW / 2.0, 20000), Point2d(kW, 0)};

    CBasicSail main;
    main.SetLuffLength(kH, false);
    AddBands(surfacetest::PlacedSurface(main), 2, 0.0, kW, kH, Flat(0));
    main.GetFootCurveData()->SetPoints(round, 3, false);
    int n = 21;
    Points foot(lay.GetFootCurvePoints(&main, n));
    EXPECT_EQ(foot[0], Point3i());
    EXPECT_EQ(foot[20], Point3i(kW, 0, 0));
    EXPECT_EQ(foot[10].z, -20000); // below the foot
    n = 21;
    Points straightHead(lay.GetHeadCurvePoints(&main, n));
    // This sail has no gaff round set, and its head stays straight.
    EXPECT_EQ(straightHead[10].z, kH);

    CBasicSail topsail;
    // For this sail type the head takes its round from the gaff curve, and the same positive
    // values go up here where they went down at the foot.
    topsail.SetSailType(CBasicSail::GaffTopsail);
    topsail.SetLuffLength(kH, false);
    AddBands(surfacetest::PlacedSurface(topsail), 2, 0.0, kW, kH, Flat(0));
    topsail.GetGaffCurveData()->SetPoints(round, 3, false);
    n = 21;
    Points head(lay.GetHeadCurvePoints(&topsail, n));
    EXPECT_EQ(head[0], Point3i(0, 0, kH));
    EXPECT_EQ(head[10].z, kH + 20000); // above the head
}

// ---- Points on curve lists ----------------------------------------------------------------------

TEST(SailSurfaceTest, CurveSearchesFindTheBracketingCurveOrNothing)
{
    StraightPaths surface;
    BezierCurve low, high;
    low.MakeStraightLine(Point3i(0, 0, 0), Point3i(0, 0, 40000));
    high.MakeStraightLine(Point3i(0, 0, 40000), Point3i(0, 0, 100000));
    // The list points at curves on the stack, so the searches may only read them.
    std::list<BezierCurve*> curves = {&low, &high};

    // The point equally far from both ends is z = 50000, inside the second curve, so the search
    // has to pass over the first one, which ends at 40000.
    const Point3i mid = surface.FindCurveEquiDistancePoint(&curves, Point3i(0, 0, 0), Point3i(0, 0, 100000));
    EXPECT_NEAR(mid.z, 50000, 5);
    // The balance point would be at 350000, far above the curves, and the zero point stands for
    // none found.
    EXPECT_EQ(surface.FindCurveEquiDistancePoint(&curves, Point3i(0, 0, 300000), Point3i(0, 0, 400000)), Point3i());

    bool found = false;
    // Walked down from a point above the curves, as from the head down the leech.
    const Point3i at = surface.FindSurfacePointDistanceFromPoint(&curves, Point3i(0, 0, 100000), 30000.0, found);
    EXPECT_TRUE(found);
    // 100000 - 30000 = 70000, again on the upper curve.
    EXPECT_NEAR(at.z, 70000, 5);
    // 150000 down from the top would be at -50000, below the lowest curve, so the flag set by the
    // earlier call has to be cleared again.
    EXPECT_EQ(surface.FindSurfacePointDistanceFromPoint(&curves, Point3i(0, 0, 100000), 150000.0, found), Point3i());
    EXPECT_FALSE(found);
}

// ---- Projection --------------------------------------------------------------------------------

TEST(SailSurfaceTest, ProjectionFindsTheSurfacePointAndFlagsPointsOffTheSail)
{
    SailSurface surface;
    AddBands(surface, 2, 0.0, kW, kH, Belly(20000));
    struct Case {
        Point3i p;
        bool valid;
    } cases[] = {
        {Point3i(100000, 30000, 120000), true},
        {Point3i(200000, -5000, 250000), true},
        {Point3i(-30000, 0, 150000), false},  // forward of the luff
        {Point3i(100000, 0, kH + 30000), false}, // above the head
        {Point3i(kW + 30000, 0, 150000), false},  // aft of the leech
    };
    for (const Case& c : cases) {
        Point3i q;
        EXPECT_EQ(surface.ProjectPointOnSurface(c.p, q), c.valid) << c.p.x << " " << c.p.z;
        // The projected point is checked only where the projection is valid.
        if (c.valid) {
            Point3i onSurface = q;
            // Sets a copy of the point onto the surface at the same place. If the projection was
            // right, the depth hardly changes.
            surface.GetOffset(onSurface);
            EXPECT_NEAR(q.y, onSurface.y, 5);
        }
    }
}

TEST(SailSurfaceTest, ProjectionWalksAcrossSeamsAndDownFromAKeptRecord)
{
    SailSurface surface;
    AddBands(surface, 2, 0.0, kW, kH, Flat(kDepth));
    SailSurface::ProjectPointData data;
    // The record tells the walk where to start: the middle of the lower luff-side patch.
    data.patch = 0;
    data.u = 0.5;
    data.v = 0.5;
    Point3i q;
    // Beyond u = 1 on a luff-side patch is no failure: the walk moves aft.
    surface.ProjectPointOnSurface(Point3i(250000, 0, 50000), q, data);
    EXPECT_TRUE(data.valid);
    // x = 250000 is past the seam at 150000, so the walk ends on patch 1 and stores that in the
    // record for the next call.
    EXPECT_EQ(data.patch, 1);
    EXPECT_EQ(q, Point3i(250000, kDepth, 50000));

    SailSurface::ProjectPointData fromAbove;
    // Starts low on the upper luff-side patch. The target height of 30000 is below the joint at
    // 150000, so the walk has to step down to patch 0.
    fromAbove.patch = 2;
    fromAbove.u = 0.5;
    fromAbove.v = 0.05;
    surface.ProjectPointOnSurface(Point3i(60000, 0, 30000), q, fromAbove);
    EXPECT_EQ(fromAbove.patch, 0);
    EXPECT_EQ(q, Point3i(60000, kDepth, 30000));

    // A record kept past a rebuild that removed its patch starts afresh.
    SailSurface::ProjectPointData stale;
    // There are only patches 0 to 3, so this index must not be used to reach into the list.
    stale.patch = 9;
    surface.ProjectPointOnSurface(Point3i(60000, 0, 200000), q, stale);
    // A height of 200000 and x = 60000 belong to the upper luff-side patch.
    EXPECT_EQ(stale.patch, 2);
    EXPECT_EQ(q, Point3i(60000, kDepth, 200000));

    SailSurface empty;
    // Filled with recognisable values to show that a failed projection leaves the caller's point
    // as it was.
    q = Point3i(1, 2, 3);
    EXPECT_FALSE(empty.ProjectPointOnSurface(Point3i(10, 10, 10), q));
    EXPECT_EQ(q, Point3i(1, 2, 3));
}

TEST(SailSurfaceTest, SegmentTiltsUntilItsEndTouchesTheSurface)
{
    SailSurface surface;
    AddBands(surface, 2, 0.0, kW, kH, Flat(kDepth));
    Point3i q(7, 7, 7);
    // A length of zero returns early, and the point passed in keeps its value.
    surface.ProjectSegment(Point3i(100000, kDepth, 50000), Point3d(0, 0, 1), 0, q);
    EXPECT_EQ(q, Point3i(7, 7, 7)); // no length, nothing laid

    // Already on the surface: the straight end stays.
    EXPECT_TRUE(surface.ProjectSegment(Point3i(100000, kDepth, 50000), Point3d(0, 0, 2), 100000, q));
    EXPECT_EQ(q, Point3i(100000, kDepth, 150000));

    // From 2 cm off the surface the segment tilts to reach it, keeping its length.
    const Point3i p(100000, kDepth - 20000, 50000);
    EXPECT_TRUE(surface.ProjectSegment(p, Point3d(0, 0, 1), 100000, q));
    EXPECT_EQ(q.x, 100000);
    EXPECT_EQ(q.y, kDepth);
    // Reaching across 20000 in depth leaves a rise of sqrt(100000^2 - 20000^2), about 97980,
    // instead of 100000. Only moving the straight end onto the surface would make the segment too
    // short or too long, which this check rules out.
    EXPECT_NEAR((Point3d(q) - Point3d(p)).norm(), 100000, 50);
}
