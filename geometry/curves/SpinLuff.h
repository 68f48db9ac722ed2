// The luff of spinnakers: a chain through the luff points with end tangents half as
// long as an ordinary luff's and a softened first and last segment, so that the head
// and tack run in gently.
#pragma once

#include "geometry/detail/EdgeSpans.h"
#include "geometry/curves/LuffCurve.h"

class SpinLuff : public LuffCurve {
public:
    SpinLuff();
    // Copies the points and builds the spinnaker luff; no intermediates.
    SpinLuff(Point3i* pts, int n);
    // Copies own their points, intermediates and segments.
    SpinLuff(const SpinLuff& other);
    SpinLuff& operator=(const SpinLuff& other);
    ~SpinLuff() override;

    // A spinnaker luff has no throat: null, n = 0.
    Point3i* GetPointsFromThroat(int direction, double length, int& n) override;
    // End angles without bending factors, halved end tangents, the tangent solve, then
    // smooth segments with P1 of the first at the middle of its P0 and P2 and P2 of the
    // last at the middle of its P1 and P3, split at the intermediates.
    void ReBuild() override;

    // The luff point at height z, from the first segment whose own heights hold z
    // (ends included); (0, 0, 0) without points or outside the luff's heights.
    Point3i GetPointAtZ(double z);

private:
    template <class Edge>
    friend void edgespans::CopyEdge(Edge& to, const Edge& from);
};
