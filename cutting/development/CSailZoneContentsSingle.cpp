// A zone without seams laid flat as one panel: a cross panel between its bottom and top
// when it spans the sail, a cross panel shaped by the four-edge development of a radial
// panel for an inner zone, or a radial panel for a zone of another style.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/development/detail/ZoneStrip.h"

#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <memory>
#include <vector>

namespace {

using Edge = std::vector<Point3i>;

// Point counts travel through the panel calls as int, so the size is narrowed once here.
int SingleCount(const Edge& e) { return static_cast<int>(e.size()); }

// An empty edge goes over as a null pointer with a count of 0. Otherwise the pointer leads into
// the vector's own storage and holds only until that vector is resized or destroyed.
Point3i* SingleData(Edge& e) { return e.empty() ? nullptr : e.data(); }

// A new edge array of a panel, taken into a vector.
template <class Get>
Edge SingleTakeEdge(Get get)
{
    int n = 0;
    Point3i* raw = get(n);
    return newarray::Take(raw, n);
}

} // namespace

// Brings the top edge to the bottom's point count, settles the seam record, then picks one of
// three ways to lay the zone flat and marks the resulting panel. A null return comes with count 0.
// Past the boundary check the caller gets a new one-entry array and count 1, and that entry may
// still be null.
Panel2d** CSailZoneContents::DevelopZoneCrossCutPanel(CSailZone* zone, int& count)
{
    count = 0;
    SetParentZone(zone);
    // Without a top and a bottom boundary there is nothing to lay flat.
    if (zone == nullptr || m_sail == nullptr || !get_boundary(zone))
        return nullptr;
    const int type = m_sail->GetSailType();
    // Used only where a straight top is laid again as a geodesic: 1.0 spaces its points evenly,
    // while 1.4 does not.
    const double exponent = SpinSail() || IsFoot() ? 1.0 : 1.4;
    double variant = SpinZoneVariant(zone);
    if (type == CBasicSail::Asym)
        variant = zone->GetZoneCrossCutSurfaceAngle();
    SailSurface& surface = m_sail->GetSurface(variant);
    const bool fiber = m_fiberMode;
    count = 1;
    Panel2d** result = new Panel2d* [1] { nullptr };

    // A working copy, so that matching the counts leaves the zone's own m_top as it was.
    Edge top = m_top;
    if (top.size() != m_bottom.size()) {
        // A curved top keeps its shape and is only resampled. A straight one is rebuilt from its
        // two end points alone: with 12 points on top and 20 below, a new geodesic of 20 is asked
        // for.
        if (m_topCurved) {
            top = ResampledEdge(top, SingleCount(m_bottom), 1.0);
        } else {
            int n = SingleCount(m_bottom);
            top = newarray::Take(surface.ComputeGeodesic(m_top.front(), m_top.back(), n, exponent), n);
        }
    }
    // A surface that gives no top leaves the zone without its panel.
    if (top.empty())
        return result;

    // A zone without seams has just panel 0. The record comes back by value, so the taper ends
    // filled in below do not reach the zone's stored seam data.
    CPanelSeamData record = GetPanelSeamData(0);
    if (GetBattenLeechSeamWidth() > 0)
        CheckForBattenSeam(record, SingleData(top), SingleCount(top), SingleData(m_bottom), SingleCount(m_bottom));
    // The x of a cut's top left is its position along the top edge, and the x of its bottom right
    // the one along the bottom edge. Each taper therefore runs from the bottom cut's position to
    // the top cut's on its own edge.
    if (record.topTaper.HasTaper()) {
        record.topTaper.start = zone->GetBottomCut().GetTopLeft().x;
        record.topTaper.end = zone->GetTopCut().GetTopLeft().x;
    }
    if (record.bottomTaper.HasTaper()) {
        record.bottomTaper.start = zone->GetBottomCut().GetBottomRight().x;
        record.bottomTaper.end = zone->GetTopCut().GetBottomRight().x;
    }

    const bool spans = IsLuff() && IsLeech();
    const bool oneSide = IsLuff() != IsLeech();
    Panel2d* panel = nullptr;
    bool outputBuilt = false;
    // A zone reaching both luff and leech never goes this way, whatever its style. A seamless
    // vertical zone touching only the leech does, while a cross-cut one in the same place falls to
    // the branches below.
    if (GetStyle() != PanelEnums::ZONE_CROSS_CUT && m_cuts.empty() && !spans) {
        panel = SingleRadialPanel(top, surface);
    } else if (spans || (oneSide && !IsFoot() && zone->GetHasFlattenedTopEdge())) {
        CrossPanel2d* cross = zonestrip::NewPanel(m_bottom, top, fiber, m_fiberHeadKey, true);
        cross->SetLeftPoints(SingleData(m_luffSide), SingleCount(m_luffSide));
        cross->SetRightPoints(SingleData(m_leechSide), SingleCount(m_leechSide));
        cross->SetZoneData(this);
        if (GetUsePanelCustomData())
            cross->SetSubPanelSeamData(GetPanelSeamCustomData());
        cross->DevelopPanel(true, surface, SpinSail(), GaffKindSail());
        panel = cross;
    } else {
        panel = RadialShapedCrossPanel(top, surface, record);
        // The helper has already run BuildOutputSimple and then laid the radial shape over the
        // result, so only the seam widths are set at the end, without building again.
        outputBuilt = true;
    }
    if (panel == nullptr)
        return result;

    panel->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(0)));
    panel->SetNumSewingMarks(zone->GetNumSewingMarks());
    panel->SetLuff(IsLuff());
    panel->SetLeech(IsLeech());
    if (m_biSplit && !IsLuff())
        panel->SetBiRight();
    if (IsFoot() && type != CBasicSail::Spinnaker)
        panel->SetFoot(true);
    if (IsHead())
        panel->SetHead(true);
    // The qualified call runs Panel2d's own version even if the panel's class overrides or hides
    // it.
    panel->Panel2d::SetPanelNumber(GetPanelNum());
    if (m_biSplit) {
        panel->SetBiSplit(true);
        CSailZone* parent = zone->GetParent();
        // This flag follows the parent zone's seam location; the seam flags further down follow
        // this zone's own.
        if (parent != nullptr && parent->GetZoneData().GetSeamLocation() == PanelEnums::SEAM_LOCATION_0)
            panel->SetBiSpiltLeftSeam(true);
    }
    if (m_seamLocation == PanelEnums::SEAM_LOCATION_0)
        panel->SetLeftSeam(true);
    else if (m_seamLocation == PanelEnums::SEAM_LOCATION_1)
        panel->SetLeftSeam(false);
    else if (m_seamLocation == PanelEnums::SEAM_LOCATION_2)
        panel->SetEnglishSeam(true);
    if (outputBuilt)
        panel->SetSeamWidths(record);
    else
        panel->BuildOutputSimple(m_cuttingPattern, record);
    result[0] = panel;
    return result;
}

// Lays the zone out as a radial panel from copies of its edges, since the counts may have to
// change. The caller owns the returned panel.
Panel2d* CSailZoneContents::SingleRadialPanel(std::vector<Point3i>& topEdge, SailSurface& surface)
{
    std::unique_ptr<RadialPanel2d> panel(m_fiberMode ? new FiberRadialPanel2d(m_fiberHeadKey) : new RadialPanel2d());
    panel->SetLeftPoints(SingleData(m_luffSide), SingleCount(m_luffSide));
    Edge right = m_leechSide;
    Edge bottom = m_bottom;
    Edge top = topEdge;
    const int nLuff = SingleCount(m_luffSide);
    const int nLeech = SingleCount(m_leechSide);
    // A radial panel wants its two sides of one count: the shorter side's count is made
    // up on the edge beside it.
    if (nLuff != nLeech) {
        if (nLuff > 4 && nLeech > 4) {
            // On the leech the new points are read from the sail's leech between the heights of
            // the two ends; an inner side is resampled along its own line.
            if (IsLeech() && !m_leechSide.empty()) {
                int n = nLuff;
                right = newarray::Take(m_sail->GetLeechPoints(m_leechSide.front().z, m_leechSide.back().z, n), n);
            } else {
                right = ResampledEdge(right, nLuff, 1.0);
            }
        } else if (nLuff < 5) {
            // With 3 luff points, 10 leech points and 15 on top, the top gets 10 - 3 + 15 = 22, so
            // luff plus top equals leech plus the old top: 25 each.
            top = ResampledEdge(top, nLeech - nLuff + SingleCount(top), 1.0);
        } else {
            // Here the luff has at least 5 points and the leech at most 4, so the bottom always
            // gains points: 12, 3 and 10 give 19.
            bottom = ResampledEdge(bottom, nLuff - nLeech + SingleCount(bottom), 1.0);
        }
    }
    panel->SetRightPoints(SingleData(right), SingleCount(right));
    if (m_leftCurved)
        panel->SetLeftCurved(true);
    if (m_rightCurved)
        panel->SetRightCurved(true);
    // Outside a foot zone, or with only two points, the bottom is not handed over at all, even
    // when it was resampled above.
    if (IsFoot() && bottom.size() > 2)
        panel->SetBottomPoints(SingleData(bottom), SingleCount(bottom));
    panel->SetTopPoints(SingleData(top), SingleCount(top));
    panel->SetTriDevelUseGeo(true);
    panel->SetFanCutRadial(true);
    // The caller sets these marks too, but only after the panel has been developed.
    panel->SetLuff(IsLuff());
    panel->SetLeech(IsLeech());
    if (IsFoot() && m_sail->GetSailType() != CBasicSail::Spinnaker)
        panel->SetFoot(true);
    if (IsHead())
        panel->SetHead(true);
    panel->DevelopPanel(!m_isDrawing, surface, SpinSail(), GaffKindSail());
    return panel.release();
}

// Develops a radial panel from all four edges, builds a cross panel on the 3D edges read back from
// it, and passes the radial shape on to that one. The radial panel is only a helper and is freed
// on return; the cross panel belongs to the caller.
Panel2d* CSailZoneContents::RadialShapedCrossPanel(std::vector<Point3i>& top, SailSurface& surface,
                                                   const CPanelSeamData& record)
{
    std::unique_ptr<RadialPanel2d> radial(m_fiberMode ? new FiberRadialPanel2d(m_fiberHeadKey) : new RadialPanel2d());
    Edge left = m_luffSide;
    // Only a zone on the leech raises its left side to a longer leech's count. With 8 luff and 14
    // leech points both sides end at 14 there, while an inner zone keeps 8 on the left and has its
    // right side resampled to 8.
    if (m_leechSide.size() > m_luffSide.size() && IsLeech() && !m_luffSide.empty()) {
        int n = SingleCount(m_leechSide);
        left = newarray::Take(
            m_sail->GetSurface(0.0).ComputeGeodesic(m_luffSide.front(), m_luffSide.back(), n, 1.0), n);
    }
    Edge right = m_leechSide;
    // The test compares the zone's original sides, so a leech zone whose left side was just raised
    // still has its right side read anew from the sail.
    if (m_luffSide.size() != m_leechSide.size() && !m_leechSide.empty()) {
        if (IsLeech()) {
            int n = SingleCount(left);
            right = newarray::Take(m_sail->GetLeechPoints(m_leechSide.front().z, m_leechSide.back().z, n), n);
        } else {
            right = ResampledEdge(right, SingleCount(left), 1.0);
        }
    }
    radial->SetLeftPoints(SingleData(left), SingleCount(left));
    radial->SetRightPoints(SingleData(right), SingleCount(right));
    radial->SetBottomPoints(SingleData(m_bottom), SingleCount(m_bottom));
    radial->SetTopPoints(SingleData(top), SingleCount(top));
    radial->DevelopPanel(true, surface, SpinSail(), false);
    radial->BuildOutputSimple(m_cuttingPattern, record);

    Edge bottom3d = SingleTakeEdge([&](int& n) { return radial->Get3dBottomPoints(n); });
    Edge top3d = SingleTakeEdge([&](int& n) { return radial->Get3dTopPoints(n); });
    // A radial panel that was not laid out gives no strip to carry its shape.
    if (bottom3d.empty() || top3d.empty())
        return nullptr;
    Edge left3d = SingleTakeEdge([&](int& n) { return radial->GetLeft3d(n); });
    Edge right3d = SingleTakeEdge([&](int& n) { return radial->GetRight3d(n); });
    std::unique_ptr<CrossPanel2d> cross(zonestrip::NewPanel(bottom3d, top3d, m_fiberMode, m_fiberHeadKey, false));
    cross->SetLeftPoints(SingleData(left3d), SingleCount(left3d));
    cross->SetRightPoints(SingleData(right3d), SingleCount(right3d));
    cross->DevelopPanel(true, surface, SpinSail(), GaffKindSail());
    cross->BuildOutputSimple(m_cuttingPattern, record);
    // Comes after both panels have been developed and built with the same record, because it
    // carries the finished radial shape onto the finished strip.
    zonestrip::TakeRadialShape(*cross, *radial);
    cross->SetZoneData(this);
    if (GetUsePanelCustomData())
        cross->SetSubPanelSeamData(GetPanelSeamCustomData());
    return cross.release();
}
