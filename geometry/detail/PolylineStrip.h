// A polyline cut to one side of a coordinate limit: the points on the kept side, with
// the crossing of the limit wherever the polyline leaves the kept side or comes back
// to it. GeomUtil's Strip family and the sail's edge trimming share it.
#pragma once

#include "geometry/GeomUtil.h"

#include <span>
#include <vector>

namespace polylinestrip {

enum class Axis { X, Y, Z };

template <Axis A, class P>
auto Coordinate(const P& p)
{
    if constexpr (A == Axis::X)
        return p.x;
    else if constexpr (A == Axis::Y)
        return p.y;
    else
        return p.z;
}

template <Axis A, class P, class L>
bool Crossing(const P& a, const P& b, L limit, P& out)
{
    if constexpr (A == Axis::X)
        return GeomUtil::CutAtX(a, b, limit, out);
    else if constexpr (A == Axis::Y)
        return GeomUtil::CutAtY(a, b, limit, out);
    else
        return GeomUtil::CutAtZ(a, b, limit, out);
}

// kept(p) tells the side.
template <Axis A, class P, class L, class Kept>
std::vector<P> Strip(std::span<const P> pts, L limit, Kept kept)
{
    std::vector<P> out;
    if (pts.empty())
        return out;
    out.reserve(2 * pts.size());
    bool prevKept = kept(pts[0]);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (!kept(pts[i])) {
            P c;
            if (prevKept && Crossing<A>(pts[i - 1], pts[i], limit, c))
                out.push_back(c);
            prevKept = false;
            continue;
        }
        // A point re-entering exactly on the limit is its own crossing.
        P c;
        if (!prevKept && Coordinate<A>(pts[i]) != limit && Crossing<A>(pts[i - 1], pts[i], limit, c))
            out.push_back(c);
        out.push_back(pts[i]);
        prevKept = true;
    }
    return out;
}

// Drops what lies below the limit.
template <Axis A, class P, class L>
std::vector<P> StripBelow(std::span<const P> pts, L limit)
{
    return Strip<A>(pts, limit, [&](const P& p) { return Coordinate<A>(p) >= limit; });
}

// Drops what lies above the limit.
template <Axis A, class P, class L>
std::vector<P> StripAbove(std::span<const P> pts, L limit)
{
    return Strip<A>(pts, limit, [&](const P& p) { return Coordinate<A>(p) <= limit; });
}

} // namespace polylinestrip
