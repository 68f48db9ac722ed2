// The 2D design views' side view as the sail's details draw in it: a model point
// (x, z) on the screen at the views' scale and origin, and the settings' colours made
// opaque for a GDI+ view.
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"

namespace sideview {

// sx is the scale, negated in a mirrored view; z rises up the screen at scale.
inline Point2i ToScreen(double x, double z, Point2i origin, double sx, double scale)
{
    return Point2i(modelunits::roundHalfUp(origin.x + x * sx), modelunits::roundHalfUp(origin.y - z * scale));
}

inline Point2i ToScreen(const Point3i& p, Point2i origin, double sx, double scale)
{
    return ToScreen(p.x, p.z, origin, sx, scale);
}

inline Gdiplus::Color Opaque(const colourRef& c) { return Gdiplus::Color(255, c.GetRedb(), c.GetGreenb(), c.GetBlueb()); }

} // namespace sideview
