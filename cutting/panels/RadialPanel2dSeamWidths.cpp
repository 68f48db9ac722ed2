// Which allowance each edge of a radial panel gets: a seam width of the panel's seam
// record, a Corvin opening or an edge excess, chosen by the panel's own assignment or
// by where the panel lies in its zone (luff, leech, foot, head, split seams).
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/GeomUtil.h"

using Width = PanelEnums::EnumSeamWidthAssignment;

namespace {

constexpr Width kNone = PanelEnums::SEAM_WIDTH_NONE;
constexpr Width kCrossTop = PanelEnums::SEAM_WIDTH_CROSS_TOP;
constexpr Width kCrossBottom = PanelEnums::SEAM_WIDTH_CROSS_BOTTOM;
constexpr Width kRadial = PanelEnums::SEAM_WIDTH_RADIAL;
constexpr Width kBiSplit = PanelEnums::SEAM_WIDTH_VERTICAL;
constexpr Width kCorvinVertical = PanelEnums::SEAM_WIDTH_CORVIN_VERTICAL;
constexpr Width kCorvinBottom = PanelEnums::SEAM_WIDTH_CORVIN_CROSS_BOTTOM;
constexpr Width kCorvinTop = PanelEnums::SEAM_WIDTH_CORVIN_CROSS_TOP;
constexpr Width kLuff = PanelEnums::EXCESS_LUFF;
constexpr Width kGaff = PanelEnums::EXCESS_GAFF;
constexpr Width kFoot = PanelEnums::EXCESS_FOOT;
constexpr Width kLeech = PanelEnums::EXCESS_LEECH;

// Stored assignment codes beyond the width values: the split seam lies on this side
// when the panel's split-left-seam flag is set (clear).
constexpr int kBiSplitWhenLeftSeam = 12;
// Both codes are tested before the plain cast in GetPanelSeamAssignment, so 12 and 13 can't also
// serve there as width values.
constexpr int kBiSplitWhenNotLeftSeam = 13;

Width Pick(bool condition, Width yes) { return condition ? yes : kNone; }

} // namespace

// Returns whether the panel carries its own assignments at all, not whether this edge has one. On
// false, value is left untouched and the caller goes on to its placement rules; on true, value is
// final, even when it is kNone.
bool RadialPanel2d::GetPanelSeamAssignment(int edge, Width& value)
{
    if (seamAssignments.empty())
        return false;
    value = kNone;
    const auto it = seamAssignments.find(edge);
    // One stored edge switches off the placement rules for the whole panel: with only LEFT in the
    // map, TOP gets kNone here instead of falling through to its own tests.
    if (it == seamAssignments.end())
        return true;
    const int code = it->second;
    const bool bothSides = englishSeam || seamBothSides;
    // A one-sided radial seam goes to the side leftSeam picks. With the code stored for LEFT and
    // RIGHT and leftSeam set, LEFT gets kRadial and RIGHT kNone; other edges get it only when both
    // sides are seamed.
    if (code == kRadial) {
        if (bothSides)
            value = kRadial;
        else if (edge == LEFT)
            value = Pick(leftSeam, kRadial);
        else if (edge == RIGHT)
            value = Pick(!leftSeam, kRadial);
    } else if (code == kBiSplitWhenLeftSeam) {
        value = Pick(biSplitLeftSeam, kBiSplit);
    } else if (code == kBiSplitWhenNotLeftSeam) {
        value = Pick(!biSplitLeftSeam, kBiSplit);
    } else {
        // Other codes are taken as the enum value itself, so stored numbers depend on the enum
        // keeping its values.
        value = static_cast<Width>(code);
    }
    return true;
}

// The first matching test wins, here and in the other type methods, so the order of the tests is
// the priority between rules.
Width RadialPanel2d::GetSeamWidthBottomType()
{
    Width v = kNone;
    if (GetPanelSeamAssignment(BOTTOM, v))
        return v;
    if (corvinCrossOpeningBottom != 0)
        return kCorvinBottom;
    // A one-sided cross seam on top leaves the bottom bare, as the top edge takes kCrossTop for
    // the same flag. Foot panels are let through so that they still reach the foot excess below.
    if (!foot && seamOnTop && !englishSeam && !seamBothSides)
        return kNone;
    if (foot && !extraAsFoot)
        return kFoot;
    // The bottom stands in for the leech only while there is no EXTRA2 line; with one,
    // GetSeamWidthExtraType2 can give the leech to that edge.
    if (rightEdgeReassigned && cuts.lines[EXTRA2] == nullptr)
        return kLeech;
    return kCrossBottom;
}

Width RadialPanel2d::GetSeamWidthTopType()
{
    Width v = kNone;
    if (GetPanelSeamAssignment(TOP, v))
        return v;
    if (corvinCrossOpeningTop != 0)
        return kCorvinTop;
    if (gaffLocation == GAFF_ABOVE_THROAT)
        return kGaff;
    if (gaffLocation == GAFF_HEAD_BAND)
        return kNone;
    if (topAsLuff)
        return kLuff;
    // A top that serves as the right edge follows the right edge's radial rule: it is seamed only
    // when leftSeam is clear.
    if (topAsRight && nRightTop == 0)
        return Pick(!leftSeam, kRadial);
    if (topEdgeIsZoneRight)
        return biSplit ? Pick(!biSplitLeftSeam, kBiSplit) : Pick(leech, kLeech);
    if (extraIsZoneTop && luffLeft)
        return Pick(!leftSeam, kRadial);
    if (head)
        return kGaff;
    // Counterpart of the bottom rule: with seamOnTop clear and no both-sides flag, an ordinary
    // panel has its cross seam at the bottom and none here.
    if (seamOnTop || englishSeam || seamBothSides)
        return kCrossTop;
    return Pick(extraIsZoneTop, kRadial);
}

Width RadialPanel2d::GetSeamWidthLeftType()
{
    Width v = kNone;
    if (GetPanelSeamAssignment(LEFT, v))
        return v;
    if (triangularGaffHeadPanel)
        return head ? kGaff : Pick(seamOnTop, kCrossTop);
    if (leftEdgeIsMitreZoneTop)
        return Pick(seamOnTop, kCrossTop);
    if (hasCorvinOpeningVertical && biRight)
        return kCorvinVertical;
    // A ply cut by MakeSecondPly gets a radial seam or nothing on its sides, never an edge excess.
    // A flipped spinnaker ply uses the right edge's rule here, and the right edge uses this one.
    if (validPly) {
        if (spinnakerPanel && spinFlip)
            return Pick(!leftSeam && !leech, kRadial);
        return Pick(leftSeam && !luff, kRadial);
    }
    // With left extra points and luffLeft clear, the luff lies on the extra edge, and
    // GetSeamWidthExtraType returns kLuff for it instead.
    if (luff && (nLeftExtra == 0 || luffLeft) && !topAsLuff)
        return gaffLocation == GAFF_ABOVE_THROAT ? kGaff : kLuff;
    if (englishSeam || seamBothSides)
        return kRadial;
    const bool sideExtras = nLeftExtra != 0 || nRightExtra != 0;
    // On the biRight side of a split without side extras, the left edge is the split seam. It
    // takes kBiSplit when biSplitLeftSeam is set; the right edge of the other side takes it when
    // the flag is clear, so one side carries it.
    if (biRight) {
        if (biSplit)
            return sideExtras ? Pick(leftSeam, kRadial) : Pick(biSplitLeftSeam, kBiSplit);
        if (!leftSeam)
            return kNone;
        if (sideExtras)
            return kRadial;
        return Pick(!topAsRight, kRadial);
    }
    if (biSplit)
        return Pick(leftSeam, kRadial);
    if (leftSeam)
        return kRadial;
    // Pairs with the last line of GetSeamWidthRightType: for an extraLeech panel, seamOnTop
    // decides whether the left or the right edge gets the radial seam.
    return Pick(rightExtraAdded && extraLeech && seamOnTop, kRadial);
}

Width RadialPanel2d::GetSeamWidthRightType()
{
    Width v = kNone;
    if (GetPanelSeamAssignment(RIGHT, v))
        return v;
    const bool bothSides = englishSeam || seamBothSides;
    if (triangularGaffHeadPanel)
        return Pick(!(seamOnTop && !bothSides), kCrossBottom);
    if (rightEdgeIsMitreZoneTop)
        return Pick(!seamOnTop, kCrossBottom);
    if (hasCorvinOpeningVertical && !biRight)
        return kCorvinVertical;
    if (validPly) {
        if (spinnakerPanel && spinFlip)
            return Pick(leftSeam && !luff, kRadial);
        return Pick(!leftSeam && !leech, kRadial);
    }
    if (leech && !extraLeech && !rightEdgeReassigned)
        return kLeech;
    if (head && rightEdgeReassigned && cuts.lines[TOP] == nullptr)
        return Pick(gaffLocation == GAFF_ABOVE_THROAT, kGaff);
    // With both sides seamed, leftSeam and biSplitLeftSeam no longer matter; only the kind of seam
    // is chosen, and side extras or a top serving as the right edge turn a split seam into a
    // radial one.
    if (bothSides)
        return biSplit && nRightExtra == 0 && nLeftExtra == 0 && !topAsRight ? kBiSplit : kRadial;
    if (rightEdgeIsZoneBiSplit)
        return Pick(!biSplitLeftSeam, kBiSplit);
    if (biRight)
        return Pick(!leftSeam, kRadial);
    if (leftSeam && biSplitLeftSeam)
        return kNone;
    if (biSplit) {
        if (nRightExtra == 0 && nLeftExtra == 0 && !topAsRight && !topEdgeIsZoneRight)
            return Pick(!biSplitLeftSeam, kBiSplit);
        return Pick(!leftSeam, kRadial);
    }
    if (!leftSeam && !extraLeech)
        return kRadial;
    return Pick(extraLeech && !seamOnTop, kRadial);
}

// The extra edge takes its rule from the run that has extra points, tested left, right, then
// bottom. With nLeftExtra at 3 and nRightExtra at 2, only the left rules apply.
Width RadialPanel2d::GetSeamWidthExtraType()
{
    Width v = kNone;
    if (GetPanelSeamAssignment(EXTRA, v))
        return v;
    const bool bothSides = englishSeam || seamBothSides;
    if (triangularGaffHeadPanel)
        return kLeech;
    if (nLeftExtra > 0) {
        if (gaffLocation == GAFF_ABOVE_THROAT)
            return kGaff;
        if (luff && !luffLeft)
            return kLuff;
        if (bothSides)
            return biSplit ? kBiSplit : kRadial;
        if (biSplit && biSplitLeftSeam)
            return kBiSplit;
        if (!biSplit && leftSeam)
            return kRadial;
        return Pick(extraIsZoneTop && seamOnTop, kCrossTop);
    }
    if (nRightExtra > 0) {
        // Equal counts mean the whole right run is extra: 8 points in edge2 and nRightExtra 8 give
        // kLeech on a leech panel, while 5 of 8 need extraLeech, or the seam rules below decide.
        if (leech && (static_cast<int>(edge2.size()) == nRightExtra || extraLeech))
            return kLeech;
        if (bothSides)
            return biSplit ? kBiSplit : kRadial;
        if (biSplit)
            return Pick(!biSplitLeftSeam, kBiSplit);
        return Pick(!leftSeam, kRadial);
    }
    if (nBottomExtra > 0)
        return extraAsFoot ? kFoot : Pick(!seamOnTop, kCrossBottom);
    return kNone;
}

Width RadialPanel2d::GetSeamWidthExtraType2()
{
    Width v = kNone;
    if (GetPanelSeamAssignment(EXTRA2, v))
        return v;
    // The width is asked for first, so a leech width of zero passes the edge on to the luff test
    // instead of claiming it.
    if (GetSeamWidthFromType(kLeech) > 0.0 && (nLeechExtra > 0 || rightEdgeReassigned))
        return kLeech;
    return Pick(nLuffExtra != 0 && GetSeamWidthFromType(kLuff) > 0.0, kLuff);
}

double RadialPanel2d::GetSeamWidthBottom() { return GetSeamWidthFromType(GetSeamWidthBottomType()); }
double RadialPanel2d::GetSeamWidthTop() { return GetSeamWidthFromType(GetSeamWidthTopType()); }
double RadialPanel2d::GetSeamWidthLeft() { return GetSeamWidthFromType(GetSeamWidthLeftType()); }
double RadialPanel2d::GetSeamWidthRight() { return GetSeamWidthFromType(GetSeamWidthRightType()); }
double RadialPanel2d::GetSeamWidthExtra() { return GetSeamWidthFromType(GetSeamWidthExtraType()); }
double RadialPanel2d::GetSeamWidthExtra2() { return GetSeamWidthFromType(GetSeamWidthExtraType2()); }

namespace {

// The radial seam's end width when it tapers away from its start width.
bool RadialTaperEnd(Width type, const CPanelSeamData& seams, CPanelSeamTaper& taper)
{
    // A start width of 20 with an end of 12 sets taper.width to 12; an end of 0 or 20 returns
    // false and leaves taper as the caller passed it.
    if (type != kRadial || seams.radialSeamEnd <= 0 || seams.radialSeamEnd == seams.radialSeam)
        return false;
    taper.width = seams.radialSeamEnd;
    return true;
}

} // namespace

bool RadialPanel2d::GetSeamWidthLeftTaperEnd(CPanelSeamTaper& taper)
{
    return RadialTaperEnd(GetSeamWidthLeftType(), seamData, taper);
}

bool RadialPanel2d::GetSeamWidthRightTaperEnd(CPanelSeamTaper& taper)
{
    return RadialTaperEnd(GetSeamWidthRightType(), seamData, taper);
}

// Adds up the seam lines, not the cut lines, of the edges whose type equals value: radial seams of
// 300 and 320 on the two sides give 620. An edge without a seam line adds nothing.
double RadialPanel2d::GetTotalSeamLength(Width value)
{
    const Width left = GetSeamWidthLeftType();
    const Width right = GetSeamWidthRightType();
    // The entries are indexed by edge slot in the loop below, so they must stay in slot order.
    // With spinFlip the left and right types change places, so each is matched with the opposite
    // side's seam line.
    const Width types[] = {GetSeamWidthBottomType(), spinFlip ? right : left, GetSeamWidthTopType(),
                           spinFlip ? left : right, GetSeamWidthExtraType(), GetSeamWidthExtraType2()};
    double total = 0.0;
    for (int edge = BOTTOM; edge <= EXTRA2; ++edge) {
        if (types[edge] == value && seams.lines[edge] != nullptr && seams.counts[edge] >= 1)
            total += GeomUtil::SumLength(seams.lines[edge], seams.counts[edge]);
    }
    return total;
}
