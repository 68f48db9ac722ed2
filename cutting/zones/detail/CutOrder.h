// The order of cuts by their second end point, which both the cut and the seam (on its
// own copy of the end point) answer.
#pragma once

namespace cutorder {

// Whether a cut whose second end is (bottom, right) lies above another whose second end
// lies otherBottom along the bottom edge and whose first end lies otherLeft along the
// left edge. A coordinate is 0 on an edge the end does not lie on.
inline bool SecondEndAbove(double bottom, double right, double otherBottom, double otherLeft)
{
    if (bottom > otherBottom && otherBottom > 0.0)
        return true;
    if (bottom > 0.0 && otherBottom == 0.0 && otherLeft > 0.0)
        return true;
    if (bottom == 0.0 && right > 0.0)
        return otherBottom > 0.0;
    return false;
}

} // namespace cutorder
