// UD-tape paths: the centre line and edges on the mold, the segment parameters of a
// curved path, and the per-tow lines with their caches and outline trimming.
#include "fibres/CUDTapePath.h"

#include "fibres/CUDTapeGroup.h"
#include "fibres/library/CUDTapeMachine.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace udtape_path_test {

using testsupport::TestMold;

// CopyParallel holds its distance to a tenth of a millimetre.
constexpr double kParallelTolerance = 10.0;

BezierCurveD CurveOf(Point3d a, Point3d b, Point3d c, Point3d d)
{
    const Point3d pts[4] = {a, b, c, d};
    BezierCurveD curve;
    curve.SetControlPoints(pts);
    return curve;
}

TEST(CUDTapePathTest, CurveSegmentParametersFollowTurnDepthAndLength)
{
    const BezierCurveD straight =
        CurveOf(Point3d(0, 0, 0), Point3d(0, 0, 1000), Point3d(0, 0, 2000), Point3d(0, 0, 3000));
    EXPECT_EQ(CUDTapePath::EvaluateCurveParams(straight, 0.01, 10, 0), (std::vector<double>{0.0, 1.0}));

    // A bow 0.3 m deep over 1 m turning about 60 degrees in all.
    const BezierCurveD bow = CurveOf(Point3d(0, 0, 0), Point3d(40000, 0, 33000), Point3d(60000, 0, 67000),
                                     Point3d(0, 0, 100000));
    const std::vector<double> fine = CUDTapePath::EvaluateCurveParams(bow, 0.0872664626, 5000, 0);
    ASSERT_GT(fine.size(), 3u);
    EXPECT_EQ(fine.front(), 0.0);
    EXPECT_EQ(fine.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(fine.begin(), fine.end()));

    const struct {
        const char* what;
        double angle;
        double minLength;
        double depthLimit;
        size_t pieces;
    } cases[] = {
        {"turns less than the angle, no depth limit", 3.0, 5000, 0, 1},
        {"turns less than the angle but deeper than the limit", 3.0, 5000, 1000, 2},
        {"pieces would be shorter than the minimum", 0.01, 1e6, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_GE(CUDTapePath::EvaluateCurveParams(bow, c.angle, c.minLength, c.depthLimit).size() - 1, c.pieces)
            << c.what;
    EXPECT_EQ(CUDTapePath::EvaluateCurveParams(bow, 3.0, 5000, 0).size(), 2u);
    EXPECT_EQ(CUDTapePath::EvaluateCurveParams(bow, 0.01, 1e6, 0).size(), 2u);
}

class UDTapePathOnMold : public ::testing::Test {
protected:
    UDTapePathOnMold() : mold(400000, 900000, 100000), savedSpacing(GetGlobalSettings()->GetFibPointSpacing())
    {
        GetGlobalSettings()->SetFibPointSpacing(10000);
    }
    ~UDTapePathOnMold() override { GetGlobalSettings()->SetFibPointSpacing(savedSpacing); }

    // Upward at x = 100000 from z = 100000 to 300000: the positive side is +x.
    CUDTapePath Upward(const CUDTapeGroup& g)
    {
        CUDTapePath p(g);
        p.SetOrig(Point2d(100000, 100000));
        p.SetEnd(Point2d(100000, 300000));
        return p;
    }

    TestMold mold;
    CUDTapeGroup group;
    CUDTapeMachine machine{"Path test head"};
    double savedSpacing;
};

TEST_F(UDTapePathOnMold, CentreLineIsSampledAtTheSpacingWithItsEdgesHalfTheBandAside)
{
    CUDTapePath path = Upward(group);
    path.UpdatePath(&mold, 5081, machine);
    ASSERT_EQ(path.GetPoints().size(), 21u);
    EXPECT_EQ(path.GetPoints()[1].z, 110000);
    ASSERT_EQ(path.GetLeftEdge().size(), 21u);
    EXPECT_NEAR(path.GetLeftEdge()[5].x, 100000 - 2540, kParallelTolerance) << "the left edge lies at -Half";
    EXPECT_NEAR(path.GetRightEdge()[5].x, 100000 + 2540, kParallelTolerance);
    EXPECT_EQ(path.GetCurveSegmentPositions().size(), 0u) << "a straight path keeps its positions";

    CUDTapePath shortPath(group);
    shortPath.SetOrig(Point2d(100000, 100000));
    shortPath.SetEnd(Point2d(100000, 103000));
    shortPath.UpdatePath(&mold, 5080, machine);
    EXPECT_EQ(shortPath.GetPoints().size(), 2u);

    CUDTapePath curved(group);
    curved.SetUseCurve(true);
    curved.SetCurve(CurveOf(Point3d(100000, 5, 100000), Point3d(140000, 5, 133000), Point3d(160000, 5, 167000),
                            Point3d(100000, 5, 200000)));
    curved.UpdatePath(&mold, 5080, machine);
    ASSERT_GE(curved.GetPoints().size(), 2u);
    EXPECT_EQ(curved.GetPoints().front().x, 100000);
    EXPECT_EQ(curved.GetPoints().front().y, 0.0) << "the samples' depth comes from the mold";
    EXPECT_GT(curved.GetCurveSegmentPositions().size(), 2u);
}

TEST_F(UDTapePathOnMold, TowListsHoldEveryTowAndStayUntilThePathIsUpdated)
{
    CUDTapePath path = Upward(group);
    path.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    CUDTapeConfig outer;
    outer.SetMode(CUDTapeConfig::TOWS_OUTER_1);
    CUDTapeConfig all;

    // Tow 0 lies 36300 from the head's centre, the outer band's centre 29355.
    const std::vector<Point3d> tow0 = path.GetTowPathPoints(0, &mold, machine, outer);
    ASSERT_EQ(tow0.size(), 21u);
    EXPECT_NEAR(tow0[3].x, 100000 + 6945, kParallelTolerance);
    EXPECT_NEAR(path.GetTowPathPointsLeft(0, &mold, machine, outer)[3].x, 100000 + 6945 - 2540, kParallelTolerance);
    EXPECT_NEAR(path.GetTowPathPointsRight(0, &mold, machine, outer)[3].x, 100000 + 6945 + 2540,
                kParallelTolerance);
    EXPECT_NEAR(path.GetTowPathPointsLeft3D(0, &mold, machine, outer)[3].x, 100000 + 6945 - 2640,
                kParallelTolerance);
    for (int tow : {4, 15, 16, -1})
        EXPECT_TRUE(path.GetTowPathPoints(tow, &mold, machine, outer).empty()) << tow;

    // Clean lines are kept whatever configuration or machine a later call brings.
    CUDTapeMachine narrow("Narrow");
    narrow.SetTowWidth(1000);
    EXPECT_TRUE(path.GetTowPathPoints(5, &mold, machine, all).empty());
    EXPECT_NEAR(path.GetTowPathPointsRight(0, &mold, narrow, all)[3].x, 100000 + 6945 + 2540, kParallelTolerance);

    path.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    EXPECT_EQ(path.GetTowPathPoints(5, &mold, machine, all).size(), 21u);
    EXPECT_NEAR(path.GetTowPathPoints(0, &mold, machine, all)[3].x, 100000 + 36300, kParallelTolerance);
}

TEST_F(UDTapePathOnMold, PatchTowsAreCutToTheOutline)
{
    group.SetStyle(UDTAPE_PARALLEL_PATCH);
    for (Point2d p : {Point2d(50000, 150000), Point2d(150000, 150000), Point2d(150000, 250000),
                      Point2d(50000, 250000)})
        group.GetOutline().PushBack(p);
    group.GetOutline().UpdateOutline(&mold, true);

    CUDTapePath path = Upward(group);
    path.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    CUDTapeConfig all;
    const std::vector<Point3d> tow7 = path.GetTowPathPoints(7, &mold, machine, all);
    ASSERT_GE(tow7.size(), 2u);
    EXPECT_NEAR(tow7.front().z, 150000, 1);
    EXPECT_NEAR(tow7.back().z, 250000, 1);
    EXPECT_EQ(path.GetTowPathPointsLeft(7, &mold, machine, all).size(), tow7.size());

    // A tow whose band misses the outline is left empty.
    CUDTapePath beside(group);
    beside.SetOrig(Point2d(300000, 100000));
    beside.SetEnd(Point2d(300000, 300000));
    beside.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    EXPECT_TRUE(beside.GetTowPathPoints(7, &mold, machine, all).empty());
    EXPECT_TRUE(beside.GetTowPathPointsRight(7, &mold, machine, all).empty());
}

} // namespace udtape_path_test
