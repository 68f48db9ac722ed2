// The fanned and before-broadseam luffs of a sail taken from a cross-cut layout of its
// own: ten panels square to the leech with straight seams, laid, developed (the finished
// lengths converged as mode, a CSailCuttingPattern::ask_converge_mode, says) and freed
// here, then chained as CSailMeasure's FromPanels members chain them. Symmetric and
// asymmetric spinnakers take the surface forms. The results are the measure's own
// arrays, kept as those members keep theirs.
#pragma once

#include "geometry/Point2d.h"

class CSailMeasure;

namespace layoutluffs {

// Shares its place with CSailMeasure::ComputeFannedLuff: whichever form laid the luff
// since the sail last changed is what both answer, and no layout is laid for it.
Point2d* ComputeFannedLuffReal(CSailMeasure& measure, int& n, int mode);
// Laid again on every call.
Point2d* ComputeBeforeLuffReal(CSailMeasure& measure, int& n, int mode);

} // namespace layoutluffs
