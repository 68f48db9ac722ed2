/*
 * Turns a copy of a radial panel into a ply panel ready to take its seam allowances. The entry
 * points do nothing without a source; otherwise they copy it, store what they were passed, and end
 * in InitPly, which turns the seam widths into entries of EdgeExcessList. BuildPlySeams reads
 * those entries later to lay out the seams. The Corvin variant first reshapes the cut lines around
 * an opening and drops the copied seams.
 */
#include "cutting/panels/UVPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/UnitVector.h"

namespace {

using unitvector::Unit;

} // namespace

void UVPanel2d::InitialisePly(RadialPanel2d* source)
{
    if (source == nullptr)
        return;
    CopyFromPointer(source);
    InitPly(source, false);
}

void UVPanel2d::InitialisePly(RadialPanel2d* source, double luffValue, double leechValue, double footValue,
                              double headValue, double outlineValue, CSailCuttingPattern* pattern)
{
    if (source == nullptr)
        return;
    CopyFromPointer(source);
    StoreExcess(luffValue, leechValue, footValue, headValue, outlineValue);
    cuttingPattern = pattern;
    InitPly(source, false);
}

void UVPanel2d::InitPly(RadialPanel2d*, bool revert)
{
    const double widths[] = {GetSeamWidthLeft(), GetSeamWidthRight(), GetSeamWidthTop(), GetSeamWidthBottom(),
                             GetSeamWidthExtra()};
    const int slots[] = {LEFT, RIGHT, TOP, BOTTOM, EXTRA};
    // widths[i] belongs to slots[i], so both lists must keep one order. A width of zero or less
    // leaves the edge inactive, and BuildPlySeams passes it over.
    for (int i = 0; i < 5; ++i) {
        EdgeExcess& excess = EdgeExcessList[slots[i]];
        excess.Width = widths[i];
        excess.Active = widths[i] > 0.0;
    }
    revert_pre_seams(revert);
    // A side may end square only while there is no bottom cut: for a square edge AddExcess sets a
    // new BOTTOM cut line, which would replace an existing one.
    const bool bottomCut = cuts.lines[BOTTOM] != nullptr && cuts.counts[BOTTOM] > 0;
    const bool extraCut = cuts.lines[EXTRA] != nullptr && cuts.counts[EXTRA] > 0;
    EdgeExcess& left = EdgeExcessList[LEFT];
    if (left.Active)
        left.Square = !bottomCut && nLeechExtra == 0 && nLuffExtra == 0 && !luff;
    EdgeExcess& right = EdgeExcessList[RIGHT];
    if (right.Active)
        right.Square = !((nBottomExtra > 0 && extraCut) || bottomCut || nLuffExtra != 0 || nLeechExtra != 0 || leech ||
                         luff);
    PlyPanel = true;
    BottomReserved = left.Square || right.Square;
}

void UVPanel2d::InitialiseCorvinPly(RadialPanel2d* source, CSailCuttingPattern* pattern, int openingEdge)
{
    if (source == nullptr)
        return;
    CopyFromPointer(source);
    // The pattern given wins over the one the copy brought along.
    cuttingPattern = pattern;
    const bool opening = openingEdge >= 0 && openingEdge < kSlots && cuts.lines[openingEdge] != nullptr &&
                         cuts.counts[openingEdge] > 0 && seams.lines[openingEdge] != nullptr &&
                         seams.counts[openingEdge] > 0;
    if (opening) {
        bool prevReversed = false;
        bool nextReversed = false;
        const int prev = GetPrevEdge(openingEdge, prevReversed);
        const int next = GetNextEdge(openingEdge, nextReversed);
        auto hasCut = [this](int e) { return e >= 0 && cuts.lines[e] != nullptr && cuts.counts[e] > 0; };
        if (hasCut(prev) && hasCut(next) && seams.counts[openingEdge] >= 2) {
            // The ply is cut straight along the opening's seam line.
            Point2d* s = seams.lines[openingEdge];
            const int n = seams.counts[openingEdge];
            // The array moves from the seam slot to the cut slot. Emptying the seam slot keeps the
            // clearing loop below from touching it.
            seams.lines[openingEdge] = nullptr;
            seams.counts[openingEdge] = 0;
            cuts.Set(openingEdge, s, n);
            // Each end of the seam is run on along its end segment by the chord length, to reach
            // the neighbouring edges. For a seam from (0, 0) to (10, 0), a is (-10, 0) and b is
            // (20, 0).
            const double length = (s[n - 1] - s[0]).norm();
            const Point2d a = s[0] + Unit(s[0] - s[1]) * length;
            const Point2d b = s[n - 1] + Unit(s[n - 1] - s[n - 2]) * length;
            if (CutEdgeToProjectedLine(prev, a, s[1], prevReversed) &&
                CutEdgeToProjectedLine(next, b, s[n - 2], !nextReversed)) {
                const Point2d* p = cuts.lines[prev];
                const Point2d* q = cuts.lines[next];
                // The neighbours' ends at the opening, which complete its cut line; a reversed
                // edge has that end at its other index.
                const Point2d front = prevReversed ? p[0] : p[cuts.counts[prev] - 1];
                const Point2d back = nextReversed ? q[cuts.counts[next] - 1] : q[0];
                Point2d* line = cuts.lines[openingEdge];
                int count = cuts.counts[openingEdge];
                GeomUtil::ArrayPushFront(&line, count, front);
                GeomUtil::ArrayPushBack(&line, count, back);
                cuts.lines[openingEdge] = line;
                cuts.counts[openingEdge] = count;
            }
        }
    }
    // BuildPlySeams makes new seam lines out of the cut lines, so the copied ones are dropped
    // here.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (seams.counts[slot] > 0)
            seams.Set(slot, nullptr, 0);
        if (preSeamCuts.counts[slot] > 0)
            preSeamCuts.Set(slot, nullptr, 0);
    }
    InitPly(source, true);
}
