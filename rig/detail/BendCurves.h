// The three bend curves a new mast starts with: straight, five points over the bend
// length, named and coloured as the design views show them.
#pragma once

#include "geometry/CEditableCurve.h"
#include "platform/CString.h"

namespace bendcurves {

// A Windows colour reference, red 20, green 210, blue 100: the lateral curve's green.
constexpr COLORREF kLateralColour = 6607380;

inline CEditableCurve* MakeStraight(double length, const char* name, COLORREF colour)
{
    Point2d pts[5] = {Point2d(0.0, 0.0), Point2d(0.25 * length, 0.0), Point2d(0.5 * length, 0.0),
                      Point2d(0.75 * length, 0.0), Point2d(length, 0.0)};
    auto* curve = new CEditableCurve(pts, 5);
    curve->SetName(CString(name));
    curve->SetColor(colour);
    return curve;
}

// A copy of a curve's points (no name, no colour); null for a null curve.
inline CEditableCurve* Copy(CEditableCurve* source) { return source ? new CEditableCurve(*source) : nullptr; }

} // namespace bendcurves
