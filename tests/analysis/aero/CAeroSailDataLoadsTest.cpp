/*
 * Checks how forces on a sail's cells become nodal loads, pressures, Cp values, text output and
 * result records, and how one sail takes over another's forces. A flat sail of unit cells is built
 * and initialised first, which makes its cells; DoConstLoad or SailAnalysis then sets the cell
 * forces, and the queries under test work from those. With area 1 and normal +y the expected
 * values of a constant load can be worked out by hand. Arrays handed over by a query go through
 * AeroLoads_Take, which frees them.
 */
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"

#include "exchange/AeroResults.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// perRow x rows unit cells in the x-z plane from z = 1: every ring's normal is +y.
CAeroSailData* AeroLoads_Sail(int perRow, int rows, const char* name = "Main")
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            nodes.emplace_back(c, 0, 1 + r);
    auto* sail = new CAeroSailData(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
    sail->SetSailName(name);
    sail->SetWindSpeed(10);
    // Makes the cells, so it must come before any load or analysis; false leaves the nodes where
    // they were built.
    sail->Initalise(Point3d(), false);
    return sail;
}

// The sail analysed with one circulation for every ring.
std::unique_ptr<CAeroSailData> AeroLoads_Analysed(int perRow, int rows, double circulation = 1.0)
{
    std::unique_ptr<CAeroSailData> sail(AeroLoads_Sail(perRow, rows));
    // The number of rings is known only after initialisation: 3 x 3 nodes give 4.
    sail->SailAnalysis(std::vector<double>(static_cast<size_t>(sail->GetNCells()), circulation));
    return sail;
}

// The count is a reference because callers write Take(query(&n), n): the arguments may be
// evaluated in either order, and a copy of n could be made before the query has set it. The body
// reads it after both are done.
template <class T>
std::vector<T> AeroLoads_Take(T* array, const int& count)
{
    // Owned before the copy, so the array is released with delete[] even if building the vector
    // throws. A null array with count 0 gives an empty vector.
    std::unique_ptr<T[]> owned(array);
    return std::vector<T>(array, array + count);
}

TEST(CAeroSailDataLoadsTest, ACellForceLeavesItsNormalPartReversedOnTheNodesByTriangleAreas)
{
    std::unique_ptr<CAeroSailData> sail(AeroLoads_Sail(2, 2));
    // 90 degrees: v = (0, p z_max, 0) = (0, 6, 0) along the ring's normal.
    sail->DoConstLoad(3, 90);
    int n = 0;
    const std::vector<Point3d> loads = AeroLoads_Take(sail->GetFEMLoad(&n), n);
    ASSERT_EQ(n, 4);
    // Triangles (0, 1, 2) and (3, 2, 1) each take half the force: the shared diagonal's
    // nodes take a third of both halves.
    const double f = -6.0;
    // Node 0 lies in one triangle and gets a third of half of -6, which is -1; node 1 lies in both
    // and gets -2. The four add up to -6, the whole cell force reversed.
    const double expected[] = {f / 6, f / 3, f / 3, f / 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(loads[static_cast<size_t>(i)].y, expected[i], 1e-12) << i;
        EXPECT_NEAR(loads[static_cast<size_t>(i)].x, 0, 1e-12);
    }

    // A force in the cell's plane leaves nothing.
    sail->DoConstLoad(3, 0);
    // The new load replaces the old one: a remainder of the 90 degree load would show here as
    // norms of 1 and 2.
    for (const Point3d& l : AeroLoads_Take(sail->GetFEMLoad(&n), n))
        EXPECT_NEAR(l.norm(), 0, 1e-12);
}

TEST(CAeroSailDataLoadsTest, ConstantLoadKeepsTheSideTheLoadComesFrom)
{
    std::unique_ptr<CAeroSailData> sail(AeroLoads_Sail(3, 2));
    for (double angle : {90.0, -90.0}) {
        sail->DoConstLoad(2, angle);
        // One force per cell. The pointer is only borrowed here, unlike the arrays given to
        // AeroLoads_Take.
        const Point3d* fp = sail->GetFp();
        ASSERT_NE(fp, nullptr);
        // z_max 2: the force is the load's normal part with its sign, not its magnitude.
        EXPECT_NEAR(fp[0].y, angle > 0 ? 4 : -4, 1e-12) << angle;
        EXPECT_NEAR(fp[1].y, angle > 0 ? 4 : -4, 1e-12) << angle;
    }
}

TEST(CAeroSailDataLoadsTest, WithoutCellForcesTheNodalQueriesAreEmpty)
{
    std::unique_ptr<CAeroSailData> sail(AeroLoads_Sail(3, 3));
    // Starting from -1 shows that the query itself writes the 0.
    int n = -1;
    EXPECT_EQ(sail->GetFEMLoad(&n), nullptr);
    EXPECT_EQ(n, 0);
    n = -1;
    EXPECT_EQ(sail->GetPressure(&n, false), nullptr);
    EXPECT_EQ(sail->GetPressureExpanded(&n), nullptr);
    EXPECT_EQ(n, 0);
    n = -1;
    // An empty array, not null: the displays free whatever they are given.
    double* scalar = sail->GetPressureExpandedScalar(&n);
    EXPECT_NE(scalar, nullptr);
    EXPECT_EQ(n, 0);
    delete[] scalar;
    EXPECT_EQ(sail->GetResults(), nullptr);
    EXPECT_EQ(sail->GetCpPlot(0.5, &n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(CAeroSailDataLoadsTest, NodalPressuresAreNegativeWhereTheyPointToWindward)
{
    std::unique_ptr<CAeroSailData> sail(AeroLoads_Sail(2, 2));
    for (double angle : {90.0, -90.0}) {
        sail->DoConstLoad(1, angle);
        int n = 0;
        const std::vector<double> p = AeroLoads_Take(sail->GetPressureExpandedScalar(&n), n);
        ASSERT_EQ(n, 4);
        // A force to +y leaves nodal pressures to -y (positive); the other way round negative.
        EXPECT_NEAR(p[0], angle > 0 ? 2.0 / 6 : -2.0 / 6, 1e-12) << angle;
        EXPECT_NEAR(p[1], angle > 0 ? 2.0 / 3 : -2.0 / 3, 1e-12) << angle;
        // Both start at 0, yet at 90 degrees lo must come back as 1/3: the call overwrites its
        // arguments instead of widening the range they hold.
        double lo = 0;
        double hi = 0;
        sail->GetMinMaxPressure(lo, hi);
        // The range is signed. At -90 degrees the larger magnitude is the lower number, so lo is
        // -2/3 and hi is -1/3.
        EXPECT_NEAR(angle > 0 ? lo : hi, angle > 0 ? 2.0 / 6 : -2.0 / 6, 1e-12);
        EXPECT_NEAR(angle > 0 ? hi : lo, angle > 0 ? 2.0 / 3 : -2.0 / 3, 1e-12);
        // These two are magnitudes and come out the same for both directions.
        EXPECT_NEAR(sail->GetMaxPf(), 2.0 / 3, 1e-12);
        EXPECT_NEAR(sail->GetMinPf(), 2.0 / 6, 1e-12);
    }
}

TEST(CAeroSailDataLoadsTest, NodalCpDividesByTheNodesQuarterCellsAndTheTopStripsDynamicPressure)
{
    std::unique_ptr<CAeroSailData> sail = AeroLoads_Analysed(2, 2);
    int n = 0;
    const std::vector<double> cp = AeroLoads_Take(sail->GetCpFull(&n), n);
    ASSERT_EQ(n, 4);
    const std::vector<Point3d> loads = AeroLoads_Take(sail->GetFEMLoad(&n), n);
    const double v = sail->GetStripVelocities().back().norm();
    // At wind speed 10 this is 50 times the air density. In a single cell each node has one
    // quarter of area 1, hence the 0.25 below.
    const double q = 0.5 * sail->GetAirDensity() * v * v;
    for (size_t i = 0; i < 4; ++i) {
        const double magnitude = loads[i].norm() / (q * 0.25);
        EXPECT_NEAR(cp[i], loads[i].y > 0 ? -magnitude : magnitude, 1e-12) << i;
    }
}

TEST(CAeroSailDataLoadsTest, CpPlotTakesTheRowAtTheCeilingOfTheHeightFraction)
{
    std::unique_ptr<CAeroSailData> sail = AeroLoads_Analysed(3, 4);
    int n = 0;
    const std::vector<double> cp = AeroLoads_Take(sail->GetCpFull(&n), n);
    struct Case {
        double h;
        int row; // -1: no plot
    };
    // ceil(4 h): 0 the foot, 0.3 row 2, 1 the top row (4, less 1), above it or below 0 nothing.
    for (const Case c : {Case{0, 0}, Case{0.3, 2}, Case{0.75, 3}, Case{1, 3}, Case{1.5, -1}, Case{-0.5, -1}}) {
        SCOPED_TRACE(c.h);
        int count = -1;
        Point2d* plot = sail->GetCpPlot(c.h, &count);
        if (c.row < 0) {
            EXPECT_EQ(plot, nullptr);
            EXPECT_EQ(count, 0);
            continue;
        }
        // Taken only after the null case has been left, so the array is freed here.
        const std::vector<Point2d> points = AeroLoads_Take(plot, count);
        ASSERT_EQ(count, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(points[static_cast<size_t>(i)].x, i);
            // Compared exactly, since the plot must repeat the values of the full Cp array; h =
            // 0.3 gives ceil(1.2) = 2 and so starts at index 6.
            EXPECT_EQ(points[static_cast<size_t>(i)].y, cp[static_cast<size_t>(c.row * 3 + i)]);
        }
    }
}

TEST(CAeroSailDataLoadsTest, TheSetsPressureRangeStartsAtZeroAboveAndAtTheFirstSailBelow)
{
    AeroMultiSail set;
    // A set without sails answers 0 rather than an untouched starting value.
    EXPECT_EQ(set.GetMinPressure(), 0);
    EXPECT_EQ(set.GetMinPf(), 0);
    set.AddSail(AeroLoads_Sail(2, 2, "A"));
    set.AddSail(AeroLoads_Sail(2, 2, "B"));
    // Every nodal pressure negative (the loads come from -y).
    set.GetSail(0)->DoConstLoad(1, -90);
    set.GetSail(1)->DoConstLoad(2, -90);
    EXPECT_EQ(set.GetMaxPressure(), 0);
    // The second sail's force is -4, so its diagonal nodes have -4/3. The smallest magnitude, 1/3,
    // comes from the first sail, whose force is -2.
    EXPECT_NEAR(set.GetMinPressure(), -4.0 / 3, 1e-12);
    EXPECT_NEAR(set.GetMaxPf(), 4.0 / 3, 1e-12);
    EXPECT_NEAR(set.GetMinPf(), 1.0 / 3, 1e-12);
}

TEST(CAeroSailDataLoadsTest, TheLatticeTextFileListsNodesTrianglesAndStripNumberedQuadrilaterals)
{
    std::unique_ptr<CAeroSailData> sail(AeroLoads_Sail(3, 2));
    const testsupport::ScratchFolder folder;
    sail->WriteMesh((folder / "lattice.txt").c_str());
    // Node numbers start at 1. The triangles list the lower half of each cell first, then the
    // upper halves in the same cell order. Both quadrilaterals begin with 1 because they lie in
    // the same strip.
    const std::string expected = "6 4 2 2 2\r\n"
                                 "1 0.0000000000 0.0000000000 1.0000000000\r\n"
                                 "2 1.0000000000 0.0000000000 1.0000000000\r\n"
                                 "3 2.0000000000 0.0000000000 1.0000000000\r\n"
                                 "4 0.0000000000 0.0000000000 2.0000000000\r\n"
                                 "5 1.0000000000 0.0000000000 2.0000000000\r\n"
                                 "6 2.0000000000 0.0000000000 2.0000000000\r\n"
                                 "1 1 2 4\r\n2 2 3 5\r\n3 5 4 2\r\n4 6 5 3\r\n"
                                 "1 1 2 5 4\r\n1 2 3 6 5\r\n";
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / "lattice.txt"), expected);
    // A path that cannot be made writes nothing and raises nothing.
    sail->WriteMesh((folder / "no/such/folder.txt").c_str());
    // Looking for the parent shows that missing folders are not created either.
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

TEST(CAeroSailDataLoadsTest, TrianglePairsRunFromEachCellsCornerUpAndAcross)
{
    std::unique_ptr<CAeroSailData> sail(AeroLoads_Sail(3, 3));
    int cells = 0;
    int strips = 0;
    // The outputs are cells per strip and strips, not the array's length: 2 x 2 cells of two
    // triangles make 8. Indices start at 0, and a cell's two triangles are adjacent, so cell (1,
    // 1), the fourth, has entries 6 and 7.
    const std::vector<Point3i> t = AeroLoads_Take(sail->GetTriElems(&cells, &strips), 8);
    EXPECT_EQ(cells, 2);
    EXPECT_EQ(strips, 2);
    // Cell (1, 1): b = 4.
    EXPECT_EQ(t[6].x, 4);
    EXPECT_EQ(t[6].y, 7);
    EXPECT_EQ(t[6].z, 5);
    EXPECT_EQ(t[7].x, 5);
    EXPECT_EQ(t[7].y, 7);
    EXPECT_EQ(t[7].z, 8);
}

TEST(CAeroSailDataLoadsTest, TheResultRecordHoldsTheNodalLoadsPressuresWakeAndCoefficients)
{
    std::unique_ptr<CAeroSailData> sail = AeroLoads_Analysed(3, 3);
    // Set after the analysis and without initialising again, which would drop the results; the
    // record has to pick up the angles as they stand when it is made.
    sail->SetSheetingAngle(12);
    sail->SetHeel(7);
    const std::unique_ptr<AeroResults> record(sail->GetResults());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetNu(), 3);
    EXPECT_EQ(record->GetNv(), 3);
    int n = 0;
    const std::vector<Point3d> loads = AeroLoads_Take(sail->GetFEMLoad(&n), n);
    const std::vector<Point3d> pressures = AeroLoads_Take(sail->GetPressureExpanded(&n), n);
    ASSERT_EQ(record->GetGrid().size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        // The grid holds the nodal loads, not the node positions; the values are pressure
        // magnitudes without a sign.
        EXPECT_EQ(record->GetGrid()[i], loads[i]);
        EXPECT_EQ(record->GetValues()[i], pressures[i].norm());
    }
    EXPECT_EQ(record->GetSheetingAngle(), 12);
    EXPECT_EQ(record->GetHeelAngle(), 7);
    EXPECT_EQ(record->GetCLift(), sail->GetCLift());
    EXPECT_EQ(record->GetCp(), sail->GetCp());
}

TEST(CAeroSailDataLoadsTest, ImportTakesAnotherSailsForcesOnlyWhenEveryCellHasOne)
{
    std::unique_ptr<CAeroSailData> target(AeroLoads_Sail(3, 3, "Genoa"));
    std::unique_ptr<CAeroSailData> bare(AeroLoads_Sail(3, 3, "Other"));
    CString message;
    EXPECT_FALSE(target->CanImport(*bare, message));
    // The message names the sail that would receive the forces, not the one that lacks them.
    EXPECT_EQ(message, CString("Aero results not found for sail Genoa\n"));

    // A smaller analysed sail has too few forces: refused, and the import does nothing.
    std::unique_ptr<CAeroSailData> small = AeroLoads_Analysed(2, 2);
    // Cleared so that the name found below cannot be left over from the first refusal.
    message = "";
    EXPECT_FALSE(target->CanImport(*small, message));
    EXPECT_NE(message.Find("Genoa"), -1);
    // Called despite the refusal: the import makes its own check, and one force for four cells
    // leaves the target without any.
    target->ImportAeroPressure(*small);
    EXPECT_EQ(target->GetFp(), nullptr);

    std::unique_ptr<CAeroSailData> same = AeroLoads_Analysed(3, 3, 2.0);
    EXPECT_TRUE(target->CanImport(*same, message));
    target->ImportAeroPressure(*same);
    ASSERT_NE(target->GetFp(), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(target->GetFp()[i], same->GetFp()[i]);
}

} // namespace
