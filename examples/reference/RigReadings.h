// A solved rig's figures as the demonstration prints them: each named for what it
// measures, with its sign said in words, so that a sailmaker reads them without the
// rig report's conventions at hand.
#pragma once

#include "geometry/Point3d.h"

#include <string>

class CBeamAnalysisBase;

namespace referencedesigns {

// What a solved mast puts on its step, newtons, in the rig's frame (x aft, y to
// starboard, z up): `onStep` is the step's whole reaction turned round, the load the
// step takes, with the sideways and fore-and-aft push the foot of a bending mast gives;
// `compression` is the thrust down the lowest panel of the mast alone. Both zero
// before a solve, or for a mast the model does not hold.
struct MastStepLoad {
    Point3d onStep;
    double compression = 0.0;
};
MastStepLoad MastStepLoadOf(CBeamAnalysisBase& model, int mast);
// "mast step load (631, 0, -13150) N on the step (x aft, y to starboard, z up), of which
// 13148 N compression down the mast"
std::string MastStepLine(const MastStepLoad& load);

// The forestay's largest sags, metres, signed as the rig report signs them (sideways
// positive to port, fore-and-aft positive forward, away from the mast), each with where
// it lies in percent of the stay's length, as one line:
// "forestay sag sideways -181.7 mm (to starboard) at 55 % of its length, fore-and-aft
// -3.5 mm (aft) at 11 %; signed as in the rig report: sideways + to port, fore-and-aft
// + forward". A sag that rounds to 0.0 mm is "(none)".
std::string ForestaySagLine(double sideways, double sidewaysPercent, double foreAndAft, double foreAndAftPercent);

// The mast's largest bend one way, metres, signed as the rig report signs it (sideways
// positive to port, fore-and-aft positive forward: the middle of the mast ahead of the
// line from its foot to its top), with its height (m) and its place in percent of the
// mast, as one line: "largest fore-and-aft mast bend 91.8 mm (forward) at 4.54 m (30 %)".
// A bend that rounds to 0.0 mm is "(none)".
std::string MastBendLine(bool sideways, double metres, double height, double percent);

// Where a solved model's boom ends: the final position of its boom spar's end (m, the
// rig's frame), and the boom from its forward end to that end, as built and as it ends:
// its swing off the centreline (degrees, positive to starboard) and its lift above level
// (degrees). Nothing found for a model without that mast's boom spar.
struct BoomEnd {
    bool found = false;
    Point3d end;
    double builtSwing = 0.0;
    double swing = 0.0;
    double builtLift = 0.0;
    double lift = 0.0;
};
BoomEnd BoomEndOf(CBeamAnalysisBase& model, int mast);
// "the boom ends at (4.934, 0.831, 1.462) m, swung 9.6 degrees to starboard (built at
// 8.0), 0.1 degrees below level (built at -0.2)"; "no boom" when none was found.
std::string BoomEndLine(const BoomEnd& boom);

} // namespace referencedesigns
