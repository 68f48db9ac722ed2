// A retrieval layer laid on the sail: its shape turned toward the head on a panel
// developed about the patch centre, cut where it reaches past the sail's edge and
// closed by that edge, then carried back onto the surface.
#include "patches/CRetrievalDetailPatchLayer.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/DetailPatch.h"
#include "patches/detail/PatchPatternParts.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

// The caller gets an array of its own, which a later Rebuild cannot change. An empty line gives
// null rather than an array of no length.
Point2d* CopyOut(const std::vector<Point2d>& line, int& n)
{
    n = static_cast<int>(line.size());
    if (line.empty())
        return nullptr;
    Point2d* out = new Point2d[line.size()];
    std::copy(line.begin(), line.end(), out);
    return out;
}

} // namespace

Point2d* CRetrievalDetailPatchLayer::GetBasicShape2d(int& n) const
{
    return DetailPatch::GetSimpleShape2d(m_width, m_height, m_heightSide, m_shape, n);
}

// Only m_dirty decides whether the outline is built again, so after a change to the sail or the
// patch centre the layer must be marked stale before this is called.
Point2d* CRetrievalDetailPatchLayer::GetOutline2d(CBasicSail& sail, CRetrievalDetailPatch& patch, int& n)
{
    RebuildIfStale(sail, patch);
    return CopyOut(m_outline2d, n);
}

Point2d* CRetrievalDetailPatchLayer::GetEdgePoints2d(CBasicSail& sail, CRetrievalDetailPatch& patch, int& n)
{
    RebuildIfStale(sail, patch);
    return CopyOut(m_edge2d, n);
}

void CRetrievalDetailPatchLayer::GetOutlines3D(CBasicSail& sail, LineList3D& lines, CRetrievalDetailPatch& patch)
{
    RebuildIfStale(sail, patch);
    for (std::vector<Point3i>* line : {&m_outline3d, &m_edge3d}) {
        if (line->size() > 1)
            lines.InsertStrip(line->data(), static_cast<int>(line->size()));
    }
}

// Works in the panel's 2D coordinates until both lines have been carried to 3D, then moves the 2D
// lines to the layer's frame. The old lines are cleared first, so a missing panel cannot leave
// outlines of an earlier centre.
void CRetrievalDetailPatchLayer::Rebuild(CBasicSail& sail, CRetrievalDetailPatch& patch)
{
    m_outline3d.clear();
    m_edge3d.clear();
    m_outline2d.clear();
    m_edge2d.clear();
    double angle = 0.0;
    const Point3i centre = patch.GetPoint3d(sail, angle);
    std::unique_ptr<CrossPanel2d> panel(DetailPatch::BuildPatchCoveringPanel(sail, centre, m_height, false));
    if (!panel)
        return;
    int n = 0;
    std::unique_ptr<Point2d[]> basic(GetBasicShape2d(n));
    // An unknown shape gives null with n = 0, which makes an empty range here.
    std::vector<Point2d> shape(basic.get(), basic.get() + n);

    // The layer's up direction: toward the head point in the side view, taken on the
    // panel so the shape turns with the developed surface.
    Point2d p0(0.0, 0.0);
    Point2d p1(0.0, 0.0);
    panel->find2d_from_3d_triangle(centre, p0);
    // The point one patch height up may lie off the panel, so half the height is tried next: for a
    // height of 600, first 600 and then 300.
    if (!panel->find2d_from_3d_triangle(centre + Point3i(0, 0, m_height).rotateY(-angle), p1))
        panel->find2d_from_3d_triangle(centre + Point3i(0, 0, m_height / 2).rotateY(-angle), p1);
    const double r = Point2d(0.0, 1.0).angle_between(p1 - p0);
    for (Point2d& p : shape)
        p = p.rotate(r) + p0;

    const std::vector<Point2d> perimeter = panel->GetPerimeter2DPoints();
    // When no inside pieces can be joined, the whole uncut shape serves as the outline.
    if (!patchpattern::JoinInsidePieces(GeomUtil::GetPolylinesCutToPerimeter(shape, perimeter), m_outline2d))
        m_outline2d = shape;
    // The arguments change roles here: the panel's perimeter is cut by the shape, which leaves the
    // stretch of sail edge inside the layer.
    m_edge2d = GeomUtil::GetPolylineCutToPerimeter(perimeter, shape);

    if (!m_outline2d.empty()) {
        if (!m_edge2d.empty()) {
            // The edge runs from the outline's last point back to its first. Setting both ends
            // equal closes the loop without a gap, and WritePatches relies on this direction.
            m_edge2d.front() = m_outline2d.back();
            m_edge2d.back() = m_outline2d.front();
        }
        SailSurface& surface = sail.GetSurface(0.0);
        for (const Point2d& q : m_edge2d) {
            Point3i p;
            Point3i tri;
            // An edge point lies on the panel's border, where the triangle search can miss it, so
            // the foot point is the second try.
            if (panel->find3d_from_2d_triangle(q, p, tri) || panel->find3d_from_2d_foot_point(q, p)) {
                surface.GetOffset(p);
                m_edge3d.push_back(p);
            }
        }
        for (const Point2d& q : m_outline2d) {
            Point3i p;
            Point3i tri;
            // An outline point outside every triangle is dropped, so the 3D outline can be shorter
            // than the 2D one and the two must not be paired by index.
            if (panel->find3d_from_2d_triangle(q, p, tri)) {
                surface.GetOffset(p);
                m_outline3d.push_back(p);
            }
        }
        // This must follow the 3D lookups, which need panel coordinates. It reverses the placement
        // above, so the patch centre p0 becomes (0, 0).
        for (std::vector<Point2d>* line : {&m_outline2d, &m_edge2d}) {
            for (Point2d& p : *line)
                p = (p - p0).rotate(-r);
        }
    }
    // An empty outline also counts as built, so it is not tried again until something marks the
    // layer stale.
    m_dirty = false;
}

void CRetrievalDetailPatchLayer::PushGeom3D(Model3D& model, CBasicSail& sail, CRetrievalDetailPatch& patch)
{
    RebuildIfStale(sail, patch);
    if (m_outline3d.empty())
        return;
    // An edge line means the layer was cut; the fan about the centre serves only a layer without
    // one.
    if (!m_edge3d.empty()) {
        DetailPatch::PushPatchGeometry3D(model, sail, m_outline3d, m_edge3d);
        return;
    }
    DetailPatch::PushFan(model, patch.GetPoint3d(sail), m_outline3d, true);
}
