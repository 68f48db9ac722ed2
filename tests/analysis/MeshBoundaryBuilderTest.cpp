// The boundary builder on hand-made edges, in model units: a 10 m luff on the z axis,
// a 3 m foot, a leech to a 0.2 m head.
#include "analysis/mesh/MeshBoundaryBuilder.h"
#include "analysis/mesh/mesher/TriaMesher.h"

#include "geometry/ModelRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<Point3d> BoundaryLine(Point3d a, Point3d b, int n)
{
    std::vector<Point3d> out;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        out.push_back(a + (b - a) * t);
    }
    return out;
}

const Point3d kTack(0, 0, 0), kClew(300000, 0, 0), kHeadLeech(20000, 0, 1000000), kHeadLuff(0, 0, 1000000);

// Edges as a sail hands them over; the head may be left out.
MeshBoundaryBuilder HandBuilder(bool withHead = true, double tolerance = 2000.0)
{
    MeshBoundaryBuilder b;
    const auto foot = BoundaryLine(kTack, kClew, 11);
    // Without a head the leech ends where the luff does.
    const auto leech = BoundaryLine(kClew, withHead ? kHeadLeech : kHeadLuff, 11);
    const auto luff = BoundaryLine(kTack, kHeadLuff, 11);
    const auto head = BoundaryLine(kHeadLuff, kHeadLeech, 3);
    b.SetFootPoints(foot.data(), static_cast<int>(foot.size()));
    b.SetLeechPoints(leech.data(), static_cast<int>(leech.size()));
    b.SetLuffPoints(luff.data(), static_cast<int>(luff.size()));
    if (withHead)
        b.SetHeadPoints(head.data(), static_cast<int>(head.size()));
    else
        b.SetHeadPoints(&kHeadLuff, 1);
    b.SetTolerance(tolerance);
    b.SetBattenRatio(1.0);
    return b;
}

bool HasNode(const cm2::dense2D<double>& nodes, double x, double z)
{
    for (size_t c = 0; c < nodes.cols(); ++c)
        if (nodes(0, c) == x && nodes(1, c) == z)
            return true;
    return false;
}

TEST(LinearFunction, InterpolatesInsideAndHoldsBeyondTheTable)
{
    LinearFunction f;
    EXPECT_EQ(f.GetValueAt(3.0), 0.0);
    f.SetValues({{2.0, 7.0}});
    EXPECT_EQ(f.GetValueAt(-5.0), 7.0);
    EXPECT_EQ(f.GetValueAt(50.0), 7.0);
    f.SetValues({{0.0, 1.0}, {10.0, 3.0}, {20.0, 3.0}, {30.0, 0.0}});
    const struct {
        double x, value;
    } cases[] = {{-1.0, 1.0}, {0.0, 1.0}, {5.0, 2.0}, {10.0, 3.0}, {25.0, 1.5}, {30.0, 0.0}, {99.0, 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(f.GetValueAt(c.x), c.value) << c.x;
}

TEST(MeshBoundaryBuilder, SizeByHeightFollowsTheChordAndTheGrading)
{
    // A chord 900 wide at every height.
    MeshBoundaryBuilder b;
    const auto luff = BoundaryLine(Point3d(0, 0, 0), Point3d(0, 0, 10000), 5);
    const auto leech = BoundaryLine(Point3d(900, 0, 0), Point3d(900, 0, 10000), 5);
    b.SetLuffPoints(luff.data(), 5);
    b.SetLeechPoints(leech.data(), 5);
    // k = 1, d = 3: 300, raised to the 500 floor of a size of 500 or more.
    b.BuildSizeFunction(1000.0, 1.0, 3, false);
    ASSERT_EQ(b.GetSizeFunction().GetValues().size(), 100u);
    for (const Point2d& row : b.GetSizeFunction().GetValues())
        EXPECT_EQ(row.y, 500.0);
    EXPECT_EQ(b.GetSizeFunction().GetValues().front().x, 0.0);
    EXPECT_DOUBLE_EQ(b.GetSizeFunction().GetValues().back().x, 10000.0);
    // k = 3: 300 below the size, above the 0.005 floor.
    b.BuildSizeFunction(400.0, 1.0, 3, false);
    for (const Point2d& row : b.GetSizeFunction().GetValues())
        EXPECT_EQ(row.y, 300.0);
    EXPECT_TRUE(b.GetSizeByHeight());

    // A wide chord leaves the grading from size to size x ratio, row i at t = (i+1)/100.
    MeshBoundaryBuilder wide;
    const auto far = BoundaryLine(Point3d(1e8, 0, 0), Point3d(1e8, 0, 10000), 5);
    wide.SetLuffPoints(luff.data(), 5);
    wide.SetLeechPoints(far.data(), 5);
    wide.BuildSizeFunction(1000.0, 0.5, 1, false);
    EXPECT_DOUBLE_EQ(wide.GetSizeFunction().GetValues().front().y, 0.99 * 1000.0 + 0.01 * 500.0);
    EXPECT_DOUBLE_EQ(wide.GetSizeFunction().GetValues().back().y, 500.0);
    wide.BuildSizeFunction(1000.0, 0.5, 1, true);
    EXPECT_DOUBLE_EQ(wide.GetSizeFunction().GetValues().front().y, 0.01 * 1000.0 + 0.99 * 500.0);
    // The chord divided by trunc(w / size + 1) parts stays just below the size.
    EXPECT_NEAR(wide.GetSizeFunction().GetValues().back().y, 1000.0, 0.1);
}

TEST(MeshBoundaryBuilder, CosineSizeGrowsFromTheEndsOverTheRange)
{
    MeshBoundaryBuilder b;
    b.BuildSizeFunctionCosine(4000.0, 1000.0, 99000.0);
    EXPECT_FALSE(b.GetSizeByHeight());
    const auto& rows = b.GetSizeFunction().GetValues();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0].x, 0.0);
    EXPECT_EQ(rows[0].y, 1000.0);
    EXPECT_DOUBLE_EQ(rows[33].x, 33000.0);
    EXPECT_EQ(rows[33].y, 3000.0 * (1.0 - std::cos(33.0 / 99.0 * modelunits::kPi * 0.5)) + 1000.0);
    // pi is taken as 3.14159265358979, so the far end falls just short.
    EXPECT_NEAR(rows[99].y, 4000.0, 1e-9);
    EXPECT_EQ(b.GetSizeAt(1e9), rows[99].y);
}

TEST(MeshBoundaryBuilder, BoundaryIsOneLoopWithItsCornersAndFixedPointsAsNodes)
{
    MeshBoundaryBuilder b = HandBuilder();
    b.BuildSizeFunction(50000.0, 0.5, 3, false);
    // Two slides on the luff, the second inserted below the first: the first one's split
    // moves up with its point, so both stay exact nodes.
    b.AddFixedPoint(Point3d(500, 0, 550000), "Slide");
    b.AddFixedPoint(Point3d(-500, 0, 250000), "Slide");
    // Farther than the tolerance from every edge: dropped.
    b.AddFixedPoint(Point3d(150000, 0, 500000), "Nowhere");
    // A batten whose ends stop 1000 short of the luff and the leech: the line is
    // extended, so it still meets both.
    const double z = 400000.0, leechX = 300000.0 - 280000.0 * 0.4;
    b.AddFixedPoints(Point3d(1000, 0, z), Point3d(leechX - 1000, 0, z), 100.0, "Batten");
    cm2::dense2D<double> nodes;
    cm2::dense2D<unsigned> segs;
    b.GetBoundary2D(nodes, segs);

    ASSERT_GT(nodes.cols(), 40u);
    EXPECT_EQ(segs.cols(), nodes.cols());
    for (size_t c = 0; c < segs.cols(); ++c) {
        EXPECT_EQ(segs(0, c), c);
        EXPECT_EQ(segs(1, c), (c + 1) % nodes.cols());
    }
    EXPECT_EQ(b.GetTackIndex(), 0);
    auto at = [&](int i) { return Point3d(nodes(0, static_cast<size_t>(i)), 0, nodes(1, static_cast<size_t>(i))); };
    EXPECT_EQ(at(b.GetClewIndex()), kClew);
    EXPECT_EQ(at(b.GetHeadLeechIndex()), kHeadLeech);
    EXPECT_EQ(at(b.GetHeadLuffIndex()), kHeadLuff);
    EXPECT_LT(b.GetClewIndex(), b.GetHeadLeechIndex());
    EXPECT_LT(b.GetHeadLeechIndex(), b.GetHeadLuffIndex());

    const auto& fixed = b.GetFixedPointData().GetPoints();
    ASSERT_EQ(fixed.size(), 4u); // two slides, the batten on the leech and on the luff
    EXPECT_TRUE(HasNode(nodes, 0.0, 550000.0));
    EXPECT_TRUE(HasNode(nodes, 0.0, 250000.0));
    EXPECT_TRUE(HasNode(nodes, 0.0, z));
    EXPECT_TRUE(HasNode(nodes, leechX, z));
    for (const MeshFixedPoint& p : fixed) {
        ASSERT_GE(p.nodeIndex, 0);
        EXPECT_NEAR((at(p.nodeIndex) - p.position).norm(), 0.0, 1e-6) << p.name.GetString();
    }
    EXPECT_EQ(fixed[2].edge, MeshFixedPoint::Leech);
    EXPECT_EQ(fixed[3].edge, MeshFixedPoint::Luff);
}

// A size that would cut each edge into more nodes than memory holds (as a surface folded
// flat gives) leaves the edges' own points as the boundary, at once.
TEST(MeshBoundaryBuilder, VanishingSizeKeepsTheEdgesOwnPoints)
{
    MeshBoundaryBuilder b = HandBuilder();
    b.BuildSizeFunction(1e-30, 0.5, 3, false);
    cm2::dense2D<double> nodes;
    cm2::dense2D<unsigned> segs;
    b.GetBoundary2D(nodes, segs);
    // Foot, leech and luff of 11 points and a head of 3, each corner once.
    EXPECT_EQ(nodes.cols(), 32u);
    EXPECT_TRUE(HasNode(nodes, 150000.0, 0.0));
    EXPECT_TRUE(HasNode(nodes, 0.0, 500000.0));
}

TEST(MeshBoundaryBuilder, BattenNearAnExistingPointReusesItAndClearanceGates)
{
    MeshBoundaryBuilder b = HandBuilder();
    b.BuildSizeFunction(50000.0, 1.0, 1, false);
    // The leech point at 30 % height is (216000, 300000); the batten crosses the leech
    // 1500 from it, within the tolerance: that point becomes the node, the fixed point
    // records the crossing.
    const double z = 301500.0;
    b.AddFixedPoints(Point3d(0, 0, z), Point3d(216000, 0, z), "Batten");
    // Not more than the clearance above the foot: nothing.
    b.AddFixedPoints(Point3d(0, 0, 100), Point3d(300000, 0, 100), 100.0, "Low");
    b.AddFixedPoint(Point3d(0, 0, 100), 100.0, "Low");
    // Just above the clearance: placed on the luff.
    b.AddFixedPoint(Point3d(0, 0, 101), 100.0, "Slide");
    cm2::dense2D<double> nodes;
    cm2::dense2D<unsigned> segs;
    b.GetBoundary2D(nodes, segs);
    EXPECT_TRUE(HasNode(nodes, 216000.0, 300000.0));
    const auto& fixed = b.GetFixedPointData().GetPoints();
    ASSERT_EQ(fixed.size(), 3u);
    EXPECT_EQ(fixed[0].edge, MeshFixedPoint::Leech);
    EXPECT_NEAR(fixed[0].position.z, z, 1e-6);
    EXPECT_EQ(fixed[2].edge, MeshFixedPoint::Luff);
    EXPECT_EQ(fixed[2].position.z, 101.0);
}

TEST(MeshBoundaryBuilder, HeadlessSailAndSmoothingKeepSharedNodesOnce)
{
    // The chord closes to nothing at the top, where the size falls to its floor of 500:
    // a snapping distance below that keeps the nodes there apart.
    MeshBoundaryBuilder b = HandBuilder(false, 10.0);
    b.BuildSizeFunction(50000.0, 1.0, 1, false);
    const double z = 500000.0, leechX = 300000.0 - 300000.0 * 0.5;
    b.AddFixedPoints(Point3d(0, 0, z), Point3d(leechX, 0, z), 100.0, "Batten");
    cm2::dense2D<double> nodes;
    cm2::dense2D<unsigned> segs;
    b.GetBoundary2D(nodes, segs);
    EXPECT_EQ(b.GetHeadLeechIndex(), b.GetHeadLuffIndex());

    // A batten line from the leech node across to the luff node, in three pieces.
    int leechNode = -1, luffNode = -1;
    for (size_t c = 0; c < nodes.cols(); ++c) {
        if (nodes(0, c) == leechX && nodes(1, c) == z)
            leechNode = static_cast<int>(c);
        if (nodes(0, c) == 0.0 && nodes(1, c) == z)
            luffNode = static_cast<int>(c);
    }
    ASSERT_GE(leechNode, 0);
    ASSERT_GE(luffNode, 0);
    nodes.push_back(leechX * 2 / 3, z);
    nodes.push_back(leechX / 3, z);
    const unsigned m1 = static_cast<unsigned>(nodes.cols() - 2), m2 = m1 + 1;
    cm2::dense2D<unsigned> batten(2, 0);
    batten.push_back(static_cast<unsigned>(leechNode), m1);
    batten.push_back(m1, m2);
    batten.push_back(m2, static_cast<unsigned>(luffNode));
    // A named node on the luff given with a depth: found again by x and z.
    b.SetFixedPoint(Point3d(0, 1234, z), luffNode, "HalyardPoint");
    int halyard = -7;
    b.UpdateFixedPoint(Point3d(), halyard, "NoSuchName");
    EXPECT_EQ(halyard, -7);

    cm2::dense2D<unsigned> out;
    b.SmoothMesh(nodes, out, segs, {}, {&batten});
    EXPECT_EQ(b.GetTackIndex(), 0);
    EXPECT_EQ(b.GetHeadLeechIndex(), b.GetHeadLuffIndex());
    EXPECT_EQ(nodes(0, static_cast<size_t>(b.GetHeadLuffIndex())), 0.0);
    EXPECT_EQ(nodes(1, static_cast<size_t>(b.GetHeadLuffIndex())), 1000000.0);
    // The batten ends are single columns shared with the leech and the luff.
    int ends = 0;
    for (size_t c = 0; c < nodes.cols(); ++c)
        ends += (nodes(0, c) == leechX && nodes(1, c) == z) + (nodes(0, c) == 0.0 && nodes(1, c) == z);
    EXPECT_EQ(ends, 2);
    ASSERT_GT(batten.cols(), 2u);
    const unsigned bLeech = batten(0, 0), bLuff = batten(1, batten.cols() - 1);
    EXPECT_EQ(nodes(0, bLeech), leechX);
    EXPECT_EQ(nodes(0, bLuff), 0.0);
    int touching = 0;
    for (size_t c = 0; c + batten.cols() < out.cols(); ++c)
        touching += out(0, c) == bLeech || out(1, c) == bLeech || out(0, c) == bLuff || out(1, c) == bLuff;
    EXPECT_EQ(touching, 4); // two boundary segments at each end
    b.UpdateFixedPoint(Point3d(), halyard, "HalyardPoint");
    ASSERT_GE(halyard, 0);
    EXPECT_EQ(nodes(0, static_cast<size_t>(halyard)), 0.0);
    EXPECT_EQ(nodes(1, static_cast<size_t>(halyard)), z);

    // The smoothed boundary and batten mesh under the mesher's contract.
    cm2::triamesh::mesher m;
    cm2::triamesh::mesher::data_type data(nodes, out);
    EXPECT_EQ(m.run(data), 0);
    EXPECT_GT(data.minAngle, 15.0);
}

} // namespace
