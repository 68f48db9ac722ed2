// The cross panel's seams: each edge with an allowance keeps its line as the seam line
// the sailmaker sews along while its cut line moves outward by the allowance, the moved
// lines meet at the corners, tabling lines run inside the panel along the sail's edges,
// and the seams get their sewing and mid-seam marks.
#include "cutting/panels/CrossPanel2d.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "cutting/detail/PanelEdgeIndex.h"
#include "cutting/panels/detail/SeamLines.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>


namespace {

constexpr int kSeamEdgeCount = paneledgeindex::kCrossEdges;

// Tabling lines by kind.
constexpr int kLuffTab = Panel2d::LUFF;
// These three and the luff's index tabPoints by sail edge, while cutPoints and seamPoints are
// indexed by panel edge. A foot tabling line is stored under the foot's kind although it is drawn
// from the bottom edge's line.
constexpr int kLeechTab = Panel2d::LEECH;
constexpr int kFootTab = Panel2d::FOOT;
constexpr int kHeadTab = Panel2d::HEAD;

// A corner segment of the left line's top ends at its last point and starts at the
// first earlier point at least this far (0.005 mm) away.
constexpr double kCornerSegmentMin = 0.5;
// The mid-seam tick's length (5 mm).
constexpr double kTickLength = 500.0;

using seamlines::AsLine;
using seamlines::Crossing;
using seamlines::EndCrossing;
using seamlines::Line;
using seamlines::FreeLine;
using seamlines::Moved;
using seamlines::SetLine;

// The front of the line ends at x: of the leading points that lie beyond it (beyond
// says which) the first takes x's place and the others go; without any, the first point
// does. A slot puts x in front of the line as a point beyond. At least keep points stay.
template <class Beyond>
void StartAt(Line& line, const Point2d& x, Beyond beyond, size_t keep = 2, bool slot = false)
{
    // The inserted x counts as the first point beyond, so k starts at 1. With no other point
    // beyond, nothing is dropped and the line grows by one point. Heights 0, 1, 3 and x at -1 give
    // -1, 0, 1, 3 with a slot and -1, 1, 3 without.
    if (slot)
        line.insert(line.begin(), x);
    if (line.empty())
        return;
    size_t k = slot ? 1 : 0;
    // Heights 0, 1, 3 with x at 2, beyond meaning lower: k stops at 2, one point is dropped, x
    // overwrites the point at 1, and 2, 3 are left.
    while (k < line.size() && beyond(line[k]))
        ++k;
    size_t drop = k > 0 ? k - 1 : 0;
    // The limit wins over the test: four points that all lie beyond, with keep at 2, lose two and
    // not three, so one of them stays behind x. The size comparison keeps the unsigned subtraction
    // from wrapping on a line shorter than keep.
    drop = std::min(drop, line.size() > keep ? line.size() - keep : size_t{0});
    line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(drop));
    line.front() = x;
}

// The same at the line's end.
template <class Beyond>
void EndAt(Line& line, const Point2d& x, Beyond beyond, size_t keep = 2, bool slot = false)
{
    // The test looks at each point alone and not at its place in the line, so the same predicate
    // works on the reversed line. The second reversal restores the direction that the corner code
    // relies on.
    std::reverse(line.begin(), line.end());
    StartAt(line, x, beyond, keep, slot);
    std::reverse(line.begin(), line.end());
}

// The point the caller appends: added to the front or the back of a panel line.
void PushFront(Point2d*& line, int& count, const Point2d& p)
{
    Panel2d::pushPointFront(&line, count, p);
}

// Pointer and count go in by reference. The corner code computes its crossing before the push and
// takes the neighbour's pointer afresh afterwards, so no copy of the pointer is used across the
// call.
void PushBack(Point2d*& line, int& count, const Point2d& p)
{
    Panel2d::pushPointBack(&line, count, p);
}

} // namespace

// ---- Seam widths of the edges.

PanelEnums::EnumSeamWidthAssignment CrossPanel2d::GetSeamWidthBottomType()
{
    // A sail edge takes its excess whatever the seam settings are. Otherwise this test and the one
    // for the top work as a pair: a plain seam puts its allowance on the top with seamOnTop and on
    // the bottom without it, and an English seam puts one on both.
    if (foot)
        return PanelEnums::EXCESS_FOOT;
    if (seamOnTop && !englishSeam)
        return PanelEnums::SEAM_WIDTH_NONE;
    return PanelEnums::SEAM_WIDTH_CROSS_BOTTOM;
}

PanelEnums::EnumSeamWidthAssignment CrossPanel2d::GetSeamWidthTopType()
{
    // The head goes first, as the foot does for the bottom. The condition below is the counterpart
    // of the bottom's, so two neighbours with the same settings give their shared plain seam one
    // allowance and not two or none.
    if (head)
        return PanelEnums::EXCESS_GAFF;
    if (seamOnTop || englishSeam)
        return PanelEnums::SEAM_WIDTH_CROSS_TOP;
    return PanelEnums::SEAM_WIDTH_NONE;
}

PanelEnums::EnumSeamWidthAssignment CrossPanel2d::GetSeamWidthLeftType()
{
    if (luff)
        return PanelEnums::EXCESS_LUFF;
    // A split panel has one vertical seam allowance: biSplitLeftSeam gives it to the left edge,
    // and its absence to the right edge. The luff or leech excess takes precedence on either side.
    if (biSplit && biSplitLeftSeam)
        return PanelEnums::SEAM_WIDTH_VERTICAL;
    return PanelEnums::SEAM_WIDTH_NONE;
}

PanelEnums::EnumSeamWidthAssignment CrossPanel2d::GetSeamWidthRightType()
{
    if (leech)
        return PanelEnums::EXCESS_LEECH;
    if (biSplit && !biSplitLeftSeam)
        return PanelEnums::SEAM_WIDTH_VERTICAL;
    return PanelEnums::SEAM_WIDTH_NONE;
}

double CrossPanel2d::GetSeamWidthBottom()
{
    return GetSeamWidthFromType(GetSeamWidthBottomType());
}

double CrossPanel2d::GetSeamWidthTop()
{
    return GetSeamWidthFromType(GetSeamWidthTopType());
}

double CrossPanel2d::GetSeamWidthLeft()
{
    return GetSeamWidthFromType(GetSeamWidthLeftType());
}

double CrossPanel2d::GetSeamWidthRight()
{
    return GetSeamWidthFromType(GetSeamWidthRightType());
}

// ---- The whole construction.

void CrossPanel2d::BuildSeams()
{
    // The cut lines already carry their allowances: moving them again would double
    // every allowance, add each mark twice and mirror the panel back.
    if (seamsOnCutLines)
        return;
    // Lengths and copies are taken before any edge moves. The lengths are measured again here
    // because a ply cut or a knockback trim can have changed the cut lines since the output was
    // built. The copies are what RevertToSimpleOutput puts back and what the sewing marks are
    // spaced along.
    for (int e = 0; e < kSeamEdgeCount; ++e) {
        cutLength[e] = cutPoints[e] != nullptr ? GeomUtil::SumLength(cutPoints[e], cutCount[e]) : 0.0;
        if (cutPoints[e] != nullptr && cutCount[e] > 0)
            SetLine(preSeamPoints[e], preSeamCount[e], AsLine(cutPoints[e], cutCount[e]));
    }

    if (zoneData != nullptr && zoneData->GetNumCuts() > 0) {
        // A zone laid as one panel: its seams divide this panel into sub-panels, which
        // build their own seams.
        DeleteSubPanels();
        // The panel's own edges do not move in this branch. Cross cut and fan cut share one
        // construction, and a style without a case leaves the panel without sub-panels, as the old
        // ones are already deleted.
        switch (zoneData->GetStyle()) {
        case PanelEnums::ZONE_RADIAL_AFT:
            build_radials_aft();
            break;
        case PanelEnums::ZONE_RADIAL_FWD:
            build_radials_fwd();
            break;
        case PanelEnums::ZONE_VERTICAL:
            build_verticals();
            break;
        case PanelEnums::ZONE_CROSS_CUT:
        case PanelEnums::ZONE_FAN_CUT:
            build_fancut();
            break;
        default:
            break;
        }
    } else {
        // The ticks are set before the edges move, so the middle is that of the line as it stands
        // now, without the corner points that the moves add. Bottom and top run left to right, so
        // a quarter turn of 1 on the bottom and -1 on the top both point into the panel.
        if (GetGlobalSettings()->GetMarkMidSeamPoint()) {
            int n = 0;
            if (!head) {
                Point2d* top = seamPoints[paneledgeindex::kTop] != nullptr ? GetSeamPoints(paneledgeindex::kTop, n) : GetCutPoints(paneledgeindex::kTop, n);
                AddDetailTickMarkMidPointPerpendicular(top, n, -1.0);
            }
            if (!foot) {
                Point2d* bottom =
                    seamPoints[paneledgeindex::kBottom] != nullptr ? GetSeamPoints(paneledgeindex::kBottom, n) : GetCutPoints(paneledgeindex::kBottom, n);
                AddDetailTickMarkMidPointPerpendicular(bottom, n, 1.0);
            }
        }
        // Each panel of an English seam carries half the allowance folded under and the
        // full seam outside it; a sail edge carries its excess once.
        auto englishHalf = [this](int edge, int& width, bool carries, void (CrossPanel2d::*build)()) {
            // A foot or head edge has an excess type, not a cross seam type, so carries is false
            // there and the edge skips the half pass even on an English seam.
            if (!englishSeam || !carries)
                return;
            const int whole = width;
            width = whole / 2;
            (this->*build)();
            FreeLine(seamPoints[edge], seamCount[edge]);
            width = whole;
        };
        englishHalf(paneledgeindex::kBottom, seamData.crossSeamBottom,
                    GetSeamWidthBottomType() == PanelEnums::SEAM_WIDTH_CROSS_BOTTOM, &CrossPanel2d::build_bottom);
        // The order matters: each build crosses its moved line with its neighbours' cut lines as
        // they are at that moment and adds the corner to them. The sides therefore come after
        // bottom and top and meet their moved lines. The slot tests in the side builds also ask
        // whether bottom and top already have seam lines.
        build_bottom();
        englishHalf(paneledgeindex::kTop, seamData.crossSeamTop, GetSeamWidthTopType() == PanelEnums::SEAM_WIDTH_CROSS_TOP,
                    &CrossPanel2d::build_top);
        build_top();
        // A side without cut points is a panel that ends in a point there; bottom and top have
        // then already met each other at that corner.
        if (cutCount[paneledgeindex::kLeft] > 0)
            build_left();
        if (cutCount[paneledgeindex::kRight] > 0)
            build_right();
        fix_paths_for_seams();
        // Tabling needs all edges finished: it starts from the seam lines and ends on the moved
        // cut lines.
        do_luff_tabling();
        do_leech_tabling();
        do_foot_tabling();
        do_gaff_tabling();
        if (numSewingMarks > 0)
            AddSewingMarkDetail();
    }
    // The mirror comes last because the crossings, the trimming by coordinates and the outward
    // directions all assume the unmirrored panel, with bottom and top running left to right.
    if (flipOutput)
        Flip();
    // The two flags serve different callers: seamsBuilt makes BuildOutputSpin clear the old lines
    // first, while seamsOnCutLines stops a second run of this function until new cut lines are
    // built or the panel is reverted.
    seamsBuilt = true;
    seamsOnCutLines = true;
}

// ---- Moving the edges outward.

bool CrossPanel2d::MoveEdgeOutward(int edge, double width)
{
    const Line old = AsLine(cutPoints[edge], cutCount[edge]);
    // A line without two points has no direction to move along. Nothing has been changed at this
    // point, and the callers leave the corners alone on false.
    if (old.size() < 2)
        return false;
    FreeLine(seamPoints[edge], seamCount[edge]);
    // The seam line takes over the cut line's array instead of copying it. Until the cut line gets
    // a new array both pointers name the same one, so it must not be freed through either in
    // between.
    seamPoints[edge] = cutPoints[edge];
    seamCount[edge] = cutCount[edge];
    // A taper along the cross seam draws the cut line from the seam line itself.
    const CPanelSeamTaper* taper =
        edge == paneledgeindex::kBottom ? &seamData.bottomTaper : (edge == paneledgeindex::kTop ? &seamData.topTaper : nullptr);
    if (taper != nullptr && taper->HasTaper()) {
        Panel2d::ProjectTaperedSeam(cutPoints, cutCount, seamPoints, seamCount, edge, modelunits::truncate(width),
                                    *taper, edge == paneledgeindex::kBottom);
        // Pointers that are still equal mean that the taper drew no cut line of its own; the edge
        // then gets the plain parallel move below.
        if (cutPoints[edge] != seamPoints[edge])
            return true;
    }
    // Bottom and right move to the right of their direction, top and left to the left:
    // outward on every side.
    const double side = edge == paneledgeindex::kBottom || edge == paneledgeindex::kRight ? 1.0 : -1.0;
    // Overwriting the pointer loses nothing, since the seam line owns the old array. A width of
    // 1500 moves a level bottom at height 0 to -1500, and a level top up by 1500.
    cutPoints[edge] = newarray::Copy(Moved(old, side * width), cutCount[edge]);
    return true;
}

void CrossPanel2d::build_bottom()
{
    // An edge that has its seam line is not moved again, except on an English seam, whose second
    // pass must move the line that the first one left.
    const bool proceed = ((foot || !seamOnTop) && seamPoints[paneledgeindex::kBottom] == nullptr) || englishSeam;
    const double width = foot ? footExcess : GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM);
    // Without an allowance the bottom has no separate seam line: one left over is freed, and the
    // cut line stays where it is.
    if (!proceed || width <= 0.0) {
        FreeLine(seamPoints[paneledgeindex::kBottom], seamCount[paneledgeindex::kBottom]);
        return;
    }
    if (!MoveEdgeOutward(paneledgeindex::kBottom, width))
        return;
    // The moved line is edited as a copy and written back at the end, while the corners go
    // straight into the neighbours' arrays.
    Line cut = AsLine(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom]);
    const Line seam = AsLine(seamPoints[paneledgeindex::kBottom], seamCount[paneledgeindex::kBottom]);

    // Without a left edge the top starts in the same corner, so its first segment takes the left
    // line's part in the crossing.
    const int leftNeighbour = cutCount[paneledgeindex::kLeft] > 0 ? paneledgeindex::kLeft : paneledgeindex::kTop;
    if (cutCount[leftNeighbour] >= 2) {
        const Point2d* n = cutPoints[leftNeighbour];
        const Point2d x = Crossing(cut[0], cut[1], n[0], n[1], seam.front());
        // With points at 0, 100 and 300 and the corner at 120, two lie beyond: the first goes, the
        // second becomes the corner, and 120, 300 are left. With the corner at -50 none lies
        // beyond and the first point is moved out to it.
        StartAt(cut, x, [&x](const Point2d& p) { return p.x < x.x; });
        // The neighbour keeps its old first point and gains the corner in front of it, so the left
        // line is now one point longer than the developed edge. BuildThroatEdge allows for that
        // extra point.
        PushFront(cutPoints[leftNeighbour], cutCount[leftNeighbour], x);
    }
    const bool rightEdge = cutCount[paneledgeindex::kRight] > 0;
    const int rightNeighbour = rightEdge ? paneledgeindex::kRight : paneledgeindex::kTop;
    const int m = cutCount[rightNeighbour];
    if (m >= 2) {
        const Point2d* n = cutPoints[rightNeighbour];
        // A right edge begins at this corner, so its first segment counts; a top that closes the
        // panel ends here, so its last one does.
        const Point2d a = rightEdge ? n[0] : n[m - 2];
        const Point2d b = rightEdge ? n[1] : n[m - 1];
        const size_t c = cut.size();
        const Point2d x = Crossing(cut[c - 2], cut[c - 1], a, b, seam.back());
        EndAt(cut, x, [&x](const Point2d& p) { return p.x > x.x; });
        // The right edge starts at the corner; a top closing the panel there ends at it.
        if (rightEdge)
            PushFront(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], x);
        else
            PushBack(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop], x);
    }
    SetLine(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], cut);
}

void CrossPanel2d::build_top()
{
    // A head band has no cut line of its own at the top: build_left closes it with the crossing of
    // the gaff and leech lines and keeps the top for sewing.
    if (gaffLocation == GAFF_HEAD_BAND)
        return;
    const double width = GetSeamWidthTop();
    if (width == 0.0) {
        FreeLine(seamPoints[paneledgeindex::kTop], seamCount[paneledgeindex::kTop]);
        return;
    }
    // One move per edge, as for the bottom; an English seam may pass twice.
    if (!((width > 0.0 && seamPoints[paneledgeindex::kTop] == nullptr) || englishSeam))
        return;
    if (!MoveEdgeOutward(paneledgeindex::kTop, width))
        return;
    Line cut = AsLine(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop]);
    const Line seam = AsLine(seamPoints[paneledgeindex::kTop], seamCount[paneledgeindex::kTop]);

    // Left corner: the left line's last segment, long enough to give a direction, else
    // the bottom's first segment.
    const bool leftEdge = cutCount[paneledgeindex::kLeft] >= 2;
    Point2d a;
    Point2d b;
    bool corner = false;
    if (leftEdge) {
        const Point2d* l = cutPoints[paneledgeindex::kLeft];
        // Points that nearly coincide give no usable direction. If the left line ends at heights
        // 900, 999.8 and 1000, the last step is 0.2 and too short, so the segment runs from 900 to
        // 1000. The walk stops at the first point even when that is near too.
        int k = cutCount[paneledgeindex::kLeft] - 2;
        while (k > 0 && (l[cutCount[paneledgeindex::kLeft] - 1] - l[k]).norm() < kCornerSegmentMin)
            --k;
        a = l[k];
        b = l[cutCount[paneledgeindex::kLeft] - 1];
        corner = true;
    } else if (cutCount[paneledgeindex::kBottom] >= 2) {
        a = cutPoints[paneledgeindex::kBottom][0];
        b = cutPoints[paneledgeindex::kBottom][1];
        corner = true;
    }
    if (corner) {
        const Point2d x = Crossing(cut[0], cut[1], a, b, seam.front());
        // Which points lie past the corner depends on the way the top runs, so the comparison
        // turns round for a top that runs leftwards.
        const bool rightwards = cut.back().x >= cut.front().x;
        StartAt(cut, x, [&x, rightwards](const Point2d& p) { return rightwards ? p.x < x.x : p.x > x.x; });
        if (leftEdge)
            PushBack(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], x);
        else
            PushFront(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], x);
    }

    // The right edge and the bottom both end in this corner when they are the neighbour, so the
    // last segment is the right one in either case.
    const int rightNeighbour = cutCount[paneledgeindex::kRight] > 0 ? paneledgeindex::kRight : paneledgeindex::kBottom;
    const int m = cutCount[rightNeighbour];
    if (m >= 2) {
        const Point2d* n = cutPoints[rightNeighbour];
        const size_t c = cut.size();
        const Point2d x = Crossing(cut[c - 2], cut[c - 1], n[m - 2], n[m - 1], seam.back());
        // A two-point line has no point to spare, so its end simply moves to the crossing.
        if (c < 3) {
            cut.back() = x;
        } else {
            // Of the points either side of the crossing, x takes the place of the nearer.
            Point2d after;
            bool dropped = false;
            // With points at 500, 990, 1100 and 1200 on a level top and x at 1000, the last two
            // go; 990 is nearer to x than 1100 and is replaced by it. With x at 1080 the dropped
            // 1100 is the nearer one, so 990 stays and x follows it. At least two points are kept
            // throughout.
            while (cut.size() > 2 && cut.back().x > x.x) {
                after = cut.back();
                dropped = true;
                cut.pop_back();
            }
            if (dropped && (cut.back() - x).norm() > (after - x).norm())
                cut.push_back(x);
            else
                cut.back() = x;
        }
        PushBack(cutPoints[rightNeighbour], cutCount[rightNeighbour], x);
    }
    SetLine(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop], cut);
}

void CrossPanel2d::build_left()
{
    // Both special shapes move more than one plain edge or use more than one width. When either
    // reports that it could not be built, the edge falls through to the plain move below.
    if (gaffLocation == GAFF_HEAD_BAND && (gaffExcess > 0.0 || leechExcess > 0.0) && CloseHeadBand())
        return;
    if (gaffLocation == GAFF_SPANS_THROAT && BuildThroatEdge())
        return;

    // The width depends on what the left edge is: the top of a mitre zone takes the cross seam's
    // allowance, a luff its excess, a split panel's seam the vertical allowance. A throat edge
    // that could not be split gets the larger of its two excesses along its whole length: 2000 and
    // 3000 give 3000.
    double width = 0.0;
    if (leftEdgeIsMitreZoneTop && seamOnTop) {
        width = GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_CROSS_TOP);
    } else if (luff && seamPoints[paneledgeindex::kLeft] == nullptr) {
        if (gaffLocation == GAFF_ABOVE_THROAT || gaffLocation == GAFF_HEAD_BAND)
            width = gaffExcess;
        else if (gaffLocation == GAFF_SPANS_THROAT)
            width = std::max(luffExcess, gaffExcess);
        else
            width = luffExcess;
    } else if (biSplit && biSplitLeftSeam && seamPoints[paneledgeindex::kLeft] == nullptr) {
        width = GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_VERTICAL);
    }
    if (width <= 0.0)
        return;
    // A seamed bottom has already put its corner in front of this line. Off the foot, the new
    // corner is therefore added as a point of its own instead of taking the place of the line's
    // first point.
    const bool frontSlot = seamPoints[paneledgeindex::kBottom] != nullptr && !foot;
    if (!MoveEdgeOutward(paneledgeindex::kLeft, width))
        return;
    Line cut = AsLine(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft]);
    const Line seam = AsLine(seamPoints[paneledgeindex::kLeft], seamCount[paneledgeindex::kLeft]);
    // Both crossings use the line as it was moved, so trimming the lower end cannot change the
    // segment that gives the upper corner.
    const Line moved = cut;

    if (cutCount[paneledgeindex::kBottom] >= 2) {
        const Point2d* n = cutPoints[paneledgeindex::kBottom];
        const Point2d x = Crossing(moved[0], moved[1], n[0], n[1], seam.front());
        StartAt(cut, x, [&x](const Point2d& p) { return p.y < x.y; }, 3, frontSlot);
        PushFront(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], x);
    }
    if (cutCount[paneledgeindex::kTop] >= 2) {
        const Point2d* n = cutPoints[paneledgeindex::kTop];
        const size_t c = moved.size();
        const Point2d x = Crossing(moved[c - 2], moved[c - 1], n[0], n[1], seam.back());
        const Point2d chord = moved.back() - moved.front();
        // A left edge can lie more across than up, so points past the corner are judged along the
        // longer side of its chord. A chord of (300, 2000) drops points above x; one of (-2000,
        // 100) drops points to the left of x.
        const bool inY = std::abs(chord.y) > std::abs(chord.x);
        const bool forward = inY ? chord.y > 0.0 : chord.x > 0.0;
        auto beyond = [&x, inY, forward](const Point2d& p) {
            const double v = inY ? p.y - x.y : p.x - x.x;
            return forward ? v > 0.0 : v < 0.0;
        };
        // x always follows the last point kept.
        EndAt(cut, x, beyond, 2, true);
        PushFront(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop], x);
    }
    SetLine(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], cut);
}

bool CrossPanel2d::CloseHeadBand()
{
    const Line left = AsLine(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft]);
    const Line right = AsLine(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight]);
    const Line bottom = AsLine(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom]);
    // All three lines must have a segment to cross or trim with. Nothing has been changed yet, so
    // the caller can still use the plain move.
    if (left.size() < 2 || right.size() < 2 || bottom.size() < 2)
        return false;
    // Gaff and leech lines move outward by their own excesses, and their last segments are
    // extended to one shared point, the peak. An excess of zero leaves its line in place, but that
    // line still runs on to the peak.
    Line newLeft = Moved(left, -gaffExcess);
    Line newRight = Moved(right, leechExcess);
    const size_t l = newLeft.size();
    const size_t r = newRight.size();
    const Point2d x = Crossing(newLeft[l - 2], newLeft[l - 1], newRight[r - 2], newRight[r - 1], left.back());
    newLeft.push_back(x);
    newRight.push_back(x);
    const size_t nb = bottom.size();
    int nl = 0;
    int nr = 0;
    // The bottom's first segment trims the lower end of the left line and its last segment that of
    // the right line.
    Line leftCut = newarray::Take(
        Panel2d::TrimFront(newLeft.data(), static_cast<int>(newLeft.size()), bottom[0], bottom[1], nl), nl);
    Line rightCut = newarray::Take(
        Panel2d::TrimFront(newRight.data(), static_cast<int>(newRight.size()), bottom[nb - 2], bottom[nb - 1], nr),
        nr);

    auto take = [this](int edge, const Line& line, bool excess) {
        // With an excess the old cut line becomes the seam line. The cut pointer is cleared before
        // SetLine so that the array now owned by the seam line is not touched. Without an excess
        // the cut line is replaced and no seam line is made.
        if (excess) {
            FreeLine(seamPoints[edge], seamCount[edge]);
            seamPoints[edge] = cutPoints[edge];
            seamCount[edge] = cutCount[edge];
            cutPoints[edge] = nullptr;
            cutCount[edge] = 0;
        }
        SetLine(cutPoints[edge], cutCount[edge], line);
    };
    take(paneledgeindex::kLeft, leftCut, gaffExcess > 0.0);
    take(paneledgeindex::kRight, rightCut, leechExcess > 0.0);
    if (gaffExcess > 0.0 && !leftCut.empty())
        PushFront(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], leftCut.front());
    if (leechExcess > 0.0 && !rightCut.empty())
        PushBack(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], rightCut.front());
    // The top closes in the crossing: the top line is only sewn.
    FreeLine(seamPoints[paneledgeindex::kTop], seamCount[paneledgeindex::kTop]);
    // An empty top cut line is what later steps go by: the leech tabling ends on the left line
    // when the top has no points.
    seamPoints[paneledgeindex::kTop] = cutPoints[paneledgeindex::kTop];
    seamCount[paneledgeindex::kTop] = cutCount[paneledgeindex::kTop];
    cutPoints[paneledgeindex::kTop] = nullptr;
    cutCount[paneledgeindex::kTop] = 0;
    return true;
}

int CrossPanel2d::LeftIndexNearestThroat() const
{
    // The search runs over the developed edge's 3D points, so the result is an index into that
    // edge. Of two equally near points the lower index wins; an edge without points gives -1.
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < numLeft; ++i) {
        const double d = (Point3d(left3d[i]) - Point3d(throatPoint)).norm();
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

bool CrossPanel2d::BuildThroatEdge()
{
    int split = LeftIndexNearestThroat();
    if (split < 0)
        return false;
    // The bottom's corner put in front of the left line moves the throat one on.
    if (seamPoints[paneledgeindex::kBottom] != nullptr && cutCount[paneledgeindex::kLeft] == numLeft + 1)
        ++split;
    // The throat needs at least one point below it. With ten edge points and the throat at 4, a
    // cut line of eleven points has been given the bottom's corner, and the split is at 5.
    if (split <= 0 || split >= cutCount[paneledgeindex::kLeft])
        return false;
    // The old seam line is freed here if a different array has taken its place. On failure the
    // pointer is left alone for the plain move that follows.
    Point2d* oldSeam = seamPoints[paneledgeindex::kLeft];
    if (!Panel2d::BuildLeftThroat(cutPoints, cutCount, seamPoints, seamCount, split, paneledgeindex::kLeft, paneledgeindex::kBottom, paneledgeindex::kTop,
                                  modelunits::truncate(gaffExcess), modelunits::truncate(luffExcess), false))
        return false;
    if (oldSeam != nullptr && oldSeam != seamPoints[paneledgeindex::kLeft])
        delete[] oldSeam;
    return true;
}

void CrossPanel2d::build_right()
{
    if (gaffLocation == GAFF_HEAD_BAND)
        return;
    // A right edge that serves as the bottom takes the foot excess; the leech and split cases
    // apply while the edge has no seam line yet.
    double width = 0.0;
    if (rightEdgeIsBottom)
        width = footExcess;
    else if (leech && seamPoints[paneledgeindex::kRight] == nullptr)
        width = leechExcess;
    else if (biSplit && !biSplitLeftSeam && seamPoints[paneledgeindex::kRight] == nullptr)
        width = GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_VERTICAL);
    if (width <= 0.0) {
        FreeLine(seamPoints[paneledgeindex::kRight], seamCount[paneledgeindex::kRight]);
        return;
    }
    // The left edge takes the slot for the bottom corner off the foot, the right edge
    // at the foot.
    const bool frontSlot = seamPoints[paneledgeindex::kBottom] != nullptr && foot;
    // build_top may already have put its corner at the end of this line; the new upper corner is
    // then added as a point of its own.
    const bool endSlot = seamPoints[paneledgeindex::kTop] != nullptr;
    if (!MoveEdgeOutward(paneledgeindex::kRight, width))
        return;
    Line cut = AsLine(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight]);
    const Line seam = AsLine(seamPoints[paneledgeindex::kRight], seamCount[paneledgeindex::kRight]);
    const Line moved = cut;

    const int nb = cutCount[paneledgeindex::kBottom];
    if (nb >= 2) {
        const Point2d* n = cutPoints[paneledgeindex::kBottom];
        const Point2d x = Crossing(moved[0], moved[1], n[nb - 2], n[nb - 1], seam.front());
        StartAt(cut, x, [&x](const Point2d& p) { return p.y < x.y; }, 2, frontSlot);
        PushBack(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], x);
    }
    const int nt = cutCount[paneledgeindex::kTop];
    if (nt >= 2) {
        const Point2d* n = cutPoints[paneledgeindex::kTop];
        int k = nt - 2;
        // Earlier corners can leave equal points at the top's end, and a segment between equal
        // points has no direction. The walk goes back to the last point that differs from the end.
        if (nt >= 4) {
            while (k > 0 && n[k] == n[nt - 1])
                --k;
        }
        const size_t c = moved.size();
        const Point2d x = Crossing(moved[c - 2], moved[c - 1], n[k], n[nt - 1], seam.back());
        EndAt(cut, x, [&x](const Point2d& p) { return p.y > x.y; }, 2, endSlot);
        PushBack(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop], x);
    }
    SetLine(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], cut);
}

void CrossPanel2d::TrimLeftSeam()
{
    // This takes the right edge's allowance off again: its seam line is handed back as the cut
    // line. Without a seam line there is nothing to undo.
    if (seamPoints[paneledgeindex::kRight] == nullptr || seamCount[paneledgeindex::kRight] <= 0)
        return;
    delete[] cutPoints[paneledgeindex::kRight];
    cutPoints[paneledgeindex::kRight] = seamPoints[paneledgeindex::kRight];
    cutCount[paneledgeindex::kRight] = seamCount[paneledgeindex::kRight];
    seamPoints[paneledgeindex::kRight] = nullptr;
    seamCount[paneledgeindex::kRight] = 0;
    for (const int e : {paneledgeindex::kBottom, paneledgeindex::kTop}) {
        // This drops the corner that the right edge's move appended to bottom and top. The count
        // shrinks while the array stays as it is; a line of two points keeps both.
        if (cutCount[e] > 2)
            --cutCount[e];
    }
}

// ---- Tabling.

Line CrossPanel2d::TablingEdge(int edge) const
{
    // Tabling is measured from the sewn edge where there is one, not from the cut line, so the
    // allowance does not reduce its width inside the panel.
    return seamPoints[edge] != nullptr && seamCount[edge] > 0 ? AsLine(seamPoints[edge], seamCount[edge])
                                                              : AsLine(cutPoints[edge], cutCount[edge]);
}

void CrossPanel2d::do_foot_tabling()
{
    // The offsets are positive to the right of an edge's direction. The inside lies to the left of
    // the bottom and the right edge, hence the minus for foot and leech, and to the right of the
    // top and the left edge.
    if (foot && footTabling > 0.0)
        AcrossTabling(kFootTab, paneledgeindex::kBottom, -footTabling);
}

void CrossPanel2d::do_gaff_tabling()
{
    if (head && gaffTabling > 0.0)
        AcrossTabling(kHeadTab, paneledgeindex::kTop, gaffTabling);
}

void CrossPanel2d::AcrossTabling(int kind, int edge, double offset)
{
    if (tabPoints[kind] != nullptr)
        return;
    Line tab = Moved(TablingEdge(edge), offset);
    if (tab.size() < 2)
        return;
    Point2d x;
    // The end points move to the side cut lines, so the tabling line reaches across the
    // allowances. An end for which no crossing is found stays where the offset put it.
    if (EndCrossing(tab, true, cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], x))
        tab.back() = x;
    if (EndCrossing(tab, false, cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], x))
        tab.front() = x;
    SetLine(tabPoints[kind], tabCount[kind], tab);
}

void CrossPanel2d::do_leech_tabling()
{
    if (!leech || leechTabling <= 0.0 || tabPoints[kLeechTab] != nullptr)
        return;
    Line tab = Moved(TablingEdge(paneledgeindex::kRight), -leechTabling);
    if (tab.size() < 2)
        return;
    Point2d x;
    // A head band has no top cut line; the leech tabling then ends on the left line, which meets
    // the right one at the peak.
    const int top = cutCount[paneledgeindex::kTop] > 0 ? paneledgeindex::kTop : paneledgeindex::kLeft;
    if (EndCrossing(tab, true, cutPoints[top], cutCount[top], x))
        EndAt(tab, x, [&x](const Point2d& p) { return p.y > x.y; });
    if (EndCrossing(tab, false, cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], x))
        StartAt(tab, x, [&x](const Point2d& p) { return p.y < x.y; });
    SetLine(tabPoints[kLeechTab], tabCount[kLeechTab], tab);
}

void CrossPanel2d::do_luff_tabling()
{
    double width = luffTabling;
    if (gaffLocation == GAFF_ABOVE_THROAT || gaffLocation == GAFF_HEAD_BAND)
        width = gaffTabling;
    else if (gaffLocation == GAFF_SPANS_THROAT)
        width = std::max(luffTabling, gaffTabling);
    // A throat tabling that succeeds fills the luff slot, and the test below then returns. If it
    // sets no line, a luff panel gets one line with the larger of the two widths.
    if (gaffLocation == GAFF_SPANS_THROAT && (luffTabling > 0.0 || gaffTabling > 0.0))
        ThroatTabling();
    if (!luff || width <= 0.0 || tabPoints[kLuffTab] != nullptr)
        return;
    Line tab = Moved(TablingEdge(paneledgeindex::kLeft), width);
    if (tab.size() < 2)
        return;
    Point2d x;
    const int nt = cutCount[paneledgeindex::kTop];
    // A crossing at or past the top's right end means that the line leaves through the right edge,
    // which is tried next. The comparison reads the top's last point after a crossing was found,
    // so an empty top is not indexed.
    const bool onTop = EndCrossing(tab, true, cutPoints[paneledgeindex::kTop], nt, x) && x.x < cutPoints[paneledgeindex::kTop][nt - 1].x;
    if (onTop || EndCrossing(tab, true, cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], x))
        EndAt(tab, x, [&x](const Point2d& p) { return p.y > x.y; });
    if (EndCrossing(tab, false, cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], x) ||
        EndCrossing(tab, false, cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], x))
        StartAt(tab, x, [&x](const Point2d& p) { return p.y < x.y; });
    SetLine(tabPoints[kLuffTab], tabCount[kLuffTab], tab);
}

void CrossPanel2d::ThroatTabling()
{
    Point2d* lowerRaw = nullptr;
    Point2d* upperRaw = nullptr;
    int nl = 0;
    int nu = 0;
    if (!get_left_throat_edge(&lowerRaw, nl, &upperRaw, nu))
        return;
    // Take puts the two new arrays into vectors, so they are released on every way out of this
    // function.
    const Line lower = newarray::Take(lowerRaw, nl);
    const Line upper = newarray::Take(upperRaw, nu);
    const bool below = luffTabling > 0.0;
    const bool above = gaffTabling > 0.0;
    // A part without tabling stays unmoved; it is not drawn itself but gives the other part a line
    // to end on at the throat.
    Line lowerTab = below ? Moved(lower, luffTabling) : lower;
    Line upperTab = above ? Moved(upper, gaffTabling) : upper;
    auto trimBack = [](Line& line, Line& other) {
        int n = static_cast<int>(line.size());
        const int code = Panel2d::TrimVerticalEdgeBack(line.data(), n, other.data(), static_cast<int>(other.size()),
                                                       n);
        line.resize(static_cast<size_t>(n));
        return code;
    };
    auto trimFront = [](Line& line, Line& other) {
        int n = static_cast<int>(line.size());
        const int code = Panel2d::TrimVerticalEdgeFront(line.data(), n, other.data(),
                                                        static_cast<int>(other.size()), n);
        line.resize(static_cast<size_t>(n));
        return code;
    };
    Line bottom = AsLine(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom]);
    Line top = AsLine(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop]);
    Line tab;
    if (below && lowerTab.size() >= 2)
        trimFront(lowerTab, bottom);
    if (above && upperTab.size() >= 2)
        trimBack(upperTab, top);
    // The luff part is cut off at the gaff part, and of the latter the points higher than the cut
    // end are added. With an end at 5000 and points at 4800, 5100 and 7000, the last two follow.
    if (below && above) {
        if (lowerTab.size() >= 2 && upperTab.size() >= 2)
            trimBack(lowerTab, upperTab);
        tab = lowerTab;
        const double lastY = lowerTab.empty() ? 0.0 : lowerTab.back().y;
        for (const Point2d& p : upperTab) {
            if (p.y > lastY)
                tab.push_back(p);
        }
    } else if (below) {
        // A zero code leads to a second try: the luff part ends on the gaff line if it can, else
        // on the top. The gaff part alone does the same downwards, ending on the luff line or the
        // bottom.
        if (lowerTab.size() >= 2 && trimBack(lowerTab, upperTab) == 0)
            trimBack(lowerTab, top);
        tab = lowerTab;
    } else {
        if (upperTab.size() >= 2 && trimFront(upperTab, lowerTab) == 0)
            trimFront(upperTab, bottom);
        tab = upperTab;
    }
    if (tab.size() >= 2)
        SetLine(tabPoints[kLuffTab], tabCount[kLuffTab], tab);
}

bool CrossPanel2d::get_left_throat_edge(Point2d** lower, int& nlower, Point2d** upper, int& nupper)
{
    *lower = nullptr;
    *upper = nullptr;
    nlower = 0;
    nupper = 0;
    const Line seam = AsLine(seamPoints[paneledgeindex::kLeft], seamCount[paneledgeindex::kLeft]);
    const Line cut = AsLine(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft]);
    Line below;
    Line above;
    // With one excess, the seam line covers just the part on that side of the throat. The other
    // part is read from the cut line by height: points below the seam's first point, or above its
    // last.
    if (gaffExcess > 0.0 && luffExcess <= 0.0 && !seam.empty()) {
        for (const Point2d& p : cut) {
            if (p.y < seam.front().y)
                below.push_back(p);
        }
        above = seam;
    } else if (gaffExcess <= 0.0 && luffExcess > 0.0 && !seam.empty()) {
        below = seam;
        for (const Point2d& p : cut) {
            if (p.y > seam.back().y)
                above.push_back(p);
        }
    } else {
        const Line& line = seam.empty() ? cut : seam;
        // With both excesses or neither, one line holds both parts and is split at the throat,
        // whose point belongs to both. Eight points split at index 3 give four below and five
        // above. A split at the first point or past the end is refused.
        const int b = LeftIndexNearestThroat();
        if (b <= 0 || b >= static_cast<int>(line.size()))
            return false;
        below.assign(line.begin(), line.begin() + b + 1);
        above.assign(line.begin() + b, line.end());
    }
    if (below.empty() || above.empty())
        return false;
    *lower = newarray::Copy(below, nlower);
    *upper = newarray::Copy(above, nupper);
    // The caller owns both arrays. On false they are null and their counts zero.
    return true;
}

// ---- Marks.

void CrossPanel2d::AddSewingMarkDetail()
{
    auto line = [this](int edge, int& n) {
        // The copy made before the edges moved comes first, because corner points and a half
        // allowance have changed the later lines and would shift marks spaced along them.
        if (preSeamPoints[edge] != nullptr && preSeamCount[edge] > 0) {
            n = preSeamCount[edge];
            return preSeamPoints[edge];
        }
        if (seamPoints[edge] != nullptr && seamCount[edge] > 0) {
            n = seamCount[edge];
            return seamPoints[edge];
        }
        n = cutCount[edge];
        return cutPoints[edge];
    };
    int n = 0;
    if (!head) {
        Point2d* top = line(paneledgeindex::kTop, n);
        // The flag is true when exactly one of its two conditions holds, and it is opposite for
        // top and bottom in the same state: without spinFlip and with a seam line, the top passes
        // false and the bottom true.
        Panel2d::AddSewingMarkDetail(top, n, !spinFlip != (seamPoints[paneledgeindex::kTop] != nullptr));
    }
    if (!foot) {
        Point2d* bottom = line(paneledgeindex::kBottom, n);
        Panel2d::AddSewingMarkDetail(bottom, n, spinFlip != (seamPoints[paneledgeindex::kBottom] != nullptr));
    }
}

void CrossPanel2d::AddDetailTickMarkMidPointPerpendicular(Point2d* line, int count, double side)
{
    if (line == nullptr || count < 2)
        return;
    const double length = GeomUtil::SumLength(line, count);
    // The middle is taken by length along the line, not by point count. The tick stands square to
    // the straight line from the first point to the middle, which on a curved edge differs from
    // the direction at the middle.
    const Point2d mid = GeomUtil::PointOnPolyLine(line, count, length / 2.0);
    const Point2d along = mid - line[0];
    // A line without length, or one whose middle falls on its start, gives no direction, and the
    // division below would be by zero.
    if (!(length > 0.0) || along.norm() == 0.0)
        return;
    const Point2d tick = (along / along.norm()).rotate(side * modelunits::kHalfPi);
    AddDetailLineSimple(mid, mid + tick * kTickLength, true);
}

// ---- Mirroring the output.

void CrossPanel2d::Flip()
{
    Point2d origin(0.0, 0.0);
    // A spinnaker panel lies symmetric about x = 0 and is mirrored there. Others use the lower
    // right corner: the bottom's last point, or the right edge's first when there is no bottom.
    if (!spinDevelopment) {
        if (cutPoints[paneledgeindex::kBottom] != nullptr && cutCount[paneledgeindex::kBottom] > 0)
            origin = cutPoints[paneledgeindex::kBottom][cutCount[paneledgeindex::kBottom] - 1];
        else if (cutPoints[paneledgeindex::kRight] != nullptr && cutCount[paneledgeindex::kRight] > 0)
            origin = cutPoints[paneledgeindex::kRight][0];
    }
    Flip(origin);
}

void CrossPanel2d::Flip(Point2d origin)
{
    flipOrigin = origin;
    // A divided panel is cut as its sub-panels: they are mirrored, its own lines stay.
    if (!subPanels.empty()) {
        // One origin for all sub-panels keeps their places relative to each other.
        for (vertical_panel* sub : subPanels)
            sub->flip(origin);
        return;
    }
    // With the origin at x = 3000, 0 becomes 3000, 3000 becomes 0 and -20 becomes 3020, so the
    // panel stays in about the same range. A second call with the same origin restores the points.
    // Their order is unchanged, so a line that ran left to right now runs right to left.
    auto mirror = [&origin](Point2d* pts, int n) {
        for (int i = 0; pts != nullptr && i < n; ++i)
            pts[i].x = origin.x - pts[i].x;
    };
    for (int e = 0; e < kSeamEdgeCount; ++e) {
        mirror(cutPoints[e], cutCount[e]);
        mirror(seamPoints[e], seamCount[e]);
        // The copies kept for a revert are mirrored too; otherwise reverting would bring back
        // lines of the unmirrored panel.
        mirror(preSeamPoints[e], preSeamCount[e]);
        mirror(tabPoints[e], tabCount[e]);
    }
    for (extra_line* line : extraLines)
        mirror(line->points.data(), static_cast<int>(line->points.size()));
}
