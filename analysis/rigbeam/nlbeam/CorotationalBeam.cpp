// The co-rotational frame: the element's rigid motion is carried by a frame that
// follows its chord and the mean twist of its end triads; what is left (stretch and the
// end rotations relative to that frame) is small and acts through a linear section.
#include "analysis/rigbeam/nlbeam/CorotationalBeam.h"

#include <cmath>

namespace nlbeam {

namespace {

// Steps of the difference quotients, rotations in radians and translations per metre of
// element: the inner quotient is central (its error is well below the solver's smallest
// useful tolerance); the outer one, which only shapes the tangent, is one-sided.
constexpr double kInnerStep = 1e-5;
constexpr double kOuterStep = 1e-6;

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

Natural6 CorotationalBeam::DeformationsOf(const Vec3& chord, const Mat3& triad0, const Mat3& triad1) const
{
    const double length = Norm(chord);
    const Vec3 e1 = Scale(chord, 1.0 / length);
    const Vec3 mean = Scale(Add(Column(triad0, 1), Column(triad1, 1)), 0.5);
    Vec3 e3 = Cross(e1, mean);
    e3 = Scale(e3, 1.0 / Norm(e3));
    const Mat3 rigid = FromColumns(e1, Cross(e3, e1), e3);
    const Vec3 t0 = VectorFromRotation(MulTransposed(rigid, triad0));
    const Vec3 t1 = VectorFromRotation(MulTransposed(rigid, triad1));
    return {length - startLength, t1[0] - t0[0], t0[1], t0[2], t1[1], t1[2]};
}

void CorotationalBeam::Gradient(const Vec3& chord, const Mat3& triad0, const Mat3& triad1,
                                std::array<double, 72>& b) const
{
    const double hx = kInnerStep * startLength;
    for (int c = 0; c < 3; ++c) {
        Vec3 plus = chord;
        Vec3 minus = chord;
        plus[c] += hx;
        minus[c] -= hx;
        const Natural6 dp = DeformationsOf(plus, triad0, triad1);
        const Natural6 dm = DeformationsOf(minus, triad0, triad1);
        for (int r = 0; r < 6; ++r) {
            const double g = (dp[r] - dm[r]) / (2.0 * hx);
            // Only the chord sees the translations: end 0 moves it the other way.
            b[12 * r + 6 + c] = g;
            b[12 * r + c] = -g;
        }
    }
    for (int c = 0; c < 3; ++c) {
        Vec3 w{};
        w[c] = kInnerStep;
        const Mat3 turnPlus = RotationFromVector(w);
        w[c] = -kInnerStep;
        const Mat3 turnMinus = RotationFromVector(w);
        const Natural6 p0 = DeformationsOf(chord, Mul(turnPlus, triad0), triad1);
        const Natural6 m0 = DeformationsOf(chord, Mul(turnMinus, triad0), triad1);
        const Natural6 p1 = DeformationsOf(chord, triad0, Mul(turnPlus, triad1));
        const Natural6 m1 = DeformationsOf(chord, triad0, Mul(turnMinus, triad1));
        for (int r = 0; r < 6; ++r) {
            b[12 * r + 3 + c] = (p0[r] - m0[r]) / (2.0 * kInnerStep);
            b[12 * r + 9 + c] = (p1[r] - m1[r]) / (2.0 * kInnerStep);
        }
    }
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
    return DeformationsOf(Sub(end1.position, end0.position), Mul(end0.rotation, frame0), Mul(end1.rotation, frame0));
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
    Gradient(chord, triad0, triad1, b);
    const Natural6 f = ForcesOf(DeformationsOf(chord, triad0, triad1));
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
    std::array<double, 144> g{};
    std::array<double, 72> moved{};
    auto column = [&](int j, double step) {
        for (int i = 0; i < 12; ++i) {
            double s = 0.0;
            for (int r = 0; r < 6; ++r)
                s += (moved[12 * r + i] - b[12 * r + i]) * f[r];
            g[12 * i + j] = s / step;
        }
    };
    const double hx = kOuterStep * startLength;
    for (int c = 0; c < 3; ++c) {
        Vec3 plus = chord;
        plus[c] += hx;
        Gradient(plus, triad0, triad1, moved);
        column(6 + c, hx);
        for (int i = 0; i < 12; ++i)
            g[12 * i + c] = -g[12 * i + 6 + c];
    }
    for (int c = 0; c < 3; ++c) {
        Vec3 w{};
        w[c] = kOuterStep;
        const Mat3 turn = RotationFromVector(w);
        Gradient(chord, Mul(turn, triad0), triad1, moved);
        column(3 + c, kOuterStep);
        Gradient(chord, triad0, Mul(turn, triad1), moved);
        column(9 + c, kOuterStep);
    }
    for (int i = 0; i < 144; ++i)
        k[i] += g[i];
}

} // namespace nlbeam
