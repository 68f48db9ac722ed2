// A spreader, stanchion or slide patch in the 2D sail view: its lines on the sail in
// its material's colour and the sail edge moved out by its excess.
#include "patches/CSpreaderDetailPatch.h"

#include "cutting/panels/Panel2d.h"
#include "patches/detail/MaterialDrawColour.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

Point2d SideView(const Point3i& p) { return Point2d(p.x, p.z); }

} // namespace

void CSpreaderDetailPatch::Draw(CBasicSail& sail, Gdiplus::Graphics& g, Point2i origin, double scale, int /*index*/,
                                std::list<selectPoint*>* /*picks*/, bool flip)
{
    if (!ValidInput())
        return;
    RebuildIfStale(sail);
    const Gdiplus::Color colour = detailpatches::MaterialDrawColour(sail, m_material);
    for (std::vector<Point3i>* line : {&m_outline3d, &m_side1_3d, &m_side2_3d, &m_edge3d}) {
        if (!line->empty())
            UiUtils::DrawCurve(g, line->data(), static_cast<int>(line->size()), colour, origin, scale, 1.0, flip);
    }
    if (m_edge3d.empty() || m_excess < 1)
        return;
    // The guides the moved edge ends on: the sides' points next to the edge for the
    // rounded shapes, the outline's next to its ends for the others.
    Point2d before, after;
    if (m_shape == kRoundedStrip || m_shape == kRoundedSlot) {
        if (m_side2_3d.size() <= 1 || m_side1_3d.size() <= 1)
            return;
        before = SideView(m_side2_3d[m_side2_3d.size() - 2]);
        after = SideView(m_side1_3d[m_side1_3d.size() - 2]);
    } else {
        if (m_outline3d.size() <= 1)
            return;
        before = SideView(m_outline3d[m_outline3d.size() - 2]);
        after = SideView(m_outline3d[1]);
    }
    std::vector<Point2d> edge;
    for (const Point3i& p : m_edge3d)
        edge.push_back(SideView(p));
    int k = 0;
    std::unique_ptr<Point2d[]> moved(
        Panel2d::ExtendCutPoints(edge.data(), static_cast<int>(edge.size()), before, after, m_excess, k, false));
    if (!moved || k <= 0)
        return;
    std::vector<Point2d> line{edge.front()};
    line.insert(line.end(), moved.get(), moved.get() + k);
    line.push_back(edge.back());
    UiUtils::DrawCurve(g, line.data(), static_cast<int>(line.size()), colour, origin, scale, 1.0, flip);
}
