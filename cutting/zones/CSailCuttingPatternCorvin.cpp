// The second plies that reinforce a spinnaker's parasail opening: cut from the developed
// radial panels above, below and beside the opening along the opening's curves, bowed
// like the opening's edges, and mirrored for the other half of the sail.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>

namespace {

// The ply rows InitialiseCorvinPly cuts along: the opening edge's seam of the panel.
constexpr int kBottomRow = RadialPanel2d::BOTTOM;
constexpr int kTopRow = RadialPanel2d::TOP;
constexpr int kSideRow = RadialPanel2d::RIGHT;
// Each ply is bowed on the edge across from the opening edge it was cut along.
constexpr int kTopCurveEdge = RadialPanel2d::TOP;
constexpr int kBottomCurveEdge = RadialPanel2d::BOTTOM;
constexpr int kLuffCurveEdge = RadialPanel2d::LEFT;

bool IsRadial(const Panel2d* panel) { return panel != nullptr && panel->GetType() == Panel2d::radial; }

bool SettingsFlipPanels()
{
    const GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr && settings->GetFlipped();
}

// One of the opening's curves on the surface, the array the detail hands out kept here.
struct Curve {
    std::unique_ptr<Point3i[]> points;
    int count = 0;
    Curve(CCorvinParasailDetail& detail, Point3i* (CCorvinParasailDetail::*get)(CBasicSail*, int&), CBasicSail* sail)
    {
        points.reset((detail.*get)(sail, count));
        if (points == nullptr)
            count = 0;
    }
    bool Empty() const { return points == nullptr || count <= 0; }
};

} // namespace

UVPanel2d* CSailCuttingPattern::get_corvin_uvpanel(Panel2d* panel, int row)
{
    if (!IsRadial(panel))
        return nullptr;
    auto* ply = new UVPanel2d();
    RadialPanel2d copy(static_cast<RadialPanel2d*>(panel));
    if (SettingsFlipPanels())
        copy.Flip();
    ply->InitialiseCorvinPly(&copy, this, row);
    ply->SetCorvintPatch();
    return ply;
}

bool CSailCuttingPattern::cut_corvin_ply(UVPanel2d* panel, Point3i* curve, int count, bool flag)
{
    if (panel == nullptr || curve == nullptr || count <= 0)
        return false;
    const std::vector<Point3i> line(curve, curve + count);
    const std::vector<std::vector<Point2d>> parts = panel->Get2dPointsInPanelEx(line);
    if (parts.empty())
        return false;
    panel->CutSecondPly(parts.front(), line, flag);
    return true;
}

UVPanel2d* CSailCuttingPattern::CorvinCurvePly(Panel2d* panel, const CorvinCurve& curve)
{
    std::unique_ptr<UVPanel2d> ply(get_corvin_uvpanel(panel, curve.row));
    if (ply == nullptr || !cut_corvin_ply(ply.get(), curve.points, curve.count, curve.side))
        return nullptr;
    ply->MakeCorvinCurvedEdge(curve.bow, curve.edge);
    return ply.release();
}

void CSailCuttingPattern::AddCorvinMirror(UVPanel2d* ply, int row, Panel2d* partner)
{
    UVPanel2d* mirror = get_corvin_uvpanel(ply, row);
    // The copy was mirrored already while the settings mirror panels; otherwise the
    // other half's piece is mirrored here, so either way it lies opposite the ply.
    if (!SettingsFlipPanels())
        mirror->Flip();
    mirror->SetPanelLabel(partner->GetPanelLabel());
    m_corvinPatches.push_back(mirror);
}

void CSailCuttingPattern::AddCorvinCurvePlies(const std::vector<Panel2d*>& panels, const CorvinCurve& curve)
{
    const size_t c = panels.size();
    if (c < 2)
        return;
    // The second half mirrors the first: panel d pairs with d + c / 2, and an odd
    // count's last panel has no partner.
    const size_t half = c / 2;
    for (size_t d = 0; d < half; ++d) {
        Panel2d* p = panels[d];
        Panel2d* q = panels[d + half];
        if (!IsRadial(p))
            continue;
        UVPanel2d* ply = CorvinCurvePly(p, curve);
        if (ply == nullptr)
            continue;
        m_corvinPatches.push_back(ply);
        // The pair nearest the middle may be seamed differently (a seam down the
        // centre on one side only): its partner is cut from itself, not mirrored.
        const bool ownPiece = d + 1 == half && IsRadial(q) &&
                              !static_cast<RadialPanel2d*>(p)->GetHasSameSeamArrangement(static_cast<RadialPanel2d*>(q));
        if (ownPiece) {
            if (UVPanel2d* own = CorvinCurvePly(q, curve))
                m_corvinPatches.push_back(own);
        } else {
            AddCorvinMirror(ply, kTopRow, q);
        }
    }
}

void CSailCuttingPattern::DevelopCorvinReinforcementPanels()
{
    for (Panel2d* panel : m_corvinPatches)
        delete panel;
    m_corvinPatches.clear();
    if (m_sail == nullptr)
        return;
    CCorvinParasailDetail& detail = m_sail->GetCorvinData();
    if (!detail.Enabled())
        return;
    const int k = detail.GetOpeningZone();

    Curve top(detail, &CCorvinParasailDetail::GetTopCurvePoints3d, m_sail);
    if (!top.Empty()) {
        std::vector<Panel2d*> above;
        m_rootZone.GetCorvinOpeningTopPanels(k, above);
        const int bow = static_cast<int>(detail.GetUpperCurve(true, m_sail));
        AddCorvinCurvePlies(above, CorvinCurve{top.points.get(), top.count, kBottomRow, false, bow, kTopCurveEdge});
    }

    Curve bottom(detail, &CCorvinParasailDetail::GetBottomCurvePoints3d, m_sail);
    if (!bottom.Empty()) {
        std::vector<Panel2d*> below;
        m_rootZone.GetCorvinOpeningBotPanels(k, below);
        // Below the opening the bow turns the other way.
        const int bow = static_cast<int>(-detail.GetLowerCurve(true, m_sail));
        AddCorvinCurvePlies(below, CorvinCurve{bottom.points.get(), bottom.count, kTopRow, true, bow, kBottomCurveEdge});
    }

    std::vector<Panel2d*> beside;
    m_rootZone.GetCorvinOpeningPanels(k, beside);
    const size_t c = beside.size();
    if (c < 2 || c % 2 != 0)
        return;
    Curve luff(detail, &CCorvinParasailDetail::GetLuffCurvePoints3d, m_sail);
    Panel2d* inner = beside[c / 2 - 1];
    if (luff.Empty() || !IsRadial(inner))
        return;
    const int bow = static_cast<int>(detail.GetVerticalCurve(true, m_sail));
    UVPanel2d* ply = CorvinCurvePly(inner, CorvinCurve{luff.points.get(), luff.count, kSideRow, false, bow, kLuffCurveEdge});
    if (ply == nullptr)
        return;
    m_corvinPatches.push_back(ply);
    AddCorvinMirror(ply, kSideRow, beside[c - 1]);
}

void CSailCuttingPattern::WriteCorvinPatches(panelWriter& writer, Point2d offset, int material)
{
    if (m_sail == nullptr)
        return;
    CCorvinParasailDetail& detail = m_sail->GetCorvinData();
    if (!detail.Enabled() || (material != -1 && material != detail.GetMaterial()))
        return;
    for (Panel2d* panel : m_corvinPatches) {
        const CString label = panel->GetPanelLabel();
        Point2d position(0.0, 0.0);
        m_rootZone.GetPanelOutputFileOffset(label, position);
        panel->Write(writer, label, position + offset, true, detail.GetMaterial());
    }
}
