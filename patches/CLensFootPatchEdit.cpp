// Editing the lens foot patch's edges by their control points, and the editor's picks.
#include "patches/CLensFootPatch.h"

#include "geometry/GeomUtil.h"
#include "geometry/selectPoint.h"
#include "patches/detail/LensFootControls.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {

// Turns picks and clicks on the drawn lens into changes of its two editable curves. A flat point
// is first expressed against the edge's chord, luff point to leech point for the top and tack to
// clew for the bottom, and the curve receives those chord coordinates. GetSelectPoints supplies
// the curve number and control index by which UpdatePoint and DeletePoint address a point; any
// curve number but 0 means the bottom edge.
constexpr int kTopCurve = 0;

// x is the straight distance from start to p, which equals the length along the chord when p lies
// on it; y is the distance from p to the line. For a chord from (0, 0) to (100, 0), p = (30, 40)
// gives (50, 40). Neither is negative, so the side of the chord is not kept.
Point2d ChordCoordinates(const Point2d& start, const Point2d& end, const Point2d& p)
{
    const Point2d foot = GeomUtil::FindClosestPointOnLine(start, end, p);
    return Point2d((p - start).norm(), (p - foot).norm());
}

} // namespace

Point2d CLensFootPatch::GetTopCurvePoint(Point2d p) { return ChordCoordinates(GetLuffPoint(), GetLeechPoint(), p); }

Point2d CLensFootPatch::GetBottomCurvePoint(Point2d p)
{
    // Without a sail both ends stay at the origin and the chord has no length.
    Point2d tack(0.0, 0.0);
    Point2d clew(0.0, 0.0);
    if (m_sail != nullptr) {
        const Point3i t = m_sail->GetOrigin(MAST_MAX_BEND);
        const Point3i c = m_sail->GetClew();
        tack = Point2d(t.x, t.z);
        clew = Point2d(c.x, c.z);
    }
    return ChordCoordinates(tack, clew, p);
}

void CLensFootPatch::UpdatePoint(Point2d p, int curve, int index, bool heightOnly)
{
    const bool top = curve == kTopCurve;
    CEditableCurve& edited = top ? m_topCurve : m_bottomCurve;
    // Index 0, the curve's start, cannot be moved here; with 5 points, 1 to 4 pass.
    if (index < 1 || index >= edited.GetNumPoints())
        return;
    // The pick is a length along the chord shown: lay the curve on that chord first,
    // so a curve still holding its stored fractions is not mixed with lengths.
    int nCurves = 0;
    // Both counts and the returned points go unused; the call is made for its effect on the curve.
    int perCurve = 0;
    if (top)
        GetTopCurvePoints(nCurves, perCurve, false);
    else
        GetBottomCurvePoints(nCurves, perCurve, false);
    const Point2d q = top ? GetTopCurvePoint(p) : GetBottomCurvePoint(p);
    if (heightOnly)
        edited.UpdatePointY(index, q.y, false, false);
    else
        edited.UpdatePointX(index, q.x, false);
}

void CLensFootPatch::AddPoint(Point2d p, double maxDist)
{
    int nCurves = 0;
    int perCurve = 0;
    // The top edge is tried first and the loop ends at the first edge near enough, so a click
    // close to both adds one point, to the top.
    for (int curve : {kTopCurve, 1}) {
        const bool top = curve == kTopCurve;
        std::vector<Point2d> edge =
            top ? GetTopCurvePoints(nCurves, perCurve, false) : GetBottomCurvePoints(nCurves, perCurve, false);
        Point2d foot;
        if (!GeomUtil::FindClosestPointOnPolyLine(edge.data(), static_cast<int>(edge.size()), p, foot, false))
            continue;
        // A distance of exactly maxDist is already too far.
        if ((foot - p).norm() >= maxDist)
            continue;
        // The nearest point on the edge is added, not the click itself, so the new point starts on
        // the drawn line.
        if (top)
            m_topCurve.AddPoint(GetTopCurvePoint(foot));
        else
            m_bottomCurve.AddPoint(GetBottomCurvePoint(foot));
        return;
    }
}

void CLensFootPatch::DeletePoint(int curve, int index)
{
    CEditableCurve& edited = curve == kTopCurve ? m_topCurve : m_bottomCurve;
    // The curve's own rule would take an index outside the points as its last one.
    if (index < 0 || index >= edited.GetNumPoints())
        return;
    edited.DeletePoint(index);
}

std::vector<selectPoint> CLensFootPatch::GetSelectPoints(Point2i origin, double scale)
{
    const GlobalSettings* settings = GetGlobalSettings();
    // Without settings the picks are still returned, with a radius of 0.
    const int radius = settings != nullptr ? settings->GetSelectPointDisplayRadius() : 0;
    std::vector<selectPoint> out;
    int nCurves = 0;
    int perCurve = 0;
    for (int curve : {kTopCurve, 1}) {
        const std::vector<Point2d> edge = curve == kTopCurve ? GetTopCurvePoints(nCurves, perCurve, false)
                                                             : GetBottomCurvePoints(nCurves, perCurve, false);
        for (const lensfoot::ControlOnEdge& c : lensfoot::InnerControls(edge, nCurves, perCurve)) {
            out.emplace_back(UiUtils::AppToScreen(c.onCurve, origin, scale, false, 0.0), c.onCurve, radius, curve,
                             axis_type{1}, object_type{0}, c.index);
            out.emplace_back(UiUtils::AppToScreen(c.onChord, origin, scale, false, 0.0), c.onChord, radius, curve,
                             axis_type{0}, object_type{0}, c.index);
        }
    }
    return out;
}
