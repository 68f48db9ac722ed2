// The point searches and samplings that the NURBS surface offers (and the NURBS curve
// with itself standing in for a surface): the surface point at a given x and z, points
// on iso-lines at a given x or z, rows of such points between two points, a mesh
// between the four corners, and iso-lines at even parameter steps.
#pragma once

#include "geometry/Point3d.h"

#include <vector>

namespace nurbsqueries {

// A surface to search: its point at unit parameters (u, v) with the first derivatives
// by those unit parameters (not by the knot parameters: the Newton steps move the unit
// parameters, and a knot domain wider than 1 would make every step overshoot).
class Evaluator {
public:
    virtual Point3d At(double u, double v, Point3d& Cu, Point3d& Cv) const = 0;

protected:
    ~Evaluator() = default;
};

// Residuals at or below this (in the model's units) end a search as found.
constexpr double kSearchTolerance = 1e-4;
constexpr int kMaxSearchSteps = 50;

// Alternating Newton steps in v on the x residual and in u on the z residual; writes
// p.y. With eachWithin the answer is whether both residuals are within the tolerance,
// otherwise whether their length is.
bool PointAtXZ(const Evaluator& s, Point3d& p, bool eachWithin);
// On the iso-line of u: writes p.y and p.z; true when x was matched.
bool PointAtX(const Evaluator& s, Point3d& p, double u);
// On the iso-line of v: writes p.x and p.y; true when z was matched.
bool PointAtZ(const Evaluator& s, Point3d& p, double v);

// n points from a to b (kept as given), the inner ones stepped from their predecessor
// in x and z and completed by PointAtXZ; none for n < 2.
std::vector<Point3d> SurfacePoints(const Evaluator& s, Point3d a, Point3d b, int n, bool eachWithin);
// As above stepped in x only and completed by PointAtX(p, u).
std::vector<Point3d> SurfacePointsAtU(const Evaluator& s, Point3d a, Point3d b, int n, double u);
// As above stepped in z only and completed by PointAtZ(p, v).
std::vector<Point3d> VerticalSurfacePoints(const Evaluator& s, Point3d a, Point3d b, int n, double v);
// nUp rows of nAcross points from the foot (u = 0) to the head (u = 1), each row from
// the luff (v = 0) to the leech (v = 1); none when either count is below 2.
std::vector<Point3d> Mesh(const Evaluator& s, int nAcross, int nUp, bool eachWithin);
// n points along v = vFixed at u = 0, 1/(n - 1), ..., 1 (alongU), or along u = uFixed
// at v = 0 ... 1; none for n < 2.
std::vector<Point3d> IsoLine(const Evaluator& s, int n, bool alongU, double fixed);

} // namespace nurbsqueries
