// The tension-field law of sailcloth against answers of its own: a uniaxial tension with
// wrinkles across it comes back along its direction in any cloth, a woven cloth in pure
// shear wrinkles at the closed-form angle, the three states meet without a jump, the
// tangent is the resultants' derivative and they the energy's, and the taut and slack
// states carry the full law or nothing.
#include "analysis/struct/TensionFieldLaw.h"

#include "geometry/ModelRounding.h"

#include "support/MembraneCase.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

using tensionfield::ApplyTensionFieldLaw;
using tensionfield::TensionFieldState;
using Tfl3 = std::array<double, 3>;
using Tfl9 = std::array<double, 9>;

constexpr double kTflThickness = 3e-4;
constexpr double kTflNoise = 1e-9;

// t D (N/m) of a woven cloth (see WovenStiffness).
Tfl9 TflCloth(double warp, double fill, double nu, double g, double angle)
{
    Tfl9 out = membranetest::WovenStiffness(warp, fill, nu, g, angle);
    for (double& v : out)
        v *= kTflThickness;
    return out;
}

Tfl9 TflIsotropic(double youngs, double nu) { return TflCloth(youngs, youngs, nu, 0.5 * youngs / (1.0 + nu), 0.0); }

Tfl9 TflInverse(const Tfl9& a)
{
    Tfl9 out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cofactor of entry (j, i).
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            out[3 * i + j] = a[3 * r0 + c0] * a[3 * r1 + c1] - a[3 * r0 + c1] * a[3 * r1 + c0];
        }
    const double det = a[0] * out[0] + a[1] * out[3] + a[2] * out[6];
    for (double& v : out)
        v /= det;
    return out;
}

Tfl3 TflTimes(const Tfl9& a, const Tfl3& v)
{
    return {a[0] * v[0] + a[1] * v[1] + a[2] * v[2], a[3] * v[0] + a[4] * v[1] + a[5] * v[2],
            a[6] * v[0] + a[7] * v[1] + a[8] * v[2]};
}

TensionFieldState TflApply(const Tfl9& stiffness, const Tfl3& strain, const Tfl3& preStress = {}, double factor = 0.0)
{
    return ApplyTensionFieldLaw(stiffness.data(), strain.data(), preStress.data(), factor, kTflNoise);
}

// A unit tension along theta, as resultants.
Tfl3 TflAlong(double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    return {c * c, s * s, c * s};
}

// The strain of a unit contraction across theta (engineering shear).
Tfl3 TflAcross(double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    return {-s * s, -c * c, 2.0 * c * s};
}

double TflAngleGap(double a, double b) { return std::fabs(std::remainder(a - b, modelunits::kPi)); }

double TflNorm(const Tfl3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

struct TflClothCase {
    const char* what;
    Tfl9 stiffness;
};

// Isotropic, woven with its warp twice its fill at several angles to the frame, and a
// cloth ten times stiffer along its warp (a laminate's scrim).
const TflClothCase kTflCloths[] = {
    {"isotropic", TflIsotropic(1e9, 0.3)},
    {"woven, warp along x", TflCloth(1e9, 5e8, 0.3, 2e8, 0.0)},
    {"woven, warp at 30 degrees", TflCloth(1e9, 5e8, 0.3, 2e8, modelunits::kPi / 6.0)},
    {"woven, warp at 100 degrees", TflCloth(1e9, 5e8, 0.3, 2e8, 1.745329)},
    {"laminate, warp at -50 degrees", TflCloth(3e9, 3e8, 0.25, 1e8, -0.872665)},
};

} // namespace

TEST(TensionFieldLaw, UniaxialTensionWithWrinklesAcrossItComesBackAlongItsOwnDirection)
{
    // A tension T along theta strains the cloth by T C^-1 m(theta); wrinkles add a pure
    // contraction beta across it. From that strain the law must find theta, T and beta
    // again, whatever the cloth (the first principal strain lies elsewhere in a woven one).
    const double tension = 800.0;  // N/m
    const double beta = 0.004;
    for (const TflClothCase& cloth : kTflCloths) {
        const Tfl9 compliance = TflInverse(cloth.stiffness);
        for (double theta : {0.0, 0.35, modelunits::kPi / 4.0, 1.3, -1.05}) {
            const std::string what = std::string(cloth.what) + ", tension at " + std::to_string(theta);
            const Tfl3 m = TflAlong(theta);
            const Tfl3 elastic = TflTimes(compliance, m);
            const Tfl3 across = TflAcross(theta);
            Tfl3 strain{};
            for (int k = 0; k < 3; ++k)
                strain[k] = tension * elastic[k] + beta * across[k];
            const TensionFieldState s = TflApply(cloth.stiffness, strain);
            ASSERT_EQ(s.state, tensionfield::kWrinkled) << what;
            EXPECT_LT(TflAngleGap(s.tensionAngle, theta), 1e-9) << what;
            EXPECT_GT(s.tensionAngle, -modelunits::kHalfPi) << what;
            EXPECT_LE(s.tensionAngle, modelunits::kHalfPi) << what;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(s.resultant[k], tension * m[k], 1e-9 * tension) << what << " " << k;
            EXPECT_NEAR(s.wrinkleAmount, beta, 1e-9) << what;
        }
    }
}

TEST(TensionFieldLaw, WovenClothInPureShearWrinklesAtTheFourthRootOfItsModuliRatio)
{
    // Pure shear gamma in the warp's frame: the tension along theta carries
    // (c s gamma)^2 / k(theta), k = c^4 / E1 + s^4 / E2 + c^2 s^2 (1 / G - 2 nu / E1),
    // largest where tan(theta)^4 = E2 / E1: the tension leans from 45 degrees towards
    // the warp. Shearing the other way turns it beyond 90 degrees by as much.
    struct Case {
        double fill;   // the warp's modulus is 1e9
        double shear;  // gamma
    } cases[] = {{1e9, 0.01}, {5e8, 0.01}, {5e8, -0.01}, {1e8, 0.02}};
    for (const Case& c : cases) {
        for (double warp : {0.0, 0.6}) {
            const Tfl9 cloth = TflCloth(1e9, c.fill, 0.3, 2e8, warp);
            // The shear in the warp's frame, given in the frame of the stiffness.
            const double c2 = std::cos(2.0 * warp), s2 = std::sin(2.0 * warp);
            const Tfl3 strain = {-0.5 * c.shear * s2, 0.5 * c.shear * s2, c.shear * c2};
            const TensionFieldState s = TflApply(cloth, strain);
            const double lean = std::atan(std::pow(c.fill / 1e9, 0.25));
            const double expected = warp + (c.shear > 0.0 ? lean : -lean);
            ASSERT_EQ(s.state, tensionfield::kWrinkled) << c.fill << " " << warp;
            EXPECT_LT(TflAngleGap(s.tensionAngle, expected), 1e-9) << c.fill << " " << warp << " " << s.tensionAngle;
        }
    }
}

TEST(TensionFieldLaw, TautWrinkledAndSlackMeetWithoutAJump)
{
    // A strain path through all three states in a pre-stressed woven cloth: resultants
    // and energy move by no more than the step allows, wherever the state changes.
    const Tfl9 cloth = TflCloth(1e9, 5e8, 0.3, 2e8, 0.4);
    const Tfl3 preStress = {300.0, 120.0, 40.0};
    double stiffest = 0.0;
    for (double v : cloth)
        stiffest = std::max(stiffest, std::fabs(v));
    const int steps = 20000;
    int seen[3] = {0, 0, 0};
    int changes = 0;
    TensionFieldState last;
    Tfl3 lastStrain{};
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const Tfl3 strain = {0.004 * std::cos(7.0 * t) - 0.002 * t, 0.004 * std::sin(5.0 * t) - 0.006 * t,
                             0.003 * std::cos(3.0 * t)};
        const TensionFieldState s = TflApply(cloth, strain, preStress);
        ++seen[s.state];
        if (i > 0) {
            Tfl3 step{};
            Tfl3 jump{};
            for (int k = 0; k < 3; ++k) {
                step[k] = strain[k] - lastStrain[k];
                jump[k] = s.resultant[k] - last.resultant[k];
            }
            EXPECT_LT(TflNorm(jump), 10.0 * stiffest * TflNorm(step)) << t << " state " << last.state << " to " << s.state;
            // The energy moves by the work of the resultants over the step.
            const double carried = std::max(TflNorm({s.resultant[0], s.resultant[1], s.resultant[2]}),
                                            TflNorm({last.resultant[0], last.resultant[1], last.resultant[2]}));
            EXPECT_LT(std::fabs(s.energy - last.energy), 2.0 * carried * TflNorm(step) + 1e-9) << t;
            changes += s.state != last.state;
        }
        last = s;
        lastStrain = strain;
    }
    EXPECT_GT(seen[tensionfield::kTaut], 0);
    EXPECT_GT(seen[tensionfield::kWrinkled], 0);
    EXPECT_GT(seen[tensionfield::kSlack], 0);
    EXPECT_GE(changes, 3);
}

TEST(TensionFieldLaw, TangentIsTheResultantsDerivativeAndTheResultantsTheEnergys)
{
    const struct {
        const char* what;
        Tfl3 strain;
        Tfl3 preStress;
    } strains[] = {{"stretched one way", {0.01, -0.02, 0.005}, {0.0, 0.0, 0.0}},
                   {"sheared", {0.001, 0.0, 0.012}, {0.0, 0.0, 0.0}},
                   {"pre-stressed and squeezed", {0.002, -0.01, -0.004}, {200.0, 100.0, 0.0}},
                   {"stretched both ways", {0.01, 0.004, 0.002}, {0.0, 0.0, 0.0}}};
    for (const TflClothCase& cloth : kTflCloths)
        for (const auto& c : strains) {
            const std::string what = std::string(cloth.what) + ", " + c.what;
            const TensionFieldState s = TflApply(cloth.stiffness, c.strain, c.preStress);
            double scale = 0.0;
            for (double v : s.tangent)
                scale = std::max(scale, std::fabs(v));
            const double h = 1e-6 * TflNorm(c.strain);
            for (int j = 0; j < 3; ++j) {
                Tfl3 plus = c.strain;
                Tfl3 minus = c.strain;
                plus[j] += h;
                minus[j] -= h;
                const TensionFieldState a = TflApply(cloth.stiffness, plus, c.preStress);
                const TensionFieldState b = TflApply(cloth.stiffness, minus, c.preStress);
                ASSERT_EQ(a.state, s.state) << what;
                ASSERT_EQ(b.state, s.state) << what;
                for (int i = 0; i < 3; ++i) {
                    EXPECT_NEAR(s.tangent[3 * i + j], (a.resultant[i] - b.resultant[i]) / (2.0 * h), 1e-5 * scale)
                        << what << " " << i << j;
                    EXPECT_NEAR(s.tangent[3 * i + j], s.tangent[3 * j + i], 1e-9 * scale) << what << " " << i << j;
                }
                EXPECT_NEAR((a.energy - b.energy) / (2.0 * h), s.resultant[j], 1e-6 * TflNorm({s.resultant[0], s.resultant[1], s.resultant[2]}) + 1e-9)
                    << what << " " << j;
            }
        }
}

TEST(TensionFieldLaw, TautAndSlackCarryTheFullLawOrNothing)
{
    const Tfl9 cloth = TflCloth(1e9, 5e8, 0.3, 2e8, 0.4);
    const Tfl3 preStress = {100.0, 50.0, 0.0};
    // Taut: C eps + n0, with the full stiffness as tangent.
    const Tfl3 stretched = {0.003, 0.002, 0.001};
    const TensionFieldState taut = TflApply(cloth, stretched, preStress, 0.01);
    ASSERT_EQ(taut.state, tensionfield::kTaut);
    const Tfl3 full = TflTimes(cloth, stretched);
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(taut.resultant[k], full[k] + preStress[k]);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(taut.tangent[k], cloth[k]);
    EXPECT_EQ(taut.wrinkleAmount, 0.0);
    // Slack: shortened every way beyond the pre-stress's stretch; nothing carried, the
    // tangent the kept share of the stiffness, the amount minus the second principal
    // strain (of the strain with the pre-stress's own).
    const Tfl3 shortened = {-0.004, -0.01, 0.0};
    const TensionFieldState slack = TflApply(cloth, shortened, {}, 0.01);
    ASSERT_EQ(slack.state, tensionfield::kSlack);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(slack.resultant[k], 0.0);
    for (int k = 0; k < 9; ++k)
        EXPECT_DOUBLE_EQ(slack.tangent[k], 0.01 * cloth[k]);
    EXPECT_DOUBLE_EQ(slack.wrinkleAmount, 0.01);
    EXPECT_LT(TflAngleGap(slack.tensionAngle, 0.0), 1e-12);
    // Rounding of either sign in an unstrained cloth is no compression.
    const TensionFieldState still = TflApply(cloth, {1e-13, -1e-13, 1e-13});
    EXPECT_EQ(still.state, tensionfield::kTaut);
}
