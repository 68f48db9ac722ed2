// A walk along the sail's cross cut at one height to points at given arc lengths from
// its luff end, as the tell-tales and windows place themselves.
#pragma once

#include "geometry/Point3i.h"

#include <memory>

class CBasicSail;

// The cross cut at percent of the luff (taken at the same percentage of the leech)
// and its length; targets are visited in rising order.
class CrossCutWalk {
public:
    CrossCutWalk(CBasicSail* sail, double percent);

    struct Step {
        Point3i point;
        // The segment that holds the point (the first segment for a target no segment
        // was passed for) and the distance back from its end to the point.
        Point3i from;
        Point3i to;
        double back = 0.0;
        // The last cut point passed (the first cut point before any).
        Point3i passed;
    };
    // Adds up segments while the running length is below the target and segments
    // remain; a target past the end lies on the extension of the last segment.
    Step Advance(double target);

    int Count() const { return m_n; }
    const Point3i* Points() const { return m_points.get(); }
    double Length() const { return m_length; }
    // The running length so far.
    double Walked() const { return m_walked; }

private:
    std::unique_ptr<Point3i[]> m_points;
    int m_n = 0;
    double m_length = 0.0;
    double m_walked = 0.0;
    int m_next = 1;
};
