// Radial-forward zones: the seam lines fanning from the zone's leech side, laid on the
// quarter-turned surface, and the zone laid flat as one panel per band between them,
// from the leech side to the luff side.
#include "cutting/CSailZoneContents.h"

#include "cutting/CSailCut.h"
#include "cutting/CSailZone.h"
#include "geometry/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/SailSurface.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Forward radial seams lie on the surface turned a quarter of the kernel's pi: against
// the spinnakers' own turn, with it for every other sail.
constexpr double kQuarterPi = modelunits::kPi / 4;

// The seam lines are spaced evenly along their length.
constexpr double kEvenSpacing = 1.0;

} // namespace

Point3i* CSailZoneContents::get_radialfwd_cut_points(CSailZone* zone, CSailCut* seam, int& n)
{
    n = 0;
    if (seam == nullptr || m_sail == nullptr)
        return nullptr;
    int ne = 0;
    std::unique_ptr<Point3i[]> ends(
        get_radialfwd_end_points(zone, seam->GetTopLeft() / 100.0, seam->GetBottomRight() / 100.0, ne));
    if (ends == nullptr || ne < 2)
        return nullptr;
    SailSurface& surface = m_sail->GetSurface(SpinSail() ? -kQuarterPi : kQuarterPi);
    Point3i p0 = ends[0];
    Point3i p1 = ends[1];
    surface.GetOffset(p0);
    // The leech side's own start keeps the depth it has.
    if (m_leechSide.empty() || !(p1 == m_leechSide.front()))
        surface.GetOffset(p1);

    int count = 0;
    Point3i* raw = nullptr;
    if (seam->IsUserCustomCurved()) {
        CEditableCurve scaled(seam->GetCustomCurve());
        scaled.Scale((Point3d(p0) - Point3d(p1)).norm(), true);
        raw = surface.ComputeSurfaceCurve(p0, p1, scaled, count, kEvenSpacing, false);
    } else if (seam->IsUserCurved()) {
        raw = surface.ComputeSurfaceCurve(p0, p1, seam->GetPosition(), seam->GetDepth(), count, kEvenSpacing,
                                          p1.x < p0.x);
    } else {
        raw = surface.ComputeGeodesic(p0, p1, count, kEvenSpacing);
    }
    std::vector<Point3i> line = newarray::Take(raw, count);
    if (line.empty())
        return nullptr;
    // A mostly fore-and-aft seam runs aft to forward; a topsail's mostly upright one
    // from the top down.
    const Point3i& first = line.front();
    const Point3i& last = line.back();
    const int dx = std::abs(first.x - last.x);
    const int dz = std::abs(first.z - last.z);
    const bool reverse = (dz < dx && first.x < last.x) || (IsTopSailRadialZone() && dx < dz && first.z < last.z);
    if (reverse)
        std::reverse(line.begin(), line.end());
    return newarray::Copy(line, n);
}
