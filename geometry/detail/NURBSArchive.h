// The stored pieces that the NURBS curve and surface share: control-point and knot
// vectors (a 32-bit count, then the elements) and the drawing colour (four floats).
#pragma once

#include "geometry/Point4d.h"
#include "geometry/colourRef.h"

#include <vector>

class CArchive;

namespace nurbsarchive {

void WriteControlPoints(CArchive& ar, const std::vector<Point4d>& points);
void WriteKnots(CArchive& ar, const std::vector<float>& knots);
void WriteColour(CArchive& ar, const colourRef& colour);

// The readers check the stored count against what the archive still holds before
// anything is allocated, and raise the archive exception for a negative or
// unreachable count.
std::vector<Point4d> ReadControlPoints(CArchive& ar);
std::vector<float> ReadKnots(CArchive& ar);
colourRef ReadColour(CArchive& ar);

// Raised when the stored counts do not belong together.
[[noreturn]] void ThrowInconsistent(CArchive& ar);

} // namespace nurbsarchive
