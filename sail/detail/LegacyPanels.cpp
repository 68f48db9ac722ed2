// The older cross-cut layout's panels as the sail's details are laid into them.
#include "sail/detail/LegacyPanels.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "platform/MessageSink.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace legacypanels {

double Inches(double length)
{
    // 2540.4 units round to 2540, which is 0.0254 m or about one inch.
    return modelunits::roundHalfUp(length) / 100000.0 * Panel2d::meter2inch;
}

bool ReadEdges(CrossPanel2d& panel, size_t n, StripEdges& e)
{
    int m = 0;
    e.bottom3d = newarray::Take(panel.Get3dBottomPoints(m), m);
    e.top3d = newarray::Take(panel.Get3dTopPoints(m), m);
    e.bottom2d = newarray::Take(panel.Get2dBottomPoints(m), m);
    e.top2d = newarray::Take(panel.Get2dTopPoints(m), m);
    // The size of top3d is not tested here, so a caller that indexes it must check it first. The
    // edges read stay in e even when the answer is false.
    return e.bottom3d.size() == n && e.bottom2d.size() == n && e.top2d.size() == n;
}

Point2d Upward(const StripEdges& e, size_t i)
{
    const Point2d up = e.top2d[i] - e.bottom2d[i];
    const double len = up.norm();
    return len > 0.0 ? up * (1.0 / len) : up;
}

Point2d MapPoint(const StripEdges& e, size_t i, const Point3i& p)
{
    // The distance carries no sign and no upper limit: a point farther away than the panel is wide
    // lands beyond the flat top edge.
    return e.bottom2d[i] + Upward(e, i) * Inches((Point3d(p) - Point3d(e.bottom3d[i])).norm());
}

bool MapLine(CrossPanel2d& panel, const std::vector<Point3i>& line, std::vector<Point2d>& flat)
{
    StripEdges e;
    // Tested before flat is cleared, so a failed read leaves the caller's points alone.
    if (!ReadEdges(panel, line.size(), e))
        return false;
    flat.clear();
    for (size_t i = 0; i < line.size(); ++i)
        flat.push_back(MapPoint(e, i, line[i]));
    return true;
}

CrossPanel2d* SpanningPanel(CrossPanel2d** panels, int count, bool left, int z)
{
    for (int i = 0; panels != nullptr && i < count; ++i) {
        if (panels[i] == nullptr)
            continue;
        int n = 0;
        const std::vector<Point3i> edge = newarray::Take(left ? panels[i]->GetLeft3d(n) : panels[i]->GetRight3d(n), n);
        // Only the edge's two end points count, in either order and with both heights included, so
        // a height exactly on a shared seam goes to the panel listed first.
        if (!edge.empty() && std::min(edge.front().z, edge.back().z) <= z &&
            z <= std::max(edge.front().z, edge.back().z))
            return panels[i];
    }
    return nullptr;
}

EndPanels FindEndPanels(CrossPanel2d** panels, int count, int luffZ, int leechZ, const char* owner)
{
    CrossPanel2d* luff = SpanningPanel(panels, count, true, luffZ);
    if (luff == nullptr) {
        MessageBoxA(nullptr, (std::string(owner) + "::DrawToPanels():: Luff point not found in panels").c_str(),
                    "Error", MB_OK | MB_ICONERROR);
        return {};
    }
    CrossPanel2d* leech = SpanningPanel(panels, count, false, leechZ);
    // A luff panel found alone is dropped, so testing either pointer tells whether both were
    // found.
    return leech != nullptr ? EndPanels{luff, leech} : EndPanels{};
}

bool SplitAcross(CrossPanel2d** panels, int count, CrossPanel2d& luffPanel, CrossPanel2d& leechPanel,
                 const std::vector<Point3i>& line, std::vector<Point2d>& inLuff, std::vector<Point2d>& inLeech)
{
    // Position in the array decides the side, so both panels must be in the list.
    const bool throughBottom =
        std::find(panels, panels + count, &leechPanel) < std::find(panels, panels + count, &luffPanel);
    StripEdges lp;
    StripEdges rp;
    // The luff panel also needs its 3D top, which can be the shared edge; the neighbour's 3D edges
    // are never measured from.
    if (!ReadEdges(luffPanel, line.size(), lp) || lp.top3d.size() != line.size() ||
        !ReadEdges(leechPanel, line.size(), rp))
        return false;
    const std::vector<Point3i>& shared = throughBottom ? lp.bottom3d : lp.top3d;
    auto distance = [&](size_t k) { return Inches((Point3d(line[k]) - Point3d(shared[k])).norm()); };
    inLuff.clear();
    inLeech.clear();
    size_t k = 0;
    // The first point on or past the shared edge ends the luff part for good, even if later points
    // come back. Through a bottom edge at z 100, points at z 130, 110 and 90 put two in the luff
    // panel and one in the neighbour.
    for (; k < line.size() && (throughBottom ? shared[k].z < line[k].z : shared[k].z > line[k].z); ++k)
        inLuff.push_back(throughBottom ? lp.bottom2d[k] + Upward(lp, k) * distance(k)
                                       : lp.top2d[k] - Upward(lp, k) * distance(k));
    // Continues from the same k, so each point lands in exactly one part.
    for (; k < line.size(); ++k)
        inLeech.push_back(throughBottom ? rp.top2d[k] - Upward(rp, k) * distance(k)
                                        : rp.bottom2d[k] + Upward(rp, k) * distance(k));
    return true;
}

void AddCross(CrossPanel2d& panel, const Point2d& p)
{
    constexpr double kArm = 0.25;
    panel.AddDetailLine(Point2d(p.x - kArm, p.y), Point2d(p.x + kArm, p.y));
    panel.AddDetailLine(Point2d(p.x, p.y - kArm), Point2d(p.x, p.y + kArm));
}

void MarkWalk::Along(std::vector<Point2d>& part, const std::function<void(const Point2d&)>& mark)
{
    // A part too short to have a length leaves the running distance as it was.
    if (part.size() < 2)
        return;
    const int n = static_cast<int>(part.size());
    const double to = m_from + GeomUtil::SumLength(part.data(), n);
    // m_done and m_from carry over between calls, so parts must come in line order. With first 2,
    // step 3 and count 4, a part of length 6 gets marks at 2 and 5; a following part of length 4
    // gets the target 8 at 2 from its own start, and 11 stays unmarked.
    for (; m_done < m_count; ++m_done) {
        const double target = m_first + m_done * m_step;
        // A target exactly at the end is left for the next part, which marks it at its first
        // point, so it is not drawn twice.
        if (target >= to)
            break;
        if (target >= m_from)
            mark(GeomUtil::PointOnPolyLine(part.data(), n, target - m_from));
    }
    m_from = to;
}

} // namespace legacypanels
