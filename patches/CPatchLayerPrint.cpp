// A ply's developed pieces as entries of the printed panel report: its gores, its
// pieces cut from the sail's panels, or the ply as one piece.
#include "patches/CPatchLayer.h"

#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "exchange/PrintEntityOutputData.h"
#include "geometry/GeomUtil.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cstdio>

namespace {
// Room for one printed name and its ending null; snprintf cuts a longer name at 199 characters
// instead of writing past the array.
constexpr int kNameSize = 200;
// A ply whose edge runs start this close together has one corner there, not two.
constexpr double kSeparateCornerGap = 10.0;

void FlipRun(Point2d* points, int n)
{
    if (points != nullptr && n > 0)
        GeomUtil::flipx(points, n);
}
} // namespace

// Appends entities made with new and does not free them. Gore, ply and aligned stack layers return
// from inside the switch; whatever leaves the switch is printed as one piece.
void CPatchLayer::GetDevelopedPatchPrintEntities(std::vector<PrintEntityOutputData*>& out, int layerIndex)
{
    const char* label = m_parent != nullptr ? m_parent->GetPositionLabel() : nullptr;
    if (label == nullptr)
        label = "";
    DevelopPatches(true);
    // Without a parent the location is -1, so reef stays false as long as no reef place has that
    // value. The later GetReefNum calls rely on this, as they use m_parent unchecked.
    const int location = m_parent != nullptr ? static_cast<int>(m_parent->GetLocation()) : -1;
    const bool reef = location == PatchLocation::ReefLuff || location == PatchLocation::ReefLeech;

    switch (m_layerType) {
    case Gores:
    case NarrowGores:
        if (CRadialPatchGores* gores = GetRadialPatchGores())
            gores->GetDevelopedPatchPrintEntities(out, layerIndex);
        return;
    case Ply:
        for (RadialPanel2d* panel : m_plyPanels) {
            if (panel == nullptr)
                continue;
            auto* entity = new PrintEntityOutputData;
            panel->GetPrintEntityOutputData(*entity, -1);
            out.push_back(entity);
        }
        return;
    case Stack:
        // A stack ply cut in several panels prints each panel, labelled as written.
        if (m_stackSeams.GetAlignmentEnabled()) {
            // With label "A", separator "-" and layerIndex 1 the prefix is "A2-"; for a reef ply
            // with reef number 0 it is "A1-2_".
            const std::string pos = label;
            const std::string sep = GetGlobalSettings()->GetPanelLabelSeparator().GetString();
            const std::string n = std::to_string(layerIndex + 1);
            PrintStackPanels(out, reef ? pos + std::to_string(m_parent->GetReefNum() + 1) + sep + n + "_"
                                       : pos + n + sep);
            return;
        }
        // A stack without alignment goes on to be printed as one piece.
        break;
    }

    UpdateOutline(false);
    // Each run needs a point because the corners below read first and last elements. The entity is
    // allocated after this check, so returning here leaks nothing.
    if (m_edge1Points == nullptr || m_edge2Points == nullptr || m_curvePoints == nullptr || m_numEdge1Points < 1 ||
        m_numEdge2Points < 1 || m_numCurvePoints < 1)
        return;
    char name[kNameSize];
    if (reef)
        std::snprintf(name, sizeof name, "Patch %s%d/%d", label, m_parent->GetReefNum() + 1, layerIndex + 1);
    else
        std::snprintf(name, sizeof name, "Patch %s%d", label, layerIndex + 1);
    auto* entity = new PrintEntityOutputData;
    entity->label = CString(name);

    // Printed as cut: mirrored with the settings for the measuring, then put back so
    // the ply itself is unchanged.
    const bool flipped = GetGlobalSettings()->GetFlipped();
    const auto flipAll = [this] {
        FlipRun(m_edge1Points, m_numEdge1Points);
        FlipRun(m_edge2Points, m_numEdge2Points);
        FlipRun(m_curvePoints, m_numCurvePoints);
    };
    // The member runs stay mirrored until the second flipAll, so nothing in between may return
    // early.
    if (flipped)
        flipAll();
    GetBoundingBox(entity->boundsMin, entity->boundsMax);
    entity->outline = GetPerimeter();
    // The area count leaves out the last outline point, where a closed outline repeats its first.
    if (entity->outline.size() > 1) {
        entity->area = GeomUtil::GetPolygonArea(entity->outline.data(), static_cast<int>(entity->outline.size()) - 1);
    }
    // Width is the extent in y and length the extent in x; the casts drop the fraction, so 1234.9
    // becomes 1234.
    entity->width = static_cast<int32_t>(entity->boundsMax.y - entity->boundsMin.y);
    entity->length = static_cast<int32_t>(entity->boundsMax.x - entity->boundsMin.x);
    // The order matters: edge 1 start is 0, curve start 1 and edge 2 end 2, matching the numbers
    // given to AddEdgeCurve below.
    entity->corners.push_back(m_edge1Points[0]);
    entity->corners.push_back(m_curvePoints[0]);
    entity->corners.push_back(m_edge2Points[m_numEdge2Points - 1]);
    // Added last so that corners 0 to 2 keep their places; a gap of exactly 10 counts as separate.
    if ((m_edge2Points[0] - m_edge1Points[0]).norm() >= kSeparateCornerGap)
        entity->corners.push_back(m_edge2Points[0]);
    entity->AddEdgeCurve(m_edge1Points, m_numEdge1Points, 0, 1, false);
    entity->AddEdgeCurve(m_curvePoints, m_numCurvePoints, 1, 2, false);
    entity->AddEdgeCurve(m_edge2Points, m_numEdge2Points, 0, 2, false);
    if (flipped)
        flipAll();
    out.push_back(entity);
}
