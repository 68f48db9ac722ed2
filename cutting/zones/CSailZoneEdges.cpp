// A zone's four edges on the sail surface and the curves its cuts are laid as: the
// root takes the sail's own edges, a sub-zone the pieces of its parent's edges between
// its cuts and the surface curves of the cuts that run across the parent.
#include "cutting/zones/CSailZone.h"

#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

// Cross cuts of a spinnaker's zones space their geodesic points evenly.
constexpr double kCrossCutFactor = 1.4;
constexpr double kSpinnakerCrossCutFactor = 1.0;
// Cuts between a parent's bottom and top edges.
constexpr double kVerticalCutFactor = 1.0;

// Dereferences sail unchecked, so callers test for null first. Both types share the cross-cut
// factor, whereas the surface angle in GetZoneCrossCutSurfaceAngle is for Asym alone.
bool IsSpinnakerType(const CBasicSail* sail)
{
    return sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym;
}

// Takes the new[] array that make gives over into a zone's edge.
template <class Make>
void Keep(std::vector<Point3i>& edge, Make make)
{
    int n = 0;
    // Owned from here on, so the array is freed even when make reports no points and the edge is
    // cleared.
    std::unique_ptr<Point3i[]> owned(make(n));
    if (owned && n > 0)
        edge.assign(owned.get(), owned.get() + n);
    else
        edge.clear();
}

// Returns a copy because Keep deletes the array it receives; handing it the vector's own storage
// would free that memory twice.
Point3i* Whole(std::vector<Point3i>& edge, int& n)
{
    n = static_cast<int>(edge.size());
    return newarray::CopyOrNull(edge, n);
}

// The part of the edge from fraction a to fraction b of its length.
Point3i* Piece(std::vector<Point3i>& edge, double length, double a, double b, int& n)
{
    n = 0;
    if (edge.empty())
        return nullptr;
    // Fractions become distances along the polyline: on an edge 2000 long, a = 0.25 and b = 0.75
    // cut out the stretch from 500 to 1500.
    return GeomUtil::GetPointsFromPolyLine(edge.data(), static_cast<int>(edge.size()), a * length, b * length, n);
}

// The point at fraction t of a non-empty edge's length.
Point3i At(std::vector<Point3i>& edge, double length, double t)
{
    return GeomUtil::PointOnPolyLine(edge.data(), static_cast<int>(edge.size()), t * length);
}

// Lends the vector's own storage, so the caller must not delete it, and the pointer goes stale
// when the zone next rebuilds its edges. The overloads that take cuts return arrays which the
// caller must delete[].
Point3i* EdgeOf(std::vector<Point3i>& edge, int& n)
{
    n = static_cast<int>(edge.size());
    return edge.empty() ? nullptr : edge.data();
}

} // namespace

Point3i* CSailZone::GetBottomEdge(int& n)
{
    UpdateBoundary();
    return EdgeOf(m_bottomEdge, n);
}

Point3i* CSailZone::GetTopEdge(int& n)
{
    UpdateBoundary();
    return EdgeOf(m_topEdge, n);
}

Point3i* CSailZone::GetLeftEdge(int& n)
{
    UpdateBoundary();
    return EdgeOf(m_leftEdge, n);
}

Point3i* CSailZone::GetRightEdge(int& n)
{
    UpdateBoundary();
    return EdgeOf(m_rightEdge, n);
}

// Rebuilds the four edges on demand. A sub-zone asks its parent for them, and the parent first
// brings its own up to date through ReadyToLaySubZoneEdge, so the work runs from the highest stale
// ancestor down. A zone that is not dirty returns without looking at its parent; whoever changes a
// parent's edges must therefore mark the sub-zones dirty too.
void CSailZone::UpdateBoundary()
{
    if (!m_boundaryDirty)
        return;
    convertOldCuts();
    m_topEdge.clear();
    m_bottomEdge.clear();
    m_leftEdge.clear();
    m_rightEdge.clear();
    if (m_root) {
        // A root without a sail ends with empty edges and zero lengths, yet is still marked up to
        // date. Giving it a sail later has no effect on the edges until the dirty flag is set
        // again.
        if (m_sail != nullptr) {
            CBasicSail* sail = m_sail;
            SailSurface& surface = sail->GetSurface(0.0);
            Keep(m_topEdge, [&](int& n) {
                return sail->HasHighSections() ? surface.GetHeadCurvePoints(sail, n) : surface.GetTopEdgePoints(sail, n);
            });
            Keep(m_bottomEdge, [&](int& n) { return sail->GetFootPoints(n); });
            Keep(m_leftEdge, [&](int& n) { return sail->GetLuffPoints(n); });
            Keep(m_rightEdge, [&](int& n) { return sail->GetLeechPoints(n); });
        }
    } else if (m_parent != nullptr) {
        // Assigned, not copy-constructed: the copies keep every curve form.
        CSailCut cuts[2];
        cuts[0] = m_bottomCut;
        cuts[1] = m_topCut;
        // Decides how the two cuts are read. In a horizontal zone they are its bottom and top
        // edges; in a vertical one the bottom cut is its left side and the top cut its right side.
        const bool horizontal = GetIsHorizontalZone();
        CSailZone* parent = m_parent;
        // A cut between the root's sub-zones may be reshaped; the plain curve serves
        // where it cannot be.
        Keep(m_bottomEdge, [&](int& n) {
            Point3i* flat = horizontal && parent->GetHasBottomEdgeWithFlatteningAdjustment(this)
                                ? parent->GetBottomEdgeWithFlattenedZone(this, cuts[0], n)
                                : nullptr;
            return flat != nullptr ? flat : parent->GetBottomEdge(&cuts, n, horizontal);
        });
        Keep(m_topEdge, [&](int& n) {
            Point3i* flat = horizontal && parent->GetHasTopEdgeWithFlatteningAdjustment(this)
                                ? parent->GetTopEdgeWithFlattenedZone(this, cuts[1], n)
                                : nullptr;
            return flat != nullptr ? flat : parent->GetTopEdge(&cuts, n, horizontal);
        });
        Keep(m_leftEdge, [&](int& n) { return parent->GetLeftEdge(&cuts, n, horizontal); });
        Keep(m_rightEdge, [&](int& n) { return parent->GetRightEdge(&cuts, n, horizontal); });
        // The corners are shared exactly.
        if (!m_leftEdge.empty()) {
            // Side edges run from bottom to top, and the bottom and top edges from left to right.
            // The side's end point overwrites the cross edge's, so small differences between
            // separately laid curves leave no gap at a corner. This has to wait until all four
            // edges are in place.
            if (!m_topEdge.empty())
                m_topEdge.front() = m_leftEdge.back();
            if (!m_bottomEdge.empty())
                m_bottomEdge.front() = m_leftEdge.front();
        }
        if (!m_rightEdge.empty()) {
            if (!m_topEdge.empty())
                m_topEdge.back() = m_rightEdge.back();
            if (!m_bottomEdge.empty())
                m_bottomEdge.back() = m_rightEdge.front();
        }
    }
    const auto length = [](std::vector<Point3i>& e) {
        return e.empty() ? 0.0 : GeomUtil::SumLength(e.data(), static_cast<int>(e.size()));
    };
    // Measured after the corners are moved, because Piece and At turn the sub-zones' cut fractions
    // into distances with these lengths.
    m_leftLength = length(m_leftEdge);
    m_rightLength = length(m_rightEdge);
    m_topLength = length(m_topEdge);
    m_bottomLength = length(m_bottomEdge);
    m_boundaryDirty = false;
}

double CSailZone::GeodesicFactor() const
{
    return m_sail != nullptr && IsSpinnakerType(m_sail) ? kSpinnakerCrossCutFactor : kCrossCutFactor;
}

// Needs a sail. With a split clew that has no section of its own, heights below the clew are taken
// from the clew corner curve instead of the leech curve.
Point3i CSailZone::LeechCurvePointAt(double r)
{
    const int z = m_sail->GetSimpleLeechZAtPos(r);
    if (m_sail->GetSplitClewEnabled() && !m_sail->GetSplitClewSectionEnabled() && z < m_sail->GetClewSurface().z)
        return m_sail->GetClewCornerCurvePointAtZ(z);
    return m_sail->GetLeechBCurve().GetPointAtZ(z);
}

// From 1.0 upward the height comes from the head's aft corner and not from the position lookup.
// Needs a sail.
Point3i CSailZone::LeechSurfacePointAt(double r)
{
    const int z = r >= 1.0 ? m_sail->GetHeadAftSurface().z : m_sail->GetSimpleLeechZAtPos(r);
    return m_sail->GetLeechAtZ(z, true);
}

// Gives 0 for sails other than Asym. A top cut lying on the head is replaced by the bottom cut:
// with top 1.0/1.0 and bottom 0.4/0.5, a request for the top edge measures the angle between the
// luff point for 0.4/0.5 and the leech point at 0.5.
double CSailZone::GetZoneCrossCutSurfaceAngle(CSailCut (*cuts)[2], bool bottom)
{
    if (m_sail == nullptr || m_sail->GetSailType() != CBasicSail::Asym)
        return 0.0;
    CSailCut& top = (*cuts)[1];
    const bool topAtHead = top.GetLeft() == 1.0 && top.GetRight() == 1.0;
    const CSailCut& cut = bottom || topAtHead ? (*cuts)[0] : top;
    const double l = cut.GetLeft();
    const double r = cut.GetRight();
    const Point3i start = m_sail->GetLuffSurface(l, r);
    const Point3i end = r >= 1.0 ? m_sail->GetLeechAtZ(m_sail->GetHeadAftSurface().z, true) : LeechCurvePointAt(r);
    return m_contents.GetSurfaceAlphaForCrossCut(this, start, end);
}

// The angle is worked out by the parent from this zone's two cuts, with the bottom cut chosen. A
// zone without a parent gets 0.
double CSailZone::GetZoneCrossCutSurfaceAngle()
{
    if (m_parent == nullptr)
        return 0.0;
    CSailCut cuts[2];
    cuts[0] = m_bottomCut;
    cuts[1] = m_topCut;
    return m_parent->GetZoneCrossCutSurfaceAngle(&cuts, true);
}

// Lays one cut between two points on the surface for the given angle. The caller owns the returned
// array and must delete[] it; null comes with n set to 0. The order of the tests matters: a cut
// that answers to several forms is laid by the first that matches, and one with none becomes a
// geodesic.
Point3i* CSailZone::ComputeSurfaceCurve(int& n, CSailCut& cut, Point3i start, Point3i end, double factor, bool aft,
                                        double angle)
{
    if (m_sail == nullptr) {
        n = 0;
        return nullptr;
    }
    SailSurface& surface = m_sail->GetSurface(angle);
    Point3i* curve = nullptr;
    if (cut.IsUserCustomCurved()) {
        CEditableCurve scaled(cut.GetCustomCurve());
        // The curve is sized by the straight distance between the two ends, on a local copy that
        // serves this one call.
        scaled.Scale((Point3d(start) - Point3d(end)).norm(), true);
        curve = surface.ComputeSurfaceCurve(start, end, scaled, n, factor, aft);
    } else if (cut.IsUserCurved()) {
        curve = surface.ComputeSurfaceCurve(start, end, cut.GetPosition(), cut.GetDepth(), n, factor, aft);
    } else if (cut.IsBezierCurved()) {
        curve = surface.ComputeSurfaceCurve(start, end, cut.GetT1(), cut.GetT2(), cut.GetBezierMidPoint(),
                                            cut.GetBezierMidHandleLength(), n, factor, false);
    } else if (cut.GetUsesDepthFunction()) {
        curve = surface.ComputeSurfaceCurveDepthFunction(start, end, cut.GetDepthFunction(), n, factor, false);
    } else {
        curve = surface.ComputeGeodesic(start, end, n, factor);
    }
    // An engine that found no path may still hand back an empty array.
    if (curve == nullptr || n <= 0) {
        delete[] curve;
        n = 0;
        return nullptr;
    }
    // Whatever way the surface laid it, the curve runs from start to end.
    if ((Point3d(curve[0]) - Point3d(start)).norm() > (Point3d(curve[0]) - Point3d(end)).norm())
        GeomUtil::Reverse(curve, n);
    return curve;
}

// Expects ReadyToLaySubZoneEdge to have run, since it uses m_sail and the side edges unchecked or
// as they stand. The root finds the ends on the sail's luff and leech; a deeper zone measures
// along its own sides, so left = 0.25 on a side 4000 long starts 1000 up from the bottom.
Point3i* CSailZone::CrossEdge(CSailCut& cut, int& n, bool bottomOfZone, CSailCut (*cuts)[2])
{
    const double l = cut.GetLeft();
    const double r = cut.GetRight();
    if (m_root) {
        const Point3i start = m_sail->GetLuffSurface(l, r);
        const Point3i end = LeechSurfacePointAt(r);
        return ComputeSurfaceCurve(n, cut, start, end, GeodesicFactor(), false,
                                   GetZoneCrossCutSurfaceAngle(cuts, bottomOfZone));
    }
    // A cut across a zone needs both of the zone's sides to end on.
    if (m_leftEdge.empty() || m_rightEdge.empty()) {
        n = 0;
        return nullptr;
    }
    const Point3i start = At(m_leftEdge, m_leftLength, l);
    const Point3i end = At(m_rightEdge, m_rightLength, r);
    return ComputeSurfaceCurve(n, cut, start, end, GeodesicFactor(), false, 0.0);
}

Point3i* CSailZone::VerticalCutEdge(CSailCut& cut, int& n)
{
    if (m_bottomEdge.empty() || m_topEdge.empty()) {
        n = 0;
        return nullptr;
    }
    Point3i start = At(m_bottomEdge, m_bottomLength, cut.GetBottom());
    Point3i end = At(m_topEdge, m_topLength, cut.GetTop());
    // The end points are adjusted on the surface for angle 0.0, the same one ComputeSurfaceCurve
    // is told to use below.
    SailSurface& surface = m_sail->GetSurface(0.0);
    surface.GetOffset(start);
    surface.GetOffset(end);
    const bool aft = (cut.IsUserCurved() || cut.IsBezierCurved()) && start.x > end.x;
    return ComputeSurfaceCurve(n, cut, start, end, kVerticalCutFactor, aft, 0.0);
}

// Zeroing n first lets the edge methods return null early with a correct count. The boundary must
// be current before they read this zone's edges and lengths.
bool CSailZone::ReadyToLaySubZoneEdge(int& n)
{
    n = 0;
    UpdateBoundary();
    return m_sail != nullptr;
}

// Here this zone is the parent and the cuts belong to the sub-zone. A vertical sub-zone takes a
// stretch of the bottom edge: cuts with bottom fractions 0.0 and 0.5 give its first half. The test
// for a cut on the bottom is exact, so 0.001 already lays a new curve.
Point3i* CSailZone::GetBottomEdge(CSailCut (*cuts)[2], int& n, bool horizontal)
{
    if (!ReadyToLaySubZoneEdge(n))
        return nullptr;
    CSailCut& bottom = (*cuts)[0];
    if (!horizontal)
        return Piece(m_bottomEdge, m_bottomLength, bottom.GetBottom(), (*cuts)[1].GetBottom(), n);
    if (bottom.GetLeft() == 0.0 && bottom.GetRight() == 0.0)
        return m_root ? m_sail->GetFootPoints(n) : Whole(m_bottomEdge, n);
    return CrossEdge(bottom, n, true, cuts);
}

Point3i* CSailZone::GetTopEdge(CSailCut (*cuts)[2], int& n, bool horizontal)
{
    if (!ReadyToLaySubZoneEdge(n))
        return nullptr;
    CSailCut& top = (*cuts)[1];
    if (!horizontal)
        return Piece(m_topEdge, m_topLength, (*cuts)[0].GetTop(), top.GetTop(), n);
    if (top.GetLeft() == 1.0 && top.GetRight() == 1.0)
        return m_root ? m_sail->GetHeadPoints(n) : Whole(m_topEdge, n);
    return CrossEdge(top, n, false, cuts);
}

// For a vertical sub-zone the bottom cut is the left side: at top 0 and bottom 0 it is the
// parent's whole left edge, otherwise a curve laid from bottom edge to top edge. A horizontal one
// takes the stretch between its cuts' left ends, which the root finds by height on the luff.
Point3i* CSailZone::GetLeftEdge(CSailCut (*cuts)[2], int& n, bool horizontal)
{
    if (!ReadyToLaySubZoneEdge(n))
        return nullptr;
    CSailCut& bottom = (*cuts)[0];
    CSailCut& top = (*cuts)[1];
    if (!horizontal) {
        if (bottom.GetTop() == 0.0 && bottom.GetBottom() == 0.0)
            return Whole(m_leftEdge, n);
        return VerticalCutEdge(bottom, n);
    }
    if (m_root) {
        const int z0 = m_sail->GetLuffSurface(bottom.GetLeft(), bottom.GetRight()).z;
        const int z1 = m_sail->GetLuffSurface(top.GetLeft(), top.GetRight()).z;
        return m_sail->GetLuffPoints(z0, z1, n);
    }
    return Piece(m_leftEdge, m_leftLength, bottom.GetLeft(), top.GetLeft(), n);
}

Point3i* CSailZone::GetRightEdge(CSailCut (*cuts)[2], int& n, bool horizontal)
{
    if (!ReadyToLaySubZoneEdge(n))
        return nullptr;
    CSailCut& bottom = (*cuts)[0];
    CSailCut& top = (*cuts)[1];
    if (!horizontal) {
        if (top.GetTop() == 1.0 && top.GetBottom() == 1.0)
            return Whole(m_rightEdge, n);
        return VerticalCutEdge(top, n);
    }
    if (m_root) {
        const double r0 = bottom.GetRight();
        const double r1 = top.GetRight();
        // Both cuts meet the leech at the same position, so the sub-zone has no right side there.
        // n is still 0 from ReadyToLaySubZoneEdge, and Keep stores an empty edge.
        if (r0 == r1)
            return nullptr;
        const int z0 = m_sail->GetSimpleLeechZAtPos(r0);
        const int z1 = r1 == 1.0 ? m_sail->GetHeadAftSurface().z : m_sail->GetSimpleLeechZAtPos(r1);
        return m_sail->GetLeechPoints(z0, z1, n);
    }
    return Piece(m_rightEdge, m_rightLength, bottom.GetRight(), top.GetRight(), n);
}

// Lays a cut straight from luff to leech whichever zone is asked, without using this zone's edges.
// It ends on LeechCurvePointAt, whereas CrossEdge ends a root cut on LeechSurfacePointAt.
Point3i* CSailZone::ComputeSurfaceCurve(int& n, CSailCut& cut, bool)
{
    if (m_sail == nullptr) {
        n = 0;
        return nullptr;
    }
    const Point3i start = m_sail->GetLuffSurface(cut.GetLeft(), cut.GetRight());
    const Point3i end = LeechCurvePointAt(cut.GetRight());
    return ComputeSurfaceCurve(n, cut, start, end, GeodesicFactor(), false, 0.0);
}

// Tests in side view, on x and z, so y plays no part. A missing edge leaves the outline open, and
// the answer is then false.
bool CSailZone::PointInsideZone(Point3i p)
{
    UpdateBoundary();
    const std::vector<Point3i>* edges[] = {&m_bottomEdge, &m_rightEdge, &m_topEdge, &m_leftEdge};
    for (const std::vector<Point3i>* edge : edges)
        if (edge->empty())
            return false;
    const auto side = [](const Point3i& q) { return Point2d(q.x, q.z); };
    // A point beyond the bottom-left corner, away from the zone.
    const Point2d from = side(p);
    // Mirrors the bottom edge's last point through its first: a bottom from (0, 0) to (100, 0)
    // puts far at (-100, 0).
    const Point2d far = side(m_bottomEdge.front()) * 2.0 - side(m_bottomEdge.back());
    int crossings = 0;
    for (const std::vector<Point3i>* edge : edges) {
        for (size_t i = 1; i < edge->size(); ++i) {
            Point2d at;
            if (GeomUtil::LineLineIntersect(from, far, side((*edge)[i - 1]), side((*edge)[i]), at) != 0)
                ++crossings;
        }
    }
    return crossings == 1;
}

namespace {

bool AtZero(const CSailCut& cut)
{
    return cut.GetLeft() == 0.0 && cut.GetRight() == 0.0;
}

} // namespace

// A vertical zone's top and bottom are pieces of its parent's, so the search climbs to the nearest
// horizontal zone and asks its cut. For one half of a split band, the band's cut decides. A
// flattened edge met on the way counts as curved, and reaching the root gives false.
bool CSailZone::CrossEdgeCurved(bool top)
{
    for (CSailZone* zone = this; zone != nullptr && !zone->m_root; zone = zone->m_parent) {
        CSailZone* parent = zone->m_parent;
        if (parent != nullptr && (top ? parent->GetHasTopEdgeWithFlatteningAdjustment(zone)
                                      : parent->GetHasBottomEdgeWithFlatteningAdjustment(zone)))
            return true;
        if (zone->GetIsHorizontalZone())
            return IsCurvedCut(top ? zone->m_topCut : zone->m_bottomCut);
    }
    return false;
}

bool CSailZone::GetTopCurved()
{
    return CrossEdgeCurved(true);
}

bool CSailZone::GetBottomCurved()
{
    return CrossEdgeCurved(false);
}

// Climbs until a zone's top cut has left and right both 0, then lets that cut decide, because
// GetRightEdge lays a vertical zone's right side from its top cut.
bool CSailZone::GetRightCurved()
{
    for (CSailZone* zone = this; zone != nullptr && !zone->m_root; zone = zone->m_parent)
        if (AtZero(zone->m_topCut))
            return IsCurvedCut(zone->m_topCut);
    return false;
}

// The counterpart for the left side answers from the bottom cut, which GetLeftEdge uses for a
// vertical zone. The root itself is not examined and gives false.
bool CSailZone::GetLeftCurved()
{
    // A vertical zone known by its bottom cut's left and its top cut's right.
    for (CSailZone* zone = this; zone != nullptr && !zone->m_root; zone = zone->m_parent)
        if (zone->m_bottomCut.GetLeft() == 0.0 && zone->m_topCut.GetRight() == 0.0)
            return IsCurvedCut(zone->m_bottomCut);
    return false;
}
