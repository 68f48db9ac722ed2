// The drawing utilities of the design views and printed sheets: model curves drawn
// on a GDI+ surface through the views' model-to-screen mapping, and surface grids
// drawn in OpenGL.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/GdiPlus.h"

#include <list>
#include <vector>

class CArchive;
class CDC;
class selectPoint;
enum axis_type : int;
struct GLUquadric;

class UiUtils {
public:
    // n - 1 lines between consecutive points with a solid pen of the colour and width.
    // Each point's (x, z) goes to the screen unturned: x' = origin.x + s x and
    // y' = origin.y - scale z, each rounded half up, with s = -scale when flip is set.
    // Nothing is drawn for a null array or fewer than two points; the caller keeps
    // the array.
    static void DrawCurve(Gdiplus::Graphics& g, Point3i* pts, int n, Gdiplus::Color colour, Point2i origin,
                          double scale, double penWidth, bool flip);
    // The same for points of a developed panel, whose y plays the part of z.
    static void DrawCurve(Gdiplus::Graphics& g, Point2d* pts, int n, Gdiplus::Color colour, Point2i origin,
                          double scale, double penWidth, bool flip);
    // The polyline through the points' (x, z) as one GDI+ line run: x = origin.x +
    // floor(s x + 0.5), y = origin.y - floor(scale z + 0.5), s = -scale when mirrored.
    // With split the run is broken where the line turns by more than 0.5 radians in
    // the x-z plane, each segment drawn once; fewer than two points draw nothing.
    static void DrawPolyLineToScreen(Gdiplus::Graphics& g, Gdiplus::Pen& pen, Point3i* pts, int n, Point2i origin,
                                     double scale, bool mirror, bool split);
    // A handle marker: a circle filled and outlined (1-pixel pen) in the colour,
    // centred on (x, y); a negative radius takes the settings' select-point display
    // radius. The device context's pen and brush are put back.
    static void DrawMarker(CDC* dc, int x, int y, COLORREF colour, int radius);
    // Pick points: every step-th of the n points drawn as a filled circle of the radius
    // and appended to picks as a new selectPoint (the list's owner deletes it) with its
    // screen and model point, the radius and its number k; then the last array point
    // once more with number n. Nothing for null points.
    static void DrawSelectPoints(Gdiplus::Graphics& g, Point2d* points, int n, int step, std::list<selectPoint*>& picks,
                                 Gdiplus::Color colour, Point2i origin, double scale, int radius, axis_type axis,
                                 bool mirror);
    // The GDI+ handle marker: a filled ellipse of diameter 2 radius centred on (x, y).
    static void DrawMarker(Gdiplus::Graphics& g, int x, int y, Gdiplus::Color& colour, int radius);
    // A model point (x, z in p) turned by angle (radians, counter-clockwise) to the
    // screen: x = origin.x + s x', y = origin.y - scale y', each rounded half up, with
    // s = -scale when mirrored.
    // A bitmap in an archive: a byte 1, an int32 byte count and the bitmap as PNG when
    // it exists, is in a good state and has a size, else a byte 0. Reading after a 1
    // replaces *bitmap (deleting the old one) with the picture the bytes hold, in a
    // failed state when they are no picture; after a 0 *bitmap is left as it was. A
    // count below zero or past the archive's end raises the archive exception before
    // anything is allocated.
    static void SerializeImage(CArchive& ar, Gdiplus::Bitmap** bitmap);
    static Point2i AppToScreen(Point2d p, Point2i origin, double scale, bool mirror, double angle);
    // A model point seen in its x-z plane (y ignored), turned about the y axis by
    // angle: x' = trunc(x cos + z sin), z' = trunc(z cos - x sin); screen x =
    // trunc(x' s + origin.x), y = trunc(origin.y - scale z'), with s = -scale when
    // mirrored. Truncation, not rounding: the seam editor's own drawings round.
    static Point2i AppToScreenXZ(Point3i p, Point2i origin, double scale, bool mirror, double angle);
    // The same for each of the n points, in order.
    static std::vector<Point2i> AppToScreenXZ(Point3i* points, int n, Point2i origin, double scale, bool mirror,
                                              double angle);
    // A text in a filled box placed by the point: 0 right of it (x + 5), 1 left, 2
    // above, 3 below (each 5 pixels clear), 4 centred, vertically centred on y for 0
    // and 1 by the font's line height; any other placement puts the box at (0, 0).
    // Each byte of the text is taken as one character.
    static void DrawTextA(int x, int y, const CString& text, Gdiplus::SolidBrush& textBrush,
                          Gdiplus::SolidBrush& boxBrush, Gdiplus::Font& font, Gdiplus::Graphics& g, int placement);

    // The grid of nu columns by nv rows (grid[row * nu + column], model units) as lit
    // quad strips (fill) and as lines (wire), y multiplied by yscale. front and back,
    // when given, are RGBA material colours of the two faces. Needs a current OpenGL
    // context; a grid of fewer than two rows or columns draws nothing.
    static void SurfaceRender(Point3i* grid, int nu, int nv, bool fill, bool wire, double yscale, float* front,
                              float* back);
    // The grid of nu columns by nv rows of double points (grid[row * nu + column]) as
    // lit quad strips (fill) and their outlines (wire), y multiplied by yscale; a null
    // colour is the settings' surface (fill) or mesh (wire) colour. Needs a current
    // OpenGL context; a grid of fewer than two rows or columns draws nothing.
    static void SurfaceRender(Point3d* grid, int nu, int nv, bool fill, bool wire, double yscale, float* frontColour,
                              float* wireColour);

    // An elliptic rod from a to b with the semi-axes across it (x before the rod is
    // turned onto its line, then y), closed at both ends when caps is set. Needs a
    // current OpenGL context; a rod of zero length draws nothing.
    static void GLDrawRod(GLUquadric* quadric, Point3d a, Point3d b, double semiAxisX, double semiAxisY, bool caps);
    // The same rod without end caps and without texture coordinates.
    static void GLDrawSimpleRod(GLUquadric* quadric, Point3d a, Point3d b, double semiAxisX, double semiAxisY,
                                bool caps);
    // A horizontal oval ring of the sizes around centre; the direction is not used.
    static void GLDrawOval(Point3i centre, Point3i direction, double sizeX, double sizeY);
    // An arrow from `from` to `to`: a shaft of radius `size` and a cone head half again
    // as wide, the head at most half the arrow and 7.5 radii long. Needs a current
    // OpenGL context; sets the quadric to filled with smooth normals.
    static void GLDrawArrow(GLUquadric* quadric, Point3d from, Point3d to, double size);
    // A box of the sizes centred at centre: six quads with axis normals.
    static void GLDrawCuboid(Point3d centre, double dx, double dy, double dz);

    // ---- Line strips (UiUtilsLineStrip.cpp): one GL_LINE_STRIP through the points in
    // ---- their order, in the current colour. Needs a current OpenGL context.
    static void GLDrawLineStrip(const std::vector<Point3d>& pts);
    static void GLDrawLineStrip(const Point3d* pts, int n);
    static void GLDrawLineStrip(const std::vector<Point3i>& pts);
    static void GLDrawLineStrip(const Point3i* pts, int n);

    // ---- Rods and pipes along integer paths (UiUtilsPipes.cpp): the hull's guard
    // ---- rails. The sizes are the semi-axes of the section.
    // A rod per segment of the path.
    static void GLDrawRod(GLUquadric* quadric, Point3i* path, int n, double w1, double w2, bool caps);
    // A pipe along the path: a rod per segment with a joint at each inner point.
    static void GLDrawPipe(GLUquadric* quadric, Point3i* path, int n, double w1, double w2, bool caps);

    // ---- The colour map of an integer grid (UiUtilsColourMap.cpp): the fibre
    // ---- density map.
    static constexpr int max_colour128 = 128;
    // The result palette's entries, the same as the colour maps'.
    static const unsigned char (&color_palette128)[max_colour128][3];
    // As ColourMapUtils::DrawColourMap over the range of the values themselves (from
    // 0 or below, up to the largest of the inner rows), with the full scale, colours
    // never banded, and pixels beyond the picture passed over; the white picture for
    // an empty range or fewer than two rows.
    static void DrawColourMap(unsigned char** image, int& width, int& height, Point3d& offset, double& scale,
                              const Point3i* grid, double* values, int nu, int nv);
};
