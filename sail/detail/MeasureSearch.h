// The searches of the sail's measure: paths over the surface, where a point stands
// along an edge, and the leech position of the largest girth.
#pragma once

#include "geometry/Point3i.h"

#include <functional>
#include <span>
#include <vector>

class SailSurface;

namespace measuresearch {

// The surface geodesic a-b (spacing argument 1.0); empty below two points.
std::vector<Point3i> Geodesic(SailSurface& surface, Point3i a, Point3i b);

// The edge's point nearest to p (the first of equals); p itself for an empty edge.
Point3i NearestPoint(std::span<const Point3i> edge, Point3i p);

// The share (0 to 1) of the edge's length at which p stands beside it: the foot of the
// perpendicular from p, or, where no segment has one, the nearest edge point. 0 below
// two points.
double ShareAlong(std::span<const Point3i> edge, Point3i p);

struct MaxGirthResult {
    int girth = 0;
    double position = 0.0;
};

// The girth samples at i / (n - 1) along the leech pick the best (the first strictly
// greatest, from sample 0); its position is refined by a golden-section search of
// girth between the neighbouring samples to within 0.01. The girth reported is the
// sample's: the refined girth only steers the search.
MaxGirthResult MaxGirth(std::span<const int> samples, const std::function<double(double)>& girth);

} // namespace measuresearch
