// The smooth luff: the luff curve base's own build.
#include "geometry/curves/SimpleLuffCurve.h"

SimpleLuffCurve::SimpleLuffCurve() = default;

SimpleLuffCurve::SimpleLuffCurve(Point3i* pts, int n) : LuffCurve(pts, n) {}

// The base starts empty instead of being copied, so the points, intermediates and segments reach
// the new luff through CopyEdge alone, as in assignment.
SimpleLuffCurve::SimpleLuffCurve(const SimpleLuffCurve& other) : LuffCurve() { edgespans::CopyEdge(*this, other); }

SimpleLuffCurve& SimpleLuffCurve::operator=(const SimpleLuffCurve& other)
{
    edgespans::CopyEdge(*this, other);
    return *this;
}

SimpleLuffCurve::~SimpleLuffCurve() = default;
