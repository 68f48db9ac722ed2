// Tabling lines of a radial panel: along each sail edge the panel lies on (luff, leech,
// foot, head or gaff) a line inside the panel at the tabling width, ended on the
// neighbouring cut lines or cut to the panel's outline.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/panels/detail/SeamOffset.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <vector>

namespace {

using TablingLine = std::vector<Point2d>;

// The ends of a leech or gaff tab line reach this far (1 m) beyond the panel before
// the outline cuts them.
constexpr double kTabReach = 100000.0;

template <class Table> bool TablingHasPoints(const Table& t, int slot) { return t.lines[slot] && t.counts[slot] > 0; }

// The crossing of the infinite line a-b with the slot's cut line.
template <class Table> bool TablingProjected(Table& cuts, int slot, Point2d a, Point2d b, Point2d& x)
{
    if (cuts.lines[slot] == nullptr || cuts.counts[slot] < 2)
        return false;
    Point2d hit = x;
    if (GeomUtil::PolylineLineProjectedIntersect(cuts.lines[slot], cuts.counts[slot], a, b, hit) == 0)
        return false;
    x = hit;
    return true;
}

// A crossing found on a neighbour counts when the segment from the tab end q to twice
// as far as x crosses the neighbour for real (x takes that crossing).
template <class Table> bool SegmentTest(Table& cuts, int slot, Point2d q, Point2d& x)
{
    const Point2d far = x + (x - q);
    return GeomUtil::PolylineLineIntersect(cuts.lines[slot], cuts.counts[slot], q, far, x);
}

// A crossing accepted by the segment test.
template <class Table> bool Accepted(Table& cuts, int slot, Point2d a, Point2d b, Point2d q, Point2d& x)
{
    Point2d hit = x;
    if (!TablingProjected(cuts, slot, a, b, hit) || !SegmentTest(cuts, slot, q, hit))
        return false;
    x = hit;
    return true;
}

} // namespace

namespace {

// The edge's seam line when it has one, else its cut line.
template <class Table> TablingLine BaseLine(const Table& cuts, const Table& seams, int edge)
{
    const Table& t = TablingHasPoints(seams, edge) ? seams : cuts;
    if (!TablingHasPoints(t, edge))
        return {};
    return TablingLine(t.lines[edge], t.lines[edge] + t.counts[edge]);
}

} // namespace

void RadialPanel2d::do_luff_tabling()
{
    if (!luff)
        return;
    int edge = LEFT;
    double sign = 1.0;
    if (nLeftExtra >= 1 && !luffLeft) {
        edge = EXTRA;
    } else if (topAsLuff) {
        edge = TOP;
    } else if (leftEdgeIsMitreZoneTop) {
        edge = BOTTOM;
        sign = -1.0;
    }
    const TablingLine base = BaseLine(cuts, seams, edge);
    // A gaff sail's luff panel is tabled only when the gaff is.
    const double test = gaffLocation != GAFF_NOT_AT_THROAT ? gaffTabling : luffTabling;
    if (base.size() < 2 || static_cast<int>(test) < 1)
        return;
    TablingLine t = seamoffset::Line(base.data(), static_cast<int>(base.size()), sign * luffTabling, sign * luffTabling);
    int n = 0;
    Point2d* tab = newarray::Copy(t, n);

    Point2d x(0.0, 0.0);
    bool found = edge != TOP && TablingHasPoints(cuts, TOP) && Accepted(cuts, TOP, tab[n - 2], tab[n - 1], tab[n - 2], x);
    if (!found) {
        int other = RIGHT;
        if (nLeftExtra > 0 && luffLeft)
            other = EXTRA;
        else if (leftEdgeIsMitreZoneTop)
            other = LEFT;
        found = TablingProjected(cuts, other, tab[n - 2], tab[n - 1], x);
    }
    // No neighbour meets the tab's end: it keeps its length there.
    if (found)
        trim_seam_end(tab, n, x);

    found = TablingHasPoints(cuts, BOTTOM) && TablingProjected(cuts, BOTTOM, tab[0], tab[1], x);
    if (!found && (edge == EXTRA || edge == TOP))
        found = TablingHasPoints(cuts, LEFT) && TablingProjected(cuts, LEFT, tab[0], tab[1], x);
    if (!found)
        found = TablingProjected(cuts, RIGHT, tab[0], tab[1], x);
    if (!found)
        found = TablingProjected(cuts, EXTRA, tab[0], tab[1], x);
    if (found)
        trim_seam_start(tab, n, x);
    tabs.Set(0, tab, n);
}

void RadialPanel2d::do_foot_tabling()
{
    if (!foot || footTabling <= 0.0 || !TablingHasPoints(cuts, BOTTOM))
        return;
    const TablingLine base = BaseLine(cuts, seams, BOTTOM);
    if (base.size() < 2)
        return;
    TablingLine t = seamoffset::Line(base.data(), static_cast<int>(base.size()), -footTabling, -footTabling);
    int n = 0;
    Point2d* tab = newarray::Copy(t, n);

    Point2d x(0.0, 0.0);
    bool found = TablingHasPoints(cuts, RIGHT) && Accepted(cuts, RIGHT, tab[n - 2], tab[n - 1], tab[n - 2], x);
    if (!found)
        found = TablingHasPoints(cuts, EXTRA) && Accepted(cuts, EXTRA, tab[n - 2], tab[n - 1], tab[n - 2], x);
    if (found)
        trim_seam_end(tab, n, x);

    int neighbour = LEFT;
    found = TablingHasPoints(cuts, LEFT) && Accepted(cuts, LEFT, tab[0], tab[1], tab[1], x);
    if (!found) {
        neighbour = TOP;
        found = TablingProjected(cuts, TOP, tab[0], tab[1], x);
    }
    if (found) {
        trim_seam_start(tab, n, x);
        // A start cut short of the neighbour's corner is cut again along its new
        // first segment.
        if (n > 2 && TablingProjected(cuts, neighbour, tab[1], tab[2], x))
            trim_seam_start(tab, n, x);
    }
    tabs.Set(2, tab, n);
}

namespace {

// The tab line stretched far beyond both ends and cut to the outline.
TablingLine TablingInsideOutline(TablingLine t, const std::vector<Point2d>& outline)
{
    const size_t n = t.size();
    const Point2d second = t[1];
    const Point2d beforeLast = t[n - 2];
    t[0] = t[0].translate_toward(second, -kTabReach);
    t[n - 1] = t[n - 1].translate_toward(beforeLast, -kTabReach);
    if (outline.size() < 3)
        return {};
    return GeomUtil::GetPolylineCutToPerimeter(t, outline);
}

} // namespace

void RadialPanel2d::do_leech_tabling()
{
    if (!leech || leechTabling <= 0.0)
        return;
    int edge = RIGHT;
    if (rightEdgeReassigned)
        edge = cuts.lines[EXTRA2] != nullptr ? EXTRA2 : BOTTOM;
    else if (nRightExtra != 0 && !rightExtraAdded)
        edge = EXTRA;
    const TablingLine base = BaseLine(cuts, seams, edge);
    if (base.size() < 2)
        return;
    const TablingLine inside = TablingInsideOutline(
        seamoffset::Line(base.data(), static_cast<int>(base.size()), -leechTabling, -leechTabling),
        GetCutPerimeter(false, 0));
    if (inside.size() < 2)
        return;
    int n = 0;
    Point2d* tab = newarray::Copy(inside, n);
    tabs.Set(1, tab, n);
}

void RadialPanel2d::do_gaff_tabling()
{
    if (gaffTabling <= 0.0 || !head)
        return;
    int edge = -1;
    double sign = 1.0;
    if (TablingHasPoints(cuts, TOP)) {
        edge = TOP;
    } else if (rightEdgeReassigned && TablingHasPoints(cuts, RIGHT)) {
        edge = RIGHT;
        sign = -1.0;
    }
    if (edge < 0)
        return;
    const TablingLine base = BaseLine(cuts, seams, edge);
    if (base.size() < 2)
        return;
    const TablingLine inside = TablingInsideOutline(
        seamoffset::Line(base.data(), static_cast<int>(base.size()), sign * gaffTabling, sign * gaffTabling),
        GetCutPerimeter(false, 0));
    if (inside.size() < 2)
        return;
    int n = 0;
    Point2d* tab = newarray::Copy(inside, n);
    tabs.Set(3, tab, n);
}
