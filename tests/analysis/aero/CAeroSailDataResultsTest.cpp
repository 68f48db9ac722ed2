/*
 * Checks what the sail analysis yields once circulations are handed to it: cell forces, the
 * coefficients of cell, strip, sail and rig, the centre of effort, and the arrays and angles given
 * out for output. A helper lays a flat lattice, sets the wind and calls Initalise; most tests then
 * pass one circulation per cell to SailAnalysis and read the results back. The lattices are plain
 * enough for the expected figures to be worked by hand. Heel, leeway and rig drag have to be set
 * before the call that is to show their effect.
 */
#include "analysis/aero/CAeroSailData.h"

#include "geometry/ModelRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Radians per degree: the sail's setters take degrees, while std::cos and std::sin take radians.
constexpr double AeroResults_Degree = 0.017453292519943278;

// perRow x rows unit cells in the x-z plane from z = 1, flow along x at `speed`.
std::unique_ptr<CAeroSailData> AeroResults_Sail(int perRow, int rows, double speed = 10, double windAngle = 0)
{
    // Nodes go row by row with x running fastest, so node (c, r) is at index r * perRow + c. The
    // lattice has (perRow - 1) * (rows - 1) cells, which is the number of circulations
    // SailAnalysis is given in the tests.
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            nodes.emplace_back(c, 0, 1 + r);
    auto sail = std::make_unique<CAeroSailData>(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
    sail->SetWindSpeed(speed);
    sail->SetWindAngle(windAngle);
    // Speed and angle go in before Initalise, so the lattice is set up with the wind the test asks
    // for.
    sail->Initalise(Point3d(), false);
    return sail;
}

TEST(CAeroSailDataResultsTest, ARingsCirculationGivesTheKuttaJoukowskiForceAndItsCoefficients)
{
    // One unit cell, unit circulation, 10 m/s: rho V Gamma per metre of luff.
    auto sail = AeroResults_Sail(2, 2);
    sail->SailAnalysis(std::vector<double>{1.0});
    ASSERT_TRUE(sail->checkResultValid());
    const double rho = sail->GetAirDensity();
    EXPECT_NEAR(sail->GetForce().y, rho * 10, 1e-12);
    EXPECT_NEAR(sail->GetForce().x, 0, 1e-12);
    int count = 0;
    const double* cp = sail->GetCp(&count);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(cp[0], 0.2, 1e-12); // -4 (dir . dV) / |V| with dV = -0.5 x
    // At 10 m/s the pressure is 50 rho and the cell's area is 1, so a force of 10 rho gives 10 /
    // 50 = 0.2, the same figure as the cell's Cp. The density cancels out of the coefficients.
    const double q = 0.5 * rho * 100;
    EXPECT_NEAR(sail->GetCLift(), rho * 10 / q, 1e-12);
    EXPECT_NEAR(sail->GetCp(), rho * 10 / q, 1e-12); // the force points to leeward
    EXPECT_NEAR(sail->GetCDrag(), 0, 1e-12);
    EXPECT_NEAR(sail->GetCHeel(), rho * 10 / q, 1e-12);
    EXPECT_NEAR(sail->GetCDrive(), 0, 1e-12);
}

TEST(CAeroSailDataResultsTest, TheBoundVorticityIsTheChordwiseDifferenceOfNeighbouringRings)
{
    // Equal circulations on two rings of a strip cancel on their shared edge: the second
    // cell carries no force, the first all of it.
    auto sail = AeroResults_Sail(3, 2);
    // The luff edge carries the first ring's 2, the shared edge 2 - 2 = 0, which is exact and
    // needs no tolerance. The strip's force is then 20 rho, and over q A = 50 rho * 2 its lift
    // coefficient is 0.2.
    sail->SailAnalysis(std::vector<double>{2.0, 2.0});
    const Point3d* fp = sail->GetFp();
    EXPECT_NEAR(fp[0].y, sail->GetAirDensity() * 10 * 2, 1e-12);
    EXPECT_EQ(fp[1], Point3d());
    int strips = 0;
    double* clc = sail->GetClc(&strips);
    ASSERT_EQ(strips, 1);
    EXPECT_NEAR(clc[0], sail->GetAirDensity() * 20 / (0.5 * sail->GetAirDensity() * 100 * 2), 1e-12);
}

TEST(CAeroSailDataResultsTest, HeelReducesTheDynamicPressureByTheCrossFlowThroughTheSail)
{
    struct Case {
        double heel;
        double windAngle;
        double factor;
    };
    // The factor is 1 - (sin heel * sin wind angle)^2: 1 at heel 0, 1 - 1 = 0 at 90 and 90, and 1
    // - 0.5 * 0.5 = 0.75 at heel 30 with the wind abeam.
    const Case cases[] = {{0, 30, 1}, {90, 90, 0}, {30, 90, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heel);
        auto sail = AeroResults_Sail(2, 2, 10, c.windAngle);
        sail->SetHeel(c.heel);
        // The helper has already set the sail up at heel 0, so the set-up is repeated after
        // SetHeel.
        sail->Initalise(Point3d(), false);
        const double q = 0.5 * sail->GetAirDensity() * 100 * c.factor;
        const Point3d force(0, 3, 0);
        const CAeroCoeffRes res = sail->CalculateCoeffResultValues(std::vector<double>{q}, force, 1);
        if (c.factor == 0) {
            // Dividing by q = 0 gives NaN for a zero numerator and infinity for any other;
            // isfinite rejects both.
            EXPECT_FALSE(std::isfinite(res.CLift));
        } else {
            const double a = c.windAngle * AeroResults_Degree;
            const double phi = c.heel * AeroResults_Degree;
            EXPECT_NEAR(res.CLift, 3 * std::cos(a) * std::cos(phi) / q, 1e-12);
        }
        // The analysis computes the same q from the strip's flow.
        sail->SailAnalysis(std::vector<double>{1.0});
        int n = 0;
        const double* cp = sail->GetCp(&n);
        if (c.factor == 0) {
            EXPECT_EQ(cp[0], 0); // only the cell Cp tests q for zero
        }
    }
}

TEST(CAeroSailDataResultsTest, ForcesAreResolvedIntoLiftDragDriveAndHeelAtHeelZero)
{
    auto sail = AeroResults_Sail(2, 2, 10, 30);
    const double b = 30 * AeroResults_Degree;
    struct Case {
        Point3d force;
        double lift, drag, drive, heel;
    };
    // With a pressure of 1 the coefficients equal the force's components. At 30 degrees a unit
    // force along x gives lift -0.5 and drag 0.866; its drive is -1 because drive counts positive
    // towards -x.
    const Case cases[] = {
        {{1, 0, 0}, -std::sin(b), std::cos(b), -1, 0},
        {{0, 1, 0}, std::cos(b), std::sin(b), 0, 1},
    };
    for (const Case& c : cases) {
        const CAeroCoeffRes res = sail->CalculateCoeffResultValues(std::vector<double>{1.0}, c.force, 1);
        EXPECT_NEAR(res.CLift, c.lift, 1e-12);
        EXPECT_NEAR(res.CDrag, c.drag, 1e-12);
        EXPECT_NEAR(res.CDrive, c.drive, 1e-12);
        EXPECT_NEAR(res.CHeel, c.heel, 1e-12);
    }
    // Leeway turns drive and heel with the hull.
    sail->SetLeeway(5);
    // The same force along y was pure heel before. With the hull turned by 5 degrees it has sin 5
    // = 0.087 of drive and cos 5 = 0.996 of heel.
    const CAeroCoeffRes res = sail->CalculateCoeffResultValues(std::vector<double>{1.0}, Point3d(0, 1, 0), 1);
    EXPECT_NEAR(res.CDrive, std::sin(5 * AeroResults_Degree), 1e-12);
    EXPECT_NEAR(res.CHeel, std::cos(5 * AeroResults_Degree), 1e-12);
}

TEST(CAeroSailDataResultsTest, AStripWithoutWindHasCellCpZeroAndStripCoefficientsThatAreNotFinite)
{
    // Two nodes by three rows make two strips of one cell each, hence two circulations. At speed 0
    // the pressure is 0: the cell Cp tests for that and returns exactly 0, while the strip
    // coefficients divide by it. Whoever reads them has to allow for infinity and NaN.
    auto sail = AeroResults_Sail(2, 3, 0);
    sail->SailAnalysis(std::vector<double>{1.0, 0.5});
    int n = 0;
    const double* cp = sail->GetCp(&n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(cp[0], 0);
    EXPECT_EQ(cp[1], 0);
    double* clc = sail->GetClc(&n);
    EXPECT_FALSE(std::isfinite(clc[0]));
    double* cdc = sail->GetCdc(&n);
    EXPECT_FALSE(std::isfinite(cdc[1]));
}

TEST(CAeroSailDataResultsTest, WithoutRigDragTheRigRecordIsZeroOverZeroAndTheTotalIsTheSails)
{
    auto sail = AeroResults_Sail(3, 3);
    sail->SailAnalysis(std::vector<double>{1.0, 0.4, 0.8, 0.3});
    // No rig force over no rig area is 0 / 0. NaN is unequal even to itself, so the equalities on
    // the total below would fail if this record leaked into it.
    EXPECT_TRUE(std::isnan(sail->GetCoeffResRig().CLift));
    EXPECT_TRUE(std::isnan(sail->GetCoeffResRig().Cp));
    const CAeroCoeffRes& s = sail->GetCoeffRes();
    const CAeroCoeffRes& t = sail->GetCoeffResTot();
    EXPECT_EQ(t.Cp, s.Cp);
    EXPECT_EQ(t.CLift, s.CLift);
    EXPECT_EQ(t.CDrag, s.CDrag);
    EXPECT_EQ(t.CDrive, s.CDrive);
    EXPECT_EQ(t.CHeel, s.CHeel);

    // With a rig drag of its own area, the total adds forces and areas.
    sail->SetRigDragForce(Point3d(5, 0, 0));
    sail->SetRigDragArea(2);
    // The analysis runs again so that the rig record and the total take up the drag just set. The
    // total is (Fx + 5) / (6 q), a quotient of sums and not the sum of the two coefficients.
    sail->SailAnalysis(std::vector<double>{1.0, 0.4, 0.8, 0.3});
    const double q = 0.5 * sail->GetAirDensity() * 100;
    EXPECT_NEAR(sail->GetCoeffResRig().CDrag, 5 / (q * 2), 1e-12);
    EXPECT_NEAR(sail->GetCoeffResTot().CDrag, (sail->GetForce().x + 5) / (q * (4 + 2)), 1e-12);
}

TEST(CAeroSailDataResultsTest, TheCentreOfEffortWeighsEachCellByCpAreaAndItsNormalsAcrossBoatPart)
{
    auto sail = AeroResults_Sail(3, 2);
    sail->SailAnalysis(std::vector<double>{1.0, 3.0}); // Cp 0.2 and 0.4 on equal cells
    const Point3d centre = sail->GetCenterOfEffort();
    // The second cell's bound circulation is 3 - 1 = 2, twice the first's, hence Cp 0.4 against
    // 0.2. The centre falls at (0.1 + 0.6) / 0.6 = 1.167, downstream of the sail's middle at x =
    // 1.
    EXPECT_NEAR(centre.x, (0.5 * 0.2 + 1.5 * 0.4) / 0.6, 1e-12);
    EXPECT_NEAR(centre.z, 1.5, 1e-12);
    EXPECT_DOUBLE_EQ(sail->GetTotalArea(), 2);
}

TEST(CAeroSailDataResultsTest, QueriesHandOutNewArraysExceptTheBorrowedPositionedNodes)
{
    auto sail = AeroResults_Sail(3, 4);
    sail->iwakesim(sail->GetCells());
    sail->build_wakemats();
    sail->SailAnalysis(std::vector<double>(6, 1.0));
    int perRow = 0;
    int rows = 0;
    // With false the caller gets the sail's own array, the one GetDenseNodes returns, and must not
    // delete it. With true it gets a copy that it owns, freed here by the unique_ptr.
    Point3d* borrowed = sail->GetPoints(&perRow, &rows, false);
    int densePerRow = 0;
    int denseRows = 0;
    EXPECT_EQ(borrowed, sail->GetDenseNodes(&densePerRow, &denseRows));
    EXPECT_EQ(perRow, 3);
    std::unique_ptr<Point3d[]> own(sail->GetPoints(&perRow, &rows, true));
    EXPECT_NE(own.get(), borrowed);
    EXPECT_EQ(own[4], borrowed[4]);

    std::unique_ptr<Point3d[]> controls(sail->GetControlPoints(&perRow, &rows, false));
    EXPECT_EQ(perRow, 2);
    EXPECT_EQ(rows, 3);
    // Three by four nodes make two by three cells. Index 5 is the second cell of the third strip,
    // centred at x = 1.5 and z = 1 + 2.5.
    EXPECT_EQ(controls[5], Point3d(1.5, 0, 3.5));
    int count = 0;
    std::unique_ptr<Point3d[]> luff(sail->GetLuffPoints(&count));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(luff[2], Point3d(0.5, 0, 3.5));
    std::unique_ptr<Point3d[]> wake(sail->GetWakeLines(&count));
    // Points come in pairs of start and end: four wake lines of 11 segments, then four
    // trailing-edge segments, 48 pairs or 96 points. Index 88 thus opens the first trailing-edge
    // pair, which starts where the first wake line's eleventh segment ends.
    ASSERT_EQ(count, 2 * (4 * 11 + 4));
    EXPECT_EQ(wake[0], sail->GetWakeSegs()[0]->start);
    EXPECT_EQ(wake[2 * 44], sail->GetWakeSegs()[10]->end);
    EXPECT_EQ(wake[2 * 44 + 1], sail->GetTrailingEdgeSegs()[0]->end);
    std::unique_ptr<Point2d[]> plot(sail->GetLiftcPlot(&count));
    ASSERT_EQ(count, 3);
    int strips = 0;
    EXPECT_EQ(plot[1].x, sail->GetClc(&strips)[1]);
    EXPECT_EQ(plot[1].y, 2.5); // the z of the strip's first control point

    // The positions read the positioned lattice; the reference heights the input.
    EXPECT_EQ(sail->GetClew(), Point3d(2, 0, 1));
    EXPECT_EQ(sail->GetHeadLuff(), Point3d(0, 0, 4));
    EXPECT_EQ(sail->GetHeadLeech(), Point3d(2, 0, 4));
    EXPECT_EQ(sail->GetZRef(), 1);
    EXPECT_EQ(sail->GetZExtent(), 3);
    CAeroSailData empty;
    EXPECT_EQ(empty.GetTack(), Point3d());
    EXPECT_EQ(empty.GetControlPoints(&perRow, &rows, false), nullptr);
}

TEST(CAeroSailDataResultsTest, OutputWindAnglesAndTheReferenceWindIgnoreLeeway)
{
    auto sail = AeroResults_Sail(2, 2, 8, 40);
    sail->SetLeeway(6);
    sail->SetHeel(20);
    const double t = 40 * AeroResults_Degree;
    const double cosHeel = std::cos(20 * AeroResults_Degree);
    EXPECT_NEAR((sail->GetWindVel() - Point3d(std::cos(t), std::sin(t), 0) * 8).norm(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(sail->GetOutputAWA(), t);
    // For 40 degrees and heel 20 this is atan(0.940 * 0.839) = 38.3 degrees. With the heeled
    // reference on, the set angle counts as the heeled one, and the upright angle becomes
    // atan(0.839 / 0.940) = 41.8 degrees.
    EXPECT_DOUBLE_EQ(sail->GetOutputAWAHeeled(), std::atan(cosHeel * std::tan(t)));
    EXPECT_EQ(sail->GetOutputTWA(), 0);
    sail->SetHeeledReference(true);
    EXPECT_DOUBLE_EQ(sail->GetOutputAWA(), std::atan(std::tan(t) / cosHeel));
    EXPECT_DOUBLE_EQ(sail->GetOutputAWAHeeled(), t);

    sail->SetTwisted(true);
    sail->SetBoatSpeed(3);
    // The set wind is now the true wind, and the boat's speed adds to its x part: 5.14 across and
    // 6.13 + 3 = 9.13 along, so 29.4 degrees at 10.5 m/s. The heeled reference is still on, yet
    // the upright twisted angle is not divided by cosHeel.
    const double across = std::sin(t) * 8;
    const double along = std::cos(t) * 8 + 3;
    EXPECT_DOUBLE_EQ(sail->GetOutputAWA(), std::atan(across / along));
    EXPECT_DOUBLE_EQ(sail->GetOutputAWAHeeled(), std::atan(cosHeel * across / along));
    EXPECT_DOUBLE_EQ(sail->GetOutputTWA(), t);
    EXPECT_NEAR(sail->GetWindVel().norm(), std::sqrt(across * across + along * along), 1e-12);
}

} // namespace

TEST(CAeroSailDataResultsTest, EachStripsCoefficientsResolveItsForceOverItsOwnPressureAndArea)
{
    // Two strips of one cell each, 1 m and 2 m tall, with different circulations: each
    // strip's force (its one cell's) resolved along the flow, across it, along the
    // hull and across the hull, over q A of that strip (q = rho V^2 / 2 at no heel).
    const double rows[] = {1, 2, 4};
    std::vector<Point3d> nodes;
    for (double z : rows)
        for (double x : {0.0, 1.0})
            nodes.emplace_back(x, 0, z);
    const double areas[] = {1, 2};
    for (double leeway : {0.0, 5.0}) {
        SCOPED_TRACE(leeway);
        CAeroSailData sail(nodes.data(), 2, 3, nullptr, 0, 0, nullptr);
        sail.SetWindSpeed(10);
        sail.SetWindAngle(30);
        sail.SetLeeway(leeway);
        sail.Initalise(Point3d(), false);
        sail.SailAnalysis(std::vector<double>{1.0, 0.5});
        ASSERT_TRUE(sail.checkResultValid());
        const double q = 0.5 * sail.GetAirDensity() * 100;
        // The flow meets the sail at the wind angle less the leeway, 25 degrees in the second
        // round, whereas the drive and heel axes turn by the leeway alone.
        const double b = (30 - leeway) * AeroResults_Degree;
        const double l = leeway * AeroResults_Degree;
        const Point3d drag(std::cos(b), std::sin(b), 0);
        const Point3d lift(-std::sin(b), std::cos(b), 0);
        const Point3d drive(-std::cos(l), std::sin(l), 0);
        const Point3d heel(std::sin(l), std::cos(l), 0);
        int n = 0;
        const double* clc = sail.GetClc(&n);
        ASSERT_EQ(n, 2);
        const double* cdc = sail.GetCdc(&n);
        const std::unique_ptr<Point2d[]> cdrive(sail.GetCDrivecPlot(&n));
        ASSERT_EQ(n, 2);
        const std::unique_ptr<Point2d[]> cheel(sail.GetCHeelcPlot(&n));
        ASSERT_EQ(n, 2);
        const Point3d* fp = sail.GetFp();
        // Guards the loop below: were force over area equal in both strips, a coefficient taken
        // from the wrong strip would go unnoticed.
        EXPECT_GT(std::fabs(fp[1].y / areas[1] - fp[0].y / areas[0]), 0.1); // the strips differ
        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(r);
            const double qa = q * areas[r];
            EXPECT_NEAR(clc[r], fp[r].dot(lift) / qa, 1e-12);
            EXPECT_NEAR(cdc[r], fp[r].dot(drag) / qa, 1e-12);
            EXPECT_NEAR(cdrive[r].x, fp[r].dot(drive) / qa, 1e-12);
            EXPECT_NEAR(cheel[r].x, fp[r].dot(heel) / qa, 1e-12);
        }
        // At zero leeway the drive axis is (-1, 0, 0) and a force along y has no part in it, so
        // drive is required to differ from zero only with leeway.
        if (leeway != 0) {
            EXPECT_GT(std::fabs(cdrive[0].x), 0.01); // drive shows beside heel
        }
    }
}
