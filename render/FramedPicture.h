// A picture framed on what it draws. The drawing is made once on a recording canvas to
// measure what it covers (labels and curves may reach past the frame it was made for),
// then again on a picture of that extent with a margin all round, moved so that nothing
// it draws touches an edge.
#pragma once

#include "platform/Canvas.h"
#include "platform/Rect.h"

#include <functional>
#include <string>

namespace framedpicture {

// Draws on a canvas that says it is width x height.
using Draw = std::function<void(platform::Canvas&)>;

struct Frame {
    // Where the drawing's frame sits in the picture, and the picture's size.
    int dx = 0;
    int dy = 0;
    CSize size;
};

// The frame for a drawing made for width x height, measured with the fonts of measure
// (a canvas like the one it will be drawn on). A drawing of nothing keeps its own frame
// with the margin around it.
Frame Measure(platform::Canvas& measure, int width, int height, int margin, const Draw& draw);
// The drawing on target (frame.size large), moved by the frame's offset.
void DrawFramed(platform::Canvas& target, const Frame& frame, int width, int height, const Draw& draw);
// Measures, draws on a picture of the background's colour and writes it as a PNG; false
// with the reason in error when the file cannot be written.
bool SavePng(const char* path, int width, int height, int margin, platform::Rgba background, const Draw& draw,
             std::string* error);

} // namespace framedpicture
