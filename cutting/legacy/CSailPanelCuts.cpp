// The older layout's panel lays its seams: radial seams fanned from a lower corner,
// vertical seams from the lower to the upper edge (or parallel to the leech when the
// sail is one panel), fan-cut seams across, by count, width or angle step, and the
// corner angles and far-edge conversions they are laid by.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/PanelEnums.h"
#include "cutting/development/VerticalPanelGenerator.h"
#include "cutting/detail/FanRays.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A right angle as the fan-cut layouts turn their seams from the fan direction.
constexpr double kFanSeamTurn = modelunits::kHalfPi;
// The narrowest first panel at the leech (1 cm) when the roach and the leech excess
// take more than the width.
constexpr double kNarrowestLeechPanel = 1000.0;

// 100 - p, a 0 (no end on that edge) staying 0.
double MirroredPercent(double p)
{
    return p == 0.0 ? 0.0 : 100.0 - p;
}

// Seams go into the list at a moving point: behind each new seam, or in front of the
// one before so that a run found from the far side still reads from the luff side.
class SeamInserter {
public:
    // The list is held by reference, so insertions change the panel's own vector. The callers pass
    // ClearPart's result as the position, which makes the old seams go before the first new one is
    // placed.
    SeamInserter(std::vector<CSailRadialCut*>& cuts, size_t at) : m_cuts(cuts), m_at(at) {}
    void Insert(CSailRadialCut* seam, bool behind)
    {
        // Three seams found as A, B, C are stored A, B, C when behind is true, as the position
        // moves on past each one. When it is false the position stays put and they are stored C,
        // B, A.
        m_cuts.insert(m_cuts.begin() + static_cast<std::ptrdiff_t>(m_at), seam);
        if (behind)
            ++m_at;
        ++m_count;
    }
    int Count() const { return m_count; }
    // A generator's run from its first seam, next() giving each further one, until it
    // has none or gives one that is not valid (deleted); every seam carries the panel's
    // number. The sub-panels: one more than the seams.
    template <class Next>
    int TakeRun(CSailRadialCut* seam, Next&& next, bool behind, int panelNum)
    {
        // Valid seams pass to the list, which owns them from then on; the one that ends the run is
        // deleted here because nothing else holds it. A null first seam gives no insertions and a
        // result of 1, the undivided part.
        for (; seam != nullptr; seam = next()) {
            if (!seam->IsValid()) {
                delete seam;
                break;
            }
            seam->SetPanel(panelNum);
            Insert(seam, behind);
        }
        return m_count + 1;
    }

private:
    std::vector<CSailRadialCut*>& m_cuts;
    size_t m_at;
    int m_count = 0;
};

// The part's first sub-panel says which way its cloth runs; the width of a gore whose
// cloth runs along the mean of its seams (0) is measured as a zone's radial gores are,
// square to the seam laid before. The generator measures nothing for 0.
PanelEnums::EnumMaterialAlignment_t RadialWidthAlignment(const std::vector<int>& alignments, int numSegments, int part)
{
    // Part 2's sub-panels come after part 1's in the alignments, so with numSegments at 4 its
    // first entry is index 4. An index past the end of the list falls back to
    // MATERIAL_ALIGNMENT_1.
    const size_t first = part == 2 ? static_cast<size_t>(std::max(numSegments, 0)) : 0;
    return first < alignments.size() && alignments[first] == PanelEnums::MATERIAL_ALIGNMENT_2
               ? PanelEnums::MATERIAL_ALIGNMENT_2
               : PanelEnums::MATERIAL_ALIGNMENT_1;
}

} // namespace

// Measures the angle, in radians, between two edges of the part at the corner where its fan
// starts. An edge without points, or a part other than 1 or 2 in a biRadial layout, gives a right
// angle instead.
double CSailPanel::get_zone_angle(int part) const
{
    const Boundary& b = m_boundary;
    const BoundaryLine* side = nullptr;
    const BoundaryLine* other = nullptr;
    if (m_layout.style != biRadial) {
        side = &b.right;
        other = &b.bottom;
    } else if (part == 1) {
        side = &b.left;
        other = &b.mid;
    } else if (part == 2) {
        side = &b.right;
        other = &b.mid;
    } else {
        return modelunits::kHalfPi;
    }
    if (side->points.empty() || other->points.empty())
        return modelunits::kHalfPi;
    // The corner is the first point of the side edge. One arm runs to that edge's far end, the
    // other to the first point of the bottom edge or of the mid seam.
    const Point3i& c = side->points.front();
    return fanrays::AngleXZ(side->points.back() - c, other->points.front() - c, false);
}

double CSailPanel::GetPanelAngle(int part)
{
    return get_zone_angle(part);
}

double CSailPanel::compute_seam_angle(double step, double base, double exponent)
{
    return fanrays::SeamAngleStep(step, base, exponent);
}

// ---- The seams of a part.

size_t CSailPanel::ClearPart(int part)
{
    // A biRadial list holds the mid seam at index 0, then part 1's seams, then part 2's. With
    // numSegments at 4, part 1 has indices 1 to 3 and part 2 starts at 4. The split is read from
    // numSegments, so this must run before SetPartCount stores the new count.
    Layout& l = m_layout;
    size_t first = 0, last = 0;
    if (l.style != biRadial) {
        last = m_radialCuts.size();
    } else if (part == 1) {
        // Starting at 1 spares the mid seam, and raising numSegments to at least 1 does the same
        // for part 2 below. The limits to the list's size keep both ends valid when the list is
        // shorter than the counts say.
        first = std::min<size_t>(1, m_radialCuts.size());
        last = std::clamp<size_t>(static_cast<size_t>(std::max(l.numSegments, 1)), first, m_radialCuts.size());
    } else if (part == 2) {
        first = std::min<size_t>(static_cast<size_t>(std::max(l.numSegments, 1)), m_radialCuts.size());
        last = m_radialCuts.size();
    }
    // The list owns its seams through plain pointers, so each is deleted before its slot is
    // erased.
    for (size_t i = first; i < last; ++i)
        delete m_radialCuts[i];
    m_radialCuts.erase(m_radialCuts.begin() + static_cast<std::ptrdiff_t>(first),
                       m_radialCuts.begin() + static_cast<std::ptrdiff_t>(last));
    // Part 1's seams follow the mid seam; any other part's go to the end.
    return l.style == biRadial && part == 1 ? first : m_radialCuts.size();
}

// Part 0 and part 1 share numSegments; part 2 alone has its own count.
void CSailPanel::SetPartCount(int part, int k)
{
    (part == 2 ? m_layout.numSegmentsRight : m_layout.numSegments) = k;
}

CSailPanel::PartEdgeLines CSailPanel::GetPartEdges(int part) const
{
    // The mid seam closes part 1 on the right and part 2 on the left. The pointers lead into
    // m_boundary, so they hold only while the panel and its boundary lines exist.
    const Boundary& b = m_boundary;
    if (part == 1)
        return {&b.topLeft, &b.bottomLeft, &b.left, &b.mid};
    if (part == 2)
        return {&b.topRight, &b.bottomRight, &b.mid, &b.right};
    return {&b.top, &b.bottom, &b.left, &b.right};
}

std::unique_ptr<VerticalPanelGenerator> CSailPanel::MakeGenerator(int part) const
{
    // Each of the four edges needs two points to form a line; otherwise the result is null. The
    // width layouts then lay no seam and store a count of 0, the part's old seams being gone
    // already.
    const PartEdgeLines e = GetPartEdges(part);
    for (const BoundaryLine* line : {e.top, e.bottom, e.left, e.right})
        if (line->points.size() < 2)
            return nullptr;
    const auto n = [](const BoundaryLine* line) { return static_cast<int>(line->points.size()); };
    return std::make_unique<VerticalPanelGenerator>(m_sail, e.top->points.data(), n(e.top), e.bottom->points.data(),
                                                    n(e.bottom), e.left->points.data(), n(e.left),
                                                    e.right->points.data(), n(e.right));
}

void CSailPanel::UpdatePanelCuts(CSailCuttingPattern* pattern, int part, enum_seam_calc_t calc, double value,
                                 double power, double third, double fourth, bool flag)
{
    // Stored before any layout runs, since the width layouts read their seam widths and the leech
    // excess from m_pattern. It may be null, in which case those values count as 0.
    m_pattern = pattern;
    // A biRadial panel has a style of its own for each part, so the choice below is made by the
    // part's sub-style and not by the panel's.
    int kind = m_layout.style;
    if (kind == biRadial)
        kind = part == 1 || part == 2 ? GetSubStyle(part) : 0;
    switch (kind) {
    case radial:
        update_radial(part, calc, value, power, third);
        break;
    case vertical:
        // With a single panel the seams follow the leech, which needs the whole sail's geometry,
        // so the sail is taken from the pattern first.
        if (pattern != nullptr && pattern->GetNumPanels() == 1) {
            m_sail = pattern->GetSail();
            update_vertical_leech(part, calc, value, power, fourth);
        } else {
            update_vertical(part, calc, value, power, third, fourth, flag);
        }
        break;
    case fanCut:
        update_fancut(part, calc, value, power, third, fourth, flag);
        break;
    default:
        break;
    }
    // The inputs are stored with the part in the form that fits its style: the radial form has no
    // fourth value and no flag.
    if (kind == radial)
        SetRadialCalcData(part, calc, value, power, third);
    else
        SetVertCalcData(part, calc, value, power, third, fourth, flag);
    // Runs last because the layouts above may have changed the number of sub-panels.
    FitMaterialLists();
}

void CSailPanel::update_radial(int part, enum_seam_calc_t calc, double value, double power, double angle)
{
    // A calculation kind this layout does not know returns before ClearPart, so the seams already
    // laid stay as they are.
    SideData& side = m_layout.side[Side(part)];
    if (calc != byCount && calc != byWidth && calc != byAngleStep)
        return;
    SeamInserter seams(m_radialCuts, ClearPart(part));
    int k = 0;
    if (calc == byCount) {
        const int n = modelunits::truncate(value);
        // Seam i stands at (i / value)^power of the fan angle. With value 4, power 1 and an angle
        // of 1.2 the seams lie at 0.3, 0.6 and 0.9; power 2 moves them to 0.075, 0.3 and 0.675,
        // crowding them towards the edge the angle is measured from.
        for (int i = 1; i < n; ++i)
            if (CSailRadialCut* seam = calculate_cut_at(std::pow(i / value, power) * angle, part))
                seams.Insert(seam, true);
        k = n;
    } else if (calc == byAngleStep) {
        // The step arrives in degrees, while the fan angle and the rays work in radians.
        const double step = value * modelunits::kPi / 180.0;
        // Counts sub-panels, one more than the angles tried: rays at 10, 20 and 30 degrees in a
        // fan of 35 leave passes at 4.
        int passes = 1;
        // A step that is not positive, or a power of 0, never carries the angle past
        // the corner: the run ends where the angle stops growing.
        for (double a = step; step > 0.0 && a <= angle; ++passes) {
            if (CSailRadialCut* seam = calculate_cut_at(a, part))
                seams.Insert(seam, true);
            const double next = a + compute_seam_angle(step, power, a / angle);
            if (!std::isfinite(next) || !(next > a)) {
                // Leaving by break skips the loop's own increment, so the angle just tried is
                // counted here.
                ++passes;
                break;
            }
            a = next;
        }
        k = passes;
        side.radialCount = k;
    } else {
        std::unique_ptr<VerticalPanelGenerator> gen = MakeGenerator(part);
        if (gen != nullptr) {
            const int splitWidth = m_pattern != nullptr ? m_pattern->GetSplitSeamWidth() : 0;
            const int seamWidth = m_pattern != nullptr ? m_pattern->GetRadialSeamWidth() : 0;
            bool baseDirection = false;
            int location = m_layout.seamLocation[0];
            // The mid seam is part 1's right edge and part 2's left edge. Its split seam width
            // goes to part 1 when seamLocation[0] is 1 and to part 2 when it is 0, so the two
            // parts never both take it. Each part then reads its own location from entry 1 or 2,
            // while part 0 uses entry 0.
            if (part == 1) {
                if (m_layout.seamLocation[0] == 1)
                    gen->SetRightSeamWidth(splitWidth);
                location = m_layout.seamLocation[1];
            } else if (part == 2) {
                if (m_layout.seamLocation[0] == 0)
                    gen->SetLeftSeamWidth(splitWidth);
                baseDirection = true;
                location = m_layout.seamLocation[2];
            }
            // Part 2 fans from the opposite side, so the same location gives it the opposite flag:
            // location 0 passes false for parts 0 and 1 and true for part 2.
            gen->SetSeamLeftRight(location == 0 ? baseDirection : !baseDirection);
            gen->SetMatAlignment(RadialWidthAlignment(m_layout.alignments, m_layout.numSegments, part));
            // This setting counts for the first gore only, and only where the location calls for
            // it. The width is set again for all cases after GetFirstCutRadial and before the
            // further seams are asked for; moving that second call up would change the first gore.
            if ((location == 0 && part != 1) || (location != 0 && part == 1))
                gen->SetSeamWidth(seamWidth);
            // Part 0's seams are found from the leech, the parts' from their fan corner.
            const bool behind = part != 0;
            CSailRadialCut* first = gen->GetFirstCutRadial(part, value, power, angle, false);
            gen->SetSeamWidth(seamWidth);
            k = seams.TakeRun(first, [&] { return gen->GetNextCutRadial(); }, behind, m_panelNum);
        }
        side.radialCount = k;
    }
    SetPartCount(part, k);
}

void CSailPanel::update_vertical(int part, enum_seam_calc_t calc, double value, double topPower, double topExtent,
                                 double bottomPower, bool fromLuff)
{
    // For byCount the upper ends are spread over topExtent percent and the lower ends over the
    // whole lower edge, each with its own power. A width run leaves the placing to the generator,
    // and any other kind only stores the count, with the part's seams cleared.
    SetVertCalcData(part, calc, value, topPower, topExtent, bottomPower, fromLuff);
    SeamInserter seams(m_radialCuts, ClearPart(part));
    int k = 0;
    if (calc == byCount) {
        const int n = modelunits::truncate(value);
        // Both cases give n - 1 seams. With n at 4, powers of 1 and topExtent 100, the upper ends
        // are 25, 50 and 75. With topExtent 80, m is 3: the loop gives 26.7 and 53.3 and extra()
        // adds 80, while the lower ends stay at 25, 50 and 75.
        const int m = topExtent == 100.0 ? n : n - 1;
        const auto make = [&](double x, double y) {
            double top = x, left = 0.0, right = 0.0, bottom = y;
            // An upper position above 100 has run past the end of the upper edge and goes down the
            // side edge beyond it: 150 becomes 50 percent on that side, and top becomes 0 to say
            // that the seam has no end on the upper edge.
            if (x > 100.0) {
                top = 0.0;
                (fromLuff ? right : left) = 200.0 - x;
            }
            // Positions were worked out from the luff. Counted from the other side, 25 becomes 75,
            // but a top of 0 must stay 0 or a seam ending on the side edge would gain an end on
            // the upper edge too.
            if (!fromLuff) {
                top = MirroredPercent(top);
                bottom = 100.0 - bottom;
            }
            seams.Insert(new CSailRadialCut(m_panelNum, Point2d(top, left), Point2d(bottom, right)), true);
        };
        const auto seam = [&](int i) {
            make(std::pow(static_cast<double>(i) / m, topPower) * topExtent,
                 std::pow(i / value, bottomPower) * 100.0);
        };
        // The seam whose upper end lies at the top extent itself; a single sub-panel
        // has no seam to place there.
        const auto extra = [&] {
            if (m < n && m >= 1)
                make(topExtent, std::pow(m / value, bottomPower) * 100.0);
        };
        // With positive powers, parts 0 and 1 are listed with rising lower positions and part 2
        // with falling ones, whichever side the count starts from. For part 0 counted from the far
        // side with n at 4, i runs 3, 2, 1 and the mirrored lower ends read 25, 50, 75.
        if (((part == 0 || part == 1) && fromLuff) || (part == 2 && !fromLuff)) {
            for (int i = 1; i < m; ++i)
                seam(i);
            extra();
        } else {
            extra();
            for (int i = m - 1; i >= 1; --i)
                seam(i);
        }
        k = n;
    } else if (calc == byWidth) {
        if (std::unique_ptr<VerticalPanelGenerator> gen = MakeGenerator(part)) {
            // The same listing rule as for the count: a run found against the list's direction is
            // inserted in front.
            const bool behind = (part != 2 && fromLuff) || (part == 2 && !fromLuff);
            k = seams.TakeRun(gen->GetFirstCut(part, value, topPower, topExtent, bottomPower, fromLuff),
                              [&] { return gen->GetNextCut(); }, behind, m_panelNum);
        }
    } else {
        k = modelunits::truncate(value);
    }
    m_layout.side[Side(part)].vertCount = k;
    SetPartCount(part, k);
}

void CSailPanel::update_vertical_leech(int part, enum_seam_calc_t calc, double value, double, double exponent)
{
    // Each seam runs parallel to the leech from the foot to the luff or, nearer the leech, to the
    // head. Without a sail, or for a kind other than count or width, the part is left without
    // seams and its count is 0.
    SeamInserter seams(m_radialCuts, ClearPart(part));
    int k = 0;
    if (calc == byCount && m_sail != nullptr) {
        const int n = modelunits::truncate(value);
        bool onHead = false;
        for (int i = 1; i < n; ++i) {
            const double f = std::pow(i / value, exponent);
            double top = 0.0;
            double left = 0.0;
            // The luff is tried first. A position above 100 percent lies beyond its upper end, so
            // that seam and all later ones end on the head: luff fractions of 0.6 and then 1.2
            // give left 60 for the first seam and a head position for the second.
            if (!onHead) {
                left = m_sail->GetLuffPosLeechParallel(f) * 100.0;
                onHead = left > 100.0;
            }
            if (onHead) {
                left = 0.0;
                top = m_sail->GetHeadPosLeechParallel(f) * 100.0;
            }
            seams.Insert(new CSailRadialCut(m_panelNum, Point2d(top, left), Point2d(f * 100.0, 0.0)), true);
        }
        k = n;
    } else if (calc == byWidth && m_sail != nullptr) {
        const int leechExcess = m_pattern != nullptr ? m_pattern->GetLeechExcess() : 0;
        // The leech's first panel gives up the roach and the excess cut off the leech.
        double width = value - m_sail->GetMaxRoach() - (leechExcess > 0 ? leechExcess : 0);
        if (width < 0.0)
            width = kNarrowestLeechPanel;
        // Positions are fractions of their edges. The run starts at 1, the leech end, and each
        // seam is found from the one before, with foot falling towards 0.
        double prevFoot = 1.0, prevHead = 1.0, prevLuff = 1.0;
        double foot = 0.0, head = 0.0, luff = 0.0;
        bool headMode = true;
        const int offset0 = modelunits::truncate(width);
        // Only the first step uses the reduced width; the later panels take the full value.
        for (int offset = offset0;; offset = modelunits::truncate(value)) {
            bool found = false;
            if (headMode) {
                // When the head has no further seam, the same step is tried at once on the luff,
                // and the run stays there. Head is set to 0 so that the seam carries no end on the
                // upper edge.
                found = m_sail->GetFootHeadLeechParallel(offset, prevHead, prevFoot, foot, head);
                if (!found) {
                    headMode = false;
                    head = 0.0;
                }
            }
            if (!headMode)
                found = m_sail->GetFootLuffLeechParallel(offset, prevLuff, prevFoot, foot, luff);
            // A panel that takes no cloth off the foot would be found again and again.
            if (!found || !std::isfinite(foot) || !(foot < prevFoot))
                break;
            // Seams are found from the leech forwards, so each goes in front of the last and the
            // list reads with rising foot positions.
            seams.Insert(new CSailRadialCut(m_panelNum, Point2d(head * 100.0, luff * 100.0), Point2d(foot * 100.0, 0.0)),
                         false);
            prevFoot = foot;
            prevHead = head;
            prevLuff = luff;
        }
        k = seams.Count() + 1;
    }
    m_layout.side[Side(part)].vertCount = k;
    SetPartCount(part, k);
}

void CSailPanel::update_fancut(int part, enum_seam_calc_t calc, double value, double power, double third,
                               double fourth, bool fromLuff)
{
    // By count, the seams cross the part at equal percentages of its left and right edges, without
    // regard to the powers: n at 4 gives 25, 50 and 75 on both. By width the generator finds them,
    // and any other kind only stores the count.
    SetVertCalcData(part, calc, value, power, third, fourth, fromLuff);
    SeamInserter seams(m_radialCuts, ClearPart(part));
    int k = 0;
    if (calc == byCount) {
        const int n = modelunits::truncate(value);
        for (int i = 1; i < n; ++i) {
            const double p = static_cast<double>(i) / n * 100.0;
            seams.Insert(new CSailRadialCut(m_panelNum, Point2d(0.0, p), Point2d(0.0, p)), true);
        }
        k = n;
    } else if (calc == byWidth) {
        std::unique_ptr<VerticalPanelGenerator> gen = m_sail != nullptr ? MakeGenerator(part) : nullptr;
        if (gen != nullptr) {
            gen->SetSeamWidth(m_pattern != nullptr ? m_pattern->GetRadialSeamWidth() : 0);
            const Point3i head = m_sail->GetHeadAft();
            const Point3i clew = m_sail->GetClewSurface();
            // The direction from the clew to the head, which starts the run. The coordinates
            // become double before the subtraction, so a large difference cannot overflow an
            // integer.
            const Point3d d(static_cast<double>(head.x) - clew.x, static_cast<double>(head.y) - clew.y,
                            static_cast<double>(head.z) - clew.z);
            // On a panel that is not biRadial this is false whatever fromLuff says, so the seams
            // are listed in the reverse of the order they are found in.
            const bool behind =
                m_layout.style == biRadial && ((part == 2 && !fromLuff) || (part != 2 && fromLuff));
            k = seams.TakeRun(gen->GetFirstCutFanCut(part, value, kFanSeamTurn, d),
                              [&] { return gen->GetNextCutFanCut(kFanSeamTurn); }, behind, m_panelNum);
        }
    } else {
        k = modelunits::truncate(value);
    }
    m_layout.side[Side(part)].vertCount = k;
    SetPartCount(part, k);
}

// ---- Rays from the fan corner.

bool CSailPanel::FanRay(double angle, int part, Point3i& corner, Point3i& end) const
{
    // Angle 0 lies along the edge the fan opens from: the bottom edge for part 0, the left edge
    // for part 1, the right edge for part 2. Part 2 turns the other way, hence the negated angle.
    // If that edge has no points the result is false and the outputs are not set.
    const Boundary& b = m_boundary;
    Point3i towards;
    if (part == 0 && !b.bottom.points.empty()) {
        corner = b.bottom.points.back();
        towards = b.bottom.points.front();
    } else if (part == 1 && !b.left.points.empty()) {
        corner = b.left.points.front();
        towards = b.left.points.back();
    } else if (part == 2 && !b.right.points.empty()) {
        corner = b.right.points.front();
        towards = b.right.points.back();
        angle = -angle;
    } else {
        return false;
    }
    // The ray is twice as long as the edge it was turned from, to reach across the part to the far
    // edges.
    end = corner + (towards - corner).rotateY(angle) * 2;
    return true;
}

namespace {

double LengthAlong(const CSailPanel::BoundaryLine& line, bool capUpright, const Point3i& a, const Point3i& b)
{
    // Callers read a negative result as a ray that does not meet the line.
    return fanrays::LengthToRay(line.points, capUpright, a, b);
}

} // namespace

// Turns a fan angle into a seam from the corner to the far edge its ray meets, the end given in
// percent of that edge. Returns null when the ray meets neither far edge; otherwise the caller
// owns the seam.
CSailRadialCut* CSailPanel::calculate_cut_at(double angle, int part) const
{
    Point3i corner, end;
    if (!FanRay(angle, part, corner, end))
        return nullptr;
    const Boundary& b = m_boundary;
    double top = 0.0, left = 0.0, right = 0.0;
    if (part == 0) {
        // The side edge comes first and the upper edge only if the ray misses it or meets it at or
        // past its end. A hit 2000 along a left edge of 8000 gives left 25.
        const double l = LengthAlong(b.left, false, corner, end);
        if (l >= 0.0 && l < b.left.len) {
            left = l / b.left.len * 100.0;
        } else {
            const double t = LengthAlong(b.top, true, corner, end);
            if (t < 0.0)
                return nullptr;
            top = t / b.top.len * 100.0;
        }
    } else {
        const BoundaryLine& upper = part == 1 ? b.topLeft : b.topRight;
        const double t = LengthAlong(upper, true, corner, end);
        if (t >= 0.0 && t < upper.len) {
            top = t / upper.len * 100.0;
        } else {
            const double m = LengthAlong(b.mid, false, corner, end);
            if (m < 0.0)
                return nullptr;
            (part == 1 ? right : left) = m / b.mid.len * 100.0;
        }
    }
    return new CSailRadialCut(m_panelNum, Point2d(top, left), Point2d(0.0, right));
}

CSailRadialCut* CSailPanel::calculate_cut_len(double length, double total, int part) const
{
    // Here the length runs on over two far edges, and total is the limit at which null is
    // returned. For part 1 with an upper edge of 4000 and a mid seam of 10000, a length of 6500
    // leaves 2500 on the mid seam, counted down from its top: right is 75. Part 2 also counts its
    // upper edge backwards, so 1000 of 4000 gives top 75.
    const Boundary& b = m_boundary;
    double top = 0.0, left = 0.0, right = 0.0;
    if (part == 0) {
        if (length < b.left.len)
            left = length / b.left.len * 100.0;
        else if (length < total)
            top = (length - b.left.len) / b.top.len * 100.0;
        else
            return nullptr;
    } else if (part == 1) {
        if (length < b.topLeft.len)
            top = length / b.topLeft.len * 100.0;
        else if (length < total)
            right = 100.0 - (length - b.topLeft.len) / b.mid.len * 100.0;
        else
            return nullptr;
    } else if (part == 2) {
        if (length < b.topRight.len)
            top = 100.0 - length / b.topRight.len * 100.0;
        else if (length < total)
            left = 100.0 - (length - b.topRight.len) / b.mid.len * 100.0;
        else
            return nullptr;
    } else {
        return nullptr;
    }
    return new CSailRadialCut(m_panelNum, Point2d(top, left), Point2d(0.0, right));
}

double CSailPanel::get_length_at(double angle, int part) const
{
    // Gives the ray's hit as one length over both far edges, the second continuing where the first
    // ends: for part 0, 1500 along the top after a left edge of 8000 gives 9500. A ray that meets
    // nothing gives 0.
    Point3i corner, end;
    if (!FanRay(angle, part, corner, end))
        return 0.0;
    const Boundary& b = m_boundary;
    if (part == 0) {
        const double l = LengthAlong(b.left, false, corner, end);
        if (l >= 0.0 && l < b.left.len)
            return l;
        const double t = LengthAlong(b.top, true, corner, end);
        // A hit beyond the end of the top edge is held to its full length, so part 0 never returns
        // more than the two edges together.
        return t < 0.0 ? 0.0 : b.left.len + std::min(b.top.len, t);
    }
    const BoundaryLine& upper = part == 1 ? b.topLeft : b.topRight;
    const double t = LengthAlong(upper, true, corner, end);
    if (t >= 0.0 && t < upper.len)
        return t;
    const double m = LengthAlong(b.mid, false, corner, end);
    return m < 0.0 ? 0.0 : upper.len + m;
}

void CSailPanel::CopyCutsSpin(int part, int)
{
    if (part != 1)
        return;
    // Rebuilds part 2 as the mirror image of part 1. The first numSegments entries, the mid seam
    // and part 1's seams, are kept; whatever follows is deleted.
    Layout& l = m_layout;
    const size_t keep = std::min(m_radialCuts.size(), static_cast<size_t>(std::max(l.numSegments, 0)));
    for (size_t i = keep; i < m_radialCuts.size(); ++i)
        delete m_radialCuts[i];
    m_radialCuts.resize(keep);
    // Starts at 1 because the mid seam is shared and needs no copy. The loop stops at keep, fixed
    // beforehand, so the seams being added are not mirrored in turn.
    for (size_t i = 1; i < keep; ++i) {
        // Refers to the seam itself and not to its slot in the list, so it stays valid when
        // push_back moves the list's storage.
        const CSailRadialCut& source = *m_radialCuts[i];
        // Top 30 becomes 70. An end on part 1's right edge, the mid seam, becomes the same
        // percentage on part 2's left edge, since both parts share that line.
        m_radialCuts.push_back(new CSailRadialCut(m_panelNum, Point2d(MirroredPercent(source.GetTop()), source.GetRight()),
                                                  Point2d(MirroredPercent(source.GetBot()), 0.0)));
    }
    l.numSegmentsRight = l.numSegments;
    // One entry for each sub-panel of both parts: 4 segments give 8. Entries already there keep
    // their values and new ones start at 0.
    const size_t wanted = static_cast<size_t>(std::max(2 * l.numSegments, 0));
    l.materials.resize(wanted, 0);
    l.alignments.resize(wanted, 0);
}
