// The tension-field law of sailcloth, shared by both membrane solvers' triangles: from a
// membrane's plane-stress stiffness, its strain and its pre-stress, whether it is taut,
// wrinkled or slack, the stress resultants it carries and the tangent that goes with them.
#pragma once

namespace tensionfield {

// Vectors are (x, y, xy) in one frame of the element's plane; strains carry the
// engineering shear strain (gamma xy), resultants are in N/m.
//
// The law holds for any plane-stress stiffness, isotropic or not (a woven cloth is
// stiffer along its warp than its fill): taut while C eps + n0 has no compression;
// slack where eps + C^-1 n0 stretches in no direction; otherwise wrinkled, carrying a
// uniaxial tension along the direction where the stiffness's own law has its minor
// principal stress vanish once the wrinkles' contraction across it is taken off the
// strain. Resultants and energy are continuous from one state to the next.
enum TensionFieldCondition { kTaut = 0, kWrinkled = 1, kSlack = 2 };

struct TensionFieldState {
    double resultant[3] = {0.0, 0.0, 0.0};
    // d resultant / d strain, 3 x 3 row by row.
    double tangent[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    int state = kTaut;  // a TensionFieldCondition
    // Wrinkled and slack only (0 when taut): the angle of the tension from the frame's x
    // axis (radians), and the contraction across it beyond the elastic one (slack: minus
    // the second principal strain).
    double tensionAngle = 0.0;
    double wrinkleAmount = 0.0;
    // The strain energy per unit area (N/m) whose derivative the resultants are, from the
    // same zero in every state (the taut law's at zero strain): what a line search lowers.
    double energy = 0.0;
};

// The principal values of a symmetric 2 x 2 tensor given as (xx, yy, xy), and the angle
// of the major one from the x axis (radians, atan2's half: in [-pi/2, pi/2]).
struct Principal {
    double major = 0.0;
    double minor = 0.0;
    double angle = 0.0;
};
Principal PrincipalOf(double xx, double yy, double xy);

// stiffness: t D (N/m), 3 x 3 row by row, symmetric and positive definite.
// initialResultant: the pre-stress resultant, carried at zero strain.
// slackStiffnessFactor: the share of the full stiffness a wrinkled or slack membrane
// keeps in its tangent (0 for the law's own tangent).
// unstrainedNoise: a minor principal resultant above minus this fraction of
// stiffness[0] counts as taut (rounding in an unstrained membrane is no compression).
TensionFieldState ApplyTensionFieldLaw(const double stiffness[9], const double strain[3],
                                       const double initialResultant[3], double slackStiffnessFactor,
                                       double unstrainedNoise);

} // namespace tensionfield
