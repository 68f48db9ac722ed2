// The flat panel of a cross-cut layout, and of every other band of sail laid flat (batten
// and reef bands, picture panels, fanned edges): a strip of triangles between a bottom
// and a top edge on the sail, with a left (luff-side) and a right (leech-side) edge,
// developed onto the plane so that every triangle keeps the side lengths it has over
// the surface.
//
// Strip: the vertices hold the bottom edge (0 .. nB-1) and then the top edge; triangle
// 2k is (bottom k, bottom k+1, top k), triangle 2k+1 (bottom k+1, top k+1, top k), and
// a top one point longer closes with (bottom nB-1, top nT-1, top nT-2). The developed
// bottom edge starts at the origin and runs along +x, the top lies above it. Left and
// right edges run from bottom to top.
#pragma once

#include "cutting/Panel2d.h"

#include <vector>

class CSailZoneContents;

class CrossPanel2d : public Panel2d {
public:
    // Takes both arrays over: the points as the vertices on the sail, the triangles
    // (vertex index triples) as the strip. The developed vertices start at (0, 0).
    CrossPanel2d(Point3i* points, int count, Point3i* tris, int ntris);
    ~CrossPanel2d() override;

    // Copies of the left and right edges on the sail; null or no points leave the
    // edge empty.
    void SetLeftPoints(Point3i* points, int n);
    void SetRightPoints(Point3i* points, int n);

    // Lays the strip flat with distances over the surface, then develops the left edge
    // (along the surface from the strip's base for a spinnaker, from the first band's
    // centre for a gaff sail, else by its own segments turned onto the developed
    // chord) and the right edge. The first argument carries nothing.
    void DevelopPanel(bool, SailSurface& surface, bool spin, bool gaff) override;

    Point2d* GetLeft2d(int& n) override;
    Point3i* GetLeft3d(int& n) override;
    Point2d* GetRight2d(int& n) override;
    Point3i* GetRight3d(int& n) override;
    // New arrays read from the strip; null with n = 0 without triangles. With a closing
    // triangle the bottom on the sail ends with the top's last vertex and the top on
    // the sail stops at its second-last, while the developed top ends with its last.
    Point3i* Get3dBottomPoints(int& n) override;
    Point3i* Get3dTopPoints(int& n) override;
    Point2d* Get2dBottomPoints(int& n);
    Point2d* Get2dTopPoints(int& n);

    // AddDetailLine(a, b, false).
    void AddDetailLine(Point2d a, Point2d b) override;
    // Both points placed as the panel's output lies (the symmetric spinnaker layout's
    // turn and shift, then, unless noFlip, the mirror of a flipped output); a panel
    // developed as a spinnaker also keeps the line's mirror image about x = 0.
    void AddDetailLine(Point2d a, Point2d b, bool noFlip);
    // Only the flip (unless noFlip), and no mirror image.
    void AddDetailLineSimple(Point2d a, Point2d b, bool noFlip);

    // ---- Detail polylines and texts given in the panel's coordinates, placed as the
    // ---- output lies (the symmetric layout's turn and shift, the flip).
    // Takes the caller's new[] array over; n of 0 or less adds nothing.
    virtual void AddDetailLine(Point2d* points, int n);
    // A panel developed as a spinnaker also keeps the text at the mirrored place.
    virtual void AddDetailText(Point2d p, const char* text);

    // ---- The cut lines the cutter follows, edge 0 bottom, 1 left, 2 top, 3 right, read
    // ---- from the developed strip and its side edges.
    // Builds the four lines again from the developed panel: the bottom and top from
    // the strip (a panel closing in a point on its left, with no left edge, gets the
    // bottom's first point in front of its top), the sides as developed; points closer
    // than 0.1 mm to their successor are dropped. Then keeps the pattern and the seam
    // record for the seams.
    void BuildOutputSimple(CSailCuttingPattern* pattern, CPanelSeamData seams) override;
    // The panel's own line of that edge; null with n = 0 for another edge or before a
    // build.
    Point2d* GetCutPoints(int edge, int& n) override;
    // The line's (fraction of the chord, depth) from (0, 0) to (1, 0): each inner
    // point's distance from the chord, positive when it lies left of the chord's run
    // towards the last point. Empty for a line of two points or fewer.
    std::vector<Point2d> GetEdgeDepthFunction(int edge);
    // The contents that made the panel (not owned).
    void SetZoneData(CSailZoneContents* contents) { zoneData = contents; }
    CSailZoneContents* GetZoneData() const { return zoneData; }

    // The panel's own arrays, not copied.
    Point3i* GetPoints3d(int& n) override;
    Point3i* GetTris(int& n) override;
    Point2d* GetPoints2d(int& n) override;
    int GetNumTris() const { return numTris; }

protected:
    // Each triangle's second vertex placed from the two before it.
    void develop_triangles(SailSurface& surface, bool);
    // The left edge's segments turned so that its chord lies on the developed one.
    void develop_left();
    // A gaff sail's left edge, laid about the centre of the first band.
    void develop_left(SailSurface& surface);
    // A spinnaker's left edge, each point placed from the strip's base.
    void develop_left_spin(SailSurface& surface);
    void develop_right();
    // The developed place of x from the surface distances to a and b, turned from the
    // developed a'-b' (clockwise when asked).
    Point2d place_point_from_base(Point3i a, Point3i b, Point3i x, Point2d a2, Point2d b2, bool clockwise,
                                  SailSurface& surface);
    // The four cut lines of the output build.
    void BuildCutLines();
    // The detail point as the output lies.
    Point2d PlaceDetailPoint(Point2d p, bool noFlip) const;
    void AddExtraLine(Point2d a, Point2d b);

    int numTris = 0;
    Point2d* left2d = nullptr;
    Point2d* right2d = nullptr;
    Point3i* right3d = nullptr;
    Point3i* left3d = nullptr;
    int numRight = 0;
    int numLeft = 0;
    Point3i* tris3d = nullptr;
    // The same array as tris3d in every construction path here.
    Point3i* tris2d = nullptr;
    // The "PanelFlipped" setting when the panel was made: the output is mirrored.
    bool flipOutput = false;
    // x of the mirror of the last flip of the output.
    Point2d flipOrigin;
    // Set while a spinnaker development runs.
    bool spinDevelopment = false;
    // Transform of the symmetric spinnaker output, applied to details added afterwards.
    Point2d alignmentOffset;
    double alignmentAngle = 0.0;
    // The cut line of each edge (owned) and its length when built.
    int cutCount[4] = {0, 0, 0, 0};
    Point2d* cutPoints[4] = {nullptr, nullptr, nullptr, nullptr};
    double cutLength[4] = {0.0, 0.0, 0.0, 0.0};
    CSailZoneContents* zoneData = nullptr;
    // The pattern given to the last output build (not owned).
    CSailCuttingPattern* cuttingPattern = nullptr;

private:
    // A new developed edge for the edge on the sail, starting at the developed vertex
    // first; false, nothing changed, without the edge or triangles.
    bool StartEdge(Point2d*& edge2d, const Point3i* edge3d, int count, int first);
    // The surface distance with the step count development uses.
    static double SurfaceDistance(SailSurface& surface, const Point3i& a, const Point3i& b);
};
