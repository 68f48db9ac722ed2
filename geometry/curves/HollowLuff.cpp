// The hollow luff: one circular arc per span, split at the batten heights.
#include "geometry/curves/HollowLuff.h"

#include <utility>

// Rebuilds the luff span by span from its points and hollows, then gives the finished segments
// their depth. The hollows stay outside the shared edge copying, so each copy or move handles them
// separately.
HollowLuff::HollowLuff(Point3i* pts, int n, std::vector<double> hollows)
    : LuffCurve(pts, n), hollows(std::move(hollows))
{
}

HollowLuff::HollowLuff(const HollowLuff& other) : LuffCurve(), hollows(other.hollows)
{
    edgespans::CopyEdge(*this, other);
}

HollowLuff& HollowLuff::operator=(const HollowLuff& other)
{
    edgespans::CopyEdge(*this, other);
    hollows = other.hollows;
    return *this;
}

HollowLuff::HollowLuff(HollowLuff&& other) : LuffCurve(), hollows(std::move(other.hollows))
{
    other.hollows.clear();
    edgespans::CopyEdge(*this, other);
}

HollowLuff& HollowLuff::operator=(HollowLuff&& other)
{
    // Without this test a self-move would reach the clear below and lose its own hollows.
    if (this != &other) {
        edgespans::CopyEdge(*this, other);
        hollows = std::move(other.hollows);
        other.hollows.clear();
    }
    return *this;
}

HollowLuff::~HollowLuff() = default;

void HollowLuff::ReBuild()
{
    if (numPoints < 2) {
        chainsegments::Clear(curves);
        return;
    }
    calc_end_tangents();
    calc_inter_tangents();
    const std::vector<Point3d> dpts = edgespans::ToDoubles(points, numPoints);
    edgespans::BuildSpans(points, numPoints, intermediates, numIntermediates, curves, [&](int k) {
        // With 4 points there are 3 spans; given two hollows, span 2 falls back to 0.
        const double hollow = static_cast<size_t>(k) < hollows.size() ? hollows[k] : 0.0;
        return edgespans::HollowSpan(points, dpts, tangents, k, hollow);
    });
    // Comes last because it works on the segments BuildSpans has already put in curves.
    edgespans::ApplySidewaysProfile(points, numPoints, intermediates, numIntermediates, curves);
}
