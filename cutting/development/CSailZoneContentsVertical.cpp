// The vertical layouts (seams from the zone's top edge to its bottom edge, laid from
// the left, from the right or spread between two seams) and the fan-cut layout (seams
// joining the zone's two side edges), by count here and by panel width through the
// width generators.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/MitreCutGeneratorGaffTop.h"
#include "cutting/development/VerticalPanelGenerator.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

namespace {

// The refitting passes of a straightened fan: each seam is refitted against the
// panel beyond it until no seam moves by more than this (hundredths of an edge).
constexpr int kFanStraighteningPasses = 3;
constexpr double kFanSeamSettled = 0.01;

} // namespace

int CSailZoneContents::BoundedSeamCount(int count)
{
    return std::clamp(count, 0, kMaxVerticalSeams + 1);
}

// ---- Vertical seams.

void CSailZoneContents::AddVerticalPanels(CSailZone* zone, int count, double width, bool byWidth,
                                          PanelEnums::EnumGenAlignment_t genAlignment, int fromIndex, int toIndex,
                                          double topExponent, double bottomExponent, double topExtent,
                                          PanelEnums::EnumMaterialAlignment_t alignment)
{
    // The zone develops in the style its seam record replays with, whatever it was
    // set to before.
    m_style = PanelEnums::ZONE_VERTICAL;
    if (zone != nullptr) {
        get_boundary(zone);
        SetPanelBorders(zone);
        m_parentZone = zone;
        zone->GetSeamScriptData().SetData(PanelEnums::ZONE_VERTICAL, m_seamLocation, genAlignment,
                                          byWidth ? PanelEnums::SEAM_CALC_WIDTH : PanelEnums::SEAM_CALC_COUNT,
                                          alignment, count, width, topExponent, bottomExponent, topExtent);
    }
    if (m_cuts.empty())
        m_alignments.clear();

    if (byWidth && zone != nullptr && zone->IsMitre() && m_onHead && m_sail != nullptr &&
        m_sail->GetSailType() == CBasicSail::GaffTopsail && genAlignment == PanelEnums::GEN_ALIGN_RIGHT) {
        LayMitre(zone, true, count, width, alignment);
    } else {
        switch (genAlignment) {
        case PanelEnums::GEN_ALIGN_LEFT:
            add_vertical_left(count, width, byWidth, fromIndex, toIndex, topExponent, bottomExponent, topExtent,
                              alignment);
            break;
        case PanelEnums::GEN_ALIGN_RIGHT:
            add_vertical_right(count, width, byWidth, fromIndex, toIndex, topExponent, bottomExponent, topExtent,
                               alignment);
            break;
        case PanelEnums::GEN_ALIGN_RADIAL:
            add_vertical_radial(count, width, byWidth, fromIndex, toIndex, topExponent, bottomExponent, topExtent,
                                alignment);
            break;
        default:
            break;
        }
    }

    m_numSegments = GetNumCuts() + 1;
    update_material_alignment(alignment);
    m_generated = true;
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}

void CSailZoneContents::LayVerticalByCount(int count, double topExponent, double bottomExponent, double topExtent,
                                           bool fromRight)
{
    // A layout that goes on from seams already there spreads the new ones between the
    // last seam and the zone's far side, measured on the same scales from that seam.
    double top0 = 0.0, bottom0 = 0.0, side0 = 0.0;
    if (!m_cuts.empty()) {
        const CSailRadialCut& last = *m_cuts.back();
        const double top = last.GetTop(), bottom = last.GetBot();
        const double side = fromRight ? last.GetLeft() : last.GetRight();
        // Back from positions to the distances the layout counts from its start side.
        top0 = top != 0.0 ? (fromRight ? 100.0 - top : top) : (side != 0.0 ? 200.0 - side : 0.0);
        bottom0 = fromRight ? 100.0 - bottom : bottom;
        side0 = side;
    }
    double side = side0;
    const int n = BoundedSeamCount(count);
    for (int i = 1; i < n; ++i) {
        const double f = static_cast<double>(i) / n;
        const double t = top0 + std::pow(f, topExponent) * (topExtent - top0);
        const double b = bottom0 + std::pow(f, bottomExponent) * (100.0 - bottom0);
        double top = t;
        if (t > 100.0) {
            side = 200.0 - t;
            top = 0.0;
        } else if (fromRight) {
            top = 100.0 - t;
        }
        const double bottom = fromRight ? 100.0 - b : b;
        if (fromRight)
            m_cuts.push_back(std::make_unique<CSailRadialCut>(m_panelNum, Point2d(top, side), Point2d(bottom, 0.0)));
        else
            m_cuts.push_back(std::make_unique<CSailRadialCut>(m_panelNum, Point2d(top, 0.0), Point2d(bottom, side)));
    }
}

void CSailZoneContents::add_vertical_left(int count, double width, bool byWidth, int, int, double topExponent,
                                          double bottomExponent, double topExtent,
                                          PanelEnums::EnumMaterialAlignment_t alignment)
{
    if (byWidth)
        LayVerticalByWidth(count, width, false, topExponent, bottomExponent, topExtent, alignment, -1);
    else
        LayVerticalByCount(count, topExponent, bottomExponent, topExtent, false);
    m_numSegments += count;
}

void CSailZoneContents::add_vertical_right(int count, double width, bool byWidth, int, int toIndex,
                                           double topExponent, double bottomExponent, double topExtent,
                                           PanelEnums::EnumMaterialAlignment_t alignment)
{
    if (byWidth)
        LayVerticalByWidth(count, width, true, topExponent, bottomExponent, topExtent, alignment, toIndex);
    else
        LayVerticalByCount(count, topExponent, bottomExponent, topExtent, true);
    m_numSegments += count;
}

void CSailZoneContents::add_vertical_radial(int count, double width, bool byWidth, int fromIndex, int toIndex,
                                            double topExponent, double bottomExponent, double topExtent,
                                            PanelEnums::EnumMaterialAlignment_t alignment)
{
    const int m = GetNumCuts();
    const bool endSeam = m > 0 && toIndex > 0 && toIndex > fromIndex && toIndex < m;
    const CSailRadialCut* start = nullptr;
    if (m > 0)
        start = fromIndex < 0 ? m_cuts.back().get() : (fromIndex < m ? m_cuts[static_cast<size_t>(fromIndex)].get()
                                                                      : nullptr);
    if (byWidth) {
        LayVerticalRadialByWidth(count, width, start, endSeam ? m_cuts[static_cast<size_t>(toIndex)].get() : nullptr,
                                 topExponent, bottomExponent, topExtent, alignment);
        m_numSegments += count;
        return;
    }
    const double startTop = start != nullptr ? start->GetTop() : 0.0;
    const double startBottom = start != nullptr ? start->GetBot() : 0.0;
    const double startLeft = start != nullptr ? start->GetLeft() : 0.0;
    double right = start != nullptr ? start->GetRight() : 0.0;
    double topRange = topExtent, bottomRange = 100.0;
    size_t at = m_cuts.size();
    if (endSeam) {
        const CSailRadialCut& end = *m_cuts[static_cast<size_t>(toIndex)];
        topRange = end.GetTop() - startTop;
        bottomRange = end.GetBot() - startBottom;
        if (fromIndex >= 0)
            at = static_cast<size_t>(std::min(fromIndex + 1, m));
    }
    const int n = BoundedSeamCount(count);
    for (int i = 1; i < n; ++i) {
        const double f = static_cast<double>(i) / n;
        double top = std::pow(f, topExponent) * topRange + startTop;
        const double bottom = std::pow(f, bottomExponent) * bottomRange + startBottom;
        if (top > 100.0) {
            right = 200.0 - top;
            top = 0.0;
        }
        auto seam = std::make_unique<CSailRadialCut>(m_panelNum, Point2d(top, startLeft), Point2d(bottom, right));
        m_cuts.insert(m_cuts.begin() + static_cast<std::ptrdiff_t>(at), std::move(seam));
        ++at;
    }
    m_numSegments += count;
}

// ---- Fan-cut seams.

void CSailZoneContents::AddFanCutPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                                        PanelEnums::EnumCutStyle_t cutStyle, double, double angle, int fromIndex,
                                        int toIndex, PanelEnums::EnumMaterialAlignment_t alignment)
{
    m_parentZone = zone;
    // Fan seams run from luff to leech: left vertical, the zone would refuse them.
    m_style = PanelEnums::ZONE_FAN_CUT;
    if (m_cuts.empty())
        m_alignments.clear();
    if (zone != nullptr) {
        get_boundary(zone);
        SetPanelBorders(zone);
        zone->GetSeamScriptData().SetData(PanelEnums::ZONE_FAN_CUT, cutStyle,
                                          byWidth ? PanelEnums::SEAM_CALC_WIDTH : PanelEnums::SEAM_CALC_COUNT,
                                          alignment, count, width, startPos, angle);
    }
    if (m_sail != nullptr)
        m_cuttingPattern = m_sail->GetCuttingPattern();

    if (!byWidth || width <= 0.0) {
        const int n = BoundedSeamCount(count);
        for (int k = 1; k < n; ++k) {
            const double at = static_cast<double>(k) / n * 100.0;
            m_cuts.push_back(std::make_unique<CSailRadialCut>(m_panelNum, Point2d(0.0, at), Point2d(0.0, at)));
        }
        m_numSegments = n;
        m_vertValue[0] = n;
    } else if (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::GaffTopsail && zone != nullptr &&
               zone->IsMitre() && m_onFoot) {
        LayMitre(zone, false, count, width, alignment);
        // One panel more than there are seams, as many as the generator laid.
        m_numSegments = GetNumCuts() + 1;
        m_vertValue[0] = m_numSegments;
    } else {
        const int placed = LayFanCutByWidth(zone, count, width, fromIndex, toIndex, alignment);
        m_numSegments = placed + 1;
        m_vertValue[0] = m_numSegments;
    }

    update_material_alignment(alignment);
    m_generated = true;
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}

// ---- The stored-parameter forms.

void CSailZoneContents::update_vertical(PanelEnums::EnumSeamCalc_t calc, double value, double first, double second,
                                        double third, bool flag)
{
    m_cuts.clear();
    SetVertCalcData(calc, value, first, second, third, flag);
    if (calc == PanelEnums::SEAM_CALC_COUNT) {
        const int n = BoundedSeamCount(std::isfinite(value) ? modelunits::saturateToInt(value) : 0);
        // A top extent short of the full top edge leaves one seam on its own at the
        // extent's end.
        const int k = second == 100.0 ? n : n - 1;
        const auto seam = [&](double top, double bottom) {
            const bool over = top > 100.0;
            const double side = over ? 200.0 - top : 0.0;
            const double onTop = over ? 0.0 : top;
            if (flag)
                return std::make_unique<CSailRadialCut>(m_panelNum, Point2d(onTop, 0.0), Point2d(bottom, side));
            return std::make_unique<CSailRadialCut>(m_panelNum, Point2d(onTop, side), Point2d(bottom, 0.0));
        };
        const auto at = [&](int i) {
            return seam(std::pow(static_cast<double>(i) / k, first) * second,
                        std::pow(static_cast<double>(i) / value, third) * 100.0);
        };
        const auto extentSeam = [&] { return seam(second, std::pow(static_cast<double>(k) / value, third) * 100.0); };
        if (flag) {
            for (int i = 1; i < k; ++i)
                m_cuts.push_back(at(i));
            if (k < n)
                m_cuts.push_back(extentSeam());
        } else {
            if (k < n)
                m_cuts.push_back(extentSeam());
            for (int i = k - 1; i >= 1; --i)
                m_cuts.push_back(at(i));
        }
        m_numSegments = n;
    } else {
        LayVerticalByWidth(0, value, !flag, first, third, second, PanelEnums::MATERIAL_ALIGNMENT_0, -1);
        m_numSegments = GetNumCuts() + 1;
    }
    m_vertValue[0] = m_numSegments;
}

void CSailZoneContents::update_vertical_leech(PanelEnums::EnumSeamCalc_t calc, double value, double first,
                                              double second)
{
    m_cuts.clear();
    SetVertCalcData(calc, value, first, second, 0.0, false);
    const int n = BoundedSeamCount(std::isfinite(value) ? modelunits::saturateToInt(value) : 0);
    if (calc == PanelEnums::SEAM_CALC_COUNT && m_sail != nullptr) {
        for (int i = 1; i < n; ++i) {
            const double bottom = 100.0 * std::pow(i / value, second);
            const double luff = m_sail->GetLuffPosLeechParallel(bottom / 100.0) * 100.0;
            // Past the head the seam ends on the head instead.
            const Point2d upper = luff > 100.0 ? Point2d(m_sail->GetHeadPosLeechParallel(bottom / 100.0) * 100.0, 0.0)
                                               : Point2d(0.0, luff);
            m_cuts.push_back(std::make_unique<CSailRadialCut>(m_panelNum, upper, Point2d(bottom, 0.0)));
        }
    }
    m_numSegments = calc == PanelEnums::SEAM_CALC_COUNT ? n : GetNumCuts() + 1;
    m_vertValue[0] = m_numSegments;
}

// ---- The width generators' layouts.

void CSailZoneContents::LayVerticalByWidth(int count, double width, bool fromRight, double topExponent,
                                           double bottomExponent, double topExtent,
                                           PanelEnums::EnumMaterialAlignment_t alignment, int toIndex)
{
    VerticalPanelGenerator generator(m_sail, this);
    generator.SetMatAlignment(alignment);
    generator.SetFlatCut(m_enforceStraight);
    Point2d startTopLeft(0.0, 0.0), startBottomRight(0.0, 0.0);
    // New seams go after the last, or (from the right, beside the first seam) in front
    // of it; each further one before the one placed just before it, so that the list
    // runs from left to right.
    bool append = true;
    if (fromRight) {
        generator.SetSeamLeftRight(m_seamLocation == PanelEnums::SEAM_LOCATION_1);
        generator.SetSeamWidth(std::max(m_radialSeamWidth, 0));
        generator.SetFootOrthog(m_leechSide.empty());
        if (toIndex != -1 && !m_cuts.empty()) {
            startTopLeft = m_cuts.front()->CSailCut::GetTopLeft();
            startBottomRight = m_cuts.front()->CSailCut::GetBottomRight();
            append = false;
        }
    }
    const size_t at = append ? m_cuts.size() : 0;
    std::unique_ptr<CSailRadialCut> seam(generator.GetFirstCut(width, startTopLeft, startBottomRight, topExponent,
                                                               bottomExponent, topExtent, !fromRight));
    for (int placed = 0; seam != nullptr && (count <= 0 || placed < count) && placed < kMaxVerticalSeams; ++placed) {
        if (fromRight)
            m_cuts.insert(m_cuts.begin() + static_cast<std::ptrdiff_t>(at), std::move(seam));
        else
            m_cuts.push_back(std::move(seam));
        seam.reset(generator.GetNextCut());
        if (seam != nullptr && !seam->IsValid())
            seam.reset();
    }
}

void CSailZoneContents::LayVerticalRadialByWidth(int count, double width, const CSailRadialCut* start,
                                                 const CSailRadialCut* end, double topExponent,
                                                 double bottomExponent, double topExtent,
                                                 PanelEnums::EnumMaterialAlignment_t alignment)
{
    VerticalPanelGenerator generator(m_sail, this);
    generator.SetMatAlignment(alignment);
    generator.SetFootOrthog(m_leechSide.empty());
    const double endTop = end != nullptr ? end->GetTop() : 100.0;
    const double endBottom = end != nullptr ? end->GetBot() : 100.0;
    // Seam k's allowance: its own record when the zone keeps one per seam, else the
    // zone's radial seam width.
    const auto seamWidth = [this](int k) {
        if (m_usePanelCustomData && k >= 0 && k < static_cast<int>(m_seamData.size()))
            return m_seamData[static_cast<size_t>(k)].radialSeam;
        return std::max(m_radialSeamWidth, 0);
    };
    generator.SetSeamWidth(seamWidth(0));
    std::unique_ptr<CSailRadialCut> seam(generator.GetFirstCutVertRadial(
        width, start != nullptr ? start->GetTop() : 0.0, start != nullptr ? start->GetBot() : 0.0, topExponent,
        bottomExponent, topExtent));
    for (int placed = 0; seam != nullptr && (count <= 0 || placed < count) && placed < kMaxVerticalSeams; ++placed) {
        m_cuts.push_back(std::move(seam));
        generator.SetSeamWidth(seamWidth(placed + 1));
        seam.reset(generator.GetNextVertRadial());
        // A seam the fit left just outside the zone is kept while it stays short of the
        // end seam.
        if (seam != nullptr && !seam->IsValid() && !(seam->GetBot() <= endBottom && seam->GetTop() <= endTop))
            seam.reset();
    }
}

int CSailZoneContents::LayFanCutByWidth(CSailZone* zone, int count, double width, int fromIndex, int toIndex,
                                        PanelEnums::EnumMaterialAlignment_t alignment)
{
    if (m_sail == nullptr)
        return 0;
    Point2d bottomLeft, bottomRight;
    bool topDown = true;
    if (zone != nullptr) {
        zone->GetBottomCut(bottomLeft, bottomRight);
        topDown = bottomLeft.y == 0.0;
    }
    VerticalPanelGenerator generator(m_sail, this);
    Point3d direction = Point3d(m_sail->GetHeadAft()) - Point3d(m_sail->GetClewSurface());
    double angle = modelunits::kHalfPi;
    if (m_sail->GetSailType() == CBasicSail::Spinnaker && m_onLuff && !m_onLeech)
        direction = Point3d(m_sail->GetHeadFwd()) - Point3d(m_sail->GetOrigin(MAST_MAX_BEND));
    // A gaff topsail's seams run along its yard, from the head towards the aft head
    // point: the turn takes the direction up the leech onto that one.
    if (m_sail->GetSailType() == CBasicSail::GaffTopsail)
        angle = (Point3d(m_sail->GetHeadAft()) - Point3d(m_sail->GetHeadFwd())).angle_betweenXZ(direction);
    generator.SetMatAlignment(alignment);
    generator.SetSeamWidth(std::max(m_crossSeamWidth, 0));
    if (m_cuttingPattern != nullptr) {
        generator.SetFootExcess(m_cuttingPattern->GetFootExcess());
        generator.SetHeadExcess(m_cuttingPattern->GetGaffExcess());
    }
    generator.SetZoneData(this);
    // A straightened shared edge needs the panel on its far side: the bottom edge is
    // straightened when the settings keep panel bottoms straight, else the top.
    const GlobalSettings* settings = GetGlobalSettings();
    const bool straightBottom = settings != nullptr && settings->GetStraightBottom();
    const bool bottomEdgeStraight = m_enforceStraight && straightBottom;
    const bool topEdgeStraight = m_enforceStraight && !straightBottom;
    generator.SetFanCutBotEdgeStraight(bottomEdgeStraight);
    generator.SetFanCutTopEdgeStraight(topEdgeStraight);

    Point2d topLeft(0.0, 0.0), bottomRightStart(0.0, 0.0);
    CSailRadialCut* previous = nullptr;
    if (!topDown) {
        const int m = GetNumCuts();
        if (fromIndex >= 0 && fromIndex < toIndex && fromIndex < m) {
            previous = m_cuts[static_cast<size_t>(fromIndex)].get();
            topLeft = previous->CSailCut::GetTopLeft();
            bottomRightStart = previous->CSailCut::GetBottomRight();
        }
    }
    const auto validOnly = [](CSailRadialCut* made) {
        std::unique_ptr<CSailRadialCut> seam(made);
        if (seam != nullptr && !seam->IsValid())
            seam.reset();
        return seam;
    };
    const auto firstSeam = [&] {
        return validOnly(topDown ? generator.GetFirstCutFanCut(0, width, angle, direction)
                                 : generator.GetFirstCutFanCutBottomUp(width, topLeft, bottomRightStart, angle,
                                                                        direction));
    };
    std::unique_ptr<CSailRadialCut> seam = firstSeam();
    const size_t first = m_cuts.size();
    int placed = 0;
    for (; seam != nullptr && (count <= 0 || placed < count) && placed < kMaxVerticalSeams; ++placed) {
        CSailRadialCut* current = seam.get();
        m_cuts.push_back(std::move(seam));
        // The panel just closed is the one the next trial's straight edge joins.
        if (topDown && bottomEdgeStraight)
            generator.SetPreviousPanelPoints(previous, current);
        else if (!topDown && topEdgeStraight)
            generator.SetPreviousPanelPoints(current, previous);
        previous = current;
        seam = validOnly(generator.GetNextCutFanCut(angle));
    }
    // With the straightened edge on the far side of each new seam, the first pass
    // fitted every seam before the panel beyond it existed: each is fitted again
    // against that panel as now laid. A seam refitted moves the panel beyond it, whose
    // shape the seam before was fitted against, so the pass is repeated until no seam
    // moves (a few passes at most).
    if ((bottomEdgeStraight && !topDown) || (topEdgeStraight && topDown)) {
        for (int pass = 0; pass < kFanStraighteningPasses; ++pass) {
            double moved = 0.0;
            for (int i = 0; i < placed; ++i) {
                const size_t at = first + static_cast<size_t>(i);
                CSailRadialCut* next = i + 1 < placed ? m_cuts[at + 1].get() : nullptr;
                // The panel beyond seam i, its upper seam first: laid upwards, the next
                // seam lies above (none: the zone's top edge).
                if (topDown)
                    generator.SetNextPanelPoints(m_cuts[at].get(), next);
                else
                    generator.SetNextPanelPoints(next, m_cuts[at].get());
                std::unique_ptr<CSailRadialCut> again =
                    i == 0 ? firstSeam() : validOnly(generator.GetNextCutFanCut(angle));
                if (again == nullptr)
                    continue;
                const CSailRadialCut& old = *m_cuts[at];
                moved = std::max({moved, std::fabs(again->GetTop() - old.GetTop()),
                                  std::fabs(again->GetLeft() - old.GetLeft()),
                                  std::fabs(again->GetBot() - old.GetBot()),
                                  std::fabs(again->GetRight() - old.GetRight())});
                m_cuts[at] = std::move(again);
            }
            if (moved <= kFanSeamSettled)
                break;
        }
    }
    return placed;
}

void CSailZoneContents::LayMitre(CSailZone* zone, bool top, int count, double width,
                                 PanelEnums::EnumMaterialAlignment_t alignment)
{
    MitreCutGeneratorGaffTop generator(*zone, *m_sail);
    generator.panel_width = modelunits::truncate(width);
    if (top) {
        generator.upper_alignment = alignment;
        generator.GenerateLayoutTopZoneOnly(this, count);
    } else {
        generator.lower_alignment = alignment;
        generator.GenerateLayoutBotZoneOnly(this, count);
    }
}
