/*
 * Checks how the single-sail analysis is set up before a solve: thinning of the node lattice, ring
 * geometry and mirror images, ring order along the strips, the wind each strip sees, heel, logging
 * and default settings. A lattice is thinned on construction, while rings and strip flow are read
 * after Initalise, so the tests call the setters first and Initalise after them. The one
 * DoAnalysis call is made on an object without a lattice, to see it refused.
 */
#include "analysis/aero/AeroAnalysisModule.h"

#include "analysis/aero/AeroAnalysisModuleProbe.h"
#include "geometry/ModelRounding.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Radians per degree. The setters take degrees, while the strip wind angles come back in radians.
constexpr double AeroModuleSetUp_Degree = 0.017453292519943278;

TEST(AeroAnalysisModuleTest, LatticesAbove16RowsAreThinnedByTheFactorAndSmallerOnesKeptWhole)
{
    struct Case {
        int perRow, rows, factor;
        int keptPerRow, keptRows;
    };
    const Case cases[] = {
        {7, 16, 3, 7, 16}, // 16 rows or fewer: whole, whatever the factor
        {7, 17, 3, 3, 6},  // rows 0, 3, .., 15 (row 16 dropped); columns 0 and 3 and 6
        {7, 17, 0, 7, 17}, // a factor below 1 counts as 1
        {7, 17, -2, 7, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(c.perRow, c.rows, c.factor);
        int perRow = 0;
        int rows = 0;
        const Point3d* nodes = a->GetPoints(&perRow, &rows);
        ASSERT_EQ(perRow, c.keptPerRow);
        ASSERT_EQ(rows, c.keptRows);
        // Kept whole, neighbouring nodes lie 1 apart. Thinned by 3, node (i, j) is dense node (3i,
        // 3j), so kept node (2, 5) lies at x = 6, z = 16.
        const int step = c.keptRows == c.rows ? 1 : c.factor;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < perRow; ++i) {
                EXPECT_EQ(nodes[i + perRow * j].x, i * step);
                EXPECT_EQ(nodes[i + perRow * j].z, 1 + j * step);
            }
        const Point3d* dense = a->GetDenseNodes(&perRow, &rows);
        EXPECT_EQ(perRow, c.perRow);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(dense[c.perRow * c.rows - 1].z, c.rows);
    }
}

TEST(AeroAnalysisModuleTest, ARingsAreaIsTheParallelogramAtItsFirstCornerAndItsImageFacesTheOtherWay)
{
    // A square: the textbook values.
    const AeroAnalysisModule::AeroCell square(Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 0, 2), Point3d(0, 0, 2),
                                             false);
    EXPECT_EQ(square.Area, 4);
    EXPECT_EQ(square.CPoint, Point3d(1, 0, 1));
    EXPECT_EQ(square.Norm, Point3d(0, 1, 0));
    // The image keeps the order of the corners and negates z, which reverses the sense in which
    // they run round the ring and so turns the normal over.
    const AeroAnalysisModule::AeroCell image = square.Image();
    EXPECT_EQ(image.Verts[2], Point3d(2, 0, -2));
    EXPECT_EQ(image.Norm, Point3d(0, -1, 0));

    // A trapezium: the area of the two edges at c1 (not half the diagonals' product,
    // which is 3.5), x from the foot edge's middle, z from the luff edge's.
    const AeroAnalysisModule::AeroCell skew(Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(3, 0, 2), Point3d(0, 0, 1),
                                           true);
    EXPECT_EQ(skew.Area, 2);
    EXPECT_EQ(skew.CPoint, Point3d(1, 0, 0.5));
    // Edge k runs from corner k to the next: edge 1 is (3, 0, 2) - (2, 0, 0), and edge 3 goes from
    // corner 3 back to corner 0.
    EXPECT_EQ(skew.VersusL[1], Point3d(1, 0, 2));
    EXPECT_NEAR((skew.VersusB[3] - Point3d(0, 0, -1)).norm(), 0, 1e-15);
    EXPECT_TRUE(skew.Image().Trailing);

    const AeroAnalysisModule::VortexSeg seg(Point3d(1, 2, 3), Point3d(4, 5, 6), false);
    EXPECT_EQ(seg.CPoint, seg.Start);
    EXPECT_EQ(seg.Image().End, Point3d(4, 5, -6));
}

TEST(AeroAnalysisModuleTest, CellsRunAlongEachStripAndTheLastOfAStripTrails)
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(4, 3);
    a->Initalise(false);
    ASSERT_EQ(a->GetNCells(), 6);
    EXPECT_EQ(a->GetCellsPerRow(), 3);
    EXPECT_EQ(a->GetNStrips(), 2);
    const std::span<const AeroAnalysisModule::AeroCell> cells = a->GetCells();
    EXPECT_EQ(cells[4].Verts[0], Point3d(1, 0, 2));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(cells[static_cast<size_t>(k)].Trailing, k % 3 == 2) << k;
    EXPECT_EQ(a->GetImageCells()[4].Verts[0], Point3d(1, 0, -2));
    int count = 0;
    const std::unique_ptr<Point3d[]> luff(a->GetLuffPoints(&count));
    ASSERT_EQ(count, 2);
    // There is one point per strip, taken from its first ring: at 3 rings per strip, strip 1
    // begins at ring 3. The caller owns the array, hence the unique_ptr.
    EXPECT_EQ(luff[1], cells[3].CPoint);
}

TEST(AeroAnalysisModuleTest, UniformFlowGivesEveryStripTheApparentWindAndItsAngleFromX)
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(3, 4);
    a->SetWindAngle(30);
    a->SetBoomAngle(10);
    a->SetLeeway(2);
    a->SetWindSpeed(8);
    a->Initalise(false);
    // Boom 10 and leeway 2 bring the flow to 18 degrees, about (7.61, 2.47, 0) at speed 8, while
    // the strip's wind angle stays at the full 30.
    const double flow = (30 - 12) * AeroModuleSetUp_Degree;
    for (size_t b = 0; b < 3; ++b) {
        EXPECT_EQ(a->GetStripVelocities()[b], Point3d(std::cos(flow), std::sin(flow), 0) * 8);
        EXPECT_EQ(a->GetStripWindAngles()[b], 30 * AeroModuleSetUp_Degree);
    }
}

TEST(AeroAnalysisModuleTest, TwistedFlowGrowsWithTheLogOfTheLuffNodesDistance)
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(3, 4);
    a->SetTwisted(true);
    // Without boat speed the apparent wind is the wind itself, and at wind angle 0 the sheet
    // heading is the one turn left in the expected direction.
    a->SetBoatSpeed(0);
    a->SetWindAngle(0);
    a->SetWindSpeed(12);
    a->Initalise(false);
    const double heading = AeroAnalysisModuleProbe::SheetHeading(*a) * AeroModuleSetUp_Degree;
    for (size_t b = 0; b < 3; ++b) {
        // A strip takes the upper node of its luff edge. These nodes lie on the z axis, so the
        // distance equals the height: strip 0 has h = 2 and a speed of 1.142857 x ln(6666.7),
        // about 10.06.
        const double h = 1.0 + static_cast<double>(b) + 1; // node (0, b + 1) lies at z = 2 + b
        const double speed = 12 * 0.04 / 0.42 * std::log(h / 0.0003);
        EXPECT_NEAR(a->GetStripWindAngles()[b], 0, 1e-15);
        EXPECT_NEAR((a->GetStripDirections()[b] - Point3d(std::cos(-heading), std::sin(-heading), 0)).norm(), 0, 1e-15);
        EXPECT_NEAR(a->GetStripVelocities()[b].norm(), speed, 1e-12);
    }

    // Wind from astern of the beam: the one-argument arctangent folds it forward.
    a->SetWindAngle(150);
    a->Initalise(false);
    EXPECT_LT(std::fabs(a->GetStripWindAngles()[0]), modelunits::kHalfPi);
}

TEST(AeroAnalysisModuleTest, HeelTurnsBothLatticesAboutX)
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(2, 2);
    a->SetHeel(90);
    // Passing true has the heel applied to the nodes. The checks below allow a small error because
    // the cosine of 90 degrees does not come out as exactly 0 in floating point.
    a->Initalise(true);
    int perRow = 0;
    int rows = 0;
    const Point3d* dense = a->GetDenseNodes(&perRow, &rows);
    // (0, 0, 1) turned by -90 degrees about x lies on +y.
    EXPECT_NEAR((dense[0] - Point3d(0, 1, 0)).norm(), 0, 1e-12);
    EXPECT_NEAR((a->GetPoints(&perRow, &rows)[0] - Point3d(0, 1, 0)).norm(), 0, 1e-12);
}

TEST(AeroAnalysisModuleTest, TheDefaultObjectLogsItsRunAndTheLatticeObjectDoesNot)
{
    const testsupport::ScratchFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    {
        // The lattice object has to come first: once the default object has run, the file exists
        // and its absence could no longer be tested.
        std::unique_ptr<AeroAnalysisModule> lattice = AeroModule_Lattice(2, 2);
        lattice->Initalise(false);
        EXPECT_FALSE(std::filesystem::exists("debug_out.txt"));
        AeroAnalysisModule bare;
        EXPECT_EQ(bare.GetUsrMaxPf(), DBL_MAX);
        bare.Initalise(false);
        EXPECT_FALSE(bare.DoAnalysis()); // no lattice
        EXPECT_EQ(bare.GetRunStatus(), AeroAnalysisModule::RunStatus::NoLattice);
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::exists(folder / "debug_out.txt"));
}

TEST(AeroAnalysisModuleTest, PropertiesStartAtTheirDefaultsAndAWakeNeedsTwoPoints)
{
    AeroAnalysisModule a;
    EXPECT_EQ(a.GetBoomAngle(), 10.3);
    EXPECT_EQ(a.GetWindAngle(), 35.0);
    EXPECT_EQ(a.GetWindSpeed(), 20.0);
    EXPECT_EQ(a.GetBoatSpeed(), 5.0);
    EXPECT_FALSE(a.GetTwisted());
    EXPECT_EQ(a.GetWakeLength(), 10.0);
    EXPECT_EQ(a.GetReduction(), 1);
    EXPECT_EQ(a.GetCLift(), 0.0);
    EXPECT_EQ(a.GetNCells(), 0);
    // A refused count returns false and leaves the earlier one, 11, in place. Two is the least
    // accepted: one segment with length and the closing zero one.
    EXPECT_FALSE(a.SetWakeNPoints(1));
    EXPECT_FALSE(a.SetWakeNPoints(1001));
    EXPECT_EQ(a.GetWakeNPoints(), 11u);
    EXPECT_TRUE(a.SetWakeNPoints(2));
    EXPECT_EQ(a.GetWakeNPoints(), 2u);

    struct Case {
        double speed, z0;
    };
    // z0 goes in steps and is not interpolated: 8.745 and 6 both give 5, and 5.659 and 2.1 both
    // give 0.5.
    for (const Case c : {Case{9, 20}, Case{8.745, 5}, Case{6, 5}, Case{5.659, 0.5}, Case{2.1, 0.5}, Case{2.057, 0.01}})
        EXPECT_EQ(AeroAnalysisModule::find_twist_z0(c.speed), c.z0) << c.speed;
}

} // namespace
