// An analysis result drawn flat for a report: the result seen from the side, fitted into
// the picture with a margin, a title line above it (the sail and the load case) and the
// colour legend to its right (the quantity, its unit and its range, highest at the top),
// or a key of what each colour stands for, or both, the key below the legend, and
// under them a scale bar of a round length when the plot is drawn to scale. Drawings
// made for a frame of their own (a design view, a sheet of panels) and rendered views
// are laid out the same way, one to one, so that every picture of a report reads alike.
#pragma once

#include "geometry/Point2d.h"
#include "platform/Dc.h"
#include "platform/RgbaImage.h"
#include "render/ColourLegend.h"
#include "render/FramedPicture.h"

#include <functional>
#include <string>
#include <vector>

namespace resultpicture {

// One line of a key: a swatch of the colour (a short stroke for a line) and its meaning.
struct KeyEntry {
    std::string name;
    COLORREF colour;
    bool line = false;
};

struct Labels {
    // The sail's name and the load case.
    std::string title;
    // The quantity and its unit, above the legend's bar; a picture with neither these
    // nor bands draws no bar.
    std::string quantity;
    colourlegend::Legend legend;
    std::vector<KeyEntry> key{};
    // Pixels of the plot per metre, for a plot drawn to scale; 0 draws no scale bar.
    double pixelsPerMetre = 0.0;
    // What the scale bar's length is written in; a plot drawn to a scale of its own (a
    // share of a chord) names it here, and pixelsPerMetre is then pixels per that unit.
    std::string scaleUnit = "m";
};

// One face of the result in metres, x to the right and z up, with its colours.
struct Face {
    std::vector<Point2d> corners;
    COLORREF fill;
    COLORREF edge;
};

// Where each part goes in a picture whose plot is plotHeight high and aspect (width over
// height) wide; size is the whole picture's.
struct Layout {
    CPoint title;
    CRect plot;
    CPoint legend;
    int barHeight = 0;
    CPoint key;
    // The scale bar's left end, under the key, and its length in the labels' scale unit.
    CPoint scale;
    double scaleMetres = 0.0;
    CSize size;
};

Layout Lay(CDC& dc, const Labels& labels, double aspect, int plotHeight);

// The title and the legend where the layout puts them; the plot is drawn by plot, given
// the plot's box.
void Draw(CDC& dc, const Labels& labels, const Layout& layout, const std::function<void(const CRect&)>& plot);

// Lays the picture out for a plot plotHeight high and aspect wide, draws it on a white
// picture of its own size and writes it as a PNG. False, with the reason in error, when
// the file cannot be written.
bool SavePng(const char* path, const Labels& labels, double aspect, int plotHeight,
             const std::function<void(CDC&, const CRect&)>& plot, std::string* error);

// A drawing made for a frame width x height (it may draw past that frame) as the plot of
// a picture, framed on what it draws and one to one. Laid out with the fonts of measure,
// a canvas like the one it will be drawn on.
struct DrawingLayout {
    Layout layout;
    framedpicture::Frame frame;
};
DrawingLayout LayDrawing(platform::Canvas& measure, const Labels& labels, int width, int height,
                         const framedpicture::Draw& draw);
// The labels and the drawing on target (laid.layout.size large, white where nothing is drawn).
void DrawDrawing(platform::Canvas& target, const Labels& labels, const DrawingLayout& laid, int width, int height,
                 const framedpicture::Draw& draw);
// Lays out, draws on a white picture and writes it as a PNG; false with the reason in
// error when the file cannot be written.
bool SaveDrawingPng(const char* path, const Labels& labels, int width, int height, const framedpicture::Draw& draw,
                    std::string* error);

// The key's lines from its top-left at down, each its swatch and its name, for a drawing
// that keeps its key among its own parts.
void DrawKey(CDC& dc, const std::vector<KeyEntry>& key, CPoint at);

// A scale bar a round number of units long (1, 2 or 5 times a power of ten; metres
// unless unit names another) that is at most maxPixels long at the scale, its ends
// ticked and its length and unit written after it; its top-left at (x, y). Returns the
// box it covers.
CRect DrawScaleBar(CDC& dc, int x, int y, double pixelsPerUnit, int maxPixels = 160, const std::string& unit = "m");
CSize ScaleBarExtent(CDC& dc, double pixelsPerUnit, int maxPixels = 160, const std::string& unit = "m");

// A rendered picture (a 3D view) cut to what is drawn on its background, with a margin,
// and written with the labels' title, legend and key beside it as SavePng lays them out.
// A view whose background is a scene of its own (a sky over a sea that runs to every
// edge) is written whole: cut to what differs from its corner, it would lose the sky
// above the masthead.
bool SaveRenderedPng(const char* path, const Labels& labels, const platform::RgbaImage& rendered,
                     std::string* error, bool cutToDrawing = true);
// The image scaled over the box, whose corners are the corners of its first and last
// pixels: an image drawn into a box of its own size lands pixel for pixel on the box's
// pixels.
void DrawPixels(CDC& dc, const platform::RgbaImage& image, const CRect& box);
// The box of the pixels that differ from the top-left one (the background); empty for
// a picture of background alone.
CRect DrawnPart(const platform::RgbaImage& image);

// The faces' extent as width over height (1 for nothing to measure).
double Aspect(const std::vector<Face>& faces);
// The faces fitted into the box, keeping their proportions.
void DrawFaces(CDC& dc, const std::vector<Face>& faces, const CRect& box);
// The pixels per metre DrawFaces draws the faces at in the plot of a picture laid out
// with these labels (measured in measure's fonts) for their aspect and plotHeight: the
// scale bar of a picture of faces.
double FacesPixelsPerMetre(CDC& measure, const Labels& labels, const std::vector<Face>& faces, int plotHeight);
// The faces as the plot of a picture plotHeight high, with a scale bar of the scale they
// are drawn at under the key, written as a PNG; false with the reason in error when the
// file cannot be written.
bool SaveFacesPng(const char* path, Labels labels, const std::vector<Face>& faces, int plotHeight,
                  std::string* error);

} // namespace resultpicture
