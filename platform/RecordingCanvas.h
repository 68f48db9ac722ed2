// A canvas that draws nothing and keeps every primitive with the pen, brush, font
// and state it was drawn with, so that tests can read what a drawing did.
#pragma once

#include "platform/Canvas.h"

#include <string>
#include <vector>

namespace platform {

class RecordingCanvas : public Canvas {
public:
    enum class Kind {
        Clear,
        Polyline,
        Polygon,
        StrokeRectangle,
        FillRectangle,
        StrokeEllipse,
        FillEllipse,
        Text,
        Pixel,
        Image,
    };

    struct Primitive {
        Kind kind = Kind::Clear;
        // Polyline and polygon points; the one point of a pixel or of a text.
        std::vector<PointD> points;
        bool closed = false;
        FillRule fillRule = FillRule::Alternate;
        RectD rect;
        StrokeStyle pen;
        FillStyle brush;
        // The colour of a text, a pixel or a clear.
        Rgba colour;
        FontSpec font;
        std::string text;
        int imageWidth = 0;
        int imageHeight = 0;
        bool antialias = false;
        std::optional<RectD> clip;
    };

    RecordingCanvas(int width = 640, int height = 480) : m_width(width), m_height(height) {}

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
    // A fixed measure so that layouts are the same on every machine: every code
    // point is half an em wide; ascent, descent and line spacing are Arial's.
    TextExtent MeasureText(std::string_view utf8, const FontSpec& font) override;
    void SetPixel(int x, int y, Rgba colour) override;
    void DrawImage(const RgbaImage& image, const RectD& dest) override;

    // Texts measured by another canvas (one of the same fonts as the picture to come),
    // so that a drawing can be measured here before it is drawn there; null for the
    // fixed measure.
    void MeasureWith(Canvas* canvas) { m_measure = canvas; }
    // The box every primitive drawn so far covers, texts by this canvas's measure;
    // clears and pixels are not counted (a clear covers everything). Empty when
    // nothing was drawn.
    std::optional<RectD> DrawnExtent();

    const std::vector<Primitive>& Primitives() const { return m_primitives; }
    // The primitives of one kind, in drawing order.
    std::vector<Primitive> OfKind(Kind kind) const;
    void Reset() { m_primitives.clear(); }

private:
    Primitive& Add(Kind kind);

    int m_width;
    int m_height;
    Canvas* m_measure = nullptr;
    std::vector<Primitive> m_primitives;
};

} // namespace platform
