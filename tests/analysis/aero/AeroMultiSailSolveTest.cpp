/*
 * Runs the whole sail analysis and checks its circulations, lift, status and side effects. The
 * helpers build flat sails from a chord function and set their flow; a test then adds them to an
 * analysis, calls Initalise and DoAnalysis in that order, and reads the results from the analysis
 * or its sails. Lift is held against wing theory, while other tests compare two runs with each
 * other, expect a refusal with a given status, or look at the warning box and the debug file a run
 * produces.
 */
#include "analysis/aero/AeroMultiSail.h"

#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "platform/TextFile.h"
#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double AeroSolve_Degree = 0.017453292519943278;

// A flat sail in the x-z plane: `cells` chordwise and `strips` up its height h from the
// water plane, its chord c(z) with its quarter-chord point on x = 0; rows closer towards the head.
std::vector<Point3d> AeroSolve_Planform(int cells, int strips, double h, const std::function<double(double)>& chord,
                                        double z0 = 0)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r <= strips; ++r) {
        // The sine packs the rows towards the head: two strips on h = 3 put them at 0, 2.12 and 3.
        const double z = h * std::sin(0.5 * modelunits::kPi * r / strips);
        // The chord is asked for at the height above the foot, before z0 is added, so z0 lifts the
        // sail without changing its shape.
        const double c = chord(z);
        // Each row runs from -c/4 to 3c/4. Where the chord is 0 its nodes all fall on one point,
        // which is how a pointed head arises.
        for (int k = 0; k <= cells; ++k)
            nodes.emplace_back(-c / 4 + c * k / cells, 0, z0 + z);
    }
    return nodes;
}

CAeroSailData* AeroSolve_Sail(const std::vector<Point3d>& nodes, int perRow, int rows, double windAngle,
                              double speed = 8)
{
    // The counts are of nodes, one more each way than cells and strips. They must match the node
    // list, which the constructor gets as a bare pointer without its size.
    auto* sail = new CAeroSailData(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
    sail->SetWindAngle(windAngle);
    sail->SetWindSpeed(speed);
    sail->SetSheetingAngle(0);
    return sail;
}

// Lift coefficient per radian of a flat sail at a small angle of attack, on the water
// plane at heel 0 (with its image, a wing of twice its height).
double AeroSolve_LiftSlope(double h, const std::function<double(double)>& chord, int cells = 8, int strips = 16)
{
    const double alpha = 4;
    AeroMultiSail analysis;
    analysis.AddSail(AeroSolve_Sail(AeroSolve_Planform(cells, strips, h, chord), cells + 1, strips + 1, alpha));
    analysis.Initalise(false);
    EXPECT_TRUE(analysis.DoAnalysis());
    // A flat sail sheeted to 0 has no lift at zero angle, so one run gives the slope: the
    // coefficient at 4 degrees divided by 0.0698 radians.
    return analysis.GetSail(0)->GetCLift() / (alpha * AeroSolve_Degree);
}

// Helmbold's formula for the lift slope of a wing of finite aspect. Aspect 6 gives 37.70 / (2 +
// 6.32) = 4.53 per radian and aspect 12 gives 5.32; the value nears 2 pi as the aspect grows.
double AeroSolve_Helmbold(double aspect) { return 2 * modelunits::kPi * aspect / (2 + std::sqrt(aspect * aspect + 4)); }

TEST(AeroMultiSailSolveTest, AnEllipticSailsLiftSlopeIsHelmboldsAndARectangularOnesLiesJustBelow)
{
    for (double aspect : {6.0, 12.0}) {
        // With c0 = 1 the aspect 8h / pi is solved for the height: aspect 6 needs h = 2.36.
        SCOPED_TRACE(aspect);
        // Elliptic chord c0 sqrt(1 - (z/h)^2): area pi c0 h / 4, aspect of the mirrored wing 8h / (pi c0).
        const double hElliptic = aspect * modelunits::kPi / 8;
        // The max keeps a rounding error at the head, where z reaches h, from handing sqrt a
        // negative number and filling the nodes with NaN.
        const double elliptic =
            AeroSolve_LiftSlope(hElliptic, [&](double z) { return std::sqrt(std::max(0.0, 1 - (z / hElliptic) * (z / hElliptic))); });
        EXPECT_NEAR(elliptic / AeroSolve_Helmbold(aspect), 1, 0.04);
        // Rectangular chord 1: aspect 2h.
        const double rectangular = AeroSolve_LiftSlope(aspect / 2, [](double) { return 1.0; });
        EXPECT_LT(rectangular, AeroSolve_Helmbold(aspect));
        EXPECT_GT(rectangular, 0.9 * AeroSolve_Helmbold(aspect));
    }
}

// With their images these sails of chord 1 have aspects 1, 4 and 16. Two pi is the slope of a
// section in plane flow, which a finite wing approaches from below; Helmbold's value at 16 is
// about 0.88 of it, so the last bound of 0.8 leaves some room.
TEST(AeroMultiSailSolveTest, TheLiftSlopeRisesTowardsTwoPiAsTheSailGrowsTaller)
{
    double previous = 0;
    for (double h : {0.5, 2.0, 8.0}) {
        SCOPED_TRACE(h);
        const double slope = AeroSolve_LiftSlope(h, [](double) { return 1.0; }, 6, 10);
        EXPECT_GT(slope, previous);
        EXPECT_LT(slope, 2 * modelunits::kPi);
        previous = slope;
    }
    EXPECT_GT(previous, 0.8 * 2 * modelunits::kPi);
}

TEST(AeroMultiSailSolveTest, AnEllipticSailLiftsEvenlyUpItsHeight)
{
    // Aspect 6 again, with a foot chord of 1.
    const double h = 6 * modelunits::kPi / 8;
    AeroMultiSail analysis;
    analysis.AddSail(AeroSolve_Sail(
        AeroSolve_Planform(8, 16, h, [&](double z) { return std::sqrt(std::max(0.0, 1 - (z / h) * (z / h))); }), 9, 17,
        4));
    analysis.Initalise(false);
    ASSERT_TRUE(analysis.DoAnalysis());
    int strips = 0;
    // The strip count comes back through the pointer, and the loops below index the array by it,
    // hence the ASSERT before they run.
    const double* clc = analysis.GetSail(0)->GetClc(&strips);
    ASSERT_EQ(strips, 16);
    // Below the two strips at the pointed head, where the lattice closes to a point.
    const int even = strips - 2;
    // An elliptic wing carries a load proportional to its chord, so the coefficient per strip
    // should be constant. Each of the lower 14 strips is held to within 5 percent of their plain
    // mean, which is not weighted by strip area.
    double mean = 0;
    for (int i = 0; i < even; ++i)
        mean += clc[i] / even;
    for (int i = 0; i < even; ++i)
        EXPECT_NEAR(clc[i] / mean, 1, 0.05) << "strip " << i;
}

TEST(AeroMultiSailSolveTest, InitialisationSizesTheWakeFromTheMeanChordAndRelaxesItFourteenTimes)
{
    // A 2 m foot: a wake of 0.25 sqrt(11) 2 m, and trunc(1.4 x 11) = 15 iterations.
    const std::vector<Point3d> nodes = AeroSolve_Planform(2, 2, 3, [](double) { return 2.0; }, 1);
    AeroMultiSail analysis;
    analysis.AddSail(AeroSolve_Sail(nodes, 3, 3, 20, 5));
    analysis.Initalise(false);
    CAeroSailData& sail = *analysis.GetSail(0);
    EXPECT_NEAR(sail.GetWakeLength(), 1.6583123951777, 1e-12);
    // The product 1.4 x 11 = 15.4 is cut, not rounded up, to 15.
    EXPECT_EQ(analysis.GetIterations(), 15);
    EXPECT_DOUBLE_EQ(analysis.GetWakeCoreRadius(), 3 * 0.25 / 3); // mean leech 3 m over 3 rows
    // The length is divided by four times the 11 wake points and by the wind speed of 5: 1.658 /
    // 220 = 0.00754.
    EXPECT_DOUBLE_EQ(analysis.GetTimeStep(), sail.GetWakeLength() / (4 * 11 * 5));

    // A gaff topsail's chord is its head.
    std::vector<Point3d> topsail = nodes;
    // Nodes 6 to 8 are the top row. Doubling x moves its ends from -0.5 and 1.5 to -1 and 3, while
    // the foot stays at 2 m, so a wake sized from the foot would come out half as long.
    for (int c = 0; c < 3; ++c)
        topsail[static_cast<size_t>(6 + c)].x *= 2; // a 4 m head
    AeroMultiSail withTopsail;
    CAeroSailData* t = AeroSolve_Sail(topsail, 3, 3, 20, 5);
    t->SetSailType(CBasicSail::GaffTopsail);
    withTopsail.AddSail(t);
    withTopsail.Initalise(false);
    EXPECT_NEAR(t->GetWakeLength(), 0.25 * std::sqrt(11.0) * 4, 1e-12);
}

TEST(AeroMultiSailSolveTest, TheCirculationsCancelTheFreeStreamAndLiftIsResolvedConsistently)
{
    AeroMultiSail analysis;
    CAeroSailData* sail = AeroSolve_Sail(AeroSolve_Planform(3, 4, 4, [](double z) { return 2 - 0.3 * z; }, 0.5), 4, 5, 25);
    // Leeway and sheeting are both non-zero, so the axes in which the force is resolved do not
    // simply coincide with those of the sail.
    sail->SetLeeway(3);
    sail->SetSheetingAngle(8);
    analysis.AddSail(sail);
    analysis.Initalise(true);
    ASSERT_TRUE(analysis.DoAnalysis());
    EXPECT_EQ(analysis.GetRunStatus(), AeroMultiSail::RunStatus::Solved);
    // Three cells on each of four strips give 12 unknowns.
    ASSERT_EQ(analysis.GetGamma().size(), 12u);
    EXPECT_TRUE(sail->checkResultValid());
    const CAeroCoeffRes& c = sail->GetCoeffRes();
    EXPECT_GT(c.CLift, 0.3);
    // Lift with drag and drive with heel are the same force on two pairs of perpendicular axes, so
    // the sums of their squares must agree.
    EXPECT_NEAR(c.CLift * c.CLift + c.CDrag * c.CDrag, c.CDrive * c.CDrive + c.CHeel * c.CHeel, 1e-9);
}

TEST(AeroMultiSailSolveTest, ACopySolvesToTheSameCirculations)
{
    AeroMultiSail analysis;
    analysis.AddSail(AeroSolve_Sail(AeroSolve_Planform(3, 3, 4, [](double) { return 2.0; }, 0.5), 4, 4, 25));
    // The sails may differ in cells per strip, here 3 and 2, but both need the same number of
    // strips or the run is refused.
    analysis.AddSail(AeroSolve_Sail(AeroSolve_Planform(2, 3, 5, [](double) { return 3.0; }, 0.5), 3, 4, 25));
    analysis.GetSail(1)->SetHoistPos(Point3d(0, 0, 5));
    // The copy is taken before Initalise, so each analysis sets up and solves on its own.
    AeroMultiSail copy(analysis);
    // The copy's sails take no flow set-up: they get the same again.
    for (int i = 0; i < 2; ++i) {
        copy.GetSail(i)->SetWindAngle(25);
        copy.GetSail(i)->SetWindSpeed(8);
        copy.GetSail(i)->SetSheetingAngle(0);
    }
    analysis.Initalise(true);
    copy.Initalise(true);
    ASSERT_TRUE(analysis.DoAnalysis());
    ASSERT_TRUE(copy.DoAnalysis());
    // The comparison is exact, with no tolerance: equal input must pass through the same
    // arithmetic in the same order.
    EXPECT_EQ(std::vector<double>(copy.GetGamma().begin(), copy.GetGamma().end()),
              std::vector<double>(analysis.GetGamma().begin(), analysis.GetGamma().end()));
}

TEST(AeroMultiSailSolveTest, AWorkspaceKeptFromRunToRunGivesEachRunAFreshRunsCirculations)
{
    auto solve = [](int cells, int strips, AeroMultiSail::Workspace* workspace) {
        AeroMultiSail analysis;
        analysis.AddSail(
            AeroSolve_Sail(AeroSolve_Planform(cells, strips, 4, [](double) { return 2.0; }, 0.5), cells + 1, strips + 1, 12));
        std::vector<Point3d> beside = AeroSolve_Planform(cells, strips, 5, [](double) { return 3.0; }, 0.5);
        // Standing 2 m to the side keeps the second sail's control points apart from the first's,
        // since coinciding ones would make the system singular.
        for (Point3d& p : beside)
            p.y += 2;
        analysis.AddSail(AeroSolve_Sail(beside, cells + 1, strips + 1, 20));
        analysis.Initalise(false);
        EXPECT_TRUE(workspace ? analysis.DoAnalysis(*workspace) : analysis.DoAnalysis());
        return std::vector<double>(analysis.GetGamma().begin(), analysis.GetGamma().end());
    };
    AeroMultiSail::Workspace workspace;
    // The large run has 2 x 24 = 48 unknowns and the small one 2 x 6 = 12. Going from large to
    // small shows whether leftovers of the bigger system leak into the smaller, and going back
    // shows that the buffers grow again.
    const std::vector<double> large = solve(4, 6, &workspace);
    const std::vector<double> small = solve(2, 3, &workspace);
    ASSERT_EQ(small.size(), 12u);
    EXPECT_EQ(small, solve(2, 3, nullptr));
    EXPECT_EQ(solve(4, 6, &workspace), large);
    EXPECT_EQ(large, solve(4, 6, nullptr));
}

TEST(AeroMultiSailSolveTest, AFarAwaySecondSailBarelyChangesTheFirstOnesCirculations)
{
    const std::vector<Point3d> nodes = AeroSolve_Planform(3, 3, 4, [](double) { return 2.0; }, 0.5);
    AeroMultiSail alone;
    alone.AddSail(AeroSolve_Sail(nodes, 4, 4, 15));
    alone.Initalise(false);
    ASSERT_TRUE(alone.DoAnalysis());

    std::vector<Point3d> far = nodes;
    for (Point3d& p : far)
        p.y += 1000;
    AeroMultiSail pair;
    pair.AddSail(AeroSolve_Sail(nodes, 4, 4, 15));
    // The wind across this sail is 12 sin 35 = 6.9 against 8 sin 15 = 2.1 on the first, about 3.3
    // times as much, so the factor of 2 asked for at the end has room.
    pair.AddSail(AeroSolve_Sail(far, 4, 4, 35, 12)); // its own strips' flow on its own rows
    pair.Initalise(false);
    ASSERT_TRUE(pair.DoAnalysis());
    ASSERT_EQ(pair.GetGamma().size(), 18u);
    // Circulations are stored sail by sail, so the first nine belong to the first sail. An induced
    // velocity fades with distance, which at 1000 m leaves less than a thousandth of a change.
    for (size_t k = 0; k < 9; ++k)
        EXPECT_NEAR(pair.GetGamma()[k], alone.GetGamma()[k], 1e-3 * std::fabs(alone.GetGamma()[k])) << k;
    // The second sail's rows follow the first's and answer its own stronger, wider wind.
    EXPECT_GT(std::fabs(pair.GetGamma()[9 + 4]), 2 * std::fabs(pair.GetGamma()[4]));
}

TEST(AeroMultiSailSolveTest, ASingularSystemIsReportedAndLeavesNoSailWithResults)
{
    const std::vector<Point3d> nodes = AeroSolve_Planform(2, 2, 3, [](double) { return 2.0; }, 0.5);
    AeroMultiSail analysis;
    analysis.AddSail(AeroSolve_Sail(nodes, 3, 3, 15));
    analysis.Initalise(false);
    // The first run has to succeed, so that the later checks prove its results were cleared and
    // not merely never made.
    ASSERT_TRUE(analysis.DoAnalysis());
    ASSERT_TRUE(analysis.GetSail(0)->checkResultValid());
    // Two sails on the same cells: two equal rows in the system.
    analysis.AddSail(AeroSolve_Sail(nodes, 3, 3, 15));
    analysis.Initalise(false);
    EXPECT_FALSE(analysis.DoAnalysis());
    EXPECT_EQ(analysis.GetRunStatus(), AeroMultiSail::RunStatus::Singular);
    EXPECT_FALSE(analysis.GetSail(0)->checkResultValid());
    EXPECT_FALSE(analysis.GetSail(1)->checkResultValid());
    EXPECT_TRUE(analysis.GetGamma().empty());
    EXPECT_EQ(analysis.GetForce(), Point3d());
}

TEST(AeroMultiSailSolveTest, SailsThatDoNotFitTogetherAreRefusedBeforeAnythingIsComputed)
{
    const std::vector<Point3d> three = AeroSolve_Planform(2, 2, 3, [](double) { return 2.0; }, 0.5);
    const std::vector<Point3d> four = AeroSolve_Planform(2, 3, 3, [](double) { return 2.0; }, 0.5);
    struct Case {
        const char* what;
        std::function<void(AeroMultiSail&)> build;
        bool initialise;
        AeroMultiSail::RunStatus status;
    };
    // Each case breaks one condition of a run. The second passes false for initialise, and so
    // reaches DoAnalysis without the set-up.
    const Case cases[] = {
        {"no sails", [](AeroMultiSail&) {}, true, AeroMultiSail::RunStatus::NoSails},
        {"not initialised", [&](AeroMultiSail& a) { a.AddSail(AeroSolve_Sail(three, 3, 3, 15)); }, false,
         AeroMultiSail::RunStatus::NotInitialised},
        {"other row count",
         [&](AeroMultiSail& a) {
             // Two strips against three.
             a.AddSail(AeroSolve_Sail(three, 3, 3, 15));
             a.AddSail(AeroSolve_Sail(four, 3, 4, 15));
         },
         true, AeroMultiSail::RunStatus::SailsDiffer},
        {"other wake point count",
         [&](AeroMultiSail& a) {
             a.AddSail(AeroSolve_Sail(three, 3, 3, 15));
             a.AddSail(AeroSolve_Sail(three, 3, 3, 15));
             // The first sail keeps its default number of wake points, so the two wakes no longer
             // match.
             a.GetSail(1)->SetWakeNPoints(5);
         },
         true, AeroMultiSail::RunStatus::SailsDiffer},
        {"no apparent wind", [&](AeroMultiSail& a) { a.AddSail(AeroSolve_Sail(three, 3, 3, 15, 0)); }, true,
         AeroMultiSail::RunStatus::NoApparentWind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AeroMultiSail analysis;
        c.build(analysis);
        if (c.initialise)
            analysis.Initalise(false);
        EXPECT_FALSE(analysis.DoAnalysis());
        EXPECT_EQ(analysis.GetRunStatus(), c.status);
        for (int i = 0; i < analysis.GetNumSails(); ++i)
            EXPECT_FALSE(analysis.GetSail(i)->checkResultValid());
        // An empty wake shows that the refusal came before any wake was built. The null test
        // covers the case without sails, where there is no sail 0 to ask.
        EXPECT_TRUE(analysis.GetSail(0) == nullptr || analysis.GetSail(0)->GetWakeSegs().empty());
    }
}

TEST(AeroMultiSailSolveTest, AWakeAlongTheNextSailsControlPointsIsWarnedOfOncePerRun)
{
    struct Case {
        const char* what;
        double across; // how far the second sail stands to the side of the first one's wake
        int boxes;
    };
    for (const Case& c : {Case{"in the wake", 0.05, 1}, Case{"clear of it", 4.0, 0}}) {
        SCOPED_TRACE(c.what);
        // The leading sail ends at x = 0.75 and the next, moved by 1.5, starts at 1.25, so it
        // stands behind the first with a gap of 0.5.
        const std::vector<Point3d> lead = AeroSolve_Planform(2, 4, 3, [](double) { return 1.0; }, 0.5);
        std::vector<Point3d> next = lead;
        for (Point3d& n : next)
            n += Point3d(1.5, c.across, 0);
        AeroMultiSail analysis;
        analysis.AddSail(AeroSolve_Sail(lead, 3, 5, 2));
        analysis.AddSail(AeroSolve_Sail(next, 3, 5, 2));
        // The sink must exist before the run to catch its boxes. A new one for each case starts
        // the count at zero, and one box is expected however many control points lie near the
        // wake.
        platform::CapturingMessageSink boxes;
        analysis.Initalise(false);
        ASSERT_TRUE(analysis.DoAnalysis());
        EXPECT_EQ(boxes.Count(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(boxes.Last().caption, CString("AeroMultiSail"));
            EXPECT_EQ(boxes.Last().type, MB_OK | MB_ICONWARNING);
            EXPECT_NE(std::string(boxes.Last().text).find("sail 1 passes"), std::string::npos) << boxes.Last().text;
        }
    }
}

TEST(AeroMultiSailSolveTest, TheDebugFileOfATwoStripRunIsWrittenAsBefore)
{
    testsupport::ScratchFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    // The run writes its debug file under a relative name, so the working directory is moved to
    // the scratch folder first.
    std::filesystem::current_path(folder.Path());
    {
        AeroMultiSail analysis;
        CAeroSailData* sail =
            AeroSolve_Sail(AeroSolve_Planform(2, 2, 2, [](double) { return 1.0; }, 0.5), 3, 3, 10, 6);
        sail->SetWakeNPoints(2); // one relaxation
        analysis.AddSail(sail);
        analysis.EnableDebugDump(true);
        analysis.Initalise(false);
        // This is an EXPECT on purpose of order: a failing ASSERT would leave the test at once,
        // with the process still in the scratch folder for the tests after it.
        EXPECT_TRUE(analysis.DoAnalysis());
    }
    // The block above has destroyed the analysis by now, and the old directory is back before the
    // scratch folder object goes.
    std::filesystem::current_path(before);
    // Binary mode keeps line ends as they were written, since the comparison is byte for byte.
    std::ifstream in(std::filesystem::path(folder.Path()) / "debug_out.txt", std::ios::binary);
    const std::vector<BYTE> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // QUORR_UPDATE_GOLDENS=1 stores what was written, as the picture tests do.
    if (std::getenv("QUORR_UPDATE_GOLDENS") != nullptr)
        std::ofstream(testsupport::GoldenPath("analysis/aero/debug_out.txt"), std::ios::binary)
            .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
    EXPECT_EQ(written, testsupport::Golden("analysis/aero/debug_out.txt"));
}

} // namespace
