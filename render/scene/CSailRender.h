// The renderer of one sail's cutting pattern: its developed panels and the sail's sun
// covers drawn on the 3D sail in OpenGL and written to mesh writers, and the printed
// sheets of the pattern. It is built on the stack for one drawing, export or print and
// keeps nothing between calls; the pattern and the fibre layout stay the caller's.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CDC;
class CString;
struct PrintEntityOutputData;
class CSailCuttingPattern;
class CSailDraftStrip;
class CSailReefPoint;
class CSailFiberLayout;
class CSailPanel;
class CSailZone;
class CSailZoneContents;
class MeshWriter;
namespace platform {
struct RgbaImage;
}
namespace Gdiplus {
class Graphics;
class Pen;
struct Point;
}

class CSailRender : public CObject {
    DECLARE_DYNAMIC(CSailRender)
public:
    explicit CSailRender(CSailCuttingPattern* pattern);
    CSailRender(CSailCuttingPattern* pattern, CSailFiberLayout* layout);
    ~CSailRender() override;

    // Every developed panel of the pattern in its material colour with its seam skirts;
    // needs a current context with lighting and the sail's transform.
    void DrawSailGL();
    // The sail's sun covers: their panels lifted 1 cm more per cover, their perimeters.
    void DrawUVCoversGL(CBasicSail* sail, bool panels, bool outlines);
    // One polyface mesh per developed panel (two for a spinnaker's cross panel).
    void DrawSailMesh(MeshWriter& writer);
    void DrawUVCoversMesh(MeshWriter& writer, CBasicSail* sail);

    // Whether the two points lie within 0.1 mm of each other in x and z.
    static bool MergePointTest(Point3i a, Point3i b);
    // Joins b onto a where an end of each meets; false, a unchanged, when none meets
    // or either holds fewer than two points.
    static bool MergePolylines(std::vector<Point3i>& a, std::vector<Point3i> b);

    // ---- Printed sheets (CSailRenderPrint.cpp), in the printer's device pixels. The
    // ---- caller starts the document and ends every page.
    // The sail type's title line, the client and job number, and the settings' logo.
    void print_header(CDC* dc, const CString& title);
    // One page (from 0) of details, perPage rows a page, of every developed panel and
    // sub-panel of the pattern; starts the page. The heading alone without a pattern.
    void PrintPanelsDetails(CDC* dc, const CString& title, int page, int perPage);
    // The same for the caller's entries, which stay the caller's.
    void PrintPatchDetails(CDC* dc, const CString& title, int page, int perPage,
                           const std::vector<PrintEntityOutputData*>& entries);
    // The panel sheet: starts the page, draws the pattern to scale left of the seam
    // and material reports (fill colours the panels), then the heading. An asymmetric
    // without rig data throws GetRigData's text with the page started.
    void PrintPanels(CDC* dc, const CString& title, bool fill);
    // One page (from 1) of patch printouts, twelve a page in three columns; starts the
    // page. The pages the sail's patches fill: needs a pattern.
    void PrintPatches(CDC* dc, const CString& title, bool fill, int page);
    int GetNumPatchPages();
    // Prints nothing: the panel data are on the detail pages.
    void PrintPanelData(CDC* dc, const CString& title);
    // The text sheets (CSailRenderPrintText.cpp), on a page the caller started; each
    // ends with the heading, and without a pattern prints the heading alone.
    // Page (from 1) of the sail's production data: a page that starts past the first
    // carries the heading when its first line is reached.
    void PrintProduction(CDC* dc, const CString& title, int page);
    // The sail's design data on one page; page is not used.
    void PrintDesign(CDC* dc, const CString& title, int page);

    // ---- The panel sheet's detail marks (CSailRenderPrintMarks.cpp) in the sheet's
    // ---- print scale, origin and mirror flag. The members given a point array negate
    // ---- its x in place when mirrored and then map unmirrored; the array stays the
    // ---- caller's. Missing input draws nothing.
    void draw_lines(Gdiplus::Graphics& g, Gdiplus::Pen& pen, Point3i* points, int n);
    // Base line 0 draws the line and width below it, 1 half the width either side, 2
    // the width above and the line; the number (1 or more) at the middle.
    void draw_batten(Gdiplus::Graphics& g, Point3i* points, int n, int number, int baseLine, double width);
    void draw_reef(Gdiplus::Graphics& g, Point3i* points, int n, int unused);
    void draw_roller_reef(Gdiplus::Graphics& g, CBasicSail* sail, CSailReefPoint* reef);
    void draw_telltale(Gdiplus::Graphics& g, Point3i* points, int n, int unused);
    void draw_draft_stripe(Gdiplus::Graphics& g, CBasicSail* sail, CSailDraftStrip* stripe);
    void draw_slide(Gdiplus::Graphics& g, Point3i* points, int n, int unused);
    void draw_window(Gdiplus::Graphics& g, Point3i at);
    // A closed ring through the pattern's sail's windows; nothing unless there are two
    // or more indices and every one names a window.
    void draw_window_links(Gdiplus::Graphics& g, const std::vector<int>& windows);
    void draw_cunningham(Gdiplus::Graphics& g, Point3i at);
    // Cover k's panels in their materials' colours; nothing for an index that names no
    // cover.
    void draw_uvcover(Gdiplus::Graphics& g, CBasicSail* sail, int k);
    // Every patch printout at the sheet's frame, then the batten pockets and reef bands.
    void print_patches(Gdiplus::Graphics& g, CBasicSail* sail);
    int GetFontSizeSmall() const;
    // The zone tree, leaf by leaf, each leaf's panels developed for the drawing; the
    // counter advances by each leaf's panel count.
    void draw_zone(Gdiplus::Graphics& g, CSailZone* zone, int& counter);
    void draw_panel(Gdiplus::Graphics& g, CSailZoneContents* contents, CSailZone* zone, int& counter);
    void SetPrintFill(bool fill) { m_fill = fill; }
    // The sheet's frame: scale (model units to pixels), device position of the model
    // origin, x negated.
    void SetPrintFrame(double scale, Point2i origin, bool mirror)
    {
        m_printScale = scale;
        m_printOrigin = origin;
        m_mirror = mirror;
    }

    CSailCuttingPattern* GetPattern() const { return m_pattern; }
    CSailFiberLayout* GetFiberLayout() const { return m_fiberLayout; }

private:
    void drawZoneGL(CSailZone* zone, bool fill, bool skirts);
    void drawZoneMesh(MeshWriter& writer, CSailZone* zone);
    void draw_panel_gl(CSailZoneContents* contents, CSailZone* zone, bool fill, bool skirts);
    void draw_panel_mesh(MeshWriter& writer, CSailZoneContents* contents, CSailZone* zone);
    void draw_uvcoversGL(CBasicSail* sail, bool panels, bool outlines, double offset);
    void draw_uvcoversMesh(MeshWriter& writer, CBasicSail* sail);
    // Lit triangles of the nodes (index triples), smooth or flat shaded; the sail's
    // surface is brought up to date first.
    void draw_triangles(Point3i* nodes, int n, Point3i* tris, int ntri, float* rgba, CBasicSail* sail, bool smooth);

public:
    // Splits the triangle while its centre lies more than 1000 m off the sail, at most
    // eight levels deep.
    void split_sierpinski_gasket(CBasicSail* sail, std::vector<Point3i>& nodes, std::vector<Point3i>& tris,
                                 Point3i tri);
    // Flat triangles without touching the sail.
    void draw_triangles(Point3i* nodes, int n, Point3i* tris, int ntri, float* rgba);
    // One polyface mesh; the colour does not reach the writer.
    void draw_triangles(MeshWriter& writer, Point3i* nodes, int n, Point3i* tris, int ntri, float* rgba);
    // Flat triangles textured with the picture, uv giving each node's pixel in it.
    void draw_triangles_image(Point3i* nodes, int n, Point3i* tris, int ntri, float* rgba,
                              const platform::RgbaImage& image, Point2i* uv);
    // A panel of the older cross-cut layout, drawn whole when it has at most one part.
    void draw_panel(CSailPanel* panel);
    void draw_cross_panel(CSailPanel* panel);
    // The same panel on a printer context in the sheet's frame: its lower and upper cut
    // lines in blue and its number between them (the counter's, which advances, under
    // numbering style 1; else its place in the layout from 1).
    void draw_panel(CDC* dc, CSailPanel* panel, int& counter);
    void draw_cross_panel(CDC* dc, CSailPanel* panel, int& counter);
    // Text centred on (x, y), turned angle degrees counter-clockwise, in Arial 90 units
    // high at 72 per inch of the device.
    void text_out(CDC* dc, int x, int y, double angle, const char* text);
    // The sheet's mapping with the origin added before rounding: at an exact half y
    // comes out a pixel larger than the sheet's own mapping gives.
    Gdiplus::Point TransformToScreenSpace(Point3i p) const;

private:
    // x' = floor(s x m + 0.5) + ox, y' = oy - floor(s z + 0.5), m = -1 when mirrored.
    Point2i ToPrint(const Point3i& p, bool mirror) const;
    void MirrorInPlace(Point3i* points, int n) const;
    std::vector<Gdiplus::Point> ToPrintPoints(const Point3i* points, int n) const;
    void DrawSheetPattern(Gdiplus::Graphics& g, CBasicSail* sail, int W, int H);
    // Second-ply covers rebuilt against the drawing's panels, then every cover drawn.
    void DrawSheetCovers(Gdiplus::Graphics& g, CBasicSail* sail);
    // Starts a page and draws the entries one to a row.
    void PrintPanelDetails(CDC* dc, const std::vector<PrintEntityOutputData*>& entries, int perPage);

    CSailCuttingPattern* m_pattern;
    CSailFiberLayout* m_fiberLayout;
    // The printed sheets' state: model units to device units, the device position of
    // the model origin, x negated, panels filled, the sheet's drawing area and the
    // label size factor.
    double m_printScale = 0.0;
    Point2i m_printOrigin{0, 0};
    bool m_mirror = false;
    bool m_fill = false;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    double m_fontFactor = 1.0;
};
