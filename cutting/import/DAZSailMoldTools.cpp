// The panel mold's hand tools: folds of single triangles, Monte-Carlo folds, searches
// of the fold angles that close a seam gap, seam-by-seam line-ups, merged seam curves,
// a twist search panel by panel, and the measures of seam gaps and distortion.
#include "cutting/import/DAZSailMold.h"

#include "cutting/import/detail/SeamProfile.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Only the sign of the resulting depth change is read from a turn by this angle, so its size never
// reaches a stored fold.
constexpr double kMoldTrialAngle = 0.01;
// Golden-section fraction, (3 - sqrt(5)) / 2: the share of an interval at which the twist search
// places a trial.
constexpr double kMoldGolden = 0.38196601;
constexpr double kMoldFootTwistRange = 0.34906585039886556;
constexpr double kMoldTwistRange = 0.5;
// Compared with the mean long-side error of a panel's triangles, not with the width of the twist
// interval.
constexpr double kMoldTwistTolerance = 0.005;
constexpr int kMoldMaxTwistTrials = 15;

// The triangle's free vertex and the hinge it turns about, for the direction.
struct Slot {
    // Also selects the seam pairing: callers match vertex0 with vertex0 when it is set and vertex1
    // with vertex1 when it is not.
    bool vertex0 = false;
    int free = 0;
    int axis0 = 0;
    int axis1 = 0;
};

// Parity and direction together pick the free vertex, and vertex2 lies on the hinge either way.
// For t = 3, forward frees vertex0 about vertex1-vertex2, while backward frees vertex1 about
// vertex0-vertex2; for t = 4 the two cases swap.
Slot SlotOf(const DAZPanel2d::Tri& tri, int t, bool forward)
{
    const bool v0 = (t % 2 != 0 && forward) || (t % 2 == 0 && !forward);
    return v0 ? Slot{true, tri.vertex0, tri.vertex1, tri.vertex2} : Slot{false, tri.vertex1, tri.vertex0, tri.vertex2};
}

// Reads through p, so callers must check the panel index first and rely on short-circuit
// evaluation to keep that order.
bool ValidTri(const DAZPanel2d* p, int t) { return t >= 0 && t < static_cast<int>(p->GetTriStrip().size()); }

// +1 when a small turn of p about a-b moves its depth the way sign asks.
int MoldDirection(const Point3d& p, const Point3d& a, const Point3d& b, int sign)
{
    const Point3d trial = p.rotateAbout(a, b, kMoldTrialAngle);
    return ((trial.y > p.y && sign > 0) || (trial.y < p.y && sign < 0)) ? 1 : -1;
}

// The grid search shared by the searches: the second point's angles (0 first) outside,
// the first point's inside; only a strictly closer pair replaces the best.
template <class First, class Second, class Distance>
void Search(int count, First firstAngle, Second secondAngle, Distance distance, double& best1, double& best2)
{
    // The untouched position is the baseline, so both angles stay 0 unless some grid pair is
    // strictly better, even when 0 is not on the caller's grid. A count of 0 runs no pass and also
    // returns 0, 0.
    double best = distance(0.0, 0.0);
    best1 = 0.0;
    best2 = 0.0;
    // The pass at j = -1 stands for the angle 0 and takes one of the count outer passes. With
    // count = 4 the second point tries 0, then secondAngle(0), (1) and (2), against four angles of
    // the first point each time: 16 pairs.
    for (int j = -1; j < count - 1; ++j) {
        const double b = j < 0 ? 0.0 : secondAngle(j);
        for (int i = 0; i < count; ++i) {
            const double a = firstAngle(i);
            const double d = distance(a, b);
            if (d < best) {
                best = d;
                best1 = a;
                best2 = b;
            }
        }
    }
}

} // namespace

// The triangle index comes before the panel index. An index out of range leaves everything as it
// was, and no seam gap is consulted, unlike in MonteCarloMove.
void DAZSailMold::RotateTri(int t, int i, double angle, bool forward)
{
    if (i < 0 || i >= static_cast<int>(m_panels.size()) || !ValidTri(m_panels[i], t))
        return;
    DAZPanel2d* p = m_panels[i];
    DAZPanel2d::Tri& tri = p->GetTriStrip()[t];
    const Slot s = SlotOf(tri, t, forward);
    const Point3d turned =
        p->GetEdgePointByIndex(s.free).rotateAbout(p->GetEdgePointByIndex(s.axis0), p->GetEdgePointByIndex(s.axis1), angle);
    p->SetEdgePointByIndex(turned, s.free);
    // The angle is added to the fold so far, whereas the MatchUp methods overwrite it with the
    // angle they found.
    tri.angle += angle;
}

void DAZSailMold::RotateSelectedTri(double angle, bool forward) { RotateTri(m_selectedTri, m_selectedPanel, angle, forward); }

// The zeros for sign and maxAngle are never read, because the constrained test is switched off.
bool DAZSailMold::RotateTriWithMCAcceptance(int t, int i, double angle, bool forward, double beta)
{
    return MonteCarloMove(t, i, angle, forward, beta, false, 0, 0.0);
}

bool DAZSailMold::RotateTriWithMCAcceptanceConstrained(int t, int i, double angle, bool forward, double beta, int sign,
                                                       double maxAngle)
{
    return MonteCarloMove(t, i, angle, forward, beta, true, sign, maxAngle);
}

// One Metropolis step: it works out how the seam gaps at the free vertex would change, and writes
// the point and the angle only if the fold is accepted. A false return therefore means the panel
// is unchanged, whether the cause was a bad index, a missing neighbour, the fold limit or the
// draw.
bool DAZSailMold::MonteCarloMove(int t, int i, double angle, bool forward, double beta, bool constrained, int sign,
                                 double maxAngle)
{
    const int count = static_cast<int>(m_panels.size());
    if (i < 0 || i >= count || !ValidTri(m_panels[i], t))
        return false;
    DAZPanel2d* p = m_panels[i];
    DAZPanel2d::Tri& tri = p->GetTriStrip()[t];
    const Slot s = SlotOf(tri, t, forward);
    const Point3d a = p->GetEdgePointByIndex(s.axis0), b = p->GetEdgePointByIndex(s.axis1);
    const Point3d f = p->GetEdgePointByIndex(s.free);
    const Point3d f2 = f.rotateAbout(a, b, angle);
    const bool u = p->GetIsUpperTriangulated(t);
    // The panel across the seam from this triangle depends on parity and on how the quad is split.
    // For i = 2 and t = 4 with an upper split, n is 3 and o is 1; t = 5 with the same split gives
    // n = 1 and o = 3.
    const int n = ((t % 2 == 0 && u) || (t % 2 != 0 && !u)) ? i + 1 : i - 1;
    const int o = n == i + 1 ? i - 1 : i + 1;
    // Checks the panel index before the triangle index, so that m_panels[k] is not read out of
    // range for the first or last panel.
    auto has = [&](int k, int tt) { return k >= 0 && k < count && ValidTri(m_panels[k], tt); };
    double delta = 0.0;
    // With vertex0 free there is a single gap to weigh, to vertex0 of the same triangle in panel
    // n. Without that partner there is nothing to compare, so the fold is refused.
    if (s.vertex0) {
        if (!has(n, t))
            return false;
        const Point3d q = m_panels[n]->GetEdgePointByIndex(m_panels[n]->GetTriStrip()[t].vertex0);
        delta = (f2 - q).norm() - (f - q).norm();
    } else {
        // With vertex1 free, up to two gaps count: one to panel n at triangle t, and one to panel
        // o at the next triangle in the walking direction. Either alone is enough, so panels at
        // the ends of the sail can still fold.
        const int t2 = forward ? t + 1 : t - 1;
        const bool pair1 = has(n, t);
        const bool pair2 = has(o, t2) && ValidTri(p, t2);
        if (!pair1 && !pair2)
            return false;
        double before = 0.0, after = 0.0;
        if (pair1) {
            const Point3d q = m_panels[n]->GetEdgePointByIndex(m_panels[n]->GetTriStrip()[t].vertex1);
            before += (f - q).norm();
            after += (f2 - q).norm();
        }
        if (pair2) {
            const Point3d g = p->GetEdgePointByIndex(p->GetTriStrip()[t2].vertex0);
            const Point3d g2 = g.rotateAbout(a, b, angle);
            const Point3d q = m_panels[o]->GetEdgePointByIndex(m_panels[o]->GetTriStrip()[t2].vertex0);
            before += (g - q).norm();
            after += (g2 - q).norm();
        }
        // The gaps are summed, so a gain on one side can pay for a loss on the other: 5 to 4 and 3
        // to 3.5 give a delta of -0.5, which is accepted.
        delta = after - before;
    }
    if (constrained) {
        // The fold keeps the sign that moves the free vertex's depth the asked way.
        const bool toward = MoldDirection(f, a, b, sign) > 0;
        // The limit applies to the accumulated fold, not to this step. With maxAngle 0.5, a
        // triangle already at 0.45 refuses a further 0.1. A total of exactly 0 passes both sign
        // tests.
        const double total = tri.angle + angle;
        if ((toward && total < 0.0) || (!toward && total > 0.0) || std::fabs(total) > maxAngle)
            return false;
    }
    // A fold that shrinks the gap is taken without using a random number. No change gives exp(0) =
    // 1, which is above every draw, so it is taken too. A worse fold passes with a chance that
    // falls with beta: delta 0.1 and beta 10 give exp(-1), about 0.368, so only draws below that
    // accept it.
    bool accept = delta < 0.0;
    if (!accept) {
        const double draw = static_cast<double>(platform::rand() % 1000) / 1000.0;
        accept = std::exp(-delta * beta) > draw;
    }
    if (!accept)
        return false;
    p->SetEdgePointByIndex(f2, s.free);
    tri.angle += angle;
    return true;
}

void DAZSailMold::BruteSearchAngle(Point3d& p1, Point3d& p2, Point3d p3, Point3d& p4, Point3d& p5, Point3d p6,
                                   double& a1, double& a2, int flag, int count, double hi, double lo)
{
    // A nonzero flag moves p1 and p4 about p2-p3 and p5-p6; zero moves p2 and p5 about p1-p3 and
    // p4-p6. m1 and m2 are references, so the final turn lands in the caller's points.
    Point3d& m1 = flag ? p1 : p2;
    const Point3d axis1 = flag ? p2 : p1;
    Point3d& m2 = flag ? p4 : p5;
    const Point3d axis2 = flag ? p5 : p4;
    // The grid starts at lo and stops one step short of hi: from -0.5 to 0.5 with count 10 the
    // step is 0.1 and the first point's last angle is 0.4.
    const double step = (hi - lo) / count;
    Search(
        count, [&](int i) { return lo + i * step; }, [&](int j) { return lo + j * step; },
        [&](double x, double y) { return (m1.rotateAbout(axis1, p3, x) - m2.rotateAbout(axis2, p6, y)).norm(); }, a1, a2);
    // The points are turned only once the search is over, because each trial rotates from the
    // starting position; moving them earlier would make the angles add up.
    m1 = m1.rotateAbout(axis1, p3, a1);
    m2 = m2.rotateAbout(axis2, p6, a2);
}

void DAZSailMold::BruteSearchAngleConstrained(Point3d& p1, Point3d& p2, Point3d p3, Point3d& p4, Point3d& p5,
                                              Point3d p6, double& a1, double& a2, int flag, int count, double range,
                                              int sign)
{
    Point3d& m1 = flag ? p1 : p2;
    const Point3d axis1 = flag ? p2 : p1;
    Point3d& m2 = flag ? p4 : p5;
    const Point3d axis2 = flag ? p5 : p4;
    // The direction is probed on the first point only, and the second point's angles simply take
    // the opposite sign, so the two flaps turn in opposite senses about their own hinges.
    const int d = MoldDirection(m1, axis1, p3, sign);
    // The range itself is never reached. With range 0.6, count 3 and d = 1 the first point tries
    // 0, 0.2 and 0.4, and the second point gets no further than -0.2.
    Search(
        count, [&](int i) { return i * range * d / count; }, [&](int j) { return -j * range * d / count; },
        [&](double x, double y) { return (m1.rotateAbout(axis1, p3, x) - m2.rotateAbout(axis2, p6, y)).norm(); }, a1, a2);
    m1 = m1.rotateAbout(axis1, p3, a1);
    m2 = m2.rotateAbout(axis2, p6, a2);
}

// Here the two sides differ in role: the first triangle moves its first point and the second
// triangle its second, a pairing that the single flag of BruteSearchAngleConstrained cannot
// express.
void DAZSailMold::BruteSearchAngleConstrainedDiff(Point3d& p1, Point3d p2, Point3d p3, Point3d p4, Point3d& p5,
                                                  Point3d p6, double& a1, double& a2, int count, double range, int sign)
{
    const int d = MoldDirection(p1, p2, p3, sign);
    Search(
        count, [&](int i) { return i * range * d / count; }, [&](int j) { return -j * range * d / count; },
        [&](double x, double y) { return (p1.rotateAbout(p2, p3, x) - p5.rotateAbout(p4, p6, y)).norm(); }, a1, a2);
    p1 = p1.rotateAbout(p2, p3, a1);
    p5 = p5.rotateAbout(p4, p6, a2);
}

double DAZSailMold::BruteSearchSingleAngleConstrained(Point3d& p1, Point3d& p2, Point3d p3, Point3d p4, Point3d,
                                                      int flag, int count, double range, int sign)
{
    // Only the case with the second point free is searched; a nonzero flag returns 0 and moves
    // nothing.
    if (flag)
        return 0.0;
    const int d = MoldDirection(p2, p1, p3, sign);
    // p4 is a fixed target, so one loop over the angles is enough. Starting from the present
    // distance means p2 never ends up farther away than it began.
    double best = (p2 - p4).norm(), angle = 0.0;
    for (int i = 0; i < count; ++i) {
        const double a = i * range * d / count;
        const double dist = (p2.rotateAbout(p1, p3, a) - p4).norm();
        if (dist < best) {
            best = dist;
            angle = a;
        }
    }
    p2 = p2.rotateAbout(p1, p3, angle);
    return angle;
}

// Folds the selected triangle and its partner across the seam towards each other and returns the
// gap that remains. It also returns 0.0 when the selection or the partner does not exist, and the
// output angles are then left unwritten.
double DAZSailMold::MatchUpSelectedTriWith(bool forward, int count, bool constrained, double hi, double lo,
                                           double range, int sign, bool carry, double* angleSelected,
                                           double* angleNeighbour)
{
    const int panels = static_cast<int>(m_panels.size());
    const int i = m_selectedPanel, t = m_selectedTri;
    if (i < 0 || i >= panels || !ValidTri(m_panels[i], t))
        return 0.0;
    DAZPanel2d* p = m_panels[i];
    const bool u = p->GetIsUpperTriangulated(t);
    const int n = ((t % 2 == 0 && u) || (t % 2 != 0 && !u)) ? i + 1 : i - 1;
    if (n < 0 || n >= panels || !ValidTri(m_panels[n], t))
        return 0.0;
    DAZPanel2d* q = m_panels[n];
    DAZPanel2d::Tri& ta = p->GetTriStrip()[t];
    DAZPanel2d::Tri& tb = q->GetTriStrip()[t];
    // The search works on copies of the six corners; the panels see the result only when the
    // points are written back below.
    Point3d v[6] = {p->GetEdgePointByIndex(ta.vertex0), p->GetEdgePointByIndex(ta.vertex1),
                    p->GetEdgePointByIndex(ta.vertex2), q->GetEdgePointByIndex(tb.vertex0),
                    q->GetEdgePointByIndex(tb.vertex1), q->GetEdgePointByIndex(tb.vertex2)};
    const int flag = SlotOf(ta, t, forward).vertex0 ? 1 : 0;
    double a1 = 0.0, a2 = 0.0;
    if (constrained)
        BruteSearchAngleConstrained(v[0], v[1], v[2], v[3], v[4], v[5], a1, a2, flag, count, range, sign);
    else
        BruteSearchAngle(v[0], v[1], v[2], v[3], v[4], v[5], a1, a2, flag, count, hi, lo);
    // The found angles replace the stored ones, so any earlier fold recorded for these two
    // triangles is lost from the angle field.
    ta.angle = a1;
    tb.angle = a2;
    p->SetEdgePointByIndex(v[0], ta.vertex0);
    p->SetEdgePointByIndex(v[1], ta.vertex1);
    p->SetEdgePointByIndex(v[2], ta.vertex2);
    q->SetEdgePointByIndex(v[3], tb.vertex0);
    q->SetEdgePointByIndex(v[4], tb.vertex1);
    q->SetEdgePointByIndex(v[5], tb.vertex2);
    // Done after the corners are stored, with the same two angles. The returned gap is taken from
    // the local copies and so does not depend on this step.
    if (carry) {
        p->RotatePanelPointsFromTriAxis(a1, t, forward);
        q->RotatePanelPointsFromTriAxis(a2, t, forward);
    }
    if (angleSelected != nullptr)
        *angleSelected = a1;
    if (angleNeighbour != nullptr)
        *angleNeighbour = a2;
    return flag ? (v[0] - v[3]).norm() : (v[1] - v[4]).norm();
}

double DAZSailMold::MatchUpSelectedTri(bool forward, int count, double hi, double lo)
{
    return MatchUpSelectedTriWith(forward, count, false, hi, lo, 0.0, 0, true, nullptr, nullptr);
}

// Unlike the overload without output angles, this one does not carry the folds to the panels'
// other points; it hands both angles to the caller.
double DAZSailMold::MatchUpSelectedTri(bool forward, int count, double hi, double lo, double& angleSelected,
                                       double& angleNeighbour)
{
    return MatchUpSelectedTriWith(forward, count, false, hi, lo, 0.0, 0, false, &angleSelected, &angleNeighbour);
}

double DAZSailMold::MatchUpSelectedTriConstrained(bool forward, int count, double range, int sign)
{
    return MatchUpSelectedTriWith(forward, count, true, 0.0, 0.0, range, sign, true, nullptr, nullptr);
}

double DAZSailMold::MatchUpSelectedTriConstrainedDiff(bool forward, int count, double range, int sign)
{
    const int panels = static_cast<int>(m_panels.size());
    const int i = m_selectedPanel, t = m_selectedTri;
    // The partner is always in panel i + 1 and one triangle back against the walking direction.
    // Panel 2, triangle 5, forward, pairs with panel 3, triangle 4, and vertex0 of the first is
    // matched with vertex1 of the second.
    const int t2 = forward ? t - 1 : t + 1;
    if (i < 0 || i + 1 >= panels || !ValidTri(m_panels[i], t) || !ValidTri(m_panels[i + 1], t2))
        return 0.0;
    DAZPanel2d* p = m_panels[i];
    DAZPanel2d* q = m_panels[i + 1];
    DAZPanel2d::Tri& ta = p->GetTriStrip()[t];
    DAZPanel2d::Tri& tb = q->GetTriStrip()[t2];
    Point3d p1 = p->GetEdgePointByIndex(ta.vertex0);
    Point3d p5 = q->GetEdgePointByIndex(tb.vertex1);
    double a1 = 0.0, a2 = 0.0;
    BruteSearchAngleConstrainedDiff(p1, p->GetEdgePointByIndex(ta.vertex1), p->GetEdgePointByIndex(ta.vertex2),
                                    q->GetEdgePointByIndex(tb.vertex0), p5, q->GetEdgePointByIndex(tb.vertex2), a1, a2,
                                    count, range, sign);
    ta.angle = a1;
    tb.angle = a2;
    p->SetEdgePointByIndex(p1, ta.vertex0);
    q->SetEdgePointByIndex(p5, tb.vertex1);
    p->RotatePanelPointsFromTriAxis(a1, t, forward);
    q->RotatePanelPointsFromTriAxis(a2, t2, forward);
    return (p1 - p5).norm();
}

double DAZSailMold::MatchUpSelectedSingleTriConstrained(bool forward, int count, double range, int sign)
{
    const int panels = static_cast<int>(m_panels.size());
    const int i = m_selectedPanel, t = m_selectedTri;
    // The target lies in the panel before and one triangle earlier, so neither the first panel nor
    // triangle 0 can be matched this way.
    if (i < 1 || i >= panels || !ValidTri(m_panels[i], t) || !ValidTri(m_panels[i - 1], t - 1))
        return 0.0;
    DAZPanel2d* p = m_panels[i];
    DAZPanel2d* q = m_panels[i - 1];
    DAZPanel2d::Tri& ta = p->GetTriStrip()[t];
    const Point3d target = q->GetEdgePointByIndex(q->GetTriStrip()[t - 1].vertex0);
    Point3d p1 = p->GetEdgePointByIndex(ta.vertex0);
    Point3d p2 = p->GetEdgePointByIndex(ta.vertex1);
    // The flag is fixed at 0, so p2 is the only point that moves and p1 needs no writing back. The
    // neighbouring panel is only read.
    const double angle = BruteSearchSingleAngleConstrained(p1, p2, p->GetEdgePointByIndex(ta.vertex2), target, Point3d(),
                                                           0, count, range, sign);
    ta.angle = angle;
    p->SetEdgePointByIndex(p2, ta.vertex1);
    p->RotatePanelPointsFromTriAxis(angle, t, forward);
    return (p2 - target).norm();
}

double DAZSailMold::GetErrorByQuadIndex(int q) const
{
    const size_t count = m_panels.size();
    if (count < 2)
        return 0.0;
    // The first panel's top count serves as the offset for every seam, so all panels must have the
    // same number of top points. With n = 10 and q = 3, points 3 and 4 of one panel are compared
    // with 13 and 14 of the next.
    const int n = static_cast<int>(m_panels[0]->GetTopPoly3d()->points.size());
    double sum = 0.0;
    for (size_t s = 0; s + 1 < count; ++s) {
        const DAZPanel2d* a = m_panels[s];
        const DAZPanel2d* b = m_panels[s + 1];
        sum += (a->GetEdgePointByIndex(q) - b->GetEdgePointByIndex(n + q)).norm() +
               (a->GetEdgePointByIndex(q + 1) - b->GetEdgePointByIndex(n + q + 1)).norm();
    }
    // Each seam contributes two corner gaps; three panels have two seams, so the sum is divided by
    // 4.
    return sum / (2.0 * static_cast<double>(count - 1));
}

double DAZSailMold::GetErrorByIndex(int i, int t, bool forward) const
{
    const int count = static_cast<int>(m_panels.size());
    if (i < 0 || i >= count || !ValidTri(m_panels[i], t))
        return 0.0;
    const DAZPanel2d* p = m_panels[i];
    const bool u = p->GetIsUpperTriangulated(t);
    const int n = ((t % 2 == 0 && u) || (t % 2 != 0 && !u)) ? i + 1 : i - 1;
    if (n < 0 || n >= count)
        return 0.0;
    const DAZPanel2d* q = m_panels[n];
    const DAZPanel2d::Tri& ta = p->GetTriStrip()[t];
    // When both panels split this quad the same way, the facing corner belongs to the other
    // triangle of the pair: t = 4 looks at 5, and 5 looks at 4. Vertex0 then meets vertex1, and
    // the direction argument plays no part.
    if (q->GetIsUpperTriangulated(t) == u) {
        const int t2 = t % 2 == 0 ? t + 1 : t - 1;
        if (!ValidTri(q, t2))
            return 0.0;
        const DAZPanel2d::Tri& tb = q->GetTriStrip()[t2];
        return t % 2 == 0 ? (p->GetEdgePointByIndex(ta.vertex0) - q->GetEdgePointByIndex(tb.vertex1)).norm()
                          : (p->GetEdgePointByIndex(ta.vertex1) - q->GetEdgePointByIndex(tb.vertex0)).norm();
    }
    if (!ValidTri(q, t))
        return 0.0;
    const Slot s = SlotOf(ta, t, forward);
    const DAZPanel2d::Tri& tb = q->GetTriStrip()[t];
    const int partner = s.vertex0 ? tb.vertex0 : tb.vertex1;
    return (p->GetEdgePointByIndex(s.free) - q->GetEdgePointByIndex(partner)).norm();
}

namespace {

// Every triangle has equal weight, so a panel with more triangles counts for more in the mean.
// With no triangles at all the result is 0 rather than a division by zero.
template <class Side>
double MeanDistortion(const std::vector<DAZPanel2d*>& panels, Side side)
{
    double sum = 0.0;
    size_t n = 0;
    for (const DAZPanel2d* p : panels)
        for (const DAZPanel2d::Tri& t : p->GetTriStrip()) {
            sum += side(p, t);
            ++n;
        }
    return n == 0 ? 0.0 : sum / static_cast<double>(n);
}

} // namespace

double DAZSailMold::GetAverageShortEdgeDistortion() const
{
    return MeanDistortion(m_panels, [](const DAZPanel2d* p, const DAZPanel2d::Tri& t) {
        // The stored length is compared with the present distance between the corners. The
        // absolute value keeps stretch and shrinkage from cancelling: a stored 2.0 now at 2.1 and
        // another now at 1.9 average 0.1, not 0.
        return std::fabs(t.len01 - (p->GetEdgePointByIndex(t.vertex0) - p->GetEdgePointByIndex(t.vertex1)).norm());
    });
}

double DAZSailMold::GetAverageLongEdgeDistortion() const
{
    return MeanDistortion(m_panels, [](const DAZPanel2d* p, const DAZPanel2d::Tri& t) {
        return std::fabs(t.len02 - (p->GetEdgePointByIndex(t.vertex0) - p->GetEdgePointByIndex(t.vertex2)).norm());
    });
}

double DAZSailMold::GetAverageHypotnuseEdgeDistortion() const
{
    return MeanDistortion(m_panels, [](const DAZPanel2d* p, const DAZPanel2d::Tri& t) {
        // Folding a triangle about its own hinge is a rigid turn that keeps its three sides, so a
        // distortion here comes from corners moved by other steps, such as the fold of a triangle
        // sharing one.
        return std::fabs(t.len12 - (p->GetEdgePointByIndex(t.vertex1) - p->GetEdgePointByIndex(t.vertex2)).norm());
    });
}

void DAZSailMold::MatchUpPanelEdgesAlong(int n, bool straight)
{
    MakePanelEdgePoints3d(n);
    CorrectPanelFacing3D();
    // Panels alternate between the two ways of splitting, so two neighbours never get the same
    // setting.
    for (size_t i = 0; i < m_panels.size(); ++i)
        m_panels[i]->CreateTrianglesBoth(i % 2 == 0);
    if (m_panels.size() >= 2) {
        DAZPanel2d* first = m_panels[0];
        // The first panel fixes the frame for the whole sail: its first bottom point is shifted by
        // its own negative, and the panel is then turned by the heading of its bottom edge. Later
        // panels are placed relative to it.
        first->translatePanel(-first->GetBottomPoly3d()->points.at(0));
        const std::vector<Point3d>& bottom = first->GetBottomPoly3d()->points;
        first->rotatePanelAboutBottomLeft(DAZPanel2d::HeadingXZ(bottom.back() - bottom.front()));
    }
    for (size_t s = 0; s + 1 < m_panels.size(); ++s) {
        // The depths arrive as a heap array that this loop owns and frees after each seam. A null
        // result skips the seam, so neither panel is reshaped or lined up for it.
        std::unique_ptr<double[]> depths(
            GetMergedCurvesDepths(m_panels[s + 1]->GetBottomPoly3d(), m_panels[s]->GetTopPoly3d()));
        if (depths == nullptr)
            continue;
        if (straight)
            m_panels[s]->PutTopEdgePointsOnStraighLineAtGivenDepthValues(depths.get(), n);
        else
            m_panels[s]->RotateTopEdgePointsToGivenDepthValues(depths.get(), n);
        // This has to follow the reshaping, since the next panel is laid against the top edge just
        // moved. Working upwards also means that each panel is already in place before its own top
        // edge is treated.
        m_panels[s + 1]->LineUpAndMergeFromLuffAboutPreviousTopEdge(m_panels[s]->GetTopPoly3d());
    }
    if (straight)
        for (DAZPanel2d* p : m_panels)
            p->MakeLeechLuffEdgesConsistent();
}

void DAZSailMold::MatchUpPanelEdges(int n) { MatchUpPanelEdgesAlong(n, false); }

void DAZSailMold::MatchUpPanelEdgesOnStraightLine(int n) { MatchUpPanelEdgesAlong(n, true); }

void DAZSailMold::MergeCurves(polyLine3d* upper, polyLine3d* lower)
{
    const seamprofile::Profiles pr = seamprofile::Measure(upper, lower, false);
    // With no profile to merge, both curves keep their points.
    if (pr.u.empty())
        return;
    const int m = static_cast<int>(pr.u.size());
    // The anchors are copied before the clearing below destroys them. The lower curve is anchored
    // at its last point because it runs the opposite way.
    const Point3d upperStart = upper->points.front();
    const Point3d lowerStart = lower->points.back();
    upper->points.clear();
    lower->points.clear();
    // Each new point lies at distance u along the curve's heading in the x-z plane. Both curves
    // get half the departure from the fit as depth: w = 0.5 and fit = 0.3 give y = 0.1 on each, so
    // the edges agree station by station.
    for (int j = 0; j < m; ++j)
        upper->points.push_back(Point3d(upperStart.x + pr.u[j] * std::cos(pr.theta1),
                                        std::fabs(pr.w[j] - pr.fit[j]) / 2.0,
                                        upperStart.z + pr.u[j] * std::sin(pr.theta1)));
    // Written from the last station to the first, so that station 0 ends up at the back, where the
    // anchor was taken.
    for (int j = m - 1; j >= 0; --j)
        lower->points.push_back(Point3d(lowerStart.x + pr.u[j] * std::cos(pr.theta2),
                                        std::fabs(pr.w[j] - pr.fit[j]) / 2.0,
                                        lowerStart.z + pr.u[j] * std::sin(pr.theta2)));
}

void DAZSailMold::MinimiseOverTheTwist()
{
    double previousBest = 0.0;
    for (size_t i = 0; i < m_panels.size(); ++i) {
        DAZPanel2d* p = m_panels[i];
        // Each later panel starts its interval at the twist chosen for the one below, so the
        // panels must be handled in order from the first.
        double lo = i == 0 ? 0.0 : previousBest;
        double hi = i == 0 ? kMoldFootTwistRange : kMoldTwistRange;
        // The first panel begins at about 0.1333, which is 0.38196601 of its interval from 0 to
        // 0.3491.
        double best = lo + kMoldGolden * (hi - lo), last = best;
        // Measuring is not free of side effects: each call really twists the panel's top edge and
        // leaves it there. Only the mean error is used; the maximum is discarded.
        auto error = [p](double twist) {
            p->TwistPanelTopEdge(twist);
            double mean = 0.0, max = 0.0;
            p->GetTriangleLongSideError(mean, max);
            return mean;
        };
        double err = error(best);
        for (int trials = 0; err > kMoldTwistTolerance && trials < kMoldMaxTwistTrials; ++trials) {
            const bool right = hi - best > best - lo;
            const double trial = right ? best + kMoldGolden * (hi - last) : best - kMoldGolden * (last - lo);
            const double e = error(trial);
            if (e < err) {
                (right ? lo : hi) = best;
                best = trial;
            } else {
                (right ? hi : lo) = trial;
            }
            last = trial;
            err = e;
        }
        // The search's last trial may be worse than its best: leaving the top edge there
        // would open the seam against the panel above, which starts from the best.
        if (last != best)
            p->TwistPanelTopEdge(best);
        // The shared seam needs the same twist on both sides, and it must be set before the next
        // pass measures that panel's triangles.
        if (i + 1 < m_panels.size())
            m_panels[i + 1]->TwistPanelBottomEdge(best);
        previousBest = best;
    }
    // Run once all twists are settled, because every pass changes a top edge and, where there is a
    // next panel, its bottom edge too.
    for (DAZPanel2d* p : m_panels)
        p->MakeLeechLuffEdgesConsistent();
}
