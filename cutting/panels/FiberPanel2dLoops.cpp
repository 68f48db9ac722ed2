// The turnarounds of the fibre-laying head: a straight loop when the next run lies
// beside the last one, a crossed loop when the runs cross, each a bulb of three arcs
// when the runs are closer than two turn radii and two arcs joined by a straight
// stretch otherwise, and the arc that turns the head towards a panel corner.

#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/detail/FiberLoops.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <vector>

using modelunits::kHalfPi;
using modelunits::kPi;

namespace {

constexpr double kQuarterPi = 0.7853981633974475;
// An end arc of this many points sweeps more than about 310 degrees: the head would
// circle round instead of turning, so the arc is left out.
constexpr int kMaxEndArcPoints = 65;
// Ends closer than two radii plus this are still taken as the start of a bulb.
constexpr double kNearSlack = 50.0;
// The probe point beside a run that finds where the next run passes it.
constexpr double kProbe = 10000.0;
// Without the near condition, a crossed loop levels its ends only when the next run
// starts within this angle (radians) of straight ahead of the arrival.
constexpr double kAheadAngle = 1.2;

enum class Heading { Up, Down, Left, Right };

using Points = std::vector<Point2d>;

Point2d* Hand(const Points& pts, int& count)
{
    return newarray::Copy(pts, count);
}

// p moved h further along the direction from `from` to p; a direction of no length
// leaves p where it is.
Point2d Extend(const Point2d& p, const Point2d& from, double h)
{
    const Point2d dir = p - from;
    const double len = dir.norm();
    if (len == 0.0)
        return p;
    return p + dir * (h / len);
}

Points Arc(const Point2d& centre, const Point2d& start, const Point2d& end, bool ccw)
{
    int n = 0;
    Point2d* raw = GeomUtil::make_arc(centre, start, end, ccw, n);
    Points out(raw, raw + n);
    delete[] raw;
    return out;
}

void Append(Points& to, const Points& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

bool MainlyVertical(const Point2d& v)
{
    return std::fabs(v.y) > std::fabs(v.x);
}

bool MainlyHorizontal(const Point2d& v)
{
    return std::fabs(v.x) > std::fabs(v.y);
}

// The arrival's heading taken from U = b - a, as the straight loops read it.
Heading HeadingOfArrival(const Point2d& a, const Point2d& b)
{
    if (MainlyVertical(b - a))
        return a.y > b.y ? Heading::Up : Heading::Down;
    return b.x > a.x ? Heading::Left : Heading::Right;
}

// The crossed loop reads its heading from V = c - a: a next run mainly beside the
// arrival means the arrival runs up or down.
Heading HeadingOfCrossing(const Point2d& a, const Point2d& b, const Point2d& c)
{
    if (MainlyHorizontal(c - a))
        return a.y > b.y ? Heading::Up : Heading::Down;
    return b.x > a.x ? Heading::Left : Heading::Right;
}

bool IsVerticalHeading(Heading h)
{
    return h == Heading::Up || h == Heading::Down;
}

// V runs mainly across the heading.
bool Lateral(Heading h, const Point2d& v)
{
    return IsVerticalHeading(h) ? MainlyHorizontal(v) : MainlyVertical(v);
}

// The spacing of the two runs and whether the loop is narrow (the bulb) or wide.
struct Measures {
    double dist = 0.0;
    double t = 0.0;
    bool near = false;
    bool narrow = false;
};

Measures Measure(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, double R, bool crossed)
{
    Measures m;
    m.dist = (c - a).norm();
    double width = m.dist;
    if (!crossed || m.dist > 2 * R) {
        const double ang1 = (a - b).angle_between(c - d);
        const double ang2 = (b - a).angle_between(c - a);
        m.t = kHalfPi - ang2 - std::fabs(ang1);
        const double gap = std::fabs(std::cos(m.t) * m.dist);
        if (crossed)
            m.near = m.dist > 2 * R && gap < 2 * R;
        else
            m.near = gap < 2 * R && m.dist + kNearSlack > 2 * R && std::fabs(ang1) < kQuarterPi;
        if (m.near)
            width = std::min(m.dist, gap);
    }
    m.narrow = width < 2 * R;
    return m;
}

// Where the centres' touching points lie on the end circles of the two-arc loop: the
// offset from each centre and the turn of that offset.
struct Tangent {
    Point2d n;
    double rot;
};

Tangent TwoArcTangent(Heading h, bool side, bool lateral, bool arrivalRises, double R, double beta)
{
    switch (h) {
    case Heading::Up:
        if (side)
            return {Point2d(0, R), -beta};
        return lateral ? Tangent{Point2d(0, R), beta} : Tangent{Point2d(0, -R), -beta};
    case Heading::Down:
        if (side)
            return lateral ? Tangent{Point2d(0, -R), beta} : Tangent{Point2d(0, R), -beta};
        return lateral ? Tangent{Point2d(0, -R), -beta} : Tangent{Point2d(0, R), beta};
    case Heading::Left:
        if (side)
            return {Point2d(-R, 0), beta};
        return lateral ? Tangent{Point2d(-R, 0), -beta} : Tangent{Point2d(R, 0), beta};
    case Heading::Right:
        if (side)
            return lateral || arrivalRises ? Tangent{Point2d(R, 0), -beta} : Tangent{Point2d(-R, 0), beta};
        return lateral ? Tangent{Point2d(R, 0), beta} : Tangent{Point2d(-R, 0), -beta};
    }
    return {Point2d(0, 0), 0.0};
}

// The two-arc loop: an arc off the arrival, the implied straight stretch between the
// circles, an arc onto the departure. An arc that would circle round is dropped.
Points TwoArcLoop(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, double R, Heading h,
                  bool side, bool lateral)
{
    const Point2d P1 = a.translate_orthogonal(b, side ? R : -R);
    const Point2d P2 = c.translate_orthogonal(d, side ? -R : R);
    const Point2d Q = P2 - P1;
    double beta = 0.0;
    if (IsVerticalHeading(h)) {
        if (Q.x != 0.0) {
            beta = std::atan(Q.y / std::fabs(Q.x));
        } else {
            const Point2d Q0 = c.translate_orthogonal(d, -R) - a.translate_orthogonal(b, R);
            beta = Q0.x > 0.0 ? std::atan(Q0.y / Q0.x) : 0.0;
        }
        if (Q.y < 0.0)
            beta = -std::fabs(beta);
    } else if (Q.y != 0.0) {
        beta = std::atan(Q.x / std::fabs(Q.y));
        if (Q.x < 0.0)
            beta = -std::fabs(beta);
    }
    const Tangent tan = TwoArcTangent(h, side, lateral, a.y > b.y, R, beta);
    const Point2d T1 = (P1 + tan.n).rotate_about(tan.rot, P1);
    const Point2d T2 = (P2 + tan.n).rotate_about(tan.rot, P2);
    const Points arc1 = Arc(P1, a, T1, side);
    const Points arc2 = Arc(P2, T2, c, side);
    const bool keep1 = static_cast<int>(arc1.size()) < kMaxEndArcPoints;
    const bool keep2 = static_cast<int>(arc2.size()) < kMaxEndArcPoints;
    Points out;
    if (keep1 && keep2) {
        out = arc1;
        Append(out, arc2);
    } else if (keep1) {
        out = arc1;
        out.push_back(c);
    } else if (keep2) {
        out.push_back(a);
        Append(out, arc2);
    }
    return out;
}

// The crossed loop's two-arc form: always the lateral rows, with its own sides.
Points CrossedWide(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, double R, Heading h)
{
    bool side = false;
    switch (h) {
    case Heading::Up: side = a.x > c.x; break;
    case Heading::Down: side = c.x > a.x; break;
    case Heading::Left: side = a.y > c.y; break;
    case Heading::Right: side = c.y > a.y; break;
    }
    return TwoArcLoop(a, b, c, d, R, h, side, true);
}

// Where the next run's line passes the line through a square to the arrival; false
// when the two are parallel.
bool ProbeCrossing(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, Point2d& x)
{
    const Point2d e = a.translate_orthogonal(b, kProbe);
    return GeomUtil::LineLineProjectedIntersect(a, e, c, d, x) != 0;
}

Points StraightWide(Point2d a, const Point2d& b, Point2d c, const Point2d& d, double R)
{
    const Heading h = HeadingOfArrival(a, b);
    const Point2d U = b - a;
    const Point2d V = c - a;
    const Point2d W = d - c;
    const bool lateral = Lateral(h, V);
    const double dist = V.norm();
    bool side = false;
    Point2d x;
    switch (h) {
    case Heading::Up:
        side = lateral ? a.x > c.x : (!ProbeCrossing(a, b, c, d, x) || a.x > x.x);
        break;
    case Heading::Down:
        side = lateral ? c.x > a.x : (U.x > 0.0 ? a.y > c.y : c.y > a.y);
        break;
    case Heading::Left:
        side = lateral ? a.y > c.y : (a.y > b.y ? a.x > c.x : c.x > a.x);
        break;
    case Heading::Right:
        side = lateral ? c.y > a.y : (!ProbeCrossing(a, b, c, d, x) || x.y > a.y);
        break;
    }
    if (h == Heading::Up && MainlyHorizontal(W)) {
        if (!side) {
            const double ang = (b - a).angle_between(c - a);
            if (std::fabs(ang) < kQuarterPi)
                a = Extend(a, b, std::fabs(std::cos(kHalfPi - ang) * dist));
        } else {
            const Point2d e = c.translate_orthogonal(d, kProbe);
            const double phi = kHalfPi - (e - c).angle_between(a - c);
            if (std::fabs(phi) < kQuarterPi)
                c = Extend(c, d, std::fabs(std::cos(phi) * dist));
        }
    }
    return TwoArcLoop(a, b, c, d, R, h, side, lateral);
}

// The three-arc bulb between ends closer than two radii: an end circle R outside each
// run and a middle circle touching both. Ends that lie too far apart for it (after
// levelling) get the wide loop of the same kind. The straight bulb leaves out end arcs
// that would circle round; the crossed bulb keeps them.
Points Bulb(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, double R, bool side,
            bool crossed, Heading crossedHeading)
{
    const double dist = (c - a).norm();
    if (crossed ? dist >= 2 * R : dist > 2 * R)
        return crossed ? CrossedWide(a, b, c, d, R, crossedHeading) : StraightWide(a, b, c, d, R);
    const Point2d P1 = a.translate_orthogonal(b, side ? -R : R);
    const Point2d P2 = c.translate_orthogonal(d, side ? R : -R);
    const double L = (P2 - P1).norm();
    // Centres that coincide give the middle circle no direction: it is put straight
    // ahead of the arrival. Centres more than 4R apart cannot both touch a circle of
    // radius R at 2R: the middle circle then sits on their line.
    const Point2d toP2 = L > 0.0 ? (P2 - P1) / L : (a - b) / (a - b).norm();
    const double alpha = L > 0.0 ? std::acos(std::min(1.0, L / (4 * R))) : 0.0;
    const Point2d M = P1 + toP2.rotate(side ? -alpha : alpha) * 2.0 * R;
    const Point2d T1 = (P1 + M) / 2.0;
    const Point2d T2 = (P2 + M) / 2.0;
    const Points arc1 = Arc(P1, a, T1, !side);
    const Points arc2 = Arc(P2, T2, c, !side);
    const Points arc3 = Arc(M, T1, T2, side);
    Points out;
    if (crossed || static_cast<int>(arc1.size()) < kMaxEndArcPoints)
        out = arc1;
    Append(out, arc3);
    if (crossed || static_cast<int>(arc2.size()) < kMaxEndArcPoints)
        Append(out, arc2);
    return out;
}

// Whether the next run starts on the left of the straight loop's heading (before
// levelling; leveled picks the left heading's rule after it).
bool StraightSide(Heading h, const Point2d& a, const Point2d& b, const Point2d& c, bool leveled)
{
    const Point2d V = c - a;
    const bool lateral = Lateral(h, V);
    const double Uy = (b - a).y;
    switch (h) {
    case Heading::Up: return a.x > c.x;
    case Heading::Down: return c.x > a.x;
    case Heading::Left:
        if (lateral)
            return a.y > c.y;
        if (leveled)
            return a.x > c.x;
        return (a.x > c.x && Uy < 0.0) || (c.x > a.x && Uy > 0.0);
    case Heading::Right: return lateral ? c.y > a.y : c.x > a.x;
    }
    return false;
}

Points StraightLoop(Point2d a, const Point2d& b, Point2d c, const Point2d& d, double R)
{
    const Measures m = Measure(a, b, c, d, R, false);
    if (!m.narrow)
        return StraightWide(a, b, c, d, R);
    const Heading h = HeadingOfArrival(a, b);
    const Point2d V = c - a;
    const double dist = m.dist;
    bool side = StraightSide(h, a, b, c, false);
    switch (h) {
    case Heading::Up:
        if (m.near || MainlyVertical(V)) {
            const double ang3 = (a - c).angle_between(d - c);
            const double hgt = std::fabs(std::sin(kHalfPi - ang3) * dist);
            if (c.y > a.y)
                a = Extend(a, b, hgt);
            else
                c = Extend(c, d, hgt);
        }
        break;
    case Heading::Down:
        if (m.near || MainlyVertical(V)) {
            const double ang4 = (c - a).angle_between(b - a);
            const double hgt = std::fabs(std::cos(kPi - std::fabs(ang4)) * dist);
            if (a.y > c.y)
                a = Extend(a, b, hgt);
            else
                c = Extend(c, d, hgt);
        }
        break;
    case Heading::Left:
        if (m.near) {
            if (side) {
                const double s = std::sin(m.t) * dist;
                if (s > 0.0)
                    c = Extend(c, d, std::fabs(s));
                else
                    a = Extend(a, b, std::fabs(s));
            } else {
                const double ang5 = (c - a).angle_between(b - a);
                const double s = std::cos(kPi - std::fabs(ang5)) * dist;
                if (a.x > c.x)
                    a = Extend(a, b, std::fabs(s));
                else
                    c = Extend(c, d, std::fabs(s));
            }
        }
        break;
    case Heading::Right:
        if (m.near || MainlyHorizontal(V)) {
            const double s = std::fabs(std::sin(m.t) * dist);
            const bool across = MainlyHorizontal(V);
            const bool along = MainlyVertical(V);
            const bool extendC = side ? ((b.y > a.y && along) || (a.x > c.x && across))
                                      : ((a.y > b.y && along) || (a.x > c.x && across));
            if (extendC)
                c = Extend(c, d, s);
            else
                a = Extend(a, b, s);
        }
        break;
    }
    side = StraightSide(h, a, b, c, true);
    return Bulb(a, b, c, d, R, side, false, h);
}

Points CrossedLoop(Point2d a, const Point2d& b, Point2d c, const Point2d& d, double R)
{
    const Measures m = Measure(a, b, c, d, R, true);
    const Heading h = HeadingOfCrossing(a, b, c);
    if (!m.narrow)
        return CrossedWide(a, b, c, d, R, h);
    const double dist = m.dist;
    const Point2d U = b - a;
    const Point2d W = d - c;
    // How far the next run's start lies off straight ahead of the arrival.
    const double offAhead = kPi - std::fabs((c - a).angle_between(b - a));
    bool side = false;
    switch (h) {
    case Heading::Up:
        side = c.x > a.x;
        if (m.near || offAhead < kAheadAngle) {
            const double ang7 = (a - c).angle_between(d - c);
            const double hgt = std::fabs(std::sin(kHalfPi - ang7) * dist);
            const bool extendA = side ? c.y > a.y : a.x > c.x;
            if (extendA)
                a = Extend(a, b, hgt);
            else
                c = Extend(c, d, hgt);
        }
        side = c.x > a.x;
        break;
    case Heading::Down:
        side = a.x > c.x;
        if (MainlyHorizontal(U) || MainlyHorizontal(W)) {
            const Point2d e = c.translate_orthogonal(d, kProbe);
            const double ang8 = (e - c).angle_between(a - c);
            c = Extend(c, d, std::fabs(std::cos(kHalfPi - ang8) * dist));
        }
        side = a.x > c.x;
        break;
    case Heading::Left:
        side = c.y > a.y;
        if (!side && m.near) {
            const double ang = (c - a).angle_between(b - a);
            a = Extend(a, b, std::fabs(std::cos(kPi - std::fabs(ang)) * dist));
        }
        break;
    case Heading::Right:
        side = a.y > c.y;
        if (m.near || offAhead < kAheadAngle) {
            if (side) {
                const double ang = (c - a).angle_between(b - a);
                a = Extend(a, b, std::fabs(std::cos(kPi - std::fabs(ang)) * dist));
            } else {
                const double ang9 = (c - a).angle_between(d - c);
                c = Extend(c, d, std::fabs(std::sin(kHalfPi - std::fabs(ang9)) * dist));
            }
        }
        side = a.y > c.y;
        break;
    }
    return Bulb(a, b, c, d, R, side, true, h);
}

// Runs without a direction (a point repeated) or a head without a turn radius give no
// loop: the path then joins the next run straight.
bool CanLoop(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, double R)
{
    return R > 0.0 && a != b && c != d && std::isfinite(R);
}

} // namespace

namespace fiberloops {

Point2d* build_loop(Point2d a, Point2d b, Point2d c, Point2d d, double R, int& count, bool crossed)
{
    count = 0;
    Point2d crossing;
    if (GeomUtil::LineLineIntersect(a, b, c, d, crossing) != 0 || crossed)
        return do_crossed_loop(a, b, c, d, R, count);
    return do_straight_loop(a, b, c, d, R, count);
}

Point2d* do_straight_loop(Point2d a, Point2d b, Point2d c, Point2d d, double R, int& count)
{
    count = 0;
    if (!CanLoop(a, b, c, d, R))
        return Hand({}, count);
    return Hand(StraightLoop(a, b, c, d, R), count);
}

Point2d* do_straight_loop_wide(Point2d a, Point2d b, Point2d c, Point2d d, double R, int& count)
{
    count = 0;
    if (!CanLoop(a, b, c, d, R))
        return Hand({}, count);
    return Hand(StraightWide(a, b, c, d, R), count);
}

Point2d* do_crossed_loop(Point2d a, Point2d b, Point2d c, Point2d d, double R, int& count)
{
    count = 0;
    if (!CanLoop(a, b, c, d, R))
        return Hand({}, count);
    return Hand(CrossedLoop(a, b, c, d, R), count);
}

Point2d* turn_corner(Point2d a, Point2d b, Point2d c, double R, int& count)
{
    count = 0;
    const Point2d u = b - a;
    const Point2d w = c - a;
    const double len = u.norm();
    if (len == 0.0 || !(R > 0.0))
        return Hand({}, count);
    const double ang = std::atan2(u.x * w.y - u.y * w.x, u.x * w.x + u.y * w.y);
    const Point2d r = (u / len).rotate(-kHalfPi);
    const Point2d P = ang < 0.0 ? a + r * R : a - r * R;
    double sweep = kPi - std::fabs(ang);
    if (ang >= 0.0)
        sweep = -sweep;
    const bool ccw = ang < 0.0;
    // A corner straight ahead needs no turn; the rounding of pi would otherwise leave
    // a sweep of about 1e-15 against the arc's sense and the head would circle round.
    if (ccw ? sweep <= 0.0 : sweep >= 0.0)
        return Hand({}, count);
    const Point2d E = P + (a - P).rotate(sweep);
    return Hand(Arc(P, a, E, ccw), count);
}

} // namespace fiberloops

Point2d* FiberPanel2d::build_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count, bool crossed)
{
    return fiberloops::build_loop(a, b, c, d, turnRadius, count, crossed);
}

Point2d* FiberPanel2d::do_straight_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count)
{
    return fiberloops::do_straight_loop(a, b, c, d, turnRadius, count);
}

Point2d* FiberPanel2d::do_straight_loop_wide(Point2d a, Point2d b, Point2d c, Point2d d, int& count)
{
    return fiberloops::do_straight_loop_wide(a, b, c, d, turnRadius, count);
}

Point2d* FiberPanel2d::do_crossed_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count)
{
    return fiberloops::do_crossed_loop(a, b, c, d, turnRadius, count);
}

Point2d* FiberPanel2d::turn_corner(Point2d a, Point2d b, Point2d c, int& count)
{
    return fiberloops::turn_corner(a, b, c, turnRadius, count);
}

Point2d* FiberRadialPanel2d::build_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count, bool crossed)
{
    return fiberloops::build_loop(a, b, c, d, turnRadius, count, crossed);
}

Point2d* FiberRadialPanel2d::do_straight_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count)
{
    return fiberloops::do_straight_loop(a, b, c, d, turnRadius, count);
}

Point2d* FiberRadialPanel2d::do_straight_loop_wide(Point2d a, Point2d b, Point2d c, Point2d d, int& count)
{
    return fiberloops::do_straight_loop_wide(a, b, c, d, turnRadius, count);
}

Point2d* FiberRadialPanel2d::do_crossed_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count)
{
    return fiberloops::do_crossed_loop(a, b, c, d, turnRadius, count);
}

Point2d* FiberRadialPanel2d::turn_corner(Point2d a, Point2d b, Point2d c, int& count)
{
    return fiberloops::turn_corner(a, b, c, turnRadius, count);
}
