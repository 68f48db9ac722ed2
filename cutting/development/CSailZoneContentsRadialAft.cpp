// A radial-aft zone developed into its panels, one gore between each pair of
// neighbouring seams from the luff to the leech; the radial seams laid on the sail as
// lines and the midline of a radial seam with the boundary on both sides of it.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/development/detail/SeamSide.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Edge = std::vector<Point3i>;

int AftCount(const Edge& e) { return static_cast<int>(e.size()); }

double AftDistance(const Point3i& a, const Point3i& b) { return (Point3d(a) - Point3d(b)).norm(); }

// A geodesic whose start lies this far (model units) from the seam's first end and this
// near its second was laid the other way round.
constexpr double kAftEndTolerance = 5.0;

bool AftSpinType(const CBasicSail* sail)
{
    return sail != nullptr &&
           (sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym);
}

Edge AftPiece(Edge& edge, double s0, double s1)
{
    if (edge.empty())
        return {};
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(edge.data(), AftCount(edge), s0, s1, m), m);
}

double AftLength(Edge& e) { return e.empty() ? 0.0 : GeomUtil::SumLength(e.data(), AftCount(e)); }

} // namespace

Point3i* CSailZoneContents::get_radialaft_cut_points(CSailZone* zone, CSailCut* cut, int& n)
{
    n = 0;
    if (cut == nullptr || m_sail == nullptr)
        return nullptr;
    int ne = 0;
    std::unique_ptr<Point3i[]> ends(
        get_radialaft_end_points(zone, cut->GetTopLeft() * 0.01, cut->GetBottomRight() * 0.01, ne));
    if (ends == nullptr || ne < 2)
        return nullptr;
    Point3i p0 = ends[0], p1 = ends[1];

    // A mostly fore-and-aft seam runs forward to aft; a mostly upright one from the
    // bottom up, or from the top down in a gaff topsail's radial zone.
    const double dx = std::fabs(static_cast<double>(p1.x - p0.x));
    const double dz = std::fabs(static_cast<double>(p1.z - p0.z));
    if (dz < dx && p1.x < p0.x)
        std::swap(p0, p1);
    else if (dx < dz && (IsTopSailRadialZone() ? p0.z < p1.z : p1.z < p0.z))
        std::swap(p0, p1);

    const double angle = AftSpinType(m_sail) ? modelunits::kPi / 4.0 : 0.0;
    SailSurface& surface = m_sail->GetSurface(angle);
    // The fan's corner keeps its stored depth.
    if (m_bottom.empty() || p0 != m_bottom.front())
        surface.GetOffset(p0);
    surface.GetOffset(p1);

    int count = 0;
    Point3i* raw = nullptr;
    if (cut->IsUserCustomCurved()) {
        CEditableCurve scaled(cut->GetCustomCurve());
        scaled.Scale(AftDistance(p0, p1), true);
        raw = surface.ComputeSurfaceCurve(p1, p0, scaled, count, 1.0, false);
    } else if (cut->IsUserCurved()) {
        raw = surface.ComputeSurfaceCurve(p0, p1, cut->GetPosition(), cut->GetDepth(), count, 1.0, false);
    } else {
        raw = surface.ComputeGeodesic(p0, p1, count, 1.0);
        if (raw != nullptr && count > 0 && AftDistance(raw[0], p0) > kAftEndTolerance &&
            AftDistance(raw[0], p1) < kAftEndTolerance)
            GeomUtil::Reverse(raw, count);
    }
    if (raw == nullptr || count <= 0) {
        delete[] raw;
        return nullptr;
    }
    n = count;
    return raw;
}

void CSailZoneContents::get_radial_midline(CSailRadialCut* cut, CBasicSail*)
{
    m_midline = RadialMidline();
    if (cut == nullptr || m_sail == nullptr || m_top.empty() || m_bottom.empty())
        return;
    const double top = cut->GetTopLeft().x * 0.01;
    const double bottom = cut->GetBottomRight().x * 0.01;
    const double Lt = m_topLength, Lb = m_bottomLength;
    const Point3i B = GeomUtil::PointOnPolyLine(m_bottom.data(), AftCount(m_bottom), Lb * bottom);
    const Point3i T = GeomUtil::PointOnPolyLine(m_top.data(), AftCount(m_top), Lt * top);
    int n = 0;
    m_midline.line = newarray::Take(m_sail->GetSurface(0.0).ComputeGeodesic(B, T, n, 1.0), n);
    m_midline.lineLength = AftLength(m_midline.line);
    m_midline.topBefore = AftPiece(m_top, 0.0, Lt * top);
    m_midline.topBeforeLength = AftLength(m_midline.topBefore);
    m_midline.bottomBefore = AftPiece(m_bottom, 0.0, Lb * bottom);
    m_midline.bottomBeforeLength = AftLength(m_midline.bottomBefore);
    m_midline.topAfter = AftPiece(m_top, Lt * top, Lt);
    m_midline.topAfterLength = AftLength(m_midline.topAfter);
    m_midline.bottomAfter = AftPiece(m_bottom, Lb * bottom, Lb);
    m_midline.bottomAfterLength = AftLength(m_midline.bottomAfter);
}

bool CSailZoneContents::add_cross_edges(RadialPanel2d*, Point2d, Point2d, Point2d, Point2d, Point3i*, Point3i*)
{
    // The pieces of the kept cross panel's cut lines it would take are never used: the
    // panel and the contents stay as they are.
    return true;
}

Panel2d** CSailZoneContents::DevelopRadialAftPanel(CSailZone* zone, int& count)
{
    count = 0;
    if (zone == nullptr || !get_boundary(zone))
        return nullptr;
    m_parentZone = zone;
    m_numSewingMarks = zone->GetNumSewingMarks();
    const int n = GetNumCuts();
    std::vector<Panel2d*> panels(static_cast<size_t>(n) + 1, nullptr);
    const bool topsail = IsTopSailRadialZone();
    const bool fiber = m_fiberMode;

    const auto build = [&](seamside::Side& previous, seamside::Side& current, int i) -> Panel2d* {
        Panel2d* panel = nullptr;
        if (topsail) {
            panel = build_new_radialaft_panel_topsail(previous.points, previous.n, current.points, current.n,
                                                      previous.topLeft, previous.bottomRight, current.topLeft,
                                                      current.bottomRight, m_sail, previous.curved, current.curved);
        } else {
            panel = build_new_radialaft_panel(previous.points, previous.n, &current.points, current.n,
                                              previous.topLeft, previous.bottomRight, current.topLeft,
                                              current.bottomRight, m_sail, previous.curved, current.curved);
        }
        if (panel == nullptr)
            return nullptr;
        SetZonePanelOptions(*panel, i, zone, PanelEnums::ZONE_RADIAL_AFT);
        CPanelSeamData record = GetPanelSeamData(i);
        ApplyRadialSeamDataLeechSeam(record, previous.topLeft, previous.bottomRight, current.topLeft,
                                     current.bottomRight);
        panel->BuildOutputSimple(m_cuttingPattern, record);
        if (m_isDrawing)
            panel->SetSeamWidths(record);
        return panel;
    };
    // A panel is joined to the one before it and that one seamed once both are built;
    // a missing panel is never joined or seamed, and the one before it is seamed alone.
    const auto join = [&](int i) {
        if (m_isDrawing || fiber || i <= 0)
            return;
        Panel2d* before = panels[static_cast<size_t>(i - 1)];
        Panel2d* panel = panels[static_cast<size_t>(i)];
        if (before == nullptr)
            return;
        if (GetEnforceStraight() && panel != nullptr)
            flatten_edge(before, panel);
        before->BuildSeams();
    };

    seamside::Side previous = seamside::Boundary(m_luffSide, Point2d(), Point2d(), m_leftCurved);
    for (int i = 0; i < n; ++i) {
        CSailRadialCut* cut = GetCut(i);
        int nLine = 0;
        Point3i* line = get_radialaft_cut_points(zone, cut, nLine);
        seamside::Side current = seamside::Seam(*cut, line, nLine);
        if (previous.Exists() && current.Exists())
            panels[static_cast<size_t>(i)] = build(previous, current, i);
        join(i);
        // The builder may have turned the seam's line round: it goes on as it is now.
        previous = std::move(current);
    }

    // The last panel, against the leech side; none when the last seam has no line. In a
    // zone closing at a point, without a leech side, the builders close it on the zone's
    // edges beyond the last seam.
    seamside::Side last = seamside::Boundary(m_leechSide, Point2d(), Point2d(), m_rightCurved);
    if (previous.Exists())
        panels[static_cast<size_t>(n)] = build(previous, last, n);
    join(n);
    if (!m_isDrawing && !fiber && panels[static_cast<size_t>(n)] != nullptr)
        panels[static_cast<size_t>(n)]->BuildSeams();

    Panel2d** out = new Panel2d*[static_cast<size_t>(n) + 1];
    std::copy(panels.begin(), panels.end(), out);
    count = n + 1;
    return out;
}
