// End angles, end vectors and the inner-tangent solve of chains and edge curves.
#include "geometry/detail/ChainTangents.h"

#include "platform/Assert.h"

#include <cmath>
#include <vector>

namespace chaintangents {

namespace {

// Chords flatter than this in y count as having no depth.
constexpr double kNoDepth = 1e-10;
// The end y-angle keeps its factor only this far (Degrees) off the vertical.
constexpr double kNearVertical = 10.0;

double Degrees(double radians) { return radians / kDegree; }

} // namespace

void EndAngles(const Point3d& d, const Point3d& e, double startYFactor, double endYFactor, Point3d& start,
               Point3d& end)
{
    // The ratio drops the chord's direction, so the angle stays within -90 to 90: x = 100 over z =
    // 100 gives 45, as does -100 over -100.
    start.x = d.z == 0.0 ? 90.0 : Degrees(std::atan(d.x / d.z));
    end.x = e.z == 0.0 ? 90.0 : Degrees(std::atan(e.x / e.z));
    // Signed test: a chord running toward smaller y counts as having no depth.
    start.y = d.y < kNoDepth ? 90.0 : startYFactor * std::atan(d.z / d.y) / kDegree;
    // A level chord needs its own test, because atan(0) would give 0 instead of 90.
    if (std::fabs(e.y) < kNoDepth || e.z == 0.0) {
        end.y = 90.0;
    } else {
        const double g = Degrees(std::atan(e.z / e.y));
        // 90 - |g| is the distance from the vertical: g = 85 leaves 5 and is kept, g = 60 leaves
        // 30 and is multiplied.
        end.y = 90.0 - std::fabs(g) > kNearVertical ? endYFactor * g : g;
    }
}

Point3d EndVector(const Point3d& angles, double dz)
{
    // The test avoids dividing by tan(0). An x angle of 90 from a level chord does no harm below,
    // since its large tangent is multiplied by dz = 0.
    const double c = angles.y == 0.0 ? 0.0 : 1.0 / std::tan(angles.y * kDegree);
    return Point3d(std::tan(angles.x * kDegree) * dz, c * dz, dz);
}

double ChordLength(const Point3d& a, const Point3d& b) { return (b - a).norm(); }

void SolvePointTangents(const Point3i* pts, int n, const Point3d& T0, const Point3d& Tn, MyMatrix& tangents)
{
    // Null points are acceptable only for n below 3, because the solve reads points just for inner
    // tangents.
    const std::vector<Point3d> dpts = pts == nullptr ? std::vector<Point3d>() : std::vector<Point3d>(pts, pts + n);
    SolveTangents(dpts.data(), n, T0, Tn, tangents);
}

void InnerTangents(const Point3i* pts, int n, const Point3d& start, const Point3d& end, MyMatrix& tangents)
{
    QUORR_ASSERT(pts != nullptr && n >= 2);
    const double dz0 = pts[1].z - pts[0].z;
    const double dzE = pts[n - 1].z - pts[n - 2].z;
    SolvePointTangents(pts, n, EndVector(start, dz0), EndVector(end, dzE), tangents);
}

Point3d Column(const MyMatrix& tangents, int k)
{
    return Point3d(tangents(0, k), tangents(1, k), tangents(2, k));
}

void SolveTangents(const Point3d* pts, int n, const Point3d& T0, const Point3d& Tn, MyMatrix& tangents)
{
    // Sizes are passed as columns, then rows, while elements are addressed as (row, column).
    tangents.size(n, 3);
    if (n < 1)
        return;
    tangents.setColVector(0, T0);
    if (n >= 3) {
        // r[k] = L_k / L_(k-1), r[0] = 1.
        std::vector<double> r(n - 1, 0.0);
        r[0] = 1.0;
        double previous = ChordLength(pts[0], pts[1]);
        for (int k = 1; k <= n - 2; ++k) {
            const double length = ChordLength(pts[k], pts[k + 1]);
            r[k] = previous == 0.0 ? 0.0 : length / previous;
            previous = length;
        }

        const int m = n - 2;
        // Column c of A, B and C belongs to the inner point c + 1.
        MyMatrix A(m, m);
        // Each column states that the second derivatives meet at inner point k: r[k-1] r[k]^2
        // T[k-1] + 2 r[k] (1 + r[k]) T[k] + T[k+1] = 3 P[k+1] + 3 (r[k]^2 - 1) P[k] - 3 r[k]^2
        // P[k-1]. For equal chords this is T[k-1] + 4 T[k] + T[k+1] = 3 (P[k+1] - P[k-1]).
        for (int c = 0; c < m; ++c) {
            const double rk = r[c + 1];
            A(c, c) = 2.0 * rk * (1.0 + rk);
            if (c > 0)
                A(c - 1, c) = r[c] * rk * rk;
            if (c + 1 < m)
                A(c + 1, c) = 1.0;
        }
        MyMatrix B(m, n);
        for (int j = 0; j < m; ++j) {
            const double rk = r[j + 1];
            B(j, j) = -3.0 * rk * rk;
            B(j + 1, j) = 3.0 * (rk * rk - 1.0);
            B(j + 2, j) = 3.0;
        }
        MyMatrix C(m, 2);
        // The end tangents are known, so their terms move to the right-hand side with the sign
        // reversed.
        C(0, 0) = -(r[1] * r[1]) * r[0];
        C(1, m - 1) = -1.0;
        MyMatrix E(2, 3);
        E.setColVector(0, T0);
        E.setColVector(1, Tn);
        MyMatrix P(n, 3);
        for (int k = 0; k < n; ++k)
            P.setColVector(k, pts[k]);

        // Unknown tangents are columns of V in V * A = P * B + E * C, so the inverse must multiply
        // from the right.
        const MyMatrix V = (P * B + E * C) * MyMatrix::luInverse(A);
        for (int c = 0; c < m; ++c)
            tangents.setColVector(c + 1, Point3d(V(0, c), V(1, c), V(2, c)));
    }
    if (n >= 2)
        tangents.setColVector(n - 1, Tn);
}

double SegmentScale(const Point3d* pts, int k)
{
    // The first segment has no chord before it; pts[k - 1] would lie outside the array.
    if (k == 0)
        return 1.0;
    const double before = ChordLength(pts[k - 1], pts[k]);
    return before == 0.0 ? 0.0 : ChordLength(pts[k], pts[k + 1]) / before;
}

Point3i StartDerivative(const MyMatrix& tangents, int k, double s)
{
    // Rounding before scaling affects the result: 10.4 times 1.5 gives 15 this way, not 16.
    return Point3i(Column(tangents, k)) * s;
}

Point3i EndDerivative(const MyMatrix& tangents, int k) { return Point3i(Column(tangents, k + 1)); }

} // namespace chaintangents
