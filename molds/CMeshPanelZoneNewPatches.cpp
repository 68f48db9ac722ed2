// The patch zones of the panel zone tree: corner patches closed along the zone's outline,
// reef patches closed along their reef line, and the layers found at a point.
#include "molds/CMeshPanel.h"
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CMeshPatchZoneNew.h"
#include "molds/detail/TarnelPolylines.h"

#include <algorithm>
#include <memory>

namespace {
using Line2 = std::vector<Point2d>;
using tarnelpolylines::Flat;
} // namespace

// The zone's boundary must be set first, as every patch is closed along it. The corners are read
// from the curves' ends, so the foot must run from tack to clew and the head from throat to peak.
void CMeshPanelZoneNew::AddPatchZone(PatchLocation::Type location, const std::vector<std::vector<Point3d>>& outlines)
{
    const Line2 zone = GetZoneBoundary();
    const Point2d footFirst = m_foot.empty() ? Point2d() : m_foot.front();
    const Point2d footLast = m_foot.empty() ? Point2d() : m_foot.back();
    const Point2d headFirst = m_head.empty() ? Point2d() : m_head.front();
    const Point2d headLast = m_head.empty() ? Point2d() : m_head.back();
    // A corner patch belongs to no reef, hence -1.
    auto patches = std::make_unique<CMeshPatchZoneNew>(location, -1);
    for (const auto& points : outlines) {
        if (points.empty())
            continue;
        Line2 outline = Flat(points);
        // From the upper end downwards.
        if (outline.back().y > outline.front().y)
            std::reverse(outline.begin(), outline.end());
        // The shorter way between the outline's ends is the one round the corner, which makes the
        // patch the corner piece and not the rest of the zone.
        Line2 closed = GetBoundaryCutToPoints(zone, outline.front(), outline.back(), true);
        if (closed.empty())
            continue;
        AddBoundaryPoints(outline, closed);
        const Point2d f = outline.front();
        const Point2d l = outline.back();
        // The fibre direction runs from the corner to the outline's end on one edge; tack and clew
        // use the upper end, throat and peak the lower. Head averages two: (-0.5,-3) and (1,-5)
        // give (0.25,-4). Other locations keep the default d.
        Point2d d;
        switch (location) {
        case PatchLocation::Head:
            d = ((f - headLast) + (l - headFirst)) / 2.0;
            break;
        case PatchLocation::Tack:
            d = f - footFirst;
            break;
        case PatchLocation::Clew:
            d = f - footLast;
            break;
        case PatchLocation::Throat:
            d = l - headFirst;
            break;
        case PatchLocation::Peak:
            d = l - headLast;
            break;
        default:
            break;
        }
        auto patch = std::make_unique<CMeshPanel>(std::move(closed));
        patch->SetAlignmentVec(d);
        patches->AddPatch(patch.release());
    }
    // The patch zone is stored even if no outline gave a patch, so each call adds one entry and
    // indices follow the order of calls.
    m_patchZones.push_back(std::move(patches));
}

void CMeshPanelZoneNew::AddReefPatchZone(PatchLocation::Type location, int reef,
                                         const std::vector<std::vector<Point3d>>& outlines,
                                         const std::vector<Point3d>& reefLine)
{
    const Line2 zone = GetZoneBoundary();
    Line2 line = Flat(reefLine);
    // From the luff end to the leech end.
    if (!line.empty() && line.front().x > line.back().x)
        std::reverse(line.begin(), line.end());
    auto patches = std::make_unique<CMeshPatchZoneNew>(location, reef);
    for (const auto& points : outlines) {
        if (points.empty() || line.empty())
            continue;
        Line2 outline = Flat(points);
        if (outline.back().y > outline.front().y)
            std::reverse(outline.begin(), outline.end());
        // The upper end lies on the zone's edge and the lower one on the reef line, so the patch
        // has three sides: edge, outline and reef line.
        const Point2d f = outline.front();
        const Point2d l = outline.back();
        Line2 reefPart;
        Line2 closed;
        Point2d d;
        // Any location other than ReefLuff is handled as the leech side. The edge piece runs
        // between the reef line's end and f, and d points from that end up to f.
        if (location == PatchLocation::ReefLuff) {
            reefPart = GetPolylineCutToPoints(line, line.front(), l);
            closed = GetBoundaryCutToPoints(zone, f, line.front(), true);
            d = reefPart.empty() ? Point2d() : f - reefPart.front();
        } else {
            reefPart = GetPolylineCutToPoints(line, l, line.back());
            closed = GetBoundaryCutToPoints(zone, f, line.back(), true);
            d = reefPart.empty() ? Point2d() : f - reefPart.back();
        }
        if (closed.empty())
            continue;
        // The outline joins the edge piece at f, and the reef part then closes the loop from l
        // back to the reef line's end.
        AddBoundaryPoints(outline, closed);
        AddBoundaryPoints(reefPart, closed);
        auto patch = std::make_unique<CMeshPanel>(std::move(closed));
        patch->SetAlignmentVec(d);
        patches->AddPatch(patch.release());
    }
    m_patchZones.push_back(std::move(patches));
}

void CMeshPanelZoneNew::AddPatchMaterialAndAlignmentAtPoint(Point3d p, std::vector<int>& materials,
                                                            std::vector<Point3d>& alignments) const
{
    // The lists are not cleared here, and patch zones are asked in the order they were added.
    // Children are not asked, so call this on the zone that holds the patches.
    for (const auto& zone : m_patchZones)
        zone->AddMaterialAndAlignmentAtPoint(p, materials, alignments);
}
