// A cross-cut zone laid flat: one panel for every band between two neighbouring cross
// cuts, from the zone's bottom up (the ordinary layout) or from its top down (the
// hybrid layout), with the cuts' ends on the zone's edges, the panel a single-band zone
// keeps, and the band boundary of the older cross-cut layout.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCrossCut.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/development/detail/ZoneStrip.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPanelBuilder.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Edge = std::vector<Point3i>;

// The quarter turn of the rotated surfaces, as the kernel forms it.
constexpr double kCrossDevQuarterPi = modelunits::kPi / 4;
// A band whose lower cut climbs more steeply than this (10 degrees, the kernel's
// literal) towards the leech is laid on the rotated surface.
constexpr double kSteepCut = 0.17453292519943278;
// The lowest band's bottom edge has at least this many points.
constexpr int kMinBottomPoints = 20;
// Side edges lose points closer than this (0.1 mm) to the last point kept.
constexpr int kCrossDevSideTolerance = 10;

int CrossDevCount(const Edge& e) { return static_cast<int>(e.size()); }

// Gives null for an empty edge, so the pointer and the count from CrossDevCount can be passed on
// together without touching data that is not there.
Point3i* CrossDevData(Edge& e) { return e.empty() ? nullptr : e.data(); }

// The polyline at arc length s; the origin for an empty one.
Point3i CrossDevAt(Edge& e, double s) { return e.empty() ? Point3i() : GeomUtil::PointOnPolyLine(e.data(), CrossDevCount(e), s); }

// The left edge up to its point nearest the throat.
Edge ToThroat(Edge& left, Point3i throat)
{
    // With fewer than two points there is no stretch to cut, so the edge goes back as it came.
    if (left.size() < 2)
        return left;
    // The search compares the polyline's own points only, not places between them, so the trimmed
    // edge ends on an existing vertex. On a tie the lower of the two wins, as min_element keeps
    // the first.
    const auto nearest = std::min_element(left.begin(), left.end(), [&](const Point3i& a, const Point3i& b) {
        return (a - throat).norm() < (b - throat).norm();
    });
    int m = 0;
    Edge part =
        newarray::Take(GeomUtil::GetPointsFromPolyLineByPositions(left.data(), CrossDevCount(left), left.front(), *nearest, m), m);
    // If the cut-out gives nothing, the whole edge is kept rather than leaving the band without a
    // left side.
    return part.empty() ? left : part;
}

// A cut line of more than two points straightened to its chord.
void StraightenCut(Panel2d* panel, int edge)
{
    // Panels of another kind, such as the fan panel of a triangular head, may reach this point;
    // unless they are cross panels they are left as they are.
    auto* cross = dynamic_cast<CrossPanel2d*>(panel);
    if (cross == nullptr)
        return;
    int n = 0;
    Point2d* line = cross->GetCutPoints(edge, n);
    if (line == nullptr || n <= 2)
        return;
    // Only the first and last points survive, so the corners stay put while the curve between them
    // goes.
    cross->SetCut(edge, new Point2d[2]{line[0], line[n - 1]}, 2);
}

bool CrossDevStraightBottom()
{
    // Without global settings the answer is false, which sends the caller to the branch that
    // straightens the top of the last band instead.
    const GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr && settings->GetStraightBottom();
}

} // namespace

// ---- Shared by the cross-cut and single-panel developments.

bool CSailZoneContents::SpinSail() const
{
    return m_sail != nullptr &&
           (m_sail->GetSailType() == CBasicSail::Spinnaker || m_sail->GetSailType() == CBasicSail::Asym);
}

// Wider than the throat tests in DevelopCrossCutPanel, which look for Gaff and GaffLow only: a
// Dhow sail counts here but is given no throat point there.
bool CSailZoneContents::GaffKindSail() const
{
    if (m_sail == nullptr)
        return false;
    const int type = m_sail->GetSailType();
    return type == CBasicSail::Gaff || type == CBasicSail::GaffLow || type == CBasicSail::Dhow;
}

// The point spacing exponent handed to the resampling and surface curve calls: 1.0 for the two
// spinnaker kinds, 1.4 for the rest and also when there is no sail.
double CSailZoneContents::CrossSpacingExponent() const { return SpinSail() ? 1.0 : 1.4; }

std::vector<Point3i> CSailZoneContents::ResampledEdge(std::vector<Point3i>& edge, int count, double exponent)
{
    if (edge.size() < 2 || count < 2)
        return edge;
    int m = count;
    return newarray::Take(GeomUtil::Interpolate(edge.data(), CrossDevCount(edge), m, exponent), m);
}

// Picks the line by the cut's kind: a custom curve, a curve given by position and depth, or a
// geodesic when the cut is plain or null. The variant selects the surface on which it is computed.
// An empty result is possible, and both development loops then leave that band without a cross
// panel.
std::vector<Point3i> CSailZoneContents::CrossCutCurve(CSailCut* cut, Point3i l, Point3i r, double variant, int count,
                                                      double exponent, bool orient)
{
    if (m_sail == nullptr)
        return {};
    SailSurface& surface = m_sail->GetSurface(variant);
    int n = count;
    Point3i* raw = nullptr;
    if (cut != nullptr && cut->IsUserCustomCurved()) {
        // The scaling to the chord length between l and r is done on a copy, so the curve stored
        // in the cut can serve again for other ends.
        CEditableCurve scaled(cut->GetCustomCurve());
        scaled.Scale((Point3d(l) - Point3d(r)).norm(), true);
        raw = surface.ComputeSurfaceCurve(l, r, scaled, n, exponent, false);
    } else if (cut != nullptr && cut->IsUserCurved()) {
        raw = surface.ComputeSurfaceCurve(l, r, cut->GetPosition(), cut->GetDepth(), n, exponent, false);
    } else {
        raw = surface.ComputeGeodesic(l, r, n, exponent);
    }
    Edge curve = newarray::Take(raw, n);
    // Turns the curve round when it starts nearer r than l. The bottom-up loop asks for this
    // because it takes front() as the left corner and back() as the right one.
    if (orient && !curve.empty() && (curve.front() - l).norm() > (curve.front() - r).norm())
        std::reverse(curve.begin(), curve.end());
    return curve;
}

// ---- The order and ends of the cuts.

bool CSailZoneContents::IsCrossCutOrderTopDown()
{
    // A single cut has no order, so it counts as bottom-up.
    if (m_cuts.size() < 2)
        return false;
    const CSailRadialCut& first = *m_cuts.front();
    const CSailRadialCut& last = *m_cuts.back();
    // When the last cut's left end is at 0, the right ends decide: 70 on the first cut and 30 on
    // the last means top-down. Otherwise the left ends are compared in the same way.
    if (last.GetLeft() == 0.0)
        return first.GetRight() > last.GetRight();
    return first.GetLeft() > last.GetLeft();
}

void CSailZoneContents::get_crosscut_end_points(CSailZone* zone, Point2d topLeft, Point2d bottomRight, Point3i& left,
                                                Point3i& right, double& alpha)
{
    if (zone == nullptr)
        return;
    // The positions are fractions from 0 to 1, packed in pairs: topLeft holds the top and left
    // positions, bottomRight the bottom and right ones. A zero top or bottom means that the cut
    // does not end on that edge.
    const double top = topLeft.x, l = topLeft.y, bottom = bottomRight.x, r = bottomRight.y;
    if (top != 0.0) {
        left = CrossDevAt(m_top, top * m_topLength);
        right = CrossDevAt(m_leechSide, r * m_leechLength);
    } else {
        // The root zone takes both ends from the sail's own surface functions, while other zones
        // measure along their stored side edges.
        if (zone->IsRoot() && m_sail != nullptr) {
            left = m_sail->GetLuffSurface(l, m_sail->ToLuffPos(r));
            right = m_sail->GetLeechSurface(l, r);
        } else {
            left = CrossDevAt(m_luffSide, l * m_luffLength);
            right = CrossDevAt(m_leechSide, r * m_leechLength);
        }
        if (bottom != 0.0) {
            // A cut that reaches the bottom edge has one end moved there: the right end if its
            // right position is 0, else the left. With l = 0.4, r = 0 and bottom = 0.3 it runs
            // from 40% of the luff side to 30% along the bottom.
            const Point3i onBottom = CrossDevAt(m_bottom, bottom * m_bottomLength);
            (r == 0.0 ? right : left) = onBottom;
        }
    }
    alpha = GetSurfaceAlphaForCrossCut(zone, left, right);
}

// ---- Bottom-up development.

Panel2d** CSailZoneContents::DevelopCrossCutPanel(CSailZone* zone, int& count)
{
    // Set before any early return, so a caller that gets null also sees zero panels.
    count = 0;
    // Without a top and a bottom boundary no band has an edge to start from.
    if (zone == nullptr || m_sail == nullptr || !get_boundary(zone))
        return nullptr;
    // The loop needs the cuts from bottom to top. Cuts stored the other way are reversed in place
    // here and must be put back before the function returns, together with the panel order.
    const bool reversed = IsCrossCutOrderTopDown();
    if (reversed)
        ReverseCuts();
    const double exponent = CrossSpacingExponent();
    const int type = m_sail->GetSailType();
    // The cuts lie between the bands, so three cuts give four bands, and the last band has no cut
    // of its own above it.
    const int bands = GetNumCuts() + 1;
    std::vector<Panel2d*> panels(static_cast<size_t>(bands), nullptr);

    // State carried from one band to the next: the top cut of one band is the bottom cut of the
    // following one. Starting with both side positions at zero makes the first band begin on the
    // zone's bottom edge.
    double prevTop = 0.0, prevLeft = 0.0, prevRight = 0.0;
    Point3i prevL, prevR;
    double prevVariant = 0.0;
    CSailCut* prevCut = nullptr;
    const bool fiber = m_fiberMode;
    const Point3i throat = type == CBasicSail::Gaff || type == CBasicSail::GaffLow ? m_sail->GetThroat() : Point3i();

    for (int i = 0; i < bands; ++i) {
        CSailCut* cut = i < GetNumCuts() ? m_cuts[static_cast<size_t>(i)].get() : nullptr;
        double variant = 0.0;

        // Bottom edge.
        Edge bottom;
        const bool bottomIsZone = prevLeft == 0.0 && prevRight == 0.0;
        if (bottomIsZone) {
            bottom = ResampledEdge(m_bottom, std::max(CrossDevCount(m_bottom), kMinBottomPoints), exponent);
            if (!bottom.empty()) {
                // The ends are put back to the zone's exact corners after the resampling, since
                // the side edges are later pinned to these points.
                bottom.front() = m_bottom.front();
                bottom.back() = m_bottom.back();
            }
        } else {
            const Point3i chord = prevR - prevL;
            // The test on x also keeps the division away from zero. A chord of 1000 by 200 has an
            // angle of about 0.197 and gets the rotated surface; one of 1000 by 100 has about
            // 0.0997 and does not.
            if (chord.x > 0 && std::atan(static_cast<double>(chord.y) / chord.x) > kSteepCut)
                variant = kCrossDevQuarterPi;
            if (type == CBasicSail::Asym) {
                // An Asym sail replaces the steepness choice with the surface angle of the cut
                // above; the two end points found here are discarded. The last band has no such
                // cut and goes on with the angle of the band below.
                if (cut != nullptr) {
                    Point3i l, r;
                    get_crosscut_end_points(zone, cut->GetTopLeft() / 100.0, cut->GetBottomRight() / 100.0, l, r,
                                            variant);
                } else {
                    variant = prevVariant;
                }
            }
            bottom = CrossCutCurve(prevCut, prevL, prevR, variant, 0, exponent, true);
        }

        // Top edge.
        const Point2d tl = cut != nullptr ? cut->GetTopLeft() / 100.0 : Point2d(0.0, 1.0);
        const Point2d br = cut != nullptr ? cut->GetBottomRight() / 100.0 : Point2d(0.0, 1.0);
        const double curTop = tl.x, curLeft = tl.y, curRight = br.y;
        Edge top;
        bool topIsZone = false, gaffBand = false, headBand = false;
        Point3i curL, curR;
        // One end at the very top of its side is enough for the band to take the zone's top edge
        // instead of a computed curve.
        if (curLeft == 1.0 || curRight == 1.0) {
            top = m_top;
            topIsZone = true;
            curL = m_top.front();
            curR = m_top.back();
            const bool gaffHead = type == CBasicSail::Gaff && IsHead();
            // The band starts below the throat, so its top edge is built from the luff points
            // beyond the throat plus the far end of the head. The left edge is then cut back to
            // the throat further down, otherwise both edges would cover that stretch.
            if (gaffHead && !bottom.empty() && bottom.front().z < throat.z) {
                int k = 0;
                top = newarray::Take(m_sail->GetLuffPointsFromThroat(1, m_sail->GetLuffLength(), k), k);
                top.push_back(m_top.back());
                topIsZone = false;
                // Kept apart from topIsZone, since the top is no longer the zone's own edge but
                // later steps must still recognise this band.
                gaffBand = true;
            } else if (!gaffHead && prevTop != 0.0 && prevRight != 0.0) {
                // The cut below already ended on the top edge, so only a triangular corner is
                // left, with no left side; it becomes a fan panel instead of a cross panel.
                headBand = true;
            }
        } else {
            // This also overwrites variant, so the top curve and the later DevelopPanel call use
            // the surface angle belonging to this cut's ends.
            get_crosscut_end_points(zone, tl, br, curL, curR, variant);
            top = CrossCutCurve(cut, curL, curR, variant, 0, exponent, true);
        }

        Panel2d* panel = nullptr;
        // A surface that gives no curve leaves the band without a panel.
        if (!headBand && !bottom.empty() && !top.empty()) {
            // Side edges; the root's left side climbs onto the head edge when the cut
            // ends there.
            Edge left, right;
            BandSides(zone, bottom, top, left, right);
            // Adds the stretch of the head edge between the two cuts. With prevTop 0.2, curTop 0.5
            // and a top length of 4000, it runs from 800 to 2000. If the lower cut was already on
            // the head, this stretch is the whole left side; otherwise it is appended without its
            // first point, the start of the top edge.
            if (zone->IsRoot() && curTop != 0.0) {
                int m = 0;
                Edge part = newarray::Take(GeomUtil::GetPointsFromPolyLine(m_top.data(), CrossDevCount(m_top),
                                                                           prevTop * m_topLength,
                                                                           curTop * m_topLength, m),
                                           m);
                if (prevTop != 0.0)
                    left = part;
                else if (part.size() > 1)
                    left.insert(left.end(), part.begin() + 1, part.end());
            }
            if (gaffBand)
                left = ToThroat(left, throat);

            // Corners, on the band's own copies.
            if (!left.empty()) {
                // Pins the ends of the sides to the ends of the cuts, so the four edges share
                // exact corners. This must follow the head-edge and throat changes above, which
                // move where the left side ends.
                left.front() = bottom.front();
                left.back() = top.front();
            }
            if (!right.empty()) {
                right.front() = bottom.back();
                right.back() = top.back();
            }
            // The bottom sets the number of points, and the top is resampled to match it.
            if (top.size() != bottom.size())
                top = ResampledEdge(top, CrossDevCount(bottom), 1.0);

            // Held locally so that the batten check can work on this band's data before
            // BuildOutputSimple receives it below.
            CPanelSeamData record = GetPanelSeamData(i);
            if (GetBattenLeechSeamWidth() > 0)
                CheckForBattenSeam(record, CrossDevData(top), CrossDevCount(top), CrossDevData(bottom), CrossDevCount(bottom));

            CrossPanel2d* cross = NewBandPanel(bottom, top, left, right);
            panel = cross;
            if (type == CBasicSail::Gaff || type == CBasicSail::GaffLow) {
                cross->SetThroatPoint(throat);
                // A gaff band's luff ends on the throat itself, where its top takes over
                // along the gaff: it spans the throat as one rising past it would.
                const bool spans = !left.empty() && left.front().z < throat.z &&
                                   (left.back().z > throat.z || (gaffBand && left.back().z == throat.z));
                if (spans) {
                    cross->SetGaffLocation(Panel2d::GAFF_SPANS_THROAT);
                    cross->SetEdgeSpanningThroat(1);
                } else if (!left.empty() && left.back().z > throat.z) {
                    cross->SetGaffLocation(curLeft == 1.0 && curRight == 1.0 && IsHead() ? Panel2d::GAFF_HEAD_BAND
                                                                                         : Panel2d::GAFF_ABOVE_THROAT);
                }
            }
            cross->DevelopPanel(!m_isDrawing, m_sail->GetSurface(variant), SpinSail(), GaffKindSail());
            if (IsFoot() && bottomIsZone)
                cross->SetFoot(true);
            // A gaff band has cleared topIsZone, so the second test is what marks it as head when
            // both its ends are at the top.
            if (IsHead() && (topIsZone || (curLeft == 1.0 && curRight == 1.0)))
                cross->SetHead(true);
            SetBandSeamFlags(cross, zone);
            cross->BuildOutputSimple(m_cuttingPattern, record);
            cross->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(i)));
        }
        if (headBand && !bottom.empty()) {
            // The fan is built from the lower curve and the position where that cut ended on the
            // head and leech; it may come back null, and then the slot stays empty.
            panel = build_new_fan_panel_triangular_head(CrossDevData(bottom), CrossDevCount(bottom), prevTop, prevRight, false,
                                                        m_sail);
            if (panel != nullptr) {
                if (m_seamLocation == PanelEnums::SEAM_LOCATION_2)
                    panel->SetEnglishSeam(true);
                panel->SetPanelNumber(GetPanelNum());
                panel->SetNumSewingMarks(zone->GetNumSewingMarks());
                panel->BuildOutputSimple(m_cuttingPattern, GetPanelSeamData(i));
                panel->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(i)));
            }
        }
        panels[static_cast<size_t>(i)] = panel;

        // Joining.
        Panel2d* below = i > 0 ? panels[static_cast<size_t>(i - 1)] : nullptr;
        // The order matters: the join with the band below comes first, then any straightening, and
        // seams are built only afterwards.
        if (panel != nullptr) {
            if (GetEnforceStraight() && !fiber && below != nullptr) {
                if (headBand)
                    flatten_edge_fan(below, panel, true);
                else
                    flatten_crosscut(below, panel);
            }
            CSailZone* parent = zone->GetParent();
            const bool straightBottom = CrossDevStraightBottom();
            // Edge 0 is the bottom cut and edge 2 the top one. The setting decides which end of
            // the zone may be straightened: the first band's bottom when it is on, the last band's
            // top when it is off. A root parent is asked about this particular zone, another
            // parent about its own edge.
            if (straightBottom && i == 0 && parent != nullptr &&
                (parent->IsRoot() ? parent->GetHasBottomEdgeWithFlatteningAdjustment(zone)
                                  : parent->GetHasFlattenedBotEdge()))
                StraightenCut(panel, 0);
            if (!straightBottom && i == bands - 1 && parent != nullptr &&
                (parent->IsRoot() ? parent->GetHasTopEdgeWithFlatteningAdjustment(zone)
                                  : parent->GetHasFlattenedTopEdge()))
                StraightenCut(panel, 2);
        }
        // Seams of a band wait until the band above has been joined to it, because flattening
        // takes both panels. The last band has nothing above and builds its own at once. Fiber
        // mode skips both steps.
        if (!fiber && below != nullptr)
            below->BuildSeams();
        if (!fiber && panel != nullptr && i == bands - 1)
            panel->BuildSeams();

        prevTop = curTop;
        prevLeft = curLeft;
        prevRight = curRight;
        prevL = curL;
        prevR = curR;
        prevVariant = variant;
        prevCut = cut;
    }

    // Restores the stored cut order and turns the panels round as well, so that slot numbers again
    // follow the cuts as the zone holds them.
    if (reversed) {
        ReverseCuts();
        std::reverse(panels.begin(), panels.end());
    }
    count = bands;
    // The caller takes over both the array and the panels in it, and must expect null entries for
    // bands that could not be built.
    Panel2d** result = new Panel2d*[static_cast<size_t>(bands)];
    std::copy(panels.begin(), panels.end(), result);
    return result;
}

// ---- Top-down development.

Panel2d** CSailZoneContents::DevelopCrossCutPanelTopDown(CSailZone* zone, int& count)
{
    count = 0;
    if (zone == nullptr || m_sail == nullptr || !get_boundary(zone))
        return nullptr;
    const int type = m_sail->GetSailType();
    // Has to be switched on before the first curve is computed, as the curves and the panels below
    // use the sail's surface.
    if (type == CBasicSail::Spinnaker || type == CBasicSail::Asym)
        m_sail->GetSurface(0.0).SetHybridCross(true);
    const double exponent = CrossSpacingExponent();
    // One surface serves the whole zone here, whereas the bottom-up layout chooses one for each
    // band.
    const double variant = SpinZoneVariant(zone);
    const int n = GetNumCuts();
    const int bands = n + 1;
    std::vector<Panel2d*> panels(static_cast<size_t>(bands), nullptr);
    const bool fiber = m_fiberMode;

    // Cut positions are compared as percentages here; curveOf divides them by 100 before using
    // them along the edges.
    const auto closesAtTop = [](const CSailCut* c) { return c->GetLeft() == 100.0 && c->GetRight() == 100.0; };
    const auto curveOf = [&](CSailCut* c, int requested) -> Edge {
        const double l = c->GetLeft() / 100.0, r = c->GetRight() / 100.0;
        Point3i a, b;
        if (zone->IsRoot()) {
            a = m_sail->GetLuffSurface(l, m_sail->ToLuffPos(r));
            b = m_sail->GetLeechSurface(l, r);
        } else {
            a = CrossDevAt(m_luffSide, l * m_luffLength);
            b = CrossDevAt(m_leechSide, r * m_leechLength);
        }
        return CrossCutCurve(c, a, b, variant, requested, exponent, false);
    };

    // Band k lies between cut k - 1 below and cut k above. The cuts are not reversed, so they have
    // to be stored from bottom to top, and slot 0 is the lowest band.
    for (int k = n; k >= 0; --k) {
        CSailCut* above = k < n ? m_cuts[static_cast<size_t>(k)].get() : nullptr;
        CSailCut* below = k > 0 ? m_cuts[static_cast<size_t>(k - 1)].get() : nullptr;
        Edge top;
        bool topIsZone = false;
        if (above == nullptr || closesAtTop(above)) {
            top = m_top;
            topIsZone = true;
        } else {
            // The lowest band's bottom is the zone's edge with a fixed number of points, so its
            // top curve is requested with that same count.
            top = curveOf(above, k == 0 ? CrossDevCount(m_bottom) : 0);
        }
        Edge bottom;
        bool bottomIsZone = false;
        // One end at zero is enough for the band to rest on the zone's bottom edge.
        if (below == nullptr || below->GetLeft() == 0.0 || below->GetRight() == 0.0) {
            bottom = m_bottom;
            bottomIsZone = true;
        } else {
            // The lower curve is requested with the top's count. Resampling further down is then
            // needed only if the counts still differ, as when a zone edge with 30 points faces one
            // with 20.
            bottom = curveOf(below, CrossDevCount(top));
        }

        Panel2d* panel = nullptr;
        if (!bottom.empty() && !top.empty()) {
            Edge left, right;
            BandSides(zone, bottom, top, left, right);
            if (top.size() != bottom.size())
                top = ResampledEdge(top, CrossDevCount(bottom), 1.0);

            CrossPanel2d* cross = NewBandPanel(bottom, top, left, right);
            panel = cross;
            cross->DevelopPanel(!m_isDrawing, m_sail->GetSurface(variant), SpinSail(), GaffKindSail());
            if (IsFoot() && bottomIsZone)
                cross->SetFoot(true);
            if (IsHead() && (topIsZone || (above != nullptr && closesAtTop(above))))
                cross->SetHead(true);
            SetBandSeamFlags(cross, zone);
            cross->BuildOutputSimple(m_cuttingPattern, GetPanelSeamData(k));
            cross->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(k)));
        }
        panels[static_cast<size_t>(k)] = panel;

        Panel2d* upper = k < n ? panels[static_cast<size_t>(k + 1)] : nullptr;
        // The lower panel is passed first, as in the bottom-up loop; here that is the current one,
        // since the upper was made in the previous step.
        if (GetEnforceStraight() && !fiber && panel != nullptr && upper != nullptr)
            flatten_crosscut(panel, upper);
        // The upper band's seams wait for this join. The lowest band, which has no follower,
        // builds its own in the step below.
        if (!fiber && upper != nullptr)
            upper->BuildSeams();
        if (!fiber && k == 0 && panel != nullptr)
            panel->BuildSeams();
    }

    count = bands;
    Panel2d** result = new Panel2d*[static_cast<size_t>(bands)];
    std::copy(panels.begin(), panels.end(), result);
    return result;
}

// Finds the sides from the heights of the cut ends. On the sail's luff or leech, and throughout
// the root zone, the points come from the sail itself; elsewhere they are cut out of the zone's
// stored side edge. Both curves must be non-empty, as their end points are read without a check.
void CSailZoneContents::BandSides(CSailZone* zone, const std::vector<Point3i>& bottom,
                                  const std::vector<Point3i>& top, std::vector<Point3i>& left,
                                  std::vector<Point3i>& right)
{
    int n = 0;
    const auto luffBetween = [&] {
        return newarray::Take(m_sail->GetLuffPoints(bottom.front().z, top.front().z, n), n);
    };
    const auto leechBetween = [&] {
        return newarray::Take(m_sail->GetLeechPoints(bottom.back().z, top.back().z, n), n);
    };
    const bool root = zone->IsRoot();
    left = root || IsLuff() ? luffBetween() : zonestrip::SidePart(m_luffSide, bottom, top, false);
    right = root || IsLeech() ? leechBetween() : zonestrip::SidePart(m_leechSide, bottom, top, true);
}

// Thins the left and right edges in place, so the caller's vectors hold the shortened edges
// afterwards. An empty side is passed on as null with a count of zero.
CrossPanel2d* CSailZoneContents::NewBandPanel(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top,
                                              std::vector<Point3i>& left, std::vector<Point3i>& right)
{
    CrossPanel2d* panel = zonestrip::NewPanel(bottom, top, m_fiberMode, m_fiberHeadKey, true);
    GeomUtil::RemoveDuplicates(left, kCrossDevSideTolerance);
    GeomUtil::RemoveDuplicates(right, kCrossDevSideTolerance);
    panel->SetLeftPoints(CrossDevData(left), CrossDevCount(left));
    panel->SetRightPoints(CrossDevData(right), CrossDevCount(right));
    if (IsLuff())
        panel->SetLuff(true);
    if (IsLeech())
        panel->SetLeech(true);
    return panel;
}

void CSailZoneContents::SetBandSeamFlags(CrossPanel2d* panel, CSailZone* zone)
{
    if (m_biSplit) {
        panel->SetBiSplit(m_biSplit);
        // In a split zone, a part that does not touch the luff is the right one.
        if (!IsLuff())
            panel->SetBiRight();
        CSailZone* parent = zone->GetParent();
        if (parent != nullptr && parent->GetZoneData().GetSeamLocation() == PanelEnums::SEAM_LOCATION_0)
            panel->SetBiSpiltLeftSeam(true);
    }
    if (m_seamLocation == PanelEnums::SEAM_LOCATION_2)
        panel->SetEnglishSeam(true);
    // Naming the class calls its own version directly, without virtual dispatch.
    panel->CrossPanel2d::SetPanelNumber(GetPanelNum());
    panel->SetNumSewingMarks(zone->GetNumSewingMarks());
}

double CSailZoneContents::SpinZoneVariant(CSailZone* zone) const
{
    // The rotation applies only to a Spinnaker zone at least two levels below the top of the zone
    // tree; an Asym sail gets 0 here.
    if (m_sail == nullptr || m_sail->GetSailType() != CBasicSail::Spinnaker || zone == nullptr ||
        zone->GetParent() == nullptr || zone->GetParent()->GetParent() == nullptr)
        return 0.0;
    // Zones on the luff alone and on the leech alone turn by the same amount in opposite
    // directions. A zone touching both or neither stays unrotated.
    if (IsLuff() && !IsLeech())
        return kCrossDevQuarterPi;
    if (IsLeech() && !IsLuff())
        return -kCrossDevQuarterPi;
    return 0.0;
}

// ---- The kept cross panel.

void CSailZoneContents::PreDevelopCrossCutPanel(CSailZone* zone)
{
    int n = 0;
    // The smart pointer frees only the array. The panels inside are plain pointers, so each must
    // be handed to m_crossPanel or deleted below.
    std::unique_ptr<Panel2d*[]> panels(DevelopCrossCutPanel(zone, n));
    m_crossPanel.reset();
    if (n == 1 && panels != nullptr) {
        m_crossPanel.reset(panels[0]);
        return;
    }
    // More than one band: the panels are not kept.
    for (int i = 0; i < n; ++i)
        delete panels[static_cast<size_t>(i)];
}

// ---- The older cross-cut layout's band.

bool CSailZoneContents::get_boundary_cross(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    if (sail == nullptr)
        return false;
    constexpr double kHead = 100.0;
    // The seam value serves two purposes: it looks up a cut in the pattern, and if none is found,
    // 0 for the bottom means the foot and 100 for the top means the head.
    CSailCrossCut* lower = pattern != nullptr ? pattern->GetCutAt(m_bottomSeam) : nullptr;
    CSailCrossCut* upper = pattern != nullptr ? pattern->GetCutAt(m_topSeam) : nullptr;
    int n = 0;
    const auto length = [](Edge& e) { return e.empty() ? 0.0 : GeomUtil::SumLength(e.data(), CrossDevCount(e)); };
    m_bottom.clear();
    if (lower != nullptr) {
        m_bottom = newarray::Take(sail->GetCrossCutPoints(lower->GetLuffPos(), lower->GetLeechPos(), n), n);
    } else if (m_bottomSeam == 0.0) {
        m_bottom = newarray::Take(sail->GetFootPoints(n), n);
        m_onFoot = true;
    }
    m_bottomLength = length(m_bottom);
    m_top.clear();
    if (upper != nullptr) {
        m_top = newarray::Take(sail->GetCrossCutPoints(upper->GetLuffPos(), upper->GetLeechPos(), n), n);
    } else if (m_topSeam == kHead) {
        // The head line follows the bottom's point count, reduced to odd: 24 becomes 23, while 21
        // stays. A count of 2 is left alone.
        n = CrossDevCount(m_bottom);
        // The head line reaches its aft end only with an odd count.
        if (n >= 3 && n % 2 == 0)
            --n;
        m_top = newarray::Take(CPanelBuilder::GetHeadPoints(n, sail), n);
        m_onHead = true;
    }
    m_topLength = length(m_top);
    // The sides are found from the end points of both edges, so neither may be empty. On this exit
    // the side edges and their lengths keep their earlier values.
    if (m_bottom.empty() || m_top.empty())
        return false;
    m_luffSide = newarray::Take(sail->GetLuffPoints(m_bottom.front().z, m_top.front().z, n), n);
    m_leechSide = newarray::Take(sail->GetLeechPoints(m_bottom.back().z, m_top.back().z, n), n);
    m_luffLength = length(m_luffSide);
    m_leechLength = length(m_leechSide);
    return true;
}
