// When a leaf zone's panels are developed again and which developer its style takes;
// the two panel sets the contents keep (the main set and the one the drawing asks
// for), the zone's place against the sail's edges, its boundary copy, and the surface
// a cross cut is laid on.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>

namespace {

using PanelSet = std::vector<std::unique_ptr<Panel2d>>;

// The surface keys of a spinnaker's luff and leech halves.
constexpr double kDevelopQuarterPi = modelunits::kPi / 4;

// The cut lines a flattened zone edge straightens.
constexpr int kDevelopBottomEdge = 0;
constexpr int kDevelopTopEdge = 2;

// Seam widths outside 0 to 1 m are most likely typing slips.
constexpr int kLargestLikelySeamWidth = 100000;

// A developer's new[] array taken over: its panels into a set, the array freed. Empty
// entries keep their place so the panels stay numbered as the zone's materials are.
PanelSet Adopt(Panel2d** panels, int count)
{
    PanelSet set;
    if (panels == nullptr)
        return set;
    for (int i = 0; i < count; ++i)
        set.emplace_back(panels[i]);
    delete[] panels;
    return set;
}

bool IsDevelopSailType(const CBasicSail* sail, int type) { return sail != nullptr && sail->GetSailType() == type; }

// Two or more seams, every one from the luff side to the leech side: a cross-cut
// layout. No vertical generator lays such seams, and the vertical developer, taking
// them from the head down, builds panels that overlap (the first the zone below the
// highest seam). One such seam alone develops soundly as two panels.
bool CrossCutsOnly(const std::vector<std::unique_ptr<CSailRadialCut>>& cuts)
{
    if (cuts.size() < 2)
        return false;
    for (const auto& cut : cuts) {
        // The seam's own ends, as the seam order reads them, not the stored copy's.
        const CSailCut& c = *cut;
        if (c.GetTop() != 0.0 || c.GetBottom() != 0.0 || c.GetLeft() <= 0.0 || c.GetRight() <= 0.0)
            return false;
    }
    return true;
}

// The style a zone's seams from luff to leech develop in: the one they were laid in,
// as the zone's seam record holds it; either side-to-side style when no record says.
const char* SideToSideStyleName(CSailZone* zone)
{
    if (zone != nullptr && zone->GetSeamScriptData().isValid) {
        switch (zone->GetSeamScriptData().zoneStyle) {
        case PanelEnums::ZONE_CROSS_CUT:
            return "cross-cut";
        case PanelEnums::ZONE_FAN_CUT:
            return "fan-cut";
        default:
            break;
        }
    }
    return "cross-cut or fan-cut";
}

} // namespace

void CSailZoneContents::DevelopPanels(CSailCuttingPattern* pattern, CBasicSail* sail, CSailZone* zone, bool force)
{
    if (m_devPanels.empty())
        m_needsDevelopment[0] = true;
    bool& dirty = m_needsDevelopment[m_isDrawing ? 1 : 0];
    if (!dirty && !force)
        return;
    update_material_alignment(0);
    m_fiberMode = false;
    DeleteDevPanels();
    m_spinnaker = IsDevelopSailType(sail, CBasicSail::Spinnaker) || IsDevelopSailType(sail, CBasicSail::Asym);
    int count = 0;
    Panel2d** panels = DevelopPanel(pattern, zone, count);
    (m_isDrawing ? m_drawingPanels : m_devPanels) = Adopt(panels, count);
    dirty = false;
}

bool CSailZoneContents::CheckSeamWidths()
{
    for (int width : {m_crossSeamWidth, m_radialSeamWidth, m_splitSeamWidth}) {
        if (width >= 0 && width <= kLargestLikelySeamWidth)
            continue;
        const GlobalSettings* settings = GetGlobalSettings();
        CString text;
        text.Format("You entered a seam width of %.1f%s, did you mean to?",
                    settings != nullptr ? settings->ToUiUnits(width) : static_cast<double>(width),
                    settings != nullptr ? settings->GetUiUnitStr().GetString() : "");
        MessageBoxA(nullptr, text.GetString(), "Possibly Bad Input", MB_OK | MB_ICONERROR);
        return true;
    }
    return false;
}

bool CSailZoneContents::WholeZoneIsSpinnaker(CSailZone* zone) const
{
    return IsDevelopSailType(m_sail, CBasicSail::Spinnaker) && zone != nullptr &&
           (zone->IsRoot() || zone->GetParentIsRoot());
}

Panel2d** CSailZoneContents::DevelopBySeams(CSailZone* zone, int& count, bool spinForm)
{
    check_seam_order(zone);
    if (m_style == PanelEnums::ZONE_CROSS_CUT) {
        switchCrossCutsToLeechPos(zone);
        if (spinForm)
            return m_topDown ? DevelopCrossCutPanelSpinTopDown(zone, count) : DevelopCrossCutPanelSpin(zone, count);
        return m_topDown ? DevelopCrossCutPanelTopDown(zone, count) : DevelopCrossCutPanel(zone, count);
    }
    switch (m_style) {
    case PanelEnums::ZONE_RADIAL_AFT:
        return DevelopRadialAftPanel(zone, count);
    case PanelEnums::ZONE_FAN_CUT:
        return DevelopFanCutPanel(zone, count);
    case PanelEnums::ZONE_RADIAL_FWD:
        return DevelopRadialFwdPanel(zone, count);
    case PanelEnums::ZONE_VERTICAL:
        if (CrossCutsOnly(m_cuts)) {
            // Refused rather than handed on as panels that cover the sail more than once.
            CString text;
            text.Format("The zone's seams run from luff to leech, but the zone is laid out vertical: "
                        "no panels are developed. Set the zone to %s and lay its seams again.",
                        SideToSideStyleName(zone));
            MessageBoxA(nullptr, text.GetString(), "Bad zone layout", MB_OK | MB_ICONERROR);
            return nullptr;
        }
        return DevelopVerticalPanel(zone, count);
    default:
        // A style beyond the known ones has no developer: no panels.
        return nullptr;
    }
}

Panel2d** CSailZoneContents::DevelopPanel(CSailCuttingPattern* pattern, CSailZone* zone, int& count)
{
    if (const GlobalSettings* settings = GetGlobalSettings()) {
        m_radialSurface = settings->GetRadialSurface();
        m_zoneSeamsShaped = settings->GetZoneSeamsShaped();
        m_flipped = settings->GetFlipped();
    }
    m_numSewingMarks = zone != nullptr ? zone->GetNumSewingMarks() : 0;
    count = 0;
    SetPanelBorders(zone);
    CheckSeamWidths();
    m_cuttingPattern = pattern;
    if (!m_cuts.empty() && m_trueRadial) {
        const bool spinForm = pattern != nullptr && IsDevelopSailType(pattern->GetSail(), CBasicSail::Spinnaker) &&
                              zone != nullptr && (zone->IsRoot() || !zone->GetIsBiRadialSpinZone());
        return DevelopBySeams(zone, count, spinForm);
    }
    if (WholeZoneIsSpinnaker(zone))
        return DevelopCrossCutPanelSpin(zone, count);
    Panel2d** panels = DevelopZoneCrossCutPanel(zone, count);
    if (panels != nullptr && count > 0 && panels[0] != nullptr && !m_isDrawing && !m_fiberMode)
        FinishWholeZonePanel(*panels[0]);
    return panels;
}

void CSailZoneContents::FinishWholeZonePanel(Panel2d& panel)
{
    // A zone edge the pattern flattened is sewn to a straight edge: the panel's cut line
    // along it goes straight between its ends. A radial panel keeps its lines.
    auto* cross = panel.GetType() == Panel2d::cross ? dynamic_cast<CrossPanel2d*>(&panel) : nullptr;
    if (cross != nullptr && m_parentZone != nullptr) {
        if (m_parentZone->GetHasFlattenedTopEdge())
            cross->StraightenCutLine(kDevelopTopEdge);
        else if (m_parentZone->GetHasFlattenedBotEdge())
            cross->StraightenCutLine(kDevelopBottomEdge);
    }
    panel.BuildSeams();
}

Panel2d** CSailZoneContents::DevelopPanelFiber(CSailCuttingPattern* pattern, CSailZone* zone, int& count)
{
    if (const GlobalSettings* settings = GetGlobalSettings()) {
        m_radialSurface = settings->GetRadialSurface();
        m_flipped = settings->GetFlipped();
    }
    SetPanelBorders(zone);
    CheckSeamWidths();
    count = 0;
    m_cuttingPattern = pattern;
    if (!m_cuts.empty() && m_trueRadial) {
        // Unlike the plain development, the halves of a spinnaker split down the middle
        // take the spinnaker form too.
        const bool spinForm = pattern != nullptr && IsDevelopSailType(pattern->GetSail(), CBasicSail::Spinnaker) &&
                              zone != nullptr && (zone->IsRoot() || zone->GetParentIsRoot());
        return DevelopBySeams(zone, count, spinForm);
    }
    if (WholeZoneIsSpinnaker(zone))
        return DevelopCrossCutPanelSpin(zone, count);
    return DevelopZoneCrossCutPanel(zone, count);
}

void CSailZoneContents::DevelopFiberPanels(CSailCuttingPattern* pattern, CSailZone* zone, int fiberHeadKey)
{
    update_material_alignment(0);
    m_cuttingPattern = pattern;
    if (pattern != nullptr)
        m_sail = pattern->GetSail();
    m_fiberMode = true;
    m_fiberHeadKey = fiberHeadKey;
    m_devPanels.clear();
    m_spinnaker = false;
    int count = 0;
    Panel2d** panels = DevelopPanelFiber(pattern, zone, count);
    m_devPanels = Adopt(panels, count);
}

void CSailZoneContents::BuildSeams()
{
    if (m_devPanels.empty() || !m_fiberMode)
        return;
    for (size_t i = 0; i < m_devPanels.size(); ++i) {
        Panel2d* panel = m_devPanels[i].get();
        if (m_enforceStraight && i + 1 < m_devPanels.size())
            flatten_crosscut(panel, m_devPanels[i + 1].get());
        if (panel != nullptr)
            panel->BuildSeams();
    }
}

void CSailZoneContents::DoPostFiberFlips()
{
    if (!m_fiberMode)
        return;
    for (std::unique_ptr<Panel2d>& panel : m_devPanels)
        if (panel != nullptr)
            panel->do_delayed_flip();
}

void CSailZoneContents::DeleteDevPanels() { (m_isDrawing ? m_drawingPanels : m_devPanels).clear(); }

Panel2d** CSailZoneContents::GetPanels(int& count)
{
    std::vector<Panel2d*> panels;
    for (const std::unique_ptr<Panel2d>& panel : GetPanelSet())
        panels.push_back(panel.get());
    return newarray::CopyOrNull(panels, count);
}

void CSailZoneContents::DrawFiberGroup(Point3d** paths, int count, int* counts, int group, int headConfig)
{
    if (!m_fiberMode || m_devPanels.empty() || m_devPanels.front() == nullptr)
        return;
    for (auto& panel : m_devPanels) {
        if (panel == nullptr)
            continue;
        if (panel->GetType() == Panel2d::radial) {
            if (auto* radial = dynamic_cast<FiberRadialPanel2d*>(panel.get()))
                radial->AddFiberGroup(paths, count, counts, group, headConfig);
        } else if (panel->GetType() == Panel2d::cross) {
            if (auto* fibre = dynamic_cast<FiberPanel2d*>(panel.get()))
                fibre->AddFiberGroup(paths, count, counts, group, headConfig);
        }
    }
}

void CSailZoneContents::SetDeveloped(Panel2d* panel)
{
    m_devPanels.clear();
    PushDeveloped(panel);
}

void CSailZoneContents::PushDeveloped(Panel2d* panel)
{
    m_devPanels.emplace_back(panel);
    m_fiberMode = true;
}

void CSailZoneContents::SetPanelBorders(CSailZone* zone)
{
    if (zone == nullptr)
        return;
    m_onFoot = m_onHead = m_onLuff = m_onLeech = m_biSplit = false;
    if (zone->IsRoot()) {
        m_onFoot = m_onHead = m_onLuff = m_onLeech = true;
        return;
    }
    CSailZone* parent = zone->GetParent();
    if (parent == nullptr)
        return;
    Point2d bTL, bBR, tTL, tBR;
    zone->GetBottomCut(bTL, bBR);
    zone->GetTopCut(tTL, tBR);
    if (parent->IsRoot()) {
        m_onFoot = bTL.y == 0.0 && bBR.y == 0.0;
        m_onHead = (tTL.y == 0.0 && tBR.y == 0.0) || (tTL.y == 1.0 && tBR.y == 1.0);
        m_onLuff = (bTL.x == 0.0 && bBR.x == 0.0) || tTL.y != 0.0;
        m_onLeech = (tTL.x == 1.0 && tBR.x == 1.0) || tBR.y != 0.0;
        m_biSplit = m_onLuff != m_onLeech;
        return;
    }
    m_biSplit = true;
    CSailZoneContents& up = parent->GetZoneData();
    up.SetPanelBorders(parent);
    m_onFoot = up.m_onFoot;
    m_onHead = up.m_onHead;
    if (bTL.x == 0.0 && bBR.x == 0.0)
        m_onLuff = up.m_onLuff;
    if (tTL.x == 1.0 && tBR.x == 1.0)
        m_onLeech = up.m_onLeech;
    // A band across its parent: the parent's sides, and its foot or head only where the
    // band reaches them.
    if ((bTL.y != 0.0 && bBR.y != 0.0) || (tTL.y != 0.0 && tBR.y != 0.0)) {
        m_onFoot = bTL.y == 0.0 && bBR.y == 0.0 && up.m_onFoot;
        m_onHead = tTL.y == 1.0 && tBR.y == 1.0 && up.m_onHead;
        m_onLuff = up.m_onLuff;
        m_onLeech = up.m_onLeech;
        if (m_onLuff && m_onLeech)
            m_biSplit = false;
    }
}

bool CSailZoneContents::get_boundary(CSailZone* zone)
{
    // The zone's edge getters refresh its boundary first when it is marked.
    const auto take = [zone](std::vector<Point3i>& into, Point3i* (CSailZone::*edge)(int&)) {
        int n = 0;
        Point3i* pts = (zone->*edge)(n);
        if (pts != nullptr && n > 0)
            into.assign(pts, pts + n);
        else
            into.clear();
    };
    const auto length = [](std::vector<Point3i>& e) {
        return e.empty() ? 0.0 : GeomUtil::SumLength(e.data(), static_cast<int>(e.size()));
    };
    take(m_bottom, &CSailZone::GetBottomEdge);
    take(m_top, &CSailZone::GetTopEdge);
    // Without a bottom or a top the lengths and the mark stay as they were, so the
    // callers' own checks see a boundary still to be made.
    if (m_bottom.empty() || m_top.empty())
        return false;
    take(m_luffSide, &CSailZone::GetLeftEdge);
    take(m_leechSide, &CSailZone::GetRightEdge);
    m_bottomLength = length(m_bottom);
    m_topLength = length(m_top);
    m_luffLength = length(m_luffSide);
    m_leechLength = length(m_leechSide);
    m_bottomCurved = zone->GetBottomCurved();
    m_topCurved = zone->GetTopCurved();
    m_leftCurved = zone->GetLeftCurved();
    m_rightCurved = zone->GetRightCurved();
    m_boundaryDirty = false;
    return true;
}

double CSailZoneContents::GetSurfaceAlphaForCrossCut(CSailZone* zone, Point3i a, Point3i b)
{
    if (m_sail == nullptr)
        return 0.0;
    if (m_sail->GetSailType() == CBasicSail::Asym) {
        const auto slope = [](const Point3i& from, const Point3i& to) {
            return to.x - from.x > 0 ? std::atan(static_cast<double>(to.y - from.y) / (to.x - from.x)) : 0.0;
        };
        const double chord = slope(a, b);
        SailSurface& surface = m_sail->GetSurface(chord);
        Point3i p = a * 0.9 + b * 0.1;
        surface.GetOffset(p);
        const double start = slope(a, p);
        // The weight of a as the kernel forms 1 - 0.9.
        Point3i q = b * 0.9 + a * 0.09999999999999998;
        surface.GetOffset(q);
        const double end = slope(q, b);
        return std::fabs(start) > 0.0 && std::fabs(end) > 0.0 ? 0.5 * end + 0.5 * start : chord;
    }
    if (m_sail->GetSailType() == CBasicSail::Spinnaker) {
        if (zone == nullptr || zone->GetParent() == nullptr || zone->GetParent()->GetParent() == nullptr)
            return 0.0;
        if (m_onLuff && !m_onLeech)
            return kDevelopQuarterPi;
        if (m_onLeech && !m_onLuff)
            return -kDevelopQuarterPi;
    }
    return 0.0;
}

