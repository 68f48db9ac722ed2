// An end patch's outline laid on the sail: found on a covering panel at its end of the
// batten, cut by the sail's edge and mapped back to the surface.
#include "patches/DetailPatchShape.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "patches/DetailPatch.h"
#include "patches/detail/PatchPatternParts.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/measure/CSailMeasure.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Lays a standard outline at one end of a batten on the panel covering it, trims it to the panel's
// perimeter and maps the result to the sail. The kind of end decides the panel, the anchor and the
// direction, and whether the edge cuts the outline. Work runs in panel coordinates until the
// points have been mapped to 3D; only then are the flat lines moved to the patch's own frame, with
// the anchor at the origin. Clearing m_dirty lets the outputs reuse the outline.
enum class EndKind { Leech, Luff, LuffVertical, Inner };

bool EdgeCrossing(CBasicSail& sail, EdgeEnum::EdgeType edge, const Point3i& a, const Point3i& b, Point3i& out)
{
    int n = 0;
    Point3i* pts = sail.GetMeasure().GetEdgePoints(edge, n);
    if (pts == nullptr || n < 2)
        return false;
    // The crossing is found in a local and copied out on success only. A failed try therefore
    // leaves out unchanged, and a caller may pass the same point as a and out.
    Point3i hit = out;
    if (!GeomUtil::PolylinePlaneIntersect(pts, n, Point2d(a.x, a.z), Point2d(b.x, b.z), hit))
        return false;
    out = hit;
    return true;
}

Point2d ToFrame(const Point2d& p, const Point2d& g, double theta)
{
    // Undoes the placing step, rotate by theta and then add g, in reverse order; the anchor g
    // itself becomes (0, 0).
    return (p - g).rotate(-theta);
}

} // namespace

void DetailPatchShape::Rebuild(CBasicSail& sail, CSailBatten& batten, int position)
{
    EndKind kind;
    // Location 0 is the leech end. Location 1 is the luff end for a full batten and the inner end
    // for a partial one. Any other value returns with m_dirty still set and the outline untouched.
    if (m_location == 0)
        kind = EndKind::Leech;
    else if (m_location == 1)
        kind = !batten.IsFullBatten() ? EndKind::Inner : (batten.GetVertBatten() ? EndKind::LuffVertical : EndKind::Luff);
    else
        return;

    std::unique_ptr<CrossPanel2d> panel(kind == EndKind::LuffVertical
                                            ? BuildBattenCoveringPanelFoot(sail, batten, m_height, m_width)
                                            : BuildBattenCoveringPanel(sail, batten, m_height, m_width));
    int nOutline = 0;
    std::unique_ptr<Point2d[]> outline(OutlinePoints(Point2d(1, 0), Point2d(0, 1),
                                                     kind == EndKind::Inner ? GetPatchHalfWidth() : m_width,
                                                     GetPatchHalfHeight(), GetPatchHalfSideHeight(), nOutline));
    int n = 0;
    std::unique_ptr<Point3i[]> pts(batten.GetPoints3d(n, -1.0, kind == EndKind::Inner));
    // Without a panel or batten points the outline keeps its earlier contents, and clearing
    // m_dirty stops the outputs from trying again on each call.
    if (!panel || !pts || n < 1) {
        m_dirty = false;
        return;
    }
    // After the reversal pts[0] is the anchor end, so a vertical batten can share the leech case
    // below.
    if (kind == EndKind::LuffVertical)
        std::reverse(pts.get(), pts.get() + n);

    const double length = GeomUtil::SumLength(pts.get(), n);
    Point3i s;
    Point3i e;
    switch (kind) {
    case EndKind::Leech:
    case EndKind::LuffVertical:
        s = pts[0];
        // A batten no longer than the patch is wide uses its far end as the direction point.
        e = length > m_width ? GeomUtil::PointOnPolyLine(pts.get(), n, m_width) : pts[n - 1];
        break;
    case EndKind::Luff:
        s = pts[n - 1];
        // Measured from the first point, so length 5000.7 and width 300 give 4700, which is one
        // patch width back from the luff.
        e = GeomUtil::PointOnPolyLine(pts.get(), n, std::trunc(length) - m_width);
        break;
    case EndKind::Inner:
        s = GeomUtil::PointOnPolyLine(pts.get(), n, static_cast<double>(m_endOffset) + batten.GetLength());
        e = pts[0];
        break;
    }

    // The leech patch looks back along the batten, so its sides are the other way round.
    const double k = batten.GetWidth() / 2.0;
    const double sign = kind == EndKind::Leech ? -1.0 : 1.0;
    Point3i a(0, 0, 0);
    Point3i b(0, 0, 0);
    if (position == 0) {
        a = s;
        b = e;
    } else if (position == 1 || position == 2) {
        // With a batten 40 wide, position 1 gives -20 at the leech and 20 elsewhere; position 2
        // swaps the signs.
        const double d = (position == 1 ? sign : -sign) * k;
        a = s.translate_orthogonalXZ(e, d);
        // Seen from e the line runs the other way, so the negated distance moves b to the same
        // side as a.
        b = e.translate_orthogonalXZ(s, -d);
    }
    if (kind == EndKind::Leech && position == 1) {
        EdgeCrossing(sail, EdgeEnum::Leech, a, b, a);
    } else if (kind == EndKind::Leech && position == 2) {
        const Point3i from = a;
        // The upper side of a batten may run out through the head instead of the leech. If it
        // meets neither, the unshifted centre line is used.
        if (!EdgeCrossing(sail, EdgeEnum::Leech, from, b, a) && !EdgeCrossing(sail, EdgeEnum::Head, from, b, a)) {
            a = s;
            b = e;
        }
    } else if (kind == EndKind::Luff) {
        const Point3i from = a;
        EdgeCrossing(sail, EdgeEnum::Luff, from, b, a);
    }

    Point2d g(0.0, 0.0);
    Point2d f(0.0, 0.0);
    switch (kind) {
    case EndKind::Leech:
        // The marks are tried in turn and the first edge that takes the point wins.
        if (!panel->GetLeechMarkPoint(a, g) && !panel->GetHeadMarkPoint(a, g))
            panel->GetFootMarkPoint(a, g);
        break;
    case EndKind::Luff:
        panel->GetLuffMarkPoint(a, g, 0);
        break;
    case EndKind::LuffVertical:
        panel->GetFootMarkPoint(a, g);
        break;
    case EndKind::Inner:
        panel->find2d_from_3d_triangle(a, g);
        break;
    }
    if (kind == EndKind::Inner)
        panel->GetLeechMarkPoint(b, f);
    else
        panel->find2d_from_3d_triangle(b, f);
    m_anchor = a;
    m_anchor2d = g;

    // The outline is turned so that this axis points from a to b. A leech patch whose b lies
    // straight along -x from its anchor is not turned at all.
    const Point2d base = kind == EndKind::Leech ? Point2d(-1, 0) : Point2d(1, 0);
    const double theta = base.angle_between(f - g);
    std::vector<Point2d> placed;
    for (int i = 0; i < nOutline; ++i)
        placed.push_back(outline[i].rotate(theta) + g);

    const bool cutByEdge = kind != EndKind::Inner;
    m_inner2d = placed;
    if (cutByEdge) {
        // The clipping goes both ways: the outline inside the perimeter becomes the inner line,
        // and the perimeter inside the outline becomes the edge line.
        const std::vector<Point2d> perimeter = panel->GetPerimeter2DPoints();
        patchpattern::JoinInsidePieces(GeomUtil::GetPolylinesCutToPerimeter(placed, perimeter), m_inner2d);
        m_edge2d = GeomUtil::GetPolylineCutToPerimeter(perimeter, placed);
    }

    if (!m_inner2d.empty() && (!cutByEdge || !m_edge2d.empty())) {
        if (cutByEdge) {
            // Makes the ends coincide exactly, with the edge running from the inner line's end
            // back to its start. WriteEndPatch relies on that order.
            m_edge2d.front() = m_inner2d.back();
            m_edge2d.back() = m_inner2d.front();
        }
        SailSurface& surface = sail.GetSurface(0.0);
        // A point outside the panel's triangles gets a second chance: over the head or foot at the
        // leech, and elsewhere over the foot for edge points only.
        auto toSail = [&](const Point2d& q, bool edgePart, Point3i& out) {
            Point3i tri;
            if (panel->find3d_from_2d_triangle(q, out, tri))
                return true;
            if (kind == EndKind::Leech)
                return panel->find3d_from_2d_head_point(q, out) || panel->find3d_from_2d_foot_point(q, out);
            return edgePart && panel->find3d_from_2d_foot_point(q, out);
        };
        auto mapAll = [&](const std::vector<Point2d>& flat, bool edgePart, std::vector<Point3i>& onSail) {
            onSail.clear();
            for (const Point2d& q : flat) {
                Point3i p;
                // A point that cannot be mapped is dropped, so the 3D lines may be shorter than
                // the flat ones and must not be matched by index.
                if (toSail(q, edgePart, p)) {
                    surface.GetOffset(p);
                    onSail.push_back(p);
                }
            }
        };
        mapAll(m_inner2d, false, m_inner3d);
        if (cutByEdge)
            mapAll(m_edge2d, true, m_edge3d);
        // This has to follow the mapping, because the panel looks points up in its own
        // coordinates.
        for (Point2d& p : m_inner2d)
            p = ToFrame(p, g, theta);
        // An inner patch never has an edge part: whatever it holds stays as it was.
        if (cutByEdge) {
            for (Point2d& p : m_edge2d)
                p = ToFrame(p, g, theta);
        }
        m_anchor2d = ToFrame(m_anchor2d, g, theta);
    }
    m_dirty = false;
}
