// The radial layouts: seams fanning out from one corner of the zone, spaced by count
// or by a growing angle step and held off the far corner by a limit; the even spread
// of their ends near the fan's corner; the mirrored half of a symmetric spinnaker.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/development/VerticalPanelGenerator.h"
#include "cutting/detail/FanRays.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// No layout of a sail holds this many seams: a generator stops there rather than fill
// memory when its steps make no headway.
constexpr int kMaxRadialSeams = 1000;
// Model units (1e-5 m) in a millimetre, for widths named in messages.
constexpr double kRadialModelUnitsPerMm = 100.0;

Point3i RadialFirst(const std::vector<Point3i>& edge) { return edge.empty() ? Point3i() : edge.front(); }
Point3i RadialLast(const std::vector<Point3i>& edge) { return edge.empty() ? Point3i() : edge.back(); }

// The point at that fraction of an edge's length; the origin for a missing edge.
Point3i RadialAt(std::vector<Point3i>& edge, double length, double fraction)
{
    if (edge.empty())
        return Point3i();
    return GeomUtil::PointOnPolyLine(edge.data(), static_cast<int>(edge.size()), fraction * length);
}

using fanrays::AngleXZ;
using fanrays::LengthToRay;

// Where a seam of the fan ends: percent of the edge across the fan, or of the side edge
// opposite it.
struct FanEnd {
    bool onSide;
    double pct;
};

// The ray from the fan's corner along its edge (towards along), turned by angle, meets
// the edge across the fan inside its length, or else the far side edge; nothing when it
// meets neither.
std::optional<FanEnd> CrossFan(const Point3i& corner, const Point3i& along, double angle,
                               std::vector<Point3i>& across, double acrossLength, std::vector<Point3i>& side,
                               double sideLength)
{
    const Point3i ray = corner + (along - corner).rotateY(angle) * 2;
    const double onAcross = LengthToRay(across, true, corner, ray);
    if (onAcross >= 0.0 && onAcross < acrossLength)
        return FanEnd{false, onAcross / acrossLength * 100.0};
    const double onSide = LengthToRay(side, false, corner, ray);
    if (onSide < 0.0)
        return std::nullopt;
    return FanEnd{true, onSide / sideLength * 100.0};
}

// The mirror of a seam coordinate across its edge; 0 (no end there) stays 0.
double RadialMirror(double v) { return v != 0.0 ? 100.0 - v : 0.0; }

// Where a seam lies on the combined scale of the limit: 0 to 100 along the top edge
// from the fan's side, above 100 down the side edge opposite the fan. The fans from the
// upper corner end on the bottom edge, measured from the same end as the top edge, so
// their ends count there alike. Nothing for a seam on neither edge.
std::optional<double> OnLimitScale(const CSailRadialCut& seam, bool forward)
{
    const double along = seam.GetBot() > 0.0 ? seam.GetBot() : seam.GetTop();
    if (along > 0.0)
        return forward ? 100.0 - along : along;
    const double side = forward ? seam.GetLeft() : seam.GetRight();
    if (side > 0.0)
        return 200.0 - side;
    return std::nullopt;
}

// Whether the seam lies short of the limit c, read on the seam's own copy of its ends.
// A seam on neither edge leaves the previous decision standing.
bool PassesLimit(const CSailRadialCut& seam, double c, bool forward, bool& keep)
{
    if (const std::optional<double> at = OnLimitScale(seam, forward))
        keep = *at < c;
    return keep;
}

// A fan by width that lays nothing, or stops short, says why, naming the width.
void TellRadialWidth(const char* format, double width, double more = 0.0)
{
    CString text;
    text.Format(format, width / kRadialModelUnitsPerMm, more);
    MessageBoxA(nullptr, text.GetString(), "Radial seams", MB_OK | MB_ICONWARNING);
}

} // namespace

// ---- The zone's fan.

double CSailZoneContents::get_zone_angle()
{
    Point3i vertex, direction, other;
    switch (m_style) {
    case PanelEnums::ZONE_RADIAL_AFT:
        vertex = RadialFirst(m_luffSide);
        direction = RadialLast(m_luffSide);
        other = RadialFirst(m_leechSide);
        break;
    case PanelEnums::ZONE_RADIAL_FWD:
        vertex = RadialFirst(m_leechSide);
        direction = RadialLast(m_leechSide);
        other = RadialFirst(m_luffSide);
        break;
    default:
        vertex = RadialFirst(m_leechSide);
        direction = RadialLast(m_leechSide);
        other = RadialFirst(m_bottom);
        break;
    }
    return AngleXZ(direction - vertex, other - vertex, false);
}

double CSailZoneContents::get_zone_angle_topsail()
{
    switch (m_style) {
    case PanelEnums::ZONE_RADIAL_AFT:
        return AngleXZ(RadialFirst(m_luffSide) - RadialLast(m_luffSide), RadialLast(m_leechSide) - RadialLast(m_luffSide), false);
    case PanelEnums::ZONE_RADIAL_FWD:
        return AngleXZ(RadialFirst(m_leechSide) - RadialLast(m_leechSide), RadialLast(m_luffSide) - RadialLast(m_leechSide), false);
    default:
        return AngleXZ(Point3i(), Point3i(), false);
    }
}

double CSailZoneContents::GetPanelAngle() { return get_zone_angle(); }

std::unique_ptr<CSailRadialCut> CSailZoneContents::calculate_cut_at(double angle)
{
    const bool aft = m_style == PanelEnums::ZONE_RADIAL_AFT;
    if (!aft && m_style != PanelEnums::ZONE_RADIAL_FWD)
        return nullptr;
    std::vector<Point3i>& fan = aft ? m_luffSide : m_leechSide;
    const std::optional<FanEnd> end = CrossFan(RadialFirst(fan), RadialLast(fan), aft ? angle : -angle, m_top, m_topLength,
                                               aft ? m_leechSide : m_luffSide, aft ? m_leechLength : m_luffLength);
    if (!end)
        return nullptr;
    if (!end->onSide)
        return std::make_unique<CSailRadialCut>(m_panelNum, Point2d(end->pct, 0.0), Point2d(0.0, 0.0));
    if (aft)
        return std::make_unique<CSailRadialCut>(m_panelNum, Point2d(0.0, 0.0), Point2d(0.0, end->pct));
    return std::make_unique<CSailRadialCut>(m_panelNum, Point2d(0.0, end->pct), Point2d(0.0, 0.0));
}

std::unique_ptr<CSailRadialCut> CSailZoneContents::calculate_cut_at_topsail(double angle)
{
    const bool aft = m_style == PanelEnums::ZONE_RADIAL_AFT;
    if (!aft && m_style != PanelEnums::ZONE_RADIAL_FWD)
        return nullptr;
    std::vector<Point3i>& fan = aft ? m_luffSide : m_leechSide;
    const std::optional<FanEnd> end = CrossFan(RadialLast(fan), RadialFirst(fan), aft ? -angle : angle, m_bottom,
                                               m_bottomLength, aft ? m_leechSide : m_luffSide,
                                               aft ? m_leechLength : m_luffLength);
    if (!end)
        return nullptr;
    // The seam's end at the fan's corner: the top of the luff (aft) or the leech end of
    // the top edge (forward).
    const Point2d corner = aft ? Point2d(0.0, 100.0) : Point2d(100.0, 0.0);
    if (!end->onSide)
        return std::make_unique<CSailRadialCut>(m_panelNum, corner, Point2d(end->pct, 0.0));
    if (aft)
        return std::make_unique<CSailRadialCut>(m_panelNum, corner, Point2d(0.0, end->pct));
    return std::make_unique<CSailRadialCut>(m_panelNum, Point2d(100.0, end->pct), Point2d(0.0, 0.0));
}

double CSailZoneContents::get_angle_at(const CSailRadialCut& seam)
{
    const Point2d topLeft = seam.CSailCut::GetTopLeft() * 0.01;
    const Point2d bottomRight = seam.CSailCut::GetBottomRight() * 0.01;
    Point3i u, v;
    int n = 0;
    std::unique_ptr<Point3i[]> ends;
    if (m_style == PanelEnums::ZONE_RADIAL_AFT) {
        u = RadialFirst(m_top) - RadialFirst(m_bottom);
        ends.reset(get_radialaft_end_points(nullptr, topLeft, bottomRight, n));
    } else if (m_style == PanelEnums::ZONE_RADIAL_FWD) {
        u = RadialLast(m_top) - RadialLast(m_bottom);
        ends.reset(get_radialfwd_end_points(nullptr, topLeft, bottomRight, n));
    }
    if (ends != nullptr && n == 2)
        v = ends[1] - ends[0];
    return AngleXZ(u, v, true);
}

Point3i* CSailZoneContents::get_radialaft_end_points(CSailZone*, Point2d topLeft, Point2d bottomRight, int& n)
{
    const double t = topLeft.x, l = topLeft.y, b = bottomRight.x, r = bottomRight.y;
    // A zone closing at a point has no side there: a seam ending on it has no line.
    if ((l != 0.0 && m_luffSide.empty()) || (r != 0.0 && m_leechSide.empty())) {
        n = 0;
        return nullptr;
    }
    const auto top = [&] { return RadialAt(m_top, m_topLength, t); };
    const auto luff = [&] { return RadialAt(m_luffSide, m_luffLength, l); };
    const auto bottom = [&] { return RadialAt(m_bottom, m_bottomLength, b); };
    // The leech at r, else the fan's corner.
    const auto leechOrCorner = [&] { return r != 0.0 ? RadialAt(m_leechSide, m_leechLength, r) : RadialFirst(m_bottom); };
    Point3i p0, p1;
    if (t != 0.0) {
        p0 = top();
        p1 = l != 0.0 ? luff() : (b != 0.0 ? bottom() : leechOrCorner());
    } else if (l != 0.0) {
        p0 = luff();
        p1 = b != 0.0 ? bottom() : leechOrCorner();
    } else if (b != 0.0) {
        p0 = bottom();
        p1 = leechOrCorner();
    } else if (r != 0.0) {
        p0 = RadialAt(m_leechSide, m_leechLength, r);
        p1 = RadialFirst(m_bottom);
    } else {
        MessageBoxA(nullptr, "Error CSailZoneContents::get_radialaft_end_points()",
                    "Radial Aft panel only has one edge intersection", MB_OK);
        n = 0;
        return nullptr;
    }
    const Point3i ends[2] = {p0, p1};
    return newarray::Copy(ends, n);
}

Point3i* CSailZoneContents::get_radialfwd_end_points(CSailZone*, Point2d topLeft, Point2d bottomRight, int& n)
{
    const double t = topLeft.x, l = topLeft.y, b = bottomRight.x, r = bottomRight.y;
    // A zone closing at a point has no side there: a seam ending on it has no line, and
    // the fan's corner at the leech side's start is that point, the bottom's end.
    if ((l != 0.0 && m_luffSide.empty()) || (r != 0.0 && m_leechSide.empty())) {
        n = 0;
        return nullptr;
    }
    const auto leechOrBottom = [&] {
        if (b == 0.0 && m_leechSide.empty())
            return RadialLast(m_bottom);
        return b == 0.0 ? RadialAt(m_leechSide, m_leechLength, r) : RadialAt(m_bottom, m_bottomLength, b);
    };
    Point3i p0, p1;
    if (t != 0.0) {
        p0 = RadialAt(m_top, m_topLength, t);
        p1 = l != 0.0 ? RadialAt(m_luffSide, m_luffLength, l) : leechOrBottom();
    } else if (l != 0.0) {
        p0 = RadialAt(m_luffSide, m_luffLength, l);
        p1 = leechOrBottom();
    } else if (b != 0.0 && r != 0.0) {
        p0 = RadialAt(m_bottom, m_bottomLength, b);
        p1 = RadialAt(m_leechSide, m_leechLength, r);
    } else {
        p0 = RadialFirst(m_top);
        p1 = RadialLast(m_bottom);
    }
    const Point3i ends[2] = {p0, p1};
    return newarray::Copy(ends, n);
}

// ---- The generators.

void CSailZoneContents::AddRadialPanelsFwd(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                           double base, double limit, int fromIndex, int toIndex,
                                           PanelEnums::EnumMaterialAlignment_t alignment)
{
    add_radial_panels(zone, true, false, count, value, calc, base, limit, fromIndex, toIndex, alignment);
}

void CSailZoneContents::AddRadialPanelsAft(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                           double base, double limit, int fromIndex, int toIndex,
                                           PanelEnums::EnumMaterialAlignment_t alignment)
{
    add_radial_panels(zone, false, false, count, value, calc, base, limit, fromIndex, toIndex, alignment);
}

void CSailZoneContents::AddRadialPanelsFwdTopsail(CSailZone* zone, int count, double value,
                                                  PanelEnums::EnumSeamCalc_t calc, double base, double limit,
                                                  int fromIndex, int toIndex,
                                                  PanelEnums::EnumMaterialAlignment_t alignment)
{
    add_radial_panels(zone, true, true, count, value, calc, base, limit, fromIndex, toIndex, alignment);
}

void CSailZoneContents::AddRadialPanelsAftTopsail(CSailZone* zone, int count, double value,
                                                  PanelEnums::EnumSeamCalc_t calc, double base, double limit,
                                                  int fromIndex, int toIndex,
                                                  PanelEnums::EnumMaterialAlignment_t alignment)
{
    add_radial_panels(zone, false, true, count, value, calc, base, limit, fromIndex, toIndex, alignment);
}

void CSailZoneContents::add_radial_panels(CSailZone* zone, bool forward, bool topsail, int count, double value,
                                          PanelEnums::EnumSeamCalc_t calc, double base, double limit,
                                          int fromIndex, int toIndex, PanelEnums::EnumMaterialAlignment_t alignment)
{
    // The fan's corner, its angle and the seams' ends are read by the zone's style: it
    // becomes the style the seam record replays with before any of them is taken.
    const PanelEnums::EnumZoneStyle_t style = forward ? PanelEnums::ZONE_RADIAL_FWD : PanelEnums::ZONE_RADIAL_AFT;
    m_style = style;
    if (m_cuts.empty())
        m_alignments.clear();
    if (zone != nullptr) {
        get_boundary(zone);
        SetPanelBorders(zone);
        zone->GetSeamScriptData().SetData(style, m_seamLocation, calc, alignment, count, value, value, base, limit);
        // A topsail fan starts from another corner at another angle: its replay must
        // lay the same fan.
        zone->GetSeamScriptData().topsail = topsail;
    }
    const double zoneAngle = topsail ? get_zone_angle_topsail() : get_zone_angle();
    if (m_sail != nullptr)
        m_cuttingPattern = m_sail->GetCuttingPattern();

    bool keep = true;
    const int m = GetNumCuts();
    // At most count - 1 seams by count; with count below 1 the angle steps run until the
    // zone is full, and no call makes more than the bound.
    const auto room = [&](int made, int steps) {
        return made < kMaxRadialSeams && (count < 1 || steps < count - 1);
    };

    if (calc == PanelEnums::SEAM_CALC_COUNT) {
        const auto angleOf = [&](int i) { return get_angle_at(*m_cuts[static_cast<size_t>(i)]); };
        double start = 0.0, end = zoneAngle;
        // Where new seams go; the end of the list appends.
        size_t at = m_cuts.size();
        if (m > 0) {
            const bool endSeam = toIndex > 0 && toIndex > fromIndex && toIndex < m;
            if (forward) {
                if (fromIndex < 0)
                    start = angleOf(m - 1);
                else if (fromIndex < m)
                    start = angleOf(fromIndex);
                if (endSeam) {
                    end = angleOf(toIndex);
                    if (fromIndex >= 0)
                        at = static_cast<size_t>(std::min(fromIndex + 1, m));
                }
            } else {
                if (fromIndex < 0)
                    start = angleOf(m - 1);
                else if (fromIndex >= 1 && fromIndex < m)
                    start = angleOf(fromIndex);
                else if (fromIndex == 0)
                    end = angleOf(0);
                if (endSeam)
                    end = angleOf(toIndex);
                int pos = fromIndex < 0 || fromIndex >= m ? m : fromIndex;
                if (toIndex >= 1 && pos < m)
                    ++pos;
                at = static_cast<size_t>(pos);
            }
        }
        if (limit < 200.0 && end == zoneAngle) {
            const bool onTop = limit <= 100.0;
            const double topPos = forward ? 100.0 - limit : limit;
            CSailRadialCut edge(onTop ? topPos : 0.0, 0.0, forward && !onTop ? 200.0 - limit : 0.0,
                                !forward && !onTop ? 200.0 - limit : 0.0);
            end = get_angle_at(edge);
        }
        const bool inserting = at < m_cuts.size();
        int made = 0;
        for (int k = 1; room(made, k - 1) && count >= 1; ++k) {
            const double angle = start + (end - start) * std::pow(static_cast<double>(k) / count, base);
            std::unique_ptr<CSailRadialCut> seam = topsail ? calculate_cut_at_topsail(angle) : calculate_cut_at(angle);
            if (seam == nullptr || !PassesLimit(*seam, limit, forward, keep))
                continue;
            if (inserting)
                m_cuts.insert(m_cuts.begin() + static_cast<std::ptrdiff_t>(at++), std::move(seam));
            else
                m_cuts.push_back(std::move(seam));
            ++made;
        }
    } else if (calc == PanelEnums::SEAM_CALC_ANGLE) {
        const double step = value * modelunits::kPi / 180.0;
        double previous = m > 0 ? get_angle_at(*m_cuts.back()) : 0.0;
        double angle = m > 0 ? previous + fanrays::SeamAngleStep(step, base, previous / zoneAngle) : step;
        // A step that makes no headway (a step of 0 or less, a base of 0) or leaves the
        // numbers ends the fan rather than laying seams at one angle without end.
        for (int made = 0; room(made, made) && std::isfinite(angle) && angle > previous; ++made) {
            if (angle > zoneAngle)
                break;
            std::unique_ptr<CSailRadialCut> seam = calculate_cut_at(angle);
            if (seam == nullptr || !PassesLimit(*seam, limit, forward, keep))
                break;
            m_cuts.push_back(std::move(seam));
            previous = angle;
            angle += fanrays::SeamAngleStep(step, base, angle / zoneAngle);
        }
    } else if (calc == PanelEnums::SEAM_CALC_WIDTH) {
        LayRadialByWidth(zone, forward, topsail, count, value, base, limit, fromIndex, toIndex, alignment);
    }

    update_material_alignment(alignment);
    m_generated = true;
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}

void CSailZoneContents::LayRadialByWidth(CSailZone* zone, bool forward, bool topsail, int count, double width,
                                         double base, double limit, int fromIndex, int toIndex,
                                         PanelEnums::EnumMaterialAlignment_t alignment)
{
    VerticalPanelGenerator generator(m_sail, this);
    generator.SetMatAlignment(alignment);
    generator.SetSeamWidth(m_radialSeamWidth);
    // The split seam's allowance goes on the side the seam location puts it.
    if (m_seamLocation == PanelEnums::SEAM_LOCATION_0) {
        generator.SetSeamLeftRight(true);
        generator.SetRightSeamWidth(m_splitSeamWidth);
    } else {
        generator.SetSeamLeftRight(false);
        generator.SetLeftSeamWidth(m_splitSeamWidth);
    }
    if (!forward) {
        CSailZone* parent = zone != nullptr ? zone->GetParent() : nullptr;
        generator.SetSplitSeamLeft(parent != nullptr &&
                                   parent->GetZoneData().GetSeamLocation() == PanelEnums::SEAM_LOCATION_0);
    }

    const int m = GetNumCuts();
    Point2d startTopLeft(0.0, 0.0), startBottomRight(0.0, 0.0);
    const CSailRadialCut* start = nullptr;
    if (m > 0 && fromIndex < 0)
        start = m_cuts.back().get();
    else if (fromIndex >= 0 && fromIndex < m)
        start = m_cuts[static_cast<size_t>(fromIndex)].get();
    if (start != nullptr) {
        startTopLeft = start->CSailCut::GetTopLeft();
        startBottomRight = start->CSailCut::GetBottomRight();
    }
    // With an end seam the new seams go in after the start seam and stop short of it.
    const CSailRadialCut* end = nullptr;
    size_t at = m_cuts.size();
    if (toIndex > 0 && toIndex > fromIndex && toIndex < m) {
        end = m_cuts[static_cast<size_t>(toIndex)].get();
        if (fromIndex >= 0)
            at = static_cast<size_t>(fromIndex + 1);
    }
    // The end seam's own copy: the list moves as seams go in before it.
    std::unique_ptr<CSailRadialCut> endSeam = end != nullptr ? std::make_unique<CSailRadialCut>(*end) : nullptr;

    const auto first = [&]() -> CSailRadialCut* {
        if (!topsail)
            return generator.GetFirstCutRadial(width, startTopLeft, startBottomRight, base, limit, !forward);
        return forward ? generator.GetFirstCutRadialTopsailFwd(width, startTopLeft, startBottomRight, base, limit)
                       : generator.GetFirstCutRadialTopsailAft(width, startTopLeft, startBottomRight, base, limit);
    };
    const auto next = [&]() -> CSailRadialCut* {
        if (!topsail)
            return generator.GetNextCutRadial();
        return forward ? generator.GetNextCutRadialTopsailFwd() : generator.GetNextCutRadialTopsailAft();
    };
    // Whether the seam still lies before the end seam. A topsail's seams end on the
    // bottom edge, counted from the fan's side: before the end seam's bottom end.
    bool keep = true;
    const auto beforeEnd = [&](const CSailRadialCut& seam) {
        const CSailRadialCut& e = *endSeam;
        if (topsail && e.GetBot() > 0.0)
            return seam.GetBot() > 0.0 && (forward ? seam.GetBot() > e.GetBot() : seam.GetBot() < e.GetBot());
        if (!topsail && e.GetTop() > 0.0)
            return forward ? seam.GetTop() > e.GetTop() : seam.GetTop() < e.GetTop();
        const double side = forward ? e.GetLeft() : e.GetRight();
        if (side > 0.0)
            return (forward ? seam.GetLeft() : seam.GetRight()) > side;
        return PassesLimit(seam, limit, forward, keep);
    };

    const bool inserting = at < m_cuts.size();
    std::unique_ptr<CSailRadialCut> seam(first());
    // A width whose first seam fits nowhere is refused aloud rather than leaving the zone
    // whole with no word.
    if (seam == nullptr && !topsail && width > 0.0) {
        TellRadialWidth("No radial seam can be laid %.1f mm wide in this zone: the first seam would lie past the "
                        "zone's far side. Give a narrower width.",
                        width);
        return;
    }
    int made = 0;
    for (; seam != nullptr && made < kMaxRadialSeams && (count < 1 || made < count - 1); ++made) {
        const bool kept = endSeam != nullptr ? beforeEnd(*seam) : PassesLimit(*seam, limit, forward, keep);
        if (!kept || !seam->IsValid())
            break;
        if (inserting)
            m_cuts.insert(m_cuts.begin() + static_cast<std::ptrdiff_t>(at++), std::move(seam));
        else
            m_cuts.push_back(std::move(seam));
        seam.reset(next());
    }
    // The first seam already lies past the limit: the zone stays whole.
    if (made == 0 && seam != nullptr && !topsail && endSeam == nullptr && !keep)
        TellRadialWidth("No radial seam can be laid %.1f mm wide in this zone: the first seam would lie past the "
                        "limit (%.0f). Give a narrower width or a further limit.",
                        width, limit);
    // The next panel leaves no room between its seam allowances: the rest of the zone
    // stays one panel, however wide.
    if (seam == nullptr && made > 0 && generator.RadialStepWithinSeams())
        TellRadialWidth("Radial panels %.1f mm wide leave no room between their seam allowances (%.1f mm "
                        "together): the fan stops after its first seams, the rest of the zone one panel. Give a "
                        "wider width.",
                        generator.GetRadialStep(), 2.0 * m_radialSeamWidth / kRadialModelUnitsPerMm);
}

// ---- The corner spread.

void CSailZoneContents::SpreadRadialCornerFwd(CSailZone* zone, double sideDistance, double bottomDistance,
                                              double spacing, radial_spread_t mode, bool absolute)
{
    spread_radial_corner(zone, true, sideDistance, bottomDistance, spacing, mode, absolute);
}

void CSailZoneContents::SpreadRadialCornerAft(CSailZone* zone, double sideDistance, double bottomDistance,
                                              double spacing, radial_spread_t mode, bool absolute)
{
    spread_radial_corner(zone, false, sideDistance, bottomDistance, spacing, mode, absolute);
}

void CSailZoneContents::spread_radial_corner(CSailZone* zone, bool forward, double a, double b, double c,
                                             radial_spread_t mode, bool absolute)
{
    if (zone == nullptr)
        return;
    zone->GetSeamScriptData().SetCornerSpread(forward, a, b, c, mode, absolute);
    const double bottomLength = zone->GetBottomLength();
    const double sideLength = forward ? zone->GetRightLength() : zone->GetLeftLength();
    if (absolute) {
        b /= bottomLength;
        a /= sideLength;
    }
    const double n = static_cast<double>(m_cuts.size());
    if (mode == SPREAD_SPACING) {
        const double h = (n - 1) * c * 0.5;
        a = h / sideLength;
        b = h / bottomLength;
    } else {
        const double h = bottomLength * b;
        const double g = sideLength * a;
        // The count of whole spacings beyond the given distance's remainder.
        const auto spacings = [&](double given) {
            const double r = std::fmod(given, c);
            return c - r + (n - (c - r != 0.0 ? 1.0 : 0.0) - std::floor(given / c) - 1.0) * c;
        };
        if (mode == SPREAD_BOTH)
            c = (g + h) / (n - 1);
        else if (mode == SPREAD_BOTTOM)
            a = spacings(h) / sideLength;
        else if (mode == SPREAD_SIDE)
            b = spacings(g) / bottomLength;
    }
    const double bottomStep = c / bottomLength;
    const double sideStep = c / sideLength;
    // One seam in mode 0, a spacing of 0, or an edge without length would put
    // infinities or NaN into the seam ends: the seams stay as they are.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(bottomStep) || !std::isfinite(sideStep))
        return;
    for (auto seam = m_cuts.rbegin(); seam != m_cuts.rend() && b >= 0.0; ++seam, b -= bottomStep)
        (*seam)->SetBot(forward ? 100.0 - b * 100.0 : b * 100.0);
    for (auto seam = m_cuts.begin(); seam != m_cuts.end() && a >= 0.0; ++seam, a -= sideStep) {
        if (forward)
            (*seam)->SetRight(a * 100.0);
        else
            (*seam)->SetLeft(a * 100.0);
    }
}

// ---- The mirrored half of a symmetric spinnaker.

void CSailZoneContents::CopyCutsSpin(CSailZoneContents& other)
{
    if (&other == this)
        return;
    m_seamLocation = other.m_seamLocation;
    m_enforceStraight = other.m_enforceStraight;
    m_enforceStraightZoneSeam = other.m_enforceStraightZoneSeam;
    m_cuts.clear();
    const PanelEnums::EnumZoneStyle_t style = other.m_style;
    for (const std::unique_ptr<CSailRadialCut>& from : other.m_cuts) {
        const double top = from->CSailCut::GetTop(), bottom = from->CSailCut::GetBottom();
        const double left = from->CSailCut::GetLeft(), right = from->CSailCut::GetRight();
        double t = top, b = bottom, l = right, r = left;
        switch (style) {
        case PanelEnums::ZONE_CROSS_CUT:
            break;
        case PanelEnums::ZONE_FAN_CUT:
            b = RadialMirror(bottom);
            break;
        case PanelEnums::ZONE_RADIAL_AFT:
        case PanelEnums::ZONE_RADIAL_FWD:
            t = RadialMirror(top);
            b = RadialMirror(bottom);
            break;
        case PanelEnums::ZONE_VERTICAL:
            t = RadialMirror(top);
            b = RadialMirror(bottom);
            l = left != 0.0 ? 0.0 : right;
            r = left != 0.0 ? left : 0.0;
            break;
        default:
            continue;
        }
        m_cuts.push_back(std::make_unique<CSailRadialCut>(m_panelNum, Point2d(t, l), Point2d(b, r)));
    }
    switch (style) {
    case PanelEnums::ZONE_RADIAL_AFT:
        m_style = PanelEnums::ZONE_RADIAL_FWD;
        break;
    case PanelEnums::ZONE_RADIAL_FWD:
        m_style = PanelEnums::ZONE_RADIAL_AFT;
        break;
    case PanelEnums::ZONE_CROSS_CUT:
    case PanelEnums::ZONE_FAN_CUT:
    case PanelEnums::ZONE_VERTICAL:
        m_style = style;
        break;
    default:
        break;
    }
    update_material_alignment(0);
    const size_t pairs = std::min(m_alignments.size(), other.m_alignments.size());
    for (size_t i = 0; i < pairs; ++i) {
        const int from = other.m_alignments[i];
        if (style == PanelEnums::ZONE_FAN_CUT)
            m_alignments[i] = from;
        else if (from == 1 || from == 2)
            m_alignments[i] = 3 - from;
    }
    if (!m_cuts.empty() && m_cuts.size() == other.m_cuts.size())
        for (size_t i = 0; i < m_cuts.size(); ++i)
            update_spin_symmetric_curved_seams(other.m_cuts[i].get(), m_cuts[i].get());
}

void CSailZoneContents::update_spin_symmetric_curved_seams(CSailCut* source, CSailCut* target)
{
    if (source == nullptr || target == nullptr)
        return;
    const int s = static_cast<int>(m_style);
    target->SetUserCustomCurved(source->IsUserCustomCurved());
    if (source->IsUserCustomCurved()) {
        target->GetCustomCurve() = source->GetCustomCurve();
        if (s == 0 || s == 4) {
            target->GetCustomCurve().Invert();
        } else {
            // Reversed along the seam: the inner points mirrored about the curve's
            // middle, its two ends kept.
            const CEditableCurve& from = source->GetCustomCurve();
            const int count = from.GetNumPoints();
            std::vector<Point2d> pts(static_cast<size_t>(std::max(count, 0)));
            for (int k = 0; k < count; ++k)
                pts[static_cast<size_t>(k)] = from.GetPoint(k);
            if (count > 2) {
                const double span = from.GetPoint(0).x + from.GetPoint(count - 1).x;
                for (int k = 1; k < count - 1; ++k) {
                    const Point2d p = from.GetPoint(count - 1 - k);
                    pts[static_cast<size_t>(k)] = Point2d(span - p.x, p.y);
                }
                target->GetCustomCurve().SetPoints(pts.data(), count, false);
            }
        }
    }
    target->SetUserCurved(source->IsUserCurved());
    if (source->IsUserCurved()) {
        if (s == 2 || s == 3) {
            target->SetDepth(source->GetDepth());
            target->SetPosition(source->GetPosition());
        } else if (s == 1) {
            target->SetDepth(source->GetDepth());
            target->SetPosition(1.0 - source->GetPosition());
        } else {
            target->SetDepth(-source->GetDepth());
            target->SetPosition(source->GetPosition());
        }
    }
}
