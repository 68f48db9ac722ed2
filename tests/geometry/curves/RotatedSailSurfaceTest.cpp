// The turned copy of a sail surface: its patches, its queries in the boat frame and the
// angle range of an asymmetric spinnaker's slice.
#include "geometry/curves/RotatedSailSurface.h"

#include "sail/CBasicSail.h"

#include "support/OwnedArray.h"
#include "support/Points.h"
#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace surfacetest;

namespace {

using Points = std::unique_ptr<Point3i[]>;

// Takes the mesh as a vector, so that two meshes can be compared by value after the arrays handed
// out by the surface are gone.
std::vector<Point3i> Mesh(SailSurface& s)
{
    testsupport::OwnedArray<Point3i> points;
    testsupport::OwnedArray<Point3d> normals;
    int cols = 0, rows = 0;
    s.GetSurfaceMesh(points.Ref(), normals.Ref(), cols, rows);
    std::vector<Point3i> grid(points.get(), points.get() + cols * rows);
    return grid;
}

} // namespace

TEST(RotatedSailSurfaceTest, UnturnedCopyAnswersAsItsSourceButNeedsNoOwner)
{
    // The sail's own surface, so that the sail's corners are the surface's.
    CBasicSail sail;
    sail.SetLuffLength(300000, false);
    SailSurface& source = surfacetest::PlacedSurface(sail);
    Build(source, 2, Outline{}, Belly(20000));
    RotatedSailSurface copy(source, Point3d(0.0, 0.0, 0.0));
    // With zero angles no rounding creeps in, so the two meshes agree exactly.
    EXPECT_EQ(Mesh(copy), Mesh(source));

    const Point3i a(30000, 0, 20000), b(250000, 0, 260000);
    int n = 0;
    // Taking the sail away stops the source from computing geodesics, while the copy made from it
    // goes on answering.
    source.SetSail(nullptr);
    EXPECT_EQ(source.ComputeGeodesic(a, b, n, 1.0), nullptr);
    n = 0;
    Points turned(copy.ComputeGeodesic(a, b, n, 1.0));
    ASSERT_NE(turned, nullptr);

    // The source gets its sail back so that it can supply the reference path. Both paths must
    // agree in count before they are compared point by point.
    source.SetSail(&sail);
    int m = 0;
    Points plain(source.ComputeGeodesic(a, b, m, 1.0));
    ASSERT_EQ(m, n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(turned[i], plain[i]) << i;

    // The query moves the point it is given, so each surface gets its own.
    Point3i p(120000, 0, 140000), q = p;
    EXPECT_EQ(copy.GetOffset(p), source.GetOffset(q));
    EXPECT_EQ(p, q);
    EXPECT_EQ(copy.ComputeSurfaceDistance(a, b, n), source.ComputeSurfaceDistance(a, b, m));
}

TEST(RotatedSailSurfaceTest, TurningThereAndBackMovesAPointByAUnitOrTwo)
{
    // The source needs no patches here, since only the conversion between the two frames is tried.
    SailSurface source;
    const Point3d angles[] = {Point3d(0.0, 0.0, 0.7853981633974475), Point3d(-0.314159265358979, 0.0, 0.44879895051282714),
                              Point3d(0.2, 0.0, -1.1)};
    const Point3i points[] = {Point3i(123457, -33333, 987651), Point3i(-5, 7, 3), Point3i(250001, 40001, 1)};
    // The points include large, negative and very small coordinates, as truncation goes towards
    // zero and so pulls positive and negative values in opposite directions.
    for (const Point3d& a : angles) {
        RotatedSailSurface copy(source, a);
        for (const Point3i& p : points) {
            const Point3i back = copy.FromCopyFrame(copy.ToCopyFrame(p));
            // Two truncations each way; a turned truncation error adds up to sqrt 2.
            EXPECT_LE(std::abs(back.x - p.x), 2);
            EXPECT_LE(std::abs(back.y - p.y), 2);
            EXPECT_LE(std::abs(back.z - p.z), 2);
        }
    }
    // A quarter turn about z takes x into -y, as the patches are turned.
    RotatedSailSurface quarter(source, Point3d(0.0, 0.0, 1.5707963267948966));
    EXPECT_EQ(quarter.ToCopyFrame(Point3i(1000, 0, 5)), Point3i(0, -1000, 5));
}

TEST(RotatedSailSurfaceTest, QueriesAnswerInTheBoatFrame)
{
    // A spinnaker-like copy turned an eighth about z: a point set onto the source
    // stays (within the turns' truncation) where the turned copy puts it.
    SailSurface source;
    Build(source, 2, Outline{}, Belly(30000));
    RotatedSailSurface copy(source, Point3d(0.0, 0.0, 0.7853981633974475));
    copy.SetSpin(true);
    Point3i onSource(150000, 0, 100000);
    ASSERT_TRUE(source.GetOffset(onSource));
    Point3i p = onSource;
    // The copy takes the point in the boat frame, turns it into its own, sets it onto the turned
    // patches and turns it back. A point already on the source should therefore hardly move.
    ASSERT_TRUE(copy.GetOffset(p));
    EXPECT_NEAR(p.x, onSource.x, 3);
    EXPECT_NEAR(p.y, onSource.y, 3);
    EXPECT_NEAR(p.z, onSource.z, 3);

    const Point3i a(20000, 0, 30000), b(260000, 0, 250000);
    int n = 0;
    Points path(copy.ComputeGeodesic(a, b, n, 1.0));
    ASSERT_GT(n, 2);
    // The two end points are skipped: they are the ones asked for, with y = 0, and need not lie on
    // the bellied surface.
    for (int i = 1; i < n - 1; ++i) {
        Point3i on = path[i];
        // Setting the point onto the unturned source gives the depth the path ought to have there.
        source.GetOffset(on);
        EXPECT_NEAR(path[i].y, on.y, 30) << i;
    }
    int m = 0;
    Points surfacePoints(copy.GetSurfacePoints(a, b, m));
    EXPECT_GT(m, 2);
    EXPECT_GT(copy.ComputeGeoDistance(a, b, n), 0.0);
}

TEST(RotatedSailSurfaceTest, CopyLeavesItsSourceAlone)
{
    SailSurface source;
    Build(source, 2, Outline{}, Belly(20000));
    // Taken before the copy exists, so that turning patches shared with the source would show as a
    // difference.
    const std::vector<Point3i> before = Mesh(source);
    RotatedSailSurface copy(source, Point3d(0.3, 0.0, 0.9));
    EXPECT_EQ(Mesh(source), before);
    // Shows that the copy really was turned; without this the check above could pass with nothing
    // done.
    EXPECT_NE(Mesh(copy), before);
}

TEST(RotatedSailSurfaceTest, AngleRangeMatchesWithinFiveThousandths)
{
    SailSurface source;
    // The range 0.2 to 0.3 is widened by 0.005 at both ends: 0.196 lies above 0.195 and matches,
    // 0.306 lies beyond 0.305 and does not.
    RotatedSailSurface slice(source, Point3d(0.0, 0.0, 0.25), 0.2, 0.3);
    struct Case {
        double angle;
        bool match;
    } sliceCases[] = {{0.3, true}, {0.196, true}, {0.25, true}, {0.306, false}, {0.194, false}};
    for (const Case& c : sliceCases)
        EXPECT_EQ(slice.MatchAngle(c.angle), c.match) << c.angle;

    // Without a range the copy matches angles close to zero, although it is itself turned by 0.7.
    RotatedSailSurface plain(source, Point3d(0.0, 0.0, 0.7));
    const Case plainCases[] = {{0.004, true}, {-0.004, true}, {0.0051, false}, {-0.0051, false}};
    for (const Case& c : plainCases)
        EXPECT_EQ(plain.MatchAngle(c.angle), c.match) << c.angle;
}
