// Geodesics on the patch-list surface by relaxation of a straight start path, with the
// lifted straight path and the two path lengths.
#include "geometry/curves/CGeodesic.h"

#include "geometry/curves/CubicBezierSurface.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// Counts chosen by the geodesic when the caller leaves it the choice.
constexpr int kMinChosenPoints = 20;
constexpr int kMaxChosenPoints = 60;
// Ends closer than this (model units) make a two-point geodesic when the count is chosen.
constexpr double kTwoPointDistance = 50.0;
// Ends this close (model units) are measured over a three-point geodesic.
constexpr double kThreePointDistance = 100.0;
// Slope steps of a spinnaker: cross-cut, hybrid cross-cut, and the depth queries of
// GetOffset.
constexpr int kSpinStep = 50;
constexpr int kHybridSpinStep = 500;
constexpr int kSpinOffsetStep = 20;
// Largest move of one pass: 100 m. Corrections of a nearly singular system may be far
// larger; the depth query brings a moved point back into the outline anyway, and thirteen
// such moves stay within the int coordinates.
constexpr double kMaxCorrection = 1e7;

double Distance(const Point3i& a, const Point3i& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double dz = static_cast<double>(b.z) - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One point every POINT_SEPARATION, ends included, rounded half up.
int CountFromDistance(double distance)
{
    const double count = std::floor(distance / CGeodesic::POINT_SEPARATION + 0.5) + 1.0;
    return count > 1e6 ? 1000000 : static_cast<int>(count);
}

int& FreeCoordinate(Point3i& p, bool freeZ) { return freeZ ? p.z : p.x; }

} // namespace

CGeodesic::CGeodesic(CubicBezierSurface& surface) : m_surface(&surface) {}

CGeodesic::~CGeodesic() = default;

bool CGeodesic::GetOffset(Point3i& p)
{
    if (m_spin)
        m_step = kSpinOffsetStep;
    return offset(p);
}

bool CGeodesic::offset(Point3i& p)
{
    bool onEdge = false;
    Point3d unused;
    return m_surface->Offset_New(p, onEdge, unused);
}

bool CGeodesic::offset(Point3i& p, bool& onEdge, Point3d& d) { return m_surface->Offset_New(p, onEdge, d); }

Point3i* CGeodesic::GetSurfacePoints(Point3i a, Point3i b, int& n)
{
    if (n == 0)
        n = std::max(CountFromDistance(Distance(a, b)), kMinChosenPoints);
    else if (n < 2)
        n = 2;

    std::vector<Point3i> pts(static_cast<size_t>(n));
    pts[0] = a;
    pts[n - 1] = b;
    // Truncated steps: the last inner point may stop short of b by up to n - 2 units.
    const int dx = (b.x - a.x) / (n - 1);
    const int dz = (b.z - a.z) / (n - 1);
    Point3i current = a;
    for (int i = 1; i < n - 1; ++i) {
        // Each step starts from the point as the depth query left it.
        current.x += dx;
        current.z += dz;
        offset(current);
        pts[i] = current;
    }
    return newarray::Copy(pts);
}

Point3i* CGeodesic::ComputeGeodesic(Point3i a, Point3i b, int& n, double power)
{
    if (m_spin)
        m_step = m_hybridCross ? kHybridSpinStep : kSpinStep;

    const double distance = Distance(a, b);
    if (n == 0 && distance > kTwoPointDistance)
        n = std::clamp(CountFromDistance(distance), kMinChosenPoints, kMaxChosenPoints);
    if (n < 2)
        n = 2;

    std::vector<Point3i> pts(static_cast<size_t>(n));
    pts[0] = a;
    pts[n - 1] = b;
    if (n == 2)
        return newarray::Copy(pts);

    for (int i = 1; i < n - 1; ++i) {
        const double f = std::pow(static_cast<double>(i) / (n - 1), power);
        pts[i] = Point3i(a.x + truncate(f * (b.x - a.x)), 0, a.z + truncate(f * (b.z - a.z)));
    }

    // A mostly fore-and-aft path relaxes up and down, any other sideways in x.
    const int dxs = (b.x - a.x) / (n - 1);
    const int dzs = (b.z - a.z) / (n - 1);
    const bool freeZ = truncate(0.8 * std::abs(dxs)) > std::abs(dzs);
    Relax(pts, freeZ);

    for (int i = 1; i < n - 1; ++i) {
        if (!offset(pts[i]) && !check_luff(pts[i]) && !check_leech(pts[i]))
            check_foot(pts[i]);
    }

    const int dx = pts[n - 1].x - pts[0].x;
    const int dz = pts[n - 1].z - pts[0].z;
    const bool reverse = std::abs(dz) > std::abs(dx) ? dz < 0 : (dz < 0 && dx < 0);
    if (reverse)
        std::reverse(pts.begin(), pts.end());
    return newarray::Copy(pts);
}

void CGeodesic::Relax(std::span<Point3i> pts, bool freeZ)
{
    const int n = static_cast<int>(pts.size());
    if (m_maxIterations < 0)
        return;
    const int rows = n - 2;
    std::vector<double> slope(n, 0.0), length(n - 1, 0.0);
    std::vector<double> lower(rows), diag(rows), upper(rows), rhs(rows), correction(rows);

    double err = 2.0 * m_tolerance;
    int passes = 0;
    while (err > m_tolerance) {
        // Slopes dy/dq by a forward difference; the probe is a copy, so the point keeps
        // the depth and the position its own query gave it.
        for (int i = 1; i <= rows; ++i) {
            offset(pts[i]);
            Point3i probe = pts[i];
            FreeCoordinate(probe, freeZ) += m_step;
            offset(probe);
            slope[i] = static_cast<double>(probe.y - pts[i].y) / m_step;
        }

        // Every segment but the last divides a ratio below, so a zero length among them
        // ends the relaxation (the last-but-one included: it would make the last
        // equation's ratio infinite).
        for (int i = 0; i < n - 1; ++i) {
            length[i] = Distance(pts[i], pts[i + 1]);
            if (length[i] == 0.0 && i < n - 2)
                return;
        }

        // Row j: the correction of inner point j + 1 that makes the path's direction,
        // tilted by the surface slope, turn evenly over its neighbouring segments.
        for (int j = 0; j < rows; ++j) {
            const double r = length[j + 1] / length[j];
            const double s = slope[j + 1];
            auto g = [&](Point3i& p) { return p.y * s + FreeCoordinate(p, freeZ); };
            rhs[j] = r * g(pts[j]) - (1.0 + r) * g(pts[j + 1]) + g(pts[j + 2]);
            diag[j] = (s * s + 1.0) * (1.0 + r);
            lower[j] = j == 0 ? 0.0 : -(slope[j + 1] * slope[j] + 1.0) * r;
            upper[j] = j == rows - 1 ? 0.0 : -1.0 - slope[j + 2] * slope[j + 1];
        }

        // Thomas algorithm: forward elimination, back substitution.
        for (int j = 1; j < rows; ++j) {
            const double w = lower[j] / diag[j - 1];
            diag[j] -= w * upper[j - 1];
            rhs[j] -= w * rhs[j - 1];
        }
        correction[rows - 1] = rhs[rows - 1] / diag[rows - 1];
        for (int j = rows - 2; j >= 0; --j)
            correction[j] = (rhs[j] - upper[j] * correction[j + 1]) / diag[j];

        // The last correction is left out of the measure of the pass.
        double sum = 0.0;
        for (int j = 0; j < rows - 1; ++j)
            sum += correction[j] * correction[j];
        for (double c : correction) {
            if (!std::isfinite(c))
                return;
        }
        for (int j = 0; j < rows; ++j) {
            const double c = std::clamp(correction[j], -kMaxCorrection, kMaxCorrection);
            FreeCoordinate(pts[j + 1], freeZ) += roundHalfUp(c);
        }

        err = std::sqrt(sum / rows);
        ++passes;
        if (passes > m_maxIterations)
            break;
    }
}

double CGeodesic::ComputeSurfaceDistance(Point3i a, Point3i b, int& n)
{
    const double straight = Distance(a, b);
    if (n == 0)
        n = CountFromDistance(straight);
    if (n < 2)
        n = 2;
    if (n == 2)
        return straight;

    const int dx = (b.x - a.x) / (n - 1);
    const int dz = (b.z - a.z) / (n - 1);
    double sum = 0.0;
    Point3i previous = a;
    Point3i step = a;
    for (int i = 1; i < n - 1; ++i) {
        step.x += dx;
        step.z += dz;
        // Only the depth is taken: the path stays on the straight line in x and z.
        Point3i lifted = step;
        if (!offset(lifted))
            return straight;
        const Point3i point(step.x, lifted.y, step.z);
        sum += Distance(previous, point);
        previous = point;
    }
    return sum + Distance(previous, b);
}

double CGeodesic::ComputeGeoDistance(Point3i a, Point3i b, int& n)
{
    if (a == b)
        return 0.0;
    const double straight = Distance(a, b);
    if (n == 0)
        n = CountFromDistance(straight);
    if (n < 2)
        n = 2;
    if (straight <= kThreePointDistance)
        n = 3;

    const std::unique_ptr<Point3i[]> path(ComputeGeodesic(a, b, n, 1.0));
    if (n <= 2)
        return straight;
    double sum = 0.0;
    Point3i previous;
    for (int i = 0; i < n; ++i) {
        Point3i lifted = path[i];
        if (!offset(lifted))
            return straight;
        const Point3i point(path[i].x, lifted.y, path[i].z);
        if (i > 0)
            sum += Distance(previous, point);
        previous = point;
    }
    return sum;
}

void CGeodesic::GetUVFromSurface(Point3i p, int& patch, double& u, double& v)
{
    m_surface->GetUVFromSurface(p, patch, u, v);
}

Point3i CGeodesic::FindLeftAtZ(int z) { return m_surface->FindLeftAtZ(z); }
Point3i CGeodesic::FindRightAtZ(int z) { return m_surface->FindRightAtZ(z); }
Point3i CGeodesic::FindBottomAtX(int x) { return m_surface->FindBottomAtX(x); }
Point3i CGeodesic::FindTopAtX(int x) { return m_surface->FindTopAtX(x); }
Point3i CGeodesic::FindLeftAtZ(int z, int& patch, double& t) { return m_surface->FindLeftAtZ(z, patch, t); }
Point3i CGeodesic::FindRightAtZ(int z, int& patch, double& t) { return m_surface->FindRightAtZ(z, patch, t); }
Point3i CGeodesic::FindBottomAtX(int x, int& patch, double& t) { return m_surface->FindBottomAtX(x, patch, t); }
Point3i CGeodesic::FindTopAtX(int x, int& patch, double& t) { return m_surface->FindTopAtX(x, patch, t); }

Point3i CGeodesic::GetTack() { return m_surface->GetBottomLeft(); }
Point3i CGeodesic::GetClew() { return m_surface->GetBottomRight(); }

bool CGeodesic::check_luff(Point3i& p)
{
    const Point3i L = m_surface->FindLeftAtZ(p.z);
    const Point3i R = m_surface->FindRightAtZ(p.z);
    if (p.x < L.x && p.x < R.x && p.z == L.z) {
        p = L;
        return true;
    }
    return false;
}

bool CGeodesic::check_leech(Point3i& p)
{
    const Point3i L = m_surface->FindLeftAtZ(p.z);
    const Point3i R = m_surface->FindRightAtZ(p.z);
    if (p.x > L.x && p.x > R.x && p.z == R.z) {
        p = R;
        return true;
    }
    return false;
}

bool CGeodesic::check_foot(Point3i& p)
{
    const Point3i tack = GetTack();
    const Point3i clew = GetClew();
    if (!(tack.x <= p.x && p.x <= clew.x && p.z < 0))
        return false;
    // Onto z = 0 at the same x, with the foot's depth there when the foot reaches that x.
    // The patch index, not the zero point, tells a miss: the foot starts at a tack that
    // may stand at the origin.
    int patch = -1;
    double t = 0.0;
    const Point3i foot = m_surface->FindBottomAtX(p.x, patch, t);
    const bool footFound = patch >= 0;
    p = Point3i(p.x, footFound ? foot.y : p.y, 0);
    return true;
}
