// The common base of the patches cut as small bands across the sail's panel layout
// (batten pockets, reef bands), and the operations every detail patch shares: the
// corners of a band along a line out to the sail's edges, the geodesic sides it is
// meshed between, the closed outline of a small pointed or oval patch, sideways
// offsetting of a flat cut line and the cutting pattern of one developed band.
// Holds no data: any derived object, or a plain DetailPatch, can call these.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CrossPanel2d;
class Model3D;
class PolygonMesh3i;
class Point2i;
namespace Gdiplus {
class Color;
class Graphics;
} // namespace Gdiplus
class panelWriter;

// Where a band lies relative to its line. Any other value is read as centred.
enum DetailPanelPos {
    DetailPanelCentred = 0,
    // Shifted by half the width to the right of the direction from the band middle
    // toward the first point (in x, z).
    DetailPanelRight = 1,
    DetailPanelLeft = 2,
};

enum SimplePatchPanelShape {
    SimplePatchPointed = 0,
    SimplePatchOval = 1,
};

// Corners 0 and 1 are the luff-side (or inner) ends of the two side lines, 2 and 3
// their leech-side ends. Edge codes: 0 foot, 1 luff, 2 leech, 3 head, 4 none reached.
struct DetailPatchPanelParams {
    static constexpr int kNoEdge = 4;
    Point3i corner[4] = {Point3i(0, 0, 0), Point3i(0, 0, 0), Point3i(0, 0, 0), Point3i(0, 0, 0)};
    int edge[4] = {kNoEdge, kNoEdge, kNoEdge, kNoEdge};
};

class DetailPatch : public CObject {
public:
    DetailPatch() = default;

    // The band of width (plus excess on each side) along p1-p2: its middle corners are
    // widened or narrowed until the surface geodesic between them is the band width
    // within 0.05 mm (at most 20 passes). With end length 0 the luff-side ends run out
    // to the luff or foot; otherwise they stand at p2. The leech-side ends run out to
    // the leech, head or foot.
    static DetailPatchPanelParams GetPanelCornerData(CBasicSail& sail, Point3i p1, Point3i p2, double width,
                                                     DetailPanelPos pos, double excess, double endLength);

    // The surface geodesic a to b starting at a (n = 0 lets the surface choose the
    // count). With keep > 0 shorter than the line, only its last keep length, running
    // in increasing x. new[] (the caller's), or null when the surface gives none.
    Point3i* GetPanelGeodesic(int& n, CBasicSail& sail, Point3i a, Point3i b, double keep) const;

    // The band from the luff (or its inner end) to the leech, meshed between its two
    // geodesic sides and developed; a band reaching the foot or head at the leech side
    // ends in a straight edge. The vertical form rises from the foot to the leech. New
    // (the caller's), or null when the surface gives no side line.
    CrossPanel2d* BuildBandCrossPanelNext(CBasicSail& sail, Point3i p1, Point3i p2, double width, DetailPanelPos pos,
                                          double excess, double endLength) const;
    CrossPanel2d* BuildBandCrossPanelVerticalNext(CBasicSail& sail, Point3i p1, Point3i p2, double width,
                                                  DetailPanelPos pos, double excess, double endLength) const;

    // Writes the developed band as one pattern: bottom, right edge, top and left edge
    // as one loop on "cut", reference lines where an edge was extended outward and the
    // label at (4000, 200). Nothing is written when an edge has fewer than two points.
    void WriteCrossPanelPatch(panelWriter& writer, Point2d origin, CrossPanel2d* panel, const char* name,
                              const char* label, int placementLength, int leftExtension, int rightExtension,
                              int height) const;

    // The closed outline (last point repeats the first) of a pointed patch (r > 0 gives
    // flat ends of height 2r) or an oval one, put onto the surface; empty for any other
    // shape. u and v are unit vectors in the surface plane.
    static std::vector<Point3i> GetOutline3D(CBasicSail& sail, Point3i centre, Point3d u, Point3d v, int a, int b,
                                             int r, SimplePatchPanelShape shape);

    // A simple patch shape about (0, 0), x across and y along, from full sizes each
    // halved and truncated: the closed diamond of 5 points starting at (-w/2, 0), with a
    // side height the hexagon of 7, the oval of 65 (the last repeating the first).
    // new[] (the caller's); null with n = 0 for another shape.
    static Point2d* GetSimpleShape2d(double width, double height, double heightSide, int shape, int& n);

    // The same shape filled, as a fan about its centre appended to model; nothing for
    // any other shape.
    static void PushGeom(Model3D& model, CBasicSail& sail, Point3i centre, Point3d u, Point3d v, int a, int b, int r,
                         SimplePatchPanelShape shape);

    // The triangle grid of a patch on a sail edge: its outline (n points, inside the
    // sail from one end of the edge piece to the other) and the edge piece (m points)
    // halved at its middle M. Row 0 runs along the second half, row n - 1 along the
    // first, the rows between from each outline point straight to M put onto the
    // surface, 10 vertices a row; vertices the surface refuses and the triangles using
    // them are hidden. New (the caller's), or null with fewer than two edge points.
    static PolygonMesh3i* GetPatchGeometry3D(CBasicSail& sail, const Point3i* outline, int n, const Point3i* edge,
                                             int m);

    // That mesh pushed into the model as a layer of no thickness seen from both sides;
    // false when there is no mesh.
    static bool PushPatchGeometry3D(Model3D& model, CBasicSail& sail, const std::vector<Point3i>& outline,
                                    const std::vector<Point3i>& edge);
    // A triangle fan about centre through the points, with computed normals and back
    // faces as asked.
    static void PushFan(Model3D& model, Point3i centre, const std::vector<Point3i>& points, bool backFaces);

    // A developed panel over the whole width from luff to leech, reaching 0.5 m beyond
    // margin h above and below the points (or the one point), clipped to the head and
    // foot; its bottom is the foot when toFoot is set or the band reaches it. New (the
    // caller's), or null when the surface gives no line across.
    static CrossPanel2d* BuildPatchCoveringPanel(CBasicSail& sail, Point3i p, int h, bool toFoot);
    static CrossPanel2d* BuildPatchCoveringPanel(CBasicSail& sail, Point3i a, Point3i b, int h, bool toFoot);
    // The same band reaching `reach` beyond the points, its leech band starting at clew.
    static CrossPanel2d* BuildCoveringPanelBand(CBasicSail& sail, Point3i a, Point3i b, int reach, bool toFoot,
                                                Point3i clew);
    // The developed panel meshed between a bottom and a top line from luff to leech,
    // marked as reaching the foot and the head as told. New (the caller's).
    static CrossPanel2d* MeshCoveringPanel(CBasicSail& sail, const Point3i* bottom, int nb, const Point3i* top, int nt,
                                           bool foot, bool head);

    // Draws a developed band in the side view: its luff-side and leech-side edges, each
    // replaced by a straight line moved out by its excess when that is not 0, and the
    // straight lines joining their ends.
    static void DrawBand(Gdiplus::Graphics& g, CrossPanel2d& band, int excessInner, int excessLeech,
                         const Gdiplus::Color& colour, Point2i origin, double scale, bool mirror);

protected:
    // The strip between the two side lines of params, not yet given its edges; null
    // when a side line cannot be found.
    CrossPanel2d* BuildBandStrip(CBasicSail& sail, const DetailPatchPanelParams& params, Point3i*& sideA,
                                 Point3i*& sideB, int& nA, int& nB) const;

    // Moves an open flat line sideways by d, to the right of its direction of travel;
    // lines of two points or fewer stay as they are.
    void ExtendCutPoints(Point2d* pts, int n, int d) const;
};
