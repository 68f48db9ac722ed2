// Seams set square in the seam editor: an end moved in a mitre zone takes its other end
// where the line square to the foot, the leech or a gaff topsail's mitre meets the
// zone's boundary.
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <cmath>
#include <vector>

namespace {

// The first crossing, in the polyline's order, of the polyline with the segment p-q seen
// from the side (x, z), as a percentage of the polyline's length from its first point.
bool CrossingPercent(std::vector<Point3i>& edge, const Point3i& p, const Point3i& q, double& percent)
{
    const int n = static_cast<int>(edge.size());
    // Two points are the least that make a segment; on every false return percent keeps the value
    // the caller gave it.
    if (n < 2)
        return false;
    const double total = GeomUtil::SumLength(edge.data(), n);
    // An edge whose points all coincide has no length to take a share of, and the division by
    // total below needs one.
    if (total == 0.0)
        return false;
    // Only x and z enter the crossing test, so the line and the edge may lie apart in y and still
    // cross.
    const double rx = static_cast<double>(q.x) - p.x;
    const double rz = static_cast<double>(q.z) - p.z;
    double walked = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const Point3i& a = edge[static_cast<size_t>(i)];
        const Point3i& b = edge[static_cast<size_t>(i + 1)];
        const double sx = static_cast<double>(b.x) - a.x;
        const double sz = static_cast<double>(b.z) - a.z;
        const double segment = (b - a).norm();
        const double denom = rx * sz - rz * sx;
        // A zero here means the segment is parallel to p-q or has no extent in this view. When p
        // and q coincide it is zero for each segment, so no crossing is found.
        if (denom != 0.0) {
            const double ax = static_cast<double>(a.x) - p.x;
            const double az = static_cast<double>(a.z) - p.z;
            const double t = (ax * sz - az * sx) / denom; // along p-q
            const double u = (ax * rz - az * rx) / denom; // along a-b
            // Both ends count on both lines. A crossing at a vertex is taken by the earlier
            // segment at u = 1, which gives the same percentage as u = 0 on the next.
            if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) {
                // With 300 walked, a segment of 200, u = 0.25 and a total of 1000, this gives (300
                // + 50) / 1000 * 100 = 35.
                percent = (walked + u * segment) / total * 100.0;
                return true;
            }
        }
        walked += segment;
    }
    return false;
}

Point3i At(std::vector<Point3i>& edge, double percent)
{
    return GeomUtil::PointOnPolyLinePercentage(edge.data(), static_cast<int>(edge.size()), percent);
}

// The edge's chord turned a quarter about the vertical axis of the side view.
Point3i Square(std::vector<Point3i>& edge, double angle) { return (edge.back() - edge.front()).rotateY(angle); }

} // namespace

// In each pair x is a percentage along the top (topLeft) or bottom (bottomRight), and y one along
// the luff or leech; 0 stands for an end not on that edge. Without a crossing both pairs stay as
// passed.
void CSailZoneContents::get_foot_orthog(Point2d& topLeft, Point2d& bottomRight, bool fromBottom)
{
    if (m_bottom.empty())
        return;
    // Square reads the first and last points, hence the empty test before it. The turned vector
    // keeps the chord's length, so the search reaches no further from p than that.
    const Point3i f = Square(m_bottom, modelunits::kHalfPi);
    double position = 0.0;
    if (fromBottom) {
        if (bottomRight.x == 0.0)
            return;
        const Point3i p = At(m_bottom, bottomRight.x);
        // The top is tried before the luff, and the pair is replaced whole so that the end lies on
        // one edge only.
        if (CrossingPercent(m_top, p, p - f, position))
            topLeft = Point2d(position, 0.0);
        else if (CrossingPercent(m_luffSide, p, p - f, position))
            topLeft = Point2d(0.0, position);
    } else {
        if (topLeft.x == 0.0)
            return;
        const Point3i p = At(m_top, topLeft.x);
        // The sign is the reverse of the other branch: +f leads from the top to the bottom, -f
        // back up.
        if (CrossingPercent(m_bottom, p, p + f, position))
            bottomRight = Point2d(position, 0.0);
    }
}

// With toLeech the line starts on the luff or the bottom and runs to the leech; otherwise it
// starts on the leech and looks for the bottom, then the luff.
void CSailZoneContents::get_leech_orthog(Point2d& topLeft, Point2d& bottomRight, bool toLeech)
{
    if (m_leechSide.empty())
        return;
    const Point3i g = Square(m_leechSide, -modelunits::kHalfPi);
    double position = 0.0;
    if (toLeech) {
        if (bottomRight.x == 0.0) {
            if (topLeft.y == 0.0)
                return;
            const Point3i p = At(m_luffSide, topLeft.y);
            if (CrossingPercent(m_leechSide, p, p - g, position))
                bottomRight = Point2d(0.0, position);
        } else {
            const Point3i p = At(m_bottom, bottomRight.x);
            if (CrossingPercent(m_leechSide, p, p - g, position)) {
                // This seam cuts the corner between bottom and leech, so bottomRight carries both
                // its ends and topLeft is cleared.
                bottomRight = Point2d(bottomRight.x, position);
                topLeft = Point2d(0.0, 0.0);
            }
        }
    } else {
        if (bottomRight.y == 0.0)
            return;
        const Point3i p = At(m_leechSide, bottomRight.y);
        if (CrossingPercent(m_bottom, p, p + g, position)) {
            bottomRight = Point2d(position, bottomRight.y);
            topLeft = Point2d(0.0, 0.0);
        } else if (CrossingPercent(m_luffSide, p, p + g, position)) {
            topLeft = Point2d(0.0, position);
            // The seam now runs from luff to leech, so a bottom position left from before must go.
            bottomRight.x = 0.0;
        }
    }
}

void CSailZoneContents::get_topsail_mitre_edit_top(Point2d& topLeft, Point2d& bottomRight)
{
    if (m_luffSide.empty() || m_top.empty() || m_bottom.empty())
        return;
    const Point3i p = At(m_top, topLeft.x);
    double position = 0.0;
    // A zone on the foot is squared to its leech even if it is also on the head; the head branch
    // is then reached only when the leech side is empty.
    if (m_onFoot && !m_leechSide.empty()) {
        const Point3i r = Square(m_leechSide, modelunits::kHalfPi);
        if (CrossingPercent(m_leechSide, p, p + r, position))
            bottomRight.y = position;
    } else if (m_onHead) {
        const Point3i t = Square(m_top, modelunits::kHalfPi);
        if (plane_intersect_edge(p, p + t, 3, position)) {
            bottomRight.x = position;
            topLeft.y = 0.0;
        } else if (CrossingPercent(m_luffSide, p, p + t, position)) {
            // Here topLeft holds both ends, x on the top and y on the luff.
            topLeft.y = position;
            bottomRight.x = 0.0;
        }
    }
}

void CSailZoneContents::get_topsail_mitre_edit_bot(Point2d& topLeft, Point2d& bottomRight)
{
    if (m_luffSide.empty() || m_top.empty() || m_bottom.empty() || !m_onHead)
        return;
    const Point3i p = At(m_bottom, bottomRight.x);
    // The quarter turn is opposite to the one used from the top end, so the line runs from the
    // bottom up to the top.
    const Point3i t = Square(m_top, -modelunits::kHalfPi);
    double position = 0.0;
    if (plane_intersect_edge(p, p + t, 2, position))
        topLeft.x = position;
}

// Edges 2 to 5 match the locations SnapEnd uses; 0 and 1 name the luff and leech sides again.
// Another number gives false and leaves out alone.
bool CSailZoneContents::plane_intersect_edge(Point3i a, Point3i b, int edge, double& out)
{
    switch (edge) {
    case 1:
    case 5:
        return CrossingPercent(m_leechSide, a, b, out);
    case 2:
        return CrossingPercent(m_top, a, b, out);
    case 3:
        return CrossingPercent(m_bottom, a, b, out);
    case 0:
    case 4:
        return CrossingPercent(m_luffSide, a, b, out);
    default:
        return false;
    }
}

// The moved end stays at topLeft.y; only the far end is written, on the leech for a foot zone or
// on the top for a head zone.
void CSailZoneContents::get_topsail_mitre_edit_luff(Point2d& topLeft, Point2d& bottomRight)
{
    if (m_luffSide.empty() || m_top.empty())
        return;
    const Point3i p = At(m_luffSide, topLeft.y);
    double position = 0.0;
    if (m_onFoot && !m_leechSide.empty()) {
        const Point3i r = Square(m_leechSide, modelunits::kHalfPi);
        if (CrossingPercent(m_leechSide, p, p + r, position))
            bottomRight.y = position;
    } else if (m_onHead) {
        const Point3i t = Square(m_top, -modelunits::kHalfPi);
        if (plane_intersect_edge(p, p + t, 2, position))
            topLeft.x = position;
    }
}

void CSailZoneContents::get_topsail_mitre_edit_leech(Point2d& topLeft, Point2d& bottomRight)
{
    if (m_luffSide.empty() || m_top.empty() || m_leechSide.empty() || !m_onFoot)
        return;
    const Point3i p = At(m_leechSide, bottomRight.y);
    const Point3i r = Square(m_leechSide, -modelunits::kHalfPi);
    double position = 0.0;
    // Top first, then luff: whichever is met sets its own coordinate and zeroes the other, while
    // bottomRight, the moved end, is only read.
    if (plane_intersect_edge(p, p + r, 2, position))
        topLeft = Point2d(position, 0.0);
    else if (CrossingPercent(m_luffSide, p, p + r, position))
        topLeft = Point2d(0.0, position);
}
