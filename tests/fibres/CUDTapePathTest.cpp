// UD-tape paths: the centre line and edges on the mold, the segment parameters of a
// curved path, and the per-tow lines with their caches and outline trimming.
#include "fibres/CUDTapePath.h"

#include "fibres/CUDTapeGroup.h"
#include "fibres/library/CUDMaterialEntry.h"
#include "fibres/library/CUDTapeMachine.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace udtape_path_test {

using testsupport::TestMold;

// CopyParallel holds its distance to a tenth of a millimetre.
constexpr double kParallelTolerance = 10.0;

// Builds a cubic curve that starts at a and ends at d; b and c only pull on its shape and set the
// end directions.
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
    // The result lists piece boundaries from 0 to 1, so n pieces give n + 1 values. A line that
    // never turns stays a single piece.
    EXPECT_EQ(CUDTapePath::EvaluateCurveParams(straight, 0.01, 10, 0), (std::vector<double>{0.0, 1.0}));

    // A bow 0.3 m deep over 1 m turning about 60 degrees in all.
    const BezierCurveD bow = CurveOf(Point3d(0, 0, 0), Point3d(40000, 0, 33000), Point3d(60000, 0, 67000),
                                     Point3d(0, 0, 100000));
    // The angle is 5 degrees in radians, small enough to force at least three pieces.
    const std::vector<double> fine = CUDTapePath::EvaluateCurveParams(bow, 0.0872664626, 5000, 0);
    ASSERT_GT(fine.size(), 3u);
    EXPECT_EQ(fine.front(), 0.0);
    EXPECT_EQ(fine.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(fine.begin(), fine.end()));

    // The loop checks only a lower bound on the number of pieces. The two cases that must not
    // split at all are pinned to exactly two parameters after it.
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

// Fixture with the sampling spacing fixed at 10000 and restored afterwards, since it is a global
// setting.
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
        // Only the ends are set here. A test has to call UpdatePath itself before it reads points
        // or tow lines.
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
    // 200000 / 10000 gives 20 steps and so 21 points, counting both ends.
    ASSERT_EQ(path.GetPoints().size(), 21u);
    EXPECT_EQ(path.GetPoints()[1].z, 110000);
    ASSERT_EQ(path.GetLeftEdge().size(), 21u);
    EXPECT_NEAR(path.GetLeftEdge()[5].x, 100000 - 2540, kParallelTolerance) << "the left edge lies at -Half";
    EXPECT_NEAR(path.GetRightEdge()[5].x, 100000 + 2540, kParallelTolerance);
    EXPECT_EQ(path.GetCurveSegmentPositions().size(), 0u) << "a straight path keeps its positions";

    CUDTapePath shortPath(group);
    shortPath.SetOrig(Point2d(100000, 100000));
    // At 3000 long the path is shorter than one spacing step, yet both of its ends must still be
    // sampled.
    shortPath.SetEnd(Point2d(100000, 103000));
    shortPath.UpdatePath(&mold, 5080, machine);
    EXPECT_EQ(shortPath.GetPoints().size(), 2u);

    CUDTapePath curved(group);
    curved.SetUseCurve(true);
    // The control points have a depth of 5 on purpose, so that a sampled depth of 0 can only have
    // come from the mold.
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
    // With only the outer tows laid, the path runs through the centre of that band and not through
    // the centre of the head. Tow 0 therefore lies 36300 - 29355 = 6945 to the side of the path.
    outer.SetMode(CUDTapeConfig::TOWS_OUTER_1);
    CUDTapeConfig all;

    // Tow 0 lies 36300 from the head's centre, the outer band's centre 29355.
    const std::vector<Point3d> tow0 = path.GetTowPathPoints(0, &mold, machine, outer);
    ASSERT_EQ(tow0.size(), 21u);
    EXPECT_NEAR(tow0[3].x, 100000 + 6945, kParallelTolerance);
    EXPECT_NEAR(path.GetTowPathPointsLeft(0, &mold, machine, outer)[3].x, 100000 + 6945 - 2540, kParallelTolerance);
    EXPECT_NEAR(path.GetTowPathPointsRight(0, &mold, machine, outer)[3].x, 100000 + 6945 + 2540,
                kParallelTolerance);
    // The 3D edge lies 100 farther out than the flat one, 2640 from the tow's centre instead of
    // 2540.
    EXPECT_NEAR(path.GetTowPathPointsLeft3D(0, &mold, machine, outer)[3].x, 100000 + 6945 - 2640,
                kParallelTolerance);
    // Tows 4 and 15 exist but are not laid by this configuration, while 16 and -1 are outside the
    // head's 16 tows. Both kinds return an empty list.
    for (int tow : {4, 15, 16, -1})
        EXPECT_TRUE(path.GetTowPathPoints(tow, &mold, machine, outer).empty()) << tow;

    // Clean lines are kept whatever configuration or machine a later call brings.
    CUDTapeMachine narrow("Narrow");
    narrow.SetTowWidth(1000);
    // Tow 5 is laid by this configuration, but the lists were filled for the outer tows and are
    // returned unchanged. Tow 0's right edge likewise stays 2540 out, although half the narrow tow
    // would be 500.
    EXPECT_TRUE(path.GetTowPathPoints(5, &mold, machine, all).empty());
    EXPECT_NEAR(path.GetTowPathPointsRight(0, &mold, narrow, all)[3].x, 100000 + 6945 + 2540, kParallelTolerance);

    // Updating the path discards the kept lists, so the next request lays the tows for the
    // configuration it brings. With every tow laid the band is centred on the head, and tow 0
    // moves to 136300.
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
    // The outline has to be complete before the tow lines are requested, because they are cut to
    // it when they are laid.
    group.GetOutline().UpdateOutline(&mold, true);

    CUDTapePath path = Upward(group);
    path.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    CUDTapeConfig all;
    const std::vector<Point3d> tow7 = path.GetTowPathPoints(7, &mold, machine, all);
    ASSERT_GE(tow7.size(), 2u);
    // The path runs from z = 100000 to 300000 but the outline only from 150000 to 250000, so the
    // cut adds end points exactly on the outline.
    EXPECT_NEAR(tow7.front().z, 150000, 1);
    EXPECT_NEAR(tow7.back().z, 250000, 1);
    // Edge and centre lists keep equal lengths after the cut, so the same index refers to the same
    // place along the tow.
    EXPECT_EQ(path.GetTowPathPointsLeft(7, &mold, machine, all).size(), tow7.size());

    // A tow whose band misses the outline is left empty.
    CUDTapePath beside(group);
    // The nearest tow edge is at 300000 - 38840 = 261160, well past the outline's side at 150000.
    beside.SetOrig(Point2d(300000, 100000));
    beside.SetEnd(Point2d(300000, 300000));
    beside.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    EXPECT_TRUE(beside.GetTowPathPoints(7, &mold, machine, all).empty());
    EXPECT_TRUE(beside.GetTowPathPointsRight(7, &mold, machine, all).empty());
}

TEST_F(UDTapePathOnMold, SubPathTowsRunBetweenTheStartAndEndLines)
{
    CUDTapePath path = Upward(group);
    const Point2d across(1, 0);
    // The end line rises 0.1 for each unit of x, scaled to a unit vector.
    const Point2d tilted = Point2d(1, 0.1) / Point2d(1, 0.1).norm();
    path.ProjectSubPathsToSegments(machine, CUDTapeConfig(), across, tilted);
    // Tow 0 lies 36300 to the +x side: its outer edge meets the end line highest.
    const double top = 300000 + 0.1 * (36300 + 2540);
    EXPECT_EQ(path.GetOrig(), Point2d(100000, 100000));
    // The path itself is lengthened to the farthest tow end, 300000 + 0.1 * 38840 = 303884, so
    // that each tow's extent fits between 0 and 1.
    EXPECT_NEAR(path.GetEnd().y, top, 1e-6);
    const std::vector<Point2d> extents = path.GetTowSubPathExtents();
    ASSERT_EQ(extents.size(), 16u);
    EXPECT_NEAR(extents[0].y, 1.0, 1e-12);
    const double tow15End = 300000 + 0.1 * (-36300 + 2540);
    // Extents are fractions of the lengthened path. Tow 15 ends at 296624, which gives 196624 /
    // 203884, or about 0.964. Its +x edge counts, since the end line is higher on that side.
    EXPECT_NEAR(extents[15].y, (tow15End - 100000) / (top - 100000), 1e-12);

    // Projecting has moved the path's end, so the points must be sampled again before the tow
    // lines are read.
    path.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    const std::vector<Point3d> tow15 = path.GetTowPathPoints(15, &mold, machine, CUDTapeConfig());
    ASSERT_GE(tow15.size(), 2u);
    EXPECT_NEAR(tow15.back().z, tow15End, 1);
    EXPECT_NEAR(tow15.back().x, 100000 - 36300, kParallelTolerance);

    // Lines that never meet the tows leave every extent whole.
    CUDTapePath parallelLines = Upward(group);
    // Both lines run parallel to the path and so never cross a tow.
    parallelLines.ProjectSubPathsToSegments(machine, CUDTapeConfig(), Point2d(0, 1), Point2d(0, 1));
    for (const Point2d& x : parallelLines.GetTowSubPathExtents())
        ASSERT_EQ(x, Point2d(0, 1));
}

// Adds one tape material to the global library and assigns it to tow 0 only; the other tows stay
// without one. The id is kept so that TearDown can remove the entry.
class UDTapePathMaterials : public UDTapePathOnMold {
protected:
    void SetUp() override
    {
        auto* tape = new FiberMaterial("Path test tape", 1.0e11, 4.0e9, 0.3, 0.25, 0.0002);
        GetGlobalSettings()->GetTapeMaterialLib().Add(tape);
        tapeId = tape->GetId();
        machine.SetMaterial(tapeId, 0);
    }
    void TearDown() override { GetGlobalSettings()->GetTapeMaterialLib().erase(tapeId); }
    int tapeId = 0;
};

TEST_F(UDTapePathMaterials, MaterialLengthsAddUpPerMaterialWithTheirWeight)
{
    CUDTapePath path = Upward(group);
    path.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    CUDTapePath again = Upward(group);
    again.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    std::map<int, CUDMaterialEntry> entries;
    // Both calls write into the same map, so the second path adds to the entry the first one made:
    // 200000 + 200000 = 400000.
    path.AddMaterialLengths(&mold, machine, CUDTapeConfig(), entries);
    again.AddMaterialLengths(&mold, machine, CUDTapeConfig(), entries);
    ASSERT_EQ(entries.size(), 1u) << "tows of material 0 are not counted";
    const CUDMaterialEntry& e = entries.at(tapeId);
    EXPECT_STREQ(e.name, "Path test tape");
    EXPECT_NEAR(e.length, 400000, 1);
    EXPECT_NEAR(e.area, 5080.0 * 400000, 5080);
    // A metre is 100000 units, so the two paths hold 4 m of tape 0.0508 m wide, weighing 0.25 * 4
    // * 0.0508 = 0.0508.
    EXPECT_NEAR(e.weight, 0.25 * 4 * 0.0508, 1e-6) << "density times square metres of tape";
    // Without a mold the call must leave the existing totals as they are.
    path.AddMaterialLengths(nullptr, machine, CUDTapeConfig(), entries);
    EXPECT_NEAR(entries.at(tapeId).length, 400000, 1);
}

TEST_F(UDTapePathMaterials, DensityAcrossASegmentCountsTheShareOfEachTowWithin)
{
    CUDTapePath path = Upward(group);
    path.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    // Denier is grams per 9000 m of length: 0.25 kg per square metre times 0.0508 m times 9000 m
    // times 1000 g gives 114300.
    const double denier = 0.25 * 0.0508 * 9000 * 1000;
    // Tow 0's centre at x = 136300, its edges 2540 to either side; only it has a material.
    const struct {
        const char* what;
        int x0;
        int x1;
        double density;
    } cases[] = {
        {"across the whole tow", 120000, 150000, denier},
        {"up to the tow's centre", 120000, 136300, denier / 2},
        {"from the tow's centre", 136300, 150000, denier / 2},
        {"beside the tow", 150000, 160000, 0.0},
        {"over tows without material", 60000, 120000, 0.0},
    };
    for (const auto& c : cases) {
        // The segment crosses the path at right angles, halfway up. Ending it at 136300 covers
        // 2540 of the tow's 5080 width, hence half the density.
        const double d =
            path.DensityIntersect(Point3i(c.x0, 0, 200000), Point3i(c.x1, 0, 200000), &mold, machine, CUDTapeConfig());
        EXPECT_NEAR(d, c.density, denier * 0.01) << c.what;
    }
    EXPECT_EQ(path.DensityIntersect(Point3i(120000, 0, 200000), Point3i(150000, 0, 200000), nullptr, machine,
                                    CUDTapeConfig()),
              0.0);
}

} // namespace udtape_path_test
