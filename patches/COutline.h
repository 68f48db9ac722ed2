// An editable open outline from a source anchor to a destination anchor through
// control points kept in the owner's relative frame, sampled straight or as a smooth
// chain; the owner says where its anchors lie and what its frame is.
#pragma once

#include "geometry/Point2d.h"
#include "platform/Object.h"

#include <vector>

class BezierChainD;
class CBasicSail;

class COutline : public CObject {
public:
    COutline() = default;
    ~COutline() override = default;

    // The control points and both anchors.
    int GetNumControlPoints() const { return static_cast<int>(m_controlPoints.size()) + 2; }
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

    // The anchors and the control points as flat points (new[], the caller's).
    Point2d* GetPolylineStraight(int& n);
    // The outline as drawn (new[], the caller's): a smooth outline's chain sampled at a
    // step of 0.025 along each curve, else the straight points (one point a curve).
    // Kept until the outline changes.
    virtual Point2d* GetPolyline(int& curves, int& perCurve);
    // The same, n = curves x points a curve.
    virtual Point2d* GetPolyline(int& n);
    // The outline sampled at a spacing: a chain in pieces shorter than spacing, a
    // straight segment (when subdivide is set) in even pieces of at least spacing.
    // Kept until the spacing or the outline changes.
    Point2d* GetPolylineMinSpacing(int& n, int spacing, bool subdivide);
    // The part of the spaced polyline between two percentages of its length, running
    // from the first to the second (reversed when from > to).
    virtual Point2d* GetPolylineByPercentage(double from, double to, int& n, int spacing);
    // A new chain through the straight points (the caller's).
    virtual BezierChainD* GetBezierChain();

    virtual Point2d relativeToAbs(Point2d p) = 0;
    virtual Point2d GetAbsDest() = 0;
    virtual Point2d GetAbsSrc() = 0;

protected:
    std::vector<Point2d> m_controlPoints;
    std::vector<Point2d> m_polylineCache;
    std::vector<Point2d> m_spacedPolylineCache;
    int m_cachedSpacing = 0;
    int m_pointsPerCurve = 0;
    int m_curveCount = 0;
    CBasicSail* m_sail = nullptr;
    bool m_isSpline = false;
    Point2d m_stored[2];
};
