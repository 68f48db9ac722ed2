// A luff whose spans are circular arcs in side view, each with its own hollow (a
// fraction of its chord), with the depth (y) of a smooth chain through the luff points
// and the batten heights. For hosts that draw such luffs; the sail itself does not.
#pragma once

#include "geometry/detail/EdgeSpans.h"
#include "geometry/curves/LuffCurve.h"

#include <vector>

class HollowLuff : public LuffCurve {
public:
    // Copies the points and builds the smooth luff; the arcs come with the first
    // ReBuild. hollows holds one value per span (span i joins points i and i + 1): the
    // arc's depth over the chord's length, positive bulging toward +x for a luff that
    // rises. A span without a value, or with 0, stays smooth.
    HollowLuff(Point3i* pts, int n, std::vector<double> hollows);
    // Copies own their points, intermediates and segments, and copy the hollows.
    HollowLuff(const HollowLuff& other);
    HollowLuff& operator=(const HollowLuff& other);
    // Moves take the hollows over, leaving the source's empty; the rest is copied.
    HollowLuff(HollowLuff&& other);
    HollowLuff& operator=(HollowLuff&& other);
    ~HollowLuff() override;

    // The base's end angles and tangents, an arc (or a smooth span) per span, the
    // splits at the intermediates, then the chain's depth.
    void ReBuild() override;

    const std::vector<double>& GetHollows() const { return hollows; }

private:
    template <class Edge>
    friend void edgespans::CopyEdge(Edge& to, const Edge& from);

    std::vector<double> hollows;
};
