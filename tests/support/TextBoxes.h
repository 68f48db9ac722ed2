// The boxes a recording canvas's texts cover and whether a line runs through one, for
// tests that a picture prints nothing over its texts.
#pragma once

#include "platform/RecordingCanvas.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// The box a text covers, by the canvas's own measure.
struct TextBox {
    std::string text;
    double left, top, right, bottom;
};

inline std::vector<TextBox> TextBoxes(platform::RecordingCanvas& canvas)
{
    std::vector<TextBox> boxes;
    for (const auto& p : canvas.OfKind(platform::RecordingCanvas::Kind::Text)) {
        const platform::TextExtent size = canvas.MeasureText(p.text, p.font);
        boxes.push_back(
            {p.text, p.points[0].x, p.points[0].y, p.points[0].x + size.width, p.points[0].y + size.Height()});
    }
    return boxes;
}

// Whether the segment a-b passes through the box (shrunk by a pixel, so that a line
// that only touches a text's edge does not count).
inline bool SegmentCrossesBox(platform::PointD a, platform::PointD b, const TextBox& box)
{
    const double left = box.left + 1, right = box.right - 1, top = box.top + 1, bottom = box.bottom - 1;
    // Clipped against each side in turn (Liang-Barsky).
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy}, q[] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Whether two texts' boxes overlap by more than a pixel.
inline bool BoxesOverlap(const TextBox& a, const TextBox& b)
{
    return a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;
}

} // namespace testsupport
