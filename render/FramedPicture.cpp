// Measuring a drawing and drawing it again inside its own extent.
#include "render/FramedPicture.h"

#include "platform/CairoCanvas.h"
#include "platform/RecordingCanvas.h"
#include "platform/ShiftedCanvas.h"

#include <cmath>

namespace framedpicture {

Frame Measure(platform::Canvas& measure, int width, int height, int margin, const Draw& draw)
{
    platform::RecordingCanvas probe(width, height);
    probe.SetDpi(measure.GetDpi());
    probe.MeasureWith(&measure);
    if (draw)
        draw(probe);
    Frame frame;
    const std::optional<platform::RectD> extent = probe.DrawnExtent();
    if (!extent) {
        frame.dx = frame.dy = margin;
        frame.size = CSize(width + 2 * margin, height + 2 * margin);
        return frame;
    }
    // Whole pixels, so that lines drawn on pixel centres stay crisp, taken outward (floor
    // and ceiling, not rounding) so that the frame holds every pixel the drawing touches.
    const int left = static_cast<int>(std::floor(extent->x)), top = static_cast<int>(std::floor(extent->y));
    const int right = static_cast<int>(std::ceil(extent->x + extent->width));
    const int bottom = static_cast<int>(std::ceil(extent->y + extent->height));
    frame.dx = margin - left;
    frame.dy = margin - top;
    frame.size = CSize(right - left + 2 * margin, bottom - top + 2 * margin);
    return frame;
}

void DrawFramed(platform::Canvas& target, const Frame& frame, int width, int height, const Draw& draw)
{
    platform::ShiftedCanvas moved(target, frame.dx, frame.dy, width, height);
    if (draw)
        draw(moved);
}

bool SavePng(const char* path, int width, int height, int margin, platform::Rgba background, const Draw& draw,
             std::string* error)
{
    platform::CairoCanvas measure(1, 1);
    const Frame frame = Measure(measure, width, height, margin, draw);
    platform::CairoCanvas canvas(frame.size.cx, frame.size.cy, background);
    DrawFramed(canvas, frame, width, height, draw);
    return canvas.SavePng(path, error);
}

} // namespace framedpicture
