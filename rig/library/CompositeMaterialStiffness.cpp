// A laminate's thin-walled tube: the wall stiffness from classical lamination theory,
// the element stiffness matrix of a single- or two-laminate tube, and its mass per
// metre.
#include "rig/library/CompositeMaterial.h"

#include "geometry/ModelRounding.h"

#include <cmath>

namespace {

// The plane-stress stiffness of one ply in the wall's axes (1 around the section,
// 2 along the member).
struct PlyQ {
    // Index 6 is the in-plane shear. The matrix is symmetric, so six values describe it; q16 and
    // q26 couple stretching with shear.
    double q11, q12, q16, q22, q26, q66;
};

// Builds the ply's three-dimensional stiffness, turns it about the wall's normal by the angle in
// radians, then eliminates the strain through the wall. The divisions need nonzero e1, delta and
// c33.
PlyQ WallAxesStiffness(const CompositeBaseMaterial& ply, double theta)
{
    const double e1 = ply.GetYoungs1();
    const double e2 = ply.GetYoungs2();
    const double n12 = ply.GetPoisson1();
    const double n23 = ply.GetPoisson2();
    const double r = e2 / e1;

    // Transversely isotropic in the ply's axes: E3 = E2, nu13 = nu12.
    const double delta = (1.0 - n23 - 2.0 * r * n12 * n12) * (1.0 + n23);
    // Check with equal moduli E and both ratios 0.3: delta is 0.52 * 1.3 = 0.676, c11 and c22 are
    // 1.346 E, and c12 and c23 are 0.577 E, the isotropic values. With equal moduli, ratios of 0.5
    // make delta zero.
    const double c11 = (1.0 - n23 * n23) * e1 / delta;
    const double c22 = (1.0 - r * n12 * n12) * e2 / delta;
    const double c33 = c22;
    const double c12 = n12 * e2 * (1.0 + n23) / delta;
    const double c13 = c12;
    const double c23 = (r * n12 * n12 + n23) * e2 / delta;
    const double c66 = ply.GetShear1();

    // The fibres' angle is measured from the member's axis, the wall's first axis runs
    // around the section.
    const double phi = modelunits::kHalfPi - theta;
    // A ply at angle 0 gets phi = pi/2, so c is about 0 and s is 1. Q22 then takes c11, which puts
    // the fibre stiffness along the member.
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const double c2 = c * c;
    const double s2 = s * s;
    const double cs = c * s;

    // Turning about the normal leaves Q33 unchanged. Q16, Q26 and Q36 all carry the factor cs, so
    // they practically vanish for plies at 0 or pi/2.
    const double Q11 = c11 * c2 * c2 + 2.0 * (c12 + 2.0 * c66) * c2 * s2 + c22 * s2 * s2;
    const double Q12 = (c11 + c22 - 4.0 * c66) * c2 * s2 + c12 * (c2 * c2 + s2 * s2);
    const double Q13 = c13 * c2 + c23 * s2;
    const double Q16 = c11 * c2 * cs - c22 * cs * s2 - (c12 + 2.0 * c66) * cs * (c2 - s2);
    const double Q22 = c11 * s2 * s2 + 2.0 * (c12 + 2.0 * c66) * c2 * s2 + c22 * c2 * c2;
    const double Q23 = c13 * s2 + c23 * c2;
    const double Q26 = c11 * cs * s2 - c22 * c2 * cs + (c12 + 2.0 * c66) * cs * (c2 - s2);
    const double Q33 = c33;
    const double Q36 = (c13 - c23) * cs;
    const double Q66 = (c11 + c22 - 2.0 * c12) * c2 * s2 + c66 * (c2 - s2) * (c2 - s2);

    // No stress through the wall.
    return PlyQ{Q11 - Q13 * Q13 / Q33, Q12 - Q13 * Q23 / Q33, Q16 - Q13 * Q36 / Q33,
                Q22 - Q23 * Q23 / Q33, Q26 - Q36 * Q23 / Q33, Q66 - Q36 * Q36 / Q33};
}

} // namespace

// Wall stiffness per metre of wall, the resultant around the section condensed out
// through A11.
struct CompositeWallStiffness {
    double A66 = 0.0; // unreduced
    double A22 = 0.0, A26 = 0.0, A66r = 0.0;
    // B26 and B62 start from the same sum but differ once condensed, because one subtracts B16 *
    // A12 / A11 and the other B12 * A16 / A11.
    double B26 = 0.0, B62 = 0.0, B66 = 0.0;
    double D22 = 0.0, D26 = 0.0, D66 = 0.0;
};

// Sums the ply stiffnesses through the wall, then removes the strain around the section by setting
// its resultant to zero. That divides by A11, so the stack needs at least one ply with thickness
// and stiffness.
CompositeWallStiffness CompositeMaterial::wall_stiffness() const
{
    double total = 0.0;
    for (const CompositeBaseMaterial& p : plies)
        total += p.GetThickness();

    double A11 = 0, A12 = 0, A16 = 0, A22 = 0, A26 = 0, A66 = 0;
    double B12 = 0, B16 = 0, B26 = 0, B66 = 0;
    double D22 = 0, D26 = 0, D66 = 0;
    // Heights are measured from the middle of the wall: four plies of 0.1 mm run from -0.2 to 0.2
    // mm.
    double z0 = -total / 2.0;
    for (size_t i = 0; i < plies.size(); ++i) {
        const double theta = i < angles.size() ? angles[i] : 0.0;
        const PlyQ q = WallAxesStiffness(plies[i], theta);
        const double z1 = z0 + plies[i].GetThickness();
        const double h = z1 - z0;
        // The integrals of z and z squared over the ply. In that stack the first ply has h2 =
        // (0.01 - 0.04) / 2 = -0.015 mm2 and the last +0.015, so identical plies cancel in the B
        // sums, while their h3 values add up.
        const double h2 = (z1 * z1 - z0 * z0) / 2.0;
        const double h3 = (z1 * z1 * z1 - z0 * z0 * z0) / 3.0;
        A11 += q.q11 * h;
        A12 += q.q12 * h;
        A16 += q.q16 * h;
        A22 += q.q22 * h;
        A26 += q.q26 * h;
        A66 += q.q66 * h;
        B12 += q.q12 * h2;
        B16 += q.q16 * h2;
        B26 += q.q26 * h2;
        B66 += q.q66 * h2;
        D22 += q.q22 * h3;
        D26 += q.q26 * h3;
        D66 += q.q66 * h3;
        z0 = z1;
    }

    CompositeWallStiffness w;
    w.A66 = A66;
    // For an isotropic wall of thickness h, A12 is nu * A11, and the subtraction turns E h / (1 -
    // nu * nu) into E h, the plain axial stiffness per metre of wall.
    w.A22 = A22 - A12 * A12 / A11;
    w.A26 = A26 - A16 * A12 / A11;
    w.A66r = A66 - A16 * A16 / A11;
    w.B26 = B26 - B16 * A12 / A11;
    w.B62 = B26 - B12 * A16 / A11;
    w.B66 = B66 - B16 * A16 / A11;
    w.D22 = D22 - B12 * B12 / A11;
    w.D26 = D26 - B16 * B12 / A11;
    w.D66 = D66 - B16 * B16 / A11;
    return w;
}

namespace {

// Every entry is computed in double and stored as a float.
std::vector<float> StiffnessMatrix(double ea, double gj, double eiY, double eiZ, double k)
{
    std::vector<float> m(36, 0.0f);
    // Entry 6 * row + column, so 9 is row 1, column 3. Each off-diagonal value is set at both
    // mirrored places to keep the matrix symmetric. The element's length enters nowhere here, and
    // k couples torsion with the eiZ bending modes.
    m[0] = static_cast<float>(ea);
    m[7] = static_cast<float>(gj);
    m[14] = m[28] = static_cast<float>(4.0 * eiY);
    m[16] = m[26] = static_cast<float>(2.0 * eiY);
    m[21] = m[35] = static_cast<float>(4.0 * eiZ);
    m[23] = m[33] = static_cast<float>(2.0 * eiZ);
    m[9] = m[11] = m[19] = m[31] = static_cast<float>(k);
    return m;
}

} // namespace

std::vector<float> CompositeMaterial::GetElasticMatrix(double x, double y, bool rect)
{
    const CompositeWallStiffness w = wall_stiffness();
    double a = 0.0;
    double b = 0.0;
    double total = 0.0;
    // a and b are half sizes to the middle of the wall, not to its outer face.
    section_properties(x, a, total);
    section_properties(y, b, total);

    const double pi = modelunits::kPi;
    // pi/4 as the section formulas have always written it.
    const double quarterPi = 0.7853981633974475;
    double ae, ia, ib, la, lb, lever;
    // Here ae is the area enclosed by the wall's middle line. In ia, 4 a^3 / 3 comes from the two
    // walls along x and 4 a^2 b from the two walls at distance a; la and lb are the wall lengths
    // whose own bending stiffness D22 is added below.
    if (rect) {
        perimeter = 4.0 * (a + b);
        ae = 4.0 * a * b;
        ia = 4.0 * (a * a * a / 3.0 + a * a * b);
        ib = 4.0 * (b * b * b / 3.0 + a * b * b);
        la = 4.0 * b;
        lb = 4.0 * a;
        lever = 2.0 * b * b + 4.0 * a * b;
    } else {
        // Approximates the ellipse's perimeter; with a = b it gives exactly 2 pi a, and ia becomes
        // pi a^3, as for a thin circular tube.
        perimeter = 4.0 * ((a - b) * (a - b) + pi * a * b) / (a + b);
        ae = pi * a * b;
        ia = quarterPi * (a * a * a + 3.0 * a * a * b);
        ib = quarterPi * (b * b * b + 3.0 * a * b * b);
        la = pi * b;
        lb = pi * a;
        lever = (2.0 * a + b) * b;
    }
    const double p = perimeter;
    const double ea = p * w.A22;
    // The first term is the closed thin tube's torsion stiffness, 4 * area squared * wall shear
    // stiffness / perimeter. B66 and D66 add the wall's own twisting.
    const double gj = 4.0 * (w.A66r * ae * ae / p + 2.0 * w.B66 * ae + w.D66 * p);
    const double eiA = w.A22 * ia + la * w.D22;
    const double eiB = w.A22 * ib + lb * w.D22;
    // Comes from the coupling terms with index 26, so it practically vanishes when every ply lies
    // at 0 or pi/2.
    const double k = 2.0 * (w.A26 * ae / p + w.B26) * lever + 8.0 * a * (w.B62 * ae / p + w.D26);
    return StiffnessMatrix(ea, gj, eiA, eiB, k);
}

std::vector<float> CompositeMaterial::GetElasticMatrix(CompositeMaterial& second, double x, double y, bool)
{
    // Kept on this laminate only, so GetDensity(second) has to be called on the same object as
    // this method.
    sectionX = x;
    sectionY = y;
    double a = 0.0;
    double b = 0.0;
    double tf = 0.0;
    double ts = 0.0;
    section_properties(x, a, tf);
    second.section_properties(y, b, ts);

    // Both laminates' walls close one rectangle.
    perimeter = second.perimeter = 4.0 * (a + b);
    const double p = perimeter;
    const double ae = 4.0 * a * b;
    struct Terms {
        double a66, a22, f3, f4, f5, d22, f7;
    };
    auto terms = [&](const CompositeMaterial& m) {
        const CompositeWallStiffness w = m.wall_stiffness();
        return Terms{w.A66,
                     w.A22,
                     2.0 * (w.A26 * ae / p + w.B26),
                     2.0 * (w.A66r * ae / p + w.B66),
                     2.0 * (w.B62 * ae / p + w.D26),
                     w.D22,
                     2.0 * (w.B66 * ae / p + w.D66)};
    };
    const Terms f = terms(*this);
    const Terms s = terms(second);
    const double g = s.a66 / ts;

    // The first laminate's walls run along x at distance b from the centre, the
    // second's along y at distance a.
    const double ea = 4.0 * a * f.a22 + 4.0 * b * s.a22;
    const double gj = 8.0 * a * (f.f4 * a * b / (g * b + a) + f.f7) + 8.0 * b * (s.f4 * a * b / (a / g + b) + s.f7);
    // With the same laminate on all four walls, o, r and k reduce to eiA, eiB and k of the
    // rectangular tube above: o becomes A22 * 4 (a^3 / 3 + a^2 b) + 4 b D22.
    const double o = (4.0 * a * a * a / 3.0) * f.a22 + 4.0 * a * a * b * s.a22 + 4.0 * b * s.d22;
    const double r = 4.0 * a * b * b * f.a22 + 4.0 * a * f.d22 + (4.0 * b * b * b / 3.0) * s.a22;
    const double k = 4.0 * a * b * f.f3 + 4.0 * a * f.f5 + 2.0 * b * b * s.f3;
    return StiffnessMatrix(ea, gj, o, r, k);
}

double CompositeMaterial::calc_density(double length) const
{
    // Mass per square metre of wall: 0.4 mm at 1500 kg/m3 gives 0.6, so a wall 0.08 m long weighs
    // 0.048 kg/m.
    double perArea = 0.0;
    for (const CompositeBaseMaterial& p : plies)
        perArea += p.GetDensity() * p.GetThickness();
    return length * perArea;
}

void CompositeMaterial::section_properties(double x, double& half, double& total) const
{
    total = 0.0;
    for (const CompositeBaseMaterial& p : plies)
        total += p.GetThickness();
    // From the centre to the middle of the wall: x = 20 mm with a 0.4 mm stack gives 9.8 mm.
    half = (x - total) / 2.0;
}

// The perimeter starts at 0, so the result is 0 until a GetElasticMatrix call has set it.
double CompositeMaterial::GetDensity() const { return calc_density(perimeter); }

double CompositeMaterial::GetDensity(const CompositeMaterial& second) const
{
    // Receives a value that is not used; only the two thicknesses are wanted.
    double half = 0.0;
    double tf = 0.0;
    double ts = 0.0;
    section_properties(sectionX, half, tf);
    second.section_properties(sectionY, half, ts);
    // These lengths equal the 4 a and 4 b used for the stiffness, so mass and stiffness refer to
    // the same walls.
    return calc_density(2.0 * (sectionX - tf)) + second.calc_density(2.0 * (sectionY - ts));
}
