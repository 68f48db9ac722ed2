// A symmetric spinnaker's cross-cut zones laid flat as half panels: the sail is the
// same either side of its centre line, so each band between two cuts is cut at half
// the arc length of its edges and only the luff-side half becomes a panel, developed
// on the quarter-turned surface and mirrored into the whole panel by its output.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/development/detail/ZoneStrip.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using Edge = std::vector<Point3i>;

// The half panels are developed on the surface turned a quarter of pi towards the luff.
constexpr double kSpinQuarterPi = modelunits::kPi / 4;
// The level through the luff end is spanned by it and a point 0.1 m aft of it.
constexpr double kLevelSpan = 10000.0;
// The left edge drops points this close (0.1 mm) to the last one kept.
constexpr double kSpinSideTolerance = 10.0;
// A user-curved spinnaker cut is laid with its greatest depth at mid-chord.
constexpr double kSpinMidChord = 0.5;
constexpr double kSpinPercent = 100.0;
constexpr const char* kBadSpinCut = "CSailZoneContents::DevelopCrossCutPanelSpin( ) Bad cross cut";

int SpinCount(const Edge& e) { return static_cast<int>(e.size()); }
Point3i* SpinData(Edge& e) { return e.empty() ? nullptr : e.data(); }

// The edge from its start to half its arc length.
Edge FirstHalf(Edge& e)
{
    if (e.size() < 2)
        return {};
    const double length = GeomUtil::SumLength(e.data(), SpinCount(e));
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(e.data(), SpinCount(e), 0.0, length / 2.0, m), m);
}

// The developer's answer: a new array of one entry per band (the caller's, with its
// panels).
Panel2d** SpinHandOut(const std::vector<CrossPanel2d*>& panels, int& count)
{
    count = static_cast<int>(panels.size());
    Panel2d** result = new Panel2d*[panels.size()];
    std::copy(panels.begin(), panels.end(), result);
    return result;
}

} // namespace

bool CSailZoneContents::SpinCutEnds(CSailZone* zone, const CSailCut& cut, Point3i& luff, Point3i& leech)
{
    const double l = cut.GetLeft() / kSpinPercent, r = cut.GetRight() / kSpinPercent;
    if (zone->IsRoot()) {
        luff = m_sail->GetLuffSurface(l, r);
        leech = m_sail->GetLeechAt(r, 0);
        return true;
    }
    if (m_luffSide.empty() || m_leechSide.size() < 2)
        return false;
    luff = GeomUtil::PointOnPolyLine(m_luffSide.data(), SpinCount(m_luffSide), l * m_luffLength);
    // The half is mirrored about the centre line, so the cut runs level: its leech end
    // is found at the luff end's height, whatever the cut's own right position says.
    // The crossing is taken wherever it lies fore and aft: a half's leech side stands
    // metres aft of its luff, so no nearness to the luff end is asked of it.
    Point3i hit;
    const Point2d at(luff.x, luff.z), aft(luff.x + kLevelSpan, luff.z);
    if (!GeomUtil::PolylinePlaneIntersect(m_leechSide.data(), SpinCount(m_leechSide), at, aft, hit))
        return false;
    leech = hit;
    return true;
}

std::vector<Point3i> CSailZoneContents::SpinCutCurve(CSailZone* zone, CSailCut* cut, int count)
{
    Point3i luff, leech;
    if (!SpinCutEnds(zone, *cut, luff, leech))
        return {};
    if (cut->IsUserCurved() && !cut->IsUserCustomCurved())
        cut->SetPosition(kSpinMidChord);
    return CrossCutCurve(cut, luff, leech, 0.0, count, CrossSpacingExponent(), false);
}

CrossPanel2d* CSailZoneContents::NewSpinHalfPanel(CSailZone* zone, Edge& bottom, Edge& top)
{
    Edge lower = FirstHalf(bottom);
    Edge upper = FirstHalf(top);
    if (lower.empty() || upper.empty())
        return nullptr;
    if (upper.size() != lower.size())
        upper = ResampledEdge(upper, SpinCount(lower), 1.0);
    if (std::abs(SpinCount(lower) - SpinCount(upper)) > 1)
        MessageBoxA(nullptr, kBadSpinCut, "Error", MB_OK);
    CrossPanel2d* panel = zonestrip::NewPanel(lower, upper, false, 0, false);

    Edge left;
    if (zone->IsRoot()) {
        int n = 0;
        left = newarray::Take(m_sail->GetLuffPoints(bottom.front().z, top.front().z, n), n);
    } else {
        left = zonestrip::SidePart(m_luffSide, bottom, top, false);
    }
    GeomUtil::RemoveDuplicates(left, kSpinSideTolerance);
    panel->SetLeftPoints(SpinData(left), SpinCount(left));
    return panel;
}

void CSailZoneContents::FinishSpinPanel(CrossPanel2d* panel, CSailZone* zone, int index, bool onFoot, bool onHead)
{
    panel->DevelopPanelSpin(m_sail->GetSurface(kSpinQuarterPi));
    panel->SetLuff(true);
    panel->SetLeech(true);
    if (IsFoot() && onFoot)
        panel->SetFoot(true);
    if (IsHead() && onHead)
        panel->SetHead(true);
    if (m_seamLocation == PanelEnums::SEAM_LOCATION_2)
        panel->SetEnglishSeam(true);
    panel->CrossPanel2d::SetPanelNumber(GetPanelNum());
    panel->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(index)));
    panel->SetNumSewingMarks(zone->GetNumSewingMarks());
    panel->BuildOutputSimple(m_cuttingPattern, GetPanelSeamData(index));
}

Panel2d** CSailZoneContents::DevelopCrossCutPanelSpin(CSailZone* zone, int& count)
{
    count = 0;
    if (zone == nullptr || m_sail == nullptr || !get_boundary(zone))
        return nullptr;
    const int cuts = GetNumCuts();
    const int bands = cuts + 1;
    std::vector<CrossPanel2d*> panels(static_cast<size_t>(bands), nullptr);
    const auto at = [&](int i) { return i >= 0 && i < bands ? panels[static_cast<size_t>(i)] : nullptr; };

    // The edge two bands share is made once and handed up.
    Edge previousTop;
    double prevL = 0.0, prevR = 0.0;
    for (int i = 0; i < bands; ++i) {
        CSailCut* cut = i < cuts ? m_cuts[static_cast<size_t>(i)].get() : nullptr;
        const bool bottomIsZone = prevL == 0.0 && prevR == 0.0;
        Edge bottom = bottomIsZone ? m_bottom : std::move(previousTop);
        const double l = cut != nullptr ? cut->GetLeft() / kSpinPercent : 1.0;
        const double r = cut != nullptr ? cut->GetRight() / kSpinPercent : 1.0;
        const bool topIsZone = l == 1.0 || r == 1.0;
        // A cut whose leech end is missing leaves both its bands without a panel; the
        // surface picks the count of a cut above a missing edge.
        Edge top = topIsZone ? m_top : SpinCutCurve(zone, cut, SpinCount(bottom));

        CrossPanel2d* panel = !bottom.empty() && !top.empty() ? NewSpinHalfPanel(zone, bottom, top) : nullptr;
        panels[static_cast<size_t>(i)] = panel;
        if (panel != nullptr && !m_isDrawing) {
            FinishSpinPanel(panel, zone, i, bottomIsZone, topIsZone);
            if (!m_fiberMode) {
                if (!GetEnforceStraight()) {
                    panel->BuildSeams();
                } else if (CrossPanel2d* below = at(i - 1)) {
                    flatten_crosscut(below, panel);
                    below->BuildSeams();
                }
            }
        } else if (panel != nullptr) {
            panel->SetSeamWidths(GetPanelSeamData(i));
        } else if (CrossPanel2d* below = at(i - 1); below != nullptr && GetEnforceStraight() && !m_isDrawing &&
                                                    !m_fiberMode) {
            // Nothing above to be joined to: the panel below is seamed as it stands.
            below->BuildSeams();
        }
        previousTop = std::move(top);
        prevL = l;
        prevR = r;
    }
    if (GetEnforceStraight() && !m_isDrawing && panels.back() != nullptr)
        panels.back()->BuildSeams();

    return SpinHandOut(panels, count);
}

Panel2d** CSailZoneContents::DevelopCrossCutPanelSpinTopDown(CSailZone* zone, int& count)
{
    count = 0;
    if (zone == nullptr || m_sail == nullptr || !get_boundary(zone))
        return nullptr;
    const int cuts = GetNumCuts();
    const int bands = cuts + 1;
    std::vector<CrossPanel2d*> panels(static_cast<size_t>(bands), nullptr);

    Edge previousBottom;
    bool previousIsZone = false;
    for (int k = cuts; k >= 0; --k) {
        CSailCut* above = k < cuts ? m_cuts[static_cast<size_t>(k)].get() : nullptr;
        CSailCut* below = k > 0 ? m_cuts[static_cast<size_t>(k - 1)].get() : nullptr;
        const bool topIsZone = k == cuts || previousIsZone;
        Edge top = k == cuts ? m_top : std::move(previousBottom);
        const bool bottomIsZone = below == nullptr || below->GetLeft() == 0.0 || below->GetRight() == 0.0;
        Edge bottom = bottomIsZone ? m_bottom : SpinCutCurve(zone, below, SpinCount(top));

        CrossPanel2d* panel = !bottom.empty() && !top.empty() ? NewSpinHalfPanel(zone, bottom, top) : nullptr;
        panels[static_cast<size_t>(k)] = panel;
        CrossPanel2d* upper = k < cuts ? panels[static_cast<size_t>(k + 1)] : nullptr;
        if (panel != nullptr) {
            // Drawing or not, the top-down form develops.
            const bool closesAtTop = above != nullptr && above->GetLeft() == kSpinPercent && above->GetRight() == kSpinPercent;
            FinishSpinPanel(panel, zone, k, bottomIsZone, topIsZone || closesAtTop);
            if (!m_fiberMode) {
                if (!GetEnforceStraight()) {
                    panel->BuildSeams();
                } else if (upper != nullptr) {
                    flatten_crosscut(panel, upper);
                    upper->BuildSeams();
                }
            }
        } else if (upper != nullptr && GetEnforceStraight() && !m_fiberMode) {
            // Nothing below to be joined to: the panel above is seamed as it stands.
            upper->BuildSeams();
        }
        previousBottom = std::move(bottom);
        previousIsZone = bottomIsZone;
    }
    if (GetEnforceStraight() && panels.front() != nullptr)
        panels.front()->BuildSeams();

    return SpinHandOut(panels, count);
}
