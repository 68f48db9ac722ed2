// The three bend curves a new mast starts with: straight, five points over the bend
// length, named and coloured as the design views show them; and a curve's samples.
#pragma once

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <memory>
#include <vector>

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

// The curve's integer chain (rebuilt first when the curve is dirty) sampled at the
// parameter step: z along the mast, x the bend; empty for a null curve.
inline std::vector<Point3i> Sample(CEditableCurve* curve, double step)
{
    BezierChain* chain = curve ? curve->GetCurve() : nullptr;
    if (chain == nullptr)
        return {};
    int nCurves = 0;
    int perCurve = 0;
    std::unique_ptr<Point3i[]> pts(chain->Evaluate(&nCurves, &perCurve, step));
    if (!pts)
        return {};
    return std::vector<Point3i>(pts.get(), pts.get() + static_cast<size_t>(nCurves) * perCurve);
}

} // namespace bendcurves
