// Dividing a developed cross panel along its zone's own seams (vertical, forward and
// aft radial, fan cuts) into sub-panels, each with its edges cut from the panel's four
// cut lines and the seam lines across it, its flags and its own seams.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "cutting/zones/CSailCut.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/detail/PanelEdgeIndex.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "platform/MessageSink.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

using SplitLine = std::vector<Point2d>;

constexpr const char* kOneEndCaption = "Vertical panel only has one edge intersection";

// A seam that gives no second end: the word stands in the body, the sentence in the
// title bar.
Point2d* OneEndOnly(int& n)
{
    MessageBoxA(nullptr, "Error", kOneEndCaption, MB_OK);
    n = 0;
    return nullptr;
}

// Takes over the array that GeomUtil returned: the unique_ptr frees it once the points are in the
// vector, even if filling the vector throws. The caller must not use or delete the pointer
// afterwards.
SplitLine SplitTake(Point2d* owned, int n)
{
    std::unique_ptr<Point2d[]> hold(owned);
    const std::span<Point2d> view = newarray::View(owned, n);
    return SplitLine(view.begin(), view.end());
}

// The polyline between arc lengths s0 and s1.
SplitLine Part(Point2d* line, int n, double s0, double s1)
{
    // A missing or empty line gives an empty result, so SetEdge then passes a count of 0 instead
    // of GeomUtil being asked to walk nothing.
    if (line == nullptr || n <= 0)
        return {};
    int m = 0;
    Point2d* part = GeomUtil::GetPointsFromPolyLine(line, n, s0, s1, m);
    return SplitTake(part, m);
}

// The polyline from its start to arc length s.
SplitLine Lead(Point2d* line, int n, double s)
{
    if (line == nullptr || n <= 0)
        return {};
    int m = 0;
    Point2d* part = GeomUtil::GetPointsFromPolyLine(line, n, s, m);
    return SplitTake(part, m);
}

// A line of fewer than two points has length 0, so a fraction of it is 0 as well.
double SplitLength(Point2d* line, int n) { return line != nullptr && n > 1 ? GeomUtil::SumLength(line, n) : 0.0; }

// The vector ends with this call, so set_edge has to keep its own copy of the points and not the
// pointer.
void SetEdge(CrossPanel2d::vertical_panel* s, int e, SplitLine line)
{
    s->set_edge(e, line.data(), static_cast<int>(line.size()));
}

// For lines somebody else owns, such as the panel's own cut lines or a SideLine's points.
// Ownership does not pass to the sub-panel here, and the same array may serve two neighbouring
// sub-panels.
void SetEdge(CrossPanel2d::vertical_panel* s, int e, Point2d* line, int n) { s->set_edge(e, line, n); }

// The curved seam shapes are built in 3D: a panel point (x, y) goes as (x, 0, y) in
// whole model units and comes back as (x, z).
Point3i To3d(Point2d p) { return Point3i(Point3d(p.x, 0.0, p.y)); }

// Frees the 3D shape and returns a new array that the caller must release with delete[], or null
// when there is no shape. With reversed set the order is turned round: for n = 3, out[0] comes
// from shape[2] and out[2] from shape[0].
Point2d* Back(Point3i* shape, int n, bool reversed)
{
    std::unique_ptr<Point3i[]> hold(shape);
    if (shape == nullptr || n <= 0)
        return nullptr;
    Point2d* out = new Point2d[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i) {
        const Point3i& q = shape[reversed ? n - 1 - i : i];
        // The panel's y was stored as z by To3d, so it has to be read back from z; the middle
        // coordinate is 0 at the two ends passed in.
        out[i] = Point2d(q.x, q.z);
    }
    return out;
}

Point2d* DepthCurve(const CSailCut* cut, Point2d a, Point2d b, int& n, bool flip)
{
    // n is cleared before the call, so a stale count from the caller cannot be mistaken for the
    // size of the shape.
    n = 0;
    Point3i* shape = GeomUtil::GetCurvedCutShape(To3d(a), To3d(b), cut->GetPosition(), cut->GetDepth(), n, flip);
    return Back(shape, n, false);
}

// Here flip goes to the shape builder, while reversed only changes the order in which the finished
// points are stored. The two are independent, and the fan cuts use both.
Point2d* CustomCurve(const CSailCut* cut, Point2d a, Point2d b, int& n, bool flip, bool reversed = false)
{
    n = 0;
    Point3i* shape = GeomUtil::GetCurvedCutShape(To3d(a), To3d(b), cut->GetCustomCurve(), n, flip);
    return Back(shape, n, reversed);
}

// Returns an owned array like the curve functions above, so callers can free a seam's points in
// the same way whatever its kind. The points are stored in the order a, b.
Point2d* SplitStraight(Point2d a, Point2d b, int& n)
{
    const Point2d ends[2] = {a, b};
    return newarray::Copy(ends, n);
}

// A seam's four positions as fractions of the panel's edges; 0 where it does not end.
struct SeamFractions {
    // The cut holds percentages, so a position of 25 becomes 0.25. Because 0 means "does not end
    // on this edge", a seam cannot be placed at the very start of an edge through these values.
    double t, l, b, r;
    explicit SeamFractions(const CSailCut& cut)
        : t(cut.GetTop() / 100.0), l(cut.GetLeft() / 100.0), b(cut.GetBottom() / 100.0), r(cut.GetRight() / 100.0)
    {
    }
    // Neither on the top nor on the left, and not on both the bottom and the right.
    bool OneEndOnly() const { return t == 0.0 && l == 0.0 && (b == 0.0 || r == 0.0); }
};

// The panel's four cut lines with the lengths measured when its seams were built.
struct EdgeLines {
    // These are borrowed from the panel and indexed by paneledgeindex; the struct frees nothing
    // and must not outlive the panel's arrays.
    Point2d* const* points;
    const int* counts;
    const double* lengths;

    Point2d At(int edge, double f) const
    {
        // The fraction is turned into an arc length: 0.25 on a line of length 2000 gives the point
        // 500 along it.
        return GeomUtil::PointOnPolyLine(points[edge], counts[edge], f * lengths[edge]);
    }
    // The end a seam reaches after its first: the left edge after the top, then the
    // bottom, then the right; a seam on neither top nor left ends on the given edge.
    Point2d SecondEnd(const SeamFractions& f, int lastEdge) const
    {
        // The order of these tests is the rule: with t = 0.4 and l = 0.3 the top was the first
        // end, so the left is the second, and any bottom or right value is ignored.
        if (f.t != 0.0 && f.l != 0.0)
            return At(paneledgeindex::kLeft, f.l);
        if (f.t != 0.0 || f.l != 0.0)
            return f.b != 0.0 ? At(paneledgeindex::kBottom, f.b) : At(paneledgeindex::kRight, f.r);
        // After the OneEndOnly test, a seam with neither top nor left has both bottom and right
        // set. The caller took one of them as its first end and names the other as lastEdge, so
        // the two ends differ.
        return lastEdge == paneledgeindex::kBottom ? At(paneledgeindex::kBottom, f.b) : At(paneledgeindex::kRight, f.r);
    }
};

// The fractions of a side's seam as the builders take them: top, left, bottom, right.
std::array<double, 4> Fractions(Point2d topLeft, Point2d bottomRight)
{
    // The order here must match the structured bindings in the builders: x of the first point is
    // the top, y the left, x of the second the bottom, y the right.
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The sail edges a sub-panel lies on: the luff (leech) where its side is the panel's
// own luff-side (leech-side) line, foot and head with the panel.
void EdgeFlags(CrossPanel2d::vertical_panel* s, bool luff, bool leech, bool foot, bool head)
{
    // Luff and leech are only raised, not cleared, because a builder may already have set them for
    // an extra edge lying on the panel's left or right line. Foot and head are simply overwritten.
    if (luff)
        s->luff = true;
    if (leech)
        s->leech = true;
    s->foot = foot;
    s->head = head;
}

// A seam's four positions as fractions: (top, left) and (bottom, right).
Point2d TopLeft(const CSailCut* cut) { return cut->GetTopLeft() / 100.0; }
// The bottom fraction lands in x and the right one in y, as Fractions and build_new_fancut_panel
// expect.
Point2d BottomRight(const CSailCut* cut) { return cut->GetBottomRight() / 100.0; }

} // namespace

// ---- Seam points across the panel.

Point2d* CrossPanel2d::get_vertical_cut_points(CSailCut* cut, int& n)
{
    // The returned points belong to the caller, who frees them with delete[]. Null with n = 0
    // means the seam could not be laid, and the division loops then build no sub-panel against it.
    n = 0;
    if (cut == nullptr)
        return nullptr;
    const SeamFractions f(*cut);
    if (f.OneEndOnly())
        return OneEndOnly(n);
    const EdgeLines edges{cutPoints, cutCount, cutLength};
    // The first end is looked for on the top, then the left, then the right. A seam with only b =
    // 0.5 and r = 0.2 starts on the right line at 0.2, and SecondEnd gives the bottom at 0.5.
    const Point2d p1 = f.t != 0.0 ? edges.At(paneledgeindex::kTop, f.t) : (f.l != 0.0 ? edges.At(paneledgeindex::kLeft, f.l) : edges.At(paneledgeindex::kRight, f.r));
    const Point2d p2 = edges.SecondEnd(f, paneledgeindex::kBottom);
    // Custom and straight seams run from the second end to the first, but the depth curve is asked
    // for from the first to the second. The flip depends on which end lies further along x, so it
    // changes with the way the seam leans.
    if (cut->IsUserCustomCurved())
        return CustomCurve(cut, p2, p1, n, p1.x > p2.x);
    if (cut->IsUserCurved())
        return DepthCurve(cut, p1, p2, n, p1.x > p2.x);
    return SplitStraight(p2, p1, n);
}

Point2d* CrossPanel2d::get_radial_cut_points(CSailCut* cut, int& n)
{
    n = 0;
    if (cut == nullptr)
        return nullptr;
    const SeamFractions f(*cut);
    if (f.OneEndOnly())
        return OneEndOnly(n);
    const EdgeLines edges{cutPoints, cutCount, cutLength};
    // The last choice is the bottom here, where the vertical seams take the right, so SecondEnd is
    // given kRight to match. With only b = 0.5 and r = 0.2 the seam therefore ends on the bottom
    // for a and on the right for e.
    const Point2d a = f.t != 0.0 ? edges.At(paneledgeindex::kTop, f.t) : (f.l != 0.0 ? edges.At(paneledgeindex::kLeft, f.l) : edges.At(paneledgeindex::kBottom, f.b));
    const Point2d e = edges.SecondEnd(f, paneledgeindex::kRight);
    // All three kinds are laid from e to a with no flip, whichever way the seam leans.
    if (cut->IsUserCustomCurved())
        return CustomCurve(cut, e, a, n, false);
    if (cut->IsUserCurved())
        return DepthCurve(cut, e, a, n, false);
    return SplitStraight(e, a, n);
}

// Unlike the vertical and forward radial seams, one position is enough here, since a bottom corner
// can stand in for the second end. Only a seam with all four positions at 0 is refused.
Point2d* CrossPanel2d::get_biradial_cut_points(CSailCut* cut, int& n)
{
    n = 0;
    if (cut == nullptr)
        return nullptr;
    const SeamFractions f(*cut);
    const double t = f.t, l = f.l, b = f.b, r = f.r;
    if (t == 0.0 && l == 0.0 && b == 0.0 && r == 0.0)
        return OneEndOnly(n);
    const EdgeLines edges{cutPoints, cutCount, cutLength};
    const auto at = [&edges](int edge, double fraction) { return edges.At(edge, fraction); };
    // Aft radials may end in the bottom corner the division starts from.
    Point2d corner(0.0, 0.0);
    // The corner is the first point of the bottom line for aft radials and the last point
    // otherwise, so radialsAft must be set before seams are asked for. Without a bottom line the
    // corner stays at (0, 0).
    if (cutPoints[paneledgeindex::kBottom] != nullptr && cutCount[paneledgeindex::kBottom] > 0)
        corner = radialsAft ? cutPoints[paneledgeindex::kBottom][0] : cutPoints[paneledgeindex::kBottom][cutCount[paneledgeindex::kBottom] - 1];
    Point2d a, e;
    // The first position set in the order top, left, bottom, right gives a, and the next one set
    // gives e. With only l = 0.5, a is halfway along the left line and e is the corner; with t and
    // r set, the seam joins top and right.
    if (t != 0.0) {
        a = at(paneledgeindex::kTop, t);
        if (l != 0.0)
            e = at(paneledgeindex::kLeft, l);
        else if (b != 0.0)
            e = at(paneledgeindex::kBottom, b);
        else
            e = r != 0.0 ? at(paneledgeindex::kRight, r) : corner;
    } else if (l != 0.0) {
        a = at(paneledgeindex::kLeft, l);
        if (b != 0.0)
            e = at(paneledgeindex::kBottom, b);
        else
            e = r != 0.0 ? at(paneledgeindex::kRight, r) : corner;
    } else if (b != 0.0) {
        a = at(paneledgeindex::kBottom, b);
        e = r != 0.0 ? at(paneledgeindex::kRight, r) : corner;
    } else {
        a = at(paneledgeindex::kRight, r);
        e = corner;
    }
    // The lower end first.
    if (a.y > e.y)
        std::swap(a, e);
    // After the swap a has the smaller y. The custom curve is still laid from the upper end down,
    // while the depth curve and the straight line start from the lower end.
    if (cut->IsUserCustomCurved())
        return CustomCurve(cut, e, a, n, false);
    if (cut->IsUserCurved())
        return DepthCurve(cut, a, e, n, false);
    return SplitStraight(a, e, n);
}

// ---- The sub-panel builders. A side is the panel's own left (right) line only when
// ---- it is the panel's very array, never an equal copy.

void CrossPanel2d::LeftSide(vertical_panel* s, Point2d* L, int nL, double lL, double lR)
{
    // Shared by the vertical and forward radial builders; the aft builder has its own left side
    // because it keeps the other part of the line. lL belongs to the seam on the left of the
    // sub-panel, lR to the one on its right.
    const double len1 = cutLength[paneledgeindex::kLeft];
    if (L == cutPoints[paneledgeindex::kLeft] && lR != 0.0) {
        // The next seam starts on the panel's left line: the sub-panel takes the part
        // below it.
        SetEdge(s, paneledgeindex::kLeft, Lead(L, nL, SplitLength(L, nL) * lR));
        s->biSplit = biSplit;
    } else if (lL == 0.0) {
        // Covers both the panel's own left line when the next seam does not touch it, and a left
        // seam that starts elsewhere: the side is used whole.
        SetEdge(s, paneledgeindex::kLeft, L, nL);
    } else {
        // The seam on the left starts on the panel's left line: the line above it (up
        // to the next seam) is the sub-panel's extra edge.
        SetEdge(s, paneledgeindex::kLeft, L, nL);
        // With a left line of length 1000, lL = 0.3 and lR = 0.7 give the stretch from 300 to 700;
        // with lR = 0 no later seam cuts the line and it runs from 300 to 1000.
        SetEdge(s, vertical_panel::EXTRA,
                Part(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], len1 * lL, lR != 0.0 ? len1 * lR : len1));
        s->extraLeft = 1;
        s->biSplit = biSplit;
        // The extra edge lies on the panel's left line, so the sub-panel is on the luff whenever
        // the panel is, although its left side is a seam.
        s->luff = luff;
    }
}

// L and R stay owned by the caller; the fractions tell where the two seams meet the panel's lines
// and are 0 for the panel's own sides. The sides are set first, then the pieces of top and bottom
// between them, and last the sail-edge flags. The caller still has to set the seam fields and pass
// the result to FinishSubPanel.
CrossPanel2d::vertical_panel* CrossPanel2d::build_new_panel(Point2d* L, int nL, Point2d* R, int nR,
                                                            Point2d leftTopLeft, Point2d leftBottomRight,
                                                            Point2d rightTopLeft, Point2d rightBottomRight)
{
    const auto [tL, lL, bL, rL] = Fractions(leftTopLeft, leftBottomRight);
    const auto [tR, lR, bR, rR] = Fractions(rightTopLeft, rightBottomRight);
    const bool ownLeft = L == cutPoints[paneledgeindex::kLeft];
    const bool ownRight = R == cutPoints[paneledgeindex::kRight];
    const double len0 = cutLength[paneledgeindex::kBottom], len2 = cutLength[paneledgeindex::kTop], len3 = cutLength[paneledgeindex::kRight];
    auto* s = new vertical_panel;

    LeftSide(s, L, nL, lL, lR);

    // The seam on the left ends on the panel's right line, so only one part of that line is left
    // for the last sub-panel. With length 800 and rL = 0.25 a seam from the top keeps 200 to 800,
    // any other keeps 0 to 200.
    if (ownRight && rL != 0.0) {
        const double lenR = SplitLength(R, nR);
        SetEdge(s, paneledgeindex::kRight, tL != 0.0 ? Part(R, nR, lenR * rL, lenR) : Part(R, nR, 0.0, lenR * rL));
        s->rightOnLeech = leech;
        s->biSplit = biSplit;
    } else if (!ownRight && rL != 0.0 && rR != 0.0) {
        SetEdge(s, vertical_panel::EXTRA, R, nR);
        // Both seams end on the right line, and either may end further along it, so the ends are
        // sorted. For a length of 1000, rL = 0.6 and rR = 0.2 give the stretch from 200 to 600,
        // while the right seam itself becomes the extra edge.
        const double lo = std::min(len3 * rL, len3 * rR), hi = std::max(len3 * rL, len3 * rR);
        SetEdge(s, paneledgeindex::kRight, Part(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], lo, hi));
        s->extraRight = 1;
        s->rightOnLeech = leech;
        s->biSplit = biSplit;
        s->leech = leech;
    } else if (rL == 0.0 && rR != 0.0) {
        // Only the right seam reaches the right line. For a left seam from the bottom of a leech
        // panel, the line's start up to rR is the right edge and the seam is the extra one;
        // otherwise the seam is the right edge and the rest of the line is extra. With length 1000
        // and rR = 0.4 that is 0 to 400 against 400 to 1000.
        if (bL != 0.0 && leech) {
            SetEdge(s, vertical_panel::EXTRA, R, nR);
            SetEdge(s, paneledgeindex::kRight, Part(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], 0.0, len3 * rR));
            s->extraRight = 1;
            s->rightOnLeech = leech;
            s->leech = leech;
        } else {
            SetEdge(s, paneledgeindex::kRight, R, nR);
            SetEdge(s, vertical_panel::EXTRA, Part(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], len3 * rR, len3));
            s->extraRight = 1;
            s->biSplit = biSplit;
            s->leech = leech;
        }
    } else {
        // Here the right side is used whole: the panel's own line that no seam has cut, or a seam
        // that does not end on it.
        SetEdge(s, paneledgeindex::kRight, R, nR);
        if (ownRight)
            s->rightOnLeech = leech;
    }

    const double s0 = len2 * tL;
    // The top normally runs between the two seams: length 2000 with tL = 0.25 and tR = 0.5 gives
    // 500 to 1000. If the right seam leaves by the right line instead, tR is 0 and the top has to
    // run on to 2000. A zero end means the sub-panel gets no top edge.
    const double s1 = (ownRight && tL != 0.0) || (rR != 0.0 && tL != 0.0 && tR == 0.0) ? len2 : len2 * tR;
    if (s1 != 0.0) {
        SplitLine top = Part(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop], s0, s1);
        // A head panel's top is cut straight.
        if (head && top.size() > 1)
            top = {top.front(), top.back()};
        SetEdge(s, paneledgeindex::kTop, std::move(top));
    }

    double a = len0 * bL, b = len0 * bR;
    if (a > 0.0 || b > 0.0) {
        // When the right side does not meet the bottom line, because it is the panel's own line or
        // a seam ending on the right, the bottom runs to its end and not back to 0.
        if (ownRight || (rR != 0.0 && bR == 0.0))
            b = len0;
        // A left seam may meet the bottom further along than the right one. With length 1000, bL =
        // 0.7 and bR = 0.3 the swap gives 300 to 700, so that Part gets its arc lengths in rising
        // order.
        if (a > b && bL != 0.0 && rR != 0.0)
            std::swap(a, b);
        SetEdge(s, paneledgeindex::kBottom, Part(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], a, b));
    }

    EdgeFlags(s, ownLeft && luff, ownRight && leech, foot, head);
    return s;
}

// The counterpart of build_new_panel for seams worked from the right line towards the left. It
// shares LeftSide, but puts a stretch of the right line beside a seam into EXTRA2, and it sets a
// bottom edge in every case.
CrossPanel2d::vertical_panel* CrossPanel2d::build_new_radial_panel_fwd(Point2d* L, int nL, Point2d* R, int nR,
                                                                       Point2d leftTopLeft, Point2d leftBottomRight,
                                                                       Point2d rightTopLeft,
                                                                       Point2d rightBottomRight)
{
    const auto [tL, lL, bL, rL] = Fractions(leftTopLeft, leftBottomRight);
    const auto [tR, lR, bR, rR] = Fractions(rightTopLeft, rightBottomRight);
    const bool ownLeft = L == cutPoints[paneledgeindex::kLeft];
    const bool ownRight = R == cutPoints[paneledgeindex::kRight];
    const double len0 = cutLength[paneledgeindex::kBottom], len2 = cutLength[paneledgeindex::kTop], len3 = cutLength[paneledgeindex::kRight];
    auto* s = new vertical_panel;

    LeftSide(s, L, nL, lL, lR);

    if (ownRight && rL != 0.0) {
        const double lenR = SplitLength(R, nR);
        // The first sub-panel keeps the right line from the seam's end onward: length 1000 and rL
        // = 0.25 leave 250 to 1000.
        SetEdge(s, paneledgeindex::kRight, Part(R, nR, lenR * rL, lenR));
    } else if (rR != 0.0) {
        SetEdge(s, paneledgeindex::kRight, R, nR);
        // The right seam stays the right edge, and EXTRA2 takes the piece of the panel's right
        // line between the ends of the two seams, passed from rR to rL. extra2Right records which
        // side that piece is on.
        SetEdge(s, vertical_panel::EXTRA2, Part(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], len3 * rR, len3 * rL));
        s->extra2Right = true;
        s->leech = leech;
    } else {
        SetEdge(s, paneledgeindex::kRight, R, nR);
        if (ownRight)
            s->rightOnLeech = leech;
    }

    const double s0 = len2 * tL;
    // Against the panel's own right line the top runs to its end, since tR is 0 there and would
    // otherwise give no length.
    const double s1 = ownRight ? len2 : len2 * tR;
    if (s0 != 0.0 || s1 != 0.0)
        SetEdge(s, paneledgeindex::kTop, Part(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop], s0, s1));

    double a = len0 * bL, b = len0 * bR;
    // bR is 0 when the right side does not meet the bottom. For the panel's own right line, the
    // last sub-panel on the left, or a left seam that starts on the bottom, the edge must then
    // reach the end of the line.
    if (ownRight || (ownLeft && bR == 0.0) || (bL != 0.0 && bR == 0.0))
        b = len0;
    // If the seam beside the panel's own right line misses the bottom, the first sub-panel touches
    // it only at the end corner: both a and b become len0, so the stretch has no length.
    if (ownRight && bL == 0.0)
        a = len0;
    SetEdge(s, paneledgeindex::kBottom, Part(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], a, b));

    EdgeFlags(s, ownLeft && luff, ownRight && leech, foot, head);
    return s;
}

CrossPanel2d::vertical_panel* CrossPanel2d::build_new_radial_panel_aft(Point2d* L, int nL, Point2d* R, int nR,
                                                                       Point2d leftTopLeft, Point2d leftBottomRight,
                                                                       Point2d rightTopLeft,
                                                                       Point2d rightBottomRight)
{
    const auto [tL, lL, bL, rL] = Fractions(leftTopLeft, leftBottomRight);
    const auto [tR, lR, bR, rR] = Fractions(rightTopLeft, rightBottomRight);
    const bool ownLeft = L == cutPoints[paneledgeindex::kLeft];
    const bool ownRight = R == cutPoints[paneledgeindex::kRight];
    const double len0 = cutLength[paneledgeindex::kBottom], len1 = cutLength[paneledgeindex::kLeft], len2 = cutLength[paneledgeindex::kTop], len3 = cutLength[paneledgeindex::kRight];
    auto* s = new vertical_panel;

    // The next seam cuts the panel's left line, and the part from its end onward is kept, the
    // opposite of LeftSide. With length 1000 and lR = 0.4 this is 400 to 1000.
    if (ownLeft && lR != 0.0) {
        const double lenL = SplitLength(L, nL);
        SetEdge(s, paneledgeindex::kLeft, Part(L, nL, lenL * lR, lenL));
    } else if (lL == 0.0) {
        SetEdge(s, paneledgeindex::kLeft, L, nL);
    } else {
        SetEdge(s, paneledgeindex::kLeft, L, nL);
        // The left seam stays the left edge, and the piece of the panel's left line goes to
        // EXTRA2, from lL to the next seam's end, or back to the start of the line when that seam
        // does not touch it.
        SetEdge(s, vertical_panel::EXTRA2,
                Part(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], len1 * lL, lR != 0.0 ? len1 * lR : 0.0));
        s->extra2Right = false;
    }

    if (ownRight && rL != 0.0) {
        // The last sub-panel keeps the right line only up to where the seam on its left ends,
        // since the stretch beyond went to earlier sub-panels as their extra edge.
        SetEdge(s, paneledgeindex::kRight, Lead(R, nR, SplitLength(R, nR) * rL));
        s->biSplit = biSplit;
    } else if (rR != 0.0) {
        SetEdge(s, paneledgeindex::kRight, R, nR);
        // With length 1000, rR = 0.3 and rL = 0.8 give the extra edge from 300 to 800; if the left
        // seam does not reach the right line it runs from 300 to 1000.
        SetEdge(s, vertical_panel::EXTRA,
                Part(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], len3 * rR, rL != 0.0 ? len3 * rL : len3));
        s->extraRight = 1;
        s->biSplit = biSplit;
    } else {
        SetEdge(s, paneledgeindex::kRight, R, nR);
        // Marks the first sub-panel when its seam cuts the panel's left line but does not end on
        // the right line.
        if (ownLeft && lL == 0.0 && lR != 0.0)
            s->leftEnd = true;
    }

    const double s0 = len2 * tL;
    // The last sub-panel's top runs to the end of the top line: read as the seam's
    // fraction (0 there) it would take the top's first piece instead.
    const double s1 = ownRight || (tR == 0.0 && rR != 0.0 && rL == 0.0) ? len2 : len2 * tR;
    if (s0 != 0.0 || s1 != 0.0) {
        SplitLine top = Part(cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop], s0, s1);
        if (head && top.size() > 1)
            top = {top.front(), top.back()};
        SetEdge(s, paneledgeindex::kTop, std::move(top));
    }

    const double a = len0 * bL;
    const double b = ownRight ? len0 : len0 * bR;
    // When neither seam meets the bottom and the right side is not the panel's own, both lengths
    // are 0 and no bottom edge is set, unlike in the forward builder.
    if (a != 0.0 || b != 0.0)
        SetEdge(s, paneledgeindex::kBottom, Part(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], a, b));

    EdgeFlags(s, ownLeft && luff, ownRight && leech, foot, head);
    return s;
}

// Builds the strip between two seams that cross from the left line to the right. A seam without
// both of those ends stands for the panel's own bottom or top, so build_fancut passes a blank cut
// for the outermost strips. Only the left and right positions are used.
CrossPanel2d::vertical_panel* CrossPanel2d::build_new_fancut_panel(CSailRadialCut* upper, CSailRadialCut* lower)
{
    const Point2d tlU = TopLeft(upper), brU = BottomRight(upper);
    const Point2d tlW = TopLeft(lower), brW = BottomRight(lower);
    const double lU = tlU.y, rU = brU.y, lW = tlW.y, rW = brW.y;
    const double len1 = cutLength[paneledgeindex::kLeft], len3 = cutLength[paneledgeindex::kRight];
    const bool crossStyle = zoneData != nullptr && zoneData->GetStyle() == PanelEnums::ZONE_CROSS_CUT;
    auto* s = new vertical_panel;

    // The seam across the panel from its left end to its right end.
    const auto across = [&](const CSailRadialCut* cut, double l, double r, int& n) -> Point2d* {
        const Point2d pl = GeomUtil::PointOnPolyLine(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], l * len1);
        const Point2d pr = GeomUtil::PointOnPolyLine(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], r * len3);
        if (cut->IsUserCustomCurved()) {
            // The shape is laid from the right end back; stored from the left end.
            if (crossStyle)
                return CustomCurve(cut, pl, pr, n, true, true);
            return CustomCurve(cut, pr, pl, n, false, true);
        }
        if (cut->IsUserCurved())
            return DepthCurve(cut, pl, pr, n, false);
        return SplitStraight(pl, pr, n);
    };
    const auto seamEdge = [&](int edge, const CSailRadialCut* cut, double l, double r) {
        int n = 0;
        std::unique_ptr<Point2d[]> line(across(cut, l, r, n));
        // The seam's points are freed when this lambda returns, so set_edge must have taken its
        // copy by then.
        s->set_edge(edge, line.get(), n);
    };

    // Without a lower seam the strip rests on the panel's own bottom line, and only then can it
    // lie on the foot; the top and head below follow the same rule.
    if (lW == 0.0 || rW == 0.0) {
        SetEdge(s, paneledgeindex::kBottom, cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom]);
        s->foot = foot;
    } else {
        seamEdge(paneledgeindex::kBottom, lower, lW, rW);
    }
    if (lU == 0.0 || rU == 0.0) {
        SetEdge(s, paneledgeindex::kTop, cutPoints[paneledgeindex::kTop], cutCount[paneledgeindex::kTop]);
        s->head = head;
    } else {
        seamEdge(paneledgeindex::kTop, upper, lU, rU);
    }
    // With length 1000, lW = 0.2 and lU = 0.5 give 200 to 500. A blank lower seam gives a start of
    // 0 by itself, but a blank upper one has to be read as the end of the line.
    SetEdge(s, paneledgeindex::kLeft, Part(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], len1 * lW, lU != 0.0 ? len1 * lU : len1));
    SetEdge(s, paneledgeindex::kRight, Part(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], len3 * rW, rU != 0.0 ? len3 * rU : len3));
    // Each strip reaches from the panel's left line to its right line, so the luff and leech flags
    // are copied from the panel without looking at the sides.
    s->rightOnLeech = leech;
    s->leech = leech;
    s->luff = luff;
    return s;
}

// ---- The divisions by zone style.

namespace {

// The seam line on one side of the sub-panels being built: the panel's own line (not
// owned) or a seam's points (owned); null after a seam that gave no points.
struct SideLine {
    // The fractions travel with the points, because the next builder call needs both for the seam
    // that has become its other side.
    Point2d* points = nullptr;
    int count = 0;
    bool own = false;
    Point2d topLeft;
    Point2d bottomRight;

    void Replace(Point2d* fresh, int n, Point2d tl, Point2d br, bool isOwn)
    {
        // The old points are freed before the new ones are taken, so a sub-panel that uses them
        // must be finished building first, and fresh must not be the array already held.
        Free();
        points = fresh;
        count = n;
        own = isOwn;
        topLeft = tl;
        bottomRight = br;
    }
    void Free()
    {
        // The panel's own lines are still needed by later builder calls and must not be deleted
        // here. Deleting null, after a seam that gave no points, does nothing.
        if (!own)
            delete[] points;
        points = nullptr;
        count = 0;
    }
    ~SideLine() { Free(); }
};

} // namespace

// Must come last for a sub-panel: build_seams runs on its edges, flags and seam fields, so these
// have to be set before. The pointer then stays in subPanels, and the division functions return
// that same pointer for the last one, so a caller must not delete it separately.
void CrossPanel2d::FinishSubPanel(vertical_panel* sub, const CPanelSeamData& record)
{
    sub->build_seams(cuttingPattern, record);
    subPanels.push_back(sub);
}

CrossPanel2d::vertical_panel* CrossPanel2d::build_verticals()
{
    if (zoneData == nullptr)
        return nullptr;
    // Has to run before the division, which reads the resulting order through GetSeamOrder.
    zoneData->check_seam_order(nullptr);
    return DivideLeftToRight(true);
}

CrossPanel2d::vertical_panel* CrossPanel2d::build_radials_fwd()
{
    if (zoneData == nullptr)
        return nullptr;
    SideLine prev;
    // The division starts at the panel's right line and works left, so in the loop the new seam is
    // the left side of each sub-panel and the previous one its right side.
    prev.Replace(cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], Point2d(0, 0), Point2d(0, 0), true);
    int index = 0;
    for (int k = 0; k < zoneData->GetNumCuts(); ++k) {
        CSailCut* cut = zoneData->GetCut(k);
        if (cut == nullptr)
            continue;
        const Point2d tl = TopLeft(cut), br = BottomRight(cut);
        int n = 0;
        Point2d* cur = get_radial_cut_points(cut, n);
        // Both sides are needed. If the second of three seams gives no points, the sub-panels on
        // both sides of it are left out, while the index still moves on so that later records keep
        // their numbers.
        if (prev.points != nullptr && cur != nullptr) {
            vertical_panel* s =
                build_new_radial_panel_fwd(cur, n, prev.points, prev.count, tl, br, prev.topLeft, prev.bottomRight);
            s->leftSeam = leftSeam;
            s->biSplitLeftSeam = biSplitLeftSeam;
            FinishSubPanel(s, GetSubPanelSeamData(index, tl, br, prev.topLeft, prev.bottomRight));
        }
        // prev now owns cur and will free it. This must follow the builder call and the record
        // above, which still read the old side.
        prev.Replace(cur, n, tl, br, false);
        ++index;
    }
    // The strip left of the last seam is closed with the panel's own left line, whose fractions
    // are 0. Three usable seams thus give four sub-panels, with records 0 to 3.
    vertical_panel* s = build_new_radial_panel_fwd(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], prev.points, prev.count,
                                                   Point2d(0, 0), Point2d(0, 0), prev.topLeft, prev.bottomRight);
    s->leftSeam = leftSeam;
    s->biSplitLeftSeam = biSplitLeftSeam;
    s->leftEnd = true;
    FinishSubPanel(s, GetSubPanelSeamData(index, Point2d(0, 0), Point2d(0, 0), prev.topLeft, prev.bottomRight));
    return s;
}

CrossPanel2d::vertical_panel* CrossPanel2d::build_radials_aft()
{
    if (zoneData == nullptr)
        return nullptr;
    // Must be set before dividing, since get_biradial_cut_points reads it to pick the corner a
    // seam may end in.
    radialsAft = true;
    return DivideLeftToRight(false);
}

CrossPanel2d::vertical_panel* CrossPanel2d::DivideLeftToRight(bool vertical)
{
    // Only vertical seams are taken in the order the zone found for them.
    const bool forward = !vertical || zoneData->GetSeamOrder();
    const int count = zoneData->GetNumCuts();
    // The vertical and aft radial divisions share one loop and differ in the function that lays
    // the seam and the one that builds the sub-panel; each pair has the same signature, so a
    // member pointer can stand for either.
    const auto seamPoints = vertical ? &CrossPanel2d::get_vertical_cut_points : &CrossPanel2d::get_biradial_cut_points;
    const auto build = vertical ? &CrossPanel2d::build_new_panel : &CrossPanel2d::build_new_radial_panel_aft;
    SideLine prev;
    prev.Replace(cutPoints[paneledgeindex::kLeft], cutCount[paneledgeindex::kLeft], Point2d(0, 0), Point2d(0, 0), true);
    int index = 0;
    for (int k = 0; k < count; ++k) {
        // In reverse order the zone's cuts are read from the back: with count 3, k = 0 takes cut 2
        // and k = 2 takes cut 0.
        CSailCut* cut = zoneData->GetCut(forward ? k : count - 1 - k);
        if (cut == nullptr)
            continue;
        const Point2d tl = TopLeft(cut), br = BottomRight(cut);
        int n = 0;
        Point2d* cur = (this->*seamPoints)(cut, n);
        if (prev.points != nullptr && cur != nullptr) {
            // Working from left to right, the previous line is the left side and the new seam the
            // right side, the reverse of the forward radials.
            vertical_panel* s = (this->*build)(prev.points, prev.count, cur, n, prev.topLeft, prev.bottomRight, tl, br);
            s->leftSeam = leftSeam;
            s->biSplitLeftSeam = biSplitLeftSeam;
            if (vertical) {
                s->biRight = biRight;
                // True only for the sub-panel that starts on the panel's own left line, and only
                // if the panel is not on the luff. It is compared before Replace changes prev.
                s->leftEnd = !luff && prev.points == cutPoints[paneledgeindex::kLeft];
            }
            FinishSubPanel(s, GetSubPanelSeamData(index, prev.topLeft, prev.bottomRight, tl, br));
        }
        prev.Replace(cur, n, tl, br, false);
        ++index;
    }
    // The last sub-panel is closed by the panel's own right line. Passing that very array, with
    // zero fractions, is what makes the builder treat it as the panel's edge.
    vertical_panel* s = (this->*build)(prev.points, prev.count, cutPoints[paneledgeindex::kRight], cutCount[paneledgeindex::kRight], prev.topLeft,
                                       prev.bottomRight, Point2d(0, 0), Point2d(0, 0));
    s->leftSeam = leftSeam;
    s->biSplitLeftSeam = biSplitLeftSeam;
    if (vertical)
        s->biSplit = biSplit;
    FinishSubPanel(s, GetSubPanelSeamData(index, prev.topLeft, prev.bottomRight, Point2d(0, 0), Point2d(0, 0)));
    return s;
}

CrossPanel2d::vertical_panel* CrossPanel2d::build_fancut()
{
    if (zoneData == nullptr)
        return nullptr;
    // A blank cut that serves as the missing seam at both ends: as the lower one it stands for the
    // panel's bottom, and after the loop as the upper one for its top.
    CSailRadialCut start;
    CSailRadialCut* prev = &start;
    // A seam along a batten takes the batten leech seam width: each sub-panel's record
    // is checked against the lines below and above it on the sail.
    const bool battenCheck = zoneData->GetBattenLeechSeamWidth() > 0;
    std::vector<Point3i> before;
    if (battenCheck)
        before = zoneData->GetBoundaryBottom();
    int index = 0;
    for (int k = 0; k < zoneData->GetNumCuts(); ++k) {
        CSailRadialCut* cut = zoneData->GetCut(k);
        if (cut == nullptr)
            continue;
        // The qualified calls use CSailCut's own getters, even if the radial cut has versions of
        // its own. Only a seam with both a left and a right end can close a strip from below.
        if (cut->CSailCut::GetLeft() != 0.0 && cut->CSailCut::GetRight() != 0.0) {
            vertical_panel* s = build_new_fancut_panel(cut, prev);
            CPanelSeamData record = GetSubPanelSeamData(index);
            if (battenCheck) {
                int n = 0;
                std::unique_ptr<Point3i[]> cur(zoneData->GetVerticalCutPoints(cut, n));
                const std::span<Point3i> line = newarray::View(cur.get(), n);
                std::vector<Point3i> upper(line.begin(), line.end());
                // The check gets the record by reference before FinishSubPanel uses it, so the
                // seams are built from whatever it has put there.
                zoneData->CheckForBattenSeam(record, upper.data(), static_cast<int>(upper.size()), before.data(),
                                             static_cast<int>(before.size()));
                // This strip's upper line is the next strip's lower one. It is moved only after
                // the check, which still needs the old lower line.
                before = std::move(upper);
            }
            FinishSubPanel(s, record);
        }
        // A skipped seam still closes the sub-panel below the next one.
        prev = cut;
        ++index;
    }
    // The strip above the last seam, with the blank cut as its upper side. In a zone without cuts
    // prev is still the blank one too, and the whole panel becomes a single sub-panel.
    vertical_panel* s = build_new_fancut_panel(&start, prev);
    CPanelSeamData record = GetSubPanelSeamData(index);
    if (battenCheck) {
        // The topmost strip has no seam above it, so the zone's top boundary takes the place of
        // the upper line in the batten check.
        std::vector<Point3i> top = zoneData->GetBoundaryTop();
        zoneData->CheckForBattenSeam(record, top.data(), static_cast<int>(top.size()), before.data(),
                                     static_cast<int>(before.size()));
    }
    FinishSubPanel(s, record);
    return s;
}
