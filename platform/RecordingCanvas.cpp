// The test double of the drawing layer.
#include "platform/RecordingCanvas.h"

#include <algorithm>

namespace platform {

namespace {
// Arial's vertical metrics as fractions of the em.
constexpr double kAscent = 0.905;
constexpr double kDescent = 0.212;
constexpr double kLineSpacing = 1.149;
constexpr double kAdvance = 0.5;

// Skips UTF-8 continuation bytes (binary 10xxxxxx) and counts the others, so the two bytes C3 A9
// of an accented e count as one. The bytes are not validated.
std::size_t CountCodePoints(std::string_view utf8)
{
    std::size_t n = 0;
    for (char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++n;
    return n;
}
} // namespace

// Copies the antialias and clip state at the moment of the call, so changing them later leaves
// recorded primitives as they were. The reference holds only until the next Add, because growing
// the vector may move its elements.
RecordingCanvas::Primitive& RecordingCanvas::Add(Kind kind)
{
    Primitive& p = m_primitives.emplace_back();
    p.kind = kind;
    p.antialias = GetAntialias();
    p.clip = GetClip();
    return p;
}

void RecordingCanvas::Clear(Rgba colour)
{
    // A clear is recorded like a drawing and keeps the primitives before it; only Reset empties
    // the list.
    Add(Kind::Clear).colour = colour;
}

void RecordingCanvas::StrokePolyline(std::span<const PointD> points, bool closed, const StrokeStyle& pen)
{
    Primitive& p = Add(Kind::Polyline);
    p.points.assign(points.begin(), points.end());
    p.closed = closed;
    p.pen = pen;
}

void RecordingCanvas::FillPolygon(std::span<const PointD> points, FillRule rule, const FillStyle& brush)
{
    Primitive& p = Add(Kind::Polygon);
    p.points.assign(points.begin(), points.end());
    p.closed = true;
    p.fillRule = rule;
    p.brush = brush;
}

void RecordingCanvas::StrokeRectangle(const RectD& r, const StrokeStyle& pen)
{
    Primitive& p = Add(Kind::StrokeRectangle);
    p.rect = r;
    p.pen = pen;
}

void RecordingCanvas::FillRectangle(const RectD& r, const FillStyle& brush)
{
    Primitive& p = Add(Kind::FillRectangle);
    p.rect = r;
    p.brush = brush;
}

void RecordingCanvas::StrokeEllipse(const RectD& r, const StrokeStyle& pen)
{
    Primitive& p = Add(Kind::StrokeEllipse);
    p.rect = r;
    p.pen = pen;
}

void RecordingCanvas::FillEllipse(const RectD& r, const FillStyle& brush)
{
    Primitive& p = Add(Kind::FillEllipse);
    p.rect = r;
    p.brush = brush;
}

void RecordingCanvas::DrawText(PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour)
{
    Primitive& p = Add(Kind::Text);
    // DrawnExtent reads points[0] of a text without a check, so this one point must be stored.
    p.points.push_back(topLeft);
    p.text.assign(utf8);
    p.font = font;
    p.colour = colour;
}

TextExtent RecordingCanvas::MeasureText(std::string_view utf8, const FontSpec& font)
{
    if (m_measure != nullptr) {
        // The other canvas must measure at this canvas's resolution, which may have changed since
        // the last call. Its own setting is overwritten and not restored.
        m_measure->SetDpi(GetDpi());
        return m_measure->MeasureText(utf8, font);
    }
    TextExtent e;
    e.width = kAdvance * font.emHeight * static_cast<double>(CountCodePoints(utf8));
    e.ascent = kAscent * font.emHeight;
    e.descent = kDescent * font.emHeight;
    e.lineSpacing = kLineSpacing * font.emHeight;
    return e;
}

void RecordingCanvas::SetPixel(int x, int y, Rgba colour)
{
    Primitive& p = Add(Kind::Pixel);
    p.points.push_back(PointD{static_cast<double>(x), static_cast<double>(y)});
    p.colour = colour;
}

void RecordingCanvas::DrawImage(const RgbaImage& image, const RectD& dest)
{
    Primitive& p = Add(Kind::Image);
    p.rect = dest;
    // Only the size of the image is kept, so a test cannot read its pixels back.
    p.imageWidth = image.width;
    p.imageHeight = image.height;
}

// Texts are measured now, not when they were drawn, so a call to MeasureWith in between changes
// the result.
std::optional<RectD> RecordingCanvas::DrawnExtent()
{
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    bool any = false;
    const auto take = [&](double x, double y) {
        // The first point sets all four edges; starting from the zeros would stretch the box to
        // the origin.
        if (!any) {
            left = right = x;
            top = bottom = y;
            any = true;
            return;
        }
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    };
    for (const Primitive& p : m_primitives) {
        switch (p.kind) {
        case Kind::Polyline:
        case Kind::Polygon: {
            // A stroke reaches half its pen's width past its line.
            const double half = p.kind == Kind::Polyline ? p.pen.width / 2.0 : 0.0;
            // Both corners around each point are taken: a line from (10,10) to (20,10) with a pen
            // 4 wide gives x 8 to 22 and y 8 to 12.
            for (const PointD& q : p.points) {
                take(q.x - half, q.y - half);
                take(q.x + half, q.y + half);
            }
            break;
        }
        case Kind::StrokeRectangle:
        case Kind::FillRectangle:
        case Kind::StrokeEllipse:
        case Kind::FillEllipse:
        case Kind::Image:
            take(p.rect.x, p.rect.y);
            take(p.rect.x + p.rect.width, p.rect.y + p.rect.height);
            break;
        case Kind::Text: {
            const TextExtent e = MeasureText(p.text, p.font);
            take(p.points[0].x, p.points[0].y);
            take(p.points[0].x + e.width, p.points[0].y + e.Height());
            break;
        }
        default:
            break;
        }
    }
    // Also reached when only clears, pixels or polylines without points were recorded.
    if (!any)
        return std::nullopt;
    return RectD{left, top, right - left, bottom - top};
}

// Returns copies, which stay valid after more drawing or a Reset.
std::vector<RecordingCanvas::Primitive> RecordingCanvas::OfKind(Kind kind) const
{
    std::vector<Primitive> out;
    for (const Primitive& p : m_primitives)
        if (p.kind == kind)
            out.push_back(p);
    return out;
}

} // namespace platform
