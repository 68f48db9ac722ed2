// Zone trees for the zone tests: horizontal bands and vertical columns made from two
// cut fractions, and the edges and curves a zone hands out read into vectors.
#pragma once

#include "cutting/CSailZone.h"

#include "support/Points.h"

#include <memory>
#include <vector>

namespace zonebands {

// The new[] array that make gives, with the count it sets.
template <class Make>
std::vector<Point3i> Take(Make make)
{
    int n = 0;
    std::unique_ptr<Point3i[]> p(make(n));
    return testsupport::AsVector(p.get(), n);
}

// One of the zone's own edges (still the zone's array), copied.
inline std::vector<Point3i> Edge(Point3i* (CSailZone::*get)(int&), CSailZone& zone)
{
    int n = 0;
    Point3i* pts = (zone.*get)(n);
    return testsupport::AsVector(pts, n);
}

// A horizontal zone between two luff/leech fractions.
inline CSailZone* Band(double bottom, double top)
{
    CSailCut b(0.0, 0.0, bottom, bottom);
    CSailCut t(0.0, 0.0, top, top);
    return new CSailZone(nullptr, b, t);
}

// A vertical zone between two fractions along its parent's bottom and top edges.
inline CSailZone* Column(double left, double right)
{
    CSailCut l(left, left, 0.0, 0.0);
    CSailCut r(right, right, 0.0, 0.0);
    return new CSailZone(nullptr, l, r);
}

} // namespace zonebands
