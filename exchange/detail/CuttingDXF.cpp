// The DXF cutting writers' shared placement.
#include "exchange/detail/CuttingDXF.h"

#include "geometry/ModelRounding.h"
#include "geometry/Point3i.h"
#include "settings/GlobalSettings.h"

#include <cmath>

namespace cuttingdxf {

namespace {

// Degrees to radians with the pi every stored pattern angle was turned with.
double Radians(double degrees) { return degrees * modelunits::kPi / 180.0; }

} // namespace

LineKind KindOf(const char* name)
{
    // A null name and an empty one both give NUL here, so either falls through to Other.
    const char first = name ? name[0] : '\0';
    if (first == 'c' || first == 'C')
        return LineKind::Cut;
    if (first == 'p' || first == 'P')
        return LineKind::Plot;
    return LineKind::Other;
}

// The turn is about the pattern's own origin and comes before the move, so the offset itself is
// never rotated. With p (10, 0), 90 degrees and offset (5, 0), the sum is (5, 10) before the unit
// conversion.
Point2d Place(Point2d p, Point2d offset, double rotationDegrees, const GlobalSettings& settings)
{
    const double r = Radians(rotationDegrees);
    const double c = std::cos(r);
    const double s = std::sin(r);
    return settings.ToDXFUnits(Point2d(offset.x + c * p.x - s * p.y, offset.y + s * p.x + c * p.y));
}

Point3d Place3d(const Point3d& p, Point2d offset, double rotationDegrees, const GlobalSettings& settings)
{
    const Point3d turned = p.rotateY(Radians(rotationDegrees));
    // Point3i rounds the sum, after the move, so fractions of point and offset are added before
    // they are rounded.
    return settings.ToDXFUnits(Point3i(Point3d(turned.x + offset.x, turned.y, turned.z + offset.y)));
}

} // namespace cuttingdxf
