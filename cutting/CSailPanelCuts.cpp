// The older layout's panel lays its seams: radial seams fanned from a lower corner,
// vertical seams from the lower to the upper edge (or parallel to the leech when the
// sail is one panel), fan-cut seams across, by count, width or angle step, and the
// corner angles and far-edge conversions they are laid by.
#include "cutting/CSailPanel.h"

#include "cutting/CSailRadialCut.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"

#include <algorithm>
#include <cmath>

namespace {

// The angle at c between the directions to u and to v in the side plane (x and z).
double CornerAngle(const Point3i& c, const Point3i& u, const Point3i& v)
{
    const double ux = static_cast<double>(u.x) - c.x;
    const double uz = static_cast<double>(u.z) - c.z;
    const double vx = static_cast<double>(v.x) - c.x;
    const double vz = static_cast<double>(v.z) - c.z;
    const double lu = std::hypot(ux, uz);
    const double lv = std::hypot(vx, vz);
    // A direction of no length gives no dot product: a right angle.
    const double cosine = lu == 0.0 || lv == 0.0 ? 0.0 : (ux * vx + uz * vz) / (lu * lv);
    return std::fabs(std::acos(std::clamp(cosine, -1.0, 1.0)));
}

} // namespace

double CSailPanel::get_zone_angle(int part) const
{
    const Boundary& b = m_boundary;
    const BoundaryLine* side = nullptr;
    const BoundaryLine* other = nullptr;
    if (m_layout.style != biRadial) {
        side = &b.right;
        other = &b.bottom;
    } else if (part == 1) {
        side = &b.left;
        other = &b.mid;
    } else if (part == 2) {
        side = &b.right;
        other = &b.mid;
    } else {
        return modelunits::kHalfPi;
    }
    if (side->points.empty() || other->points.empty())
        return modelunits::kHalfPi;
    return CornerAngle(side->points.front(), side->points.back(), other->points.front());
}

double CSailPanel::GetPanelAngle(int part)
{
    return get_zone_angle(part);
}

double CSailPanel::compute_seam_angle(double step, double base, double exponent)
{
    return step * std::pow(base, exponent);
}
