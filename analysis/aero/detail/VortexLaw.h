// The induced velocity of unit circulation on a straight vortex segment and on a
// semi-infinite vortex line, with a smooth core and a cut-off: the one law every
// vortex-lattice influence of the analyses is summed from.
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"

#include <algorithm>
#include <cmath>

namespace vortexlaw {

// Four and eight times the truncated pi, as the law's results were computed with.
inline constexpr double kFourPi = 4 * modelunits::kPi;
inline constexpr double kEightPi = 8 * modelunits::kPi;

// The law at distance h from the line, for the sum of the end cosines: inside the core
// radius rc the plain law is scaled by (1 - cos(pi h / rc)) / 2, which is 1 at h = rc.
inline Point3d CoreVelocity(const Point3d& e, double cosines, double h, double rc)
{
    if (h < rc)
        return e * (cosines * (1 - std::cos(modelunits::kPi * h / rc)) / (kEightPi * h));
    return e * (cosines / (kFourPi * h));
}

// How a segment's direction of induction is taken: the unit vector of t x u1 (the
// multi-sail analysis), or t x u1 as it is, whose length is the sine of the angle at
// the segment's start (the single-sail analysis, kept for its stored results).
enum class Binormal { Unit, SineWeighted };

// The segment from a to b with unit direction t, at p: nothing within rmin of either
// end or of the line. A segment without length (t not finite) gives nothing too.
inline Point3d Segment(const Point3d& a, const Point3d& b, const Point3d& t, const Point3d& p, double rmin,
                       double rc, Binormal binormal = Binormal::Unit)
{
    const Point3d r1 = p - a;
    const Point3d r2 = p - b;
    const double d1 = r1.norm();
    const double d2 = r2.norm();
    if (d1 < rmin || d2 < rmin)
        return Point3d();
    const Point3d u1 = r1 / d1;
    const Point3d u2 = r2 / d2;
    const double c1 = t.dot(u1);
    const double c2 = -t.dot(u2);
    const double h = d1 * std::sqrt(std::max(0.0, 1 - c1 * c1));
    if (!(h >= rmin))
        return Point3d();
    const Point3d n = t.cross_prod(u1);
    return CoreVelocity(binormal == Binormal::Unit ? n / n.norm() : n, c1 + c2, h, rc);
}

// The line from a to infinity along the unit direction d, at p.
inline Point3d SemiInfinite(const Point3d& a, const Point3d& d, const Point3d& p, double rmin, double rc)
{
    const Point3d r = p - a;
    const double dist = r.norm();
    if (dist < rmin)
        return Point3d();
    const Point3d u = r / dist;
    const double c = d.dot(u);
    const double h = dist * std::sqrt(std::max(0.0, 1 - c * c));
    if (!(h >= rmin))
        return Point3d();
    const Point3d n = d.cross_prod(u);
    return CoreVelocity(n / n.norm(), 1 + c, h, rc);
}

} // namespace vortexlaw
