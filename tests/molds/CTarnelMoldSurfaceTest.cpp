// The packaged mold's surface and edges: depths on the grid and near the edges, the
// tolerance by luff length, edge curves at a spacing, edge points, chord fractions,
// reef positions and rows of surface points.
#include "molds/CTarnelMold.h"

#include "support/OwnedArray.h"
#include "support/TarnelModels.h"

#include <gtest/gtest.h>

namespace {

struct SurfaceMold {
    explicit SurfaceMold(tarnelmodels::Sail s = {}, double reefLuff = 0.0, double reefLeech = 0.0)
        : sail(s), reader(tarnelmodels::Reader(s.Source())),
          mold(reader.get(), {}, Point3d(), CTarnelMold::Mainsail, reefLuff, reefLeech, false)
    {
    }
    tarnelmodels::Sail sail;
    std::unique_ptr<Filehandler_3dm> reader;
    CTarnelMold mold;
};

} // namespace

TEST(CTarnelMoldSurfaceTest, DepthOnTheGridFromTheVerticalChains)
{
    SurfaceMold m;
    testsupport::OwnedArray<Point3d> grid(m.mold.getData());
    for (int index : {3 * 11 + 2, 10 * 11 + 5, 17 * 11 + 8}) {
        const Point3d g = grid.get()[index];
        Point3d p(g.x, -1.0, g.z);
        EXPECT_TRUE(m.mold.GetOffset(p)) << index;
        // The chain is searched for the height to its own precision.
        EXPECT_NEAR(p.y, g.y, 1e-6) << index;
        EXPECT_GT(p.y, 0.0);
    }
}

TEST(CTarnelMoldSurfaceTest, EdgeToleranceFollowsTheLuffLength)
{
    // 4 cm aft of the leech at mid height: within 5 cm on a 25 m luff, not within 1 cm
    // on a 15 m one, where the lowest row gives a depth but the answer is false.
    for (double height : {25.0, 15.0}) {
        tarnelmodels::Sail s;
        s.height = height;
        SurfaceMold m(s);
        const double z = height / 2;
        Point3d p(s.Leech(z) + 0.04, -1.0, z);
        const bool found = m.mold.GetOffset(p);
        EXPECT_EQ(found, height == 25.0) << height;
        if (found) {
            EXPECT_NEAR(p.y, 0.0, 1e-12);
        }
    }
    SurfaceMold m;
    // A metre below the foot: the lowest row gives the depth between its columns, but
    // not in the segment at the tack, and the answer is false either way.
    testsupport::OwnedArray<Point3d> grid(m.mold.getData());
    Point3d atTack(0.2, 9.0, -1.0);
    EXPECT_FALSE(m.mold.GetOffset(atTack));
    EXPECT_EQ(atTack.y, 9.0);
    const Point3d a = grid.get()[4];
    const Point3d b = grid.get()[5];
    Point3d between((a.x + b.x) / 2, 9.0, -1.0);
    EXPECT_FALSE(m.mold.GetOffset(between));
    EXPECT_NEAR(between.y, (a.y + b.y) / 2, 1e-12);
    // Below the foot and forward of it: nothing decides, p stays as it was.
    Point3d below(-1.0, 7.0, -1.0);
    EXPECT_FALSE(m.mold.GetOffset(below));
    EXPECT_EQ(below, Point3d(-1.0, 7.0, -1.0));
}

TEST(CTarnelMoldSurfaceTest, EdgeCurvesAtASpacing)
{
    SurfaceMold m;
    int n = 0;
    testsupport::OwnedArray<Point3d> luff(m.mold.GetLuffCurve(n, 0.0));
    EXPECT_EQ(n, 11);
    EXPECT_EQ(luff.get()[10], Point3d(0, 0, 15));
    // 15 / 4 + 1 truncates to 4.
    luff.reset(m.mold.GetLuffCurve(n, 4.0));
    EXPECT_EQ(n, 4);
    EXPECT_NEAR(luff.get()[3].z, 15.0, 1e-9);
    luff.reset(m.mold.GetLuffCurve(n, 100.0));
    EXPECT_EQ(n, 1);
    testsupport::OwnedArray<Point3d> head(m.mold.GetHeadCurve(n, 100.0));
    EXPECT_EQ(n, 2);
    luff.reset(m.mold.GetLuffCurve(n, -1.0));
    EXPECT_EQ(n, 0);
    EXPECT_DOUBLE_EQ(m.mold.GetLuffCurveLength(), 15.0);
    EXPECT_GT(m.mold.GetFootCurveLength(), 5.0);
}

TEST(CTarnelMoldSurfaceTest, EdgePointsByHeightPositionAndChordFractions)
{
    tarnelmodels::Sail s;
    s.luffRake = 1.5;
    SurfaceMold m(s, 0.5, 0.25);
    Point3d p(3, 3, 6);
    EXPECT_TRUE(m.mold.GetLuffAt(p));
    EXPECT_NEAR(p.x, 0.6, 1e-12);
    Point3d above(0, 0, 20);
    EXPECT_FALSE(m.mold.GetLuffAt(above));
    EXPECT_EQ(above, Point3d());
    Point3d onFoot(2.5, 1, 3);
    EXPECT_TRUE(m.mold.GetFootAt(onFoot));
    EXPECT_NEAR(onFoot.z, 0.0, 1e-12);
    EXPECT_NEAR(onFoot.y, s.Depth(2.5, 0.0), 1e-12);

    // Half way up both chords: the luff point and the leech point at 7.5 m.
    const Point3d luff = m.mold.GetLuffAt(0.5, 0.5);
    EXPECT_NEAR(luff.z, 7.5, 1e-9);
    EXPECT_NEAR(luff.x, s.Luff(7.5), 1e-9);
    const Point3d leech = m.mold.GetLeechAt(0.5, 0.5);
    EXPECT_NEAR(leech.z, 7.5, 1e-9);

    const Point3d reefLuff = m.mold.GetReefLuffPosition();
    EXPECT_NEAR(reefLuff.z, 7.5, 1e-9);
    const Point3d reefLeech = m.mold.GetReefLeechPosition();
    EXPECT_NEAR(reefLeech.z, 3.75, 1e-9);
    EXPECT_NEAR(reefLeech.x, s.Leech(3.75), 1e-9);

    // The first edge crossed between two points across the sail is the luff.
    Point3d a(-1, 0, 5);
    Point3d b(3, 0, 5);
    EXPECT_TRUE(m.mold.EdgeIntersectPlane(a, b));
    EXPECT_NEAR(b.x, s.Luff(5), 1e-9);
    Point3d c(2, 0, 5);
    Point3d d(3, 0, 5);
    EXPECT_FALSE(m.mold.EdgeIntersectPlane(c, d));
    EXPECT_EQ(d, Point3d(3, 0, 5));
}

TEST(CTarnelMoldSurfaceTest, SurfacePointsCountsAndEnds)
{
    SurfaceMold m;
    const Point3d a(1, 0.5, 5);
    const Point3d b(2, 0.25, 5);
    int n = 0;
    testsupport::OwnedArray<Point3d> row(m.mold.GetSurfacePoints(a, b, n, 0.2));
    EXPECT_EQ(n, 20);
    EXPECT_EQ(row.get()[0], a);
    EXPECT_EQ(row.get()[19], b);
    Point3d mid = row.get()[10];
    const double y = mid.y;
    m.mold.GetOffset(mid);
    EXPECT_NEAR(mid.y, y, 1e-12);
    n = 5;
    row.reset(m.mold.GetSurfacePoints(a, b, n, 0.2));
    EXPECT_EQ(n, 5);
    n = 1;
    row.reset(m.mold.GetSurfacePoints(a, b, n, 0.2));
    EXPECT_EQ(n, 2);
    // Far apart at a fine spacing: the rounded count.
    n = 0;
    row.reset(m.mold.GetSurfacePoints(Point3d(0, 0, 1), Point3d(0, 0, 11), n, 0.2));
    EXPECT_EQ(n, 51);
    n = 0;
    row.reset(m.mold.GetSurfacePoints(a, b, n, 0.0));
    EXPECT_EQ(n, 20);
}
