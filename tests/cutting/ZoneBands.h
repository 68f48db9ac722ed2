// Zone trees for the zone tests: horizontal bands and vertical columns made from two
// cut fractions, the edges and curves a zone hands out read into vectors, and a
// reference sail with its cutting pattern whose root the tests cut.
#pragma once

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "sail/CBasicSail.h"

#include "examples/reference/ReferenceDesigns.h"
#include "support/Points.h"

#include <memory>
#include <optional>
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

// A reference sail built and attached to its own pattern, the root cut in bands at the
// given luff/leech fractions (none: the root is the one leaf). A sail type given is set
// before the surface is built.
struct PatternedSail {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail;
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();

    explicit PatternedSail(referencedesigns::SailKind kind, std::vector<double> bands = {},
                           std::optional<CBasicSail::SailType_t> type = std::nullopt)
        : sail(boat.Sail(kind))
    {
        if (type)
            sail->SetSailType(*type);
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        Bands(bands);
    }
    CSailZone& Zone(int i) { return *root.GetSubZone(i); }
    // Bands across the root between luff/leech fractions.
    void Bands(const std::vector<double>& cuts)
    {
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
            root.AddZone(Band(cuts[i], cuts[i + 1]));
    }
    // Side-by-side zones of parent between cuts given as (top, bottom) ends.
    void Columns(CSailZone& parent, const std::vector<Point2d>& cuts)
    {
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            CSailCut a(cuts[i].x, cuts[i].y, 0.0, 0.0);
            CSailCut b(cuts[i + 1].x, cuts[i + 1].y, 0.0, 0.0);
            parent.AddZone(new CSailZone(nullptr, a, b));
        }
    }
};

} // namespace zonebands
