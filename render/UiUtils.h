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
#include "platform/Rect.h"

#include <list>
#include <vector>

class BezierPatch;
class CArchive;
class CubicBezierPatch;
class MeshWriter;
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
    // A bitmap in an archive: a byte 1, an int32 byte count and the bitmap as PNG when
    // it exists, is in a good state and has a size, else a byte 0. Reading after a 1
    // replaces *bitmap (deleting the old one) with the picture the bytes hold, null
    // when they are no picture; after a 0 *bitmap is left as it was. A count below
    // zero or past the archive's end raises the archive exception before anything is
    // allocated, and *bitmap is left as it was.
    static void SerializeImage(CArchive& ar, Gdiplus::Bitmap** bitmap);
    // A model point (x, z in p) turned by angle (radians, counter-clockwise) to the
    // screen: x = origin.x + s x', y = origin.y - scale y', each rounded half up, with
    // s = -scale when mirrored.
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

    // ---- 2D half, continued: the inverse mapping, pick points of 3D lines, text
    // ---- boxes and pictures kept as PNG bytes.
    // A screen point back to the model, the inverse of AppToScreen: ((s.x - origin.x)
    // / scale, (origin.y - s.y) / scale), x negated when mirrored, turned by -angle.
    static Point2d ScreenToApp(Point2i s, Point2i origin, double scale, bool mirror, double angle);
    // The same without turn or mirror.
    static Point2d ScreenToApp(CPoint s, Point2i origin, double scale);
    // The points' (x, z) as the Point3i curve, never mirrored.
    static void DrawCurve(Gdiplus::Graphics& g, Point3d* pts, int n, Gdiplus::Color colour, Point2i origin,
                          double scale, double penWidth);
    // Pick points of 3D lines: the points' (x, z), never mirrored, otherwise as the
    // Point2d form.
    static void DrawSelectPoints(Gdiplus::Graphics& g, Point3i* points, int n, int step,
                                 std::list<selectPoint*>& picks, Gdiplus::Color colour, Point2i origin, double scale,
                                 int radius, axis_type axis);
    static void DrawSelectPoints(Gdiplus::Graphics& g, Point3d* points, int n, int step,
                                 std::list<selectPoint*>& picks, Gdiplus::Color colour, Point2i origin, double scale,
                                 int radius, axis_type axis);
    // The text in its filled box, its left edge 5 pixels before x and vertically
    // centred on y by the font's line height.
    static void DrawTextA(int x, int y, const CString& text, Gdiplus::SolidBrush& textBrush,
                          Gdiplus::SolidBrush& boxBrush, Gdiplus::Font& font, Gdiplus::Graphics& g);
    // The same text placed alike, without a box.
    static void DrawTextA(int x, int y, const CString& text, Gdiplus::SolidBrush& textBrush, Gdiplus::Font& font,
                          Gdiplus::Graphics& g);
    // The index of the image encoder of exactly this MIME type, its class id copied to
    // clsid; -1 when there is none.
    static int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid);
    // The bitmap as the bytes of a PNG file; png is left empty when no PNG encoder
    // exists or the bitmap has no pixels. Always true.
    static bool SaveImagePNGBuffer(Gdiplus::Bitmap& bitmap, std::vector<unsigned char>& png);
    // A new bitmap (the caller's) of the picture the bytes hold; null when they hold
    // none or it has no size.
    static Gdiplus::Bitmap* LoadImagePNGBuffer(const std::vector<unsigned char>& png);
    // A new bitmap (the caller's) of the picture file, in a failed state when the file
    // cannot be read; the caller tests it.
    static Gdiplus::Bitmap* LoadGdiPlusBitmap(CString& path);

    // ---- OpenGL half: immediate-mode drawing into the caller's current context.
    // The grid of nu columns by nv rows (node (i, j) at grid[j * nu + i]) as lit quad
    // strips (fill) and as their outlines (wire), y multiplied by yScale. Each node's
    // normal is the cross product of its forward differences along and across the
    // grid, backward in the last column and row. Null colours take the settings'
    // surface and mesh colours. Fewer than two nodes either way draws nothing.
    static void SurfaceRender(const Point3i* grid, int nu, int nv, bool fill, bool wire, double yScale,
                              float* frontColour, float* wireColour);
    // The grid of nu columns by nv rows of double points (grid[row * nu + column]) as
    // lit quad strips (fill) and their outlines (wire), y multiplied by yscale; a null
    // colour is the settings' surface (fill) or mesh (wire) colour. Needs a current
    // OpenGL context; a grid of fewer than two rows or columns draws nothing.
    static void SurfaceRender(Point3d* grid, int nu, int nv, bool fill, bool wire, double yscale, float* frontColour,
                              float* wireColour);
    // Patches in pairs, each pair one band of the surface side by side, sampled 21 x 21
    // into one grid of 41 columns whose consecutive bands share a row; an odd last
    // patch takes no part.
    static void SurfaceRender(const std::list<CubicBezierPatch*>& patches, bool fill, bool wire, double yScale,
                              float* frontColour, float* wireColour);
    static void SurfaceRender(const std::list<BezierPatch*>& patches, bool fill, bool wire, double yScale,
                              float* frontColour, float* wireColour);
    // The grid's quads as one unnamed polyface mesh, corners P(i, j), P(i, j + 1),
    // P(i + 1, j), P(i + 1, j + 1); nothing without fill (wire plays no part).
    static void SurfaceRender(MeshWriter& writer, const Point3i* grid, int nu, int nv, bool fill, bool wire);
    static void SurfaceRender(MeshWriter& writer, const std::list<CubicBezierPatch*>& patches, bool fill,
                              bool wire);

    // An arrow from `from` to `to`: a shaft of radius `size` and a cone whose base is
    // 1.5 radii, the head min(half the arrow, 7.5 radii) long. Sets the quadric to
    // filled with smooth normals.
    static void GLDrawArrow(GLUquadric* quadric, Point3d from, Point3d to, double size);
    // An oval cylinder (12 slices, 10 stacks) from a to b of radius width, its y
    // scaled by depth / width; with orient the radius is depth, y scaled by
    // width / depth and the section turned to face the rod's plan direction. OpenGL
    // errors around the cylinder are shown in warning boxes and drawing goes on. The
    // quadric's draw style is the caller's.
    static void GLDrawSimpleRod(GLUquadric* quadric, Point3d a, Point3d b, double width, double depth, bool orient);
    // The same rod.
    static void GLDrawRod(GLUquadric* quadric, Point3d a, Point3d b, double width, double depth, bool orient);
    // The 33-point oval of half-axes width / 2 and depth / 2 about centre, flat in the
    // x-y plane, as one line strip; other takes no part.
    static void GLDrawOval(Point3i centre, Point3i other, double width, double depth);
    // The 33 points of that oval stood upright (+90 degrees about x), tilted about y,
    // turned about z and moved to centre; *normals receives their unturned-length
    // directions, count their number. Both arrays are new[] and the caller's.
    static Point3d* oval(Point3i centre, double width, double depth, Point3d** normals, int& count, double turn,
                         double tilt, bool reverse);
    // Upright oval rings across the path's plan direction at each point, joined by
    // quad strips. A segment without plan extent keeps the turn of the one before
    // (0 for the first). The quadric and flag take no part.
    static void GLDrawPipe(GLUquadric* quadric, const Point3i* path, int n, double width, double depth, bool flag);
    // The normal, then corners i0, i1, i3, i2: inside the caller's GL_QUADS.
    static void GLVertexQuad(const Point3d* corners, Point3d normal, int i0, int i1, int i2, int i3);
    // An axis-aligned box of the sizes centred at centre: one GL_QUADS block of six
    // faces with their axis normals.
    static void GLDrawCuboid(Point3d centre, double sizeX, double sizeY, double sizeZ);

    // ---- Line strips (UiUtilsLineStrip.cpp): one GL_LINE_STRIP through the points in
    // ---- their order, in the current colour. Needs a current OpenGL context.
    static void GLDrawLineStrip(const std::vector<Point3d>& pts);
    static void GLDrawLineStrip(const Point3d* pts, int n);
    static void GLDrawLineStrip(const std::vector<Point3i>& pts);
    static void GLDrawLineStrip(const Point3i* pts, int n);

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
