/*
 * Runs the single-sail vortex analysis on small lattices and checks it stage by stage: the
 * straight wake laid behind the trailing edge, the velocity one segment induces, the influence
 * matrices summed from it, then whole runs with their status, loads and debug log. Settings go in
 * first, then Initalise makes the rings that the later stages read. Stage tests call a private
 * step through the probe; run tests go through DoAnalysis, where the solve count decides whether
 * the wake is moved.
 */
#include "analysis/aero/AeroAnalysisModule.h"

#include "analysis/aero/AeroAnalysisModuleProbe.h"
#include "analysis/aero/detail/VortexLaw.h"
#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// A cambered 4 x 3 lattice at an angle to the wind, ready to run.
std::unique_ptr<AeroAnalysisModule> AeroModuleSolve_Sail(int iterations, double timeStep = 1e-5)
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(4, 3, 1, 0.1);
    a->SetWindAngle(20);
    a->SetBoomAngle(0);
    a->SetWakeNPoints(4);
    AeroAnalysisModuleProbe::Iterations(*a) = iterations;
    AeroAnalysisModuleProbe::TimeStep(*a) = timeStep;
    a->Initalise(false);
    return a;
}

TEST(AeroAnalysisModuleSolveTest, TheStraightWakeIsLaidInQuarterThenHalfStepsAndEndsInAZeroSegment)
{
    struct Case {
        unsigned points;
        std::vector<double> lengths; // in WakeLength / points
    };
    // With 11 points and a length of 8.8 the unit is 0.8, so a line has five segments of 0.2, five
    // of 0.4 and the closing zero one, 3.0 in total. With 2 points the unit is 4.4, and one
    // segment of 1.1 comes before the zero one.
    const Case cases[] = {
        {11, {0.25, 0.25, 0.25, 0.25, 0.25, 0.5, 0.5, 0.5, 0.5, 0.5, 0}},
        {2, {0.25, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(3, 3);
        a->SetWakeNPoints(c.points);
        a->SetWakeLength(8.8);
        a->Initalise(false);
        AeroAnalysisModuleProbe::BuildWake(*a);
        const std::span<const AeroAnalysisModule::VortexSeg> wake = a->GetWake();
        ASSERT_EQ(wake.size(), 3 * c.points);
        const std::span<const AeroAnalysisModule::AeroCell> cells = a->GetCells();
        // Lines leave the trailing edge's nodes: each strip's foot-side corner, then the top.
        EXPECT_EQ(wake[0].Start, cells[1].Verts[1]);
        // Rings 1 and 3 are the trailing rings of the two strips, with corners 1 and 2 at the
        // foot-side and head-side ends of the trailing edge. The corner the strips share starts
        // one line, not two, so two strips give three lines.
        EXPECT_EQ(wake[c.points].Start, cells[3].Verts[1]);
        EXPECT_EQ(wake[2 * c.points].Start, cells[3].Verts[2]);
        for (unsigned line = 0; line < 3; ++line)
            for (unsigned k = 0; k < c.points; ++k) {
                const AeroAnalysisModule::VortexSeg& s = wake[line * c.points + k];
                EXPECT_NEAR((s.End - s.Start).norm(), 8.8 / c.points * c.lengths[k], 1e-12) << k;
                EXPECT_EQ(s.Trailing, k + 1 == c.points);
                EXPECT_EQ(s.CPoint, s.Start);
                if (k > 0) {
                    EXPECT_EQ(s.Start, wake[line * c.points + k - 1].End);
                }
            }
        EXPECT_EQ(a->GetImageWake()[5].Start.z, -wake[5].Start.z);
        ASSERT_EQ(a->GetFarLines().size(), 3u);
        EXPECT_EQ(a->GetFarLines()[2].Start, cells[3].Verts[2]);
        // A far line has the full wake length whatever the point count, while the segments of a
        // line add up to 3.0 or 1.1.
        EXPECT_NEAR((a->GetFarLines()[0].End - a->GetFarLines()[0].Start).norm(), 8.8, 1e-12);

        // No wake point feels its own segment: it is the segment's start.
        const std::vector<Point3d> ww = AeroAnalysisModuleProbe::WakeOnWake(*a);
        for (const Point3d& v : ww)
            EXPECT_TRUE(std::isfinite(v.norm()));
    }
}

TEST(AeroAnalysisModuleSolveTest, TheSegmentLawIsWeightedByTheSineOfTheAngleAtTheSegmentsStart)
{
    // The stored single-sail results were made with t x u1 as it is: at 45 degrees off
    // the start the velocity is 1/sqrt(2) of the multi-sail law's, along the same line.
    const Point3d a(0, 0, 0);
    const Point3d b(1, 0, 0);
    const Point3d t(1, 0, 0);
    // For (-1, 1) the sine is 0.7071. For (-1, 0.05) it is 0.05 / 1.00125, about 0.05, so close to
    // the segment's line the weighted velocity is a twentieth of the unweighted one.
    for (const Point3d& p : {Point3d(-1, 1, 0), Point3d(-1, 0.05, 0)}) {
        const Point3d unit = vortexlaw::Segment(a, b, t, p, 0.001, 0.1);
        const Point3d sine = vortexlaw::Segment(a, b, t, p, 0.001, 0.1, vortexlaw::Binormal::SineWeighted);
        const double s = t.cross_prod((p - a) / (p - a).norm()).norm();
        EXPECT_NEAR((sine - unit * s).norm(), 0, 1e-15);
        EXPECT_LT(sine.norm(), unit.norm());
    }
    // And the rings are summed from it.
    std::unique_ptr<AeroAnalysisModule> m = AeroModule_Lattice(2, 2);
    m->Initalise(false);
    const AeroAnalysisModule::AeroCell& cell = m->GetCells()[0];
    Point3d expected;
    // The one ring of a 2 x 2 lattice is a trailing ring, so its edge from corner 1 to corner 2 is
    // left out of the sum; (k + 1) % 4 closes edge 3 back to corner 0.
    for (int k : {0, 2, 3}) // edge 1 trails
        expected += vortexlaw::Segment(cell.Verts[k], cell.Verts[(k + 1) % 4], cell.VersusB[k], cell.CPoint, 0.001, 0.1,
                                       vortexlaw::Binormal::SineWeighted);
    EXPECT_NEAR((AeroAnalysisModuleProbe::Rings(*m, false)[0] - expected).norm(), 0, 1e-15);
}

TEST(AeroAnalysisModuleSolveTest, ImagesAddWithTheSameSignAndFarLinesActOnTrailingRingsOnly)
{
    // A lattice in the water plane: its images lie on it, so the two ring matrices agree.
    std::vector<Point3d> flat;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            flat.emplace_back(i, j, 0);
    AeroAnalysisModule a(flat.data(), 3, 3, 1);
    a.Initalise(false);
    // Mirroring negates z, which moves no corner at z = 0. An image summed with the opposite sign
    // would therefore show up as the negative of the real matrix.
    const std::vector<Point3d> real = AeroAnalysisModuleProbe::Rings(a, false);
    const std::vector<Point3d> image = AeroAnalysisModuleProbe::Rings(a, true);
    ASSERT_EQ(real.size(), 16u);
    for (size_t i = 0; i < real.size(); ++i)
        EXPECT_EQ(real[i], image[i]) << i;

    std::unique_ptr<AeroAnalysisModule> b = AeroModule_Lattice(3, 3, 1, 0.1);
    b->Initalise(false);
    AeroAnalysisModuleProbe::BuildWake(*b);
    const std::vector<Point3d> far = AeroAnalysisModuleProbe::FarLines(*b);
    ASSERT_EQ(far.size(), 16u);
    for (int p = 0; p < 4; ++p)
        for (int q = 0; q < 4; ++q) {
            // Row p is the control point and column q the ring. With two rings per strip the
            // trailing ones are 1 and 3, so the even columns must stay zero.
            const Point3d& v = far[static_cast<size_t>(p * 4 + q)];
            if (q % 2 == 0)
                EXPECT_EQ(v, Point3d()) << p << " " << q;
            else
                EXPECT_GT(v.norm(), 0) << p << " " << q;
        }
}

TEST(AeroAnalysisModuleSolveTest, OneSolveUsesTheStraightWakeAloneAndTwoTheWakeMovedOnce)
{
    // The time step moves the wake only: one solve is blind to it, two are not.
    std::unique_ptr<AeroAnalysisModule> once = AeroModuleSolve_Sail(1, 1e-5);
    std::unique_ptr<AeroAnalysisModule> onceFar = AeroModuleSolve_Sail(1, 0.5);
    ASSERT_TRUE(once->DoAnalysis());
    ASSERT_TRUE(onceFar->DoAnalysis());
    // The comparison is exact: the two time steps differ by a factor of 50000, so even a slight
    // use of a moved wake would show.
    EXPECT_EQ(once->GetCLift(), onceFar->GetCLift());
    EXPECT_EQ(once->GetWake()[1].End, onceFar->GetWake()[1].End);

    std::unique_ptr<AeroAnalysisModule> twice = AeroModuleSolve_Sail(2, 1e-5);
    std::unique_ptr<AeroAnalysisModule> twiceFar = AeroModuleSolve_Sail(2, 0.5);
    ASSERT_TRUE(twice->DoAnalysis());
    ASSERT_TRUE(twiceFar->DoAnalysis());
    EXPECT_NE(twice->GetCLift(), twiceFar->GetCLift());
    EXPECT_EQ(twice->GetRunStatus(), AeroAnalysisModule::RunStatus::Solved);

    // A lifting sail: the force is finite and across the flow.
    EXPECT_TRUE(std::isfinite(twice->GetCLift()));
    EXPECT_GT(twice->GetCLift(), 0);
    int n = 0;
    const std::unique_ptr<Point3d[]> loads(twice->GetFEMLoad(&n));
    EXPECT_EQ(n, 12);
    int w = 0;
    const std::unique_ptr<Point3d[]> lines(twice->GetWakeLines(&w));
    // Three lines of four segments and three far lines make 15 pieces, with two end points each.
    EXPECT_EQ(w, 2 * (3 * 4 + 3));
}

TEST(AeroAnalysisModuleSolveTest, ASingularSystemEndsTheRunWithoutResults)
{
    // Every point within the cut-off radius: no element induces anything, every pivot is 0.
    std::unique_ptr<AeroAnalysisModule> a = AeroModuleSolve_Sail(2);
    AeroAnalysisModuleProbe::CoreMin(*a) = 1e6;
    EXPECT_FALSE(a->DoAnalysis());
    EXPECT_EQ(a->GetRunStatus(), AeroAnalysisModule::RunStatus::Singular);
    // Starting at -1 shows that the count is really set to 0 along with the null result.
    int n = -1;
    EXPECT_EQ(a->GetFEMLoad(&n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(a->GetCLift(), 0);

    // Coincident nodes give strengths that are not finite: no result takes them.
    std::vector<Point3d> same(9, Point3d(1, 0, 1));
    AeroAnalysisModule b(same.data(), 3, 3, 1);
    b.Initalise(false);
    EXPECT_FALSE(b.DoAnalysis());
    EXPECT_EQ(b.GetRunStatus(), AeroAnalysisModule::RunStatus::Singular);
    EXPECT_EQ(b.GetFp(), nullptr);

    // A single row is no lattice.
    std::unique_ptr<AeroAnalysisModule> row = AeroModule_Lattice(4, 1);
    row->Initalise(false);
    EXPECT_FALSE(row->DoAnalysis());
    EXPECT_EQ(row->GetRunStatus(), AeroAnalysisModule::RunStatus::NoLattice);
}

TEST(AeroAnalysisModuleSolveTest, TheDebugLogOfAThreeByThreeRunIsWrittenAsBefore)
{
    testsupport::ScratchFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    // The log is written under a relative name in the working directory, so the test moves into
    // its own folder and goes back afterwards.
    std::filesystem::current_path(folder.Path());
    {
        std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(3, 3, 1, 0.1);
        a->SetWindAngle(20);
        a->SetBoomAngle(0);
        a->SetWakeNPoints(2);
        AeroAnalysisModuleProbe::Iterations(*a) = 2;
        a->EnableDebugDump(true);
        a->Initalise(false);
        // EXPECT rather than ASSERT: an early return here would leave the process in the scratch
        // folder for the tests that follow.
        EXPECT_TRUE(a->DoAnalysis());
    }
    std::filesystem::current_path(before);
    // Binary mode keeps the line ends as written, which the byte-by-byte comparison needs. The
    // object has gone out of scope by now, so it holds no part of the log back.
    std::ifstream in(std::filesystem::path(folder.Path()) / "debug_out.txt", std::ios::binary);
    const std::vector<BYTE> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, testsupport::Golden("analysis/aero/single-sail-debug_out.txt"));
}

} // namespace
