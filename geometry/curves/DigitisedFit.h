// One cubic Bezier fitted to an ordered run of digitised points: the ends stay on the
// first and last point, the end tangent directions are given, the two handle lengths
// come from least squares over chord-length parameters, and Newton steps on the
// parameters improve the fit until the largest squared deviation of an inner point
// falls below the tolerance or the iteration limit is reached. The best curve seen is
// the result; the point run is never split.
//
// Points are doubles, (x, y) pairs in the plane forms and (x, y, z) triples in space.
// The result buffer receives the four control points B0..B3 (8 or 12 doubles). Fewer
// than two points leave the buffer untouched. Any number of points is accepted.
#pragma once

// Plane form, both end tangents from the data: the first pair of points gives the start
// direction, the last pair (from the last point back) the end direction. count is the
// number of doubles, twice the number of points. At most 100 iterations.
void fit_bezier_free_ends(const double* points, int count, double tolerance, double* result);
// As fit_bezier_free_ends with the end direction (-1, 0): the curve arrives at its last
// point moving in +x with no slope.
void fit_bezier_level_end(const double* points, int count, double tolerance, double* result);
// As fit_bezier_free_ends with the start direction (1, 0).
void fit_bezier_level_start(const double* points, int count, double tolerance, double* result);
// Space form, tangents from the data; count is the number of points. At most 5000
// iterations.
void fit_bezier_xyz(const double* points, int count, double tolerance, double* result);

// The names by which the curve classes call the fitter.
inline void DigitisedFitGG(const double* points, int count, double tolerance, double* result)
{
    fit_bezier_free_ends(points, count, tolerance, result);
}
inline void DigitisedFitFwd(const double* points, int count, double tolerance, double* result)
{
    fit_bezier_level_end(points, count, tolerance, result);
}
inline void DigitisedFitAft(const double* points, int count, double tolerance, double* result)
{
    fit_bezier_level_start(points, count, tolerance, result);
}
inline void DigitisedFitXYZ(const double* points, int count, double tolerance, double* result)
{
    fit_bezier_xyz(points, count, tolerance, result);
}
