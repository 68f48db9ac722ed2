// The seam editor repaints a cross-cut zone's material view on every paint, and the
// surface geodesic it lays along each seam costs far more than drawing the panel: each
// line is kept with what it was laid from (its ends, its point count, its spacing, the
// surface's control net and its geodesic mode) and laid again only when one of those
// has changed.
#pragma once

#include "geometry/Point3i.h"

#include <cstdint>
#include <vector>

class SailSurface;

namespace fillcache {

struct SeamLine {
    Point3i from;
    Point3i to;
    int count = 0;
    double exponent = 0.0;
    std::vector<Point3i> line;
};

struct CrossFill {
    const SailSurface* surface = nullptr;
    std::uint64_t surfaceKey = 0;
    std::vector<SeamLine> seams;
    // Lines laid on the surface since the zone was made; the rest came from here.
    int laid = 0;
};

// A digest of the surface's control net and geodesic mode: equal digests, equal lines.
std::uint64_t SurfaceKey(SailSurface& surface);

// The line seam k of the fill runs along: the kept one when it was laid from the same
// ends, count and spacing on the same surface, else laid now and kept. count is the
// number of points asked and receives the number laid, as the surface's own call does.
std::vector<Point3i> SeamLineOf(CrossFill& fill, SailSurface& surface, std::uint64_t key, int k, Point3i from,
                                Point3i to, int& count, double exponent);

} // namespace fillcache
