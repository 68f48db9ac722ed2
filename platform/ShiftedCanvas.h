// A canvas that hands every primitive on to another canvas moved by a fixed offset, with
// this canvas's antialias, clip and resolution: a drawing made for one frame lands in a
// larger picture with room around it.
#pragma once

#include "platform/Canvas.h"

namespace platform {

class ShiftedCanvas : public Canvas {
public:
    // target outlives this canvas; width and height are what the drawing is told.
    ShiftedCanvas(Canvas& target, double dx, double dy, int width, int height);

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }

    void Clear(Rgba colour) override;
    void StrokePolyline(std::span<const PointD> points, bool closed, const StrokeStyle& pen) override;
    void FillPolygon(std::span<const PointD> points, FillRule rule, const FillStyle& brush) override;
    void StrokeRectangle(const RectD& r, const StrokeStyle& pen) override;
    void FillRectangle(const RectD& r, const FillStyle& brush) override;
    void StrokeEllipse(const RectD& r, const StrokeStyle& pen) override;
    void FillEllipse(const RectD& r, const FillStyle& brush) override;
    void DrawText(PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour) override;
    TextExtent MeasureText(std::string_view utf8, const FontSpec& font) override;
    void SetPixel(int x, int y, Rgba colour) override;
    void DrawImage(const RgbaImage& image, const RectD& dest) override;
    void Flush() override { m_target.Flush(); }

private:
    // The target takes this canvas's state for the primitive about to be handed on.
    void Sync();
    PointD Move(PointD p) const { return PointD{p.x + m_dx, p.y + m_dy}; }
    RectD Move(const RectD& r) const { return RectD{r.x + m_dx, r.y + m_dy, r.width, r.height}; }

    Canvas& m_target;
    double m_dx;
    double m_dy;
    int m_width;
    int m_height;
};

} // namespace platform
