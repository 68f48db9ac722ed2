// The co-rotational frame: the element's rigid motion is carried by a frame that
// follows its chord and the mean twist of its end triads; what is left (stretch and the
// end rotations relative to that frame) is small and acts through a linear section.
#include "analysis/rigbeam/nlbeam/CorotationalBeam.h"

#include <cmath>

namespace nlbeam {

namespace {

// The step of the one difference quotient left, the change of the end forces' directions
// with the forces held (the geometric stiffness): rotations in radians, translations per
// metre of element. It only shapes the tangent, never the forces.
constexpr double kGeometricStep = 1e-6;
// Below this turn the inverse tangent map takes its series.
constexpr double kSeriesTurn = 1e-3;

// J⁻¹ of a rotation vector t: the change δt of t when its rotation is turned further by
// a small spatial spin φ is J⁻¹(t) φ. Row-major.
Mat3 InverseTangentMap(const Vec3& t)
{
    const double a2 = Dot(t, t);
    const double a = std::sqrt(a2);
    // 1/a² − cot(a/2)/(2a): finite up to half a turn, where the axis stays defined.
    const double c = a < kSeriesTurn ? 1.0 / 12.0 + a2 / 720.0
                                     : 1.0 / a2 - std::cos(0.5 * a) / (2.0 * a * std::sin(0.5 * a));
    // I − ½[t]× + c [t]×², with [t]×² = t tᵀ − a² I.
    Mat3 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[3 * i + j] = c * t[i] * t[j] + (i == j ? 1.0 - c * a2 : 0.0);
    m[1] += 0.5 * t[2];
    m[2] -= 0.5 * t[1];
    m[3] -= 0.5 * t[2];
    m[5] += 0.5 * t[0];
    m[6] += 0.5 * t[1];
    m[7] -= 0.5 * t[0];
    return m;
}

} // namespace

CorotationalBeam::CorotationalBeam(const Vec3& start0, const Vec3& start1, const Stiffness36& stiffnessTimesLength,
                                   const Natural6& initial)
    : initialForces(initial)
{
    const Vec3 chord = Sub(start1, start0);
    startLength = Norm(chord);
    frame0 = StartFrame(Scale(chord, 1.0 / startLength));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            stiffness[6 * i + j] = 0.5 * (stiffnessTimesLength[6 * i + j] + stiffnessTimesLength[6 * j + i]);
}

Stiffness36 CorotationalBeam::IsotropicStiffness(double youngs, double shear, double area, const Vec3& staticMoment)
{
    Stiffness36 k{};
    const double eiY = youngs * staticMoment[1];
    const double eiZ = youngs * staticMoment[2];
    k[0] = youngs * area;
    k[7] = shear * staticMoment[0];
    k[14] = k[28] = 4.0 * eiY;
    k[21] = k[35] = 4.0 * eiZ;
    k[16] = k[26] = 2.0 * eiY;
    k[23] = k[33] = 2.0 * eiZ;
    return k;
}

Mat3 CorotationalBeam::StartFrame(const Vec3& axis)
{
    const Vec3 x{1.0, 0.0, 0.0};
    const Vec3 reference = Norm(Cross(axis, x)) < kNearXSine ? Vec3{0.0, 0.0, 1.0} : x;
    const Vec3 along = Sub(reference, Scale(axis, Dot(reference, axis)));
    // Its sense is the one the rig model's pre-bend moments (signed turns in the x–z
    // plane) are computed for: on a mast standing on z, local y is global −y.
    Vec3 e2 = Cross(along, axis);
    e2 = Scale(e2, 1.0 / Norm(e2));
    return FromColumns(axis, e2, Cross(axis, e2));
}

Natural6 CorotationalBeam::Linearised(const Vec3& chord, const Mat3& triad0, const Mat3& triad1,
                                      std::array<double, 72>* b) const
{
    const double length = Norm(chord);
    const Vec3 e1 = Scale(chord, 1.0 / length);
    const Vec3 y0 = Column(triad0, 1);
    const Vec3 y1 = Column(triad1, 1);
    const Vec3 mean = Scale(Add(y0, y1), 0.5);
    const Vec3 normal = Cross(e1, mean);
    const double normalLength = Norm(normal);
    const Vec3 e3 = Scale(normal, 1.0 / normalLength);
    const Vec3 e2 = Cross(e3, e1);
    const Mat3 rigid = FromColumns(e1, e2, e3);
    const Vec3 t0 = VectorFromRotation(MulTransposed(rigid, triad0));
    const Vec3 t1 = VectorFromRotation(MulTransposed(rigid, triad1));
    const Natural6 d{length - startLength, t1[0] - t0[0], t0[1], t0[2], t1[1], t1[2]};
    if (!b)
        return d;

    // The rigid frame's spin, in its own axes, per unit of each degree of freedom
    // (end 0's translations and spins, then end 1's): its bending part follows the
    // chord; its twist about the chord follows the mean of the ends' y axes, which
    // stays in the frame's e1–e2 plane (its e2 share is normalLength).
    std::array<double, 36> spin{};
    const double along = Dot(mean, e1) / (length * normalLength);
    const Vec3 twist0 = Scale(Cross(y0, e3), 0.5 / normalLength);
    const Vec3 twist1 = Scale(Cross(y1, e3), 0.5 / normalLength);
    for (int c = 0; c < 3; ++c) {
        spin[6 + c] = -along * e3[c];
        spin[12 + 6 + c] = -e3[c] / length;
        spin[24 + 6 + c] = e2[c] / length;
        for (int r = 0; r < 3; ++r)
            spin[12 * r + c] = -spin[12 * r + 6 + c];
        spin[3 + c] = twist0[c];
        spin[9 + c] = twist1[c];
    }
    // Each end's turn relative to the frame: its own spin seen in the frame's axes, less
    // the frame's, through the inverse tangent map of where it stands.
    std::array<double, 36> turn[2]{};
    const Mat3 map[2] = {InverseTangentMap(t0), InverseTangentMap(t1)};
    for (int end = 0; end < 2; ++end) {
        std::array<double, 36> relative{};
        for (int r = 0; r < 3; ++r) {
            for (int j = 0; j < 12; ++j)
                relative[12 * r + j] = -spin[12 * r + j];
            for (int c = 0; c < 3; ++c)
                relative[12 * r + 6 * end + 3 + c] += rigid[3 * c + r];
        }
        for (int r = 0; r < 3; ++r)
            for (int j = 0; j < 12; ++j)
                turn[end][12 * r + j] = map[end][3 * r] * relative[j] + map[end][3 * r + 1] * relative[12 + j]
                                      + map[end][3 * r + 2] * relative[24 + j];
    }
    std::array<double, 72>& g = *b;
    for (int c = 0; c < 3; ++c) {
        g[c] = -e1[c];
        g[3 + c] = 0.0;
        g[6 + c] = e1[c];
        g[9 + c] = 0.0;
    }
    for (int j = 0; j < 12; ++j) {
        g[12 + j] = turn[1][j] - turn[0][j];
        g[24 + j] = turn[0][12 + j];
        g[36 + j] = turn[0][24 + j];
        g[48 + j] = turn[1][12 + j];
        g[60 + j] = turn[1][24 + j];
    }
    return d;
}

Natural6 CorotationalBeam::ForcesOf(const Natural6& d) const
{
    Natural6 f = initialForces;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            f[i] += stiffness[6 * i + j] * d[j] / startLength;
    return f;
}

Natural6 CorotationalBeam::Deformations(const NodeState& end0, const NodeState& end1) const
{
    return Linearised(Sub(end1.position, end0.position), Mul(end0.rotation, frame0), Mul(end1.rotation, frame0),
                      nullptr);
}

Natural6 CorotationalBeam::EndResults(const NodeState& end0, const NodeState& end1) const
{
    return ForcesOf(Deformations(end0, end1));
}

void CorotationalBeam::Evaluate(const NodeState& end0, const NodeState& end1, Force12& force, Tangent144* tangent) const
{
    const Vec3 chord = Sub(end1.position, end0.position);
    const Mat3 triad0 = Mul(end0.rotation, frame0);
    const Mat3 triad1 = Mul(end1.rotation, frame0);
    std::array<double, 72> b{};
    const Natural6 f = ForcesOf(Linearised(chord, triad0, triad1, &b));
    for (int j = 0; j < 12; ++j) {
        double s = 0.0;
        for (int r = 0; r < 6; ++r)
            s += b[12 * r + j] * f[r];
        force[j] = s;
    }
    if (!tangent)
        return;
    Tangent144& k = *tangent;
    // Material part: Bᵀ (K / L) B.
    std::array<double, 72> kb{};
    for (int r = 0; r < 6; ++r)
        for (int j = 0; j < 12; ++j) {
            double s = 0.0;
            for (int m = 0; m < 6; ++m)
                s += stiffness[6 * r + m] * b[12 * m + j];
            kb[12 * r + j] = s / startLength;
        }
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            double s = 0.0;
            for (int r = 0; r < 6; ++r)
                s += b[12 * r + i] * kb[12 * r + j];
            k[12 * i + j] = s;
        }
    // Geometric part: the change of Bᵀ f with the forces held, column by column.
    std::array<double, 72> moved{};
    auto column = [&](int j, double step) {
        for (int i = 0; i < 12; ++i) {
            double s = 0.0;
            for (int r = 0; r < 6; ++r)
                s += (moved[12 * r + i] - b[12 * r + i]) * f[r];
            k[12 * i + j] += s / step;
        }
    };
    const double hx = kGeometricStep * startLength;
    for (int c = 0; c < 3; ++c) {
        Vec3 plus = chord;
        plus[c] += hx;
        Linearised(plus, triad0, triad1, &moved);
        column(6 + c, hx);
    }
    // Only the chord sees the translations: end 0 moves it the other way.
    for (int i = 0; i < 12; ++i)
        for (int c = 0; c < 3; ++c)
            k[12 * i + c] = -k[12 * i + 6 + c];
    for (int c = 0; c < 3; ++c) {
        Vec3 w{};
        w[c] = kGeometricStep;
        const Mat3 turn = RotationFromVector(w);
        Linearised(chord, Mul(turn, triad0), triad1, &moved);
        column(3 + c, kGeometricStep);
        Linearised(chord, triad0, Mul(turn, triad1), &moved);
        column(9 + c, kGeometricStep);
    }
}

} // namespace nlbeam
