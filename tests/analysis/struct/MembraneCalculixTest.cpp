// Our membrane solver beside CalculiX on the same taut models: a strip pulled along its
// length, a square stretched by its edges and pressed by a small normal load, and a
// sail-shaped mesh of a few hundred triangles pulled at its clew, and the reference main
// blown into its camber by its own aerodynamic loads. Both solve the same St
// Venant-Kirchhoff membrane, so displacements and reactions must agree closely. The grid
// solver's pre-tensioned grid under a small and a deep normal load too.
// Skipped when ccx is missing, unless QUORR_REQUIRE_CCX is set: then they fail.
#include "analysis/struct/StructAnalysis.h"
#include "analysis/struct/solver/Tensolve.h"
#include "platform/CapturingMessageSink.h"
#include "settings/Material.h"

#include "support/CalculixModel.h"
#include "support/MembraneCase.h"
#include "support/ScratchFolder.h"

#include "StructAeroFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

using membranetest::CalculixResult;
using membranetest::GridCase;
using membranetest::MembraneCase;
using membranetest::SailCase;
using membranetest::StripCase;

// A cross-check without ccx: skipped, or failed where ccx is required.
#define MCX_NEEDS_CALCULIX()                                                                            \
    do {                                                                                                \
        if (!membranetest::CalculixAvailable()) {                                                       \
            if (membranetest::CalculixRequired())                                                       \
                FAIL() << "ccx is not installed and QUORR_REQUIRE_CCX is set";                          \
            GTEST_SKIP() << "ccx is not installed";                                                     \
        }                                                                                               \
    } while (false)

// Compares every node's displacement and force within `share` of the largest of each.
// With automatic increments ccx may cut its increments back where ours need none: the
// elastic end state does not depend on the path.
void McxCompare(MembraneCase& c, const membranetest::CalculixSteps& steps, double share)
{
    MCX_NEEDS_CALCULIX();
    c.loadSteps = steps.increments;
    ASSERT_EQ(c.Solve(), kTensolveSuccess);
    testsupport::ScratchFolder folder;
    const CalculixResult ccx = membranetest::RunCalculix(c, steps, folder.Path());
    ASSERT_TRUE(ccx.ran) << testsupport::ScratchFolder::ReadBytes(folder / "ccx.log");
    double largestU = 0.0;
    double largestF = 0.0;
    for (int i = 0; i < c.N(); ++i) {
        largestU = std::max(largestU, ccx.displacement[static_cast<size_t>(i)].norm());
        largestF = std::max(largestF, ccx.force[static_cast<size_t>(i)].norm());
    }
    ASSERT_GT(largestU, 0.0);
    for (int i = 0; i < c.N(); ++i) {
        EXPECT_NEAR((c.Displacement(i) - ccx.displacement[static_cast<size_t>(i)]).norm(), 0.0, share * largestU)
            << "node " << i;
        // ccx gives the support's reaction on a held axis; we give the sail's pull on it.
        const Point3d& r = ccx.force[static_cast<size_t>(i)];
        const auto& held = c.holds[static_cast<size_t>(i)];
        const Point3d expected(held[0] ? -r.x : r.x, held[1] ? -r.y : r.y, held[2] ? -r.z : r.z);
        EXPECT_NEAR((c.Force(i) - expected).norm(), 0.0, share * largestF) << "node " << i;
    }
}

} // namespace

TEST(MembraneCalculix, UniaxialStripAgrees)
{
    MembraneCase c = StripCase(2.0, 0.5, 1000.0, 8, 2);
    // Flat in y for CalculiX, whose membranes have no stiffness across an unloaded plane.
    for (auto& h : c.holds)
        h[1] = 1;
    McxCompare(c, {2}, 0.01);
}

TEST(MembraneCalculix, PreTensionedSquareUnderASmallNormalLoadAgrees)
{
    MembraneCase c = GridCase(8, 8, 1.0, 1.0);
    for (int i = 0; i < c.N(); ++i) {
        const Point3d& p = c.nodes[static_cast<size_t>(i)];
        const bool edge = p.x == 0.0 || p.x == 1.0 || p.z == 0.0 || p.z == 1.0;
        if (edge) {
            // Stretched by 0.2 % both ways.
            c.holds[static_cast<size_t>(i)] = {1, 1, 1};
            c.prescribed[static_cast<size_t>(i)] = Point3d(0.002 * (p.x - 0.5), 0.0, 0.002 * (p.z - 0.5));
        } else {
            c.loads[static_cast<size_t>(i)].y = 2.0;
        }
    }
    McxCompare(c, {10}, 0.03);
}

TEST(MembraneCalculix, SailShapedMeshUnderInPlaneCornerLoadsAgrees)
{
    MembraneCase c = SailCase(3.0, 7.0, 16);
    ASSERT_GE(c.E(), 200);
    int clew = 0;
    for (int i = 0; i < c.N(); ++i) {
        const Point3d& p = c.nodes[static_cast<size_t>(i)];
        // Held flat, the luff held; CalculiX finds no equilibrium for a free luff under
        // the corner loads (its compressed side), so the case stays a taut one.
        c.holds[static_cast<size_t>(i)][1] = 1;
        if (p.x == 0.0)
            c.holds[static_cast<size_t>(i)] = {1, 1, 1};
        if (p.x > c.nodes[static_cast<size_t>(clew)].x)
            clew = i;
    }
    // The clew pulled aft and down. In four fixed increments ccx converges or diverges
    // on the last digits of the material's values; it cuts its own increments back.
    // Started under a tension it releases, ccx must end where it ends without one.
    c.loads[static_cast<size_t>(clew)] = Point3d(2000.0, 0.0, -800.0);
    for (const double startTension : {0.0, kStartPreTension}) {
        SCOPED_TRACE(startTension);
        McxCompare(c, {4, true, startTension}, 0.005);
    }
}

TEST(MembraneCalculix, DeckValuesFitCalculixFieldsAndReadBackWhole)
{
    // Values whose shortest exact forms run past ccx's 20-character fields: thirds,
    // a displacement just off -6.25e-5, loads with three-digit exponents.
    MembraneCase c = GridCase(3, 3, 1.0, 1.0 / 3.0);
    c.holds[0] = {1, 1, 1};
    c.prescribed[0] = Point3d(-6.25e-5 * (1.0 + 1e-15), 0.0, 1.2345678901234567e-10);
    c.loads[5] = Point3d(-1.2345678901234567e-100, 98765.432109876543, 1.0 / 7.0);
    const std::string deck = membranetest::CalculixDeck(c, {3});
    std::istringstream lines(deck);
    std::string line;
    int fields = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '*')
            continue;
        std::istringstream row(line);
        std::string field;
        // ccx drops the blanks before it splits a line.
        while (std::getline(row, field, ',')) {
            field.erase(std::remove(field.begin(), field.end(), ' '), field.end());
            ++fields;
            EXPECT_LE(field.size(), 20u) << line;
        }
    }
    EXPECT_GT(fields, 3 * c.N());
    // Every value reads back to within the rounding of the 15 significant digits, or of
    // the 13 that fit a field beside a three-digit exponent.
    const double values[] = {1.0 / 3.0, -6.25e-5 * (1.0 + 1e-15), 1.2345678901234567e-10, -1.2345678901234567e-100,
                             98765.432109876543, 1.0 / 7.0, 0.0, 1e9};
    for (const double v : values) {
        const std::string text = membranetest::CalculixNumber(v);
        EXPECT_LE(text.size(), 20u) << text;
        EXPECT_NEAR(std::stod(text), v, 1e-12 * std::fabs(v)) << text;
    }
}

TEST(MembraneCalculix, StripStretchedByAnInexactDisplacementAgrees)
{
    // The far end moved by a displacement whose exact form needs 17 digits in
    // E-notation (6.875e-5 has no exact double): ccx must read the whole value.
    MembraneCase c = StripCase(2.0, 0.5, 0.0, 8, 2);
    for (int i = 0; i < c.N(); ++i) {
        c.holds[static_cast<size_t>(i)][1] = 1;
        if (c.nodes[static_cast<size_t>(i)].x == 2.0) {
            c.holds[static_cast<size_t>(i)][0] = 1;
            c.prescribed[static_cast<size_t>(i)].x = 6.875e-5;
        }
    }
    McxCompare(c, {2}, 0.01);
}

TEST(MembraneCalculix, ReferenceMainUnderItsAeroLoadsAgrees)
{
    // The structural run's answer (no wrinkling: ccx's membrane takes compression too)
    // beside ccx's on the run's own mesh, loads and holds. The sail starts slack, so
    // ccx starts from the tension our solver starts from and releases it.
    MCX_NEEDS_CALCULIX();
    const structtest::AeroLoadedMain& m = structtest::ReferenceMainUnderAeroLoads();
    ASSERT_NE(m.solved, nullptr);
    CStructMesh& mesh = *m.mesh;
    const Material cloth = structtest::AeroFixtureCloth();
    MembraneCase c;
    c.youngs = static_cast<float>(cloth.GetYoungs());
    c.poisson = static_cast<float>(cloth.GetPoisson());
    c.thickness = static_cast<float>(cloth.GetThicknessSI());
    for (int i = 0; i < mesh.GetNumNodes(); ++i) {
        c.AddNode(mesh.GetNodes3d()[i]);
        c.loads[static_cast<size_t>(i)] = m.loads[static_cast<size_t>(i)];
    }
    for (int e = 0; e < mesh.GetNumElems(); ++e) {
        const int* t = mesh.GetElems()[e].nodes;
        c.triangles.push_back({t[0], t[1], t[2]});
    }
    for (int node : mesh.GetLuffNodeVec())
        c.holds[static_cast<size_t>(node)] = {1, 1, 1};
    for (int node : {mesh.GetTackIndex(), mesh.GetClewIndex()})
        c.holds[static_cast<size_t>(node)] = {1, 1, 1};
    testsupport::ScratchFolder folder;
    const CalculixResult ccx = membranetest::RunCalculix(c, {20, true, kStartPreTension}, folder.Path());
    ASSERT_TRUE(ccx.ran) << testsupport::ScratchFolder::ReadBytes(folder / "ccx.log");
    double largest = 0.0;
    for (const Point3d& u : ccx.displacement)
        largest = std::max(largest, u.norm());
    // Blown tens of centimetres to leeward: not a run that stayed where it started.
    EXPECT_GT(largest, 0.1);
    for (int i = 0; i < c.N(); ++i) {
        const Point3d ours = m.solved->m_displacedNodes[i] - c.nodes[static_cast<size_t>(i)];
        EXPECT_NEAR((ours - ccx.displacement[static_cast<size_t>(i)]).norm(), 0.0, 0.02 * largest) << "node " << i;
    }
}

TEST(MembraneCalculix, PreTensionedGridOfTheGridSolverUnderANormalLoadAgrees)
{
    // The grid solver's flat 1 m by 2 m grid, held at every edge, pre-stressed by 2 MPa
    // both ways (400 N/m) and pressed out of its plane, beside ccx's with the same
    // pre-stress kept as its initial stress. Run in ten load steps, as the aero-elastic
    // loop runs it. Under 3.2 Pa the pre-stress carries nearly all the load: a millimetre
    // or two of sag stretches the cloth by far less than it is pre-strained. Under 320 Pa
    // it sags by centimetres and stretches by more than its pre-strain: the old element,
    // framed on its turned shape, answered stiffer than ccx there.
    MCX_NEEDS_CALCULIX();
    platform::CapturingMessageSink boxes;
    const int nc = 5;
    const int nr = 9;
    const double youngs = 5e8;
    const double preStress = 2e6;
    Material cloth;
    cloth.SetYoungs(youngs);
    cloth.SetPoisson(0.3);
    cloth.SetThicknessSI(2e-4);
    cloth.SetWeightSI(0.0);
    struct Load {
        double perNode;   // newtons at each interior node
        double atLeast;   // the sag ccx must show, metres
    };
    for (const Load& load : {Load{0.2, 5e-4}, Load{20.0, 0.02}}) {
        SCOPED_TRACE(load.perNode);
        MembraneCase c;
        c.youngs = static_cast<float>(youngs);
        c.poisson = 0.3f;
        c.thickness = 2e-4f;
        auto* loads = new Point3d[nc * nr];
        for (int i = 0; i < nr; ++i)
            for (int k = 0; k < nc; ++k) {
                const int n = c.AddNode(Point3d(1.0 * k / (nc - 1), 0.0, 2.0 * i / (nr - 1)));
                if (i == 0 || i == nr - 1 || k == 0 || k == nc - 1)
                    c.holds[static_cast<size_t>(n)] = {1, 1, 1};
                else
                    loads[n] = c.loads[static_cast<size_t>(n)] = Point3d(0.0, load.perNode, 0.0);
            }
        bool held[StructAnalysis::kFlagCount];
        std::fill(std::begin(held), std::end(held), true);
        StructAnalysis grid(c.nodes.data(), nc, nr, held, loads, &cloth);
        std::vector<double> pre;
        for (int e = 0; e < grid.GetNumElements(); ++e) {
            const MembraneTriangle& t = grid.GetElement(e);
            c.triangles.push_back({t.GetNode(0), t.GetNode(1), t.GetNode(2)});
            pre.insert(pre.end(), {preStress, preStress, 0.0});
        }
        testing::internal::CaptureStdout();
        const bool solved = grid.RunAnalysis(10, pre.data());
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(solved) << grid.GetRunMessage().GetString();
        testsupport::ScratchFolder folder;
        const CalculixResult ccx = membranetest::RunCalculix(c, {10, true, preStress / youngs, true}, folder.Path());
        ASSERT_TRUE(ccx.ran) << testsupport::ScratchFolder::ReadBytes(folder / "ccx.log");
        int count = 0;
        const std::unique_ptr<Point3d[]> displaced(grid.GetDisplacedNodes(&count, &count));
        double largest = 0.0;
        for (const Point3d& u : ccx.displacement)
            largest = std::max(largest, u.norm());
        EXPECT_GT(largest, load.atLeast);
        for (int i = 0; i < c.N(); ++i) {
            const Point3d ours = displaced[i] - c.nodes[static_cast<size_t>(i)];
            EXPECT_NEAR((ours - ccx.displacement[static_cast<size_t>(i)]).norm(), 0.0, 0.01 * largest)
                << "node " << i;
        }
    }
}

TEST(MembraneCalculix, MissingCcxFailsTheCrossChecksWhereItIsRequired)
{
    // This test program again on one cross-check, with a PATH that holds no ccx: CI sets
    // QUORR_REQUIRE_CCX, and a cross-check that cannot run must fail the program there.
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    testsupport::ScratchFolder folder;
    for (const bool required : {false, true}) {
        SCOPED_TRACE(required);
        const std::string output = folder / "run.txt";
        // Without the sharding of the run around it, which could leave the case out.
        const std::string command = "/usr/bin/env -u QUORR_REQUIRE_CCX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX "
                                    "-u GTEST_OUTPUT PATH=/nonexistent " +
                                    std::string(required ? "QUORR_REQUIRE_CCX=1 " : "") + "'" + program +
                                    "' --gtest_filter=MembraneCalculix.UniaxialStripAgrees > '" + output + "' 2>&1";
        const int status = std::system(command.c_str());
        const std::string printed = testsupport::ScratchFolder::ReadBytes(output);
        ASSERT_TRUE(WIFEXITED(status)) << printed;
        EXPECT_EQ(WEXITSTATUS(status) != 0, required) << printed;
        EXPECT_NE(printed.find(required ? "[  FAILED  ] MembraneCalculix.UniaxialStripAgrees"
                                        : "[  SKIPPED ] MembraneCalculix.UniaxialStripAgrees"),
                  std::string::npos)
            << printed;
    }
}
