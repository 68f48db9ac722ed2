// The report picture of a result: its layout, labels and faces.
#include "render/ResultPicture.h"

#include "geometry/Box2d.h"
#include "platform/CairoCanvas.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace resultpicture {

namespace {

// Around the whole picture, so that nothing drawn touches its edge.
constexpr int kMargin = 20;
// Between the title line and the plot, and between the plot and the legend.
constexpr int kGap = 16;

// Box2d is built from a pointer and a count, so the corners of all the faces are first gathered
// into one contiguous array. With no corners a default Box2d comes back; the callers test width
// and height before they divide by either.
Box2d Extent(const std::vector<Face>& faces)
{
    std::vector<Point2d> all;
    for (const Face& face : faces)
        all.insert(all.end(), face.corners.begin(), face.corners.end());
    return all.empty() ? Box2d() : Box2d(all.data(), static_cast<int>(all.size()));
}

// A key's swatch and the gap to its name; between its lines.
constexpr int kSwatch = 24;
constexpr int kSwatchGap = 6;
// Counted into each line's height by KeyLineHeight, and taken off again once in KeyExtent, since
// nothing follows the last line.
constexpr int kKeyLineGap = 4;

// A quantity without bands, or bands without a quantity, is enough. Lay and Draw both ask here, so
// room is kept for the bar exactly when it is drawn.
bool HasBar(const Labels& labels) { return !labels.quantity.empty() || !labels.legend.bands.empty(); }

CSize TextExtent(CDC& dc, const std::string& text)
{
    return dc.GetTextExtent(text.c_str(), static_cast<int>(text.size()));
}

// "Ag" has both a tall letter and a descender, so one height serves every name. The floor of 14 is
// the height of the filled swatch DrawKey draws, 7 above and 7 below the middle, so swatches of
// neighbouring lines cannot touch in a small font.
int KeyLineHeight(CDC& dc) { return std::max(static_cast<int>(TextExtent(dc, "Ag").cy), 14) + kKeyLineGap; }

// The width is set by the widest name. With text 16 high a line is 20, so three entries take 3 *
// 20 - 4 = 56 pixels. An empty key has to be caught first: the formula would give it a swatch's
// width and a height of -4.
CSize KeyExtent(CDC& dc, const std::vector<KeyEntry>& key)
{
    if (key.empty())
        return CSize(0, 0);
    int names = 0;
    for (const KeyEntry& entry : key)
        names = std::max(names, static_cast<int>(TextExtent(dc, entry.name).cx));
    return CSize(kSwatch + kSwatchGap + names, static_cast<int>(key.size()) * KeyLineHeight(dc) - kKeyLineGap);
}

} // namespace

// The names are written in whatever text colour and background mode dc holds. Draw sets black and
// transparent before it calls this; another caller has to do so itself. The position is passed by
// value and moves down one line per entry.
void DrawKey(CDC& dc, const std::vector<KeyEntry>& key, CPoint at)
{
    const int line = KeyLineHeight(dc), text = static_cast<int>(TextExtent(dc, "Ag").cy);
    for (const KeyEntry& entry : key) {
        // The middle of the line without its trailing gap: for a line of 20 it lies 8 below the
        // top, and the swatch and the name are both centred on it.
        const int middle = at.y + (line - kKeyLineGap) / 2;
        if (entry.line) {
            CPen pen(PS_SOLID, 3, entry.colour);
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(at.x, middle);
            dc.LineTo(at.x + kSwatch, middle);
            // The pen lives only in this block, so the old one is put back before it is destroyed.
            dc.SelectObject(old);
        } else {
            CBrush brush(entry.colour);
            CPen pen(PS_SOLID, 1, RGB(60, 60, 60));
            CBrush* oldBrush = dc.SelectObject(&brush);
            CPen* oldPen = dc.SelectObject(&pen);
            dc.Rectangle(at.x, middle - 7, at.x + kSwatch, middle + 7);
            dc.SelectObject(oldBrush);
            dc.SelectObject(oldPen);
        }
        dc.TextOut(at.x + kSwatch + kSwatchGap, middle - text / 2, entry.name.c_str(),
                   static_cast<int>(entry.name.size()));
        at.y += line;
    }
}

namespace {

// A scale bar's ticks reach this far above the bar; its length is written this far
// after its right end.
constexpr int kScaleTick = 6;
constexpr int kScaleTextGap = 8;

double ScaleLength(double pixelsPerUnit, int maxPixels)
{
    return pixelsPerUnit > 0.0 ? platform::RoundStep(maxPixels / pixelsPerUnit) : 0.0;
}

// The decimals follow from the length itself. Measuring and drawing both build the text here, so
// the width reserved is that of the text written.
std::string ScaleText(double length, const std::string& unit)
{
    return platform::FixedText(length, platform::StepDecimals(length)) + " " + unit;
}

// The scale of a plot whose extent (width x height) is fitted into the box, keeping its
// proportions: pixels per unit of the extent.
double FitScale(double width, double height, const CRect& box)
{
    // The smaller ratio lets both sides fit: an extent of 4 x 2 in a box of 200 x 200 allows 50
    // and 100, and 50 is taken. Width and height must be above zero, which the callers check
    // first.
    return std::min(box.Width() / width, box.Height() / height);
}

} // namespace

CSize ScaleBarExtent(CDC& dc, double pixelsPerUnit, int maxPixels, const std::string& unit)
{
    const double length = ScaleLength(pixelsPerUnit, maxPixels);
    if (length <= 0.0)
        return CSize(0, 0);
    const CSize text = TextExtent(dc, ScaleText(length, unit));
    const int bar = static_cast<int>(std::lround(length * pixelsPerUnit));
    return CSize(bar + kScaleTextGap + static_cast<int>(text.cx), std::max(static_cast<int>(text.cy), kScaleTick + 2));
}

// The length, its rounding to pixels and the text are found as in ScaleBarExtent, so the box
// returned has the size Lay reserved, provided both get the same maxPixels. Without a scale
// nothing is drawn and the box is empty at (x, y). The text colour and background mode set here
// stay set in dc.
CRect DrawScaleBar(CDC& dc, int x, int y, double pixelsPerUnit, int maxPixels, const std::string& unit)
{
    const double length = ScaleLength(pixelsPerUnit, maxPixels);
    if (length <= 0.0)
        return CRect(x, y, x, y);
    const CSize extent = ScaleBarExtent(dc, pixelsPerUnit, maxPixels, unit);
    const std::string text = ScaleText(length, unit);
    const int textHeight = static_cast<int>(TextExtent(dc, text).cy);
    // The bar at the text's middle, its ticks rising from it.
    const int middle = y + std::max(textHeight / 2, kScaleTick + 1);
    const int x1 = x + static_cast<int>(std::lround(length * pixelsPerUnit));
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x, middle);
    dc.LineTo(x1, middle);
    for (const int end : {x, x1}) {
        dc.MoveTo(end, middle - kScaleTick);
        dc.LineTo(end, middle + 1);
    }
    dc.SelectObject(old);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x1 + kScaleTextGap, middle - textHeight / 2, text.c_str(), static_cast<int>(text.size()));
    return CRect(x, y, x + static_cast<int>(extent.cx), y + static_cast<int>(extent.cy));
}

// Works from the top left: the title, the plot under it, then a column right of the plot with
// legend, key and scale bar. Each part of the column starts below the one before it, so their
// order here matters. The dc is only measured with, and its fonts must be those the picture is
// drawn in.
Layout Lay(CDC& dc, const Labels& labels, double aspect, int plotHeight)
{
    Layout layout;
    const CSize titleSize = dc.GetTextExtent(labels.title.c_str(), static_cast<int>(labels.title.size()));
    layout.title = CPoint(kMargin, kMargin);
    const int top = kMargin + static_cast<int>(titleSize.cy) + kGap;
    // The product is cut to whole pixels, not rounded: 400 high at aspect 1.5 gives 600. An aspect
    // under 0.05 is raised to it, so a plot 400 high is never narrower than 20.
    const int plotWidth = std::max(1, static_cast<int>(plotHeight * std::max(aspect, 0.05)));
    layout.plot = CRect(kMargin, top, kMargin + plotWidth, top + plotHeight);
    // The bar runs over half the plot's height, or all of a short plot.
    layout.barHeight = std::max(std::min(plotHeight, 200), plotHeight / 2);
    const CSize legend =
        HasBar(labels) ? colourlegend::Extent(dc, labels.legend, labels.quantity, layout.barHeight) : CSize(0, 0);
    layout.legend = CPoint(layout.plot.right + kGap, top);
    const CSize key = KeyExtent(dc, labels.key);
    // The gap is added only below a legend that takes up height; without one the key moves up
    // level with the plot's top. The scale bar follows the key by the same rule.
    layout.key = CPoint(layout.legend.x, top + (legend.cy > 0 ? static_cast<int>(legend.cy) + kGap : 0));
    const CSize scale = ScaleBarExtent(dc, labels.pixelsPerMetre, 160, labels.scaleUnit);
    layout.scaleMetres = ScaleLength(labels.pixelsPerMetre, 160);
    layout.scale = CPoint(layout.legend.x, layout.key.y + (key.cy > 0 ? static_cast<int>(key.cy) + kGap : 0));
    // A long title can reach further right than the plot and the column, and the column can reach
    // further down than a short plot, so each is compared.
    const int right = std::max({static_cast<int>(layout.legend.x + legend.cx), static_cast<int>(layout.key.x + key.cx),
                                static_cast<int>(layout.scale.x + scale.cx), kMargin + static_cast<int>(titleSize.cx)});
    const int bottom = std::max({static_cast<int>(layout.plot.bottom), static_cast<int>(top + legend.cy),
                                 static_cast<int>(layout.key.y + key.cy), static_cast<int>(layout.scale.y + scale.cy)});
    // The positions already include the left and top margins; only the right and bottom ones are
    // added here.
    layout.size = CSize(right + kMargin, bottom + kMargin);
    return layout;
}

// The layout must come from Lay with the same labels, since the parts are placed by it and not
// measured again. The plot is drawn first, so the labels lie over anything that strays from its
// box.
void Draw(CDC& dc, const Labels& labels, const Layout& layout, const std::function<void(const CRect&)>& plot)
{
    if (plot)
        plot(layout.plot);
    // Set after the plot, whose callback may have changed them on the same dc.
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(layout.title.x, layout.title.y, labels.title.c_str(), static_cast<int>(labels.title.size()));
    if (HasBar(labels))
        colourlegend::Draw(dc, labels.legend, labels.quantity, layout.legend.x, layout.legend.y, layout.barHeight);
    DrawKey(dc, labels.key, layout.key);
    // The 160 must match the one in Lay, or the bar drawn would differ from the room kept for it.
    DrawScaleBar(dc, layout.scale.x, layout.scale.y, labels.pixelsPerMetre, 160, labels.scaleUnit);
}

// Two canvases are needed: the picture's size is known only once the texts are measured, and
// measuring needs a canvas. An empty plot function leaves the plot's box white.
bool SavePng(const char* path, const Labels& labels, double aspect, int plotHeight,
             const std::function<void(CDC&, const CRect&)>& plot, std::string* error)
{
    // The layout measures its texts in the font they will be drawn in.
    platform::CairoCanvas probe(1, 1);
    CDC probeDc(&probe);
    const Layout layout = Lay(probeDc, labels, aspect, plotHeight);
    platform::CairoCanvas canvas(layout.size.cx, layout.size.cy, platform::Rgba{255, 255, 255, 255});
    CDC dc(&canvas);
    Draw(dc, labels, layout, [&](const CRect& box) {
        if (plot)
            plot(dc, box);
    });
    return canvas.SavePng(path, error);
}

DrawingLayout LayDrawing(platform::Canvas& measure, const Labels& labels, int width, int height,
                         const framedpicture::Draw& draw)
{
    DrawingLayout laid;
    // The plot is the drawing's extent itself: the layout keeps the margins.
    laid.frame = framedpicture::Measure(measure, width, height, 0, draw);
    CDC dc(&measure);
    // A drawing of 333 x 500 gives 333.5 / 500 = 0.667, and Lay cuts 500 times that back to 333.
    // Without the half, a product just under 333 would be cut to 332. A height of 0 counts as 1.
    const CSize size = laid.frame.size;
    // Half a pixel over, so that the plot's whole-pixel width is the extent's.
    laid.layout = Lay(dc, labels, (size.cx + 0.5) / std::max(1, static_cast<int>(size.cy)),
                      std::max(1, static_cast<int>(size.cy)));
    return laid;
}

// Width, height and draw should be those given to LayDrawing, because the frame was measured from
// them.
void DrawDrawing(platform::Canvas& target, const Labels& labels, const DrawingLayout& laid, int width, int height,
                 const framedpicture::Draw& draw)
{
    CDC dc(&target);
    Draw(dc, labels, laid.layout, [&](const CRect& box) {
        // A copy, so that laid can be used again; the shift moves the drawing from its own origin
        // to the plot's corner.
        framedpicture::Frame frame = laid.frame;
        frame.dx += box.left;
        frame.dy += box.top;
        framedpicture::DrawFramed(target, frame, width, height, draw);
    });
}

bool SaveDrawingPng(const char* path, const Labels& labels, int width, int height, const framedpicture::Draw& draw,
                    std::string* error)
{
    platform::CairoCanvas measure(1, 1);
    const DrawingLayout laid = LayDrawing(measure, labels, width, height, draw);
    platform::CairoCanvas canvas(laid.layout.size.cx, laid.layout.size.cy, platform::Rgba{255, 255, 255, 255});
    DrawDrawing(canvas, labels, laid, width, height, draw);
    return canvas.SavePng(path, error);
}

// All four channels are compared, so a pixel that differs in alpha alone counts as drawn.
CRect DrawnPart(const platform::RgbaImage& image)
{
    if (image.IsEmpty())
        return CRect(0, 0, 0, 0);
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
        return std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    const std::array<std::uint8_t, 4> ground = pixel(0, 0);
    // The edges start crossed over, so the first differing pixel sets all four, and left < right
    // stays false if there is none.
    int left = image.width, top = image.height, right = 0, bottom = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (pixel(x, y) != ground) {
                // Right and bottom lie one past the last pixel: a single pixel at (5, 7) gives the
                // box 5, 7, 6, 8, which is 1 wide.
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    return left < right ? CRect(left, top, right, bottom) : CRect(0, 0, 0, 0);
}

bool SaveRenderedPng(const char* path, const Labels& labels, const platform::RgbaImage& rendered, std::string* error,
                     bool cutToDrawing)
{
    const CRect drawn = cutToDrawing ? DrawnPart(rendered) : CRect(0, 0, 0, 0);
    // Nothing drawn: the picture stays whole, so that its emptiness shows.
    const CRect part = drawn.Width() > 0 ? drawn : CRect(0, 0, rendered.width, rendered.height);
    platform::RgbaImage cut(std::max(1, static_cast<int>(part.Width())), std::max(1, static_cast<int>(part.Height())));
    // Row by row, because a row of the cut is shorter than a row of the source; the offsets are in
    // bytes, 4 to a pixel.
    for (int y = 0; y < cut.height; ++y)
        std::copy_n(rendered.pixels.data() + (static_cast<size_t>(y + part.top) * rendered.width + part.left) * 4,
                    static_cast<size_t>(cut.width) * 4, cut.pixels.data() + static_cast<size_t>(y) * cut.width * 4);
    // Drawn one to one: the plot's box is the cut's size.
    const double aspect = (cut.width + 0.5) / cut.height;
    return SavePng(
        path, labels, aspect, cut.height,
        [&cut](CDC& dc, const CRect& box) {
            // The box is made from the cut's size, not the plot's. For a very narrow cut, such as
            // 10 x 1000, Lay widens the plot to 50, and the image must not be stretched to fill
            // it.
            DrawPixels(dc, cut, CRect(box.left, box.top, box.left + cut.width, box.top + cut.height));
        },
        error);
}

void DrawPixels(CDC& dc, const platform::RgbaImage& image, const CRect& box)
{
    // The canvas's integers are pixel centres: the box's first pixel's outer edge lies
    // half a pixel before its centre. Drawn from the centre, the image would lose its
    // last row and column off the box and repeat its first.
    constexpr double kHalfPixel = 0.5;
    // A box starting at 20 is drawn from 19.5, so the image's first pixel covers 19.5 to 20.5,
    // centred on 20.
    dc.GetCanvas()->DrawImage(image, platform::RectD{box.left - kHalfPixel, box.top - kHalfPixel,
                                                     static_cast<double>(box.Width()),
                                                     static_cast<double>(box.Height())});
}

// Faces without width or height, such as a single upright line, count as square, which avoids a
// division by zero and still gives a usable plot.
double Aspect(const std::vector<Face>& faces)
{
    const Box2d box = Extent(faces);
    return box.Height() > 0.0 && box.Width() > 0.0 ? box.Width() / box.Height() : 1.0;
}

// The faces are painted in the order given, later ones over earlier ones. They are set against the
// box's left and bottom edges, so any room left over is at the right or the top.
void DrawFaces(CDC& dc, const std::vector<Face>& faces, const CRect& box)
{
    const Box2d extent = Extent(faces);
    if (extent.Width() <= 0.0 || extent.Height() <= 0.0)
        return;
    const double scale = FitScale(extent.Width(), extent.Height(), box);
    std::vector<POINT> points;
    for (const Face& face : faces) {
        points.clear();
        // Measured from the extent's lower left corner, the distances are never negative, so
        // adding 0.5 before the cut rounds to the nearest pixel. At scale 50, with the box at 20
        // and the extent from -1, x = 1 lands at 20 + 100 = 120. The height is subtracted because
        // pixels count downwards.
        for (const Point2d& p : face.corners)
            points.push_back(POINT{box.left + static_cast<int>((p.x - extent.Left()) * scale + 0.5),
                                   box.bottom - static_cast<int>((p.y - extent.Bottom()) * scale + 0.5)});
        CBrush brush(face.fill);
        CPen pen(PS_SOLID, 1, face.edge);
        CBrush* oldBrush = dc.SelectObject(&brush);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.Polygon(points.data(), static_cast<int>(points.size()));
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
}

// Lays the picture out with the same aspect and plot height as SaveFacesPng and fits the extent as
// DrawFaces does, so the scale bar agrees with the faces. Faces without width or height give 0,
// and so no bar.
double FacesPixelsPerMetre(CDC& measure, const Labels& labels, const std::vector<Face>& faces, int plotHeight)
{
    const Box2d extent = Extent(faces);
    if (extent.Width() <= 0.0 || extent.Height() <= 0.0)
        return 0.0;
    // The plot's box does not depend on the scale bar the scale gives.
    return FitScale(extent.Width(), extent.Height(), Lay(measure, labels, Aspect(faces), plotHeight).plot);
}

// The labels are taken by value because the scale is filled in here, replacing any the caller set.
// It has to be known before SavePng lays out the picture, as the scale bar takes up room in it.
bool SaveFacesPng(const char* path, Labels labels, const std::vector<Face>& faces, int plotHeight,
                  std::string* error)
{
    platform::CairoCanvas probe(1, 1);
    CDC probeDc(&probe);
    labels.pixelsPerMetre = FacesPixelsPerMetre(probeDc, labels, faces, plotHeight);
    return SavePng(
        path, labels, Aspect(faces), plotHeight,
        [&faces](CDC& dc, const CRect& box) { DrawFaces(dc, faces, box); }, error);
}

} // namespace resultpicture
