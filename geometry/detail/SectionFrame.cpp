// The chord frame of the section smoothing.
#include "geometry/detail/SectionFrame.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>

namespace sectionframe {

namespace {

// The angle between a tangent and the chord. The cosine is held to -1 as well as to 1:
// a tangent pointing straight back along the chord can round just past -1, and the
// angle is then a straight one, not undefined.
double AngleToChord(const Point3d& tangent, const Chord& chord)
{
    return std::acos(std::max(-1.0, tangent.scalar_prod_angle(chord.vector)));
}

} // namespace

Chord MakeChord(const std::vector<Point3d>& pts)
{
    Chord chord;
    if (pts.size() < 2)
        return chord;
    chord.start = pts.front();
    chord.end = pts.back();
    chord.vector = chord.end - chord.start;
    chord.length = chord.vector.norm();
    // Coincident ends skip the division, so a closed or single-place row keeps the default unit
    // instead of a not-a-number direction.
    if (chord.length > 0.0)
        chord.unit = chord.vector / chord.length;
    return chord;
}

Point3d Foot(const Chord& chord, const Point3d& p, double& t)
{
    return GeomUtil::FindClosestPointOnLine(chord.start, chord.end, p, t);
}

Point3d Foot(const Chord& chord, const Point3d& p)
{
    double t = 0.0;
    return Foot(chord, p, t);
}

double EntryAngle(const Point3d& tangent, const Chord& chord)
{
    return AngleToChord(tangent, chord) * kDegreesPerRadian;
}

// The tangent points back into the section, so its angle to the chord is near a straight one; the
// supplement is taken and negated. A back tangent at 170 degrees to the chord gives -(180 - 170) =
// -10.
double ExitAngle(const Point3d& backTangent, const Chord& chord)
{
    return (modelunits::kPi - AngleToChord(backTangent, chord)) * -kDegreesPerRadian;
}

// Needs a chord longer than 0, as both values divide by its length. With a chord of 200, a foot 80
// from the start and p 20 off it, camber is 10 and draft 40.
void CamberDraftOf(const Chord& chord, const Point3d& p, double& camber, double& draft)
{
    const Point3d foot = Foot(chord, p);
    camber = (p - foot).norm() / chord.length * 100.0;
    draft = (foot - chord.start).norm() / chord.length * 100.0;
}

// Only b.x is scaled by the chord length; b.z is multiplied by depthScale alone, which must
// therefore carry any change of unit. b.y is ignored.
Point3d Place(const Chord& chord, const Point3d& u, const Point3d& b, double depthScale)
{
    return chord.start + chord.unit * (b.x * chord.length) + u * (b.z * depthScale);
}

// Overwrites the control points, so the curve must still be in the chord frame: a second call
// would scale it again.
void Place(BezierCurveD& curve, const Chord& chord, const Point3d& u, double depthScale)
{
    for (int i = 0; i < 4; ++i)
        curve.SetControlPoint(i, Place(chord, u, curve.GetControlPoint(i), depthScale));
}

std::vector<Point3d> ChordFrameRow(const Chord& chord, const std::vector<Point3d>& pts, Point3d& u)
{
    std::vector<Point3d> row;
    row.reserve(pts.size());
    row.emplace_back(0.0, 0.0, 0.0);
    double deepest = 0.0;
    u = Point3d(0.0, 1.0, 0.0);
    for (std::size_t k = 1; k + 1 < pts.size(); ++k) {
        double t = 0.0;
        // The foot stays on the segment while t does not: a point beyond the chord's end gets t
        // above 1 and its distance to the end point as depth.
        const Point3d foot = Foot(chord, pts[k], t);
        const Point3d off = pts[k] - foot;
        const double depth = off.norm();
        row.emplace_back(t, 0.0, depth);
        // The strict comparison keeps the first of equally deep points and never divides by a
        // depth of 0.
        if (depth > deepest) {
            deepest = depth;
            u = off / depth;
        }
    }
    row.emplace_back(1.0, 0.0, 0.0);
    return row;
}

} // namespace sectionframe
