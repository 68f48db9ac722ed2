// A reference sail with its cutting pattern, for the tests of the zone tree in the
// design editor's flat view: bands and columns laid on the root, and the view the
// tests draw and drag in.
#pragma once

#include "geometry/ModelRounding.h"

#include "ZoneBands.h"

namespace zoneview {

// A sail of about 15 m is some 600 pixels high.
inline const Point2i kOrigin(100, 700);
inline constexpr double kScale = 0.0004;

using zonebands::PatternedSail;

// Where the view draws a model point: x across (mirrored about the origin when
// flipped), z up, each rounded half up.
inline Point2i Screen(const Point3i& p, bool flip = false)
{
    const double x = flip ? -static_cast<double>(p.x) : p.x;
    return Point2i(kOrigin.x + modelunits::roundHalfUp(x * kScale), kOrigin.y - modelunits::roundHalfUp(p.z * kScale));
}

} // namespace zoneview
