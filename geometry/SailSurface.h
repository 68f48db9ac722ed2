// The sail's 3D design surface: the patch grid built from the design sections and
// edge curves, on which seams, fibres and measurements are laid. So far it carries only
// the geodesic that curve searches measure along the surface; its base, the patch-list
// surface, and its other members come with the surfaces.
#pragma once

#include "geometry/Point3i.h"

class SailSurface {
public:
    SailSurface() = default;
    virtual ~SailSurface();

    // A new array of n points running over the surface from `from` to `to`; the caller
    // frees it with delete[]. With n = 0 on entry the surface chooses the count,
    // otherwise it uses the given count (at least 2). power is the spacing exponent of
    // the start path (1.0 spaces the points evenly). A surface without patches, or
    // without an owning sail, has no geodesic: null with n = 0.
    virtual Point3i* ComputeGeodesic(Point3i from, Point3i to, int& n, double power);
};
