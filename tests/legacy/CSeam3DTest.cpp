// Legacy seams and the battened leech: coarse points from fine ones, the measured
// seam between two points and its relaxation on the surface, the seam between edge
// fractions, points along a seam, and where a line meets the leech.
#include "legacy/model/CSeam3D.h"
#include "LegacySailFixture.h"
#include "legacy/model/CShape.h"
#include "platform/InvalidArgException.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A sail whose surface the test gives as a function of the plan point; edge modes
// leave the point as it is. It counts the offsets asked for.
class SurfaceGenoa : public CGenoaSail {
public:
    explicit SurfaceGenoa(double (*depth)(double x, double z)) : m_depth(depth) {}
    void ComputeOffset(point3d& p, int mode) override
    {
        ++offsets;
        if (mode == 0)
            p.y = m_depth(p.x, p.z);
    }
    int offsets = 0;

private:
    double (*m_depth)(double, double);
};

double FlatSurface(double, double) { return 0; }
// A hill beside the straight line from (0, 0) to (100, 10): the shortest path on the
// surface goes round it.
double HillSurface(double x, double z) { return 20 * std::exp(-((x - 50) * (x - 50) + (z - 8) * (z - 8)) / 200.0); }

} // namespace

TEST(CSeam3DTest, MeasuredSeamKeepsCoarsePointsOnEveryOtherFinePoint)
{
    SurfaceGenoa sail(FlatSurface);
    CSeam3D seam;
    const double length = seam.GeodesicLength(&sail, 0, 0, {0, 0, 0}, {30, 0, 40});
    EXPECT_NEAR(length, 50, 1e-9);
    ASSERT_EQ(seam.finePoints.GetSize(), 41);
    ASSERT_EQ(seam.coarsePoints.GetSize(), 21);
    for (int j = 0; j < 21; ++j)
        EXPECT_EQ(seam.coarsePoints.GetAt(j), seam.finePoints.GetAt(2 * j)) << j;
    EXPECT_EQ(seam.mode, 0);
    EXPECT_EQ(seam.smooth, 0);

    // Equal ends: length 0 and every point at a.
    const point3d a{5, 1, 7};
    EXPECT_EQ(seam.GeodesicLength(&sail, 1, 0, a, a), 0);
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(seam.finePoints.GetAt(i), a);
    EXPECT_EQ(seam.MidPoint(), a);
}

TEST(CSeam3DTest, RelaxationIsStraightOnAFlatSurfaceAndShortensAcrossARidge)
{
    SurfaceGenoa flat(FlatSurface);
    CSeam3D seam;
    for (int i = 0; i < 21; ++i)
        seam.coarsePoints.SetAt(i, {i * 5.0, 0, i * 1.0 + (i % 2) * 3.0});
    flat.offsets = 0;
    const double length = seam.MakeGeodesic(&flat);
    // One pass: two end offsets, then two per inner point, then the final 19.
    EXPECT_EQ(flat.offsets, 2 + 2 * 19 + 19);
    EXPECT_NEAR(length, std::hypot(100.0, 20.0), 1e-9);
    for (int i = 0; i < 21; ++i) {
        EXPECT_NEAR(seam.coarsePoints.GetAt(i).x, i * 5.0, 1e-9);
        EXPECT_NEAR(seam.coarsePoints.GetAt(i).z, i * 1.0, 1e-9);
    }

    // Beside a hill the free coordinate is z (|dx| > |dz|): the relaxed seam bends
    // away from it and is shorter than the straight one over its flank.
    SurfaceGenoa hill(HillSurface);
    CSeam3D straight;
    const double over = straight.GeodesicLength(&hill, 0, 0, {0, 0, 0}, {100, 0, 10});
    CSeam3D relaxed;
    for (int i = 0; i < 21; ++i)
        relaxed.coarsePoints.SetAt(i, {i * 5.0, 0, i * 0.5});
    const double round = relaxed.MakeGeodesic(&hill);
    EXPECT_LT(round, over - 0.5);
    for (int i = 1; i < 20; ++i)
        EXPECT_NEAR(relaxed.coarsePoints.GetAt(i).x, i * 5.0, 1e-9) << "x is held, z moves";
    EXPECT_LT(relaxed.coarsePoints.GetAt(10).z, 5 - 0.5);
    EXPECT_EQ(relaxed.coarsePoints.GetAt(10).y, HillSurface(50, relaxed.coarsePoints.GetAt(10).z));

    // A zero segment among the first eighteen ends the relaxation before any move.
    CSeam3D stuck;
    for (int i = 0; i < 21; ++i)
        stuck.coarsePoints.SetAt(i, {0, 0, i * 1.0});
    hill.offsets = 0;
    stuck.MakeGeodesic(&hill);
    EXPECT_EQ(hill.offsets, 2 + 2 * 19 + 19);
}

TEST(CSeam3DTest, RelaxationMakesAtMostSevenPasses)
{
    // A surface that never settles: every pass still moves the points.
    SurfaceGenoa rough([](double x, double z) { return 50 * std::sin(x * z / 3); });
    CSeam3D seam;
    for (int i = 0; i < 21; ++i)
        seam.coarsePoints.SetAt(i, {i * 5.0, 0, i * 0.5});
    seam.MakeGeodesic(&rough);
    EXPECT_EQ(rough.offsets, 2 + 7 * 2 * 19 + 19);
}

TEST(CSeam3DTest, PointAtFollowsTheLengthAndCollapsedSeamsGiveTheirFirstPoint)
{
    CSeam3D seam;
    for (int i = 0; i < 21; ++i)
        seam.coarsePoints.SetAt(i, {i * 0.6, 0, i * 0.8}); // length 20
    point3d out;
    seam.PointAt(0.5, out, 0, nullptr);
    EXPECT_NEAR(out.x, 6, 1e-9);
    EXPECT_NEAR(out.z, 8, 1e-9);
    seam.PointAt(1.0, out, 0, nullptr);
    EXPECT_EQ(out, seam.coarsePoints.GetAt(20));
    seam.PointAt(0.0, out, 0, nullptr);
    EXPECT_EQ(out, seam.coarsePoints.GetAt(0));

    CSeam3D collapsed;
    collapsed.SetAll({1, 2, 3});
    collapsed.coarsePoints.SetAt(5, {9, 9, 9});
    collapsed.PointAt(0.3, out, 0, nullptr);
    EXPECT_EQ(out, (point3d{1, 2, 3}));
}

TEST(CSeam3DTest, BuildsFromCurvesAndPlanPoints)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail);
    CSeam3D seam;
    seam.BuildFromCurve(sail.foot.GetSpline(), 3, 1);
    EXPECT_EQ(seam.mode, 3);
    EXPECT_NEAR(seam.finePoints.GetAt(0).x, 150, 1e-9) << "reversed: from the clew";
    EXPECT_NEAR(seam.coarsePoints.GetAt(20).x, 0, 1e-9);

    SurfaceGenoa flat(FlatSurface);
    CArray<point2d> plan;
    plan.Add({0, 0});
    plan.Add({10, 10});
    plan.Add({20, 10});
    plan.Add({30, 0});
    seam.BuildFromPoints(&flat, plan, 0);
    EXPECT_EQ(flat.offsets, 41);
    EXPECT_EQ(seam.finePoints.GetAt(0), (point3d{0, 0, 0}));
    EXPECT_NEAR(seam.finePoints.GetAt(40).x, 30, 1e-9);
    EXPECT_EQ(seam.coarsePoints.GetAt(10), seam.finePoints.GetAt(20));

    // Equal ends collapse the seam onto that point.
    plan.SetAt(3, {0, 0});
    seam.BuildFromPoints(&flat, plan, 0);
    EXPECT_EQ(seam.finePoints.GetAt(17), (point3d{0, 0, 0}));
    // An empty curve changes nothing.
    seam.finePoints.SetAt(3, {7, 7, 7});
    seam.BuildFromPoints(&flat, CArray<point2d>(), 2);
    EXPECT_EQ(seam.finePoints.GetAt(3), (point3d{7, 7, 7}));
}

TEST(CSeam3DTest, BuildBetweenByModeKeepsEndsForTheSentinel)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail);
    const double keep = CSeam3D::kKeepEnd;
    CSeam3D seam;

    // Luff between fractions: resampled along the luff itself.
    seam.mode = 1;
    seam.BuildBetween(&sail, 0.25, 0.75, 0);
    EXPECT_NEAR(seam.finePoints.GetAt(0).z, 100, 1e-6);
    EXPECT_NEAR(seam.finePoints.GetAt(40).z, 300, 1e-6);

    // Across with a kept start: the stored first point stays, the end is the luff's.
    seam.mode = 0;
    seam.SetAll({50, 0, 200});
    seam.BuildBetween(&sail, keep, 0.5, 0);
    EXPECT_EQ(seam.coarsePoints.GetAt(0).x, 50);
    EXPECT_EQ(seam.coarsePoints.GetAt(0).z, 200);
    EXPECT_NEAR(seam.coarsePoints.GetAt(20).z, 200, 1e-6);
    EXPECT_NEAR(seam.coarsePoints.GetAt(20).x, 0, 1e-6);

    // Foot from the clew; both fractions 0 run to the foot's first point, a lone end
    // fraction q takes the foot at 1 - q.
    seam.mode = 3;
    seam.BuildBetween(&sail, 0, 0, 0);
    EXPECT_NEAR(seam.coarsePoints.GetAt(0).x, 150, 1e-6);
    EXPECT_NEAR(seam.coarsePoints.GetAt(20).x, 0, 1e-6);
    seam.BuildBetween(&sail, 0, 0.25, 0);
    EXPECT_NEAR(seam.coarsePoints.GetAt(20).x, 112.5, 1e-6);
}

TEST(CSeam3DTest, SpinnakerLuffSeamMirrorsTheLeechByHeight)
{
    SurfaceGenoa sail(FlatSurface);
    sail.base.shape = std::make_unique<CSpinShape>();
    ASSERT_EQ(sail.IsSpinnaker(), 1);
    sail.head = {0, 0, 400};
    legacysail::SetStraight(sail.leech, {150, 0, 0}, {20, 0, 400});
    legacysail::SetStraight(sail.luff, {0, 0, 0}, {0, 0, 400});
    CSeam3D seam;
    seam.mode = 1;
    seam.BuildBetween(&sail, 0.25, 0.5, 0);
    const point3d atQuarter = sail.leech.PointAtHeight(100);
    EXPECT_NEAR(seam.coarsePoints.GetAt(0).x, -atQuarter.x, 1e-6);
    EXPECT_NEAR(seam.coarsePoints.GetAt(0).z, 100, 1e-6);
    EXPECT_NEAR(seam.coarsePoints.GetAt(20).x, -sail.leech.PointAtHeight(200).x, 1e-6);
    seam.mode = 2;
    seam.BuildBetween(&sail, 0.25, 0.5, 0);
    EXPECT_NEAR(seam.coarsePoints.GetAt(0).x, atQuarter.x, 1e-6);
}

TEST(CSeam3DTest, LeechSegmentsAndTheLineThroughThem)
{
    CLeech leech;
    EXPECT_EQ(leech.FindSegment({0, 0, 50}), -1);
    EXPECT_EQ(leech.GetInnerCount(), 0);
    leech.SetPointCount(4);
    const double heights[4] = {100, 70, 40, 10};
    for (int i = 0; i < 4; ++i)
        leech.SetPoint(i, {100 - heights[i] / 2, 0, heights[i]});
    EXPECT_EQ(leech.GetInnerCount(), 2);
    const struct {
        double z;
        int segment;
    } cases[] = {{120, 0}, {100, 0}, {5, 2}, {10, 2}, {55, 1}, {85, 0}, {25, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(leech.FindSegment({0, 0, c.z}), c.segment) << c.z;
    EXPECT_THROW(leech.GetPoint(4), CInvalidArgException);

    // PointOnLine meets the leech points, even when seams exist that would answer
    // otherwise.
    SurfaceGenoa flat(FlatSurface);
    legacysail::MakeComplete(flat);
    leech.useSeams = 1;
    leech.Build(-0.0075, 1, &flat);
    ASSERT_EQ(leech.seams.GetSize(), 3);
    const point3d at = leech.PointOnLine({0, 0, 55}, {200, 0, 55}, &flat);
    EXPECT_NEAR(at.z, 55, 1e-9);
    EXPECT_NEAR(at.x, 100 - 55 / 2.0, 1e-9);

    // Without points the answer is the origin.
    CLeech empty;
    EXPECT_EQ(empty.PointOnLineAtAngle({1, 2, 3}, 0.1, &flat, nullptr), (point3d{}));
}

TEST(CSeam3DTest, ProjectionOntoThePlan)
{
    Projection2d plan;
    plan.Init();
    const point2d p = plan.Project({3, 5, 7});
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 7);
}
