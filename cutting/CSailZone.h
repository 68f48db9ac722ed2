// One zone of a sail's cutting pattern: a region of the sail laid out with seams of its
// own, holding its sub-zones. Its boundary and contents, and separately its 3D
// geometry, are rebuilt when marked; a change of the sail's shape marks them.
#pragma once

#include "cutting/CSailCut.h"
#include "cutting/CSailZoneContents.h"
#include "geometry/BoundingBox3i.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "sail/PanelRasterImage3dData.h"

#include <string>
#include <vector>

class CBasicSail;
class CrossPanel2d;

class CSailZone {
public:
    // Default cuts, no parent.
    CSailZone();
    explicit CSailZone(CSailZone* parent);
    // Takes only the four end coordinates of each cut, not their curves.
    CSailZone(CSailZone* parent, CSailCut& bottom, CSailCut& top);
    ~CSailZone();
    CSailZone(const CSailZone&) = delete;
    CSailZone& operator=(const CSailZone&) = delete;

    // Takes the sub-zone over as its parent; a sub-zone without a sail takes this
    // zone's.
    void AddZone(CSailZone* zone);
    const std::vector<CSailZone*>& GetZones() const { return m_zones; }

    // Marks this zone and every zone below it for rebuilding.
    void SetDirty();
    // Marks the 3D geometry of this zone and every zone below it, the sub-zones first.
    void Set3DGeomDirty();
    bool IsDirty() const { return m_dirty; }
    bool Is3DGeomDirty() const { return m_3DGeomDirty; }
    // What a rebuild of the zone leaves: nothing stale.
    void ClearDirty()
    {
        m_dirty = false;
        m_3DGeomDirty = false;
    }

    // ---- Details the sail lays on the zone (stripes, pictures, attachment lines),
    // ---- kept in the order given until the zone's panels take them. The points are
    // ---- copied; the caller keeps its arrays.
    struct Detail {
        enum Kind { Line, LuffMark, LeechMark, Text, SeamIntersects, FootMark, Cross, LMark };
        Kind kind = Line;
        std::vector<Point3i> points;
        // A line's width, a mark's size.
        double size = 0.0;
        int lineType = 0;
        // null text is kept as empty.
        std::string text;
        // Per seam of the zone below the opening, 1 to mark its crossing.
        std::vector<int> flags;
        // ---- A cross aligned with a line: its arms' direction and their two lengths
        // ---- (along, across); zero for a square cross.
        Point3d direction{0.0, 0.0, 0.0};
        Point2d crossSize;
    };
    void DrawLineDetail(Point3i* points, int n, double width, int lineType);
    void DrawLuffMark(Point3i at, double size, const char* text);
    void DrawLeechMark(Point3i at, double size, const char* text);
    void DrawFootMark(Point3i at, double size, const char* text);
    // A cross of that size marking one point.
    void DrawDetailCross(Point3i at, double size);
    void DrawDetailText(Point3i at, const char* text);
    void DrawDetailPointSeamIntersects(Point3i* points, int n, std::vector<int> flags);
    // ---- A cross at a point of a line on the sail, turned along the line's unit
    // ---- direction, size (along the line, across it).
    void DrawDetailCross(Point3i at, Point3d direction, Point2d size);
    // An L of that size at a window's point: both arms the same size.
    void DrawDetailL(Point3i at, double size);
    const std::vector<Detail>& GetDetails() const { return m_details; }

    // ---- The tree, the boundary cuts and the sail. A zone's cuts are fractions of
    // ---- its parent: left and right (luff side, leech position) for a horizontal
    // ---- zone, top and bottom (along the parent's top and bottom edges) for a
    // ---- vertical one.
    CSailZone* GetParent() const { return m_parent; }
    bool IsRoot() const { return m_root; }
    void SetRoot() { m_root = true; }
    bool GetParentIsRoot() const { return m_parent != nullptr && m_parent->m_root; }
    // Null outside the list.
    CSailZone* GetSubZone(int i) const;
    int GetZoneCount() const { return static_cast<int>(m_zones.size()); }
    CSailCut& GetBottomCut() { return m_bottomCut; }
    CSailCut& GetTopCut() { return m_topCut; }
    void GetTopCut(Point2d& topLeft, Point2d& bottomRight) const;
    void GetBottomCut(Point2d& topLeft, Point2d& bottomRight) const;
    // which 0 the bottom cut, 1 the top cut, else nothing; the zone and its direct
    // sub-zones must find their edges again.
    void SetCut(int which, double top, double bottom, double left, double right);
    bool GetIsHorizontalZone() const { return m_topCut.GetLeft() != 0.0 || m_topCut.GetRight() != 0.0; }
    // The sail of the whole tree below; the edges are found again.
    void SetSail(CBasicSail* sail);
    CBasicSail* GetSail() const { return m_sail; }
    CSailZoneContents& GetZoneData() { return m_contents; }
    // Sets the contents' foot, head, luff and leech flags from the cuts.
    void SetZoneBorders() { m_contents.SetPanelBorders(this); }
    bool IsFoot() const { return m_contents.IsFoot(); }
    bool IsHead() const { return m_contents.IsHead(); }
    bool IsLuff() const { return m_contents.IsLuff(); }
    bool IsLeech() const { return m_contents.IsLeech(); }

    // ---- The four edges on the sail surface (model units): the root's are the
    // ---- sail's foot, head, luff and leech; a sub-zone's are laid by its parent from
    // ---- its cuts. Left and right run bottom to top, bottom and top left to right.
    // The zone's own arrays (null with n = 0 when missing), rebuilt first when marked.
    Point3i* GetBottomEdge(int& n);
    Point3i* GetTopEdge(int& n);
    Point3i* GetLeftEdge(int& n);
    Point3i* GetRightEdge(int& n);
    double GetLeftLength() const { return m_leftLength; }
    double GetRightLength() const { return m_rightLength; }
    double GetTopLength() const { return m_topLength; }
    double GetBottomLength() const { return m_bottomLength; }
    void UpdateBoundary();
    // A sub-zone's edge from its cuts {bottom, top}, laid by this zone as its parent
    // (new[], the caller's; null with n = 0 when there is none).
    Point3i* GetBottomEdge(CSailCut (*cuts)[2], int& n, bool horizontal);
    Point3i* GetTopEdge(CSailCut (*cuts)[2], int& n, bool horizontal);
    Point3i* GetLeftEdge(CSailCut (*cuts)[2], int& n, bool horizontal);
    Point3i* GetRightEdge(CSailCut (*cuts)[2], int& n, bool horizontal);
    // The cut's curve on the surface of that angle, from start to end (new[], the
    // caller's; null with n = 0 without a sail or a curve). The factor spaces the
    // geodesic's points.
    Point3i* ComputeSurfaceCurve(int& n, CSailCut& cut, Point3i start, Point3i end, double factor, bool aft,
                                 double angle);
    // The angle of the surface the zone's cross cuts are laid on (an asymmetric's).
    double GetZoneCrossCutSurfaceAngle();
    // The curve of a cross cut of the whole sail (fractions of the root) from its luff
    // end to the leech curve (new[], the caller's). The flag carries nothing.
    Point3i* ComputeSurfaceCurve(int& n, CSailCut& cut, bool);
    // Whether the point lies inside the zone seen from the side (x, z); false while an
    // edge is missing.
    bool PointInsideZone(Point3i p);
    // ---- Whether an edge of the zone bows: its cut has a curve form of its own, or
    // ---- it carries the flattening adjustment of a cut between the root's sub-zones.
    bool GetTopCurved();
    bool GetBottomCurved();
    bool GetLeftCurved();
    bool GetRightCurved();
    // ---- The flattening adjustment: with the root's straight zone seam flag set, each
    // ---- cut between the root's sub-zones is reshaped so that the panel above it (the
    // ---- straight-bottom setting) or below it develops with a straight edge.
    // Whether the child's bottom (top) cut takes the adjustment; asked of its parent.
    bool GetHasBottomEdgeWithFlatteningAdjustment(CSailZone* child);
    bool GetHasTopEdgeWithFlatteningAdjustment(CSailZone* child);
    // The reshaped cut as the child's bottom (top) edge (new[], the caller's); null when
    // this side of the cut is not the one reshaped or the cut cannot be.
    Point3i* GetBottomEdgeWithFlattenedZone(CSailZone* child, CSailCut& cut, int& n);
    Point3i* GetTopEdgeWithFlattenedZone(CSailZone* child, CSailCut& cut, int& n);
    // Whether the zone's top (bottom) edge lies on a reshaped cut.
    bool GetHasFlattenedTopEdge();
    bool GetHasFlattenedBotEdge();
    // A flat test panel between two cross cuts of this zone, developed with its cut
    // lines (the caller's); null when either cut has no curve on the surface.
    CrossPanel2d* DevelopSimpleCrossPanel(CSailCut& bottom, CSailCut& top);

    // ---- The parasail opening's questions to the root zone. Top-level zones are
    // ---- numbered from 0 up the sail.
    // The top and bottom cuts of top-level zone index; an index of 0 or less, or past
    // the last zone, leaves both untouched.
    void GetCorvinZoneCuts(int index, CSailCut& upper, CSailCut& lower) const;
    // Their (luff, leech) fractions, on the same terms.
    void GetCorvinZoneCutPosition(int index, Point2d& upper, Point2d& lower) const;
    // The seam count of the first sub-zone of the top-level zone below index; 0 unless
    // 0 < index and index + 1 < the number of zones, or when that zone has no
    // sub-zone.
    int GetCorvinOpeningBotSeamCount(int index) const;
    // The vertical patch cut beside the sail's opening at that offset from its first
    // seam, on the luff side (first) or the leech side; null, false, when the sail's
    // parasail detail is off or its opening is not a zone.
    Point3i* GetCorvinVerticalPatchCut(CBasicSail* sail, double offset, int& n, bool first);
    bool GetCorvinVerticalPatchCutEndPoints(CBasicSail* sail, double offset, int, bool first, Point3i& a,
                                            Point3i& b);
    // Where the line crosses the flagged seams of the zone below the opening; empty
    // when the sail's parasail detail is off or the opening is the lowest zone.
    std::vector<Point3i> GetCorvinLineAttachSeamPoints(CBasicSail* sail, Point3i* points, int n,
                                                       std::vector<int> flags);

    // ---- Raster pictures laid on the zone tree. An inner zone passes each picture to
    // ---- every sub-zone in order; a leaf keeps a copy for its panels unless its
    // ---- boundary box lies clear of the picture's box in x or in z (boxes that touch
    // ---- overlap).
    void DrawDetailRasterImage(PanelRasterImage3dData& image);
    // The box of the zone's four edges, found again first when marked: the top edge's
    // box grown by the bottom, right and left edges (a missing top edge starts it at
    // the zero point).
    BoundingBox3i CalculateBoundaryBounds();
    const std::vector<PanelRasterImage3dData>& GetRasterImages() const { return m_rasterImages; }

private:
    // The geodesic factor of cross cuts: 1.0 on spinnakers, else 1.4.
    double GeodesicFactor() const;
    // The leech end of a cross cut of the whole sail at leech position r.
    Point3i LeechCurvePointAt(double r);
    Point3i LeechSurfacePointAt(double r);
    double GetZoneCrossCutSurfaceAngle(CSailCut (*cuts)[2], bool bottom);
    // The surface curve of a cut across a horizontal sub-zone, from the luff side to
    // the leech side.
    Point3i* CrossEdge(CSailCut& cut, int& n, bool bottomOfZone, CSailCut (*cuts)[2]);
    // The surface curve of a vertical sub-zone's side cut.
    Point3i* VerticalCutEdge(CSailCut& cut, int& n);
    // Before a sub-zone's edge: n = 0, this zone's own edges laid; false without a
    // sail to lay on.
    bool ReadyToLaySubZoneEdge(int& n);
    // The cut reshaped so that the panel above (StraightBottom) or below it develops
    // with a straight edge along it; null for a cut at 0 or with a curve form. The
    // second cut carries nothing.
    Point3i* GetFlattenedCrossCutPointsStraightBottom(CSailCut& cut, CSailCut& other, int& n);
    Point3i* GetFlattenedCrossCutPointsStraightTop(CSailCut& cut, CSailCut& other, int& n);
    // The shared rounds of both: the test cut beside the cut, the test panel's edge
    // that lies on the cut.
    Point3i* FlattenCrossCut(CSailCut& cut, CSailCut& beside, bool cutIsTop, int& n);
    // Whether the cut is drawn by a curve of its own (depth curve, custom or Bezier)
    // rather than the geodesic or a depth function.
    static bool IsCurvedCut(const CSailCut& cut)
    {
        return cut.IsUserCurved() || cut.IsUserCustomCurved() || cut.IsBezierCurved();
    }
    // Whether the top (bottom) edge bows: a reshaped cut on the way up to the root, or
    // the curve form of the first horizontal zone's cut met there.
    bool CrossEdgeCurved(bool top);
    // The child's neighbours in this zone's list.
    bool HasNextZone(const CSailZone* child) const;
    bool HasPrevZone(const CSailZone* child) const;
    // The zone whose contents answer the opening's vertical patch cut.
    CSailZone* CorvinOpeningTarget(CBasicSail* sail, bool first) const;

    std::vector<PanelRasterImage3dData> m_rasterImages;
    std::vector<Detail> m_details;
    CSailCut m_bottomCut;
    CSailCut m_topCut;
    bool m_root = false;
    CBasicSail* m_sail = nullptr;
    CSailZone* m_parent = nullptr;
    std::vector<CSailZone*> m_zones;
    CSailZoneContents m_contents;
    std::vector<Point3i> m_topEdge, m_bottomEdge, m_leftEdge, m_rightEdge;
    double m_leftLength = 0.0, m_rightLength = 0.0, m_topLength = 0.0, m_bottomLength = 0.0;
    bool m_boundaryDirty = true;
    bool m_dirty = true;
    bool m_3DGeomDirty = true;
};
