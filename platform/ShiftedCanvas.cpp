// The moved canvas: each primitive shifted and handed on with this canvas's state.
#include "platform/ShiftedCanvas.h"

#include <vector>

namespace platform {

// Passes drawing calls to a target canvas with their positions shifted by m_dx and m_dy, so the
// caller draws in its own coordinates. The constructor copies the target's resolution; from then
// on this canvas's own settings rule, and Sync pushes them to the target before a shifted
// primitive is drawn. The target keeps those settings afterwards, as nothing here restores them.
ShiftedCanvas::ShiftedCanvas(Canvas& target, double dx, double dy, int width, int height)
    : m_target(target), m_dx(dx), m_dy(dy), m_width(width), m_height(height)
{
    SetDpi(target.GetDpi());
}

void ShiftedCanvas::Sync()
{
    m_target.SetDpi(GetDpi());
    m_target.SetAntialias(GetAntialias());
    // The clip is held in this canvas's coordinates and so moves with the drawing. With no clip
    // here, one left on the target from an earlier call has to be lifted.
    if (GetClip())
        m_target.SetClip(Move(*GetClip()));
    else
        m_target.ResetClip();
}

// A clear paints the whole target: the room around the drawing is part of the picture.
void ShiftedCanvas::Clear(Rgba colour) { m_target.Clear(colour); }

void ShiftedCanvas::StrokePolyline(std::span<const PointD> points, bool closed, const StrokeStyle& pen)
{
    Sync();
    std::vector<PointD> moved;
    moved.reserve(points.size());
    for (const PointD& p : points)
        moved.push_back(Move(p));
    m_target.StrokePolyline(moved, closed, pen);
}

void ShiftedCanvas::FillPolygon(std::span<const PointD> points, FillRule rule, const FillStyle& brush)
{
    Sync();
    std::vector<PointD> moved;
    moved.reserve(points.size());
    for (const PointD& p : points)
        moved.push_back(Move(p));
    m_target.FillPolygon(moved, rule, brush);
}

void ShiftedCanvas::StrokeRectangle(const RectD& r, const StrokeStyle& pen)
{
    Sync();
    m_target.StrokeRectangle(Move(r), pen);
}

void ShiftedCanvas::FillRectangle(const RectD& r, const FillStyle& brush)
{
    Sync();
    m_target.FillRectangle(Move(r), brush);
}

void ShiftedCanvas::StrokeEllipse(const RectD& r, const StrokeStyle& pen)
{
    Sync();
    m_target.StrokeEllipse(Move(r), pen);
}

void ShiftedCanvas::FillEllipse(const RectD& r, const FillStyle& brush)
{
    Sync();
    m_target.FillEllipse(Move(r), brush);
}

void ShiftedCanvas::DrawText(PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour)
{
    Sync();
    m_target.DrawText(Move(topLeft), utf8, font, colour);
}

TextExtent ShiftedCanvas::MeasureText(std::string_view utf8, const FontSpec& font)
{
    // Only the resolution is handed on: a measurement has no position and paints nothing, so clip
    // and antialias stay out.
    m_target.SetDpi(GetDpi());
    return m_target.MeasureText(utf8, font);
}

void ShiftedCanvas::SetPixel(int x, int y, Rgba colour)
{
    Sync();
    // The cast drops the offset's fraction, so 2.7 moves a pixel by 2.
    m_target.SetPixel(x + static_cast<int>(m_dx), y + static_cast<int>(m_dy), colour);
}

void ShiftedCanvas::DrawImage(const RgbaImage& image, const RectD& dest)
{
    Sync();
    m_target.DrawImage(image, Move(dest));
}

} // namespace platform
