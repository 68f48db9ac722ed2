// The lines a patch ply carries besides its outline: the detail lines marked into it,
// and the knockback and cut-out that trim a tack or clew ply.
#include "patches/CPatchLayer.h"

#include "geometry/GeomUtil.h"
#include "patches/CRadialPatchGores.h"

namespace {

// Ends closer than this already close the perimeter.
constexpr double kClosedGap = 0.1;

} // namespace

std::vector<Point2d> CPatchLayer::GetPerimeter()
{
    UpdateOutline(false);
    std::vector<Point2d> perimeter;
    if (m_edge1Points != nullptr)
        perimeter.assign(m_edge1Points, m_edge1Points + m_numEdge1Points);
    for (int i = 1; i < m_numCurvePoints; ++i)
        perimeter.push_back(m_curvePoints[i]);
    for (int i = m_numEdge2Points - 2; i >= 0; --i)
        perimeter.push_back(m_edge2Points[i]);
    if (perimeter.size() > 1 && (perimeter.back() - perimeter.front()).norm() > kClosedGap)
        perimeter.push_back(perimeter.front());
    return perimeter;
}

void CPatchLayer::AddDetailLines(std::vector<Point2d> line)
{
    std::vector<Point2d> inside = GeomUtil::GetPolylineCutToPerimeter(line, GetPerimeter());
    if (inside.empty())
        return;
    // A gore ply cuts its gores with the same marks.
    if (CRadialPatchGores* gores = GetRadialPatchGores())
        gores->AddDetailLines(inside);
    m_detailLines.push_back(std::move(inside));
}

void CPatchLayer::ClearDetailLines()
{
    m_detailLines.clear();
    if (CRadialPatchGores* gores = GetRadialPatchGores())
        gores->ClearDetailLines();
    m_knockback.clear();
    m_cutOut.clear();
}
