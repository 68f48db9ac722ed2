// Points in test failures: every point type prints its coordinates (doubles in their
// shortest exact form, so that a miss by one ulp shows), and points and point lists
// compare within a tolerance with a message naming both sides.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2f.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "geometry/Point4d.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// A coordinate as the shortest text that reads back to the same value.
template <class T>
std::string Coordinate(T v)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

inline std::string Str(const Point2i& p) { return "(" + Coordinate(p.x) + ", " + Coordinate(p.y) + ")"; }
inline std::string Str(const Point2f& p) { return "(" + Coordinate(p.x) + ", " + Coordinate(p.y) + ")"; }
inline std::string Str(const Point2d& p) { return "(" + Coordinate(p.x) + ", " + Coordinate(p.y) + ")"; }
inline std::string Str(const Point3i& p)
{
    return "(" + Coordinate(p.x) + ", " + Coordinate(p.y) + ", " + Coordinate(p.z) + ")";
}
inline std::string Str(const Point3f& p)
{
    return "(" + Coordinate(p.x) + ", " + Coordinate(p.y) + ", " + Coordinate(p.z) + ")";
}
inline std::string Str(const Point3d& p)
{
    return "(" + Coordinate(p.x) + ", " + Coordinate(p.y) + ", " + Coordinate(p.z) + ")";
}
inline std::string Str(const Point4d& p)
{
    return "(" + Coordinate(p.x) + ", " + Coordinate(p.y) + ", " + Coordinate(p.z) + ", " + Coordinate(p.w) + ")";
}

template <class P>
std::string Str(const std::vector<P>& pts)
{
    std::string s = "[";
    for (std::size_t i = 0; i < pts.size(); ++i)
        s += (i ? " " : "") + Str(pts[i]);
    return s + "]";
}

// Straight-line distance.
inline double Dist(const Point2d& a, const Point2d& b) { return (a - b).norm(); }
inline double Dist(const Point3d& a, const Point3d& b) { return (a - b).norm(); }
inline double Dist(const Point2i& a, const Point2i& b) { return Dist(Point2d(a), Point2d(b)); }
inline double Dist(const Point3i& a, const Point3i& b) { return Dist(Point3d(a), Point3d(b)); }

// Every coordinate within tol of the other point's.
template <class P>
bool EachWithin(const P& a, const P& b, double tol)
{
    const auto close = [tol](double u, double v) { return std::abs(u - v) <= tol; };
    bool each = close(a.x, b.x) && close(a.y, b.y);
    if constexpr (requires { a.z; })
        each = each && close(a.z, b.z);
    if constexpr (requires { a.w; })
        each = each && close(a.w, b.w);
    return each;
}

// Coordinate by coordinate within tol.
template <class P>
::testing::AssertionResult Near(const P& got, const P& want, double tol)
{
    if (EachWithin(got, want, tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want) << " (each within " << tol
                                         << ")";
}

// Point lists of equal length, coordinate by coordinate within tol.
template <class P>
::testing::AssertionResult Near(const std::vector<P>& got, const std::vector<P>& want, double tol)
{
    bool same = got.size() == want.size();
    for (std::size_t i = 0; same && i < got.size(); ++i)
        same = EachWithin(got[i], want[i], tol);
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want) << " (each within " << tol
                                         << ")";
}

// Points no further than tol apart (exact for integer points with tol 0).
template <class P>
::testing::AssertionResult Within(const P& got, const P& want, double tol = 1e-9)
{
    if (Dist(got, want) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want) << " (within " << tol << ")";
}

// Point lists of equal length, each point no further than tol from its partner.
template <class P>
::testing::AssertionResult SamePath(const std::vector<P>& got, const std::vector<P>& want, double tol = 1e-9)
{
    bool same = got.size() == want.size();
    for (std::size_t i = 0; same && i < got.size(); ++i)
        same = Dist(got[i], want[i]) <= tol;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

// The first n points of an array as a vector (empty for no array or no points), so
// that whole results compare at once.
template <class P>
std::vector<P> AsVector(const P* pts, int n)
{
    return pts != nullptr && n > 0 ? std::vector<P>(pts, pts + n) : std::vector<P>();
}
// The same for an array the test owns (std::unique_ptr<P[]>, OwnedArray<P>).
template <class Owner>
auto AsVector(const Owner& pts, int n) -> decltype(AsVector(pts.get(), n))
{
    return AsVector(pts.get(), n);
}

} // namespace testsupport

// gtest finds these next to the point classes.
inline void PrintTo(const Point2i& p, std::ostream* os) { *os << testsupport::Str(p); }
inline void PrintTo(const Point2f& p, std::ostream* os) { *os << testsupport::Str(p); }
inline void PrintTo(const Point2d& p, std::ostream* os) { *os << testsupport::Str(p); }
inline void PrintTo(const Point3i& p, std::ostream* os) { *os << testsupport::Str(p); }
inline void PrintTo(const Point3f& p, std::ostream* os) { *os << testsupport::Str(p); }
inline void PrintTo(const Point3d& p, std::ostream* os) { *os << testsupport::Str(p); }
inline void PrintTo(const Point4d& p, std::ostream* os) { *os << testsupport::Str(p); }
