// The one offset rule of the radial panel's seam, cut and tab lines: every point moves
// at right angles to the direction toward the next point apart from it (the last point
// uses the previous one with the sign turned), so that the whole line lies on one side.
#pragma once

#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"

#include <vector>

namespace seamoffset {

// The polyline offset point by point, by width at its start going linearly (by arc
// length) to endWidth at its end; positive widths lie to the right of the direction of
// travel. A repeated point takes the direction of the next point apart from it.
inline std::vector<Point2d> Line(const Point2d* s, int n, double width, double endWidth)
{
    const double total = GeomUtil::SumLength(const_cast<Point2d*>(s), n);
    std::vector<Point2d> out;
    out.reserve(static_cast<size_t>(n > 0 ? n : 0));
    double run = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = total > 0.0 ? run / total : 0.0;
        const double w = i == n - 1 ? endWidth : (1.0 - t) * width + t * endWidth;
        Point2d p = s[i];
        bool placed = false;
        for (int j = i + 1; j < n && !placed; ++j) {
            if (s[j] != s[i]) {
                p = s[i].translate_orthogonal(s[j], w);
                placed = true;
            }
        }
        for (int j = i - 1; j >= 0 && !placed; --j) {
            if (s[j] != s[i]) {
                p = s[i].translate_orthogonal(s[j], -w);
                placed = true;
            }
        }
        out.push_back(p);
        if (i + 1 < n)
            run += (s[i + 1] - s[i]).norm();
    }
    return out;
}

} // namespace seamoffset
