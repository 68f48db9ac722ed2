// A laminate tube's stiffness matrix and mass per metre, single- and two-laminate.
#include "rig/library/CompositeMaterial.h"

#include <gtest/gtest.h>

#include <cmath>

namespace compstifftest {

// Relative agreement of two float entries computed along different paths.
void ExpectClose(float a, float b)
{
    EXPECT_NEAR(a, b, 1e-5 * std::max(std::fabs(a), std::fabs(b)));
}

CompositeMaterial Laminate(std::initializer_list<double> angles)
{
    CompositeMaterial m;
    m.SetNumPlies(static_cast<int>(angles.size()));
    CompositeBaseMaterial ply;
    ply.SetYoungs1(1.2e11);
    ply.SetYoungs2(8e9);
    ply.SetShear(4.5e9);
    ply.SetThickness(0.0002);
    static_cast<BeamMaterial&>(ply).SetDensity(1550.0); // the explicit ply's own density
    int i = 0;
    for (double a : angles)
        m.SetPly(i++, a, ply);
    return m;
}

} // namespace compstifftest

using namespace compstifftest;

TEST(CompositeStiffnessTest, OnePlyAlongTheMemberGivesItsFibreModulusAsWallStiffness)
{
    CompositeMaterial one = Laminate({0.0});
    const std::vector<float> m = one.GetElasticMatrix(0.2, 0.1, true);
    ASSERT_EQ(m.size(), 36u);
    const double t = 0.0002;
    const double a = (0.2 - t) / 2.0;
    const double b = (0.1 - t) / 2.0;
    // EA is the perimeter times A22*, which the two reductions bring back to E1 t.
    EXPECT_NEAR(m[0], 4.0 * (a + b) * 1.2e11 * t, 1e-5 * m[0]);
    // Fibres along the member couple nothing (to the rounding of cos(pi/2)).
    for (int k : {9, 11, 19, 31})
        EXPECT_LT(std::fabs(m[static_cast<size_t>(k)]), 1e-12 * m[0]) << k;
    // Only the named entries are set; the matrix is symmetric.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(m[static_cast<size_t>(r * 6 + c)], m[static_cast<size_t>(c * 6 + r)]) << r << "," << c;
    EXPECT_EQ(m[1], 0.0f);
    EXPECT_EQ(m[15], 0.0f);
}

TEST(CompositeStiffnessTest, SectionShapesGiveTheirPerimeterAndBendingSymmetry)
{
    CompositeMaterial lam = Laminate({0.5, -0.5, -0.5, 0.5});
    // A square tube bends alike both ways.
    const std::vector<float> square = lam.GetElasticMatrix(0.15, 0.15, true);
    EXPECT_EQ(square[14], square[21]);
    EXPECT_EQ(square[16], square[23]);
    // Bending about y takes the fore-and-aft dimension as its lever.
    const std::vector<float> deep = lam.GetElasticMatrix(0.2, 0.1, true);
    EXPECT_GT(deep[14], deep[21]);

    // A round tube's mid-line is the circle's: its mass per metre is 2 pi a times the
    // wall's mass per square metre.
    lam.GetElasticMatrix(0.1, 0.1, false);
    const double t = 4 * 0.0002;
    const double a = (0.1 - t) / 2.0;
    EXPECT_NEAR(lam.GetDensity(), 2.0 * 3.14159265358979 * a * 1550.0 * t, 1e-9);
    // The mass follows the section of the last matrix.
    lam.GetElasticMatrix(0.2, 0.1, true);
    EXPECT_NEAR(lam.GetDensity(), 4.0 * ((0.2 - t) / 2 + (0.1 - t) / 2) * 1550.0 * t, 1e-9);
}

TEST(CompositeStiffnessTest, TwoEqualLaminatesMatchTheSingleRectangle)
{
    CompositeMaterial first = Laminate({0.3, -0.3, 0.0});
    CompositeMaterial second = first;
    CompositeMaterial single = first;
    const std::vector<float> one = single.GetElasticMatrix(0.18, 0.09, true);
    const std::vector<float> two = first.GetElasticMatrix(second, 0.18, 0.09, false);
    for (int k : {0, 14, 16, 21, 23, 26, 28, 33, 35, 9, 11, 19, 31})
        ExpectClose(two[static_cast<size_t>(k)], one[static_cast<size_t>(k)]);
    // Torsion takes its own path through the two walls' shear flow; with equal walls
    // it differs from the single tube's only by terms of the wall length over the
    // shear stiffness per metre.
    ExpectClose(two[7], one[7]);

    // Each laminate's walls: the first along x, the second along y, both lengths
    // taken from the first laminate's stored section.
    const double t = 3 * 0.0002;
    const double expected = (2.0 * (0.18 - t) + 2.0 * (0.09 - t)) * 1550.0 * t;
    EXPECT_NEAR(first.GetDensity(second), expected, 1e-9);
}

TEST(CompositeStiffnessTest, MixturePliesWithoutDensitiesAddNoMass)
{
    CompositeMaterial lam;
    CompositeBaseMaterial mixture;
    mixture.SetVolumeFrac(0.6);
    for (int i = 0; i < lam.GetNumberPlies(); ++i)
        lam.SetPly(i, 0.0, mixture);
    const std::vector<float> m = lam.GetElasticMatrix(0.2, 0.1, false);
    EXPECT_TRUE(std::isfinite(m[0]));
    EXPECT_GT(m[0], 0.0f);
    EXPECT_EQ(lam.GetDensity(), 0.0);
}

TEST(CompositeStiffnessTest, AnUnbalancedPlyCouplesStretchAndTwistWithTheSignOfItsAngle)
{
    // Worked from plane-stress lamination theory: the ply's reduced stiffness in its own
    // axes, turned into the wall's axes (1 around the section, 2 along the member, the
    // fibres theta from the member's axis); one ply centred on the mid-line has no B.
    const CompositeBaseMaterial ply = Laminate({0.0}).GetPlyList().at(0);
    const double e1 = 1.2e11, e2 = 8e9, g12 = 4.5e9, t = 0.0002;
    const double n12 = ply.GetPoisson1();
    const double n21 = n12 * e2 / e1;
    const double q11 = e1 / (1.0 - n12 * n21);
    const double q22 = e2 / (1.0 - n12 * n21);
    const double q12 = n12 * e2 / (1.0 - n12 * n21);
    const double q66 = g12;
    const double x = 0.2, y = 0.1;
    const double a = (x - t) / 2.0, b = (y - t) / 2.0;
    const double p = 4.0 * (a + b), ae = 4.0 * a * b, lever = 2.0 * b * b + 4.0 * a * b;

    for (double theta : {0.3, -0.3}) {
        const double phi = 1.5707963267948966 - theta; // the fibres from the wall's first axis
        const double c = std::cos(phi), s = std::sin(phi);
        const double Q11 = q11 * c * c * c * c + 2.0 * (q12 + 2.0 * q66) * c * c * s * s + q22 * s * s * s * s;
        const double Q12 = (q11 + q22 - 4.0 * q66) * c * c * s * s + q12 * (c * c * c * c + s * s * s * s);
        const double Q16 = (q11 - q12 - 2.0 * q66) * c * c * c * s + (q12 - q22 + 2.0 * q66) * c * s * s * s;
        const double Q26 = (q11 - q12 - 2.0 * q66) * c * s * s * s + (q12 - q22 + 2.0 * q66) * c * c * c * s;
        // The resultant around the section is condensed out.
        const double a26 = (Q26 - Q16 * Q12 / Q11) * t;
        const double d26 = Q26 * t * t * t / 12.0;
        const double expected = 2.0 * a26 * ae / p * lever + 8.0 * a * d26;

        CompositeMaterial lam = Laminate({theta});
        const std::vector<float> m = lam.GetElasticMatrix(x, y, true);
        for (int k : {9, 11, 19, 31}) {
            EXPECT_NEAR(m[static_cast<size_t>(k)], expected, 1e-5 * std::fabs(expected)) << theta << " " << k;
            EXPECT_EQ(std::signbit(m[static_cast<size_t>(k)]), std::signbit(expected)) << theta;
        }
    }
    // The two signs' couplings are each other's negatives.
    CompositeMaterial plus = Laminate({0.3});
    CompositeMaterial minus = Laminate({-0.3});
    const std::vector<float> mp = plus.GetElasticMatrix(x, y, true);
    const std::vector<float> mm = minus.GetElasticMatrix(x, y, true);
    ExpectClose(mp[9], -mm[9]);
    EXPECT_GT(std::fabs(mp[9]), 1e-3f * mp[7]);
}
