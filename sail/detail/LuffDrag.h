// A handle of a detail dragged along the luff in the 2D design views: where it stands
// between the tack and the head on the screen.
#pragma once

#include "geometry/Point2i.h"

class CBasicSail;

namespace luffdrag {

// The handle's screen height as a fraction of the screen height from the tack to
// the head (its luff end not taken), both mapped as the view maps them; unclamped,
// so a handle above the head gives more than 1. False, fraction untouched, when the
// tack and the head share a screen row: there is no height to take a fraction of.
bool HeightFraction(CBasicSail* sail, int handleY, Point2i origin, double scale, bool mirror, double angle,
                    double& fraction);

} // namespace luffdrag
