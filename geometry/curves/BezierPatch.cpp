// Construction of the sextic-bounded patch: cross-boundary strips from the boundary
// curves' end vectors, the inner points from two blended cubics, then the final net.
#include "geometry/curves/BezierPatch.h"

#include "geometry/curves/BezierCurve.h"

#include <cmath>

namespace {

Point3d PatchPointToDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

// Seven vectors from e0 to e6 across a boundary. The middle entries carry each end
// vector scaled to the other end's length, leaning three parts in five towards the
// near end at entries 2 and 4.
void BlendStrip(const Point3d& e0, const Point3d& e6, Point3d (&strip)[7])
{
    const double a = e0.norm();
    const double b = e6.norm();
    strip[0] = strip[1] = e0;
    strip[5] = strip[6] = e6;
    if (a > 0.0 && b > 0.0) {
        const double r = a / b;
        strip[2] = (e0 * (1.0 / r + 3.0) + e6 * r) * 0.2;
        strip[3] = (e0 * (1.0 / r) + e6 * r) * 0.5;
        strip[4] = (e0 * (1.0 / r) + e6 * (r + 3.0)) * 0.2;
        return;
    }
    // A boundary curve whose handle sits on its end point (a sail's head patch, where
    // a curve shrinks to a point) gives no length ratio. The equal-length blend fades
    // the one vector there is to nothing instead of dropping the middle entries.
    strip[2] = (e0 * 4.0 + e6) * 0.2;
    strip[3] = (e0 + e6) * 0.5;
    strip[4] = (e0 + e6 * 4.0) * 0.2;
}

BezierCurve MakeCubic(const Point3i& p0, const Point3i& p1, const Point3i& p2, const Point3i& p3)
{
    const Point3i pts[4] = {p0, p1, p2, p3};
    BezierCurve c;
    c.SetControlPoints(pts);
    return c;
}

} // namespace

BezierPatch::BezierPatch(BezierCurve* bottom, BezierCurve* top, BezierCurve* left, BezierCurve* right)
    : m_bottom(bottom), m_top(top), m_left(left), m_right(right)
{
    build_off_boundary();
    build_internal();
    build_final();
}

void BezierPatch::build_off_boundary()
{
    auto q = [](const SexticBezierCurve& c, int i) { return PatchPointToDouble(c.GetControlPoint(i)); };
    BlendStrip(q(m_bottom, 5) - q(m_bottom, 6), q(m_top, 5) - q(m_top, 6), m_stripRight);
    BlendStrip(q(m_bottom, 1) - q(m_bottom, 0), q(m_top, 1) - q(m_top, 0), m_stripLeft);
    BlendStrip(q(m_left, 5) - q(m_left, 6), q(m_right, 5) - q(m_right, 6), m_stripTop);
    BlendStrip(q(m_left, 1) - q(m_left, 0), q(m_right, 1) - q(m_right, 0), m_stripBottom);
}

void BezierPatch::build_internal()
{
    SexticBezierCurve rows[3];
    SexticBezierCurve columns[3];
    for (int j = 0; j < 3; ++j) {
        const int k = 2 + j;
        // Handles at twice the strip vectors: a cubic's handle reaches twice as far as
        // the first inner point of its degree-six elevation.
        BezierCurve h = MakeCubic(m_left.GetControlPoint(k), m_left.GetControlPoint(k) + m_stripLeft[k] * 2.0,
                                  m_right.GetControlPoint(k) + m_stripRight[k] * 2.0, m_right.GetControlPoint(k));
        BezierCurve v = MakeCubic(m_bottom.GetControlPoint(k), m_bottom.GetControlPoint(k) + m_stripBottom[k] * 2.0,
                                  m_top.GetControlPoint(k) + m_stripTop[k] * 2.0, m_top.GetControlPoint(k));
        rows[j] = SexticBezierCurve(&h);
        columns[j] = SexticBezierCurve(&v);
    }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            m_inner[j].GetControlPoint(2 + i) =
                (rows[j].GetControlPoint(2 + i) + columns[i].GetControlPoint(2 + j)) / 2;
}

void BezierPatch::build_final()
{
    m_net[0] = m_bottom;
    m_net[6] = m_top;
    for (int l = 0; l < 7; ++l) {
        m_net[1].GetControlPoint(l) = m_bottom.GetControlPoint(l) + m_stripBottom[l];
        m_net[5].GetControlPoint(l) = m_top.GetControlPoint(l) + m_stripTop[l];
    }
    for (int k = 2; k <= 4; ++k) {
        SexticBezierCurve& row = m_net[k];
        row.GetControlPoint(0) = m_left.GetControlPoint(k);
        row.GetControlPoint(1) = m_left.GetControlPoint(k) + m_stripLeft[k];
        for (int l = 2; l <= 4; ++l)
            row.GetControlPoint(l) = m_inner[k - 2].GetControlPoint(l);
        row.GetControlPoint(5) = m_right.GetControlPoint(k) + m_stripRight[k];
        row.GetControlPoint(6) = m_right.GetControlPoint(k);
    }
}

SexticBezierCurve BezierPatch::NetColumn(int l) const
{
    Point3i pts[7];
    for (int k = 0; k < 7; ++k)
        pts[k] = GetNetPoint(k, l);
    SexticBezierCurve column;
    column.SetControlPoints(pts);
    return column;
}
