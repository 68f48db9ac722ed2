// A reference sail with its cutting pattern, for the tests of the zone tree in the
// design editor's flat view: bands and columns laid on the root, and the view the
// tests draw and drag in.
#pragma once

#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailZone.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <cmath>
#include <memory>
#include <vector>

namespace zoneview {

// A sail of about 15 m is some 600 pixels high.
inline const Point2i kOrigin(100, 700);
inline constexpr double kScale = 0.0004;

struct PatternedSail {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail;
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();

    explicit PatternedSail(referencedesigns::SailKind kind) : sail(boat.Sail(kind))
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
    }
    CSailZone& Zone(int i) { return *root.GetSubZone(i); }
    // Bands across the root between luff/leech fractions.
    void Bands(std::vector<double> cuts)
    {
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
            root.AddZone(zonebands::Band(cuts[i], cuts[i + 1]));
    }
    // Side-by-side zones of parent between cuts given as (top, bottom) ends.
    void Columns(CSailZone& parent, std::vector<Point2d> cuts)
    {
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            CSailCut a(cuts[i].x, cuts[i].y, 0.0, 0.0);
            CSailCut b(cuts[i + 1].x, cuts[i + 1].y, 0.0, 0.0);
            parent.AddZone(new CSailZone(nullptr, a, b));
        }
    }
};

// Where the view draws a model point: x across (mirrored about the origin when
// flipped), z up, each rounded half up.
inline Point2i Screen(const Point3i& p, bool flip = false)
{
    const double x = flip ? -static_cast<double>(p.x) : p.x;
    return Point2i(kOrigin.x + modelunits::roundHalfUp(x * kScale), kOrigin.y - modelunits::roundHalfUp(p.z * kScale));
}

} // namespace zoneview
