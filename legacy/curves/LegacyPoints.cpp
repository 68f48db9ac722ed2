// Guarded measures, segment crossing and the draft-warped arc's station rules.
#include "legacy/curves/LegacyPoints.h"

#include "legacy/curves/LegacyUnits.h"
#include "platform/InvalidArgException.h"

#include <algorithm>
#include <cmath>

using legacyunits::kInvalidCoordinate;

namespace {

// Both bounds are exclusive, and a NaN fails both comparisons, so it counts as invalid too.
bool IsValidCoordinate(double v) { return v > -kInvalidCoordinate && v < kInvalidCoordinate; }

// Steps of the draft station table: ten, so that station 5 lands on the draft.
constexpr int kDraftSteps = 10;
// How far two ends may lie apart and still touch, and the crossing's end slack.
constexpr double kTouchTolerance = 1e-5;
constexpr double kEndSlack = 0.001;
// A crossing is "on" a segment up to this far to its left.
constexpr double kOnSegmentSide = 0.2;

} // namespace

double point2d::Length() const
{
    if (!IsValidCoordinate(x) || !IsValidCoordinate(y))
        return std::sqrt(kInvalidCoordinate);
    // Valid coordinates square to about 1.1e77 at most, so the sum cannot overflow a double.
    return std::sqrt(x * x + y * y);
}

double point2d::Distance(const point2d& q) const
{
    if (!IsValidCoordinate(x) || !IsValidCoordinate(y) || !IsValidCoordinate(q.x) || !IsValidCoordinate(q.y))
        return kInvalidCoordinate;
    const double dx = x - q.x;
    const double dy = y - q.y;
    // Two valid coordinates can still differ by more than the limit: 3e38 less -3e38 is 6e38.
    if (!IsValidCoordinate(dx) || !IsValidCoordinate(dy))
        return std::sqrt(kInvalidCoordinate);
    return std::sqrt(dx * dx + dy * dy);
}

double point2d::DistanceToLine(const point2d& a, const point2d& b) const
{
    const double length = a.Distance(b);
    if (length == 0)
        return Distance(a);
    // The cross product of a→b and a→this point, divided by the length. For a (0, 0), b (2, 0) and
    // the point (1, 3) it is 2 * 3 / 2 = 3, positive because the point lies to the left.
    return ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / length;
}

bool point2d::IsOnSegment(const point2d& a, const point2d& b) const
{
    const double length = a.Distance(b);
    if (length == 0)
        return false;
    // A point past an end is farther than the length from the other end: on (0, 0)-(10, 0) the
    // point (11, 0) is 11 from a and fails.
    if (length < Distance(a) || length < Distance(b))
        return false;
    return DistanceToLine(a, b) <= kOnSegmentSide;
}

bool point3d::IsNear(const point3d& o, double tolerance) const
{
    // The tolerance holds for each axis on its own, so near points can be up to sqrt(3) times the
    // tolerance apart.
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance;
}

point3d point3d::Lerp(const point3d& b, double t) const
{
    // t is not limited to 0..1; values outside it extrapolate along the line.
    return {x + (b.x - x) * t, y + (b.y - y) * t, z + (b.z - z) * t};
}

double point3d::DistanceToSegment(const point3d& a, const point3d& b, int& end) const
{
    const point3d d = b - a;
    const point3d toA = a - *this;
    const point3d toB = b - *this;
    if (d.x * toA.x + d.y * toA.y >= 0) {
        end = 0;
        return Length3(toA.x, toA.y, toA.z);
    }
    if (d.x * toB.x + d.y * toB.y <= 0) {
        end = 1;
        return Length3(toB.x, toB.y, toB.z);
    }
    const double dotB = d.x * toB.x + d.y * toB.y + d.z * toB.z;
    const double dotA = d.x * toA.x + d.y * toA.y + d.z * toA.z;
    end = dotB > dotA ? 1 : 0;
    return std::fabs(d.y * toA.x - toA.y * d.x) / Length3(d.x, d.y, d.z);
}

CArchive& operator<<(CArchive& ar, const point2d& p) { return ar << p.x << p.y; }
CArchive& operator>>(CArchive& ar, point2d& p) { return ar >> p.x >> p.y; }
CArchive& operator<<(CArchive& ar, const point3d& p) { return ar << p.x << p.y << p.z; }
CArchive& operator>>(CArchive& ar, point3d& p) { return ar >> p.x >> p.y >> p.z; }

double Length3(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

double Distance3(const point3d& a, const point3d& b)
{
    const point3d d = b - a;
    return Length3(d.x, d.y, d.z);
}

int IntersectSegments2d(point2d& out, const point2d& p1, const point2d& p2, const point2d& q1, const point2d& q2)
{
    const point2d d1 = p2 - p1;
    const point2d d2 = q2 - q1;
    // Zero when the directions are parallel and also when either segment has no length, so the
    // division further down never sees a zero divisor.
    const double cross = d2.y * d1.x - d1.y * d2.x;
    if (cross == 0)
        return -2;
    // The cross product over the dot product is the tangent of the angle between the lines, so
    // this branch takes angles with a tangent below 0.001, about 0.06 degrees.
    if (std::fabs(0.001 * (d2.y * d1.y + d2.x * d1.x)) > std::fabs(cross)) {
        // Written as a negated "less than" so that a NaN distance also counts as not touching.
        if (!(std::fabs(q1.DistanceToLine(p1, p2)) < kTouchTolerance))
            return -1;
        // p1 is tried before p2 and wins when both touch. The point given back is the end of the
        // first segment, not the end of q it meets.
        for (const point2d* end : {&p1, &p2}) {
            if (end->Distance(q1) < kTouchTolerance || end->Distance(q2) < kTouchTolerance) {
                out = *end;
                return 0;
            }
        }
        return -1;
    }
    // c and f are the constant terms of the two lines. For (0, 0)-(2, 2) and (0, 2)-(2, 0), cross
    // is -8, c is -4 and f is 0, so out is (1, 1) and the code returned is 4.
    const double c = q2.y * q1.x - q1.y * q2.x;
    const double f = p2.y * p1.x - p1.y * p2.x;
    out.x = (d1.x * c - d2.x * f) / cross;
    out.y = (d1.y * c - d2.y * f) / cross;
    // The slack accepts a crossing that lies just past an end, which IsOnSegment alone refuses
    // because its distance to the other end exceeds the length.
    const auto onOrNear = [&out](const point2d& a, const point2d& b) {
        return out.IsOnSegment(a, b) || out.Distance(a) < kEndSlack || out.Distance(b) < kEndSlack;
    };
    int code = onOrNear(p1, p2) ? 2 : 1;
    if (onOrNear(q1, q2))
        code += 2;
    return code;
}

double TriangleAngle(double a, double b, double c)
{
    if (a < 0 || b < 0 || c < 0)
        return 0;
    // The law of cosines. The clamp keeps acos defined when rounding, or sides that cannot close a
    // triangle, push the quotient out of range: a = 5 with b = c = 2 gives -2.125, clamped to -1,
    // and so a half turn.
    const double cosine = std::clamp((c * c + b * b - a * a) / (2 * b * c), -1.0, 1.0);
    return std::acos(cosine);
}

double WrapAngle(double angle)
{
    while (angle > legacyunits::kFullTurn)
        angle -= legacyunits::kFullTurn;
    while (angle < 0)
        angle += legacyunits::kFullTurn;
    return angle;
}

// The upper limit is applied last, so hi wins if lo is greater than hi.
int ClampIndex(int value, int lo, int hi) { return std::min(std::max(value, lo), hi); }

double LagrangePolynomial(const double* xs, const double* ys, int n, double x)
{
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        // Term i equals ys[i] at xs[i] and 0 at the other points, so the sum passes through each
        // of them. The n + 1 abscissas must all differ, or a factor divides by zero.
        double term = ys[i];
        for (int j = 0; j <= n; ++j)
            if (j != i)
                term *= (x - xs[j]) / (xs[i] - xs[j]);
        sum += term;
    }
    return sum;
}

double TableInterpolate(const double* xs, const double* ys, double x, int count)
{
    if (count < 4)
        platform::ThrowInvalidArg();
    // The cubic uses points i - 2 to i + 1, chosen so that x lies in the middle interval where the
    // table allows. With 11 points at 0 to 10 and x = 4.5, i stops at 5 and points 3 to 6 are
    // used. Near or beyond the table's ends the outermost four points serve.
    int i = 2;
    while (i < count - 2 && x >= xs[i])
        ++i;
    i = ClampIndex(i, 2, count - 2);
    return LagrangePolynomial(xs + i - 2, ys + i - 2, 3, x);
}

void DraftStationTable(double draft, int steps, double* xs, double* ys)
{
    // Chord steps grow by the ratio r so that five of them reach the draft and ten
    // the chord's end; the arc parameter steps evenly, accumulated in double.
    const double r = std::pow(1.0 / draft - 1.0, 0.2);
    // The divisor sums five steps of the geometric series, so the fifth station falls on the
    // draft. The next five steps are r^5 = 1 / draft - 1 times as long together, which adds 1 -
    // draft: for a draft of 0.4 they cover 0.4 and then 0.6. With a step count other than ten the
    // last x is not the chord's end.
    const double first = draft / (1 + r + r * r + r * r * r + r * r * r * r);
    const double rise = 1.0 / steps;
    xs[0] = 0;
    ys[0] = 0;
    double step = first;
    for (int k = 1; k <= steps; ++k) {
        xs[k] = xs[k - 1] + step;
        ys[k] = ys[k - 1] + rise;
        step *= r;
    }
}

void DraftStations(double draft, double* xs, double* ys) { DraftStationTable(draft, kDraftSteps, xs, ys); }

// From s = camber * chord, the radius is (s² + (chord / 2)²) / (2s): camber 0.1 on a unit chord
// gives 0.26 / 0.2 = 1.3. It takes the sign of the camber and is not finite for a camber of 0.
double CamberRadius(double camber, double chord) { return (camber * camber + 0.25) * chord / (2 * camber); }

double DraftRoundOffset(double depth, double chord, double radius, const double* xs, const double* ys, double f)
{
    // u is the distance from the arc's top in chord fractions, 0 at the top and 0.5 at an end.
    // With depth 0.1, chord 1 and radius 1.3, u = 0.5 gives a drop of 1.3 - 1.2 = 0.1 and so an
    // offset of 0. The table must have 11 stations.
    const double u = std::fabs(0.5 - TableInterpolate(xs, ys, f, 11));
    return depth - (1 - std::cos(std::asin(u * chord / radius))) * radius;
}

void SectionEndAngles(double camber, double draft, double& entry, double& exit)
{
    // The angles are those of straight lines from the chord's ends to the arc at 0.1 and 0.8, not
    // tangents at the ends. Camber 0.1 with draft 0.5 gives about 20.3 and -18.0 degrees; exit is
    // negative for a positive height because its divisor is.
    const double radius = CamberRadius(camber, 1.0);
    double xs[kDraftSteps + 1];
    double ys[kDraftSteps + 1];
    DraftStations(draft, xs, ys);
    const auto height = [&](double x) {
        const double t = TableInterpolate(xs, ys, x, kDraftSteps + 1);
        return camber - (1 - std::cos(std::asin(std::fabs(0.5 - t) / radius))) * radius;
    };
    // The exit divisor is 0.8 - 1.0 as computed, -0.19999999999999996.
    entry = std::atan(height(0.1) / 0.1) * legacyunits::kDegreesPerRadian;
    exit = std::atan(height(0.8) / (0.8 - 1.0)) * legacyunits::kDegreesPerRadian;
}
