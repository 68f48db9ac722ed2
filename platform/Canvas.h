// The one 2D drawing surface under the device-context and GDI+ facades: design
// views, printed sheets and exported pictures all end here, drawn for the screen or
// a file by a raster canvas, or recorded for tests to read.
//
// Coordinates are device pixels with y growing downwards; an integer coordinate
// names the centre of a pixel, so pixel (i, j) covers [i - 0.5, i + 0.5] x
// [j - 0.5, j + 0.5]. A line of width 1 between integer points so lies on whole
// pixels, as the drawing code of the views expects.
#pragma once

#include "platform/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A colour with straight (not premultiplied) alpha; 255 is opaque.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct PointD {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PointD&, const PointD&) = default;
};

// x, y is the top-left corner; a negative width or height mirrors an image.
struct RectD {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    friend bool operator==(const RectD&, const RectD&) = default;
};

// How a self-crossing polygon is filled: Alternate fills where a ray crosses the
// outline an odd number of times, Winding wherever the outline winds around.
enum class FillRule { Alternate, Winding };

struct StrokeStyle {
    Rgba colour;
    // Device pixels; 0 draws the thinnest visible line.
    double width = 1.0;
    // Alternating on and off lengths in device pixels; empty for a solid line.
    std::vector<double> dashes;
    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

struct FillStyle {
    Rgba colour;
    friend bool operator==(const FillStyle&, const FillStyle&) = default;
};

struct FontSpec {
    std::string family = "Arial";
    // Em height in device pixels.
    double emHeight = 13.0;
    // 400 regular, 700 bold.
    int weight = 400;
    bool italic = false;
    bool underline = false;
    // Degrees counter-clockwise on the screen, about the text's top-left corner.
    double angle = 0.0;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Text measures in device pixels: width of the run, the parts of the cell above and
// below the base line, and the distance from one line's top to the next.
struct TextExtent {
    double width = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    double lineSpacing = 0.0;
    double Height() const { return ascent + descent; }
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Pixels per inch: turns point sizes of fonts and pens into pixels.
    double GetDpi() const { return m_dpi; }
    void SetDpi(double dpi) { m_dpi = dpi > 0.0 ? dpi : 96.0; }

    // Smoothed edges for the shapes drawn after the call (text is always smoothed).
    void SetAntialias(bool on) { m_antialias = on; }
    bool GetAntialias() const { return m_antialias; }

    // Drawing is limited to the rectangle until ResetClip; outside the canvas
    // nothing is drawn in any case.
    void SetClip(const RectD& r) { m_clip = r; }
    void ResetClip() { m_clip.reset(); }
    const std::optional<RectD>& GetClip() const { return m_clip; }

    // The whole canvas, clipping ignored.
    virtual void Clear(Rgba colour) = 0;
    virtual void StrokePolyline(std::span<const PointD> points, bool closed, const StrokeStyle& pen) = 0;
    virtual void FillPolygon(std::span<const PointD> points, FillRule rule, const FillStyle& brush) = 0;
    virtual void StrokeRectangle(const RectD& r, const StrokeStyle& pen) = 0;
    virtual void FillRectangle(const RectD& r, const FillStyle& brush) = 0;
    // The ellipse inscribed in the rectangle.
    virtual void StrokeEllipse(const RectD& r, const StrokeStyle& pen) = 0;
    virtual void FillEllipse(const RectD& r, const FillStyle& brush) = 0;
    // UTF-8 text whose cell has its top-left corner at the point; one line.
    virtual void DrawText(PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour) = 0;
    virtual TextExtent MeasureText(std::string_view utf8, const FontSpec& font) = 0;
    // One pixel set to the colour as it is, not blended; outside the canvas ignored.
    virtual void SetPixel(int x, int y, Rgba colour) = 0;
    // The image scaled into the rectangle, whose edges here are pixel edges: an
    // image drawn at (-0.5, -0.5) with its own size lands pixel for pixel.
    virtual void DrawImage(const RgbaImage& image, const RectD& dest) = 0;
    // Pending drawing reaches the pixels.
    virtual void Flush() {}

private:
    double m_dpi = 96.0;
    bool m_antialias = false;
    std::optional<RectD> m_clip;
};

// Wide text (one code point per element, as GDI+ strings are handed over) to UTF-8;
// a negative length means up to the terminating zero.
std::string WideToUtf8(const wchar_t* text, int length = -1);

} // namespace platform
