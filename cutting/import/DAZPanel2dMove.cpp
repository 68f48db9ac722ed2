// Rigid moves of an imported panel's 3D edges: translation, turns about a corner,
// twists of the top and bottom edges, and the joins onto the panel below.
#include "cutting/import/DAZPanel2d.h"

#include "geometry/GeomUtil.h"

#include <algorithm>
#include <cmath>

// Moves a panel's 3D edges, either all four together or one edge's points at a time, so that
// panels can be laid against each other. Whole-panel shifts and turns go through ForEach3dPoint,
// which visits each edge's own points, so a corner stored in two edges moves in both. Twists and
// merges change single edges, and MakeLeechLuffEdgesConsistent can then refit the leech to the
// moved corners. The joins take the bottom edge from left to right and the top edge from right to
// left.
template <class F>
void DAZPanel2d::ForEach3dPoint(F&& f)
{
    for (polyLine3d* e : {&m_top3d, &m_bottom3d, &m_luff3d, &m_leech3d})
        for (Point3d& p : e->points)
            f(p);
}

void DAZPanel2d::translatePanel(Point3d d)
{
    ForEach3dPoint([&](Point3d& p) { p = p + d; });
}

void DAZPanel2d::rotatePanelAbout(double a, Point3d c)
{
    // c comes by value, so the centre stays put while the panel's own corner is overwritten. y is
    // kept, and a positive angle carries +z towards +x: at 90 degrees the offset (0, 0, 1) becomes
    // (1, 0, 0).
    const double ca = std::cos(a), sa = std::sin(a);
    ForEach3dPoint([&](Point3d& p) {
        const Point3d d = p - c;
        p = Point3d(c.x + d.x * ca + d.z * sa, p.y, c.z - d.x * sa + d.z * ca);
    });
}

void DAZPanel2d::rotatePanelXAbout(double a, Point3d c)
{
    const double ca = std::cos(a), sa = std::sin(a);
    ForEach3dPoint([&](Point3d& p) {
        const Point3d d = p - c;
        p = Point3d(p.x, c.y + d.y * ca - d.z * sa, c.z + d.y * sa + d.z * ca);
    });
}

void DAZPanel2d::rotatePanelAboutBottomLeft(double a) { rotatePanelAbout(a, BottomLeft()); }

void DAZPanel2d::rotatePanelAboutTopLeft(double a) { rotatePanelAbout(a, TopLeft()); }

void DAZPanel2d::rotatePanelAboutTopRight(double a) { rotatePanelAbout(a, TopRight()); }

void DAZPanel2d::rotatePanelAboutBottomRight(double a) { rotatePanelAbout(a, BottomRight()); }

void DAZPanel2d::LineUpBottomEdgeWithXAxis()
{
    // The shift does not change the heading, so h may be taken first; the turn then has the corner
    // at the origin as its centre.
    const double h = HeadingXZ(BottomRight() - BottomLeft());
    translatePanel(-BottomLeft());
    rotatePanelAboutBottomLeft(h);
}

namespace {

// Turns the edge's points in the x-y plane about c by phi.
void TwistXY(std::vector<Point3d>& pts, const Point3d& c, double phi)
{
    const double cp = std::cos(phi), sp = std::sin(phi);
    for (Point3d& p : pts) {
        const Point3d d = p - c;
        p = Point3d(c.x + d.x * cp - d.y * sp, c.y + d.x * sp + d.y * cp, p.z);
    }
}

} // namespace

void DAZPanel2d::TwistPanelTopEdge(double twist)
{
    if (m_top3d.points.empty())
        return;
    // twist is the total angle, not a step: after 0.1, a call with 0.3 turns the edge by a further
    // 0.2, and repeating a value moves nothing.
    TwistXY(m_top3d.points, TopLeft(), twist - m_topTwist);
    m_topTwist = twist;
}

void DAZPanel2d::TwistPanelBottomEdge(double twist)
{
    if (m_bottom3d.points.empty())
        return;
    TwistXY(m_bottom3d.points, BottomLeft(), twist - m_bottomTwist);
    m_bottomTwist = twist;
}

void DAZPanel2d::PutTopEdgePointsOnStraighLineAtGivenDepthValues(double* depths, int n)
{
    std::vector<Point3d>& top = m_top3d.points;
    const int count = static_cast<int>(top.size());
    if (depths == nullptr || count < 1 || n < count)
        return;
    for (int i = 0; i < count; ++i) {
        const Point3d q = GeomUtil::FindClosestPointOnLine(top.front(), top.back(), top[i]);
        top[i] = Point3d(q.x, depths[n - 1 - i], q.z);
    }
}

void DAZPanel2d::RotateTopEdgePointsToGivenDepthValues(double* depths, int n)
{
    const int count = static_cast<int>(m_top3d.points.size());
    if (depths == nullptr || count < 1 || n < count || static_cast<int>(m_bottom3d.points.size()) < count)
        return;
    for (int k = 0; k < count; ++k) {
        Point3d& t = m_top3d.points[count - 1 - k];
        const Point3d b = m_bottom3d.points[k];
        // depths runs opposite to the top edge; when n exceeds the count, the leading values go
        // unused.
        const double v = depths[n - 1 - k];
        // A depth beyond the rung's reach turns the station as far as it goes.
        const double theta = std::asin(std::clamp((v - t.y) / (t.z - b.z), -1.0, 1.0));
        const double dy = t.y - b.y, dz = t.z - b.z;
        // The station keeps its x and its distance from b in the y-z plane. With b at the origin,
        // t at y = 0, z = 10 and v = 5, the sine is 0.5 and t lands at y = 5, z = 8.66.
        t = Point3d(t.x, b.y + dy * std::cos(theta) + dz * std::sin(theta), b.z - dy * std::sin(theta) + dz * std::cos(theta));
    }
}

void DAZPanel2d::LineUpAndMergeFromLuffAboutPreviousTopEdge(const polyLine3d* previousTop)
{
    if (previousTop == nullptr || previousTop->points.empty())
        return;
    const std::vector<Point3d>& prev = previousTop->points;
    const int m = static_cast<int>(prev.size());
    if (static_cast<int>(m_top3d.points.size()) < m || static_cast<int>(m_bottom3d.points.size()) < m)
        return;
    const double a = HeadingXZ(BottomRight() - BottomLeft());
    const double b = HeadingXZ(prev[0] - prev[m - 1]);
    translatePanel(prev[m - 1] - BottomLeft());
    rotatePanelAbout(a - b, prev[m - 1]);
    for (int i = 0; i < m; ++i) {
        const int j = m - 1 - i;
        const Point3d s = prev[j] - m_bottom3d.points[i];
        m_bottom3d.points[i] = prev[j];
        // The top point gets the same shift as the bottom point below it, so snapping onto the
        // seam keeps the panel's width there.
        m_top3d.points[j] = m_top3d.points[j] + s;
    }
}

void DAZPanel2d::LineUpAndMergeFromLuffAboutPreviousTopEdgeTakingAverage(polyLine3d* previousTop)
{
    if (previousTop == nullptr || previousTop->points.empty())
        return;
    std::vector<Point3d>& prev = previousTop->points;
    const int m = static_cast<int>(prev.size());
    if (static_cast<int>(m_bottom3d.points.size()) < m)
        return;
    const double a = HeadingXZ(BottomRight() - BottomLeft());
    const double b = HeadingXZ(prev[0] - prev[m - 1]);
    translatePanel(prev[m - 1] - BottomLeft());
    rotatePanelAbout(a - b, prev[m - 1]);
    for (int i = 0; i < m; ++i) {
        const int j = m - 1 - i;
        // Both sides of the seam take the mean, so the panel below is changed as well; this
        // panel's top edge is not shifted.
        const Point3d mean = (m_bottom3d.points[i] + prev[j]) / 2.0;
        m_bottom3d.points[i] = mean;
        prev[j] = mean;
    }
}

void DAZPanel2d::MakeLeechLuffEdgesConsistent()
{
    if (m_leech3d.points.empty() || m_top3d.points.empty() || m_bottom3d.points.empty())
        return;
    const Point3d bottomRight = BottomRight();
    const Point3d t = TopRight() - bottomRight;
    const Point3d first = m_leech3d.points.front();
    const Point3d l = m_leech3d.points.back() - first;
    // A leech of one point (or closed on itself) has no direction to turn.
    if (l.norm() == 0.0)
        return;
    // Scaling about the first point and turning l onto t puts the leech's ends on the two
    // right-hand corners while keeping its shape: a chord of 10 between corners 5 apart gives 0.5.
    const double s = t.norm() / l.norm();
    // Corners that meet squeeze the leech into the corner; there is no turn to make.
    const double cosine = t.norm() == 0.0 ? 1.0
                                          : (l.normSquared() + t.normSquared() - (t - l).normSquared()) /
                                                (2.0 * l.norm() * t.norm());
    // Rounding can push the cosine just past 1, where acos would give NaN.
    const double theta = std::acos(std::clamp(cosine, -1.0, 1.0));
    const Point3d axis = t.cross_prod(l);
    const Point3d origin(0.0, 0.0, 0.0);
    for (Point3d& q : m_leech3d.points)
        q = bottomRight + (q - first).rotateAbout(origin, axis, -theta) * s;
}
