// A luff straight between its points in side view, with the depth (y) of a smooth
// chain through the luff points and the batten heights. For hosts that draw such
// luffs; the sail itself does not.
#pragma once

#include "geometry/detail/EdgeSpans.h"
#include "geometry/curves/LuffCurve.h"

class StraightLuff : public LuffCurve {
public:
    // Copies the points and builds the smooth luff; the straight spans come with the
    // first ReBuild.
    StraightLuff(Point3i* pts, int n);
    // Copies own their points, intermediates and segments.
    StraightLuff(const StraightLuff& other);
    StraightLuff& operator=(const StraightLuff& other);
    ~StraightLuff() override;

    // The base's end angles and tangents, straight spans, the splits at the
    // intermediates, then the chain's depth.
    void ReBuild() override;

private:
    template <class Edge>
    friend void edgespans::CopyEdge(Edge& to, const Edge& from);
};
