// The packaged mold's geodesic between surface points and its quad meshes: plain,
// reefed and gaff.
#include "molds/CTarnelMold.h"

#include "support/OwnedArray.h"
#include "support/TarnelModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The reader is declared ahead of the mold because members are initialised in declaration order
// and the mold's constructor takes reader.get(). Swapping the two fields would hand it a pointer
// from an unconstructed reader.
struct MeshMold {
    // A null source stands for the default sail, so a test passes its own source just when it
    // needs another shape, such as the gaff.
    explicit MeshMold(CTarnelMold::SailType type = CTarnelMold::Mainsail, double reefLuff = 0.0,
                      double reefLeech = 0.0, std::unique_ptr<Filehandler3dmMemorySource> source = nullptr)
        : reader(tarnelmodels::Reader(source ? std::move(source) : tarnelmodels::Sail().Source())),
          mold(reader.get(), {}, Point3d(), type, reefLuff, reefLeech, false)
    {
    }
    std::unique_ptr<Filehandler_3dm> reader;
    CTarnelMold mold;
};

bool MeshFinite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

TEST(CTarnelMoldMeshesTest, GeodesicCountsAndOrientation)
{
    MeshMold m;
    struct Case {
        Point3d a, b;
        int given, count;
    };
    // A given count of 0 lets the distance decide: 3 mm gives 2 points, 1.5 m gives 20 and 30 m
    // gives 60. A given 1 is raised to 2, so both ends fit, and 7 is kept.
    const Case cases[] = {
        {Point3d(1, 0, 5), Point3d(1.003, 0, 5), 0, 2},
        {Point3d(0, 0, 0), Point3d(0, 0, 30), 0, 60},
        {Point3d(0.5, 0, 5), Point3d(2, 0, 5), 0, 20},
        {Point3d(0.5, 0, 5), Point3d(2, 0, 5), 1, 2},
        {Point3d(0.5, 0, 5), Point3d(2, 0, 5), 7, 7},
    };
    for (const Case& c : cases) {
        // The count is passed by reference and overwritten with the number of points returned, so
        // the wanted value goes into a fresh variable for each case.
        int n = c.given;
        testsupport::OwnedArray<Point3d> path(m.mold.ComputeGeodesic(c.a, c.b, n, 1.0));
        EXPECT_EQ(n, c.count) << c.given;
    }
    // Mostly downward: handed back from its lower end.
    int n = 0;
    testsupport::OwnedArray<Point3d> down(m.mold.ComputeGeodesic(Point3d(0.5, 0, 12), Point3d(1.5, 0, 2), n, 1.0));
    EXPECT_EQ(down.get()[0].z, 2.0);
    EXPECT_EQ(down.get()[n - 1].z, 12.0);
}

TEST(CTarnelMoldMeshesTest, GeodesicLiesOnTheSurfaceBetweenItsEnds)
{
    MeshMold m;
    // Both points start at height 6 and are moved in place onto the edges. The x of 3.08 is that
    // of a straight leech from 5 at the foot to 0.2 at 15 m: 5 - 4.8 * 6 / 15.
    Point3d a(0.0, 0, 6);
    Point3d b(0.0, 0, 6);
    m.mold.GetLuffAt(a);
    b.x = 3.08;
    m.mold.GetLeechAt(b);
    int n = 0;
    testsupport::OwnedArray<Point3d> path(m.mold.ComputeGeodesic(a, b, n, 1.0));
    ASSERT_GE(n, 20);
    EXPECT_EQ(path.get()[0], a);
    EXPECT_EQ(path.get()[n - 1], b);
    for (int i = 1; i < n - 1; ++i) {
        Point3d q = path.get()[i];
        // GetOffset writes the surface depth into q.y, so the path's own depth is saved first for
        // the comparison. A point where it returns false is checked for finite coordinates and
        // height alone.
        const double y = q.y;
        ASSERT_TRUE(MeshFinite(q));
        if (m.mold.GetOffset(q)) {
            EXPECT_NEAR(q.y, y, 1e-9) << i;
        }
        EXPECT_NEAR(path.get()[i].z, 6.0, 0.5) << i;
    }
}

TEST(CTarnelMoldMeshesTest, GeodesicOfCoincidentEndsStopsBeforeDividingByZero)
{
    MeshMold m;
    const Point3d p(1, 0, 5);
    // The counts are given because a count of 0 would be derived from the distance, which is zero
    // here. The count must come back unchanged even though the ends have no length to divide.
    for (int count : {3, 4, 10}) {
        int n = count;
        testsupport::OwnedArray<Point3d> path(m.mold.ComputeGeodesic(p, p, n, 1.0));
        ASSERT_EQ(n, count);
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(MeshFinite(path.get()[i])) << count << " " << i;
    }
}

TEST(CTarnelMoldMeshesTest, PlainReefedAndGaffQuadMeshes)
{
    MeshMold plain;
    // Points run along a row before going up: index = row * 7 + column. So 0 is the tack, 6 the
    // clew, and 8 * 7 = 56 the forward end of the top row.
    testsupport::OwnedArray<Point3d> mesh(plain.mold.GetQuadMesh(7, 9));
    EXPECT_NEAR((mesh.get()[0] - plain.mold.GetTack()).norm(), 0.0, 1e-6);
    EXPECT_NEAR((mesh.get()[6] - plain.mold.GetClew()).norm(), 0.0, 1e-6);
    EXPECT_NEAR((mesh.get()[8 * 7] - plain.mold.GetHeadFwd()).norm(), 0.0, 1e-6);

    // The reef heights are fractions: 0.2 of the 15 m luff puts the first mesh point near 3 m,
    // while the top row stays at 15 m.
    MeshMold reefed(CTarnelMold::Mainsail, 0.2, 0.3);
    mesh.reset(reefed.mold.GetQuadMesh(7, 9));
    const Point3d reefLuff = reefed.mold.GetReefLuffPosition();
    EXPECT_NEAR(mesh.get()[0].z, reefLuff.z, 0.05);
    EXPECT_NEAR(mesh.get()[0].x, reefLuff.x, 0.05);
    EXPECT_NEAR(mesh.get()[8 * 7].z, 15.0, 1e-6);
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(MeshFinite(mesh.get()[i])) << i;
}

TEST(CTarnelMoldMeshesTest, GaffMeshPutsAnOddNumberOfRowsBelowTheThroat)
{
    // A gaff whose head rises from the throat at 8 m to the peak.
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    using tarnelmodels::Raw;
    auto leechX = [](double z) { return 6.0 - z / 6.0; };
    for (int i = 0; i <= 4; ++i) {
        const double z = 2.0 * i;
        source->AddPolyline(CString(("mould section " + std::to_string(i)).c_str()),
                            Raw({Point3d(0, 0, z), Point3d(leechX(z) / 2, 0.3, z), Point3d(leechX(z), 0, z)}));
    }
    // This section slopes: it starts on the head line, where z = 8 + x gives 10 at x 2, and ends
    // on the leech at 11.5.
    source->AddPolyline("mould section 5",
                        Raw({Point3d(2, 0, 10), Point3d(3, 0.2, 10.8), Point3d(leechX(11.5), 0, 11.5)}));
    source->AddPolyline("Luff", Raw({Point3d(0, 0, 0), Point3d(0, 0, 8)}));
    source->AddPolyline("Head", Raw({Point3d(0, 0, 8), Point3d(4, 0.05, 12)}));
    source->AddPolyline("Leech", Raw({Point3d(6, 0, 0), Point3d(4, 0, 12)}));
    source->AddPolyline("Foot", Raw({Point3d(0, 0, 0), Point3d(6, 0, 0)}));
    MeshMold gaff(CTarnelMold::GaffMainsail, 0.0, 0.0, std::move(source));
    const double throat = gaff.mold.GetThroatPointMeshPosition();
    ASSERT_LT(throat, 100.0);
    // The throat position is a percentage, turned into a row count by truncation and raised to the
    // next odd number if even. For instance 63 gives 25.2, so 25 rows, while 67 gives 26.8, so 26
    // and then 27.
    int below = static_cast<int>(throat / 100.0 * 40);
    if (below % 2 == 0)
        ++below;
    testsupport::OwnedArray<Point3d> mesh(gaff.mold.GetQuadMesh(25, 40));
    // The last row below the throat starts at the throat.
    EXPECT_NEAR((mesh.get()[(below - 1) * 25] - Point3d(0, 0, 8)).norm(), 0.0, 0.05);
    EXPECT_EQ(below % 2, 1);
    for (int i = 0; i < 25 * 40; ++i)
        ASSERT_TRUE(MeshFinite(mesh.get()[i])) << i;
    EXPECT_GT(mesh.get()[39 * 25].z, 11.0);
}
