// Our membrane solver on cases with known answers: a taut strip against F L / (E t w)
// and its contraction, equilibrium of reactions and loads, a rigidly turned model,
// wrinkling under shear, a wrinkled woven strip pulled off its warp against the closed
// form, a woven sheet whose wrinkles come taut against its run without wrinkling, a
// clamped circular membrane under pressure against Hencky's solution, a cambered sail
// hoisted with no wind on it, repeatability, and the statuses of models it cannot solve.
#include "analysis/struct/solver/Tensolve.h"

#include "geometry/ModelRounding.h"

#include "support/MembraneCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using membranetest::GridCase;
using membranetest::MembraneCase;
using membranetest::SailCase;
using membranetest::StripCase;

// A disc of radius a: a centre node and `rings` rings of 6 k nodes, its rim held, a
// pressure p on it as nodal loads in y (each element's third to each of its nodes).
MembraneCase MstDisc(double a, int rings, double p)
{
    MembraneCase c;
    std::vector<std::vector<int>> ring;
    ring.push_back({c.AddNode(Point3d(0, 0, 0))});
    for (int k = 1; k <= rings; ++k) {
        std::vector<int> r;
        for (int i = 0; i < 6 * k; ++i) {
            const double t = 2.0 * modelunits::kPi * i / (6 * k);
            r.push_back(c.AddNode(Point3d(a * k / rings * std::cos(t), 0.0, a * k / rings * std::sin(t))));
        }
        ring.push_back(r);
    }
    // Join ring k - 1 and ring k by walking both round by angle.
    for (int k = 1; k <= rings; ++k) {
        const std::vector<int>& in = ring[static_cast<size_t>(k - 1)];
        const std::vector<int>& out = ring[static_cast<size_t>(k)];
        const size_t ni = in.size();
        const size_t no = out.size();
        size_t i = 0;
        size_t j = 0;
        while (i < (k == 1 ? 0u : ni) || j < no) {
            const double nextIn = k == 1 ? 1e9 : static_cast<double>(i + 1) / ni;
            const double nextOut = static_cast<double>(j + 1) / no;
            if (j < no && (nextOut <= nextIn || i >= ni)) {
                c.triangles.push_back({in[i % ni], out[j % no], out[(j + 1) % no]});
                ++j;
            } else {
                c.triangles.push_back({in[i % ni], out[j % no], in[(i + 1) % ni]});
                ++i;
            }
        }
    }
    for (int n : ring.back())
        c.holds[static_cast<size_t>(n)] = {1, 1, 1};
    for (const auto& t : c.triangles) {
        const Point3d& A = c.nodes[static_cast<size_t>(t[0])];
        const Point3d& B = c.nodes[static_cast<size_t>(t[1])];
        const Point3d& C = c.nodes[static_cast<size_t>(t[2])];
        const double area = 0.5 * std::fabs((B.x - A.x) * (C.z - A.z) - (C.x - A.x) * (B.z - A.z));
        for (int n : t)
            c.loads[static_cast<size_t>(n)].y += p * area / 3.0;
    }
    return c;
}

// A 1 m square of woven cloth (warp twice its fill, at `warp` from x) in an 8 x 8 grid,
// its edges held and moved out by `stretch` times their distance from its centre, and
// a pressure p on it as nodal loads in y.
MembraneCase MstInflatedSquare(double warp, double stretch, double p)
{
    MembraneCase c = GridCase(8, 8, 1.0, 1.0);
    for (int i = 0; i < c.N(); ++i) {
        const Point3d& n = c.nodes[static_cast<size_t>(i)];
        if (n.x == 0.0 || n.x == 1.0 || n.z == 0.0 || n.z == 1.0) {
            c.holds[static_cast<size_t>(i)] = {1, 1, 1};
            c.prescribed[static_cast<size_t>(i)] = Point3d(stretch * (n.x - 0.5), 0.0, stretch * (n.z - 0.5));
        }
        c.loads[static_cast<size_t>(i)].y = p / 81.0;
    }
    membranetest::LayWovenCloth(c, 1e9, 5e8, 0.3, 2e8, warp);
    return c;
}

// A sail-shaped triangle (3 m foot, 9 m luff) cambered `depth` deep at its foot, less
// aloft, in Dacron 8.0oz, hoisted as a main is before the wind fills it: its luff held
// sideways and fore-and-aft and free along its spar, `halyard` newtons up at the head,
// the tack pinned and the clew pinned and pulled 1 cm down; no wind, wrinkling on.
MembraneCase MstHoistedSail(int rows, double depth, double halyard)
{
    const double foot = 3.0, luff = 9.0;
    MembraneCase c = SailCase(foot, luff, rows);
    for (int i = 0; i < c.N(); ++i) {
        Point3d& n = c.nodes[static_cast<size_t>(i)];
        const double chord = foot * (1.0 - n.z / luff);
        if (n.x > 0.0 && n.x < chord - 1e-9) {
            const double t = n.x / chord;
            n.y = 4.0 * depth * (1.0 - n.z / luff) * t * (1.0 - t);
        }
        if (n.x == 0.0)
            c.holds[static_cast<size_t>(i)] = {1, 1, n.z == 0.0 ? 1 : 0};
        if (n.x == 0.0 && n.z == luff)
            c.loads[static_cast<size_t>(i)].z = halyard;
        if (n.z == 0.0 && n.x == foot) {
            c.holds[static_cast<size_t>(i)] = {1, 1, 1};
            c.prescribed[static_cast<size_t>(i)].z = -0.01;
        }
    }
    c.youngs = 2.6e9f;
    c.poisson = 0.28f;
    c.thickness = 3.6e-4f;
    c.wrinkling = true;
    c.minimumError = 1e-6;
    c.loadSteps = 5;
    return c;
}

int MstWrinkled(const MembraneCase& c)
{
    return static_cast<int>(std::count_if(c.wrinkleAmount.begin(), c.wrinkleAmount.end(), [](float a) { return a > 0.0f; }));
}

Point3d MstTurn(const Point3d& p) { return Point3d(p.z, p.y, -p.x); }

} // namespace

TEST(MembraneSolver, TautStripStretchesByFLOverEtwAndContractsByNu)
{
    const double L = 2.0, w = 0.5, F = 1000.0;
    MembraneCase c = StripCase(L, w, F, 4, 2);
    ASSERT_EQ(c.Solve(), kTensolveSuccess);
    const double expected = F * L / (1e9 * 1e-3 * w);
    const int far = 4;  // the far end's bottom node
    EXPECT_NEAR(c.Displacement(far).x, expected, 0.01 * expected);
    // The top edge comes down by nu times the strain across the width.
    const int topFar = 4 + 5 * 2;
    EXPECT_NEAR(c.Displacement(topFar).z, -0.3 * (expected / L) * w, 0.03 * 0.3 * (expected / L) * w);
    for (int e = 0; e < c.E(); ++e) {
        EXPECT_NEAR(c.stress1[e], F / (w * 1e-3), 0.01 * F / (w * 1e-3));
        EXPECT_NEAR(c.stress2[e], 0.0, 1e-3 * F / (w * 1e-3));
        // The strain components come as three blocks, eps x of every element first, in
        // the element's frame: the even elements' first edges run along the strip.
        if (e % 2 == 0) {
            EXPECT_NEAR(c.strainComponents[static_cast<size_t>(e)], expected / L, 0.01 * expected / L);
        }
    }
}

TEST(MembraneSolver, ReactionsBalanceTheAppliedLoadsAndFreeNodesCarryTheirLoad)
{
    MembraneCase c = SailCase(3.0, 6.0, 6);
    // Held along the luff, pulled out at the clew and pressed sideways everywhere.
    for (int i = 0; i < c.N(); ++i) {
        if (c.nodes[static_cast<size_t>(i)].x == 0.0)
            c.holds[static_cast<size_t>(i)] = {1, 1, 1};
        c.loads[static_cast<size_t>(i)] = Point3d(0.0, 2.0, 0.0);
    }
    c.loads[6] = Point3d(400.0, 0.0, 0.0);  // the clew
    c.holds[6][2] = 1;
    c.loadSteps = 3;
    ASSERT_EQ(c.Solve(), kTensolveSuccess);
    // Free axes carry their load; the held ones give the sail's pull on its fixings,
    // which the free loads balance.
    double balance[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < c.N(); ++i) {
        const double applied[3] = {c.loads[i].x, c.loads[i].y, c.loads[i].z};
        const double got[3] = {c.Force(i).x, c.Force(i).y, c.Force(i).z};
        for (int k = 0; k < 3; ++k) {
            if (c.holds[static_cast<size_t>(i)][static_cast<size_t>(k)] != 0) {
                balance[k] -= got[k];
                continue;
            }
            balance[k] += got[k];
            EXPECT_NEAR(got[k], applied[k], 1e-4 * 400.0) << i << " " << k;
        }
    }
    for (double b : balance)
        EXPECT_NEAR(b, 0.0, 1e-6);
    // The luff's pull on its fixings points into the sail (+x), against the clew's load.
    double luffPull = 0.0;
    for (int i = 0; i < c.N(); ++i)
        if (c.nodes[static_cast<size_t>(i)].x == 0.0)
            luffPull += c.Force(i).x;
    EXPECT_NEAR(luffPull, 400.0, 1e-3);
}

TEST(MembraneSolver, RigidlyTurnedModelGivesTheTurnedAnswer)
{
    MembraneCase a = StripCase(2.0, 0.5, 500.0, 4, 2);
    for (auto& l : a.loads)
        l.y += 0.5;
    MembraneCase b = a;
    for (size_t i = 0; i < a.nodes.size(); ++i) {
        b.nodes[i] = MstTurn(a.nodes[i]);
        b.loads[i] = MstTurn(a.loads[i]);
        b.holds[i] = {a.holds[i][2], a.holds[i][1], a.holds[i][0]};
    }
    ASSERT_EQ(a.Solve(), kTensolveSuccess);
    ASSERT_EQ(b.Solve(), kTensolveSuccess);
    for (int i = 0; i < a.N(); ++i)
        EXPECT_NEAR((b.Displacement(i) - MstTurn(a.Displacement(i))).norm(), 0.0, 1e-7) << i;
    for (int e = 0; e < a.E(); ++e)
        EXPECT_NEAR(a.vonMises[e], b.vonMises[e], 1e-4 * a.vonMises[e] + 1.0);
}

TEST(MembraneSolver, WrinkledElementsCarryNoCompression)
{
    // A square sheared by moving its top edge sideways, held flat.
    auto shear = [](bool wrinkling) {
        MembraneCase c = GridCase(4, 4, 1.0, 1.0);
        for (int i = 0; i < c.N(); ++i) {
            c.holds[static_cast<size_t>(i)][1] = 1;
            const double z = c.nodes[static_cast<size_t>(i)].z;
            if (z == 0.0 || z == 1.0)
                c.holds[static_cast<size_t>(i)] = {1, 1, 1};
            if (z == 1.0)
                c.prescribed[static_cast<size_t>(i)].x = 0.005;
        }
        c.wrinkling = wrinkling;
        c.wrinklingFactor = 0.0f;
        c.loadSteps = 2;
        EXPECT_EQ(c.Solve(), kTensolveSuccess);
        return c;
    };
    const MembraneCase plain = shear(false);
    EXPECT_LT(*std::min_element(plain.stress2.begin(), plain.stress2.end()), -1e6);
    EXPECT_EQ(*std::max_element(plain.wrinkleAmount.begin(), plain.wrinkleAmount.end()), 0.0f);
    const MembraneCase wrinkled = shear(true);
    int wrinkles = 0;
    for (int e = 0; e < wrinkled.E(); ++e) {
        EXPECT_GE(wrinkled.stress2[e], -1e-3 * wrinkled.stress1[e]) << e;
        wrinkles += wrinkled.wrinkleAmount[e] > 0.0f;
    }
    EXPECT_GT(wrinkles, wrinkled.E() / 2);
    // The tension runs near the diagonal the shear stretches (up and forward), never
    // along the shortened one; the even elements' first edges run along x.
    for (int e = 0; e < wrinkled.E(); e += 2)
        if (wrinkled.wrinkleAmount[e] > 0.0f) {
            EXPECT_GT(wrinkled.wrinkleDirection[e], 0.0f) << e;
            EXPECT_LT(wrinkled.wrinkleDirection[e], modelunits::kHalfPi) << e;
        }
}

TEST(MembraneSolver, WovenStripPulledAtAnAngleToItsWarpWrinklesAlongThePull)
{
    // A strip along x pulled by F at both ends, its width drawn in by 1 % (beyond its own
    // contraction: it wrinkles), free to shear, in a cloth whose warp (twice its fill)
    // lies 30 degrees off the pull. A strip can only carry its load along itself: the
    // tension T = F / w runs along x, and the cloth, pulled off its warp, shears by
    // gamma = T K_xy,x (K the compliance of t D in x-z) and stretches by T K_x,x; the
    // wrinkles take up the rest of the width's contraction: T K_y,x - eps_y. The first
    // principal strain lies about 10 degrees off the pull.
    const double L = 2.0, w = 0.5, F = 400.0, narrowing = -0.01;
    const double warp = modelunits::kPi / 6.0;
    MembraneCase c = GridCase(8, 2, L, w);
    membranetest::LayWovenCloth(c, 1e9, 5e8, 0.3, 2e8, warp);
    for (int i = 0; i < c.N(); ++i) {
        const Point3d& p = c.nodes[static_cast<size_t>(i)];
        c.holds[static_cast<size_t>(i)] = {i == 0 ? 1 : 0, 1, 1};
        c.prescribed[static_cast<size_t>(i)].z = narrowing * p.z;
        const double share = (p.z == 0.0 || p.z == w) ? 0.25 : 0.5;
        if (p.x == 0.0)
            c.loads[static_cast<size_t>(i)].x = -F * share;
        if (p.x == L)
            c.loads[static_cast<size_t>(i)].x = F * share;
    }
    c.wrinkling = true;
    c.loadSteps = 2;
    ASSERT_EQ(c.Solve(), kTensolveSuccess);
    // The compliance in x-z (an even element's frame) by Cramer's rule.
    const std::array<double, 9> d = membranetest::WovenStiffness(1e9, 5e8, 0.3, 2e8, warp);
    std::array<double, 9> k{};
    const double det = d[0] * (d[4] * d[8] - d[5] * d[7]) - d[1] * (d[3] * d[8] - d[5] * d[6]) +
                       d[2] * (d[3] * d[7] - d[4] * d[6]);
    const double t = c.thickness;
    k[0] = (d[4] * d[8] - d[5] * d[7]) / (det * t);
    k[3] = -(d[3] * d[8] - d[5] * d[6]) / (det * t);
    k[6] = (d[3] * d[7] - d[4] * d[6]) / (det * t);
    const double T = F / w;
    const double gamma = T * k[6];
    const double epsY = 0.5 * ((1.0 + narrowing) * (1.0 + narrowing) - 1.0);  // Green's
    ASSERT_GT(std::fabs(gamma), 1e-4);
    // The far end's top corner against its bottom one, and the stretch.
    const int farBottom = 8, farTop = 8 + 9 * 2;
    EXPECT_NEAR(c.Displacement(farTop).x - c.Displacement(farBottom).x, gamma * w, 0.01 * std::fabs(gamma) * w);
    EXPECT_NEAR(c.Displacement(farBottom).x - c.Displacement(0).x, T * k[0] * L, 0.01 * T * k[0] * L);
    for (int e = 0; e < c.E(); ++e) {
        EXPECT_NEAR(c.stress1[e], T / t, 0.01 * T / t) << e;
        EXPECT_NEAR(c.stress2[e], 0.0, 1e-6 * T / t) << e;
        EXPECT_NEAR(c.wrinkleAmount[e], T * k[3] - epsY, 0.01 * std::fabs(T * k[3] - epsY)) << e;
        // Along x: the even elements' first edges run along x, the odd ones' up the
        // diagonal of a square cell.
        const double along = e % 2 == 0 ? 0.0 : -0.25 * modelunits::kPi;
        EXPECT_NEAR(c.wrinkleDirection[e], along, 1e-3) << e;
    }
}

TEST(MembraneSolver, WovenSheetThatEndsTautEndsWhereItsRunWithoutWrinklingDoes)
{
    // A woven square stretched by its edges and inflated: at a quarter of the load its
    // corners wrinkle (the inflation draws them in more than the stretch pulls them out);
    // at the full load none does. Solved in four load steps with wrinkling on, its path
    // passes through the wrinkled corners, and it ends where the run without wrinkling
    // ends.
    const double stretch = 1.2e-4, p = 1000.0;
    for (double warp : {0.3, 0.5}) {
        MembraneCase quarter = MstInflatedSquare(warp, 0.25 * stretch, 0.25 * p);
        quarter.wrinkling = true;
        ASSERT_EQ(quarter.Solve(), kTensolveSuccess) << warp;
        EXPECT_GT(MstWrinkled(quarter), 0) << warp;
        MembraneCase off = MstInflatedSquare(warp, stretch, p);
        off.loadSteps = 4;
        MembraneCase on = off;
        on.wrinkling = true;
        ASSERT_EQ(off.Solve(), kTensolveSuccess) << warp;
        ASSERT_EQ(on.Solve(), kTensolveSuccess) << warp;
        EXPECT_EQ(MstWrinkled(on), 0) << warp;
        for (int i = 0; i < on.N(); ++i)
            EXPECT_NEAR((on.Displacement(i) - off.Displacement(i)).norm(), 0.0, 1e-12) << warp << " node " << i;
        for (int e = 0; e < on.E(); ++e) {
            EXPECT_GT(on.stress2[e], 0.0f) << warp << " element " << e;
            EXPECT_NEAR(on.stress1[e], off.stress1[e], 1e-6 * off.stress1[e]) << warp << " element " << e;
            EXPECT_NEAR(on.stress2[e], off.stress2[e], 1e-6 * off.stress1[e]) << warp << " element " << e;
        }
    }
}

TEST(MembraneSolver, ClampedDiscUnderPressureMatchesHenckysDeflection)
{
    const double a = 1.0, p = 1000.0;
    MembraneCase c = MstDisc(a, 8, p);
    c.loadSteps = 4;
    ASSERT_EQ(c.Solve(), kTensolveSuccess);
    const double expected = 0.662 * a * std::cbrt(p * a / (1e9 * 1e-3));
    EXPECT_NEAR(c.Displacement(0).y, expected, 0.05 * expected);
}

TEST(MembraneSolver, HoistedSailWithNoWindOnItSolvesAndItsBellyFallsIn)
{
    // Most of the cloth is slack or wrinkled at a fraction of a newton per metre: it
    // resists a move across it only through the tension the move itself builds, so
    // Newton's own tangent is singular or nearly so there and a fully steadied one far
    // stiffer than the cloth. Each of these ended out of balance after 200 iterations of
    // one load step.
    const struct {
        int rows;
        int depthCm;
        double halyard;
    } cases[] = {{3, 20, 500.0}, {4, 20, 1000.0}, {4, 30, 1000.0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.rows << " rows, " << k.depthCm << " cm deep, " << k.halyard << " N");
        const double depth = 0.01 * k.depthCm;
        MembraneCase c = MstHoistedSail(k.rows, depth, k.halyard);
        ASSERT_EQ(c.Solve(), kTensolveSuccess);
        // The halyard comes down to the tack and the clew.
        double pull = 0.0;
        for (int i = 0; i < c.N(); ++i)
            if (c.holds[static_cast<size_t>(i)][2] != 0)
                pull += c.Force(i).z;
        EXPECT_NEAR(pull, k.halyard, 1e-5 * k.halyard);
        // The belly falls in towards the plane of the luff and leech, no further than it
        // was deep, and most of the cloth wrinkles.
        double most = 0.0;
        for (int i = 0; i < c.N(); ++i)
            most = std::max(most, c.Displacement(i).norm());
        EXPECT_GT(most, 0.5 * depth);
        EXPECT_LT(most, depth);
        EXPECT_GT(MstWrinkled(c), c.E() / 2);
    }
}

TEST(MembraneSolver, AHoistDragsLooseClothInNoFurtherThanItsSlackLets)
{
    // Hoisted with no wind, this sail falls flat into the plane of its luff and leech but
    // for its foot's middle, whose cloth is longer than the chord: anywhere within 4.5 cm
    // of the plane it balances, at the same energy and with nothing to push it either
    // way, and its place is decided by the path the solve takes. The hoist drags it in
    // from where it was cut only until its cloth goes slack (0.15 m in) and leaves it
    // there, as cloth that nothing pulls stays where it is: within 2 cm of that. A Newton
    // step let loose on the slack cloth throws it on towards the plane (0.19 m in).
    MembraneCase c = MstHoistedSail(4, 0.2, 1000.0);
    ASSERT_EQ(c.Solve(), kTensolveSuccess);
    int loose = 0;
    for (int i = 0; i < c.N(); ++i)
        if (c.Displacement(i).norm() > c.Displacement(loose).norm())
            loose = i;
    EXPECT_NEAR(c.nodes[static_cast<size_t>(loose)].x, 1.5, 1e-9);
    EXPECT_EQ(c.nodes[static_cast<size_t>(loose)].z, 0.0);
    EXPECT_GT(c.Displacement(loose).norm(), 0.15);
    EXPECT_LT(c.Displacement(loose).norm(), 0.17);
}

TEST(MembraneSolver, SameInputGivesTheSameBytes)
{
    MembraneCase a = SailCase(3.0, 6.0, 5);
    for (int i = 0; i < a.N(); ++i) {
        if (a.nodes[static_cast<size_t>(i)].x == 0.0)
            a.holds[static_cast<size_t>(i)] = {1, 1, 1};
        a.loads[static_cast<size_t>(i)] = Point3d(3.0, 1.0, 0.0);
    }
    a.wrinkling = true;
    MembraneCase b = a;
    ASSERT_EQ(a.Solve(), kTensolveSuccess);
    ASSERT_EQ(b.Solve(), kTensolveSuccess);
    EXPECT_EQ(std::memcmp(a.displaced.data(), b.displaced.data(), a.displaced.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(a.vonMises.data(), b.vonMises.data(), a.vonMises.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(a.finalLoads.data(), b.finalLoads.data(), a.finalLoads.size() * sizeof(double)), 0);
}

TEST(MembraneSolver, ModelsItCannotSolveGetTheirStatusAndNoOutputs)
{
    struct Case {
        const char* what;
        void (*spoil)(MembraneCase&);
        int32_t status;
    } cases[] = {
        {"node number beyond the nodes", [](MembraneCase& c) { c.triangles[0][2] = 99; }, kTensolveBadInput},
        {"degenerate element", [](MembraneCase& c) { c.triangles[0][1] = c.triangles[0][0]; }, kTensolveBadInput},
        {"load not a number", [](MembraneCase& c) { c.loads[3].x = std::nan(""); }, kTensolveBadInput},
        {"no thickness", [](MembraneCase& c) { c.thickness = 0.0f; }, kTensolveBadInput},
        {"nothing held", [](MembraneCase& c) {
             for (auto& h : c.holds)
                 h = {0, 0, 0};
         }, kTensolveSingular},
        {"error no solve can reach", [](MembraneCase& c) { c.minimumError = 1e-300; }, kTensolveNotConverged},
    };
    for (const Case& k : cases) {
        MembraneCase c = StripCase(2.0, 0.5, 100.0);
        k.spoil(c);
        EXPECT_EQ(c.Solve(), k.status) << k.what;
        // Nothing written: the positions are the start ones and the outputs zero.
        for (int i = 0; i < c.N(); ++i)
            EXPECT_EQ(c.Displacement(i), Point3d()) << k.what;
        EXPECT_EQ(*std::max_element(c.vonMises.begin(), c.vonMises.end()), 0.0f) << k.what;
    }
}

TEST(MembraneSolver, LuffSagBeamHeldAtItsEndsBendsAsABeamOfItsStiffness)
{
    // A mast section 2 m long up z, of 8 beam elements, held (clamped) at its two ends
    // only; a soft sail triangle's corner coupled to its middle node takes the load.
    const double length = 2.0;
    const int parts = 8;
    const float E = 7e10f, G = 2.7e10f, A = 1e-3f, I = 1e-6f;
    struct Case {
        const char* what;
        Point3d load;
    } cases[] = {{"across the mast", Point3d(0.0, 1000.0, 0.0)}, {"along the mast", Point3d(0.0, 0.0, 20000.0)}};
    for (const Case& c : cases) {
        MembraneCase m;
        m.youngs = 1e3f;  // the sail carries next to nothing
        const int s = m.AddNode(Point3d(0.0, 0.0, 0.5 * length));
        const int t = m.AddNode(Point3d(1.0, 0.0, 0.5 * length));
        const int u = m.AddNode(Point3d(1.0, 0.0, 0.5 * length + 1.0));
        m.triangles.push_back({s, t, u});
        m.holds[static_cast<size_t>(t)] = {1, 1, 1};
        m.holds[static_cast<size_t>(u)] = {1, 1, 1};
        m.loads[static_cast<size_t>(s)] = c.load;
        // The held ends come last: interior nodes 1 .. parts - 1 first.
        for (int k = 1; k < parts; ++k)
            m.cableNodes.push_back(Point3d(0.0, 0.0, length * k / parts));
        m.cableNodes.push_back(Point3d(0.0, 0.0, 0.0));
        m.cableNodes.push_back(Point3d(0.0, 0.0, length));
        m.cableSupports = 2;
        auto index = [&](int k) { return k == 0 ? parts - 1 : k == parts ? parts : k - 1; };
        for (int k = 0; k < parts; ++k)
            m.cableMembers.push_back({index(k), index(k + 1), 0, E, G, A, {2.0f * I, I, I}});
        const int middle = index(parts / 2);
        m.couplings.push_back({middle, s});
        ASSERT_EQ(m.Solve(), kTensolveSuccess) << c.what;
        const Point3d d = m.CableDisplacement(middle);
        if (c.load.y != 0.0) {
            // Clamped at both ends, a load P at the middle: P L^3 / (192 E I), and the end
            // moments P L / 8.
            const double expected = c.load.y * std::pow(length, 3) / (192.0 * E * I);
            EXPECT_NEAR(d.y, expected, 0.02 * expected) << c.what;
            const float* first = &m.cableLoads[0];
            EXPECT_NEAR(std::hypot(first[2], first[3]), c.load.y * length / 8.0, 0.02 * c.load.y * length / 8.0);
        } else {
            // Along its axis the beam is two bars side by side, carrying no bending:
            // P L / (4 E A), and no end moments.
            const double expected = c.load.z * length / (4.0 * E * A);
            EXPECT_NEAR(d.z, expected, 1e-3 * expected) << c.what;
            EXPECT_NEAR(d.y, 0.0, 1e-12);
            for (int k = 0; k < parts; ++k)
                for (int r = 2; r < 6; ++r)
                    EXPECT_NEAR(m.cableLoads[6 * static_cast<size_t>(k) + r], 0.0, 1e-6) << k << " " << r;
        }
    }
}
