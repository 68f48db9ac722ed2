// An editable open outline from a source anchor to a destination anchor through
// control points kept in the owner's relative frame, sampled straight or as a smooth
// chain; the owner says where its anchors lie and what its frame is. Shared by the
// patch plies' outlines and the sun covers' inner outlines.
#pragma once

#include "geometry/Point2d.h"
#include "platform/Object.h"

#include <vector>

class BezierChainD;
class CBasicSail;

// Point indices count the source anchor as 0, control point i as i + 1 and the
// destination anchor as the last. Every returned array is new[] and the caller's.
class COutline : public CObject {
public:
    COutline() = default;
    ~COutline() override = default;

    // The control points and both anchors.
    int GetNumControlPoints() const { return static_cast<int>(m_controlPoints.size()) + 2; }
    // The inner control points as stored, in the derived class's frame.
    const std::vector<Point2d>& GetControlPoints() const { return m_controlPoints; }
    void SetSailData(CBasicSail* sail) { m_sail = sail; }
    CBasicSail* GetSail() const { return m_sail; }
    bool GetIsSpline() const { return m_isSpline; }
    void SetIsSpline(bool on)
    {
        m_isSpline = on;
        SetDirty();
    }
    // Drops the sampled polylines; every edit calls it.
    void SetDirty();

    // The anchors and the control points as flat points.
    Point2d* GetPolylineStraight(int& n);
    // The outline as drawn, n = curves x points a curve.
    virtual Point2d* GetPolyline(int& n);
    // A smooth outline's chain sampled at a step of 0.025 along each curve, else the
    // straight points (one point a curve). Kept until the outline changes.
    virtual Point2d* GetPolyline(int& curves, int& perCurve);
    // The part of the spaced polyline (subdivided) between two percentages of its
    // length, running from the first to the second (reversed when from > to).
    virtual Point2d* GetPolylineByPercentage(double from, double to, int& n, int spacing);
    // A new chain through the straight points.
    virtual BezierChainD* GetBezierChain();
    // Moves a control point or an anchor; other indices are ignored.
    virtual void UpdatePoint(int index, Point2d p);
    // Inserts a control point on the straight segment nearest to p among those p
    // projects onto; its point index, or 0 when p projects onto none.
    virtual int AddPoint(Point2d p);
    // Removes a control point; the anchors cannot be removed.
    virtual void DeletePoint(int index);

    virtual Point2d absToRelative(Point2d p) = 0;
    virtual Point2d relativeToAbs(Point2d p) = 0;
    virtual void SetSrcAbs(Point2d p) = 0;
    virtual void SetDestAbs(Point2d p) = 0;
    virtual Point2d GetAbsDest() = 0;
    virtual Point2d GetAbsSrc() = 0;

    // The outline sampled at a spacing: a chain in pieces shorter than spacing, a
    // straight segment (when subdivide is set) in even pieces of at least spacing.
    // Kept until the spacing, the subdivision or the outline changes.
    Point2d* GetPolylineMinSpacing(int& n, int spacing, bool subdivide);
    // The same part of the drawn polyline.
    Point2d* GetPolylineByPercentage(double from, double to, int& n);
    // The point at a percentage of the drawn polyline's length.
    Point2d GetPointByPercentage(double percent);
    // The unit direction of the drawn polyline at a percentage of its length, taken
    // over a tenth of a percent either side (held inside the outline at its ends);
    // (0, 0) where the outline has no length.
    Point2d GetTangentAtPercentage(double percent);
    // Whether p lies nearer than tolerance to the drawn polyline.
    bool IsPointOnLine(Point2d p, double tolerance);

    // Drops the samples only: the control points keep their places in the frame.
    void Rotate(double angle);
    // Turns every control point about a flat point; the samples are kept (the owner
    // drops them when it rebuilds).
    void RotateAbout(Point2d centre, double angle);
    // Mirrors the control points in the relative frame; mirroring one way reverses
    // their order so that they still run from source to destination.
    void Mirror(bool negateX, bool negateY);
    // Scales the control points in the relative frame; f <= 0 changes nothing.
    void Scale(double f);
    // Takes another outline's shape, scaled and moved onto this one's source anchor
    // without turning it.
    void SnapToOutline(COutline* other);

protected:
    // ---- Data, in the design's order.
    std::vector<Point2d> m_controlPoints;
    std::vector<Point2d> m_polylineCache;
    std::vector<Point2d> m_spacedPolylineCache;
    int m_cachedSpacing = 0;
    bool m_cachedSubdivide = false; // the subdivision the spaced cache was built with
    int m_pointsPerCurve = 0;
    int m_curveCount = 0;
    CBasicSail* m_sail = nullptr;
    bool m_isSpline = false;
    Point2d m_stored[2];
};
