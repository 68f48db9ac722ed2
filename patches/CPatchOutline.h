// The outline of a reinforcement patch as older designs stored it: points on the sail
// plane joined straight or by a smooth chain with set end tangents, and a base point.
// Old designs are still read through it; their points go on into the ply's present
// outline. Its editing, drawing and hit tests serve the design editor.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/curves/BezierChainD.h"
#include "platform/Object.h"

#include <list>
#include <vector>

class CArchive;
class CDC;
class selectPoint;

class CPatchOutline : public CObject {
    DECLARE_SERIAL(CPatchOutline)
public:
    // 0 joins the points by the smooth chain, 1 (and any other value, for the hit
    // test) by straight segments.
    enum Outline_Style_t : int { Spline = 0, Straight = 1 };

    // No points, base and tangent points at the origin, smooth, not dirty.
    CPatchOutline();
    // A copy of the points with the given tangent points and style; rebuilt on use.
    CPatchOutline(Point3d* points, int count, Point3d startTangentPoint, Point3d endTangentPoint,
                  Outline_Style_t style);
    CPatchOutline(const CPatchOutline&) = delete;
    CPatchOutline& operator=(const CPatchOutline&) = delete;
    ~CPatchOutline() override;

    // Schema 3: the points, the base point (schema 2 on) and the style (schema 3 on).
    // The tangent points are not stored: a loaded outline has the constructor's until
    // SetPoints or UpdatePoint sets them. Later schemas are read as 3.
    void Serialize(CArchive& ar) override;

    // The outline's own array and count.
    Point3d* GetPoints(int& n)
    {
        n = m_numPoints;
        return m_points;
    }
    int GetNumPoints() const { return m_numPoints; }
    Point3d GetBasePoint() const { return m_basePoint; }
    // The base point is drawn only; the chain needs no rebuild for it.
    void SetBasePoint(Point3d p) { m_basePoint = p; }
    Outline_Style_t GetStyle() const { return m_style; }
    void SetStyle(Outline_Style_t style)
    {
        m_style = style;
        m_dirty = true;
    }
    void SetDirty() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    Point3d GetStartTangentPoint() const { return m_startTangentPoint; }
    Point3d GetEndTangentPoint() const { return m_endTangentPoint; }

    // Replaces the points by a copy and sets end tangents that bow the chain to one
    // side of its chord.
    void SetPoints(Point3d* points, int count);
    // Inserts p into the segment it falls on square to the segment (strictly between
    // its ends), the nearest such one; nothing when it falls on none.
    void AddPoint(Point3d p);
    void PushPoint(Point3d p);
    // Indices outside the points change nothing.
    void DeletePoint(int index);
    // index 0 .. count-1 moves that point; -1 sets the start tangent point, -2 the end
    // tangent point. The outline is marked dirty whatever the index.
    void UpdatePoint(int index, Point3d p);

    // The outline's own chain, rebuilt first when dirty.
    BezierChainD* GetBezierCurve();
    // A new chain (the caller's) through the points scaled by scale / 100, with zero
    // end tangents.
    BezierChainD* GetBezierCurveLayout(double scale);

    // Fits the outline into the view (its larger range as the scale, the corner near
    // the view's bottom right) and draws it.
    void Draw(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    // Draws the lines from the origin and the base point, the point markers and the
    // chain; picks (emptied and freed first) gets one target per inner point.
    void Draw(CDC* dc, int width, int height, Point2i origin, double scale, std::list<selectPoint*>* picks);
    // The chain through the points at layoutScale percent, in model units.
    void DrawLayout(CDC* dc, int width, int height, Point2i origin, double scale, int layoutScale);

    // Straight style: within tolerance of a segment, strictly between its ends. Spline
    // style: a sample of the chain (101 per curve) within tolerance in x and in y.
    bool isPointOnLine(Point3d p, double tolerance);

    // Fixes both tangent points from the chord (needs two points).
    void update_end_tangents();
    // Builds the chain from the points and the angles of the tangent points.
    void rebuild();

private:
    // ---- Data, in the design's order.
    BezierChainD m_chain;
    Point3d* m_points = nullptr;
    Point3d m_basePoint;
    Outline_Style_t m_style = Spline;
    int m_numPoints = 0;
    bool m_dirty = false;
    Point3d m_startTangentPoint;
    Point3d m_endTangentPoint;

    void ReplacePoints(std::vector<Point3d> points);
};
