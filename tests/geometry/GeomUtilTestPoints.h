// Readable failure messages and array comparisons for the geometry toolbox tests.
// The printers have internal linkage so that no other test file's printers clash.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

static inline void PrintTo(const Point2i& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
static inline void PrintTo(const Point3i& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}
static inline void PrintTo(const Point2d& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
static inline void PrintTo(const Point3d& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

namespace geomutiltest {

// The first m points of a heap array as a vector, so that whole results compare at once.
template <class P>
std::vector<P> AsVector(const P* pts, int m)
{
    return pts ? std::vector<P>(pts, pts + m) : std::vector<P>();
}

// Both coordinates within tol.
inline ::testing::AssertionResult Near(const Point2d& a, const Point2d& b, double tol)
{
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

inline ::testing::AssertionResult Near(const Point3d& a, const Point3d& b, double tol)
{
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

} // namespace geomutiltest
