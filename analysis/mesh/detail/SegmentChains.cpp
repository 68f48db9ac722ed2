/*
 * Copies a run of segments out of a loop in one pass over its columns, plus at most one wrap to
 * the start.
 */
#include "analysis/mesh/detail/SegmentChains.h"

namespace segmentchains {

void PointsBetween(const cm2::dense2D<unsigned>& segments, cm2::dense2D<unsigned>& out, unsigned a, unsigned b)
{
    if (a == b)
        return;
    out = cm2::dense2D<unsigned>(2, 0);
    bool collecting = false, wrapped = false;
    for (size_t c = 0;; ++c) {
        if (c == segments.cols()) {
            if (!collecting || wrapped)
                return;
            // With segments 0-1, 1-2, 2-3, 3-0, a run from 2 to 1 takes columns 2, 3, then 0.
            wrapped = true;
            c = 0;
            if (segments.cols() == 0)
                return;
        }
        const unsigned* s = segments.col(c);
        if (s[0] == a)
            collecting = !collecting;
        if (!collecting)
            continue;
        out.push_back(s[0], s[1]);
        if (s[1] == b)
            return;
    }
}

} // namespace segmentchains
