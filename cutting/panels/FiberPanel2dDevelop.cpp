// The fibre panel's construction, copies and its own development: the strip laid flat
// from straight side lengths in 3D, as the fibre and tape machines' panels are laid.
#include "cutting/panels/FiberPanel2d.h"

#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>

namespace {

// A side of the strip in whole units: the length in 3D, rounded half up.
double Side(const Point3i& a, const Point3i& b)
{
    return static_cast<double>(modelunits::roundHalfUp((a - b).norm()));
}

Point2d DevelopFibreUnit(const Point2d& v)
{
    const double len = v.norm();
    return len == 0.0 ? v : v * (1.0 / len);
}

// The cosine rule's angle between sides a and b (opposite c). A side of no length
// gives no angle; rounded sides that break the triangle inequality give a cosine
// beyond [-1, 1], taken at its limit so that the vertex still lands on the line.
double Angle(double a, double b, double c)
{
    if (a == 0.0 || b == 0.0)
        return 0.0;
    const double x = (a * a + b * b - c * c) / (2.0 * a * b);
    return std::acos(std::clamp(x, -1.0, 1.0));
}

std::unique_ptr<FiberPanel2d::path_t> CopyPiece(const FiberPanel2d::path_t& piece)
{
    return std::make_unique<FiberPanel2d::path_t>(piece);
}

} // namespace

FiberPanel2d::FiberPanel2d() = default;

FiberPanel2d::FiberPanel2d(CrossPanel2d* panel) : CrossPanel2d(panel) {}

FiberPanel2d::FiberPanel2d(FiberPanel2d* other) : CrossPanel2d(static_cast<CrossPanel2d*>(other))
{
    if (other == nullptr)
        return;
    topPoints3d = other->topPoints3d;
    bottomPoints3d = other->bottomPoints3d;
    topAndBottomFetched = other->topAndBottomFetched;
    pokePoint = other->pokePoint;
    pokePoint3d = other->pokePoint3d;
    hasPoke = other->hasPoke;
    pokePointsBuilt = other->pokePointsBuilt;
    fibreMachineId = other->fibreMachineId;
    for (const std::unique_ptr<stored_path_t>& path : other->paths)
        paths.push_back(std::make_unique<stored_path_t>(*path));
    fibreMachine = other->fibreMachine;
    totalFibreLength = other->totalFibreLength;
    projectedCheck = other->projectedCheck;
    for (const std::unique_ptr<path_t>& piece : other->pieces)
        pieces.push_back(CopyPiece(*piece));
    topAllowance = other->topAllowance;
    bottomAllowance = other->bottomAllowance;
    sideAllowance = other->sideAllowance;
    turnRadius = other->turnRadius;
    allowanceLines = other->allowanceLines;
    pathsTrimmedByTurns = other->pathsTrimmedByTurns;
}

void FiberPanel2d::DevelopPanel()
{
    develop_triangles();
    develop_left();
    develop_right();
}

void FiberPanel2d::develop_triangles()
{
    if (tris3d == nullptr || numTris <= 0 || points2d == nullptr || points3d == nullptr)
        return;
    const Point3i* P = points3d;
    Point2d* Q = points2d;
    // ca: the side from the next even triangle's first vertex to its last; cb: the
    // side from the next odd triangle's last vertex to its first. Each triangle
    // measures the other two of its sides.
    double ca = 0.0;
    double cb = 0.0;
    for (int t = 0; t < numTris; ++t) {
        const int p0 = tris3d[t].x;
        const int p1 = tris3d[t].y;
        const int p2 = tris3d[t].z;
        if (t == 0) {
            const double s01 = Side(P[p0], P[p1]);
            const double s12 = Side(P[p1], P[p2]);
            const double s20 = Side(P[p2], P[p0]);
            Q[p0] = Point2d(0.0, 0.0);
            Q[p1] = Point2d(s01, 0.0);
            Q[p2] = Q[p0] + DevelopFibreUnit((Q[p1] - Q[p0]).rotate(Angle(s20, s01, s12))) * s20;
            ca = s20;
            cb = s12;
        } else if (t % 2 == 0) {
            // Clockwise about the first vertex from the shared side: the literal
            // 2*pi of the stored shapes, not the full-precision one.
            const double c = Side(P[p0], P[p1]);
            cb = Side(P[p1], P[p2]);
            const double theta = modelunits::kTwoPi - Angle(ca, c, cb);
            Q[p1] = Q[p0] + DevelopFibreUnit((Q[p2] - Q[p0]).rotate(theta)) * c;
        } else {
            const double c = Side(P[p2], P[p1]);
            ca = Side(P[p1], P[p0]);
            Q[p1] = Q[p2] + DevelopFibreUnit((Q[p0] - Q[p2]).rotate(Angle(cb, c, ca))) * c;
        }
    }
}
