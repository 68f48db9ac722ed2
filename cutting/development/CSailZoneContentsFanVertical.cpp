// Fan-cut and vertical zones laid flat: one panel for every band between neighbouring
// seams, from the zone's first boundary to its last, each given the zone's seam options,
// its seam record and its plotter output, and joined to the panel before it; the
// two-panel split used to measure broadseams; the seams' top positions.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/development/detail/SeamSide.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using seamside::Side;

// The array handed to the caller: one entry per band, empty entries kept.
Panel2d** Handed(std::vector<Panel2d*>& panels, int& count)
{
    count = static_cast<int>(panels.size());
    Panel2d** result = new Panel2d*[panels.size()];
    std::copy(panels.begin(), panels.end(), result);
    return result;
}

Point2d Corner(double v) { return Point2d(v, 0.0); }

// A seam location past the layouts' own three, which a stored layout may hold: the
// allowance goes on both sides of the seam.
constexpr int kSeamBothSides = 3;

} // namespace

void CSailZoneContents::SetZonePanelOptions(Panel2d& panel, int index, CSailZone* zone,
                                            PanelEnums::EnumZoneStyle_t developer)
{
    panel.SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(index)));
    panel.SetNumSewingMarks(m_numSewingMarks);
    if (m_seamLocation == PanelEnums::SEAM_LOCATION_2)
        panel.SetEnglishSeam(true);
    if (static_cast<int>(m_seamLocation) == kSeamBothSides && developer != PanelEnums::ZONE_FAN_CUT)
        panel.SetSeamBothSides(true);
    if (m_seamLocation == PanelEnums::SEAM_LOCATION_0)
        panel.SetLeftSeam(true);
    CSailZone* parent = zone != nullptr ? zone->GetParent() : nullptr;
    if (parent == nullptr)
        return;
    const PanelEnums::EnumSeamLocation_t up = parent->GetZoneData().GetSeamLocation();
    switch (developer) {
    case PanelEnums::ZONE_FAN_CUT:
        // Only a spinnaker's fan panels take the parent's left seam.
        if (up == PanelEnums::SEAM_LOCATION_0 && m_sail != nullptr &&
            m_sail->GetSailType() == CBasicSail::Spinnaker)
            panel.SetBiSpiltLeftSeam(true);
        return;
    case PanelEnums::ZONE_VERTICAL:
        if (!m_biSplit)
            return;
        break;
    default:
        break;
    }
    if (up == PanelEnums::SEAM_LOCATION_0)
        panel.SetBiSpiltLeftSeam(true);
    if (static_cast<int>(up) == kSeamBothSides)
        panel.SetBiSplitSeamBoth(true);
}

// ---- Fan-cut zones.

Panel2d** CSailZoneContents::DevelopFanCutPanel(CSailZone* zone, int& count)
{
    count = 0;
    if (zone == nullptr || m_sail == nullptr || !get_boundary(zone))
        return nullptr;
    const int seams = GetNumCuts();
    std::vector<Panel2d*> panels(static_cast<size_t>(seams) + 1, nullptr);
    const bool topDown = seams >= 2 && m_cuts.front()->GetRight() > m_cuts.back()->GetRight();
    const bool fiber = m_fiberMode;
    // The bottom boundary goes with the right edge's curved flag and the top with the
    // left's, as the layouts have always paired them.
    const auto bottomSide = [&] { return seamside::Boundary(m_bottom, Corner(0.0), Corner(0.0), m_rightCurved); };
    const auto topSide = [&] { return seamside::Boundary(m_top, Point2d(0.0, 1.0), Point2d(0.0, 1.0), m_leftCurved); };
    const auto apply = [&](Panel2d& panel, int i, Side& upper, Side& lower, bool subPanelNumber) {
        SetZonePanelOptions(panel, i, zone, PanelEnums::ZONE_FAN_CUT);
        panel.SetFanCutRadial(true);
        if (subPanelNumber)
            panel.SetSubPanelNum(i);
        CPanelSeamData record = GetPanelSeamData(i);
        if (m_battenLeechSeamWidth > 0)
            CheckForBattenSeam(record, upper.points, upper.n, lower.points, lower.n);
        if (m_isDrawing)
            panel.SetSeamWidths(record);
        else
            panel.BuildOutputSimple(m_cuttingPattern, record);
    };

    Side running = topDown ? topSide() : bottomSide();
    for (int i = 0; i < seams; ++i) {
        CSailCut& cut = *m_cuts[static_cast<size_t>(i)];
        int n = 0;
        Point3i* line = get_vertical_cut_points(zone, &cut, n);
        Side seam = seamside::Seam(cut, line, n);
        Side& upper = topDown ? running : seam;
        Side& lower = topDown ? seam : running;
        Panel2d* panel = nullptr;
        if (upper.Exists() && lower.Exists()) {
            const bool headAbove = upper.points == m_top.data() &&
                                   (lower.topLeft.x != 0.0 || lower.topLeft.y == 1.0) && lower.bottomRight.y != 0.0;
            if (headAbove)
                panel = build_new_fan_panel_triangular_head(lower.points, lower.n, lower.topLeft.x,
                                                            lower.bottomRight.y, upper.curved, m_sail);
            else
                panel = build_new_fan_panel(upper.points, upper.n, lower.points, lower.n, upper.topLeft,
                                            upper.bottomRight, lower.topLeft, lower.bottomRight, upper.curved,
                                            lower.curved);
        }
        panels[static_cast<size_t>(i)] = panel;
        if (panel != nullptr)
            apply(*panel, i, upper, lower, true);
        Panel2d* previous = i > 0 ? panels[static_cast<size_t>(i - 1)] : nullptr;
        // A band without a panel is neither joined nor seamed.
        if (!m_isDrawing && !fiber && previous != nullptr) {
            if (m_enforceStraight && panel != nullptr)
                topDown ? flatten_edge_fan(panel, previous, true) : flatten_edge_fan(previous, panel, true);
            previous->BuildSeams();
        }
        running = std::move(seam);
    }

    // The closing panel against the other boundary; none when the last seam has no line.
    Side closing = topDown ? bottomSide() : topSide();
    Side& upper = topDown ? running : closing;
    Side& lower = topDown ? closing : running;
    Panel2d* last = nullptr;
    if (upper.Exists() && lower.Exists()) {
        const double lT = lower.topLeft.x, lL = lower.topLeft.y, lR = lower.bottomRight.y;
        const bool upperAtTop = upper.topLeft.y == 1.0 && upper.bottomRight.y == 1.0;
        if ((lT != 0.0 || lL == 1.0) && lR != 0.0 && upperAtTop)
            last = build_new_fan_panel_triangular_head(lower.points, lower.n, lT, lR, upper.curved, m_sail);
        else if (lT != 0.0 && lL != 0.0 && upperAtTop)
            last = build_new_fan_panel_triangular_head_luff(lower.points, lower.n, lT, lL, upper.curved, m_sail);
        else
            last = build_new_fan_panel(upper.points, upper.n, lower.points, lower.n, upper.topLeft, upper.bottomRight,
                                       lower.topLeft, lower.bottomRight, upper.curved, lower.curved);
    }
    panels[static_cast<size_t>(seams)] = last;
    if (m_isDrawing) {
        if (last != nullptr)
            last->SetSeamWidths(GetPanelSeamData(seams));
        return Handed(panels, count);
    }
    if (last != nullptr) {
        // The closing panel takes neither a sub-panel number nor the parent's options.
        SetZonePanelOptions(*last, seams, nullptr, PanelEnums::ZONE_FAN_CUT);
        last->SetFanCutRadial(true);
        CPanelSeamData record = GetPanelSeamData(seams);
        if (m_battenLeechSeamWidth > 0)
            CheckForBattenSeam(record, upper.points, upper.n, lower.points, lower.n);
        last->BuildOutputSimple(m_cuttingPattern, record);
    }
    if (fiber)
        return Handed(panels, count);
    Panel2d* previous = seams > 0 ? panels[static_cast<size_t>(seams - 1)] : nullptr;
    if (previous != nullptr) {
        if (m_enforceStraight && last != nullptr)
            topDown ? flatten_edge_fan(last, previous, true) : flatten_edge_fan(previous, last, true);
        previous->BuildSeams();
    }
    if (last != nullptr)
        last->BuildSeams();
    return Handed(panels, count);
}

// ---- Vertical zones.

Panel2d** CSailZoneContents::DevelopVerticalPanel(CSailZone* zone, int& count)
{
    return DevelopVerticalPanel(zone, count, m_cuts);
}

Panel2d** CSailZoneContents::DevelopVerticalPanel(CSailZone* zone, int& count, CutList& cuts)
{
    count = 0;
    if (zone == nullptr || m_sail == nullptr || !get_boundary(zone))
        return nullptr;
    const bool mitre = zone->IsMitre();
    SetParentZone(zone);
    m_numSewingMarks = zone->GetNumSewingMarks();

    // The parasail opening: its own panels are the first k of the leech side.
    const bool opening = zone->IsCorvinOpening();
    const bool surrounding = zone->IsCorvinSurrounding();
    const int k = m_sail->IsCorvinCustomDetailEnabled() ? m_sail->GetCorvinData().GetNumLeechPanels() : 0;
    int surroundAllowance = 0, openingAllowance = 0, unused = 0;
    if (surrounding || opening)
        zone->GetCorvinSeamAllows(surroundAllowance, openingAllowance, unused);
    const bool surroundAbove = surrounding && zone->IsCorvinSurroundingAbove();

    const int seams = static_cast<int>(cuts.size());
    std::vector<Panel2d*> panels(static_cast<size_t>(seams) + 1, nullptr);
    const bool inOrder = GetCutsDirection();
    const bool fiber = m_fiberMode;
    const auto apply = [&](Panel2d& panel, int i, bool openingPanel, const Side& prev, Point2d tl, Point2d br) {
        SetZonePanelOptions(panel, i, zone, PanelEnums::ZONE_VERTICAL);
        if (surrounding && i >= k) {
            if (surroundAbove)
                panel.SetCorvinCrossOpeningBottom(surroundAllowance);
            else
                panel.SetCorvinCrossOpeningTop(surroundAllowance);
        }
        if (opening && openingPanel)
            panel.SetCorvinOpeningVertical(openingAllowance);
        panel.SetMitreLowerVertical(IsFoot() && mitre);
        CPanelSeamData record = GetPanelSeamData(i);
        ApplyRadialSeamDataLeechSeam(record, prev.topLeft, prev.bottomRight, tl, br);
        // The vertical panels build their output while drawing too.
        panel.BuildOutputSimple(m_cuttingPattern, record);
        if (m_isDrawing)
            panel.SetSeamWidths(record);
    };
    // Panel i joined to the panel before it, which then builds its seams; a missing
    // panel is neither joined nor seamed.
    const auto join = [&](int i) {
        Panel2d* panel = panels[static_cast<size_t>(i)];
        Panel2d* previous = i > 0 ? panels[static_cast<size_t>(i - 1)] : nullptr;
        if (m_isDrawing || fiber)
            return;
        if (m_enforceStraight) {
            if (previous == nullptr)
                return;
            if (panel != nullptr && m_style == PanelEnums::ZONE_FAN_CUT)
                flatten_edge_fan(previous, panel, true);
            else if (panel != nullptr)
                flatten_edge_vert(previous, panel);
            previous->BuildSeams();
        } else if (m_radialSurface) {
            if (panel != nullptr)
                panel->BuildSeams();
        } else if (previous != nullptr) {
            if (panel != nullptr)
                double_edge_vert(previous, panel);
            previous->BuildSeams();
        }
    };

    Side previous = seamside::Boundary(m_luffSide, Corner(0.0), Corner(0.0), m_leftCurved);
    for (int i = 0; i < seams; ++i) {
        CSailRadialCut& cut = *cuts[static_cast<size_t>(inOrder ? i : seams - 1 - i)];
        int n = 0;
        Point3i* line = get_vertical_cut_points(zone, &cut, n);
        Side current = seamside::Seam(cut, line, n);
        Panel2d* panel = nullptr;
        if (previous.Exists() && current.Exists())
            panel = build_new_panel(previous.points, previous.n, current.points, current.n, previous.topLeft,
                                    previous.bottomRight, current.topLeft, current.bottomRight, m_sail,
                                    previous.curved, current.curved);
        panels[static_cast<size_t>(i)] = panel;
        if (panel != nullptr)
            apply(*panel, i, i == k - 1, previous, current.topLeft, current.bottomRight);
        join(i);
        previous = std::move(current);
    }

    // The last panel, against the leech side; none when the last seam has no line. A
    // zone that closes at a point, or whose far side is another edge, has no leech
    // side: the panel then closes on the zone's top and bottom beyond the last seam,
    // as the layouts measured it.
    Side leech = seamside::Boundary(m_leechSide, Corner(0.0), Corner(0.0), m_rightCurved);
    Panel2d* last = nullptr;
    if (previous.Exists())
        last = build_new_panel(previous.points, previous.n, leech.points, leech.n, previous.topLeft,
                               previous.bottomRight, leech.topLeft, leech.bottomRight, m_sail, previous.curved,
                               leech.curved);
    panels[static_cast<size_t>(seams)] = last;
    if (last != nullptr) {
        // Its own side ends on the zone's far corner of each edge the last seam reaches.
        const Point2d tl = Corner(previous.topLeft.x != 0.0 ? 1.0 : 0.0);
        const Point2d br = Corner(previous.bottomRight.x != 0.0 ? 1.0 : 0.0);
        apply(*last, seams, k == 1, previous, tl, br);
    }
    join(seams);
    // Built once: the radial-surface join has seamed it already.
    if (last != nullptr && !m_isDrawing && !fiber && (m_enforceStraight || !m_radialSurface))
        last->BuildSeams();

    // An opening zone keeps only its own k panels.
    const int total = seams + 1;
    if (opening && k > 0 && k < total) {
        const auto drop = [](Panel2d* p) { delete p; };
        if (inOrder) {
            std::for_each(panels.begin() + k, panels.end(), drop);
            panels.resize(static_cast<size_t>(k));
        } else {
            std::for_each(panels.begin(), panels.begin() + (total - k), drop);
            panels.erase(panels.begin(), panels.begin() + (total - k));
        }
    }
    return Handed(panels, count);
}

Panel2d** CSailZoneContents::DevelopSimpleVerticalPanels(CSailZone* zone, int& count, double position)
{
    count = 0;
    if (!(position > 0.0 && position < 100.0))
        return nullptr;
    CutList split;
    split.push_back(std::make_unique<CSailRadialCut>(position, position, 0.0, 0.0));
    return DevelopVerticalPanel(zone, count, split);
}

// ---- The seams' top positions.

double CSailZoneContents::GetLastTopCutPosition()
{
    double last = 0.0;
    for (const auto& cut : m_cuts)
        last = std::max(last, cut->GetTop());
    return last;
}

double CSailZoneContents::GetFirstTopCutPosition()
{
    double first = 100.0;
    for (const auto& cut : m_cuts)
        if (cut->GetTop() > 0.0)
            first = std::min(first, cut->GetTop());
    return first;
}
