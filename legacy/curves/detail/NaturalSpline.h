// The natural cubic spline the legacy curves share: the second-derivative recurrence,
// the bisection for a parameter's interval and the cubic between two knots.
#pragma once

#include "platform/Array.h"

#include <span>
#include <vector>

namespace naturalspline {

// What a knot whose parameter repeats its neighbour's does to the recurrence.
enum class Coincident {
    Divide, // nothing special: equal parameters give non-finite values
    ZeroDifference, // the divided-difference term is 0
    ZeroBoth, // the second derivative and the divided-difference term are 0
};

// Second derivatives y2 of values c over parameters t (n of each, n >= 2), with work
// as scratch of n; zero at both ends.
void SecondDerivatives(std::span<const double> t, std::span<const double> c, std::span<double> y2,
                       std::span<double> work, Coincident rule);

// The lower knot of the interval that holds x among n knots (n >= 2) whose
// parameters at(i) give, found by bisection; values outside the knots fall in the
// end intervals.
template <class At>
int BisectBy(int n, double x, At at)
{
    int lo = 0;
    int hi = n - 1;
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        if (x < at(mid))
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

inline int Bisect(std::span<const double> t, double x)
{
    return BisectBy(static_cast<int>(t.size()), x, [&t](int i) { return t[static_cast<size_t>(i)]; });
}

// Where x falls: the interval lo, lo + 1 of width h and the cubic's weights
// A = (t_hi - x)/h, B = (x - t_lo)/h.
struct Weights {
    int lo = 0;
    int hi = 1;
    double h = 0;
    double a = 0;
    double b = 0;
};

// The interval and weights of x (n >= 2); false on an interval of zero width.
bool WeightsAt(std::span<const double> t, double x, Weights& w);

// The cubic of the interval lo, lo + 1 at A = (t_hi - x)/h, B = (x - t_lo)/h.
inline double Cubic(double a, double b, double cLo, double cHi, double y2Lo, double y2Hi, double h)
{
    return a * cLo + b * cHi + ((a * a * a - a) * y2Lo + (b * b * b - b) * y2Hi) * (h * h) / 6.0;
}

// The cubic at the weights w of values c with second derivatives y2.
inline double Cubic(const Weights& w, double cLo, double cHi, std::span<const double> y2)
{
    return Cubic(w.a, w.b, cLo, cHi, y2[static_cast<size_t>(w.lo)], y2[static_cast<size_t>(w.hi)], w.h);
}

// One coordinate of every point, as the recurrence takes its values.
template <class Point>
std::vector<double> Coordinates(const CArray<Point>& points, double Point::* coordinate)
{
    std::vector<double> values(static_cast<size_t>(points.GetSize()));
    for (int i = 0; i < points.GetSize(); ++i)
        values[static_cast<size_t>(i)] = points.GetAt(i).*coordinate;
    return values;
}

} // namespace naturalspline
