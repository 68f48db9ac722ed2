// Radial-forward zones: the seam lines fanning from the zone's leech side, laid on the
// quarter-turned surface, and the zone laid flat as one panel per band between them,
// from the leech side to the luff side.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/development/detail/SeamSide.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using seamside::Side;

// Forward radial seams lie on the surface turned a quarter of the kernel's pi: against
// the spinnakers' own turn, with it for every other sail.
constexpr double kQuarterPi = modelunits::kPi / 4;

// The seam lines are spaced evenly along their length.
constexpr double kEvenSpacing = 1.0;

} // namespace

Point3i* CSailZoneContents::get_radialfwd_cut_points(CSailZone* zone, CSailCut* seam, int& n)
{
    n = 0;
    if (seam == nullptr || m_sail == nullptr)
        return nullptr;
    int ne = 0;
    std::unique_ptr<Point3i[]> ends(
        get_radialfwd_end_points(zone, seam->GetTopLeft() / 100.0, seam->GetBottomRight() / 100.0, ne));
    if (ends == nullptr || ne < 2)
        return nullptr;
    SailSurface& surface = m_sail->GetSurface(SpinSail() ? -kQuarterPi : kQuarterPi);
    Point3i p0 = ends[0];
    Point3i p1 = ends[1];
    surface.GetOffset(p0);
    // The leech side's own start keeps the depth it has.
    if (m_leechSide.empty() || !(p1 == m_leechSide.front()))
        surface.GetOffset(p1);

    int count = 0;
    Point3i* raw = nullptr;
    if (seam->IsUserCustomCurved()) {
        CEditableCurve scaled(seam->GetCustomCurve());
        scaled.Scale((Point3d(p0) - Point3d(p1)).norm(), true);
        raw = surface.ComputeSurfaceCurve(p0, p1, scaled, count, kEvenSpacing, false);
    } else if (seam->IsUserCurved()) {
        raw = surface.ComputeSurfaceCurve(p0, p1, seam->GetPosition(), seam->GetDepth(), count, kEvenSpacing,
                                          p1.x < p0.x);
    } else {
        raw = surface.ComputeGeodesic(p0, p1, count, kEvenSpacing);
    }
    std::vector<Point3i> line = newarray::Take(raw, count);
    if (line.empty())
        return nullptr;
    // A mostly fore-and-aft seam runs aft to forward; a topsail's mostly upright one
    // from the top down.
    const Point3i& first = line.front();
    const Point3i& last = line.back();
    const int dx = std::abs(first.x - last.x);
    const int dz = std::abs(first.z - last.z);
    const bool reverse = (dz < dx && first.x < last.x) || (IsTopSailRadialZone() && dx < dz && first.z < last.z);
    if (reverse)
        std::reverse(line.begin(), line.end());
    return newarray::Copy(line, n);
}

Panel2d** CSailZoneContents::DevelopRadialFwdPanel(CSailZone* zone, int& count)
{
    count = 0;
    if (zone == nullptr || m_sail == nullptr || !get_boundary(zone))
        return nullptr;
    SetParentZone(zone);
    const int seams = GetNumCuts();
    std::vector<Panel2d*> panels(static_cast<size_t>(seams) + 1, nullptr);
    const bool fiber = m_fiberMode;
    const bool topsail = IsTopSailRadialZone();
    // a is the line on the panel's luff side, b the one on its leech side; the builder
    // may turn either round in place, and the turned line goes on to the next panel.
    // The builders close the last panel on the zone's edges beyond the last seam: a zone
    // closing at a point, without a luff side, still has it.
    // Without a leech side the plain builder opens the first panel at the point.
    const auto build = [&](Side& a, Side& b, bool closing, bool first) -> Panel2d* {
        const bool opening = first && !topsail && m_leechSide.empty();
        if (!(b.Exists() || opening) || !(a.Exists() || closing))
            return nullptr;
        if (topsail)
            return build_new_radialfwd_panel_topsail(a.points, a.n, b.points, b.n, a.topLeft, a.bottomRight,
                                                     b.topLeft, b.bottomRight, m_sail, a.curved, b.curved);
        return build_new_radialfwd_panel(a.points, a.n, b.points, b.n, a.topLeft, a.bottomRight, b.topLeft,
                                         b.bottomRight, m_sail, a.curved, b.curved);
    };
    const auto apply = [&](Panel2d& panel, int i, const Side& previous, const Side& current) {
        SetZonePanelOptions(panel, i, zone, PanelEnums::ZONE_RADIAL_FWD);
        CPanelSeamData record = GetPanelSeamData(i);
        ApplyRadialSeamDataLeechSeam(record, previous.topLeft, previous.bottomRight, current.topLeft,
                                     current.bottomRight);
        if (m_isDrawing)
            panel.SetSeamWidths(record);
        else
            panel.BuildOutputSimple(m_cuttingPattern, record);
    };
    // Panel i joined to the one before it, which then builds its seams; a missing panel
    // is neither joined nor seamed.
    const auto join = [&](int i) {
        Panel2d* panel = panels[static_cast<size_t>(i)];
        Panel2d* previous = i > 0 ? panels[static_cast<size_t>(i - 1)] : nullptr;
        if (m_isDrawing || fiber || previous == nullptr)
            return;
        if (m_enforceStraight && panel != nullptr)
            flatten_edge_left(previous, panel);
        previous->BuildSeams();
    };

    Side previous = seamside::Boundary(m_leechSide, Point2d(), Point2d(), m_rightCurved);
    for (int i = 0; i < seams; ++i) {
        CSailCut& cut = *m_cuts[static_cast<size_t>(i)];
        int n = 0;
        Point3i* line = get_radialfwd_cut_points(zone, &cut, n);
        Side current = seamside::Seam(cut, line, n);
        Panel2d* panel = build(current, previous, false, i == 0);
        panels[static_cast<size_t>(i)] = panel;
        if (panel != nullptr)
            apply(*panel, i, previous, current);
        join(i);
        previous = std::move(current);
    }

    // The last panel, against the luff side; none when the last seam has no line.
    Side luff = seamside::Boundary(m_luffSide, Point2d(), Point2d(), m_leftCurved);
    Panel2d* last = build(luff, previous, true, seams == 0);
    panels[static_cast<size_t>(seams)] = last;
    if (last != nullptr)
        apply(*last, seams, previous, luff);
    join(seams);
    if (last != nullptr && !m_isDrawing && !fiber)
        last->BuildSeams();
    count = seams + 1;
    Panel2d** result = new Panel2d*[panels.size()];
    std::copy(panels.begin(), panels.end(), result);
    return result;
}
