// A spreader, stanchion or slide patch on the sail: developed on a panel about the
// patch, shaped there and carried back onto the surface for the 3D views.
#include "patches/CSpreaderDetailPatch.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/EdgeEnum.h"
#include "geometry/curves/SailSurface.h"
#include "patches/DetailPatch.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/Model3DBuilder.h"
#include "sail/CBasicSail.h"

#include <cmath>
#include <memory>

namespace {

// Outline points closer than this to the last one kept add nothing to a drawing.
constexpr double kThinningDistance = 50.0;

double Distance3(const Point3i& a, const Point3i& b)
{
    // Each coordinate is widened before the subtraction, so points far apart cannot overflow the
    // integer range.
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The foot point lookup runs only when the triangle lookup fails. On false the callers drop the
// point and never read out.
bool ToSail(CrossPanel2d& panel, const Point2d& q, Point3i& out)
{
    Point3i tri;
    return panel.find3d_from_2d_triangle(q, out, tri) || panel.find3d_from_2d_foot_point(q, out);
}

void AddFanVertex(Model3DBuilder& builder, const Point3i& p)
{
    builder.Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

} // namespace

// Spacing is measured from the last point kept, not from the previous one, so a run of short steps
// still leaves points behind. With points at 0, 30, 60 and 90 on a line, 30 is dropped and 60
// kept; 90 is only 30 further on, so it replaces 60 and the result is 0 and 90.
void CSpreaderDetailPatch::ThinOutline(std::vector<Point3i>& line)
{
    if (line.size() < 3)
        return;
    std::vector<Point3i> kept{line.front()};
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        if (Distance3(line[i], kept.back()) > kThinningDistance)
            kept.push_back(line[i]);
    }
    // The true end always survives, because the outline has to meet the sail edge there. If
    // everything lies within the spacing, a single point remains.
    if (Distance3(line.back(), kept.back()) > kThinningDistance)
        kept.push_back(line.back());
    else
        kept.back() = line.back();
    line = std::move(kept);
}

// Points that cannot be carried to the sail are skipped, so the result may be shorter than the
// input and its indices need not match.
std::vector<Point3i> CSpreaderDetailPatch::GetPoints3d(const std::vector<Point2d>& points, CBasicSail& sail,
                                                       CrossPanel2d& panel)
{
    SailSurface& surface = sail.GetSurface(0.0);
    std::vector<Point3i> out;
    for (const Point2d& q : points) {
        Point3i p;
        if (ToSail(panel, q, p)) {
            surface.GetOffset(p);
            out.push_back(p);
        }
    }
    return out;
}

void CSpreaderDetailPatch::Rebuild(CBasicSail& sail)
{
    Point3i luffSide, leechSide, foot, patchPoint;
    get_points_3d(sail, luffSide, leechSide, foot, patchPoint);
    std::unique_ptr<CrossPanel2d> panel(DetailPatch::BuildPatchCoveringPanel(
        sail, luffSide, leechSide, static_cast<int>(m_width * 0.5), m_sailEdge == EdgeEnum::Foot));
    // Without a panel the earlier curves and m_stale stay as they were.
    if (!panel)
        return;
    Point2d edgeMark(0.0, 0.0);
    switch (m_sailEdge) {
    case EdgeEnum::Foot:
        panel->GetFootMarkPoint(foot, edgeMark);
        break;
    case EdgeEnum::Luff:
        panel->GetLuffMarkPoint(luffSide, edgeMark, 0);
        break;
    case EdgeEnum::Leech:
        panel->GetLeechMarkPoint(leechSide, edgeMark);
        break;
    default:
        break;
    }
    Point2d patchMark(0.0, 0.0);
    panel->find2d_from_3d_triangle(patchPoint, patchMark);
    // This fills the 2D lists read below. When both marks coincide it leaves them empty, and the
    // 3D lists come out empty too.
    Rebuild2d(edgeMark, patchMark, *panel);

    // The sides go onto the sail in pairs, so a strip can be drawn between them.
    SailSurface& surface = sail.GetSurface(0.0);
    m_side1_3d.clear();
    m_side2_3d.clear();
    if (!m_side1_2d.empty() && m_side1_2d.size() == m_side2_2d.size()) {
        for (size_t i = 0; i < m_side1_2d.size(); ++i) {
            Point3i a, b;
            // A pair is dropped whole if either point fails, which keeps equal indices opposite
            // each other for the quad strip.
            if (ToSail(*panel, m_side1_2d[i], a) && ToSail(*panel, m_side2_2d[i], b)) {
                surface.GetOffset(a);
                surface.GetOffset(b);
                m_side1_3d.push_back(a);
                m_side2_3d.push_back(b);
            }
        }
    }
    m_outline3d = GetPoints3d(m_outline2d, sail, *panel);
    m_edge3d = GetPoints3d(m_edge2d, sail, *panel);
    m_patchPoint = patchPoint;
    // Only the outline is thinned; thinning the sides separately would break their pairing.
    ThinOutline(m_outline3d);
    m_stale = false;
}

void CSpreaderDetailPatch::GetOutlines3D(CBasicSail& sail, LineList3D& lines)
{
    if (!ValidInput())
        return;
    RebuildIfStale(sail);
    for (std::vector<Point3i>* line : {&m_outline3d, &m_side1_3d, &m_side2_3d, &m_edge3d}) {
        if (line->size() > 1)
            lines.InsertStrip(line->data(), static_cast<int>(line->size()));
    }
}

void CSpreaderDetailPatch::PushGeom3D(Model3D& model, CBasicSail& sail)
{
    if (!ValidInput())
        return;
    RebuildIfStale(sail);
    const bool rounded = m_shape == kRoundedStrip || m_shape == kRoundedSlot;
    if (rounded && m_side1_3d.size() > 1 && m_side1_3d.size() == m_side2_3d.size()) {
        Model3DBuilder strip;
        strip.Begin(Model3DBuilder::QuadStrip);
        // The sides alternate, so each pair after the first closes one quad: three pairs give six
        // vertices and two quads.
        for (size_t i = 0; i < m_side1_3d.size(); ++i) {
            AddFanVertex(strip, m_side1_3d[i]);
            AddFanVertex(strip, m_side2_3d[i]);
        }
        strip.End(model, true, false);
        // Index 0 is the far end, since Rebuild2d lays the slot's sides from there back to the
        // patch mark.
        if (m_shape == kRoundedSlot && !m_edge3d.empty()) {
            // The far cap fans about the middle of the sides' first pair.
            Point3i centre = m_side2_3d[0] * 0.5 + m_side1_3d[0] * 0.5;
            sail.GetSurface(0.0).GetOffset(centre);
            DetailPatch::PushFan(model, centre, m_edge3d, false);
        }
        // For these shapes the outline is the half circle about the patch mark, so its fan starts
        // from the patch point.
        DetailPatch::PushFan(model, m_patchPoint, m_outline3d, false);
        return;
    }
    if (m_outline3d.empty())
        return;
    if (!m_edge3d.empty()) {
        DetailPatch::PushPatchGeometry3D(model, sail, m_outline3d, m_edge3d);
        return;
    }
    // A slot no longer than it is wide has no sides, just a circle about the patch point.
    if (rounded) {
        DetailPatch::PushFan(model, m_patchPoint, m_outline3d, false);
        return;
    }
    Point3i edgePoint, patchPoint;
    get_points_3d(sail, edgePoint, patchPoint);
    DetailPatch::PushFan(model, patchPoint, m_outline3d, true);
}
