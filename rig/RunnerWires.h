// The wires of one runner set (runner, block, deflectors, check stay and the lee twins)
// built the one way for the main mast and the extra masts; what differs between them
// is the mast they stand on and the few rules each mast type keeps.
#pragma once

#include "geometry/Point3i.h"
#include "rig/RigCable.h"

#include <functional>

class CRigCheckStay;

struct RunnerMast {
    // The bend-line point at a height above the mast base, with the base height in z.
    std::function<Point3i(int)> tubePoint;
    // Fore-and-aft and transverse section dimensions at a height.
    std::function<double(int)> sectionLong;
    std::function<double(int)> sectionTran;
    // Added to the chain plate's x (an extra mast's fore-and-aft offset).
    int chainplateOffset = 0;
    // The main mast's rules: a masthead crane carries the runner (its tip given), the
    // block is laid off toward the placed upper end, the side comes from the chain
    // plate, and deflectors may sit at a fixed distance from the chain plate.
    bool mainMastRules = false;
    bool craneTip = false;
    Point3i craneTipPoint;
};

// The set's wires: windward ones in the order runner, lower part, runner deflectors,
// check stay, check stay deflector, then their lee twins in the same order. Number 0
// names the main set ("Runner"), n >= 1 extra set n ("Extra Runner n"). Empty when
// the attach height is 0.
RigCables BuildRunnerWires(const CRigCheckStay& stay, int number, bool starboardTack, const RunnerMast& mast);
