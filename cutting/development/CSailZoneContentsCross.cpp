// Cross-cut seams of a leaf zone: by count, by panel width and at the battens, the
// straightening passes, the hybrid layout's downward pass and the twist panels.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/PanelLayoutGenerator.h"
#include "cutting/detail/SeamAllowances.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include <cmath>
#include <memory>

namespace {

// Style 7 is an older "Parallel to Foot" that the generators know as 1.
PanelEnums::EnumCutStyle_t GeneratorStyle(PanelEnums::EnumCutStyle_t style)
{
    // The caller keeps the unmapped style as well, since the record and the gaff case of the
    // by-count layout still need to see 7.
    return static_cast<int>(style) == 7 ? PanelEnums::CUT_PARALLEL_TO_FOOT : style;
}

bool SeamBottom()
{
    // Without settings the answer is false, here and in StraightBottom.
    const GlobalSettings* s = GetGlobalSettings();
    return s != nullptr && s->GetSeamBottom();
}

bool StraightBottom()
{
    const GlobalSettings* s = GetGlobalSettings();
    return s != nullptr && s->GetStraightBottom();
}

seamallowances::Pair NormalAllowances(int w, PanelEnums::EnumSeamLocation_t location)
{
    return seamallowances::Normal(w, location, SeamBottom());
}

// Positions are percentages along an edge. Both ends are excluded, because a seam end at exactly 0
// or 100 sits on a corner of the zone.
bool Inside(double v) { return v > 0.0 && v < 100.0; }

// atan(dz / dx) of b - a in the x-z plane; a quarter turn where dx is 0.
double AngleXZ(Point3i a, Point3i b)
{
    // The differences are taken in double so that far apart coordinates cannot overflow an int.
    // Swapping a and b gives the same angle, as both signs turn together and the quotient is
    // unchanged.
    const double dx = double(b.x) - a.x, dz = double(b.z) - a.z;
    return dx == 0.0 ? modelunits::kHalfPi : std::atan(dz / dx);
}

// A position pair of a seam: (left, right).
Point2d LeftRight(const CSailRadialCut& seam) { return Point2d(seam.GetLeft(), seam.GetRight()); }

} // namespace

// The zone's own sail wins over the one held here. The result can still be null, which the callers
// test before they build a generator.
CBasicSail* CSailZoneContents::GeneratorSail(CSailZone* zone) const
{
    if (zone != nullptr && zone->GetSail() != nullptr)
        return zone->GetSail();
    return m_sail;
}

void CSailZoneContents::InsertSeamAt(std::unique_ptr<CSailRadialCut> seam, int& at)
{
    // An invalid seam is dropped and the insert position stays put, so the next valid seam takes
    // its place.
    if (!seam->IsValid())
        return;
    const int clamped = std::min(std::max(at, 0), static_cast<int>(m_cuts.size()));
    m_cuts.insert(m_cuts.begin() + clamped, std::move(seam));
    // Moving on by one keeps a run of insertions in the order they are made; without it each seam
    // would land below the one before.
    at = clamped + 1;
}

// Refreshes the zone's edges, notes the request in the zone's seam record, then hands the layout
// to one of three paths: at the battens, by panel width or by count. Seams already in m_cuts stay,
// and the materials are brought up to date once the new ones are in.
void CSailZoneContents::AddCrossPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                                       PanelEnums::EnumCutStyle_t cutStyle, double, double angle, int fromIndex,
                                       int toIndex, PanelEnums::EnumMaterialAlignment_t alignment)
{
    // The edges come first because the layout below measures against their lengths.
    if (zone != nullptr)
        get_boundary(zone);
    SetPanelBorders(zone);
    m_topDown = false;
    // The zone takes the style its seam record replays with: left at another style
    // (new contents are vertical) it would develop these cuts as that style's seams,
    // overlapping panels the replay does not make.
    m_style = PanelEnums::ZONE_CROSS_CUT;
    bool clearHead = true;
    if (zone != nullptr) {
        CSeamCutRecord& record = zone->GetSeamScriptData();
        // The record takes the style as the caller gave it, before GeneratorStyle maps 7 to 1, so
        // a replay goes through the same choices again.
        record.SetData(PanelEnums::ZONE_CROSS_CUT, cutStyle,
                       byWidth ? PanelEnums::SEAM_CALC_WIDTH : PanelEnums::SEAM_CALC_COUNT, alignment, count, width,
                       startPos, angle);
        // A new layout keeps clear of the head; a replay lays the seams as its record was.
        if (record.executing == 0)
            record.clearHead = true;
        clearHead = record.clearHead;
    }
    const PanelEnums::EnumCutStyle_t style = GeneratorStyle(cutStyle);
    // The alignments are dropped only when no seam exists yet. When seams are added to a layout,
    // its panels keep theirs.
    if (m_cuts.empty())
        m_alignments.clear();

    CBasicSail* sail = GeneratorSail(zone);
    CSailCuttingPattern* pattern = sail != nullptr ? sail->GetCuttingPattern() : m_cuttingPattern;
    // A negative seam width counts as none, so it can never make a panel's net width larger than
    // its cloth.
    m_workingSeamWidth = std::max(m_crossSeamWidth, 0);
    m_footExcess = pattern != nullptr ? pattern->GetFootExcess() : 0;
    const seamallowances::Pair normal = NormalAllowances(m_workingSeamWidth, m_seamLocation);

    if (sail != nullptr) {
        const CrossRun run{zone, sail, pattern, {normal.first, normal.second}, style, angle, alignment, clearHead};
        // Batten alignment ignores both width and count. A request by width with a width of 0 or
        // less falls through to the count.
        if (style == PanelEnums::CUT_ALIGNED_TO_BATTENS)
            AddCrossPanelsAtBattens(run);
        else if (width > 0.0 && byWidth)
            AddCrossPanelsByWidth(run, width, startPos);
        else
            AddCrossPanelsByCount(run, cutStyle, count, startPos, fromIndex, toIndex);
    }
    update_material_alignment(alignment);
    m_generated = true;
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}

// Shared by the batten and by-width paths. The order of the two seam widths matters, and the
// by-width paths replace them for a panel that lies on the foot or at the head.
void CSailZoneContents::SetUpCrossGenerator(PanelLayoutGenerator& gen, const CrossRun& run) const
{
    gen.SetSeamWidths(run.normal.first, run.normal.second);
    gen.SetFlatCut(m_enforceStraight);
    gen.SetFlatTop(!StraightBottom());
    gen.SetMatAlignment(run.alignment);
    if (UserLeech(run))
        gen.SetLeechCurve(run.pattern->GetLeechCurve());
}

bool CSailZoneContents::UserLeech(const CrossRun& run)
{
    // Without a pattern there is no user leech, so a true result also guarantees that run.pattern
    // can be dereferenced.
    return run.pattern != nullptr && run.pattern->GetUserLeechEnabled();
}

// Turns each batten's end points into positions on the zone's edges and makes a seam of them. The
// generator is used here only to find positions; no panel width is derived.
void CSailZoneContents::AddCrossPanelsAtBattens(const CrossRun& run)
{
    PanelLayoutGenerator gen(run.sail, run.zone);
    SetUpCrossGenerator(gen, run);
    for (CSailBatten* batten : run.sail->GetBattenList()) {
        if (batten == nullptr)
            continue;
        int n = 0;
        // The point array is owned by this loop. Only its two end points are needed, so it is let
        // go as soon as they are copied.
        std::unique_ptr<Point3i[]> pts(batten->GetPoints3d(n, -1.0, true));
        if (pts == nullptr || n < 1)
            continue;
        const Point3i first = pts[0], last = pts[static_cast<size_t>(n - 1)];
        pts.reset();
        double left = 0.0, right = 0.0;
        gen.GetLeftRightPos(last, first, left, right);
        // A batten whose line does not meet the luff side between its ends gives no seam at all.
        if (!Inside(left))
            continue;
        if (Inside(right)) {
            m_cuts.push_back(std::make_unique<CSailRadialCut>(0.0, 0.0, left, right));
        } else if (right == 100.0) {
            // A seam ending exactly at the leech corner would leave no leech end.
            m_cuts.push_back(std::make_unique<CSailRadialCut>(0.0, 0.0, left, 99.9));
        } else {
            // The line misses the leech, so the seam is tried from the luff to the foot instead.
            // The constructor takes top, bottom, left, right, and the right end stays 0.
            const double bottom = gen.GetBotPos(last, first);
            if (Inside(bottom))
                m_cuts.push_back(std::make_unique<CSailRadialCut>(0.0, bottom, left, 0.0));
        }
    }
}

// Lays seams upwards, one panel at a time: guess the next seam a net panel width higher, let the
// generator correct it to the wanted width, then guess again from the corrected seam. The two gaff
// types branch off to walks of their own.
void CSailZoneContents::AddCrossPanelsByWidth(const CrossRun& run, double width, double startPos)
{
    CBasicSail& sail = *run.sail;
    PanelLayoutGenerator gen(run.sail, run.zone);
    SetUpCrossGenerator(gen, run);
    if (run.pattern != nullptr)
        gen.SetLeechExcess(run.pattern->GetLeechExcess());
    const CBasicSail::SailType_t type = sail.GetSailType();
    if (type == CBasicSail::GaffLow || type == CBasicSail::GaffTopsail) {
        // These two types step along the leech, so the panel width becomes a share of the leech
        // length instead of the luff.
        const double leech = sail.GetLeechLength();
        if (leech <= 0.0)
            return;
        const double s = (width - m_workingSeamWidth) / leech * 100.0;
        if (type == CBasicSail::GaffLow)
            AddGaffLowByWidth(gen, run, static_cast<int>(width), s, startPos);
        else
            AddGaffTopsailByWidth(gen, run, static_cast<int>(width), s, startPos);
        return;
    }
    // The root zone measures along the sail's full luff, any other zone along its own edge. A
    // length of 0 would make the percentage below infinite, hence the return.
    double length = sail.GetFullLuffLength();
    if (run.zone != nullptr && !run.zone->IsRoot())
        length = m_luffLength;
    if (length <= 0.0)
        return;
    const int target = static_cast<int>(width);
    // The seam allowance is cloth lost to the overlap, so only the rest moves the next seam up.
    // With a width of 90000, a seam of 2000 and a length of 1100000 the step is 88000 / 1100000 =
    // 8 percent.
    const double s = (width - m_workingSeamWidth) / length * 100.0;
    const bool footStart = startPos == 0.0 && m_onFoot;
    double p = s;
    if (footStart) {
        const double footRound = sail.GetFootRound();
        // The first panel must also cover the foot's round and excess, so its upper seam is
        // guessed lower. With a step of 8 percent, 20000 of round and 2000 of excess on a luff of
        // 1100000 take off 2, and the guess is 6.
        if (sail.GetFullLuffLength() > 0)
            p = s - (footRound + m_footExcess) / sail.GetFullLuffLength() * 100.0;
        // The foot excess stands in for the lower seam allowance of the first panel only; the loop
        // puts the normal pair back once that panel's seam is found.
        gen.SetSeamWidths(run.normal.first, m_footExcess);
    }
    Point2d prev(0.0, 0.0);
    double rightEstimate = 0.0;
    // With a start position the first seam lies exactly there and the widths are counted from it,
    // not from the foot.
    if (startPos != 0.0) {
        const double right = PlaceStartSeam(gen, run, startPos, true);
        prev = Point2d(startPos, right);
        p = startPos + s;
        rightEstimate = right;
    }
    // Each seam lies strictly above the last; the bound keeps a width no wider than its
    // allowances from creeping up the zone in endless tiny steps.
    for (int placed = 0; placed < kMaxCrossSeams; ++placed) {
        // A user leech gets a fresh estimate for every seam. Otherwise the right end of the last
        // seam serves as the starting point.
        if (UserLeech(run))
            rightEstimate = gen.GetRightPos(p, run.style, run.angle);
        Point2d c(p, rightEstimate);
        gen.DeriveCrossCut(prev, c, target, run.style, run.angle);
        // DeriveCrossCut has corrected c in place. A seam that leaves either edge, or fails to
        // rise above the last one on both sides, ends the layout.
        if (c.x < 0.0 || c.x >= 100.0 || c.y <= 0.0 || c.y >= 100.0 || c.x <= prev.x || c.y <= prev.y)
            break;
        // The cloth left under the top is no wider than the seam it would need: the top
        // panel, which has no upper seam, takes it instead.
        if (run.clearHead && WithinSeamOfTop(c))
            break;
        m_cuts.push_back(std::make_unique<CSailRadialCut>(0.0, 0.0, c.x, c.y));
        gen.SetSeamWidths(run.normal.first, run.normal.second);
        prev = c;
        p = c.x + s;
        rightEstimate = c.y;
    }
    // Straightening needs the seam above each one, so it can only run once the whole stack is
    // laid.
    if (m_enforceStraight && StraightBottom())
        StraightenBottomUp(gen, run, target, startPos != 0.0);
}

bool CSailZoneContents::WithinSeamOfTop(Point2d seam) const
{
    const double w = m_workingSeamWidth;
    // Without the zone's edges there is no top to measure from.
    if (w <= 0.0 || m_luffLength <= 0.0 || m_leechLength <= 0.0)
        return false;
    // Both sides must be short of a seam width. On edges of 1000000 with a width of 2000, a seam
    // at 99.9 on both sides leaves 1000 and counts as at the top, while one at 99.7 leaves 3000
    // and does not.
    return (100.0 - seam.x) / 100.0 * m_luffLength < w && (100.0 - seam.y) / 100.0 * m_leechLength < w;
}

// Puts a seam at the start position itself and returns its right end, from which the caller goes
// on. Only the caller that passes squareToUserLeech, with a cut square to the leech, gets the
// right end from the user's leech curve.
double CSailZoneContents::PlaceStartSeam(PanelLayoutGenerator& gen, const CrossRun& run, double startPos,
                                         bool squareToUserLeech)
{
    const double right = squareToUserLeech && UserLeech(run) && run.style == PanelEnums::CUT_90_TO_LEECH
                             ? gen.GetRightPosUserLeech(startPos)
                             : gen.GetRightPos(startPos, run.style, run.angle);
    m_cuts.push_back(std::make_unique<CSailRadialCut>(0.0, 0.0, startPos, right));
    if (m_enforceStraight)
        gen.SetPrevTop(Point2d(0.0, 0.0), Point2d(startPos, right), false);
    return right;
}

// The seam's two ends in the two-ended form: (top, left) and (bottom, right).
static void TwoEnded(const CSailRadialCut& seam, Point2d& first, Point2d& second)
{
    // The first end may lie on the top edge or on the left one, so it needs both numbers: x is its
    // place along the top, y its place along the left.
    first = Point2d(seam.GetTop(), seam.GetLeft());
    second = Point2d(seam.GetBottom(), seam.GetRight());
}

// The upward walk for a low gaff sail. A seam's first end may lie on the gaff instead of the luff,
// so seams are carried as pairs of points, and progress is judged by the right end, which must
// rise with each seam.
void CSailZoneContents::AddGaffLowByWidth(PanelLayoutGenerator& gen, const CrossRun& run, int target, double s,
                                          double startPos)
{
    Point2d p1(0.0, 0.0), p2(0.0, 0.0), c1(0.0, 0.0), c2(0.0, s);
    if (startPos != 0.0) {
        const double right = PlaceStartSeam(gen, run, startPos, false);
        p1 = Point2d(0.0, startPos);
        p2 = Point2d(0.0, right);
        c2 = Point2d(0.0, right + s);
    } else if (m_onFoot) {
        gen.SetSeamWidths(run.normal.first, m_footExcess);
    }
    for (int placed = 0; placed < kMaxCrossSeams; ++placed) {
        const double below = p2.y;
        // The walk ends when the search fails, when the right end leaves the leech or does not
        // rise, or when the first end lies neither on the luff nor on the gaff.
        if (!gen.DeriveCrossCut(p1, p2, c1, c2, target, run.style, run.angle) || !Inside(c2.y) || c2.y <= below ||
            !(c1.y > 0.0 || c1.x > 0.0))
            break;
        m_cuts.push_back(std::make_unique<CSailRadialCut>(c1.x, 0.0, c1.y, c2.y));
        gen.SetSeamWidths(run.normal.first, run.normal.second);
        p1 = c1;
        p2 = c2;
        c1.y += s;
    }
    if (!m_enforceStraight || !StraightBottom())
        return;
    const bool keepFirst = startPos != 0.0;
    const int start = keepFirst ? 1 : 0;
    const int n = static_cast<int>(m_cuts.size());
    if (n - start < 2)
        return;
    // The walk above left the normal allowances set, but the straightening starts again at the
    // foot panel, which needs the foot excess.
    if (!keepFirst && m_onFoot)
        gen.SetSeamWidths(run.normal.first, m_footExcess);
    Point2d prev1(0.0, 0.0), prev2(0.0, 0.0);
    if (keepFirst)
        TwoEnded(*m_cuts[0], prev1, prev2);
    for (int i = start; i < n; ++i) {
        CSailRadialCut& seam = *m_cuts[static_cast<size_t>(i)];
        // The uppermost seam has no seam above it, so it is flattened against the head, at 100 on
        // both sides.
        Point2d a1, a2, b1(0.0, 100.0), b2(0.0, 100.0);
        TwoEnded(seam, a1, a2);
        if (i + 1 < n)
            TwoEnded(*m_cuts[static_cast<size_t>(i + 1)], b1, b2);
        gen.SetNextBot(a1, a2, b1, b2);
        Point2d d1 = a1, d2 = a2;
        // A result that fails the same tests as in the walk is thrown away and the seam stays
        // where it was.
        if (gen.DeriveCrossCut(prev1, prev2, d1, d2, target, run.style, run.angle) && Inside(d2.y) &&
            d2.y > prev2.y && (d1.y > 0.0 || d1.x > 0.0)) {
            seam.SetLeft(d1.y);
            seam.SetTop(d1.x);
            seam.SetRight(d2.y);
        }
        if (i == start)
            gen.SetSeamWidths(run.normal.first, run.normal.second);
        // Read back from the seam, not from the trial values, so that the next panel starts from
        // the real seam even when the trial was rejected.
        TwoEnded(seam, prev1, prev2);
    }
}

// Works from the head down: the first panel hangs from 100, and with a step of 8 percent its lower
// seam is first guessed at 92. The seams are appended as found, so without earlier cuts m_cuts
// runs from top to bottom here, the reverse of the upward walks.
void CSailZoneContents::AddGaffTopsailByWidth(PanelLayoutGenerator& gen, const CrossRun& run, int target,
                                              double s, double startPos)
{
    const int gaffExcess = run.pattern != nullptr ? run.pattern->GetGaffExcess() : 0;
    Point2d p1(0.0, 100.0), p2(0.0, 100.0), c1(0.0, 0.0), c2(0.0, 100.0 - s);
    if (startPos != 0.0) {
        const double right = PlaceStartSeam(gen, run, startPos, false);
        p1 = Point2d(0.0, startPos);
        p2 = Point2d(0.0, right);
        c2 = Point2d(0.0, right - s);
    }
    // The panel at the head carries the gaff's excess in place of its seam.
    const auto allowances = [&](Point2d a, Point2d b) {
        // Comparing with 100.0 exactly is enough, because the head position is assigned as that
        // constant and a found seam must lie below it.
        const bool atHead = a.y == 100.0 && b.y == 100.0;
        gen.SetSeamWidths(atHead ? gaffExcess : run.normal.first, run.normal.second);
    };
    for (int placed = 0; placed < kMaxCrossSeams; ++placed) {
        allowances(p1, p2);
        if (!gen.DeriveCrossCutTopDown(p1, p2, c1, c2, target, run.style, run.angle) || !Inside(c2.y) ||
            c2.y >= p2.y || !(c1.y > 0.0 || c1.x > 0.0))
            break;
        m_cuts.push_back(std::make_unique<CSailRadialCut>(c1.x, 0.0, c1.y, c2.y));
        p1 = c1;
        p2 = c2;
        c1.y -= s;
    }
    // The downward pass flattens panels when the bottoms are not the straight side, the opposite
    // condition to the upward walks.
    if (!m_enforceStraight || StraightBottom() || m_cuts.empty())
        return;
    Point2d prev1(0.0, 100.0), prev2(0.0, 100.0);
    const int n = static_cast<int>(m_cuts.size());
    for (int i = 0; i < n; ++i) {
        CSailRadialCut& seam = *m_cuts[static_cast<size_t>(i)];
        // The next entry is the seam below, as the list runs downwards here. The last one is
        // flattened against the foot, at 0 on both sides.
        const Point2d next = i + 1 < n ? LeftRight(*m_cuts[static_cast<size_t>(i + 1)]) : Point2d(0.0, 0.0);
        gen.SetPrevTop(next, LeftRight(seam), false);
        Point2d d1, d2;
        TwoEnded(seam, d1, d2);
        allowances(prev1, prev2);
        if (gen.DeriveCrossCutTopDown(prev1, prev2, d1, d2, target, run.style, run.angle) && Inside(d2.y) &&
            d2.y < prev2.y && (d1.y > 0.0 || d1.x > 0.0)) {
            seam.SetLeft(d1.y);
            seam.SetTop(d1.x);
            seam.SetRight(d2.y);
        }
        TwoEnded(seam, prev1, prev2);
    }
}

// Goes over the finished seams once more from the foot up, telling the generator where the next
// seam lies before deriving each width again. With keepFirst the start seam is left alone and only
// serves as the edge that the next panel is measured from.
void CSailZoneContents::StraightenBottomUp(PanelLayoutGenerator& gen, const CrossRun& run, int target,
                                           bool keepFirst)
{
    const int start = keepFirst ? 1 : 0;
    const int n = static_cast<int>(m_cuts.size());
    if (n - start < 2)
        return;
    if (!keepFirst && m_onFoot)
        gen.SetSeamWidths(run.normal.first, m_footExcess);
    Point2d prev = keepFirst ? LeftRight(*m_cuts[0]) : Point2d(0.0, 0.0);
    for (int i = start; i < n; ++i) {
        CSailRadialCut& seam = *m_cuts[static_cast<size_t>(i)];
        const Point2d next = i + 1 < n ? LeftRight(*m_cuts[static_cast<size_t>(i + 1)]) : Point2d(100.0, 100.0);
        gen.SetNextBot(LeftRight(seam), next);
        Point2d c = LeftRight(seam);
        gen.DeriveCrossCut(prev, c, target, run.style, run.angle);
        // The head test of the first walk is repeated, since straightening could otherwise push a
        // seam into the strip it kept clear. A rejected position leaves the old one standing.
        if (c.x >= 0.0 && c.x < 100.0 && c.x > prev.x && Inside(c.y) && !(run.clearHead && WithinSeamOfTop(c))) {
            seam.SetLeft(c.x);
            seam.SetRight(c.y);
        }
        if (i == start)
            gen.SetSeamWidths(run.normal.first, run.normal.second);
        prev = LeftRight(seam);
    }
}

// Spreads seams evenly over the whole zone or over a gap in the present layout, and inserts them
// in order so that the stack stays sorted. Only the far end of each seam comes from the generator;
// no panel width is checked.
void CSailZoneContents::AddCrossPanelsByCount(const CrossRun& run, PanelEnums::EnumCutStyle_t rawStyle, int count,
                                              double startPos, int from, int to)
{
    const int m = static_cast<int>(m_cuts.size());
    Point2d begin(0.0, 0.0), end(100.0, 100.0);
    int at = m;
    // A negative from fills the space above the last seam. From 0 with a negative to fills the
    // space below the first seam and inserts at 0. From 0 to 1 fills the gap between those two
    // seams and inserts at 1.
    if (m > 0) {
        if (from < 0)
            begin = LeftRight(*m_cuts.back());
        else if (from < m && (from >= 1 || to >= 0))
            begin = LeftRight(*m_cuts[static_cast<size_t>(from)]);
        else if (from == 0)
            end = LeftRight(*m_cuts[0]);
        if (to > 0 && to > from && to < m)
            end = LeftRight(*m_cuts[static_cast<size_t>(to)]);
        at = from < 0 ? m : std::min(to > 0 ? from + 1 : from, m);
    }
    const bool fromStart = startPos != 0.0 && from < 0;
    PanelLayoutGenerator gen(run.sail, run.zone);
    CBasicSail& sail = *run.sail;
    const CBasicSail::SailType_t type = sail.GetSailType();
    // count - 1 seams evenly over the range from a to b, or from the start position
    // to the top.
    const auto evenly = [&](double a, double b, auto seamAt) {
        // A count of 4 from 0 to 100 gives a step of 25 and seams at 25, 50 and 75.
        double step = std::fabs(b - a) / count;
        double q = a + step;
        if (fromStart) {
            q = startPos;
            // The first seam lies at the start position itself, so the rest is shared by one panel
            // fewer: start 20 with a count of 5 gives 20, 40, 60 and 80. With a count of 1 the
            // quotient is infinite, but the loop then places nothing.
            step = (100.0 - startPos) / (count - 1);
        }
        for (int k = 0; k < count - 1; ++k, q += step)
            InsertSeamAt(seamAt(q), at);
    };
    // Seams square to the leech are spaced along the leech here, so q is the right end and the
    // generator looks for the other end on the luff or the gaff.
    if (type == CBasicSail::GaffLow && run.style == PanelEnums::CUT_90_TO_LEECH) {
        evenly(begin.y, end.y, [&](double q) {
            const Point2d topLeft = gen.GetTopLeftPos(q, PanelEnums::CUT_90_TO_LEECH, run.angle);
            return std::make_unique<CSailRadialCut>(topLeft.x, 0.0, topLeft.y, q);
        });
        return;
    }
    // This asks for the style before mapping, as GeneratorStyle has already turned 7 into 1 in
    // run.style. The test of count also keeps the division below from meeting 0.
    if (static_cast<int>(rawStyle) == 7 && type == CBasicSail::Gaff && count > 0) {
        // The last seam passes through the throat.
        const double throat = sail.HeightToLuffPos(sail.GetThroat()) * 100.0;
        const double step = throat / count;
        // This loop places count seams, not count - 1. With the throat at 80 percent and a count
        // of 4 they lie at 20, 40, 60 and 80.
        for (int k = 1; k <= count; ++k) {
            const double q = k * step;
            const double right = gen.GetRightPos(q, PanelEnums::CUT_PARALLEL_TO_FOOT, run.angle);
            InsertSeamAt(std::make_unique<CSailRadialCut>(0.0, 0.0, q, right), at);
        }
        return;
    }
    evenly(begin.x, end.x, [&](double q) {
        return std::make_unique<CSailRadialCut>(0.0, 0.0, q, gen.GetRightPos(q, run.style, run.angle));
    });
}

// Lays a band of panels from the head down and returns its lowest cut, which the caller can use as
// the band's lower edge. Without a sail or a luff length no seam is laid and the default cut comes
// back.
CSailCut CSailZoneContents::AddHybridCrossPanels(CSailZone* zone, double width, int count,
                                                 PanelEnums::EnumCutStyle_t cutStyle, bool enforceStraight,
                                                 bool last, double& error,
                                                 PanelEnums::EnumSeamLocation_t seamLocation)
{
    if (zone != nullptr)
        get_boundary(zone);
    SetPanelBorders(zone);
    m_enforceStraight = enforceStraight;
    CSailCut result;
    CBasicSail* sail = GeneratorSail(zone);
    CSailCuttingPattern* pattern = sail != nullptr ? sail->GetCuttingPattern() : m_cuttingPattern;
    m_workingSeamWidth = std::max(m_crossSeamWidth, 0);
    m_footExcess = pattern != nullptr ? pattern->GetFootExcess() : 0;
    const seamallowances::Pair normal = NormalAllowances(m_workingSeamWidth, seamLocation);
    if (sail != nullptr && m_luffLength > 0.0) {
        const double s = (width - m_workingSeamWidth) / m_luffLength * 100.0;
        PanelLayoutGenerator gen(sail, zone);
        gen.SetSeamWidths(normal.first, normal.second);
        gen.SetFlatCut(enforceStraight);
        gen.SetFlatTop(!StraightBottom());
        const int target = static_cast<int>(width);
        constexpr double kSquare = modelunits::kHalfPi;
        // The walk starts at the head: with a step of 8 percent the first guess is 92 on both
        // sides.
        Point2d prev(100.0, 100.0), c(100.0 - s, 100.0 - s);
        // A search that fails ends the band on the last cut found: the lowest cut becomes
        // the band's lower boundary, so it must be one the search stood by.
        for (int k = 0; k < count; ++k) {
            // The caller's last flag is passed on only for the final cut of the band; the cuts
            // above it are derived with false.
            if (!gen.DeriveCrossCutReverse(c, prev, target, cutStyle, kSquare, k == count - 1 ? last : false, error))
                break;
            // Found from the top down but inserted at the front, so that m_cuts still runs from
            // bottom to top.
            if (c.x < prev.x && Inside(c.x) && Inside(c.y))
                m_cuts.insert(m_cuts.begin(), std::make_unique<CSailRadialCut>(0.0, 0.0, c.x, c.y));
            result.SetLeft(c.x);
            result.SetRight(c.y);
            prev = c;
            c = Point2d(c.x - s, c.y - s);
        }
        if (enforceStraight && !StraightBottom()) {
            // Each seam is flattened against the one below it, which moves later in the same pass.
            // Repeating the pass lets every seam take account of where its neighbour ended up.
            for (int pass = 0; pass < 3; ++pass) {
                Point2d upper(100.0, 100.0);
                const int n = static_cast<int>(m_cuts.size());
                for (int i = n - 1; i >= 0; --i) {
                    CSailRadialCut& seam = *m_cuts[static_cast<size_t>(i)];
                    const Point2d below = i > 0 ? LeftRight(*m_cuts[static_cast<size_t>(i - 1)]) : Point2d(0.0, 0.0);
                    gen.SetPrevTop(below, LeftRight(seam), true);
                    Point2d d = LeftRight(seam);
                    // A cut the search does not stand by leaves the seam where it was.
                    if (gen.DeriveCrossCutReverse(d, upper, target, cutStyle, kSquare, i == 0 ? last : false,
                                                  error) &&
                        d.x >= 0.0 && d.x < 100.0 && d.x < upper.x && Inside(d.y)) {
                        seam.SetLeft(d.x);
                        seam.SetRight(d.y);
                    }
                    // The trial may have been rejected, so the position is read back from the
                    // seam. The loop ends at the lowest seam, which leaves that one in the result.
                    d = LeftRight(seam);
                    result.SetLeft(d.x);
                    result.SetRight(d.y);
                    upper = d;
                }
            }
        }
    }
    // Set even when no seam was laid; AddCrossPanels resets it for its own layouts.
    m_topDown = true;
    return result;
}

// Called once the lowest seam has become the zone's edge. Seam positions are percentages of edges
// that have now changed, so each one is turned into a point on the old edge and looked up again on
// the new edge at the same height.
void CSailZoneContents::UpdateHybridCutPositions(CSailZone* zone)
{
    // The copies must be made before get_boundary, which replaces the edges that the present
    // percentages refer to.
    std::vector<Point3i> oldLeft = m_luffSide, oldRight = m_leechSide;
    const double oldLeftLength = m_luffLength, oldRightLength = m_leechLength;
    if (zone != nullptr)
        get_boundary(zone);
    SetPanelBorders(zone);
    if (m_cuts.empty())
        return;
    // The lowest seam has become the zone's lower boundary.
    m_cuts.erase(m_cuts.begin());
    // Without both old and new edges nothing can be converted, and a length of 0 would be divided
    // by below. The remaining seams then keep their percentages.
    if (oldLeft.empty() || oldRight.empty() || m_luffSide.empty() || m_leechSide.empty() || m_luffLength <= 0.0 ||
        m_leechLength <= 0.0)
        return;
    for (std::unique_ptr<CSailRadialCut>& seam : m_cuts) {
        const Point3i l = GeomUtil::PointOnPolyLine(oldLeft.data(), static_cast<int>(oldLeft.size()),
                                                    seam->GetLeft() / 100.0 * oldLeftLength);
        const Point3i r = GeomUtil::PointOnPolyLine(oldRight.data(), static_cast<int>(oldRight.size()),
                                                    seam->GetRight() / 100.0 * oldRightLength);
        double leftArc = 0.0, rightArc = 0.0;
        GeomUtil::PolylineLineFracAtZ(m_luffSide.data(), static_cast<int>(m_luffSide.size()), l.z, leftArc);
        GeomUtil::PolylineLineFracAtZ(m_leechSide.data(), static_cast<int>(m_leechSide.size()), r.z, rightArc);
        // On a straight upright luff of 1000000, a seam at 60 percent lies at 600000. If the zone
        // now begins at 400000, the seam is 200000 along an edge of 600000, or 33.3 percent.
        seam->SetLeft(leftArc / m_luffLength * 100.0);
        seam->SetRight(rightArc / m_leechLength * 100.0);
    }
}

// Splits the lowest panel, from the foot to the first seam, into count + 1 even parts. Without a
// seam there is no such panel, and nothing is recorded for a replay either.
void CSailZoneContents::AddTwistPanels(CSailZone* zone, int count)
{
    if (m_cuts.empty())
        return;
    // Taken before the loop, since every insertion changes which seam is at the front.
    const double left = m_cuts.front()->GetLeft(), right = m_cuts.front()->GetRight();
    if (zone != nullptr)
        zone->GetSeamScriptData().PushInsertTwistCommand(count);
    for (int k = 1; k <= count; ++k) {
        auto seam = std::make_unique<CSailRadialCut>();
        // The parts are cut off downwards, so inserting at the front keeps the list rising. A
        // first seam at 20 with a count of 3 gives 15, 10 and 5.
        seam->SetLeft(left - k * left / (count + 1));
        seam->SetRight(right - k * right / (count + 1));
        m_cuts.insert(m_cuts.begin(), std::move(seam));
        // Each new seam makes one more panel at the bottom, so the material lists must grow with
        // it to stay panel for panel.
        insert_material_alignment(0);
    }
}

// Gives the angle in radians. For the foot, water and square-to-leech styles it is measured from
// the luff's chord, whose own angle is a.
double CSailZoneContents::GetCutAngle(PanelEnums::EnumCutStyle_t style, double degrees)
{
    if (m_sail == nullptr)
        return 0.0;
    CBasicSail& sail = *m_sail;
    const Point3i t = sail.GetLuffAt(1.0, 0), o = sail.GetOrigin(MAST_MAX_BEND), c = sail.GetClew();
    const Point3i h = sail.GetHead(true, MAST_MAX_BEND);
    const double a = AngleXZ(o, t);
    switch (style) {
    case PanelEnums::CUT_90_TO_LEECH: {
        // The leech chord is upright, so a seam square to it is level and has angle 0, which
        // leaves just a.
        if (h.x == c.x)
            return a;
        const double b = AngleXZ(c, h);
        // Turning by a quarter towards zero keeps the perpendicular within a quarter turn either
        // way: a leech at -80 degrees gives 10, one at 80 gives -10.
        return a - (b < 0.0 ? b + modelunits::kHalfPi : b - modelunits::kHalfPi);
    }
    case PanelEnums::CUT_PARALLEL_TO_FOOT:
        return a - AngleXZ(o, c);
    case PanelEnums::CUT_PARALLEL_TO_WATER:
        // The water line is level, angle 0, so the difference is a itself.
        return a;
    case PanelEnums::CUT_ANGLE_TO_LEECH:
        if (h.x == c.x)
            return a - degrees * modelunits::kPi / 180.0;
        return a - (AngleXZ(c, h) + modelunits::kHalfPi);
    case PanelEnums::CUT_ALIGNED_TO_BATTENS:
        // The first batten in the list stands for them all. An empty list or a null first entry
        // gives 0.
        if (!sail.GetBattenList().empty() && sail.GetBattenList().front() != nullptr) {
            CSailBatten& batten = *sail.GetBattenList().front();
            return AngleXZ(batten.GetInnerEndPoint(), batten.GetOuterEndPoint());
        }
        return 0.0;
    default:
        // Mitre, "Parallel to Head" and unknown styles have no angle of their own.
        return 0.0;
    }
}
