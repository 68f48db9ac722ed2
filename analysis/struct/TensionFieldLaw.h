// The tension-field law of sailcloth, shared by both membrane solvers' triangles: from a
// membrane's plane-stress stiffness, its strain and its pre-stress, whether it is taut,
// wrinkled or slack, the stress resultants it carries and the tangent that goes with them.
#pragma once

namespace tensionfield {

// Vectors are (x, y, xy) in one frame of the element's plane; strains carry the
// engineering shear strain (gamma xy), resultants are in N/m.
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
};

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
