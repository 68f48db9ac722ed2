// A legacy seam line on the sail surface (41 fine points and every second of them as
// 21 coarse points) and the leech of a battened mainsail through its batten ends, with
// one seam per segment. The sail and its zones own them; a seam across the sail can be
// relaxed into the shortest path on the surface.
#pragma once

#include "legacy/curves/CPoly3.h"
#include "legacy/curves/Splines3d.h"
#include "platform/Array.h"
#include "platform/Object.h"

#include <memory>

class CSail;

class CSeam3D : public CObject {
    DECLARE_DYNAMIC(CSeam3D)

public:
    static constexpr int kFinePoints = 41;
    static constexpr int kCoarsePoints = 21;
    // An end fraction of BuildBetween that keeps the stored end.
    static constexpr double kKeepEnd = -3210123.45654;

    CSeam3D();

    // The curve resampled to the fine points (reversed when reverse is set); smooth 0.
    void BuildFromCurve(const ChordSpline3d& curve, int newMode, int reverse);
    // The plan curve (x, height) resampled evenly by length and lifted onto the
    // surface; an empty curve changes nothing, one whose ends are equal collapses the
    // seam onto that point.
    void BuildFromPoints(CSail* sail, const CArray<point2d>& curve, int newMode);
    // Lays the seam from a to b (relaxed on the surface when smoothing a cross seam)
    // and returns its length; equal ends give 0 and every point a.
    double GeodesicLength(CSail* sail, int newSmooth, int newMode, const point3d& a, const point3d& b);
    // Lays the seam between fractions p and q of its line (kKeepEnd keeps that end).
    virtual void BuildBetween(CSail* sail, const double& p, const double& q, int arg);
    // The point at fraction f of the seam's length (the last two arguments unused).
    virtual void PointAt(const double& fraction, point3d& out, int arg, CSail* sail);
    // Relaxes the 19 inner coarse points onto the shortest line on the surface between
    // the fixed ends (at most 7 passes); the length of the last pass.
    double MakeGeodesic(CSail* sail);

    // Every fine and coarse point becomes p.
    void SetAll(const point3d& p);
    point3d MidPoint() const { return coarsePoints.GetAt(coarsePoints.GetSize() / 2); }

    WORD smooth = 0; // non-zero asks for relaxing a cross seam when it is rebuilt
    int mode = 0; // 0 across, 1 luff, 2 leech, 3 foot, 4 maximum depth
    CArray<point3d> finePoints;
    CArray<point3d> coarsePoints; // coarse point j is fine point 2j

private:
    void coarseFromFine();
};

// The linear map of 3D points onto a plan: u = (a11 x + a12 y + a13 z + b1) s1 t1,
// v = (a21 x + a22 y + a23 z + b2) s2 t2.
struct Projection2d {
    double a11 = 0, a12 = 0, a13 = 0, b1 = 0;
    double a21 = 0, a22 = 0, a23 = 0, b2 = 0;
    double s1 = 1, t1 = 1, s2 = 1, t2 = 1;

    // Onto (x, z).
    void Init();
    point2d Project(const point3d& p) const;
};

class CLeech {
public:
    CLeech() = default;
    CLeech(const CLeech&) = delete;
    CLeech& operator=(const CLeech&) = delete;
    virtual ~CLeech();

    // Creates the points when missing and sizes them to n.
    void SetPointCount(int n);
    void SetPoint(int i, const point3d& p);
    // Point 0 and the last point.
    void SetEnds(const point3d& first, const point3d& last);
    point3d GetPoint(int i) const;
    int GetPointCount() const { return points ? points->GetSize() : 0; }
    int GetInnerCount() const { return points ? points->GetSize() - 2 : 0; }
    // The segment whose heights hold p.z (the points fall from the head); -1 without
    // points, 0 above the first, the last segment below the last.
    int FindSegment(const point3d& p) const;
    // One seam per segment: a circular arc of depth value percent of the segment
    // (arcs set), else the straight seam; nothing with two points or fewer.
    void Build(const double& value, int arcs, CSail* sail);
    // Where the line from p in direction angle (or towards q when given) meets the
    // leech, on the sail's surface when a sail is given; (0, 0, 0) without points. The
    // direction needs the sail's luff unless q or a segment seam in use gives the line.
    point3d PointOnLineAtAngle(const point3d& p, const double& angle, CSail* sail, const point3d* q) const;
    // The same along the line p-q, always on the leech points.
    point3d PointOnLine(const point3d& p, const point3d& q, CSail* sail) const;

    std::unique_ptr<CPoly3> points; // from the head down
    CTypedPtrArray<CPtrArray, CSeam3D*> seams; // owned, one per segment
    int useSeams = 0;
};
