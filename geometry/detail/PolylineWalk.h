// Arc length along a polyline: the segment length of each point type and the one walk
// that every position, extraction and resampling operation of GeomUtil uses to find
// the segment that holds a given arc length.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Assert.h"

#include <cmath>

namespace polylinewalk {

// Integer differences are taken in 64 bits so that points far apart do not wrap, and
// summed as dz^2 + (dy^2 + dx^2): stored lengths were computed in that order, and the
// last bit decides whether an arc length lands exactly on a vertex.
inline double SegmentLength(const Point3i& a, const Point3i& b)
{
    const double dx = static_cast<double>(static_cast<long long>(b.x) - a.x);
    const double dy = static_cast<double>(static_cast<long long>(b.y) - a.y);
    const double dz = static_cast<double>(static_cast<long long>(b.z) - a.z);
    return std::sqrt(dz * dz + (dy * dy + dx * dx));
}

inline double SegmentLength(const Point2i& a, const Point2i& b)
{
    const double dx = static_cast<double>(static_cast<long long>(b.x) - a.x);
    const double dy = static_cast<double>(static_cast<long long>(b.y) - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

inline double SegmentLength(const Point2d& a, const Point2d& b) { return (b - a).norm(); }
inline double SegmentLength(const Point3d& a, const Point3d& b) { return (b - a).norm(); }

// The length of a polyline: the sum of its segment lengths; 0 for fewer than two
// points.
template <class P>
double SumLength(const P* pts, int n)
{
    if (!pts || n < 2)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        sum += SegmentLength(pts[i], pts[i + 1]);
    return sum;
}

// The walk to an arc length s: starting with acc = |p1 - p0| at vertex 1, it moves
// on while the current vertex is not the last and acc < s. It stops at the first
// vertex whose accumulated length is at least s, or at the last vertex, so the arc
// length lies in the segment (vertex - 1, vertex) when s <= acc. A walk may be resumed
// toward a larger arc length. With step -1 the polyline is read from its last point
// backwards. Requires at least two points.
template <class P>
class ArcLengthWalk {
public:
    ArcLengthWalk(const P* pts, int n, int step = 1)
        : base_(step < 0 ? pts + (n - 1) : pts), n_(n), step_(step < 0 ? -1 : 1)
    {
        QUORR_ASSERT(pts != nullptr && n >= 2);
        acc_ = SegmentLength(At(0), At(1));
    }

    // Point j in walking order.
    const P& At(int j) const
    {
        QUORR_ASSERT(j >= 0 && j < n_);
        return base_[static_cast<long>(j) * step_];
    }

    void AdvanceTo(double s)
    {
        while (vertex_ < n_ - 1 && acc_ < s) {
            acc_ += SegmentLength(At(vertex_), At(vertex_ + 1));
            ++vertex_;
        }
    }

    // The vertex that ends the current segment, and the arc length up to it.
    int Vertex() const { return vertex_; }
    double Accumulated() const { return acc_; }

private:
    const P* base_;
    int n_;
    int step_;
    int vertex_ = 1;
    double acc_ = 0.0;
};

} // namespace polylinewalk
