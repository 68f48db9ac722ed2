// A sub-panel's seams: each of its up to six edges that carries an allowance keeps its
// line as the seam line and has its cut line moved outward, the moved lines meet their
// neighbours at the corners, and tabling lines run inside along luff, leech, foot and
// head. Which side of an inner seam carries its allowance follows the panel's left-seam
// flags, so that of two sub-panels sewn together only one has it.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/detail/PanelEdgeIndex.h"
#include "cutting/panels/detail/SeamLines.h"
#include "cutting/panels/detail/SeamWidthTable.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>
#include <optional>

using seamlines::AsLine;
using seamlines::Crossing;
using seamlines::FreeLine;
using seamlines::Line;
using seamlines::Moved;
using seamlines::SetLine;

namespace {

// A corner segment of the left line's top ends at its last point and starts at the
// first earlier point at least this far (0.005 mm) away.
constexpr double kSubSeamCornerSegmentMin = 0.5;
// The extra edge meets the right edge at its bottom when its end lies this near.
constexpr double kExtraMeetsRight = 0.1;

// The axis a line's points are compared along, and the sense it runs in.
struct SubSeamAxis {
    bool y = false;
    double sense = 0.0;
    double Along(const Point2d& p) const { return y ? p.y : p.x; }
    bool Before(const Point2d& q, const Point2d& x) const
    {
        return (sense > 0.0 && Along(q) < Along(x)) || (sense < 0.0 && Along(q) > Along(x));
    }
    bool Beyond(const Point2d& q, const Point2d& x) const
    {
        return (sense > 0.0 && Along(q) > Along(x)) || (sense < 0.0 && Along(q) < Along(x));
    }
};

// Along y when the run rises more than it runs sideways, else along x.
SubSeamAxis SubSeamDominantAxis(const Point2d& d)
{
    const bool y = std::abs(d.y) > std::abs(d.x);
    return {y, y ? d.y : d.x};
}

// A neighbouring cut line's segment at a corner and which end of that line the corner
// point joins.
struct Neighbour {
    int edge = -1;
    Point2d a;
    Point2d b;
    bool atFront = false;
};

// The line's front becomes x: the points from index 1 that lie before x go. At least
// two points stay.
void StartAtCrossing(Line& line, const Point2d& x, const SubSeamAxis& axis)
{
    const size_t n = line.size();
    size_t i = 1;
    while (i < n && axis.Before(line[i], x))
        ++i;
    i = std::min(i, n - 1);
    line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(i - 1));
    line.front() = x;
}

// The sub-panel's cut lines as its corner rules read them. A line needs two points to
// give a segment; one of a single point is passed over for the next in a corner's list.
struct CutLines {
    Point2d** cut;
    int* count;

    bool Has(int e) const { return cut[e] != nullptr && count[e] >= 2; }
    Neighbour First(int e, bool atFront) const { return {e, cut[e][0], cut[e][1], atFront}; }
    Neighbour Last(int e, bool atFront) const
    {
        const int n = count[e];
        return {e, cut[e][n - 2], cut[e][n - 1], atFront};
    }
    // The corner point joins the neighbour's line at the end the corner lies at.
    void Join(const Neighbour& n, const Point2d& x) const
    {
        if (n.edge < 0)
            return;
        if (n.atFront)
            Panel2d::pushPointFront(&cut[n.edge], count[n.edge], x);
        else
            Panel2d::pushPointBack(&cut[n.edge], count[n.edge], x);
    }
};

// The first candidate of a corner's list whose line gives a segment.
struct Candidate {
    bool use;
    int edge;
    bool lastSegment;
    bool atFront;
};

std::optional<Neighbour> FirstNeighbour(const CutLines& lines, std::initializer_list<Candidate> list)
{
    for (const Candidate& c : list) {
        if (c.use && lines.Has(c.edge))
            return c.lastSegment ? lines.Last(c.edge, c.atFront) : lines.First(c.edge, c.atFront);
    }
    return std::nullopt;
}

// The edge's cut line becomes its seam line and a new cut line of the same points moved
// by width takes its place, to the right of the line's run for side +1. A taper along
// the bottom or top draws the cut line from the seam line itself. False, nothing
// changed, for a line below two points.
bool MoveOutward(Point2d** cuts, int* cutCounts, Point2d** seams, int* seamCounts, int edge, double width,
                 double side, const CPanelSeamTaper* taper, bool flip)
{
    const Line old = AsLine(cuts[edge], cutCounts[edge]);
    if (old.size() < 2)
        return false;
    FreeLine(seams[edge], seamCounts[edge]);
    seams[edge] = cuts[edge];
    seamCounts[edge] = cutCounts[edge];
    if (taper != nullptr && taper->HasTaper()) {
        Panel2d::ProjectTaperedSeam(cuts, cutCounts, seams, seamCounts, edge, modelunits::truncate(width), *taper,
                                    flip);
        if (cuts[edge] != seams[edge])
            return true;
    }
    cuts[edge] = nullptr;
    cutCounts[edge] = 0;
    SetLine(cuts[edge], cutCounts[edge], Moved(old, side * width));
    return true;
}

// The far end of the line meets x: walking back from its last point over the points
// that lie beyond x, x takes the place of the nearer of the two points around the
// crossing (the one before on a tie) and the line ends there; with no point passed x
// replaces the last point. When every point after the first lies beyond x, only the
// last point becomes x (bottomRule), or the line runs from its first point to x.
void EndAtNearer(Line& line, const Point2d& x, const SubSeamAxis& axis, bool bottomRule)
{
    const size_t n = line.size();
    size_t k = n - 1;
    bool passed = false;
    while (axis.Beyond(line[k], x)) {
        passed = true;
        if (k == 0)
            break;
        --k;
    }
    if (!passed || (k == 0 && bottomRule)) {
        line.back() = x;
        return;
    }
    if (k == 0) {
        line.resize(1);
        line.push_back(x);
        return;
    }
    const bool before = (line[k] - x).norm() <= (line[k + 1] - x).norm();
    const size_t at = before ? k : k + 1;
    line[at] = x;
    line.resize(at + 1);
}

// The far end of the line meets x: walking back from point from over the points that lie
// beyond x, stopping at the line's second point at the latest, x takes the place of the
// point the walk stops at and the line ends there.
void EndAtStop(Line& line, const Point2d& x, size_t from, const SubSeamAxis& axis)
{
    size_t k = from;
    while (k > 1 && axis.Beyond(line[k], x))
        --k;
    line[k] = x;
    line.resize(k + 1);
}

} // namespace

// ---- Allowance types of the edges and their widths.

PanelEnums::EnumSeamWidthAssignment CrossPanel2d::vertical_panel::get_left_seam_type()
{
    if (luff && extraLeft == 0)
        return PanelEnums::EXCESS_LUFF;
    if (!leftSeam && !biSplitLeftSeam)
        return PanelEnums::SEAM_WIDTH_NONE;
    const PanelEnums::EnumSeamWidthAssignment radial =
        leftSeam ? PanelEnums::SEAM_WIDTH_RADIAL : PanelEnums::SEAM_WIDTH_NONE;
    // The panel's own left end, split off with no top: the bi-split seam's side.
    if (biSplit && extraLeft == 0 && extraRight == 0 && leftEnd && cutCount[paneledgeindex::kTop] == 0)
        return biSplitLeftSeam ? PanelEnums::SEAM_WIDTH_VERTICAL : PanelEnums::SEAM_WIDTH_NONE;
    return radial;
}

PanelEnums::EnumSeamWidthAssignment CrossPanel2d::vertical_panel::get_right_seam_type()
{
    if (leech && !extra2Right && rightOnLeech)
        return PanelEnums::EXCESS_LEECH;
    if (biRight)
        return leftSeam ? PanelEnums::SEAM_WIDTH_NONE : PanelEnums::SEAM_WIDTH_RADIAL;
    if (leftSeam && biSplitLeftSeam)
        return PanelEnums::SEAM_WIDTH_NONE;
    if (biSplit && extraLeft == 0 && extraRight == 0 && !leftEnd)
        return biSplitLeftSeam ? PanelEnums::SEAM_WIDTH_NONE : PanelEnums::SEAM_WIDTH_VERTICAL;
    return leftSeam ? PanelEnums::SEAM_WIDTH_NONE : PanelEnums::SEAM_WIDTH_RADIAL;
}

PanelEnums::EnumSeamWidthAssignment CrossPanel2d::vertical_panel::get_extra_seam_type()
{
    if (extraLeft != 0) {
        if (luff)
            return PanelEnums::EXCESS_LUFF;
        if (!leftSeam && !biSplitLeftSeam)
            return PanelEnums::SEAM_WIDTH_NONE;
        if (biSplit)
            return biSplitLeftSeam ? PanelEnums::SEAM_WIDTH_VERTICAL : PanelEnums::SEAM_WIDTH_NONE;
        return leftSeam ? PanelEnums::SEAM_WIDTH_RADIAL : PanelEnums::SEAM_WIDTH_NONE;
    }
    if (extraRight != 0) {
        if (leech)
            return rightOnLeech ? PanelEnums::SEAM_WIDTH_RADIAL : PanelEnums::EXCESS_LEECH;
        if (leftSeam && biSplitLeftSeam)
            return PanelEnums::SEAM_WIDTH_NONE;
        if (biSplit)
            return biSplitLeftSeam ? PanelEnums::SEAM_WIDTH_NONE : PanelEnums::SEAM_WIDTH_VERTICAL;
        return leftSeam ? PanelEnums::SEAM_WIDTH_NONE : PanelEnums::SEAM_WIDTH_RADIAL;
    }
    return PanelEnums::SEAM_WIDTH_NONE;
}

double CrossPanel2d::vertical_panel::get_seam_width_from_type(PanelEnums::EnumSeamWidthAssignment type)
{
    // A sub-panel has no Corvin openings: those types give 0.
    seamwidthtable::Widths w;
    w.luffExcess = luffExcess;
    w.gaffExcess = gaffExcess;
    w.footExcess = footExcess;
    w.leechExcess = leechExcess;
    return seamwidthtable::FromType(type, seamData, w);
}

// ---- The whole construction.

void CrossPanel2d::vertical_panel::build_seams(CSailCuttingPattern* pattern, CPanelSeamData record)
{
    for (int e = 0; e < kEdges; ++e) {
        if (cutPoints[e] != nullptr && cutCount[e] > 0)
            SetLine(preSeamPoints[e], preSeamCount[e], AsLine(cutPoints[e], cutCount[e]));
    }
    if (pattern != nullptr) {
        luffExcess = pattern->GetLuffExcess();
        leechExcess = pattern->GetLeechExcess();
        footExcess = pattern->GetFootExcess();
        gaffExcess = pattern->GetGaffExcess();
    }
    seamData.Copy(record);
    if (pattern != nullptr) {
        luffTabling = pattern->GetLuffTabling();
        leechTabling = pattern->GetLeechTabling();
        footTabling = pattern->GetFootTabling();
        gaffTabling = pattern->GetGaffTabling();
    }

    if (cutCount[paneledgeindex::kBottom] > 0)
        build_bottom_seam();
    if (cutCount[paneledgeindex::kTop] > 0)
        build_top_seam();
    if (cutCount[paneledgeindex::kLeft] > 0)
        build_left_seam();
    if (cutCount[paneledgeindex::kRight] > 0)
        build_right_seam();
    if (cutCount[EXTRA] > 0)
        build_extra_seam();

    build_luff_tabling();
    build_leech_tabling();
    build_foot_tabling();
    build_gaff_tabling();
    seamsBuilt = true;
}

// ---- Moving the edges outward and closing the corners.

void CrossPanel2d::vertical_panel::build_bottom_seam()
{
    double width = 0.0;
    if (foot)
        width = footExcess;
    else if (!seamOnTop)
        width = seamData.crossSeamBottom;
    if (!(width > 0.0)) {
        FreeLine(seamPoints[paneledgeindex::kBottom], seamCount[paneledgeindex::kBottom]);
        return;
    }
    if (!MoveOutward(cutPoints, cutCount, seamPoints, seamCount, paneledgeindex::kBottom, width, 1.0, &seamData.bottomTaper, true))
        return;
    Line cut = AsLine(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom]);
    if (cut.size() < 2)
        return;
    const CutLines lines{cutPoints, cutCount};
    const SubSeamAxis rightwards{false, 1.0};

    if (const auto n = FirstNeighbour(lines, {{true, paneledgeindex::kLeft, false, true}, {true, paneledgeindex::kTop, false, true}})) {
        const Point2d x = Crossing(cut[0], cut[1], n->a, n->b, cut[0]);
        StartAtCrossing(cut, x, rightwards);
        // A top closing the sub-panel on its left keeps its own end.
        if (n->edge == paneledgeindex::kLeft)
            lines.Join(*n, x);
    }
    if (const auto n = FirstNeighbour(lines, {{true, paneledgeindex::kRight, false, true}, {true, paneledgeindex::kTop, true, false}})) {
        const size_t c = cut.size();
        const Point2d x = Crossing(cut[c - 2], cut[c - 1], n->a, n->b, cut[c - 1]);
        EndAtNearer(cut, x, rightwards, true);
        if (n->edge == paneledgeindex::kRight)
            lines.Join(*n, x);
    }
    SetLine(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], cut);
}

void CrossPanel2d::vertical_panel::build_top_seam()
{
    const PanelEnums::EnumSeamWidthAssignment type =
        head ? PanelEnums::EXCESS_GAFF : (seamOnTop ? PanelEnums::SEAM_WIDTH_CROSS_TOP : PanelEnums::SEAM_WIDTH_NONE);
    const double width = get_seam_width_from_type(type);
    if (width == 0.0) {
        FreeLine(seamPoints[paneledgeindex::kTop], seamCount[paneledgeindex::kTop]);
        return;
    }
    if (!MoveOutward(cutPoints, cutCount, seamPoints, seamCount, paneledgeindex::kTop, width, -1.0, &seamData.topTaper, false))
        return;
    Line cut = AsLine(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop]);
    if (cut.size() < 2)
        return;
    const CutLines lines{cutPoints, cutCount};
    const SubSeamAxis along{false, cut.back().x > cut.front().x ? 1.0 : -1.0};

    std::optional<Neighbour> left;
    if (extraLeft != 0 && lines.Has(EXTRA)) {
        left = lines.Last(EXTRA, false);
    } else if (lines.Has(paneledgeindex::kLeft)) {
        // The left line's last segment, long enough to give a direction.
        const Point2d* l = cutPoints[paneledgeindex::kLeft];
        const int n = cutCount[paneledgeindex::kLeft];
        int k = n - 2;
        while (k > 0 && (l[n - 1] - l[k]).norm() < kSubSeamCornerSegmentMin)
            --k;
        left = Neighbour{paneledgeindex::kLeft, l[k], l[n - 1], false};
    } else if (lines.Has(paneledgeindex::kBottom)) {
        left = lines.First(paneledgeindex::kBottom, true);
    }
    if (left) {
        const Point2d x = Crossing(cut[0], cut[1], left->a, left->b, cut[0]);
        StartAtCrossing(cut, x, along);
        lines.Join(*left, x);
    }
    if (const auto right = FirstNeighbour(
            lines, {{extraRight != 0, EXTRA, true, false}, {true, paneledgeindex::kRight, true, false}, {true, paneledgeindex::kBottom, true, false}})) {
        const size_t c = cut.size();
        const Point2d x = Crossing(cut[c - 2], cut[c - 1], right->a, right->b, cut[c - 1]);
        EndAtNearer(cut, x, along, false);
        lines.Join(*right, cut.back());
    }
    SetLine(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop], cut);

    // A sub-panel closing in a point on its left gets a left line across that end.
    if (cutCount[paneledgeindex::kLeft] == 0 && cutCount[paneledgeindex::kBottom] > 0 && cutCount[paneledgeindex::kTop] > 0)
        SetLine(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], Line{cutPoints[paneledgeindex::kBottom][0], cutPoints[paneledgeindex::kTop][0]});
}

void CrossPanel2d::vertical_panel::build_left_seam()
{
    const double width = get_seam_width_from_type(get_left_seam_type());
    if (!(width > 0.0))
        return;
    const bool frontSlot = seamPoints[paneledgeindex::kBottom] != nullptr && seamCount[paneledgeindex::kBottom] > 0 && !foot;
    const bool endSlot = seamPoints[paneledgeindex::kTop] != nullptr && seamCount[paneledgeindex::kTop] > 0;
    if (!MoveOutward(cutPoints, cutCount, seamPoints, seamCount, paneledgeindex::kLeft, width, -1.0, nullptr, false))
        return;
    const Line moved = AsLine(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft]);
    if (moved.size() < 2)
        return;
    Line line = moved;
    if (frontSlot)
        line.insert(line.begin(), moved.front());
    const CutLines lines{cutPoints, cutCount};

    if (const auto n = FirstNeighbour(lines, {{true, paneledgeindex::kBottom, false, true}, {true, paneledgeindex::kRight, false, true}})) {
        const Point2d x = Crossing(moved[0], moved[1], n->a, n->b, moved[0]);
        line.front() = x;
        lines.Join(*n, x);
    }
    if (const auto n = FirstNeighbour(lines, {{extraLeft != 0, EXTRA, false, true},
                                              {true, paneledgeindex::kTop, false, true},
                                              {extraRight != 0, EXTRA, true, false},
                                              {true, paneledgeindex::kRight, true, false}})) {
        const size_t m = moved.size();
        const Point2d x = Crossing(moved[m - 2], moved[m - 1], n->a, n->b, moved[m - 1]);
        // x goes into the end slot, or over the last moved point, before the walk back
        // from the last moved point.
        if (endSlot)
            line.push_back(x);
        else
            line.back() = x;
        EndAtStop(line, x, endSlot ? line.size() - 2 : line.size() - 1, SubSeamDominantAxis(x - line.front()));
        lines.Join(*n, x);
    }
    SetLine(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], line);
}

void CrossPanel2d::vertical_panel::build_right_seam()
{
    const double width = get_seam_width_from_type(get_right_seam_type());
    if (width == 0.0) {
        FreeLine(seamPoints[paneledgeindex::kRight], seamCount[paneledgeindex::kRight]);
        return;
    }
    // Repeated points would give the moved line segments without a direction.
    GeomUtil::RemoveDuplicates(&cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight]);
    if (cutPoints[paneledgeindex::kRight] == nullptr || cutCount[paneledgeindex::kRight] < 2)
        return;
    const Point2d seamStart = cutPoints[paneledgeindex::kRight][0];
    if (!MoveOutward(cutPoints, cutCount, seamPoints, seamCount, paneledgeindex::kRight, width, 1.0, nullptr, false))
        return;
    const Line moved = AsLine(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight]);
    if (moved.size() < 2)
        return;
    Line line = moved;
    const CutLines lines{cutPoints, cutCount};

    const bool extraMeets = lines.Has(EXTRA) &&
                            (cutPoints[EXTRA][cutCount[EXTRA] - 1] - seamStart).norm() <= kExtraMeetsRight;
    const auto bottom = FirstNeighbour(lines, {{true, EXTRA2, true, true},
                                               {true, paneledgeindex::kBottom, true, false},
                                               {extraMeets, EXTRA, true, false},
                                               {true, paneledgeindex::kLeft, false, true}});
    if (bottom) {
        const Point2d x = Crossing(moved[0], moved[1], bottom->a, bottom->b, moved[0]);
        StartAtCrossing(line, x, SubSeamDominantAxis(moved.back() - moved.front()));
        lines.Join(*bottom, x);
    }
    const bool extraWasBottom = bottom && bottom->edge == EXTRA;
    if (const auto top = FirstNeighbour(lines, {{extraRight != 0 && !extraWasBottom, EXTRA, false, true},
                                                {true, paneledgeindex::kTop, true, false},
                                                {true, EXTRA, true, false},
                                                {true, paneledgeindex::kLeft, true, false}})) {
        const size_t m = moved.size();
        const Point2d x = Crossing(moved[m - 2], moved[m - 1], top->a, top->b, moved[m - 1]);
        const Point2d run = moved[m - 1] - moved[m - 2];
        const SubSeamAxis axis = std::abs(run.y) > std::abs(run.x) ? SubSeamAxis{true, 1.0} : SubSeamAxis{false, run.x};
        EndAtStop(line, x, line.size() - 1, axis);
        lines.Join(*top, x);
    }
    SetLine(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], line);
}

void CrossPanel2d::vertical_panel::build_extra_seam()
{
    const double width = get_seam_width_from_type(get_extra_seam_type());
    if (!(width > 0.0) || (extraLeft == 0 && extraRight == 0))
        return;
    const bool onLeft = extraLeft != 0;
    if (!MoveOutward(cutPoints, cutCount, seamPoints, seamCount, EXTRA, width, onLeft ? -1.0 : 1.0, nullptr, false))
        return;
    const Line moved = AsLine(cutPoints[EXTRA], cutCount[EXTRA]);
    if (moved.size() < 2)
        return;
    Line line = moved;
    const CutLines lines{cutPoints, cutCount};

    const int side = onLeft ? paneledgeindex::kLeft : paneledgeindex::kRight;
    if (lines.Has(side)) {
        const Neighbour n = lines.Last(side, false);
        const Point2d x = Crossing(moved[0], moved[1], n.a, n.b, moved[0]);
        StartAtCrossing(line, x, SubSeamDominantAxis(line.back() - x));
        lines.Join(n, x);
    }
    const auto upper = onLeft ? FirstNeighbour(lines, {{true, paneledgeindex::kTop, false, true}, {true, paneledgeindex::kRight, true, false}})
                              : FirstNeighbour(lines, {{true, paneledgeindex::kTop, true, false}, {true, paneledgeindex::kLeft, true, false}});
    if (upper) {
        const size_t m = moved.size();
        const Point2d x = Crossing(moved[m - 2], moved[m - 1], upper->a, upper->b, moved[m - 1]);
        line.back() = x;
        if (line.size() > 2)
            EndAtStop(line, x, line.size() - 2, SubSeamDominantAxis(x - line.front()));
        lines.Join(*upper, x);
    }
    SetLine(cutPoints[EXTRA], cutCount[EXTRA], line);
}

// ---- Tabling inside the sub-panel.

namespace {

// The line a tabling runs along: the edge's seam line, else its cut line.
Line TablingAlong(Point2d** seams, const int* seamCounts, Point2d** cuts, const int* cutCounts, int edge)
{
    return seams[edge] != nullptr && seamCounts[edge] > 0 ? AsLine(seams[edge], seamCounts[edge])
                                                          : AsLine(cuts[edge], cutCounts[edge]);
}

// A tabling line along the bottom or top, moved by offset to the right of its run and
// ended on the left and right cut lines.
Line CrossTablingLine(const Line& edgeLine, double offset, Point2d** cuts, const int* counts)
{
    Line tab = Moved(edgeLine, offset);
    if (tab.size() < 2)
        return Line();
    Point2d x;
    if (seamlines::EndCrossing(tab, true, cuts[paneledgeindex::kRight], counts[paneledgeindex::kRight], x))
        tab.back() = x;
    if (seamlines::EndCrossing(tab, false, cuts[paneledgeindex::kLeft], counts[paneledgeindex::kLeft], x))
        tab.front() = x;
    return tab;
}

} // namespace

void CrossPanel2d::vertical_panel::build_luff_tabling()
{
    if (!luff || !(luffTabling > 0.0))
        return;
    const int edge = extraLeft != 0 ? EXTRA : paneledgeindex::kLeft;
    // The left side runs up: into the sub-panel is to the right of its run.
    Line tab = Moved(TablingAlong(seamPoints, seamCount, cutPoints, cutCount, edge), luffTabling);
    if (tab.size() < 2)
        return;
    const CutLines lines{cutPoints, cutCount};
    Point2d x;
    const int upper = lines.Has(paneledgeindex::kTop) ? paneledgeindex::kTop : paneledgeindex::kRight;
    if (seamlines::EndCrossing(tab, true, cutPoints[upper], cutCount[upper], x))
        tab.back() = x;
    if (edge == EXTRA && lines.Has(paneledgeindex::kBottom) && lines.Has(paneledgeindex::kLeft)) {
        Point2d xb;
        Point2d xl;
        const bool onBottom = seamlines::EndCrossing(tab, false, cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], xb);
        const bool onLeft = seamlines::EndCrossing(tab, false, cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], xl);
        if (onBottom && onLeft)
            tab.front() = (xb - tab[1]).norm() <= (xl - tab[1]).norm() ? xb : xl;
        else if (onBottom || onLeft)
            tab.front() = onBottom ? xb : xl;
    } else {
        const int lower = lines.Has(paneledgeindex::kBottom) ? paneledgeindex::kBottom : (edge == EXTRA ? paneledgeindex::kLeft : paneledgeindex::kRight);
        if (seamlines::EndCrossing(tab, false, cutPoints[lower], cutCount[lower], x))
            tab.front() = x;
    }
    SetLine(tabPoints[Panel2d::LUFF], tabCount[Panel2d::LUFF], tab);
}

void CrossPanel2d::vertical_panel::build_leech_tabling()
{
    if (!leech || !(leechTabling > 0.0) || extra2Right)
        return;
    const int edge = extraRight != 0 && cutCount[paneledgeindex::kRight] == 0 ? EXTRA : paneledgeindex::kRight;
    Line tab = Moved(TablingAlong(seamPoints, seamCount, cutPoints, cutCount, edge), -leechTabling);
    if (tab.size() < 2)
        return;
    const CutLines lines{cutPoints, cutCount};
    Point2d x;
    const int upper = lines.Has(paneledgeindex::kTop) ? paneledgeindex::kTop : paneledgeindex::kLeft;
    if (seamlines::EndCrossing(tab, true, cutPoints[upper], cutCount[upper], x))
        tab.back() = x;
    const int lower = lines.Has(paneledgeindex::kBottom) ? paneledgeindex::kBottom : paneledgeindex::kLeft;
    if (seamlines::EndCrossing(tab, false, cutPoints[lower], cutCount[lower], x))
        tab.front() = x;
    SetLine(tabPoints[Panel2d::LEECH], tabCount[Panel2d::LEECH], tab);
}

void CrossPanel2d::vertical_panel::build_foot_tabling()
{
    if (!foot || !(footTabling > 0.0) || cutCount[paneledgeindex::kBottom] <= 0)
        return;
    // The bottom runs to the right: into the sub-panel is to the left of its run.
    const Line edge = TablingAlong(seamPoints, seamCount, cutPoints, cutCount, paneledgeindex::kBottom);
    SetLine(tabPoints[Panel2d::FOOT], tabCount[Panel2d::FOOT], CrossTablingLine(edge, -footTabling, cutPoints, cutCount));
}

void CrossPanel2d::vertical_panel::build_gaff_tabling()
{
    if (!head || !(gaffTabling > 0.0))
        return;
    const Line edge = TablingAlong(seamPoints, seamCount, cutPoints, cutCount, paneledgeindex::kTop);
    SetLine(tabPoints[Panel2d::HEAD], tabCount[Panel2d::HEAD], CrossTablingLine(edge, gaffTabling, cutPoints, cutCount));
}
