// Readable comparisons of points and point lists for the intersection, clipping and
// slicing tests: a failure names the coordinates instead of dumping bytes.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace geomtest {

// Seventeen significant digits tell any two different doubles apart, so points that miss the
// tolerance don't print alike. At the stream's default of six, 1.0000001 and 1 would both read as
// 1.
inline std::string Str(const Point2d& p)
{
    std::ostringstream s;
    s.precision(17);
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}
inline std::string Str(const Point2i& p) { return Str(Point2d(p)); }
inline std::string Str(const Point3d& p)
{
    std::ostringstream s;
    s.precision(17);
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}
inline std::string Str(const Point3i& p) { return Str(Point3d(p)); }

// Joins the points with single blanks, as in [(1, 2) (3, 4)], and gives [] for an empty list.
// Overloading picks the point printer for P.
template <class P>
std::string Str(const std::vector<P>& pts)
{
    std::string s = "[";
    for (size_t i = 0; i < pts.size(); ++i)
        s += (i ? " " : "") + Str(pts[i]);
    return s + "]";
}

inline double Dist(const Point2d& a, const Point2d& b) { return (a - b).norm(); }
inline double Dist(const Point3d& a, const Point3d& b) { return (a - b).norm(); }
// Converting first means the subtraction happens in double, where far-apart int coordinates cannot
// overflow.
inline double Dist(const Point2i& a, const Point2i& b) { return Dist(Point2d(a), Point2d(b)); }
inline double Dist(const Point3i& a, const Point3i& b) { return Dist(Point3d(a), Point3d(b)); }

// Points within tol of each other (exact for integer points with tol 0).
template <class P>
::testing::AssertionResult Near(const P& got, const P& want, double tol = 1e-9)
{
    // A NaN distance compares false and so ends in the failure branch.
    if (Dist(got, want) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

// Compares point by point from the start, so the same loop begun at another vertex fails. The size
// check comes first and keeps want[i] in range.
template <class P>
::testing::AssertionResult SamePath(const std::vector<P>& got, const std::vector<P>& want, double tol = 1e-9)
{
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i)
        same = Dist(got[i], want[i]) <= tol;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

template <class P>
std::vector<P> Path(const P* pts, int n)
{
    // Copies the points; the caller still owns the array.
    return pts != nullptr && n > 0 ? std::vector<P>(pts, pts + n) : std::vector<P>();
}

} // namespace geomtest
