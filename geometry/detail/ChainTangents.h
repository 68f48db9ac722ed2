// The tangent construction shared by the Bezier chains and the luff and leech edge
// curves: end angles from the end chords, end vectors from those angles, and the
// dense solve that gives every inner point the tangent of a curve whose second
// derivative is continuous. Each curve kind passes only the factors it differs in.
// Also the point arrays the chains own.
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/NewArray.h"

#include <vector>

namespace chaintangents {

// One degree in radians, from pi written to 14 decimals (not the full-precision
// value): every stored chain and edge curve was built with it.
inline constexpr double kDegree = modelunits::kDegree;

// End angles in degrees of a chain whose first chord is d and last chord is e.
// x: angle in the x-z plane from the z axis (90 for a chord without height);
// y: angle in the y-z plane from the y axis (90 for a chord without depth).
// The start y-angle is multiplied by startYFactor; the end y-angle by endYFactor, but
// only while it stays more than 10 degrees off the vertical. z is left as it was.
void EndAngles(const Point3d& d, const Point3d& e, double startYFactor, double endYFactor, Point3d& start,
               Point3d& end);

// The tangent vector at an end whose chord rises by dz, from its two angles:
// (tan(x) dz, dz / tan(y), dz), without a y part when the y-angle is 0.
Point3d EndVector(const Point3d& angles, double dz);

// Lengths of the n - 1 chords of pts, as the ratios use them.
double ChordLength(const Point3d& a, const Point3d& b);

// tangents becomes 3 rows by n columns: T0 in column 0, Tn in column n - 1 and, for
// n >= 3, the inner tangents of the tridiagonal system between them. A chord that
// follows a zero-length one gets the ratio 0, so repeated points give finite tangents.
void SolveTangents(const Point3d* pts, int n, const Point3d& T0, const Point3d& Tn, MyMatrix& tangents);

// SolveTangents over the double copies of n model-unit points (none when pts is null).
void SolvePointTangents(const Point3i* pts, int n, const Point3d& T0, const Point3d& Tn, MyMatrix& tangents);

// The tangent matrix of a chain through n >= 2 model-unit points whose end angles are
// start and end: the end vectors from the rises of the end chords, then the solve.
void InnerTangents(const Point3i* pts, int n, const Point3d& start, const Point3d& end, MyMatrix& tangents);

// Column k of the tangent matrix.
Point3d Column(const MyMatrix& tangents, int k);

// The scale of a segment's start tangent: chord k over chord k - 1 (1 for the first
// segment). After a zero-length chord the scale is 0, as the ratio of the solve is,
// instead of a division by zero whose infinity would reach the model-unit handles.
double SegmentScale(const Point3d* pts, int k);

// Model-unit derivatives of segment k: the start one rounded, multiplied by s and
// rounded again; the end one rounded. Rounding is floor(v + 0.5).
Point3i StartDerivative(const MyMatrix& tangents, int k, double s);
Point3i EndDerivative(const MyMatrix& tangents, int k);

// A new array holding a copy of the n points; null when there are none.
template <class T>
T* CopyPoints(const T* pts, int n)
{
    return newarray::CopyOrNull(newarray::View(pts, n));
}

// Replaces the array by a new one of n + 1 points with p before position index
// (n appends; an index outside 0 .. n is taken as the nearer end). Returns n + 1.
template <class T>
int InsertPoint(T*& pts, int& n, const T& p, int index)
{
    if (index < 0)
        index = 0;
    if (index > n)
        index = n;
    std::vector<T> grown(pts, pts + n);
    grown.insert(grown.begin() + index, p);
    newarray::Replace(pts, n, grown);
    return n;
}

} // namespace chaintangents
