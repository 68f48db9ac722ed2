// The sail's 3D design surface: the patch grid built from the design sections and
// edge curves, on which seams, fibres and measurements are laid. So far it carries the
// patch list and the geodesic that curve searches measure along the surface; its link
// to the owning sail and the edge lookups bounded by the sail's corners come with the
// sail design object.
#pragma once

#include "geometry/CGeodesic.h"
#include "geometry/CubicBezierSurface.h"
#include "geometry/Point3i.h"

class SailSurface : public CubicBezierSurface {
public:
    SailSurface();
    ~SailSurface() override;

    // A new array of n points running over the surface from `from` to `to`; the caller
    // frees it with delete[]. With n = 0 on entry the surface chooses the count,
    // otherwise it uses the given count (at least 2). power is the spacing exponent of
    // the start path (1.0 spaces the points evenly). A surface without patches has no
    // geodesic: null with n = 0.
    virtual Point3i* ComputeGeodesic(Point3i from, Point3i to, int& n, double power);

    // Marks the surface as a spinnaker's, whatever the argument: it cannot be undone.
    void SetSpin(bool spin);
    void SetHybridCross(bool hybridCross);

protected:
    CGeodesic m_geodesic;
};
