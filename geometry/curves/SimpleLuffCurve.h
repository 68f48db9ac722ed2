// The luff of ordinary sails: the smooth chain of cubic segments through the luff
// points, split at the batten heights.
#pragma once

#include "geometry/detail/EdgeSpans.h"
#include "geometry/curves/LuffCurve.h"

class SimpleLuffCurve : public LuffCurve {
public:
    SimpleLuffCurve();
    // Copies the points and builds the smooth luff; no intermediates.
    SimpleLuffCurve(Point3i* pts, int n);
    // Copies own their points, intermediates and segments.
    SimpleLuffCurve(const SimpleLuffCurve& other);
    SimpleLuffCurve& operator=(const SimpleLuffCurve& other);
    ~SimpleLuffCurve() override;

private:
    template <class Edge>
    friend void edgespans::CopyEdge(Edge& to, const Edge& from);
};
