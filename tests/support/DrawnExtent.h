// The box every primitive of a recording canvas covers (texts by the canvas's own
// measure), for tests that a picture is framed on what it draws.
#pragma once

#include "platform/RecordingCanvas.h"

#include <algorithm>
#include <limits>

namespace testsupport {

struct DrawnBox {
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();

    void Take(double x, double y)
    {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // At least margin pixels clear of every edge of a picture width x height.
    bool ClearOfEdges(int width, int height, double margin = 1.0) const
    {
        return left >= margin && top >= margin && right <= width - margin && bottom <= height - margin;
    }
};

inline DrawnBox DrawnExtent(platform::RecordingCanvas& canvas)
{
    DrawnBox box;
    if (const std::optional<platform::RectD> r = canvas.DrawnExtent()) {
        box.Take(r->x, r->y);
        box.Take(r->x + r->width, r->y + r->height);
    }
    return box;
}

} // namespace testsupport
