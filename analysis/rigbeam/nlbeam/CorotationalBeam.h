// A spar segment or rigid attachment of the rig's structural model as a co-rotational
// 3D frame element: large rotations of the element as a whole, small strains within it,
// six degrees of freedom at each end (translations, then rotations), an initial stress
// state (pre-load and pre-bend moments) and either isotropic or laminate stiffness.
#pragma once

#include "analysis/rigbeam/nlbeam/detail/Rotation3.h"

#include <array>

namespace nlbeam {

// The natural modes of the element, in this order: stretch, twist (end 1 less end 0),
// bending about the local y axis at end 0, about local z at end 0, the same at end 1.
// Their forces are the element's end results: thrust T (positive in tension), torque Q,
// A_long, A_lat, B_long, B_lat.
using Natural6 = std::array<double, 6>;
// 6 x 6 over the natural modes, row by row, times the element length: entry 0 EA, 7 GJ,
// 14, 21, 28, 35 four times the bending stiffnesses, 16, 23, 26, 33 twice.
using Stiffness36 = std::array<double, 36>;
// End forces over the twelve degrees of freedom (end 0 then end 1) and their tangent,
// row by row.
using Force12 = std::array<double, 12>;
using Tangent144 = std::array<double, 144>;

// A node's place: its position and its rotation since the start state.
struct NodeState {
    Vec3 position{};
    Mat3 rotation = Identity3();
};

class CorotationalBeam {
public:
    // The element straight between its ends' start positions, carrying `initial` (end
    // results) when undeformed. The stiffness matrix's symmetric part is used.
    CorotationalBeam(const Vec3& start0, const Vec3& start1, const Stiffness36& stiffnessTimesLength,
                     const Natural6& initial);

    // The natural stiffness of an isotropic section: staticMoment is (torsion constant,
    // I_y, I_z).
    static Stiffness36 IsotropicStiffness(double youngs, double shear, double area, const Vec3& staticMoment);

    // The element's start frame (columns: axis, local y, local z) for a unit axis.
    // Local y, about which the longitudinal bending (I_y, A_long, B_long) acts, is
    // normal to the axis and to global x projected normal to it (along p × axis, p the
    // projection); within kNearXSine of global x, global z stands in for x. Local z
    // (lateral bending, I_z, A_lat, B_lat) completes the right-handed frame.
    static Mat3 StartFrame(const Vec3& axis);
    static constexpr double kNearXSine = 0.01;

    double StartLength() const { return startLength; }
    const Mat3& Frame() const { return frame0; }

    Natural6 Deformations(const NodeState& end0, const NodeState& end1) const;
    Natural6 EndResults(const NodeState& end0, const NodeState& end1) const;
    // The end forces the element exerts against its nodes and, when asked, their
    // tangent for increments of position and of spatial rotation (row: force, column:
    // increment). Away from equilibrium spatial rotations make it unsymmetric.
    void Evaluate(const NodeState& end0, const NodeState& end1, Force12& force, Tangent144* tangent) const;

private:
    // The natural deformations and, when asked, their derivative for the twelve degrees
    // of freedom (6 rows by 12 columns), in closed form.
    Natural6 Linearised(const Vec3& chord, const Mat3& triad0, const Mat3& triad1, std::array<double, 72>* b) const;
    Natural6 ForcesOf(const Natural6& d) const;

    Mat3 frame0{};
    double startLength = 0.0;
    Stiffness36 stiffness{};
    Natural6 initialForces{};
};

} // namespace nlbeam
