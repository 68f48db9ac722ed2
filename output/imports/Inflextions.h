// Turns the depth profile of an imported edge into one smooth arc without inflexions:
// the profile is smoothed, its peaks kept and one cubic Bezier curve fitted through
// them, sampled at 41 points.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

#include <array>
#include <vector>

class Inflextions {
public:
    // Copies the profile: points (x along the edge, offset across it).
    Inflextions(Point2d* points, int count);

    // The inflexion-free profile, a new array (delete[]) of 41 points; count receives
    // 41. Without keepSign the offsets come out negated. A second call smooths the
    // already smoothed profile once more.
    Point2d* Remove(int& count, bool keepSign);
    // The four control points of the last fitted curve (all at the origin before the
    // first Remove, or when fewer than four peaks were kept); owned by this object.
    Point3d* GetCurveCps() { return m_controlPoints.data(); }

private:
    // Inner points become (p(i-1) + 2 p(i) + p(i+1)) / 4 of the unsmoothed profile.
    void smooth_edge();

    std::vector<Point2d> m_points;
    std::array<Point3d, 4> m_controlPoints{};
};
