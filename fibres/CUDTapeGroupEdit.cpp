// Editing a UD-tape group in the fibre editing view: moving it, dragging its handles
// and outline, and the distribution curve whose handle sets its spread and weight.
#include "fibres/CUDTapeGroup.h"

#include "geometry/ModelRounding.h"
#include "sail/EntryExitAngles.h"

#include <cmath>

namespace {
// Turns the entry and exit angles of the distribution curve from degrees, 1.2 times
// steeper, as the fibre bundles' curve is drawn.
constexpr double kTapeEditEntryExitFactor = 0.02094395102393193;

enum { kSelControl = 0, kSelOutline = 3, kSelDistribution = 4 };

Point2d XZ(const Point3d& p) { return Point2d(p.x, p.z); }

// The curve at parameter 0.5.
Point2d CurveMiddle(const BezierCurveD& c)
{
    // The Bernstein weights at one half are 1/8, 3/8, 3/8 and 1/8.
    return XZ((c.GetControlPoint(0) + c.GetControlPoint(1) * 3.0 + c.GetControlPoint(2) * 3.0 +
               c.GetControlPoint(3)) /
              8.0);
}
} // namespace

// UpdateSelectPoint and BuildDistCurve both measure in this frame, so a dragged handle and the
// drawn curve agree. False means the two middles coincide; the outputs are filled even then.
bool CUDTapeGroup::edge_midpoints(Point2d& a, Point2d& b, double& len, double& theta) const
{
    if (style == UDTAPE_FIBER) {
        a = CurveMiddle(edgeCurves[0]);
        b = CurveMiddle(edgeCurves[1]);
    } else {
        a = (edgePoints[0] + edgePoints[1]) * 0.5;
        b = (edgePoints[2] + edgePoints[3]) * 0.5;
    }
    len = (b - a).norm();
    theta = b.x == a.x ? 0.0 : std::atan((b.y - a.y) / (b.x - a.x));
    // atan cannot tell a direction from its opposite: with a at (0, 0) and b at (-1, 1) it gives
    // -45 degrees, and the half turn makes that 135.
    if (a.x > b.x && (theta < 0.0 || a.y > b.y))
        theta += modelunits::kPi;
    return len > 0.0;
}

void CUDTapeGroup::MoveGroup(Point2d d)
{
    if (style == UDTAPE_FIBER) {
        for (BezierCurveD& c : edgeCurves)
            for (int i = 0; i < 4; ++i)
                c.SetControlPoint(i, c.GetControlPoint(i) + Point3d(d.x, 0.0, d.y));
        init_edge_points_from_curve();
    } else {
        for (Point2d& p : edgePoints)
            p = p + d;
    }
    for (Point2d& c : ellipseCorners)
        c = c + d;
    outline.Move(d);
    pathsDirty = true;
}

// p is the new position of the grabbed point, not an offset. With whole set the entire group
// follows it, except on an ellipse, where the box is made square. Paths are marked dirty even when
// the index is then ignored.
void CUDTapeGroup::UpdateSelectPoint(Point2d p, int index, fiberSelType_t kind, bool whole)
{
    pathsDirty = true;
    switch (static_cast<int>(kind)) {
    case kSelControl:
        if (style == UDTAPE_FIBER) {
            if (index < 0 || index > 7)
                return;
            // Indices 0-3 are the first curve and 4-7 the second: 6 is point 2 of curve 1.
            BezierCurveD& c = edgeCurves[index / 4];
            const int k = index % 4;
            // Held by value, as the point is overwritten before its shift is worked out for the
            // neighbour.
            const Point3d old = c.GetControlPoint(k);
            if (whole) {
                MoveGroup(p - XZ(old));
                return;
            }
            const Point3d moved(p.x, 0.0, p.y);
            c.SetControlPoint(k, moved);
            if (k == 0 || k == 3) {
                // An end drags its inner neighbour along and is the edge point too.
                const int inner = k == 0 ? 1 : 2;
                c.SetControlPoint(inner, c.GetControlPoint(inner) + (moved - old));
                edgePoints[(index / 4) * 2 + (k == 0 ? 0 : 1)] = p;
            }
            return;
        }
        if (index < 0 || index > 3)
            return;
        if (whole) {
            MoveGroup(p - edgePoints[index]);
            return;
        }
        {
            const Point2d shift = p - edgePoints[index];
            edgePoints[index] = p;
            // A parallel edge keeps its direction and length when its start is dragged.
            const bool parallel =
                style == UDTAPE_PARALLEL || style == UDTAPE_PARALLEL_PATCH || style == UDTAPE_PARALLEL_ELLIPSE;
            // Indices 0 and 2 are the starts. Dragging 1 or 3 moves that end alone, turning or
            // stretching the edge.
            if (parallel && (index == 0 || index == 2))
                edgePoints[index + 1] = edgePoints[index + 1] + shift;
        }
        return;
    case kSelOutline:
        if (style == UDTAPE_PARALLEL_ELLIPSE) {
            Point2d& c1 = ellipseCorners[0];
            Point2d& c2 = ellipseCorners[1];
            switch (index) {
            case 0:
                c1.x = p.x;
                break;
            case 1:
                c2.y = p.y;
                break;
            case 2:
                c2.x = p.x;
                break;
            case 3:
                c1.y = p.y;
                break;
            default:
                return;
            }
            // The other dimension is measured from the first corner: with c1 at (0, 0) and c2.x
            // dragged to 500, c2.y becomes 500 too.
            if (whole) {
                if (index == 0 || index == 2)
                    c2.y = c1.y + (c2.x - c1.x);
                else
                    c2.x = c1.x + (c2.y - c1.y);
            }
            return;
        }
        if (index < 0 || index >= static_cast<int>(outline.GetPoints().size()))
            return;
        if (whole)
            MoveGroup(p - outline.GetPoints()[static_cast<size_t>(index)]);
        else
            outline.SetPoint(static_cast<size_t>(index), p);
        return;
    case kSelDistribution: {
        Point2d a, b;
        double len = 0.0, theta = 0.0;
        if (!edge_midpoints(a, b, len, theta))
            return;
        const Point2d d = p - a;
        // The handle's offset from a in units of len. With a at (0, 0), b at (100, 0) and p at
        // (30, 20), along is 0.3 and across 0.2.
        const double across = (d.x * -std::sin(theta) + d.y * std::cos(theta)) / len;
        const double along = (d.x * std::cos(theta) + d.y * std::sin(theta)) / len;
        // The size is at least 1 and the sign holds the side, so BuildDistCurve can recover the
        // offset with a logarithm: -0.2 across gives -1.22.
        spread = std::exp(std::fabs(across));
        if (across < 0.0)
            spread = -spread;
        // Coded the same way from the middle: along 0.3 gives 1.22, 0.7 gives -1.22 and 0.5 gives
        // 1.
        weight = std::exp(std::fabs(along - 0.5));
        if (along > 0.5)
            weight = -weight;
        return;
    }
    default:
        return;
    }
}

// A radial patch's outline starts and ends on the far ends of its edges, so pts holds just the
// points between. A parallel patch given fewer than three points keeps its old outline.
void CUDTapeGroup::SetNewOutlinePoints(const std::vector<Point2d>& pts)
{
    if (style == UDTAPE_RADIAL_PATCH) {
        std::vector<Point2d> all;
        all.reserve(pts.size() + 2);
        all.push_back(edgePoints[1]);
        all.insert(all.end(), pts.begin(), pts.end());
        all.push_back(edgePoints[3]);
        outline.SetPoints(all);
    } else if (style == UDTAPE_PARALLEL_PATCH && pts.size() >= 3) {
        outline.SetPoints(pts);
    }
    pathsDirty = true;
}

bool CUDTapeGroup::HasOutline() const
{
    return style == UDTAPE_RADIAL_PATCH || style == UDTAPE_PARALLEL_PATCH || style == UDTAPE_PARALLEL_ELLIPSE;
}

void CUDTapeGroup::ToggleOutlineType()
{
    if (outline.GetType() == CUDTapeOutline::OUTLINE_POLYGON)
        outline.SetType(CUDTapeOutline::OUTLINE_CURVE);
    else if (outline.GetType() == CUDTapeOutline::OUTLINE_CURVE)
        outline.SetType(CUDTapeOutline::OUTLINE_POLYGON);
    pathsDirty = true;
}

void CUDTapeGroup::UpdateLayupAngle()
{
    // Other styles, and radial ones from other sources, end at 0, replacing the angle set before.
    int angle = 0;
    if (style == UDTAPE_RADIAL || style == UDTAPE_RADIAL_PATCH) {
        if (source == UDTAPE_SRC_TACK)
            angle = 45;
        else if (source == UDTAPE_SRC_CLEW)
            angle = 135;
        else if (source == UDTAPE_SRC_HEAD)
            angle = 90;
    }
    config.SetLayupAngle(angle);
}

void CUDTapeGroup::BuildDistCurve()
{
    Point2d a, b;
    double len = 0.0, theta = 0.0;
    // The result goes unchecked: with len 0 the scaling below puts all eight points on a.
    edge_midpoints(a, b, len, theta);
    double c = std::log(std::fabs(spread));
    if (spread < 0.0)
        c = -c;
    const double lw = std::log(std::fabs(weight));
    // Undoes the coding of weight: -1.22 gives 0.5 + 0.2 = 0.7, and 1.22 gives 0.3.
    double m = (weight < 0.0 || weight == 1.0) ? 0.5 + lw : 0.5 - lw;
    // Keeps the peak strictly between the ends. A handle dropped at 1.4 along is drawn at 0.99,
    // while weight keeps its larger value.
    if (m <= 0.0)
        m = 0.01;
    if (m >= 1.0)
        m = 0.99;
    double entry = 0.0, exit = 0.0;
    if (c != 0.0) {
        compute_entry_exit_angles(c, m, entry, exit);
        entry = -entry * kTapeEditEntryExitFactor;
        exit *= kTapeEditEntryExitFactor;
    }
    const double h = 0.25 * m;
    const double e = entry;
    // Two cubics in units of len that meet at the peak (m, c), hence the repeated point. The
    // handles beside it share its height, so the join is level.
    const Point3d pts[8] = {
        {0.0, 0.0, 0.0},
        {h * std::cos(e), 0.0, -h * std::sin(e)},
        {m - h, 0.0, c},
        {m, 0.0, c},
        {m, 0.0, c},
        {m + h, 0.0, c},
        {1.0 - h * std::cos(exit), 0.0, h * std::sin(-exit)},
        {1.0, 0.0, 0.0},
    };
    const double ct = std::cos(theta), st = std::sin(theta);
    for (int i = 0; i < 8; ++i) {
        // Scaled to len, turned by theta and moved to a, with z as the 2D y.
        const Point3d q = pts[i] * len;
        distributionCurve[i / 4].SetControlPoint(i % 4,
                                                 Point3d(q.x * ct - q.z * st + a.x, 0.0, q.x * st + q.z * ct + a.y));
    }
    distributionHandle = XZ(distributionCurve[0].GetControlPoint(3));
}
