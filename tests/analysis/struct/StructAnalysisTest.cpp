// The grid membrane solver: its elements, constraints and loads, runs on small grids
// against hand values, the membrane law's slack case, failed solves, the per-node
// results and the archive form.
#include "analysis/struct/StructAnalysis.h"

#include "analysis/core/Constants.h"
#include "analysis/core/LibQuorr.h"
#include "analysis/struct/TensionFieldLaw.h"
#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"

#include "platform/Archive.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Rand.h"
#include "settings/Material.h"
#include "support/ArchiveBytes.h"
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using GridFlags = std::array<bool, StructAnalysis::kFlagCount>;

// The library's start-up state is process-wide: these tests set it as they need it.
void GridWithoutConstants()
{
    if (GetLibConstants() != nullptr)
        CloseLibQuorr();
}

Material GridMaterial(double youngs, double poisson, double thicknessMetres, double weightSI)
{
    Material m;
    m.SetYoungs(youngs);
    m.SetPoisson(poisson);
    m.SetThicknessSI(thicknessMetres);
    m.SetWeightSI(weightSI);
    return m;
}

// nc x nr nodes over width (x) and height (z), in the sail's plane.
std::vector<Point3d> GridNodes(int nc, int nr, double width, double height)
{
    std::vector<Point3d> nodes;
    for (int i = 0; i < nr; ++i)
        for (int k = 0; k < nc; ++k)
            nodes.emplace_back(width * k / (nc - 1), 0.0, height * i / (nr - 1));
    return nodes;
}

GridFlags GridHold(std::initializer_list<std::pair<StructAnalysis::BoundaryGroup, int>> held)
{
    GridFlags flags{};
    for (const auto& [group, direction] : held)
        flags[3 * group + direction] = true;
    return flags;
}

GridFlags GridAllHeld()
{
    GridFlags flags;
    flags.fill(true);
    return flags;
}

GridFlags GridAllButTheLuffHeld()
{
    GridFlags flags = GridAllHeld();
    for (int d = 0; d < 3; ++d)
        flags[3 * StructAnalysis::LUFF + d] = false;
    return flags;
}

std::unique_ptr<StructAnalysis> GridAnalysis(int nc, int nr, double width, double height, const GridFlags& flags,
                                             Point3d* loads, const Material& material)
{
    const std::vector<Point3d> nodes = GridNodes(nc, nr, width, height);
    return std::make_unique<StructAnalysis>(nodes.data(), nc, nr, flags.data(), loads, &material);
}

struct GridRunResult {
    bool solved = false;
    std::string out;
    std::string err;
};

GridRunResult GridRun(StructAnalysis& analysis, int steps, const std::vector<double>& preStresses)
{
    GridRunResult run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.solved = analysis.RunAnalysis(steps, preStresses.data());
    run.err = testing::internal::GetCapturedStderr();
    run.out = testing::internal::GetCapturedStdout();
    return run;
}

std::vector<double> GridUniformStress(const StructAnalysis& analysis, double sx, double sy, double txy)
{
    std::vector<double> s;
    for (int e = 0; e < analysis.GetNumElements(); ++e)
        s.insert(s.end(), {sx, sy, txy});
    return s;
}

// One of the per-node or per-element queries, its array taken over.
std::vector<double> GridValues(const StructAnalysis& analysis, double* (StructAnalysis::*query)(int*) const)
{
    int count = -1;
    const std::unique_ptr<double[]> values((analysis.*query)(&count));
    return values ? std::vector<double>(values.get(), values.get() + count) : std::vector<double>();
}

// A strip 2 m long and 1 m high (3 x 2 nodes), held at the luff in x, everywhere out of
// its plane and at the foot in z, pulled at the leech by 1000 N in x.
GridFlags GridStripFlags()
{
    using SA = StructAnalysis;
    return GridHold({{SA::LUFF, 0}, {SA::LUFF, 1}, {SA::FOOT, 1}, {SA::FOOT, 2}, {SA::CLEW, 1}, {SA::CLEW, 2},
                     {SA::HEAD, 1}, {SA::LEECH, 1}});
}

// `load` newtons across the grid at every node off its edges, none on the edges: a new
// array the analysis takes.
Point3d* GridInteriorNormalLoads(int nc, int nr, double load)
{
    auto* loads = new Point3d[nc * nr];
    for (int i = 1; i < nr - 1; ++i)
        for (int k = 1; k < nc - 1; ++k)
            loads[k + i * nc] = Point3d(0.0, load, 0.0);
    return loads;
}

Point3d* GridStripLoads()
{
    auto* loads = new Point3d[6];
    loads[2] = Point3d(500.0, 0.0, 0.0);
    loads[5] = Point3d(500.0, 0.0, 0.0);
    return loads;
}

template <class Analysis = StructAnalysis>
std::unique_ptr<Analysis> GridStrip(const Material& material)
{
    const std::vector<Point3d> nodes = GridNodes(3, 2, 2.0, 1.0);
    const GridFlags flags = GridStripFlags();
    return std::make_unique<Analysis>(nodes.data(), 3, 2, flags.data(), GridStripLoads(), &material);
}

} // namespace

TEST(StructAnalysis, ElementsFollowTheGridRows)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e8, 0.3, 1e-3, 0.0);
    const auto small = GridAnalysis(2, 2, 1.0, 1.0, GridFlags{}, nullptr, cloth);
    ASSERT_EQ(small->GetNumElements(), 2);
    const int expectedSmall[2][3] = {{0, 1, 2}, {3, 2, 1}};
    for (int e = 0; e < 2; ++e)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(small->GetElement(e).GetNode(c), expectedSmall[e][c]) << e << " " << c;

    const auto grid = GridAnalysis(3, 3, 1.0, 1.0, GridFlags{}, nullptr, cloth);
    ASSERT_EQ(grid->GetNumElements(), 8);
    const int expected[8][3] = {{0, 1, 3}, {1, 2, 4}, {4, 3, 1}, {5, 4, 2},
                                {3, 4, 6}, {4, 5, 7}, {7, 6, 4}, {8, 7, 5}};
    for (int e = 0; e < 8; ++e)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid->GetElement(e).GetNode(c), expected[e][c]) << e << " " << c;
}

TEST(StructAnalysis, ConstrainedDegreesOfFreedom)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e8, 0.3, 1e-3, 0.0);
    for (auto [nc, nr] : {std::pair{3, 3}, std::pair{5, 9}}) {
        SCOPED_TRACE(nc);
        const auto free = GridAnalysis(nc, nr, 1.0, 1.0, GridFlags{}, nullptr, cloth);
        EXPECT_EQ(free->GetConstrainedDofs(), (std::vector<int>{0, 1, 2}));
        const auto held = GridAnalysis(nc, nr, 1.0, 1.0, GridAllHeld(), nullptr, cloth);
        EXPECT_EQ(held->GetConstrainedDofs().size(),
                  static_cast<std::size_t>(3 + 3 * (nr - 1) + 3 * (nc - 2) + 3 + 3 * nc + 3 * (nr - 1)));
    }
    // The head's first node is also the luff's last: held twice.
    const auto twice = GridAnalysis(3, 3, 1.0, 1.0,
                                    GridHold({{StructAnalysis::LUFF, 0}, {StructAnalysis::HEAD, 0},
                                              {StructAnalysis::CLEW, 2}}),
                                    nullptr, cloth);
    EXPECT_EQ(twice->GetConstrainedDofs(), (std::vector<int>{0, 1, 2, 9, 18, 8, 18, 21, 24}));
}

TEST(StructAnalysis, LoadVectorHoldsAThirdOfEachElementsWeightAndTheNodalLoads)
{
    GridWithoutConstants();
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e8, 0.3, 1e-3, 2.0);
    auto* loads = new Point3d[4];
    loads[3] = Point3d(1.0, 5.0, -2.0);
    const auto grid = GridAnalysis(2, 2, 1.0, 1.0, GridFlags{}, loads, cloth);
    // Two triangles of 0.5 m^2 at 2 kg/m^2 under the fallback g of 9.81.
    const double third = 2.0 * 9.81 * 0.5 / 3.0;
    const std::vector<double> expected = {0, 0, -third, 0, 0, -2 * third, 0, 0, -2 * third, 1, 5, -third - 2};
    const std::vector<double>& f = grid->GetLoadVector();
    ASSERT_EQ(f.size(), expected.size());
    for (std::size_t i = 0; i < f.size(); ++i)
        EXPECT_DOUBLE_EQ(f[i], expected[i]) << i;
}

TEST(StructAnalysis, ShowsTheDefaultConstantsBoxesAndStartsWithOpenUserMaxima)
{
    GridWithoutConstants();
    platform::CapturingMessageSink boxes;
    StructAnalysis analysis;
    bool structBox = false;
    for (const platform::MessageBoxRequest& box : boxes.Messages())
        structBox |= box.text == "Info" && box.caption == "StructAnalysis() : Using Default Constants" &&
                     (box.type & MB_ICONMASK) == MB_ICONWARNING;
    EXPECT_TRUE(structBox);
    for (double limit : {analysis.GetUsrMaxDispX(), analysis.GetUsrMaxDispY(), analysis.GetUsrMaxDispZ(),
                         analysis.GetUsrMaxVonm(), analysis.GetUsrMaxStress1(), analysis.GetUsrMaxStress2()})
        EXPECT_EQ(limit, DBL_MAX);
}

TEST(StructAnalysis, TautStripUnderUniaxialTensionMatchesTheHandValue)
{
    platform::CapturingMessageSink boxes;
    // E t = 1e6 N/m: 1000 N over 1 m strains the strip by 1e-3, 2 mm over its length.
    const Material cloth = GridMaterial(1e9, 0.0, 1e-3, 0.0);
    const auto strip = GridStrip(cloth);
    const GridRunResult run = GridRun(*strip, 1, GridUniformStress(*strip, 1e3, 1e3, 0.0));
    ASSERT_TRUE(run.solved) << run.err;
    EXPECT_NE(run.out.find("Delta X = "), std::string::npos);
    const std::vector<double> ux = GridValues(*strip, &StructAnalysis::GetDisplacementX);
    ASSERT_EQ(ux.size(), 6u);
    EXPECT_NEAR(ux[2], 2e-3, 2e-5);
    EXPECT_NEAR(ux[5], 2e-3, 2e-5);
    EXPECT_NEAR(ux[1], 1e-3, 1e-5);
    const std::vector<double> stress = GridValues(*strip, &StructAnalysis::GetStress);
    ASSERT_EQ(stress.size(), static_cast<std::size_t>(3 * strip->GetNumElements()));
    for (int e = 0; e < strip->GetNumElements(); ++e) {
        EXPECT_NEAR(stress[3 * e], 1e6 + 1e3, 1e4) << e;
        EXPECT_NEAR(stress[3 * e + 1], 1e3, 1e4) << e;
    }
    EXPECT_NEAR(strip->GetMaxDisplacement(), 2e-3, 2e-5);
}

// The solver's log (standard output) marks each load step before its Newton lines, so
// that a reader sees which step took how many iterations.
TEST(StructAnalysis, TheLogMarksEachLoadStepBeforeItsNewtonLines)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e9, 0.0, 1e-3, 0.0);
    const auto strip = GridStrip(cloth);
    const GridRunResult run = GridRun(*strip, 3, GridUniformStress(*strip, 1e3, 1e3, 0.0));
    ASSERT_TRUE(run.solved) << run.err;
    std::vector<std::string> marks;
    std::vector<int> newtonLines;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Load step ", 0) == 0) {
            marks.push_back(line);
            newtonLines.push_back(0);
        } else if (line.rfind("Delta X = ", 0) == 0) {
            ASSERT_FALSE(marks.empty()) << "a Newton line before the first step's mark";
            ++newtonLines.back();
        }
    }
    EXPECT_EQ(marks, (std::vector<std::string>{"Load step 1 of 3: 33.33 % of the load",
                                               "Load step 2 of 3: 66.67 % of the load",
                                               "Load step 3 of 3: 100 % of the load"}));
    for (size_t j = 0; j < newtonLines.size(); ++j)
        EXPECT_GT(newtonLines[j], 0) << "load step " << j + 1;
}

TEST(StructAnalysis, PreTensionedFlatGridUnderNormalLoadConvergesInTenSteps)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(5e8, 0.3, 2e-4, 0.2);
    const int nc = 5;
    const int nr = 9;
    auto* loads = GridInteriorNormalLoads(nc, nr, 5.0);
    const auto grid = GridAnalysis(nc, nr, 1.0, 2.0, GridAllHeld(), loads, cloth);
    const GridRunResult run = GridRun(*grid, 10, GridUniformStress(*grid, 2e6, 2e6, 0.0));
    ASSERT_TRUE(run.solved) << run.err;
    const std::vector<double> uy = GridValues(*grid, &StructAnalysis::GetDisplacementY);
    ASSERT_EQ(uy.size(), static_cast<std::size_t>(nc * nr));
    const int middle = 2 + 4 * nc;
    EXPECT_GT(uy[middle], 0.0);
    for (int k = 0; k < nc; ++k) {
        EXPECT_EQ(uy[k], 0.0);
        EXPECT_EQ(uy[k + (nr - 1) * nc], 0.0);
    }
    // The largest displacement is in the middle of the grid, reported at its undeformed place.
    const Point3d at = grid->GetMaxDisplacementPosition();
    EXPECT_NEAR(at.x, 0.5, 1e-12);
    EXPECT_GT(at.z, 0.5);
    EXPECT_LT(at.z, 1.5);
}

namespace {

// A grid whose Newton steps factorise the square tangent (fdjac and ludcmp) instead of
// its band.
class GridSquareAnalysis : public StructAnalysis {
public:
    using StructAnalysis::StructAnalysis;
    bool jacobianBand(int, int*, int*) const override { return false; }
};

} // namespace

TEST(StructAnalysis, TangentIsABandAsWideAsTheGridsFarthestCoupling)
{
    // Forward differences of the residual, column by column over the square: every
    // element farther from the diagonal than the band is exactly zero, and the band's
    // edge is reached. The grid is moved off its plane so that its elements are taut,
    // wrinkled and slack.
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(5e8, 0.3, 2e-4, 0.2);
    const GridFlags luffFree = GridAllButTheLuffHeld();
    struct Case {
        int nc, nr;
        GridFlags flags;
    };
    for (const Case& c : {Case{4, 3, GridAllHeld()}, Case{5, 4, luffFree}, Case{3, 6, GridAllHeld()}}) {
        SCOPED_TRACE(testing::Message() << c.nc << " x " << c.nr);
        const auto grid = GridAnalysis(c.nc, c.nr, 1.0, 2.0, c.flags, GridInteriorNormalLoads(c.nc, c.nr, 5.0), cloth);
        const int n = 3 * c.nc * c.nr;
        EXPECT_EQ(grid->GetBandWidth(), 3 * c.nc + 2);
        std::vector<double> x(n + 1);
        for (int i = 1; i <= n; ++i)
            x[i] = 0.02 * std::sin(1.7 * i);
        std::vector<double> f(n + 1);
        grid->vecfunc(n, x.data(), f.data());
        std::vector<double> block(static_cast<std::size_t>(n + 1) * (n + 1));
        std::vector<double*> rows(n + 1);
        for (int i = 0; i <= n; ++i)
            rows[i] = block.data() + static_cast<std::size_t>(i) * (n + 1);
        grid->NewtonRaphson::fdjac(n, x.data(), f.data(), rows.data());
        int outside = 0;
        int farthest = 0;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (rows[i][j] != 0.0) {
                    farthest = std::max(farthest, std::abs(i - j));
                    outside += std::abs(i - j) > grid->GetBandWidth();
                }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(farthest, grid->GetBandWidth());
    }
}

TEST(StructAnalysis, BandAndSquareFactorisationsGiveOneAnswer)
{
    // The pre-tensioned grid under normal load, and with its luff free so that its cloth
    // wrinkles: the band's steps reach the square's displacements and stresses.
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(5e8, 0.3, 2e-4, 0.2);
    const GridFlags luffFree = GridAllButTheLuffHeld();
    for (const GridFlags& flags : {GridAllHeld(), luffFree}) {
        const int nc = 5;
        const int nr = 9;
        const std::vector<Point3d> nodes = GridNodes(nc, nr, 1.0, 2.0);
        StructAnalysis band(nodes.data(), nc, nr, flags.data(), GridInteriorNormalLoads(nc, nr, 5.0), &cloth);
        GridSquareAnalysis square(nodes.data(), nc, nr, flags.data(), GridInteriorNormalLoads(nc, nr, 5.0), &cloth);
        const std::vector<double> pre = GridUniformStress(band, 2e6, 2e6, 0.0);
        const GridRunResult bandRun = GridRun(band, 10, pre);
        const GridRunResult squareRun = GridRun(square, 10, pre);
        ASSERT_TRUE(bandRun.solved) << bandRun.err;
        ASSERT_TRUE(squareRun.solved) << squareRun.err;
        const std::vector<double> u = GridValues(band, &StructAnalysis::GetDisplacementTotal);
        const std::vector<double> uSquare = GridValues(square, &StructAnalysis::GetDisplacementTotal);
        const double largest = *std::max_element(uSquare.begin(), uSquare.end());
        ASSERT_GT(largest, 0.0);
        for (std::size_t i = 0; i < u.size(); ++i)
            EXPECT_NEAR(u[i], uSquare[i], 1e-6 * largest) << i;
        const std::vector<double> s = GridValues(band, &StructAnalysis::GetStress);
        const std::vector<double> sSquare = GridValues(square, &StructAnalysis::GetStress);
        for (std::size_t i = 0; i < s.size(); ++i)
            EXPECT_NEAR(s[i], sSquare[i], 1e-6 * 2e6 + 1e-6 * std::fabs(sSquare[i])) << i;
    }
}

TEST(StructAnalysis, NormalLoadGivesTheSameShapeWhateverTheNumberOfLoadSteps)
{
    // The pre-tensioned grid of the test above, pressed out of its plane: the load steps
    // are only the path to the equilibrium under the whole load, so every step count
    // ends at the same displaced shape.
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(5e8, 0.3, 2e-4, 0.2);
    const int nc = 5;
    const int nr = 9;
    struct Answer {
        int steps;
        double largest;
        std::vector<double> uy;
    };
    std::vector<Answer> answers;
    for (const int steps : {5, 10, 20, 40}) {
        SCOPED_TRACE(steps);
        auto* loads = GridInteriorNormalLoads(nc, nr, 5.0);
        const auto grid = GridAnalysis(nc, nr, 1.0, 2.0, GridAllHeld(), loads, cloth);
        const GridRunResult run = GridRun(*grid, steps, GridUniformStress(*grid, 2e6, 2e6, 0.0));
        ASSERT_TRUE(run.solved) << run.err;
        answers.push_back({steps, grid->GetMaxDisplacement(), GridValues(*grid, &StructAnalysis::GetDisplacementY)});
    }
    // Pressed by 80 Pa against 400 N/m of tension and stiffened by its own stretch: about
    // a centimetre, where a step that stops short of its equilibrium leaves millimetres.
    const Answer& finest = answers.back();
    EXPECT_GT(finest.largest, 0.008);
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.steps);
        EXPECT_NEAR(a.largest, finest.largest, 1e-4 * finest.largest);
        for (std::size_t n = 0; n < a.uy.size(); ++n)
            EXPECT_NEAR(a.uy[n], finest.uy[n], 1e-4 * finest.largest) << "node " << n;
    }
}

TEST(StructAnalysis, SailLikeGridsBalanceAndGiveOneAnswerInFiveTenOrTwentyLoadSteps)
{
    // Grids the old element could not balance at all: a rectangle whose leech is free
    // (the pre-stress pulls it in, and the cloth along it wrinkles) and an outline that
    // narrows to a fifth at its head, held all round, each pre-tensioned and pressed out
    // of its plane. The load steps are only the path: every count ends at one shape.
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(5e8, 0.3, 2e-4, 0.2);
    const int nc = 5;
    const int nr = 9;
    struct Outline {
        const char* name;
        double headWidth;  // a share of the foot's
        bool leechFree;
    };
    for (const Outline& outline : {Outline{"free leech", 1.0, true}, Outline{"tapered", 0.2, false}}) {
        SCOPED_TRACE(outline.name);
        std::vector<Point3d> nodes = GridNodes(nc, nr, 1.0, 2.0);
        for (Point3d& p : nodes)
            p.x *= 1.0 - (1.0 - outline.headWidth) * p.z / 2.0;
        GridFlags flags = GridAllHeld();
        if (outline.leechFree)
            for (int d = 0; d < 3; ++d)
                flags[3 * StructAnalysis::LEECH + d] = false;
        std::vector<double> largest;
        std::vector<std::vector<double>> shapes;
        for (const int steps : {5, 10, 20}) {
            SCOPED_TRACE(steps);
            StructAnalysis grid(nodes.data(), nc, nr, flags.data(), GridInteriorNormalLoads(nc, nr, 5.0), &cloth);
            const GridRunResult run = GridRun(grid, steps, GridUniformStress(grid, 2e6, 2e6, 0.0));
            ASSERT_TRUE(run.solved) << grid.GetRunMessage().GetString();
            largest.push_back(grid.GetMaxDisplacement());
            shapes.push_back(GridValues(grid, &StructAnalysis::GetDisplacementY));
        }
        EXPECT_GT(largest[0], 1e-3);
        for (std::size_t a = 1; a < largest.size(); ++a) {
            EXPECT_NEAR(largest[a], largest[0], 5e-3 * largest[0]);
            for (std::size_t n = 0; n < shapes[a].size(); ++n)
                EXPECT_NEAR(shapes[a][n], shapes[0][n], 5e-3 * largest[0]) << "node " << n;
        }
    }
}

TEST(StructAnalysis, ConstantPreStressFlagsGiveSigma0ToEveryElement)
{
    GridWithoutConstants();
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e9, 0.0, 1e-3, 0.0);
    // Without the library's constants every flag is set and SIGMA0 is (0, 0.01, 0): a
    // tension across the strip alone, which wrinkles it across the pull at rest. Pulled,
    // the strip goes taut and stretches by F L / (E A) = 1000 x 2 / (1e9 x 1e-3) = 2 mm,
    // the same whether the pre-stress is drawn from the constants or given.
    const auto drawn = GridStrip(cloth);
    const auto given = GridStrip(cloth);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool drawnSolved = drawn->RunAnalysis(1);
    const std::string drawnErr = testing::internal::GetCapturedStderr();
    const std::string drawnOut = testing::internal::GetCapturedStdout();
    const GridRunResult givenRun = GridRun(*given, 1, GridUniformStress(*given, 0.0, 0.01, 0.0));
    ASSERT_TRUE(drawnSolved) << drawnErr;
    ASSERT_TRUE(givenRun.solved) << givenRun.err;
    EXPECT_EQ(drawnOut, givenRun.out);
    for (const StructAnalysis* strip : {drawn.get(), given.get()}) {
        const std::vector<double> ux = GridValues(*strip, &StructAnalysis::GetDisplacementX);
        ASSERT_EQ(ux.size(), 6u);
        EXPECT_NEAR(ux[2], 2e-3, 2e-5);
        EXPECT_NEAR(ux[5], 2e-3, 2e-5);
    }
    EXPECT_EQ(GridValues(*drawn, &StructAnalysis::GetStress), GridValues(*given, &StructAnalysis::GetStress));
}

TEST(StructAnalysis, ReadsGravityAndThePreStressFromTheLibrarysConstants)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e9, 0.0, 1e-3, 1.0);
    Constants* constants = InitLibQuorr();
    ASSERT_NE(constants, nullptr);
    constants->SetFEM_SIGMA0(Point3d(2e3, 1e3, 500.0));
    constants->SetFEM_Sigma0XConst(false);
    constants->SetFEM_Sigma0ZConst(false);
    const auto weighed = GridStrip(cloth);
    // Weightless for the runs: the strip's own weight would press its height together,
    // which a membrane cannot carry.
    const Material weightless = GridMaterial(1e9, 0.0, 1e-3, 0.0);
    const auto drawn = GridStrip(weightless);
    const auto given = GridStrip(weightless);
    CloseLibQuorr();
    EXPECT_EQ(boxes.Count(), 0);
    // Weight under the constants' g of 9.80665: a third of a 0.5 m^2 element at 1 kg/m^2
    // on the tack.
    EXPECT_DOUBLE_EQ(weighed->GetLoadVector()[2], -9.80665 * 0.5 / 3.0);

    // Components whose flag is clear take a random fraction of SIGMA0, element by element.
    platform::srand(77);
    std::vector<double> expected;
    for (int e = 0; e < given->GetNumElements(); ++e) {
        const double x = 2e3 * platform::rand() / 32767.0;
        const double z = 500.0 * platform::rand() / 32767.0;
        expected.insert(expected.end(), {x, 1e3, z});
    }
    platform::srand(77);
    testing::internal::CaptureStdout();
    const bool drawnSolved = drawn->RunAnalysis(1);
    const bool givenSolved = given->RunAnalysis(1, expected.data());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(drawnSolved) << drawn->GetRunMessage().GetString();
    ASSERT_TRUE(givenSolved) << given->GetRunMessage().GetString();
    EXPECT_EQ(GridValues(*drawn, &StructAnalysis::GetStress), GridValues(*given, &StructAnalysis::GetStress));
}

TEST(StructAnalysis, ConstructionSeedsTheRandomGeneratorWithTheTime)
{
    platform::CapturingMessageSink boxes;
    platform::srand(1);
    const int first[2] = {platform::rand(), platform::rand()};
    platform::srand(1);
    StructAnalysis analysis(nullptr, 0, 0, nullptr, nullptr, nullptr);
    const int after[2] = {platform::rand(), platform::rand()};
    EXPECT_FALSE(first[0] == after[0] && first[1] == after[1]);
}

namespace {

// The element's tangent at its last update: nodes 0, 1 and 2 are degrees of freedom 0 to 8.
MyMatrix GridElementTangent(const MembraneTriangle& element)
{
    BandMatrix band(9, 8, 8);
    EXPECT_TRUE(element.AddGlobalTangent(band));
    MyMatrix k(9, 9);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            k(i, j) = band(i, j);
    return k;
}

// The right triangle (0,0,0), (1,0,0), (0,0,1) of 0.5 m^2: its frame's x is global x and
// its y global z.
MembraneTriangle GridRightTriangle(const Material& cloth, double alfa = 500.0)
{
    return MembraneTriangle(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 1), 0, 1, 2, &cloth, alfa);
}

} // namespace

TEST(StructAnalysis, RigidlyTurnedPreStressedElementKeepsItsStrainAndItsForcesTurnWithIt)
{
    // A pre-stressed triangle in a tilted plane, turned whole about an axis through none
    // of its nodes. Measured from its unstressed shape its strain stays nil and its forces
    // are those at rest turned with it: the turn puts no force out of balance. Framed on
    // its turned shape with the displacements of its unturned one, the old element saw a
    // strain of 2 (1 - cos a), 3 % at 10 degrees, and kilonewtons out of balance.
    const Material cloth = GridMaterial(1e9, 0.3, 1e-3, 0.0);
    const Point3d p[3] = {Point3d(0.2, 0.1, 0.3), Point3d(1.4, 0.3, 0.5), Point3d(0.5, 0.2, 1.6)};
    const double pre[3] = {2e6, 1e6, 3e5};
    MembraneTriangle atRest(p[0], p[1], p[2], 0, 1, 2, &cloth, 500.0);
    const double none[9] = {};
    atRest.Update(none, pre);
    double largest = 0.0;
    for (int i = 0; i < 9; ++i)
        largest = std::max(largest, std::fabs(atRest.GetForces()[i]));
    ASSERT_GT(largest, 100.0);
    const Point3d origin(0.0, 0.0, 0.0);
    const Point3d axis = Point3d(0.3, 1.0, 0.2).normal();
    const Point3d centre(0.7, -0.5, 0.4);
    for (const double degrees : {1.0, 10.0, 30.0, 60.0, 90.0}) {
        SCOPED_TRACE(degrees);
        const double angle = degrees / modelunits::kDegreesPerRadian;
        double u[9];
        for (int c = 0; c < 3; ++c) {
            const Point3d moved = p[c].rotateAbout(centre, centre + axis, angle);
            for (int d = 0; d < 3; ++d)
                u[3 * c + d] = moved[d] - p[c][d];
        }
        MembraneTriangle turned(p[0], p[1], p[2], 0, 1, 2, &cloth, 500.0);
        turned.Update(u, pre);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(turned.GetStrain()[k], 0.0, 1e-14) << k;
            EXPECT_NEAR(turned.GetStress()[k], pre[k], 1e-9 * pre[0]) << k;
        }
        for (int c = 0; c < 3; ++c) {
            const double* f = atRest.GetForces() + 3 * c;
            const Point3d expected = Point3d(f[0], f[1], f[2]).rotateAbout(origin, axis, angle);
            for (int d = 0; d < 3; ++d)
                EXPECT_NEAR(turned.GetForces()[3 * c + d], expected[d], 1e-9 * largest) << c << " " << d;
        }
    }
}

TEST(StructAnalysis, ElementTangentIsTheDerivativeOfItsForcesInEveryState)
{
    // Newton's Jacobian is the residual's own derivative: the tangent of the law's state
    // (no slack stiffness) and of the stress's geometry, against central differences of
    // the forces, for a triangle stretched, sheared and bent out of its plane. Wrinkled
    // and slack cloth adds its steadying tension to the geometric part, nothing else.
    const Material cloth = GridMaterial(1e9, 0.3, 1e-3, 0.0);
    struct Case {
        const char* name;
        double u[9];
        double pre[3];
        int state;
    };
    const Case cases[] = {
        {"taut", {0, 0, 0, 2e-3, 0.05, 1e-3, 5e-4, -0.03, 1e-3}, {1e6, 1e6, 0.0}, tensionfield::kTaut},
        {"wrinkled", {0, 0, 0, 3e-3, 0.02, 0.0, 1e-3, 0.01, -2e-3}, {0.0, 0.0, 0.0}, tensionfield::kWrinkled},
        {"slack", {0, 0, 0, -2e-3, 0.01, 0.0, 0.0, 0.02, -2e-3}, {0.0, 0.0, 0.0}, tensionfield::kSlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MembraneTriangle element = GridRightTriangle(cloth, 0.0);
        element.Update(c.u, c.pre);
        ASSERT_EQ(element.GetState(), c.state);
        MyMatrix k = GridElementTangent(element);
        if (c.state != tensionfield::kTaut) {
            const double steadying = MembraneTriangle::kSteadyingTensionShare * 1e9 * 1e-3;
            const double resultant[3] = {-steadying, -steadying, 0.0};
            membranekinematics::TriangleShape shape;
            const double X[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
            ASSERT_TRUE(membranekinematics::MakeTriangleShape(X[0], X[1], X[2], shape));
            membranekinematics::AddTriangleGeometricTangent(shape, resultant, k.data);
        }
        double scale = 1.0;
        for (int i = 0; i < 81; ++i)
            scale = std::max(scale, std::fabs(k.data[i]));
        const double h = 1e-7;
        for (int j = 0; j < 9; ++j) {
            double ahead[9];
            double behind[9];
            std::copy(c.u, c.u + 9, ahead);
            std::copy(c.u, c.u + 9, behind);
            ahead[j] += h;
            behind[j] -= h;
            MembraneTriangle moved = GridRightTriangle(cloth, 0.0);
            moved.Update(ahead, c.pre);
            double forward[9];
            std::copy(moved.GetForces(), moved.GetForces() + 9, forward);
            moved.Update(behind, c.pre);
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(k(i, j), (forward[i] - moved.GetForces()[i]) / (2.0 * h), 1e-6 * scale) << i << " " << j;
        }
    }
}

TEST(StructAnalysis, SlackElementCarriesNothingAndKeepsOnlyTheSmallStiffness)
{
    // Pressed together both ways without pre-stress: no stress and no force, and in the
    // tangent only alfa's share of the plane-stress stiffness with the steadying tension
    // (100 N/m here) in its geometric part, which alone holds it across its plane.
    const Material cloth = GridMaterial(1e9, 0.3, 1e-3, 0.0);
    const double alfa = 500.0;
    MembraneTriangle element = GridRightTriangle(cloth, alfa);
    const double u[9] = {0, 0, 0, -1e-3, 0, 0, 0, 0, -1e-3};
    const double none[3] = {0.0, 0.0, 0.0};
    element.Update(u, none);
    EXPECT_EQ(element.GetState(), tensionfield::kSlack);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(element.GetStress()[c], 0.0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(element.GetForces()[i], 0.0);
    const MyMatrix k = GridElementTangent(element);
    const double steadying = MembraneTriangle::kSteadyingTensionShare * 1e9 * 1e-3;
    ASSERT_NEAR(steadying, 100.0, 1e-9);
    // The first node's x against itself: V alfa / (1 - nu^2) (gx^2 + (1 - nu) / 2 gy^2)
    // and A T (gx^2 + gy^2), gx = gy = -1, the deformation gradient all but the identity.
    EXPECT_NEAR(k(0, 0) / (0.5e-3 * alfa / (1.0 - 0.09) * (1.0 + 0.35) + 0.5 * steadying * 2.0), 1.0, 1e-4);
    // Across the plane (y): the steadying tension's part alone, A T (gx_i gx_j + gy_i gy_j).
    const double across[9] = {steadying, 0, 0, -0.5 * steadying, 0, 0, -0.5 * steadying, 0, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(k(1, (i + 1) % 9), across[i], 1e-2) << i;
        for (int j = 0; j < 9; ++j)
            EXPECT_NEAR(k(i, j), k(j, i), 1e-9);
    }
}

TEST(StructAnalysis, TautElementResistsShearWithThePlaneStressShearModulus)
{
    // The right triangle's third node moved by gamma along the first side shears it by
    // gamma (the height is 1) and keeps its area; the pre-stress keeps it taut.
    const double youngs = 1e9;
    const double gamma = 1e-4;
    const double pre[3] = {1e5, 1e5, 0.0};
    for (double poisson : {0.3, 0.45}) {
        SCOPED_TRACE(poisson);
        const Material cloth = GridMaterial(youngs, poisson, 1e-3, 0.0);
        MembraneTriangle element = GridRightTriangle(cloth);
        const double u[9] = {0, 0, 0, 0, 0, 0, gamma, 0, 0};
        element.Update(u, pre);
        const double shearModulus = youngs / (2.0 * (1.0 + poisson));
        EXPECT_EQ(element.GetState(), tensionfield::kTaut);
        EXPECT_NEAR(element.GetStrain()[2], gamma, 1e-15);
        EXPECT_NEAR(element.GetSecondPiolaKirchhoffStress()[2], shearModulus * gamma, 1e-6);
        // Volume 0.5 m^2 x 1 mm. The second node's z against the third's x is the shear
        // term alone; the third's x on itself adds the geometric sigma_y; the second's x
        // against the third's z is the Poisson coupling.
        const double volume = 0.5e-3;
        const MyMatrix k = GridElementTangent(element);
        EXPECT_NEAR(k(5, 6) / (volume * shearModulus), 1.0, 1e-3);
        EXPECT_NEAR(k(6, 6) / (volume * (shearModulus + pre[1])), 1.0, 1e-3);
        EXPECT_NEAR(k(3, 8) / (volume * youngs * poisson / (1.0 - poisson * poisson)), 1.0, 1e-3);
    }
}

TEST(StructAnalysis, PreStressIsAForceFromTheStart)
{
    // At rest the pre-stress is carried whole, a uniaxial one too (its minor value is
    // nil, no compression), and pulls on the nodes: the right triangle's first node by
    // the resultants on its two sides, t sigma times half of each.
    const Material cloth = GridMaterial(1e9, 0.3, 1e-3, 0.0);
    const double none[9] = {};
    for (const std::array<double, 3>& pre : {std::array<double, 3>{0.0, 0.01, 0.0},
                                             std::array<double, 3>{2e6, 0.0, 0.0},
                                             std::array<double, 3>{2e6, 1e6, 5e5}}) {
        SCOPED_TRACE(pre[0] + pre[1]);
        MembraneTriangle element = GridRightTriangle(cloth);
        element.Update(none, pre.data());
        EXPECT_EQ(element.GetState(), tensionfield::kTaut);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(element.GetStress()[c], pre[c], 1e-9 * (pre[0] + pre[1])) << c;
        // area B^T n with B of the identity: node 0 has gx = gy = -1.
        const double t = 1e-3;
        EXPECT_NEAR(element.GetForces()[0], -0.5 * t * (pre[0] + pre[2]), 1e-9 * (pre[0] + pre[1]));
        EXPECT_NEAR(element.GetForces()[2], -0.5 * t * (pre[1] + pre[2]), 1e-9 * (pre[0] + pre[1]));
        EXPECT_EQ(element.GetForces()[1], 0.0);
    }
}

TEST(StructAnalysis, WrinkledElementCarriesItsTensionAlongTheMajorPrincipalStress)
{
    const Material cloth = GridMaterial(1e9, 0.25, 1e-3, 0.0);
    // At rest the elastic strain is the pre-stress's own: the tension is its major value
    // less nu times its minor one, laid along its major principal direction.
    struct Case {
        double sx, sy, txy;
        double along[3];  // the stress per unit tension: cos^2, sin^2, cos sin
    };
    const Case cases[] = {
        {1000.0, -100.0, 0.0, {1.0, 0.0, 0.0}},
        {-100.0, 1000.0, 0.0, {0.0, 1.0, 0.0}},      // sigma y the larger: along y
        {-100.0, -100.0, 500.0, {0.5, 0.5, 0.5}},    // equal normal stresses: 45 degrees
        {-100.0, -100.0, -500.0, {0.5, 0.5, -0.5}},  // and -45
        {-300.0, 500.0, 400.0, {0.0, 0.0, 0.0}},     // general: checked against its own angle
    };
    for (const Case& c : cases) {
        MembraneTriangle element(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 1), 0, 1, 2, &cloth, 500.0);
        const double u[9] = {};
        const double stress[3] = {c.sx, c.sy, c.txy};
        element.SetStress(stress);
        element.Update(u, stress);
        const double centre = 0.5 * (c.sx + c.sy);
        const double radius = std::hypot(0.5 * (c.sx - c.sy), c.txy);
        const double tension = (centre + radius) - 0.25 * (centre - radius);
        double along[3] = {c.along[0], c.along[1], c.along[2]};
        if (along[0] + along[1] == 0.0) {
            // The major direction: its normal stress is the major value.
            const double angle = 0.5 * std::atan2(2.0 * c.txy, c.sx - c.sy);
            along[0] = std::cos(angle) * std::cos(angle);
            along[1] = std::sin(angle) * std::sin(angle);
            along[2] = std::cos(angle) * std::sin(angle);
            EXPECT_NEAR(c.sx * along[0] + c.sy * along[1] + 2.0 * c.txy * along[2], centre + radius, 1e-9);
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(element.GetStress()[k], tension * along[k], 1e-9 * tension)
                << c.sx << " " << c.sy << " " << c.txy << " component " << k;
    }
}

TEST(StructAnalysis, ElementStateFollowsTheCurrentStrainNotTheStressBefore)
{
    // The right triangle, without pre-stress: its first side stretched
    // by ex (local x) and its height by ey (local y), no shear. Whatever stress an
    // earlier update left, the strain alone decides: taut, wrinkled along the stretched
    // axis with E times its strain, or slack.
    const double youngs = 1e9;
    const double poisson = 0.3;
    const Material cloth = GridMaterial(youngs, poisson, 1e-3, 0.0);
    enum State { Taut, AlongX, AlongY, Slack };
    struct Case {
        double ex, ey;
        double before[3];
        State state;
    };
    const Case cases[] = {
        {1e-3, 0.0, {0.0, 1e3, 0.0}, Taut},        // wrinkled across before
        {1e-3, -5e-4, {0.0, 1e3, 0.0}, AlongX},    // wrinkled across before
        {-1e-3, 1e-3, {1e3, 0.0, 0.0}, AlongY},    // wrinkled along x before
        {-1e-3, -1e-3, {1e3, 1e3, 0.0}, Slack},    // taut before
        {1e-3, 1e-3, {0.0, 0.0, 0.0}, Taut},       // slack before
    };
    const double none[3] = {0.0, 0.0, 0.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ex << " " << c.ey);
        MembraneTriangle element = GridRightTriangle(cloth);
        const double u[9] = {0, 0, 0, c.ex, 0, 0, 0, 0, c.ey};
        element.SetStress(c.before);
        element.Update(u, none);
        const double* e = element.GetStrain();
        const double* s = element.GetSecondPiolaKirchhoffStress();
        ASSERT_NEAR(e[2], 0.0, 1e-15);
        const double factor = youngs / (1.0 - poisson * poisson);
        double expected[3] = {0.0, 0.0, 0.0};
        if (c.state == Taut) {
            expected[0] = factor * (e[0] + poisson * e[1]);
            expected[1] = factor * (e[1] + poisson * e[0]);
        } else if (c.state == AlongX) {
            expected[0] = youngs * e[0];
        } else if (c.state == AlongY) {
            expected[1] = youngs * e[1];
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(s[k], expected[k], 1e-9 * youngs) << k;
    }
}

namespace {

// A StructAnalysis whose iteration cap the test may lower after construction.
class GridCappedAnalysis : public StructAnalysis {
public:
    using StructAnalysis::StructAnalysis;
    void SetMaxIterations(double maxits) { MAXITS = maxits; }
    // Newton stops once its steps move the displacements by less than this (relative).
    void SetSmallestStep(double tolx) { TOLX = tolx; }
    // The Jacobian multiplied by this: a wrong one, for scale > 1 too stiff.
    void SetJacobianScale(double scale) { m_jacobianScale = scale; }
    void fdjacBand(int n, double* x, double* fvecAtX, BandMatrix& df) override
    {
        StructAnalysis::fdjacBand(n, x, fvecAtX, df);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (df.InBand(i, j))
                    df(i, j) *= m_jacobianScale;
    }

private:
    double m_jacobianScale = 1.0;
};

} // namespace

namespace {

// A grid whose residual, (u - 0.03)^2 + 1 per degree of freedom, has a minimum that is
// no root: Newton's line search ends there and says so through its check flag.
class GridRootlessAnalysis : public StructAnalysis {
public:
    using StructAnalysis::StructAnalysis;
    // Its residual is no potential's gradient.
    bool hasPotential() const override { return false; }
    void vecfunc(int n, double* x, double* f) override
    {
        for (int i = 1; i <= n; ++i)
            f[i] = (x[i] - 0.03) * (x[i] - 0.03) + 1.0;
    }
    // Forward differences of this residual, on the square.
    bool jacobianBand(int, int*, int*) const override { return false; }
    void fdjac(int n, double* x, double* fvecAtX, double** df) override
    {
        NewtonRaphson::fdjac(n, x, fvecAtX, df);
    }
};

} // namespace

TEST(StructAnalysis, StepThatFindsNoRootFailsTheRun)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e9, 0.0, 1e-3, 0.0);
    const auto analysis = GridStrip<GridRootlessAnalysis>(cloth);
    const GridRunResult run = GridRun(*analysis, 1, GridUniformStress(*analysis, 1e3, 1e3, 0.0));
    EXPECT_FALSE(run.solved);
    EXPECT_EQ(run.err, "Numerical Recipes run-time error...\nLocal minimum that is not a root in newt\n"
                       "...now exiting to system...\n");
    int count = 0;
    EXPECT_EQ(std::unique_ptr<double[]>(analysis->GetDisplacementTotal(&count)), nullptr);
}

TEST(StructAnalysis, AbandonedSolveReturnsFalseAndKeepsTheLastResults)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e9, 0.0, 1e-3, 0.0);
    const std::vector<Point3d> nodes = GridNodes(3, 2, 2.0, 1.0);
    const GridFlags flags = GridStripFlags();
    GridCappedAnalysis analysis(nodes.data(), 3, 2, flags.data(), GridStripLoads(), &cloth);
    const std::vector<double> pre = GridUniformStress(analysis, 1e3, 1e3, 0.0);
    ASSERT_TRUE(GridRun(analysis, 1, pre).solved);
    int count = 0;
    const std::vector<double> stressesBefore = GridValues(analysis, &StructAnalysis::GetStress);
    const std::vector<double> displacementsBefore = GridValues(analysis, &StructAnalysis::GetDisplacementX);

    analysis.SetMaxIterations(0.0);
    const GridRunResult failed = GridRun(analysis, 2, GridUniformStress(analysis, 5e3, 5e3, 0.0));
    EXPECT_FALSE(failed.solved);
    EXPECT_EQ(failed.err,
              "Numerical Recipes run-time error...\nMAXITS exceeded in newt\n...now exiting to system...\n");
    EXPECT_EQ(GridValues(analysis, &StructAnalysis::GetStress), stressesBefore);
    EXPECT_EQ(GridValues(analysis, &StructAnalysis::GetDisplacementX), displacementsBefore);

    // Nothing solved before: no results at all.
    GridCappedAnalysis fresh(nodes.data(), 3, 2, flags.data(), GridStripLoads(), &cloth);
    fresh.SetMaxIterations(0.0);
    EXPECT_FALSE(GridRun(fresh, 1, pre).solved);
    EXPECT_EQ(fresh.GetStress(&count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(fresh.RunAnalysis(0, pre.data()));
}

TEST(StructAnalysis, StepThatEndsOutOfEquilibriumFailsTheRunAndSaysWhere)
{
    // Newton told to stop after its first step on the pre-tensioned grid under normal
    // load, on a Jacobian ten times too stiff so that the full steps after it only creep
    // towards the balance: it returns without a complaint, with the step's forces far
    // from balanced.
    // The message names the node by its column, then its row: held at every edge the
    // largest residual sits at (1, 1); with the luff free, at column 3 of 0-4 and row 7
    // of 0-8, which the other way round would name a column the grid does not have.
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(5e8, 0.3, 2e-4, 0.2);
    const int nc = 5;
    const int nr = 9;
    const GridFlags luffFree = GridAllButTheLuffHeld();
    struct Case {
        const char* held;
        GridFlags flags;
        const char* node;
    };
    const Case cases[] = {{"every edge", GridAllHeld(), "(1, 1)"}, {"all but the luff", luffFree, "(3, 7)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        auto* loads = GridInteriorNormalLoads(nc, nr, 5.0);
        const std::vector<Point3d> nodes = GridNodes(nc, nr, 1.0, 2.0);
        GridCappedAnalysis grid(nodes.data(), nc, nr, c.flags.data(), loads, &cloth);
        const std::vector<double> pre = GridUniformStress(grid, 2e6, 2e6, 0.0);
        grid.SetSmallestStep(1e3);
        grid.SetJacobianScale(10.0);
        const GridRunResult stopped = GridRun(grid, 10, pre);
        EXPECT_FALSE(stopped.solved);
        const std::string said = grid.GetRunMessage().GetString();
        EXPECT_EQ(said.rfind("No equilibrium in load step 1 of 10: largest nodal residual ", 0), 0u) << said;
        const std::string where = std::string(" at node ") + c.node;
        EXPECT_EQ(said.substr(said.size() - std::min(said.size(), where.size())), where) << said;
        EXPECT_EQ(stopped.err, "Numerical Recipes run-time error...\n" + said + "\n...now exiting to system...\n");
        EXPECT_TRUE(GridValues(grid, &StructAnalysis::GetDisplacementTotal).empty());

        // The same grid left to converge solves, and says nothing.
        grid.SetSmallestStep(1e-5);
        grid.SetJacobianScale(1.0);
        const GridRunResult solved = GridRun(grid, 10, pre);
        EXPECT_TRUE(solved.solved) << solved.err;
        EXPECT_TRUE(grid.GetRunMessage().IsEmpty());
    }

    // A strip under its own weight, held at its foot: a membrane cannot stand on its foot,
    // and the only balance is the strip folded over, hanging 1 m below it, which the
    // line search on the grid's potential reaches (F.F/2 crawled and gave up).
    const auto heavy = GridStrip(GridMaterial(1e9, 0.0, 1e-3, 1.0));
    const GridRunResult hung = GridRun(*heavy, 2, GridUniformStress(*heavy, 1e3, 1e3, 0.0));
    ASSERT_TRUE(hung.solved) << hung.err;
    const std::vector<double> dz = GridValues(*heavy, &StructAnalysis::GetDisplacementZ);
    ASSERT_EQ(dz.size(), 6u);
    for (int n = 3; n < 6; ++n)
        EXPECT_NEAR(dz[static_cast<size_t>(n)], -2.0, 1e-3) << n;
}

TEST(StructAnalysis, DegenerateElementFailsTheRunInsteadOfGivingNumbersThatAreNot)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e9, 0.0, 1e-3, 0.0);
    std::vector<Point3d> nodes = GridNodes(2, 2, 1.0, 1.0);
    // Two nodes in one place; both start from the same initial displacement.
    nodes[3] = nodes[2];
    auto* loads = new Point3d[4];
    loads[3] = Point3d(0.0, 1.0, 0.0);
    StructAnalysis analysis(nodes.data(), 2, 2, GridFlags{}.data(), loads, &cloth);
    const GridRunResult run = GridRun(analysis, 1, GridUniformStress(analysis, 1e3, 1e3, 0.0));
    EXPECT_FALSE(run.solved);
    EXPECT_NE(run.err.find("Non-finite function value in newt"), std::string::npos);
    EXPECT_TRUE(GridValues(analysis, &StructAnalysis::GetDisplacementTotal).empty());
}

TEST(StructAnalysis, IsDeletedWholeThroughItsSolverBase)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e9, 0.0, 1e-3, 0.0);
    // Under the sanitizers a base without a virtual destructor leaks the grid here.
    std::unique_ptr<NewtonRaphson> solver = GridStrip(cloth);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Solved from the default pre-stress across the pull (see above): 2 mm at the leech.
    const bool solved = static_cast<StructAnalysis&>(*solver).RunAnalysis(1);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(solved) << err;
    const std::vector<double> ux = GridValues(static_cast<StructAnalysis&>(*solver), &StructAnalysis::GetDisplacementX);
    ASSERT_EQ(ux.size(), 6u);
    EXPECT_NEAR(ux[5], 2e-3, 2e-5);
    solver.reset();
}

TEST(StructAnalysis, LoadSourceTexts)
{
    platform::CapturingMessageSink boxes;
    StructAnalysis analysis;
    const std::pair<int, const char*> cases[] = {
        {0, "Light Wind"}, {1, "Medium Wind"}, {2, "Strong Wind"}, {3, "Aero Output"}, {4, ""}, {-1, ""}};
    for (const auto& [source, text] : cases) {
        analysis.SetLoadSource(static_cast<StructAnalysis::StructLoadSourceType>(source));
        EXPECT_EQ(analysis.GetLoadSourceStr(), text) << source;
    }
}

namespace {

// A 3 x 3 grid as stored: unit spacing, every flag clear, the given displacements and
// element stresses, and a cloth of E 1e8, nu 0.3, 1 mm, 100 g/m^2 named "Dacron".
testsupport::RecordBytes GridStoredRecord(const std::vector<double>& displacements, const std::vector<double>& stresses)
{
    testsupport::RecordBytes r;
    r.Class("StructAnalysis", 1).I32(3).I32(3);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            r.F64(k).F64(0.0).F64(i);
    for (int f = 0; f < StructAnalysis::kFlagCount; ++f)
        r.U8(0);
    for (int n = 0; n < 9; ++n)
        r.F64(0.0).F64(n == 8 ? 7.0 : 0.0).F64(0.0);
    for (double v : displacements)
        r.F64(v);
    for (double v : stresses)
        r.F64(v);
    r.Class("Material", 2).F64(1e8).F64(0.0).F64(0.0).F64(0.3).F64(1.0).F64(100.0).Str("Dacron");
    return r;
}

} // namespace

TEST(StructAnalysis, HandBuiltArchiveAnswersThePerNodeQueries)
{
    GridWithoutConstants();
    platform::CapturingMessageSink boxes;
    std::vector<double> displacements(27, 0.0);
    displacements[3 * 5] = 2.0;     // node 5 and node 7 share the largest displacement
    displacements[3 * 7 + 1] = -2.0;
    displacements[3 * 4 + 2] = 1.0;
    std::vector<double> stresses;
    for (int e = 0; e < 8; ++e)
        stresses.insert(stresses.end(), {4.0, 2.0, 1.0});
    stresses[2] = 0.0;                               // element 0: tau exactly 0
    stresses[21] = 3.0;                              // element 7: wrinkled
    stresses[22] = -2.0;
    StructAnalysis analysis;
    testsupport::Load(analysis, GridStoredRecord(displacements, stresses).b);

    int nc = 0;
    int nr = 0;
    ASSERT_NE(analysis.GetPoints(&nc, &nr), nullptr);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(nr, 3);
    EXPECT_EQ(analysis.GetMaterial()->GetName(), "Dacron");
    EXPECT_EQ(analysis.GetMaxDisplacement(), 2.0);
    EXPECT_EQ(analysis.GetMaxDisplacementPosition(), Point3d(2.0, 0.0, 1.0));

    int count = 0;
    const double major = 3.0 + std::sqrt(2.0);
    const std::vector<double> s1 = GridValues(analysis, &StructAnalysis::GetStress1Principle);
    ASSERT_EQ(s1.size(), 9u);
    // Node 4 lies in six elements of equal stress: twice their mean.
    EXPECT_DOUBLE_EQ(s1[4], 2.0 * major);
    EXPECT_DOUBLE_EQ(s1[0], 4.0 / 3.0);
    const std::vector<double> vonMises = GridValues(analysis, &StructAnalysis::GetVonMises);
    const double vm = std::sqrt(4.0 + 16.0 + 4.0 + 6.0) / std::sqrt(2.0);
    EXPECT_DOUBLE_EQ(vonMises[4], vm);
    EXPECT_EQ(analysis.GetMaxStress(), vonMises[8]);
    EXPECT_EQ(analysis.GetMaxStressPosition(), Point3d(2.0, 0.0, 2.0));

    Point3d* values = nullptr;
    std::unique_ptr<int[]> wrinkled(analysis.GetWrinkles(&values, &count));
    std::unique_ptr<Point3d[]> holdValues(values);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::vector<int>(wrinkled.get(), wrinkled.get() + 6), (std::vector<int>{0, 1, 3, 8, 7, 5}));
    EXPECT_EQ(values[0], Point3d());
    EXPECT_GT(values[1].x, 0.0);
    EXPECT_LT(values[1].y, 0.0);

    // Stored again, the same bytes.
    EXPECT_EQ(testsupport::Store(analysis), GridStoredRecord(displacements, stresses).b);
    // The constraints and loads are rebuilt from what was read.
    EXPECT_EQ(analysis.GetConstrainedDofs(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(analysis.GetLoadVector().size(), 27u);
    EXPECT_DOUBLE_EQ(analysis.GetLoadVector()[3 * 8 + 1], 7.0);
    EXPECT_DOUBLE_EQ(analysis.GetLoadVector()[2], -0.1 * 9.81 * 0.5 / 3.0);
}

TEST(StructAnalysis, RestoredAnalysisRunsAgainAsAFreshOne)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridMaterial(1e9, 0.0, 1e-3, 0.0);
    const auto original = GridStrip(cloth);
    const std::vector<double> pre = GridUniformStress(*original, 1e3, 1e3, 0.0);
    ASSERT_TRUE(GridRun(*original, 1, pre).solved);
    const std::vector<BYTE> bytes = testsupport::Store(*original);

    StructAnalysis restored;
    testsupport::Load(restored, bytes);
    EXPECT_EQ(testsupport::Store(restored), bytes);
    EXPECT_EQ(GridValues(restored, &StructAnalysis::GetDisplacementTotal),
              GridValues(*original, &StructAnalysis::GetDisplacementTotal));

    ASSERT_TRUE(GridRun(restored, 1, pre).solved);
    const auto fresh = GridStrip(cloth);
    ASSERT_TRUE(GridRun(*fresh, 1, pre).solved);
    EXPECT_EQ(GridValues(restored, &StructAnalysis::GetDisplacementX), GridValues(*fresh, &StructAnalysis::GetDisplacementX));
}

TEST(StructAnalysis, DamagedArchiveIsRefusedAndChangesNothing)
{
    platform::CapturingMessageSink boxes;
    const std::vector<double> displacements(27, 0.0);
    const std::vector<double> stresses(24, 1.0);
    std::vector<BYTE> truncated = GridStoredRecord(displacements, stresses).b;
    truncated.resize(truncated.size() - 10);
    testsupport::RecordBytes negative;
    negative.Class("StructAnalysis", 1).I32(-3).I32(3);
    testsupport::RecordBytes huge;
    huge.Class("StructAnalysis", 1).I32(30000).I32(30000);
    for (const std::vector<BYTE>& bytes : {truncated, negative.b, huge.b}) {
        StructAnalysis analysis;
        EXPECT_THROW(testsupport::Load(analysis, bytes), CArchiveException);
        int nc = -1;
        int nr = -1;
        EXPECT_EQ(analysis.GetPoints(&nc, &nr), nullptr);
        EXPECT_EQ(nc, 0);
        EXPECT_EQ(analysis.GetNumElements(), 0);
    }
}

TEST(StructAnalysis, NeverBuiltAnalysisStoresARecordThatReadsBack)
{
    platform::CapturingMessageSink boxes;
    StructAnalysis empty;
    const std::vector<BYTE> bytes = testsupport::Store(empty);
    StructAnalysis restored;
    testsupport::Load(restored, bytes);
    int nc = -1;
    int nr = -1;
    EXPECT_EQ(restored.GetPoints(&nc, &nr), nullptr);
    EXPECT_EQ(nc, 0);
    EXPECT_EQ(restored.GetNumElements(), 0);
    ASSERT_NE(restored.GetMaterial(), nullptr);
    EXPECT_EQ(testsupport::Store(restored), bytes);
}
