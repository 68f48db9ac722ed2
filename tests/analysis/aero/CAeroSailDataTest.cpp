/*
 * Checks how a sail's lattice is taken in, extended by a wing mast, turned into cells and copied,
 * and how its boom angles follow from the foot. The short constructor reads a doubled lattice,
 * which holds nodes and cell centres together; the long one takes nodes and centres as separate
 * arrays. The input mesh can be read straight after construction, but cells are looked at after
 * Initalise, which the tests call first. No flow is analysed, so the expected values follow from
 * the geometry and the values set.
 */
#include "analysis/aero/CAeroSailData.h"

#include "geometry/ModelRounding.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// A doubled lattice in the x-z plane: node (c, r) at (c·dx, 0, r·dz), with the foot
// rising by `footRise` per node along x.
std::vector<Point3d> AeroSailData_Doubled(int perRow, int rows, double dx = 1, double dz = 1, double footRise = 0)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            nodes.emplace_back(c * dx, 0, r * dz + c * footRise);
    return nodes;
}

std::vector<Point3d> AeroSailData_Input(CAeroSailData& sail, int& perRow, int& rows)
{
    // GetInputMesh fills perRow and rows by reference and returns the sail's own array. The nodes
    // are copied so that whole meshes can be compared; the null that a default sail returns
    // becomes an empty vector.
    const Point3d* p = sail.GetInputMesh(perRow, rows);
    return p ? std::vector<Point3d>(p, p + perRow * rows) : std::vector<Point3d>();
}

TEST(CAeroSailDataTest, ADoubledLatticeKeepsItsEvenNodesAndTakesItsOddOnesAsCellCentres)
{
    const std::vector<Point3d> doubled = AeroSailData_Doubled(5, 5);
    CAeroSailData sail(doubled.data(), 5, 5);
    int perRow = 0;
    int rows = 0;
    const std::vector<Point3d> input = AeroSailData_Input(sail, perRow, rows);
    ASSERT_EQ(perRow, 3);
    ASSERT_EQ(rows, 3);
    // Input node (c, r) is doubled node (2c, 2r), so five nodes a side leave three, spaced 2
    // apart.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(input[static_cast<size_t>(r * 3 + c)], Point3d(2 * c, 0, 2 * r));
    int densePerRow = 0;
    int denseRows = 0;
    const Point3d* dense = sail.GetDenseNodes(&densePerRow, &denseRows);
    EXPECT_NE(dense, sail.GetInputMesh(perRow, rows)); // a copy, not the same array
    EXPECT_EQ(std::vector<Point3d>(dense, dense + 9), input);

    // The given centres are the cells' control points once the lattice is built.
    sail.Initalise(Point3d(), false);
    ASSERT_EQ(sail.GetNCells(), 4);
    // These are the doubled nodes with both indices odd, listed in the order of the cells: along
    // the row first, then upwards.
    const Point3d centres[] = {{1, 0, 1}, {3, 0, 1}, {1, 0, 3}, {3, 0, 3}};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(sail.GetCells()[static_cast<size_t>(k)]->centre, centres[k]);
}

TEST(CAeroSailDataTest, AWingMastPutsThreePointsAChordAheadOfEachLuffNode)
{
    struct Case {
        const char* what;
        std::vector<mastSection> sections;
        double chord; // metres
    };
    // A metre is 100000 model units, so 20000 is a chord of 0.2. In the second list the middle row
    // lies at height 0.5, between 0 and 0.75: 10000 + 0.5 / 0.75 = 10000.67. Without the
    // truncation the chord would be 0.1000067, far outside the tolerance of 1e-12.
    const Case cases[] = {
        {"twenty centimetres", {{20000, 10000, 0.0}, {20000, 10000, 1.0}}, 0.2},
        // 10000.67 model units half way up truncates to 10000.
        {"truncated to model units", {{10000, 0, 0.0}, {10001, 0, 0.75}, {10000, 0, 1.0}}, 0.1},
        {"empty list: no chord", {}, 0.0},
    };
    const std::vector<Point3d> doubled = AeroSailData_Doubled(5, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWingMastDef wing;
        wing.SetIncludeWingMast(true);
        wing.SetWingAngle(0);
        wing.SetSectionData(c.sections);
        CAeroSailData sail(doubled.data(), 5, 5, &wing);
        EXPECT_EQ(sail.GetNWingPoints(), 3);
        int perRow = 0;
        int rows = 0;
        const std::vector<Point3d> input = AeroSailData_Input(sail, perRow, rows);
        ASSERT_EQ(perRow, 6);
        ASSERT_EQ(rows, 3);
        for (int r = 0; r < 3; ++r) {
            // Each row starts with the three wing points, so the luff node is at index 3 and the
            // sail's own nodes follow it.
            const Point3d luff = input[static_cast<size_t>(r * 6 + 3)];
            EXPECT_EQ(luff, Point3d(0, 0, 2 * r));
            // For a chord of 0.2 the points are at x = -0.2, -0.133 and -0.067, each a third of
            // the chord apart. With no chord all three fall on the luff node.
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(input[static_cast<size_t>(r * 6 + j)].x, -(3 - j) * c.chord / 3, 1e-12);
        }
    }
}

TEST(CAeroSailDataTest, AWingMastTurnsWithItsAngleAndItsCellsTakeTheirCornersMean)
{
    CWingMastDef wing;
    wing.SetIncludeWingMast(true);
    wing.SetWingAngle(90); // (-1, 0, 0) turned by rotateZ through minus 90 degrees: (0, -1, 0)
    const std::vector<Point3d> doubled = AeroSailData_Doubled(5, 5);
    // No section data is set here, so the definition's own sections apply; their chord at the foot
    // comes out as 0.2.
    CAeroSailData sail(doubled.data(), 5, 5, &wing);
    int perRow = 0;
    int rows = 0;
    const std::vector<Point3d> input = AeroSailData_Input(sail, perRow, rows);
    EXPECT_NEAR(input[0].x, 0, 1e-12);
    EXPECT_NEAR(input[0].y, -0.2, 1e-12);

    // The given centres serve where the lattice is laid without its wing mast: in a copy.
    CAeroSailData copy(sail);
    copy.Initalise(Point3d(), false);
    // Six nodes a row make three wing cells and two sail cells. Cell 0 belongs to the wing mast,
    // for which the doubled lattice has no centre, so it takes the mean of its corners; cell 3 is
    // the first one of the sail itself.
    ASSERT_EQ(copy.GetCellsPerRow(), 5);
    const AeroCell& wingCell = *copy.GetCells()[0];
    const Point3d mean = (wingCell.c1 + wingCell.c2 + wingCell.c3 + wingCell.c4) / 4;
    EXPECT_NEAR((wingCell.centre - mean).norm(), 0, 1e-12);
    EXPECT_EQ(copy.GetCells()[3]->centre, Point3d(1, 0, 1)); // the doubled lattice's centre
}

TEST(CAeroSailDataTest, SeparateCentresAreCopiedOneToOneOrShiftedPastTheWingCells)
{
    const std::vector<Point3d> nodes = AeroSailData_Doubled(3, 3);
    // The centres are at y = 1 and the nodes at y = 0, so a given centre cannot be mistaken for
    // the mean of a cell's corners.
    std::vector<Point3d> centres{{0.5, 1, 0.5}, {1.5, 1, 0.5}, {0.5, 1, 1.5}, {1.5, 1, 1.5}};
    CAeroSailData plain(nodes.data(), 3, 3, centres.data(), 2, 2, nullptr);
    plain.Initalise(Point3d(), false);
    ASSERT_EQ(plain.GetNCells(), 4);
    EXPECT_EQ(plain.GetCells()[3]->centre, centres[3]);

    CWingMastDef wing;
    wing.SetIncludeWingMast(true);
    CAeroSailData winged(nodes.data(), 3, 3, centres.data(), 2, 2, &wing);
    winged.Initalise(Point3d(), false);
    ASSERT_EQ(winged.GetCellsPerRow(), 5);
    // The wing mast's own placing uses no centres; the lattice records take the corners' mean.
    const AeroCell& sailCell = *winged.GetCells()[5 + 4];
    EXPECT_EQ(sailCell.centre, (sailCell.c1 + sailCell.c2 + sailCell.c3 + sailCell.c4) / 4);

    CAeroSailData none(nodes.data(), 3, 3, nullptr, 0, 0, nullptr);
    none.Initalise(Point3d(), false);
    EXPECT_EQ(none.GetCells()[0]->centre, Point3d(0.5, 0, 0.5));
}

TEST(CAeroSailDataTest, BoomAnglesFollowTheFootByTheSailsType)
{
    // A main whose foot rises 1 in 2: 26.565 degrees; with no x extent it stays 0.
    const std::vector<Point3d> rising = AeroSailData_Doubled(3, 3, 1, 1, 0.5);
    // The constructor already works out the angle, so it can be read here without Initalise.
    CAeroSailData main(rising.data(), 3, 3, nullptr, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(main.GetBoomVertAngle(), std::atan(0.5) * 180 / modelunits::kPi);
    const std::vector<Point3d> vertical = AeroSailData_Doubled(3, 3, 0, 1, 0.5);
    CAeroSailData upright(vertical.data(), 3, 3, nullptr, 0, 0, nullptr);
    EXPECT_EQ(upright.GetBoomVertAngle(), 0);

    // The set-up recomputes it for the sails with a boom and leaves every other alone.
    struct Case {
        CBasicSail::SailType_t type;
        bool follows;
    };
    const Case cases[] = {{CBasicSail::Main, true},       {CBasicSail::Gaff, true},  {CBasicSail::GaffLow, true},
                          {CBasicSail::Dhow, true},       {CBasicSail::GaffTopsail, true},
                          {CBasicSail::Spinnaker, false}, {CBasicSail::Asym, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CAeroSailData sail(rising.data(), 3, 3, nullptr, 0, 0, nullptr);
        sail.SetSailType(c.type);
        // A marker unlike the computed 26.565: if it is still there after the set-up, the angle
        // was not recomputed.
        sail.SetBoomVertAngle(7);
        sail.Initalise(Point3d(), false);
        EXPECT_DOUBLE_EQ(sail.GetBoomVertAngle(), c.follows ? std::atan(0.5) * 180 / modelunits::kPi : 7);
        if (!c.follows) {
            // The sails that keep their vertical angle take the horizontal one from the sheeting
            // angle.
            EXPECT_EQ(sail.GetBoomHorzAngle(), sail.GetSheetingAngle());
        }
    }
    // With dx = 0 the foot has a rise but no run, so there is no slope to compute and the marker
    // has to survive.
    CAeroSailData sheer(vertical.data(), 3, 3, nullptr, 0, 0, nullptr);
    sheer.SetBoomVertAngle(7);
    sheer.Initalise(Point3d(), false);
    EXPECT_EQ(sheer.GetBoomVertAngle(), 7); // no x extent: unchanged
}

TEST(CAeroSailDataTest, AGenoasBoomAnglesAreItsFootsDirectionsInDegrees)
{
    // Clew below the tack: the x-z angle is taken in [0, 360).
    const std::vector<Point3d> nodes{{0, 0, 0}, {1, 0, -1}, {0, 0, 10}, {1, 0, 9}};
    CAeroSailData genoa(nodes.data(), 2, 2, nullptr, 0, 0, nullptr);
    genoa.SetSailType(CBasicSail::Genoa);
    genoa.SetBoomVertAngle(3);
    EXPECT_DOUBLE_EQ(genoa.GetBoomVertAngle(), Point3d(1, 0, -1).get_angleXZ() * 57.29577951308238);
    EXPECT_NEAR(genoa.GetBoomVertAngle(), 315, 1e-9);
    // Sheeted about the vertical luff by 10 degrees, the foot points 10 degrees off x.
    genoa.SetSheetingAngle(10);
    EXPECT_NEAR(genoa.GetBoomHorzAngle(), 10, 1e-9);

    CAeroSailData empty;
    // Without nodes there is no foot to take a direction from, and both angles are 0.
    empty.SetSailType(CBasicSail::Genoa);
    EXPECT_EQ(empty.GetBoomVertAngle(), 0);
    EXPECT_EQ(empty.GetBoomHorzAngle(), 0);
}

TEST(CAeroSailDataTest, ACopyKeepsTheLatticeDesignInputsAndSheetingButNotTheFlowOrWingMast)
{
    CWingMastDef wing;
    wing.SetIncludeWingMast(true);
    const std::vector<Point3d> doubled = AeroSailData_Doubled(5, 5);
    CAeroSailData source(doubled.data(), 5, 5, &wing);
    source.SetSailName("Genoa 2");
    source.SetSailType(CBasicSail::Genoa);
    source.SetAeroMeshType("Fine");
    source.SetReefLuff(1.5);
    source.SetReefLeech(2.5);
    source.SetForestayToTack(0.3);
    source.SetRigDragArea(4);
    source.SetRigDragForce(Point3d(1, 2, 3));
    source.SetRigDragCoE(Point3d(4, 5, 6));
    source.SetSheetingAngle(20);
    source.SetRigMountIndex(2);
    source.SetWindSpeed(8);
    // Set up before the copy is made, so that the source has a positioned mesh for the copy to
    // carry over.
    source.Initalise(Point3d(0, 1, 0), true);

    CAeroSailData copy(source);
    EXPECT_EQ(copy.GetSailName(), "Genoa 2");
    EXPECT_EQ(copy.GetSailType(), CBasicSail::Genoa);
    EXPECT_EQ(copy.GetAeroMeshType(), "Fine");
    EXPECT_EQ(copy.GetReefLuff(), 1.5);
    EXPECT_EQ(copy.GetReefLeech(), 2.5);
    EXPECT_EQ(copy.GetForestayToTack(), 0.3);
    EXPECT_EQ(copy.GetRigDragArea(), 4);
    EXPECT_EQ(copy.GetRigDragForce(), Point3d(1, 2, 3));
    EXPECT_EQ(copy.GetRigDragCoE(), Point3d()); // not copied
    EXPECT_EQ(copy.GetSheetingAngle(), 20);
    EXPECT_EQ(copy.GetRigMountIndex(), 0);
    EXPECT_EQ(copy.GetNWingPoints(), 0);
    EXPECT_FALSE(copy.GetWingMastOptions().GetIncludeWingMast());
    EXPECT_FALSE(copy.checkResultValid());
    // The wing points stay in the lattice as ordinary nodes; the positioned mesh is the source's.
    int perRow = 0;
    int rows = 0;
    int sourcePerRow = 0;
    int sourceRows = 0;
    // Each call gets its own size variables because C++ does not fix the order in which the two
    // arguments are evaluated.
    EXPECT_EQ(AeroSailData_Input(copy, perRow, rows), AeroSailData_Input(source, sourcePerRow, sourceRows));
    EXPECT_EQ(perRow, 6);
    const Point3d* dense = copy.GetDenseNodes(&perRow, &rows);
    const Point3d* sourceDense = source.GetDenseNodes(&sourcePerRow, &sourceRows);
    // Six nodes a row, wing points included, by three rows make the 18 nodes compared.
    EXPECT_EQ(std::vector<Point3d>(dense, dense + 18), std::vector<Point3d>(sourceDense, sourceDense + 18));
}

TEST(CAeroSailDataTest, ADefaultSailHasNoResultsAndAnElevenPointTenMetreWake)
{
    CAeroSailData sail;
    EXPECT_FALSE(sail.checkResultValid());
    EXPECT_EQ(sail.GetNWingPoints(), 0);
    EXPECT_EQ(sail.GetWakeLength(), 10.0);
    EXPECT_EQ(sail.GetWakeNPoints(), 11u);
    EXPECT_EQ(sail.GetSheetingAngle(), 10.3);
    EXPECT_EQ(sail.GetUsrMaxPf().x, -DBL_MAX);
    EXPECT_EQ(sail.GetUsrMaxPressure().y, DBL_MAX);
    // Starting from -1 shows that the size is written even when there is no mesh to return.
    int perRow = -1;
    int rows = -1;
    EXPECT_EQ(sail.GetInputMesh(perRow, rows), nullptr);
    EXPECT_EQ(perRow, 0);
    int count = -1;
    EXPECT_EQ(sail.GetCp(&count), nullptr);

    // A wake line needs two points at least: a smaller count is refused.
    EXPECT_FALSE(sail.SetWakeNPoints(1));
    // A refusal is reported by the return value and leaves the former count of 11 in place, so a
    // caller that ignores the result keeps a usable wake.
    EXPECT_FALSE(sail.SetWakeNPoints(0));
    EXPECT_EQ(sail.GetWakeNPoints(), 11u);
    EXPECT_TRUE(sail.SetWakeNPoints(2));
    EXPECT_EQ(sail.GetWakeNPoints(), 2u);
}

} // namespace
