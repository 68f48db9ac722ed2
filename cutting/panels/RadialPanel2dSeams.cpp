// The radial panel's seam allowances: each edge's developed line becomes the seam line
// the panel is sewn along, a new cut line is laid outside it by the edge's width, and
// the neighbouring cut lines are trimmed and carried to the new corners so that the
// outline the cutter follows stays closed.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/panels/detail/SeamOffset.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Line = std::vector<Point2d>;

// A neighbour's end this near (0.1 mm) to a seam end meets it there.
constexpr double kCornerTol = 10.0;
// The top builder closes the left side only across a gap wider than this.
constexpr double kClosingGap = 0.1;
// End points of an offset line this near to its last point are one cluster.
constexpr double kEndCluster = 0.5;

double SeamLineDistance(Point2d a, Point2d b) { return (b - a).norm(); }

// The crossing of the infinite lines a-b and c-d, or keep when they are parallel:
// an offset line's own end point is the corner that stays nearest to the seam.
Point2d Crossing(Point2d a, Point2d b, Point2d c, Point2d d, Point2d keep)
{
    Point2d x = keep;
    if (GeomUtil::LineLineProjectedIntersect(a, b, c, d, x) == 0)
        return keep;
    return x;
}

// An axis of a polyline and the sense its chord runs along it.
struct Axis {
    bool y = false;
    double sense = 0.0;
    double Along(Point2d p) const { return y ? p.y : p.x; }
    bool Before(Point2d q, Point2d p) const
    {
        return (sense > 0.0 && Along(q) < Along(p)) || (sense < 0.0 && Along(q) > Along(p));
    }
    bool Beyond(Point2d q, Point2d p) const
    {
        return (sense > 0.0 && Along(q) > Along(p)) || (sense < 0.0 && Along(q) < Along(p));
    }
};

Axis DominantAxis(Point2d d)
{
    const bool y = std::fabs(d.y) > std::fabs(d.x);
    return {y, y ? d.y : d.x};
}

Axis XAxis(Point2d d) { return {false, d.x}; }

// Left to right whatever way the line runs: the bottom's corners are found along it.
constexpr Axis kRightward{false, 1.0};

Line OffsetLine(const Point2d* s, int n, double width, double endWidth) { return seamoffset::Line(s, n, width, endWidth); }

// p starts the line in place of its first point. The points from the second on that
// lie before p along the axis go with it, unless all of the first limit points do;
// answers how many went besides the first.
int StartLineAt(Line& c, Point2d p, const Axis& axis, int limit)
{
    int i = 1;
    while (i < limit && axis.Before(c[static_cast<size_t>(i)], p))
        ++i;
    const int gone = i > 1 && i < limit ? i - 1 : 0;
    c.erase(c.begin(), c.begin() + gone);
    c[0] = p;
    return gone;
}

// q ends the line: walking back from the last point over those beyond q along the
// axis, the first one that is not takes q and the points after it go. When the last
// point is not beyond q, or every point from the second on is, q takes the last place.
void EndLineAt(Line& c, Point2d q, const Axis& axis)
{
    const int last = static_cast<int>(c.size()) - 1;
    int m = last;
    while (m > 0 && axis.Beyond(c[static_cast<size_t>(m)], q))
        --m;
    if (m > 0 && m < last) {
        c[static_cast<size_t>(m)] = q;
        c.resize(static_cast<size_t>(m + 1));
    } else {
        c[static_cast<size_t>(last)] = q;
    }
}

// q takes the last place; then, walking back from the point before it over those
// beyond q along the line's main axis, the first one that is not (the second point at
// the latest) takes q as well and ends the line, or with keepNext the point after it.
void CloseLineAt(Line& c, Point2d q, bool keepNext)
{
    const int last = static_cast<int>(c.size()) - 1;
    c[static_cast<size_t>(last)] = q;
    const Axis axis = DominantAxis(c[static_cast<size_t>(last)] - c[0]);
    int m = last - 1;
    while (m > 1 && axis.Beyond(c[static_cast<size_t>(m)], q))
        --m;
    if (m > 0 && m < last) {
        const int end = keepNext ? m + 1 : m;
        c[static_cast<size_t>(end)] = q;
        c.resize(static_cast<size_t>(end + 1));
    }
}

// The index of the sharpest turn among the inner points; -1 below three points.
int SharpestCorner(const Point2d* c, int n)
{
    int best = -1;
    double sharpest = -1.0;
    for (int i = 1; i + 1 < n; ++i) {
        const Point2d u = c[i] - c[i - 1];
        const Point2d v = c[i + 1] - c[i];
        const double turn = std::fabs(std::atan2(u.perp_dot(v), u.x * v.x + u.y * v.y));
        if (turn > sharpest) {
            sharpest = turn;
            best = i;
        }
    }
    return best;
}

template <class Table> bool HasPoints(const Table& t, int slot) { return t.lines[slot] && t.counts[slot] >= 1; }

// A line to cross with: two points at least.
template <class Table> bool HasSegment(const Table& t, int slot) { return t.lines[slot] && t.counts[slot] >= 2; }

template <class Table> Point2d Last(const Table& t, int slot) { return t.lines[slot][t.counts[slot] - 1]; }

// The cut line's array becomes the seam line (no copy); the cut slot is left empty.
template <class Table> void CutBecomesSeam(Table& cuts, Table& seams, int slot)
{
    seams.Set(slot, cuts.lines[slot], cuts.counts[slot]);
    cuts.lines[slot] = nullptr;
    cuts.counts[slot] = 0;
}

template <class Table> void StoreLine(Table& t, int slot, const Line& c)
{
    int n = 0;
    Point2d* line = newarray::Copy(c, n);
    t.Set(slot, line, n);
}

// A slot with an allowance and a segment to lay it from gives its cut line over to its
// seam line (true); one without an allowance loses its seam line, one without a
// segment is left as it is.
template <class Table> bool TakeSeam(Table& cuts, Table& seams, int slot, bool noAllowance)
{
    if (noAllowance) {
        seams.Set(slot, nullptr, 0);
        return false;
    }
    if (!HasSegment(cuts, slot))
        return false;
    CutBecomesSeam(cuts, seams, slot);
    return true;
}

// A new corner joins a neighbour's cut line at its end, else at its front.
template <class Table> void Carry(Table& t, int slot, Point2d corner, bool atEnd)
{
    if (atEnd)
        Panel2d::pushPointBack(&t.lines[slot], t.counts[slot], corner);
    else
        Panel2d::pushPointFront(&t.lines[slot], t.counts[slot], corner);
}

} // namespace

bool RadialPanel2d::FindNeighbouringCutAndIndex(Point2d point, int skip, int& edge, bool& atEnd)
{
    for (int i = 0; i < kSlots; ++i) {
        if (i == skip || !HasPoints(cuts, i))
            continue;
        if (SeamLineDistance(cuts.lines[i][0], point) < kCornerTol) {
            edge = i;
            atEnd = false;
            return true;
        }
        if (SeamLineDistance(Last(cuts, i), point) < kCornerTol) {
            edge = i;
            atEnd = true;
            return true;
        }
    }
    return false;
}

void RadialPanel2d::trim_seam_end(Point2d* points, int& count, Point2d p)
{
    const int n = count;
    if (points == nullptr || n < 2)
        return;
    const Axis axis = DominantAxis(points[n - 1] - points[0]);
    int i = n - 1;
    while (i > 0 && axis.Beyond(points[i], p))
        --i;
    if (i > 0) {
        points[i] = p;
        count = i + 1;
    } else if (!axis.y) {
        count = 2;
        points[1] = p;
    } else {
        points[n - 1] = p;
    }
}

void RadialPanel2d::trim_seam_start(Point2d* points, int& count, Point2d p)
{
    const int n = count;
    if (points == nullptr || n < 1)
        return;
    const Axis axis = DominantAxis(points[n - 1] - points[0]);
    int i = 1;
    while (i < n && axis.Before(points[i], p))
        ++i;
    if (i > 1 && i < n && n > 2) {
        std::copy(points + i, points + n, points + 1);
        count = n - i + 1;
    }
    points[0] = p;
}

namespace {

// The seam's end width: the radial seam's second width when it is set apart, with the
// start's sign so that the allowance stays on one side of its seam.
double RadialEndWidth(PanelEnums::EnumSeamWidthAssignment type, const CPanelSeamData& seams, double width)
{
    if (type != PanelEnums::SEAM_WIDTH_RADIAL || seams.radialSeamEnd <= 0 || seams.radialSeamEnd == seams.radialSeam)
        return width;
    return width < 0.0 ? -seams.radialSeamEnd : seams.radialSeamEnd;
}

} // namespace

std::vector<Point2d> RadialPanel2d::AllowanceCutLine(int slot, double width, const CPanelSeamTaper* taper, bool flip,
                                                     double offset)
{
    Line c;
    if (taper != nullptr && taper->HasTaper()) {
        ProjectTaperedSeam(cuts.lines, cuts.counts, seams.lines, seams.counts, slot, static_cast<int>(width), *taper,
                           flip);
        if (HasSegment(cuts, slot))
            c.assign(cuts.lines[slot], cuts.lines[slot] + cuts.counts[slot]);
        cuts.Set(slot, nullptr, 0);
    }
    if (c.size() < 2)
        c = OffsetLine(seams.lines[slot], seams.counts[slot], offset, offset);
    return c;
}

void RadialPanel2d::build_bottom()
{
    const double w = GetSeamWidthBottom();
    if (!TakeSeam(cuts, seams, BOTTOM, (!foot && seamOnTop && !englishSeam && !seamBothSides) || w <= 0.0))
        return;
    const Point2d* seam = seams.lines[BOTTOM];
    Line c = AllowanceCutLine(BOTTOM, w, nBottomExtra == 0 ? &seamData.bottomTaper : nullptr, true, w);

    int start = TOP;
    if (nLuffExtra != 0 && cuts.counts[EXTRA2] != 0)
        start = EXTRA2;
    else if (HasPoints(cuts, LEFT))
        start = LEFT;
    Point2d P = c[0];
    if (HasSegment(cuts, start))
        P = Crossing(cuts.lines[start][0], cuts.lines[start][1], c[0], c[1], c[0]);
    StartLineAt(c, P, kRightward, static_cast<int>(c.size()));

    int end = TOP;
    int k = cuts.counts[TOP] - 1;
    if (cuts.lines[EXTRA] && nBottomExtra > 0) {
        end = EXTRA;
        k = 1;
    } else if (nLeechExtra != 0 && cuts.counts[EXTRA2] != 0) {
        end = EXTRA2;
        k = 1;
    } else if (cuts.lines[EXTRA2] && rightEdgeReassigned) {
        end = EXTRA2;
        k = 1;
    } else if (HasPoints(cuts, RIGHT)) {
        end = RIGHT;
        k = 1;
    }
    const int cn = static_cast<int>(c.size());
    Point2d Q = c[static_cast<size_t>(cn - 1)];
    const bool endMeets = cn >= 2 && HasSegment(cuts, end) && k >= 1 && k < cuts.counts[end];
    if (endMeets) {
        Q = Crossing(cuts.lines[end][k - 1], cuts.lines[end][k], c[static_cast<size_t>(cn - 2)],
                     c[static_cast<size_t>(cn - 1)], Q);
        EndLineAt(c, Q, kRightward);
    }

    // A bottom too short for its allowance: its neighbours meet where its corners cross.
    Point2d startCorner = c.front();
    Point2d endCorner = Q;
    bool collapsed = false;
    Point2d X;
    if (c.size() == 2 && seams.counts[BOTTOM] == 2 &&
        GeomUtil::LineLineIntersect(seam[0], c[0], seam[1], c[1], X) == 1) {
        startCorner = endCorner = X;
        collapsed = true;
    }
    if (collapsed)
        cuts.Set(BOTTOM, nullptr, 0);
    else
        StoreLine(cuts, BOTTOM, c);

    if (HasPoints(cuts, start))
        Carry(cuts, start, startCorner, false);
    if (endMeets)
        Carry(cuts, end, endCorner, end == TOP);
}

void RadialPanel2d::build_top()
{
    const double w = GetSeamWidthTop();
    if (!TakeSeam(cuts, seams, TOP, w == 0.0))
        return;
    const Point2d* seam = seams.lines[TOP];
    const int n = seams.counts[TOP];
    Line c = AllowanceCutLine(TOP, w, &seamData.topTaper, false, -w);

    int e = 0;
    bool atEnd = false;
    if (FindNeighbouringCutAndIndex(seam[0], TOP, e, atEnd) && HasSegment(cuts, e)) {
        const int k = atEnd ? cuts.counts[e] - 1 : 1;
        const Point2d P = Crossing(cuts.lines[e][k - 1], cuts.lines[e][k], c[0], c[1], c[0]);
        StartLineAt(c, P, XAxis(c.back() - c.front()), static_cast<int>(c.size()));
        Carry(cuts, e, P, atEnd);
    }
    if (FindNeighbouringCutAndIndex(seam[n - 1], TOP, e, atEnd) && HasSegment(cuts, e) && c.size() >= 2) {
        const int k = atEnd ? cuts.counts[e] - 1 : 1;
        const size_t cn = c.size();
        const Point2d Q = Crossing(cuts.lines[e][k - 1], cuts.lines[e][k], c[cn - 2], c[cn - 1], c[cn - 1]);
        EndLineAt(c, Q, DominantAxis(c.back() - c.front()));
        Carry(cuts, e, Q, atEnd);
    }
    StoreLine(cuts, TOP, c);

    if (HasPoints(cuts, BOTTOM) && (cuts.lines[LEFT] == nullptr || cuts.counts[LEFT] == 0) &&
        SeamLineDistance(cuts.lines[BOTTOM][0], c[0]) > kClosingGap)
        StoreLine(cuts, LEFT, Line{cuts.lines[BOTTOM][0], c[0]});
}

bool RadialPanel2d::BuildAtThroat(int slot, int before, int first, double w9, double w8)
{
    int t = -1;
    if (!HasPoints(seams, LEFT) || !englishSeam) {
        if (first < 0)
            return true;
        double nearest = std::numeric_limits<double>::infinity();
        for (int i = first; i < static_cast<int>(edge1.size()); ++i) {
            const double d = Point3d(edge1[static_cast<size_t>(i)] - throatPoint).norm();
            if (d < nearest) {
                nearest = d;
                t = i - first;
            }
        }
        // The builder of the edge before has put its corner in front of this line.
        if (HasPoints(seams, before))
            ++t;
    } else {
        if (cuts.lines[slot] == nullptr || cuts.counts[slot] < 3)
            return true;
        t = SharpestCorner(cuts.lines[slot], cuts.counts[slot]);
    }
    if (t < 1 || t >= cuts.counts[slot])
        return true;
    // An English seam's line already in the slot is replaced by the throat's and is ours to free.
    Point2d* oldSeam = seams.lines[slot];
    if (!BuildLeftThroat(cuts.lines, cuts.counts, seams.lines, seams.counts, t, slot, before, RIGHT,
                         static_cast<int>(w9), static_cast<int>(w8), false))
        return false;
    if (oldSeam != nullptr && oldSeam != seams.lines[slot])
        delete[] oldSeam;
    return true;
}

void RadialPanel2d::build_left()
{
    const double w9 = GetSeamWidthFromType(PanelEnums::EXCESS_GAFF);
    const double w8 = GetSeamWidthFromType(PanelEnums::EXCESS_LUFF);
    double w = 0.0;
    if (gaffLocation == GAFF_SPANS_THROAT && edgeSpanningThroat == LEFT) {
        // The left line is the left run's from its first point.
        if ((w9 <= 0.0 && w8 <= 0.0) || !HasPoints(cuts, LEFT) || BuildAtThroat(LEFT, BOTTOM, 0, w9, w8))
            return;
        w = std::max(w9, w8);
    } else {
        w = GetSeamWidthLeft();
    }
    if (w == 0.0 || !HasSegment(cuts, LEFT))
        return;

    // Slots held for the corners the bottom's and the top's allowances need.
    const int lead = HasPoints(seams, BOTTOM) && !foot ? 1 : 0;
    const int trail = HasPoints(seams, TOP) ? 1 : 0;
    CutBecomesSeam(cuts, seams, LEFT);
    const Point2d* seam = seams.lines[LEFT];
    const int n = seams.counts[LEFT];
    const double start = -w;
    const Line offset = OffsetLine(seam, n, start, RadialEndWidth(GetSeamWidthLeftType(), seamData, start));
    Line c(static_cast<size_t>(lead), Point2d(0.0, 0.0));
    c.insert(c.end(), offset.begin(), offset.end());
    int lastOffset = lead + n - 1;

    int s = RIGHT;
    if (HasPoints(cuts, BOTTOM) && nLuffExtra == 0)
        s = BOTTOM;
    else if (nLeechExtra != 0 || nLuffExtra != 0)
        s = EXTRA2;
    bool startDone = false;
    if (s == RIGHT && !((leech && !foot) || rightEdgeIsZoneBiSplit)) {
        // A gore closing at its foot: a bottom straight across to the right edge.
        if (HasPoints(cuts, RIGHT))
            StoreLine(cuts, BOTTOM, Line{c[static_cast<size_t>(lead)], cuts.lines[RIGHT][0]});
        startDone = true;
    }
    if (!startDone && HasSegment(cuts, s)) {
        const Point2d first = c[static_cast<size_t>(lead)];
        const Point2d P = Crossing(first, c[static_cast<size_t>(lead + 1)], cuts.lines[s][0], cuts.lines[s][1], first);
        lastOffset -= StartLineAt(c, P, DominantAxis(c[static_cast<size_t>(lastOffset)] - first), lastOffset + 1);
        Carry(cuts, s, P, s == EXTRA2 && nLuffExtra != 0);
    } else if (lead) {
        // No corner came to fill the slot held for it.
        c.erase(c.begin());
        --lastOffset;
    }
    if (trail)
        c.emplace_back(0.0, 0.0);

    int e = RIGHT;
    int k = cuts.counts[RIGHT] - 2;
    if (nLeftExtra > 0 && HasPoints(cuts, EXTRA)) {
        e = EXTRA;
        k = 0;
    } else if (HasPoints(cuts, TOP)) {
        e = TOP;
        k = 0;
    } else if (nRightExtra > 0 && HasPoints(cuts, EXTRA)) {
        e = EXTRA;
        k = cuts.counts[EXTRA] - 2;
    }
    if (lastOffset >= 1 && HasSegment(cuts, e) && k >= 0 && k + 1 < cuts.counts[e]) {
        const Point2d Q = Crossing(c[static_cast<size_t>(lastOffset - 1)], c[static_cast<size_t>(lastOffset)],
                                   cuts.lines[e][k], cuts.lines[e][k + 1], c[static_cast<size_t>(lastOffset)]);
        CloseLineAt(c, Q, false);
        Carry(cuts, e, Q, e == RIGHT || (e == EXTRA && nLeftExtra == 0));
    } else if (trail) {
        c.pop_back();
    }
    StoreLine(cuts, LEFT, c);
}

void RadialPanel2d::build_right()
{
    const double w = GetSeamWidthRight();
    if (!TakeSeam(cuts, seams, RIGHT, w == 0.0))
        return;
    const Point2d* seam = seams.lines[RIGHT];
    const int n = seams.counts[RIGHT];
    Line c = OffsetLine(seam, n, w, RadialEndWidth(GetSeamWidthRightType(), seamData, w));
    // The top's seam takes one more corner point behind the offset points; the end
    // trim always settles it.
    const int reserved = HasPoints(seams, TOP) ? 1 : 0;
    if (reserved)
        c.emplace_back(0.0, 0.0);

    int s = LEFT;
    int k = 1;
    bool append = false;
    bool startDone = false;
    if (nBottomExtra > 0 && HasPoints(cuts, EXTRA)) {
        s = EXTRA;
        k = cuts.counts[EXTRA] - 1;
        append = true;
    } else if (HasPoints(cuts, EXTRA2) && SeamLineDistance(Last(cuts, EXTRA2), seam[0]) < kCornerTol) {
        s = EXTRA2;
        k = cuts.counts[EXTRA2] - 1;
        append = true;
    } else if (HasPoints(cuts, BOTTOM) && (nLeechExtra == 0 || cuts.counts[EXTRA2] == 0)) {
        s = BOTTOM;
        k = cuts.counts[BOTTOM] - 1;
        append = true;
    } else if ((nLuffExtra != 0 || nLeechExtra != 0) && HasPoints(cuts, EXTRA2)) {
        s = EXTRA2;
    } else if (!rightEdgeIsZoneBiSplit && !((leech || luff) && !foot)) {
        // A gore closing at its foot: a bottom straight across from the left edge.
        if (HasPoints(cuts, LEFT))
            StoreLine(cuts, BOTTOM, Line{cuts.lines[LEFT][0], c[0]});
        startDone = true;
    }
    if (!startDone && HasSegment(cuts, s) && k >= 1 && k < cuts.counts[s]) {
        const Point2d P = Crossing(c[0], c[1], cuts.lines[s][k], cuts.lines[s][k - 1], c[0]);
        StartLineAt(c, P, DominantAxis(c[static_cast<size_t>(n - 1)] - c[0]), n);
        Carry(cuts, s, P, append);
    }

    int e = LEFT;
    if (nRightExtra > 0 && HasPoints(cuts, EXTRA)) {
        e = HasPoints(cuts, TOP) && SeamLineDistance(Last(cuts, TOP), seam[n - 1]) < kCornerTol ? TOP : EXTRA;
        k = e == TOP ? cuts.counts[TOP] - 1 : 1;
    } else {
        if (HasPoints(cuts, TOP))
            e = TOP;
        else if (HasPoints(cuts, EXTRA))
            e = EXTRA;
        k = cuts.counts[e] - 1;
    }
    const int M = static_cast<int>(c.size()) - 1 - reserved;
    if (M >= 1 && HasSegment(cuts, e) && k >= 1 && k < cuts.counts[e]) {
        int back = 1;
        while (back < M && SeamLineDistance(c[static_cast<size_t>(M - back)], c[static_cast<size_t>(M)]) < kEndCluster)
            ++back;
        const Point2d Q = Crossing(c[static_cast<size_t>(M - back)], c[static_cast<size_t>(M)], cuts.lines[e][k],
                                   cuts.lines[e][k - 1], c[static_cast<size_t>(M)]);
        const Point2d d = c[static_cast<size_t>(M - 1)] - c[static_cast<size_t>(M)];
        int m = M;
        if (std::fabs(d.y) > std::fabs(d.x)) {
            while (m > 0 && c[static_cast<size_t>(m)].y > Q.y)
                --m;
        } else if (std::fabs(d.x) > std::fabs(d.y)) {
            while (m > 0 && ((d.x < 0.0 && c[static_cast<size_t>(m)].x > Q.x) ||
                             (d.x > 0.0 && c[static_cast<size_t>(m)].x < Q.x)))
                --m;
        }
        if (m > 0) {
            c[static_cast<size_t>(m)] = Q;
            c.resize(static_cast<size_t>(m + 1));
        } else {
            c.resize(2);
            c[1] = Q;
        }
        const Point2d seamEnd = seam[n - 1];
        const bool frontIsNearer = SeamLineDistance(Last(cuts, e), seamEnd) > SeamLineDistance(cuts.lines[e][0], seamEnd);
        Carry(cuts, e, c.back(), !frontIsNearer);
    } else if (reserved) {
        c.pop_back();
    }
    StoreLine(cuts, RIGHT, c);
}

void RadialPanel2d::build_extra()
{
    const double w9 = GetSeamWidthFromType(PanelEnums::EXCESS_GAFF);
    const double w8 = GetSeamWidthFromType(PanelEnums::EXCESS_LUFF);
    double w = 0.0;
    if (gaffLocation == GAFF_HEAD_BAND) {
        // The head band closes at the gaff: the top moves up the right edge by the
        // gaff excess and the extra edge is carried out to it.
        if (w9 <= 0.0 || !HasSegment(cuts, RIGHT) || !HasSegment(cuts, TOP) || !HasSegment(cuts, LEFT) ||
            !HasSegment(cuts, EXTRA))
            return;
        const Point2d step = Last(cuts, RIGHT) - cuts.lines[RIGHT][cuts.counts[RIGHT] - 2];
        const double len = step.norm();
        if (!(len > 0.0))
            return;
        const Point2d v(step.x / len * w9, step.y / len * w9);
        Line top(cuts.lines[TOP], cuts.lines[TOP] + cuts.counts[TOP]);
        for (Point2d& p : top)
            p = p + v;
        CutBecomesSeam(cuts, seams, TOP);
        StoreLine(cuts, TOP, top);
        pushPointBack(&cuts.lines[RIGHT], cuts.counts[RIGHT], top.back());
        const Point2d left1 = Last(cuts, LEFT);
        const Point2d left0 = cuts.lines[LEFT][cuts.counts[LEFT] - 2];
        int m = 0;
        Point2d* extra =
            ExtendCutPoints(cuts.lines[EXTRA], cuts.counts[EXTRA], left1, left0, top[0], top[1], w9, m, false);
        if (extra == nullptr || m < 1) {
            delete[] extra;
            return;
        }
        CutBecomesSeam(cuts, seams, EXTRA);
        cuts.Set(EXTRA, extra, m);
        pushPointBack(&cuts.lines[LEFT], cuts.counts[LEFT], extra[0]);
        pushPointFront(&cuts.lines[TOP], cuts.counts[TOP], extra[m - 1]);
        return;
    }
    if (gaffLocation == GAFF_SPANS_THROAT && edgeSpanningThroat == EXTRA) {
        // The second left part ends the left run (a part of one point has no throat).
        const int first = nLeftExtra < 2 ? -1 : static_cast<int>(edge1.size()) - (nLeftExtra + 1);
        if ((w9 <= 0.0 && w8 <= 0.0) || BuildAtThroat(EXTRA, LEFT, first, w9, w8))
            return;
        w = std::max(w9, w8);
    } else {
        w = GetSeamWidthExtra();
    }
    if (w == 0.0 || !HasSegment(cuts, EXTRA))
        return;

    const bool leftExtra = nLeftExtra > 0;
    const bool rightExtra = !leftExtra && nRightExtra > 0;
    const bool bottomExtra = !leftExtra && !rightExtra && nBottomExtra > 0;
    const int along = leftExtra ? LEFT : rightExtra ? RIGHT : BOTTOM;
    if ((!leftExtra && !rightExtra && !bottomExtra) || !HasSegment(cuts, along))
        return;
    CutBecomesSeam(cuts, seams, EXTRA);
    Line c = AllowanceCutLine(EXTRA, w, bottomExtra ? &seamData.bottomTaper : nullptr, true, leftExtra ? -w : w);

    // Start corner: the extra edge continues the side it lies along.
    const Point2d a0 = cuts.lines[along][cuts.counts[along] - 2];
    const Point2d a1 = Last(cuts, along);
    const Point2d P = Crossing(a0, a1, c[1], c[0], c[0]);
    StartLineAt(c, P, DominantAxis(c.back() - c.front()), static_cast<int>(c.size()));
    Carry(cuts, along, P, true);

    // End corner.
    int e = -1;
    Point2d e0;
    Point2d e1;
    bool prepend = false;
    if (leftExtra) {
        if (HasSegment(cuts, TOP)) {
            e = TOP;
            e0 = cuts.lines[TOP][0];
            e1 = cuts.lines[TOP][1];
            prepend = true;
        } else if (HasSegment(cuts, RIGHT)) {
            e = RIGHT;
        }
    } else if (rightExtra) {
        e = HasSegment(cuts, TOP) ? TOP : HasSegment(cuts, LEFT) ? LEFT : -1;
    } else if (HasSegment(cuts, RIGHT)) {
        e = RIGHT;
        e0 = cuts.lines[RIGHT][0];
        e1 = cuts.lines[RIGHT][1];
        prepend = true;
    } else if (HasSegment(cuts, TOP)) {
        e = TOP;
    }
    const size_t cn = c.size();
    if (e >= 0 && cn >= 2) {
        if (!prepend) {
            e0 = cuts.lines[e][cuts.counts[e] - 2];
            e1 = Last(cuts, e);
        }
        const Point2d Q = Crossing(e0, e1, c[cn - 1], c[cn - 2], c[cn - 1]);
        CloseLineAt(c, Q, !leftExtra);
        Carry(cuts, e, Q, !prepend);
    }
    StoreLine(cuts, EXTRA, c);
}

void RadialPanel2d::build_extra2()
{
    const double w11 = GetSeamWidthFromType(PanelEnums::EXCESS_LEECH);
    const double w8 = GetSeamWidthFromType(PanelEnums::EXCESS_LUFF);
    const bool leechExtension = w11 > 0.0 && (nLeechExtra > 0 || rightEdgeReassigned);
    const bool luffExtension = !leechExtension && nLuffExtra != 0 && w8 > 0.0;
    const int side = leechExtension ? RIGHT : LEFT;
    if ((!leechExtension && !luffExtension) || !HasSegment(cuts, EXTRA2) || !HasSegment(cuts, side))
        return;
    CutBecomesSeam(cuts, seams, EXTRA2);
    const double w = leechExtension ? w11 : -w8;
    Line c = OffsetLine(seams.lines[EXTRA2], seams.counts[EXTRA2], w, w);
    int cn = static_cast<int>(c.size());

    const Point2d Q = Crossing(cuts.lines[side][0], cuts.lines[side][1], c[static_cast<size_t>(cn - 2)],
                               c[static_cast<size_t>(cn - 1)], c[static_cast<size_t>(cn - 1)]);
    trim_seam_end(c.data(), cn, Q);
    c.resize(static_cast<size_t>(cn));
    trim_seam_start(cuts.lines[side], cuts.counts[side], Q);

    // The other corner: the bottom's end for a leech extension (the left edge's
    // start without a bottom), the bottom's start for a luff extension (the right's).
    int other = HasSegment(cuts, BOTTOM) ? BOTTOM : leechExtension ? LEFT : RIGHT;
    if (!HasSegment(cuts, other) || cn < 2) {
        StoreLine(cuts, EXTRA2, c);
        return;
    }
    const bool otherAtEnd = leechExtension && other == BOTTOM;
    const Point2d b0 = otherAtEnd ? Last(cuts, other) : cuts.lines[other][0];
    const Point2d b1 = otherAtEnd ? cuts.lines[other][cuts.counts[other] - 2] : cuts.lines[other][1];
    const Point2d P = Crossing(b0, b1, c[0], c[1], c[0]);
    trim_seam_start(c.data(), cn, P);
    c.resize(static_cast<size_t>(cn));
    if (otherAtEnd)
        trim_seam_end(cuts.lines[other], cuts.counts[other], P);
    else
        trim_seam_start(cuts.lines[other], cuts.counts[other], P);
    StoreLine(cuts, EXTRA2, c);
}

// ---- Sewing marks.

void RadialPanel2d::AddSewingMarkDetail()
{
    // The marks sit where the panels are sewn, so the line before the seams moved it
    // wins, then the seam line, then the cut line.
    auto line = [this](int edge, int& n) {
        if (preSeamCuts.lines[edge] != nullptr && preSeamCuts.counts[edge] != 0) {
            n = preSeamCuts.counts[edge];
            return preSeamCuts.lines[edge];
        }
        if (seams.lines[edge] != nullptr && seams.counts[edge] > 0) {
            n = seams.counts[edge];
            return seams.lines[edge];
        }
        n = cuts.counts[edge];
        return cuts.lines[edge];
    };
    auto hasSeam = [this](int edge) { return seams.lines[edge] != nullptr; };
    int n = 0;
    if (!fanCutRadial) {
        if (!leech) {
            Point2d* right = line(RIGHT, n);
            if (right != nullptr && n > 0)
                Panel2d::AddSewingMarkDetail(right, n, (spinFlip && !flipPanel) != hasSeam(RIGHT));
        }
        if (!luff) {
            Point2d* left = line(LEFT, n);
            if (left != nullptr && n > 0)
                Panel2d::AddSewingMarkDetail(left, n, (spinFlip ? flipPanel : true) != hasSeam(LEFT));
        }
        return;
    }
    if (!head) {
        Point2d* top = line(TOP, n);
        Panel2d::AddSewingMarkDetail(top, n, !spinFlip != hasSeam(TOP));
    }
    if (subPanelNum > 0 && !foot) {
        const int edge = nBottomExtra >= 1 ? EXTRA : BOTTOM;
        Point2d* bottom = line(edge, n);
        Panel2d::AddSewingMarkDetail(bottom, n, spinFlip != hasSeam(BOTTOM));
    }
}
