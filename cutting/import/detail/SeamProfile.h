// The two edges of one seam in the side view, each measured along its own chord from
// the luff end, with the upper edge scaled to the lower's chord length and its spline
// read at the lower edge's abscissae. The fit takes the mismatch as depth; the merge of
// two seam curves writes it back onto straightened curves.
#pragma once

#include "geometry/PolyLine.h"

#include <vector>

namespace seamprofile {

struct Profiles {
    std::vector<double> u;   // the lower edge's abscissae, luff end first
    std::vector<double> w;   // the lower edge's offsets from its chord
    std::vector<double> fit; // the upper edge's offsets at u
    double theta1 = 0.0;     // the upper chord's angle
    double theta2 = 0.0;     // the lower chord's angle
};

// Empty when either edge is missing or empty, or the spline cannot be made. With
// headingPi a chord running backwards takes the half turn of the x-z heading.
Profiles Measure(const polyLine3d* upper, const polyLine3d* lower, bool headingPi);

} // namespace seamprofile
