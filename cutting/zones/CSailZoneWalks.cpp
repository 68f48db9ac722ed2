// The zone tree's counts, panel lists and look-ups, and the parasail opening's
// neighbours and their panels: a leaf answers from its contents, an inner zone asks
// each sub-zone in list order.
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/detail/PanelSheetLayout.h"

#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

// Looks only at this zone's own contents and does not go down the tree, unlike the totals below.
int CSailZone::GetNumPanels() { return static_cast<int>(m_contents.GetPanelSet().size()); }

// The array is a fresh copy, but the panels in it still belong to the contents' unique_ptrs, so a
// caller must not delete them.
Panel2d** CSailZone::GetDevPanels(int& count)
{
    std::vector<Panel2d*> panels;
    for (const std::unique_ptr<Panel2d>& panel : m_contents.GetPanelSet())
        panels.push_back(panel.get());
    return newarray::CopyOrNull(panels, count);
}

namespace {
// A leaf answers from its contents; an inner zone hands the request to each sub-zone
// in list order.
template <class Leaf, class Inner>
void Walk(CSailZone& zone, Leaf leaf, Inner inner)
{
    // Goes down a single level: the inner callback has to call the zone's own method again to
    // reach deeper zones.
    if (zone.GetZones().empty()) {
        leaf(zone.GetZoneData());
        return;
    }
    for (CSailZone* sub : zone.GetZones())
        inner(*sub);
}

// A leaf's own count, or the sum of the sub-zones' counts.
template <class Leaf>
int SumOverLeaves(CSailZone& zone, int (CSailZone::*count)(), Leaf leaf)
{
    int total = 0;
    // Plain assignment is enough for a leaf, whose callback runs once; sub-zones add up.
    Walk(zone, [&](CSailZoneContents& contents) { total = leaf(contents); },
         [&](CSailZone& sub) { total += (sub.*count)(); });
    return total;
}
} // namespace

// Cuts separate panels, so a leaf with 4 cuts counts 5 panels and one without cuts still counts 1.
// The figure comes from the layout, not from the developed panels.
int CSailZone::GetTotalNumPanels()
{
    return SumOverLeaves(*this, &CSailZone::GetTotalNumPanels,
                         [](CSailZoneContents& contents) { return contents.GetNumCuts() + 1; });
}

int CSailZone::GetTotalNumDevPanels()
{
    return SumOverLeaves(*this, &CSailZone::GetTotalNumDevPanels,
                         [](CSailZoneContents& contents) { return contents.GetNumDevPanels(); });
}

int CSailZone::GetMaterialCount()
{
    return SumOverLeaves(*this, &CSailZone::GetMaterialCount,
                         [](CSailZoneContents& contents) { return contents.GetMaterialCount(); });
}

// The first sub-zone in list order that knows the label fills in the offset, and those after it
// are not asked.
bool CSailZone::GetPanelOutputFileOffset(CString label, Point2d& offset)
{
    if (m_zones.empty())
        return m_contents.GetPanelOutputFileOffset(label, offset);
    for (CSailZone* zone : m_zones)
        if (zone->GetPanelOutputFileOffset(label, offset))
            return true;
    return false;
}

// Places the sub-zones' panels one after another, moving offset between them: up for zones stacked
// in y, across for columns. The offset is a copy, so the caller's stays put, while counter is
// shared and runs on through the tree.
Point2d CSailZone::WritePanels(panelWriter& writer, int option, Point2d offset, int& counter)
{
    if (m_zones.empty())
        return m_contents.WritePanels(writer, this, option, offset, counter);
    const bool flipped = GetGlobalSettings()->GetFlipped();
    const bool spinnaker = m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker;
    Point2d reached(0.0, 0.0);
    for (size_t k = 0; k < m_zones.size(); ++k) {
        CSailZone& zone = *m_zones[k];
        reached = zone.WritePanels(writer, option, offset, counter);
        // The extent is measured from the offset the zone was given, so it has to be taken before
        // that offset is moved on.
        const double width = reached.x - offset.x;
        const double height = reached.y - offset.y;
        const CSailCut& second = zone.GetTopCut();
        // A top cut with a zero top or bottom marks a zone that is stacked in y. Leaving the loop
        // pass here also keeps a share of zero from reaching the division below when the cut's
        // ends are not negative.
        if (second.GetTop() == 0.0 || second.GetBottom() == 0.0) {
            offset.y += reached.y + panelsheetlayout::kZoneGap;
            // A vertical mitre zone above starts where the mitre leaves the luff.
            CSailZone* next = k + 1 < m_zones.size() ? m_zones[k + 1] : nullptr;
            if (next != nullptr && next->IsMitre() && next->GetZoneData().GetStyle() == PanelEnums::ZONE_VERTICAL)
                offset.y += (1.0 - second.GetLeft()) * height;
            continue;
        }
        double step = 0.0;
        // The sail type is tested before the level, so a spinnaker moves on by twice the width at
        // any depth, and other sails by the plain width below the root.
        if (spinnaker) {
            step = 2.0 * width;
        } else if (m_root) {
            step = width;
        } else {
            // A column is spaced by its share of the parent's width at its right cut,
            // half of it for panels placed as vertical ones.
            const double share = (second.GetTop() + second.GetBottom()) / 2.0;
            const double f = zone.GetZoneData().GetStyleForSpacing(&zone) == PanelEnums::ZONE_VERTICAL ? 0.5 : 1.0;
            // With a right cut at 0.5 top and bottom, a width of 3000 gives a step of 6000, or
            // 3000 for a vertical style.
            step = f * width / share;
        }
        offset.x = panelsheetlayout::MoveAcross(offset.x, step + panelsheetlayout::kZoneGap, flipped);
    }
    // This is the point reached by the last sub-zone, not the largest over all of them; without
    // sub-zones the leaf branch has already answered.
    return reached;
}

void CSailZone::WritePanelDetails(FILE* file, int& a, int& b, int& c)
{
    Walk(*this, [&](CSailZoneContents& contents) { contents.WritePanelDetails(file, a, b, c); },
         [&](CSailZone& zone) { zone.WritePanelDetails(file, a, b, c); });
}

void CSailZone::WriteMoldProjection(panelWriter* writer)
{
    // At a leaf, this is the leaf itself, since each level is entered by calling the method on the
    // sub-zone. The contents thus receive the zone they belong to.
    Walk(*this, [&](CSailZoneContents& contents) { contents.WriteMoldProjection(this, writer); },
         [&](CSailZone& zone) { zone.WriteMoldProjection(writer); });
}

// The counter is passed by reference through the whole walk, so each leaf goes on from the value
// the one before it left.
void CSailZone::GetAllPanels(std::vector<Panel2d*>& panels, int& counter)
{
    Walk(*this, [&](CSailZoneContents& contents) { contents.GetAllPanelsWithLabels(this, panels, counter); },
         [&](CSailZone& zone) { zone.GetAllPanels(panels, counter); });
}

void CSailZone::GetAllPanels(std::vector<Panel2d*>& panels, std::vector<int>& numbers)
{
    Walk(*this, [&](CSailZoneContents& contents) { contents.GetAllPanels(panels, numbers); },
         [&](CSailZone& zone) { zone.GetAllPanels(panels, numbers); });
}

// Pattern and sail are handed down unchanged; only the zone argument differs from leaf to leaf.
// Panels are appended to one shared list, so their order follows the order of the zones.
void CSailZone::GetAllPanelsDrawing(CSailCuttingPattern* pattern, CBasicSail* sail, std::vector<Panel2d*>& panels)
{
    Walk(*this, [&](CSailZoneContents& contents) { contents.GetAllPanelsDrawing(pattern, sail, this, panels); },
         [&](CSailZone& zone) { zone.GetAllPanelsDrawing(pattern, sail, panels); });
}

void CSailZone::GetAllPanelsDrawing(CSailCuttingPattern* pattern, CBasicSail* sail, std::vector<Panel2d*>& panels,
                                    std::vector<int>& numbers)
{
    Walk(*this,
         [&](CSailZoneContents& contents) { contents.GetAllPanelsDrawing(pattern, sail, this, panels, numbers); },
         [&](CSailZone& zone) { zone.GetAllPanelsDrawing(pattern, sail, panels, numbers); });
}

void CSailZone::GetSecondPlyRadials(CPatchLayer* layer, PatchLocation::Type location,
                                    std::vector<RadialPanel2d*>& panels, std::vector<int>& numbers)
{
    Walk(*this, [&](CSailZoneContents& contents) { contents.GetSecondPly(layer, location, panels, numbers); },
         [&](CSailZone& zone) { zone.GetSecondPlyRadials(layer, location, panels, numbers); });
}

void CSailZone::GetSecondPlyDrawing(CPatchLayer* layer, PatchLocation::Type location,
                                    std::vector<RadialPanel2d*>& panels, std::vector<int>& numbers)
{
    Walk(*this, [&](CSailZoneContents& contents) { contents.GetSecondPlyDrawing(layer, location, panels, numbers); },
         [&](CSailZone& zone) { zone.GetSecondPlyDrawing(layer, location, panels, numbers); });
}

void CSailZone::GetPanelsByMaterial(std::vector<Panel2d*>& panels, int material)
{
    Walk(*this, [&](CSailZoneContents& contents) { contents.GetPanelsByMaterial(panels, material); },
         [&](CSailZone& zone) { zone.GetPanelsByMaterial(panels, material); });
}

// Entries and counter are both shared by the whole walk, so the order of the sub-zones decides the
// order of the entries.
void CSailZone::GetPanelsByMaterial(std::vector<PanelMaterialEntry>& entries, int material, int& counter)
{
    Walk(*this, [&](CSailZoneContents& contents) { contents.GetPanelsByMaterial(entries, material, counter); },
         [&](CSailZone& zone) { zone.GetPanelsByMaterial(entries, material, counter); });
}

void CSailZone::GetAllPanelsInZoneAt(std::vector<Panel2d*>& panels, Point3i p)
{
    // The materials the contents pair with the panels are not wanted here.
    std::vector<int> materials;
    Walk(*this,
         [&](CSailZoneContents& contents) {
             // The point is tested at the leaves only, and inner zones pass it on untested. Each
             // leaf decides for itself, so if two of them hold the point, the panels of both are
             // added.
             if (PointInsideZone(p))
                 contents.GetAllPanels(panels, materials);
         },
         [&](CSailZone& zone) { zone.GetAllPanelsInZoneAt(panels, p); });
}

namespace {
// The opening zone's number when the sail's parasail detail is on.
bool OpeningZone(CBasicSail* sail, int& opening)
{
    // On false, opening is left as it was, so callers must test the result before using the
    // number.
    if (sail == nullptr || !sail->IsCorvinCustomDetailEnabled())
        return false;
    opening = sail->GetCorvinData().GetOpeningZone();
    return true;
}
} // namespace

bool CSailZone::IsCorvinSurrounding() { return IsCorvinSurroundingAbove() || IsCorvinSurroundingBelow(); }

// It is the parent's number that is compared, so this answers for sub-zones of the neighbouring
// zone. With the opening at 3, those of zone 4 lie above and those of zone 2 below.
bool CSailZone::IsCorvinSurroundingAbove()
{
    int opening = 0;
    return m_parent != nullptr && OpeningZone(m_sail, opening) && m_parent->GetZoneNum() == opening + 1;
}

bool CSailZone::IsCorvinSurroundingBelow()
{
    int opening = 0;
    return m_parent != nullptr && OpeningZone(m_sail, opening) && m_parent->GetZoneNum() == opening - 1;
}

// Without the parasail detail the three widths stay as the caller set them, so they need values
// beforehand. Both vertical widths receive the same figure.
void CSailZone::GetCorvinSeamAllows(int& cross, int& vertical, int& vertical2)
{
    if (m_sail == nullptr || !m_sail->IsCorvinCustomDetailEnabled())
        return;
    const CCorvinParasailDetail& detail = m_sail->GetCorvinData();
    cross = detail.GetCrossSeamWidth();
    vertical = detail.GetVertSeamWidth();
    vertical2 = detail.GetVertSeamWidth();
}

namespace {
// The panels of the root's sub-zone at index + shift, labelled from that sub-zone's
// index; nothing unless the opening index has a top-level zone on both sides.
void OpeningNeighbourPanels(const std::vector<CSailZone*>& zones, int index, int shift,
                            std::vector<Panel2d*>& panels)
{
    // With 5 zones only indexes 1 to 3 pass, so index + shift stays within the list for shifts of
    // -1, 0 and 1.
    if (index <= 0 || index + 1 >= static_cast<int>(zones.size()))
        return;
    // A local counter: what the walk adds to it is not handed back to the caller.
    int counter = index + shift;
    zones[static_cast<size_t>(index + shift)]->GetAllPanels(panels, counter);
}
} // namespace

// Meant for the zone that holds the top-level list, as index counts in its own m_zones. For index
// 3 it lists the panels of zone 4, with the counter starting at 4.
void CSailZone::GetCorvinOpeningTopPanels(int index, std::vector<Panel2d*>& panels)
{
    OpeningNeighbourPanels(m_zones, index, 1, panels);
}

void CSailZone::GetCorvinOpeningBotPanels(int index, std::vector<Panel2d*>& panels)
{
    OpeningNeighbourPanels(m_zones, index, -1, panels);
}

// The opening's own panels also need a zone on both sides, though neither neighbour is read here.
void CSailZone::GetCorvinOpeningPanels(int index, std::vector<Panel2d*>& panels)
{
    OpeningNeighbourPanels(m_zones, index, 0, panels);
}
