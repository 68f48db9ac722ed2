// The older design model's 3D polyline in inches: the knots of its 3D splines, its
// leech points, stored with a WORD count.
#pragma once

#include "legacy/curves/LegacyPoints.h"
#include "platform/Array.h"

class CSail;

class CPoly3 : public CArray<point3d> {
    DECLARE_SERIAL(CPoly3)

public:
    CPoly3() = default;
    CPoly3(const CPoly3& other) : CArray<point3d>(other) {}
    CPoly3& operator=(const CPoly3& other)
    {
        Copy(other);
        return *this;
    }

    // A WORD count, then the points' raw 24 bytes. Storing more than 65 535 points
    // raises CArchiveException (badIndex) before anything is written. Reading sizes
    // the polyline to the count first; points the data cuts short stay (0, 0, 0), as
    // the framework's raw read gives them, without an exception.
    void Serialize(CArchive& ar) override;

    // Sum of the segment lengths; 0 with fewer than two points.
    double GetLength() const;
    // The point at fraction f of the length: the first point below 0.0001, the last
    // above 0.9999.
    point3d PointAtLengthFraction(const double& f) const;
    void Reverse();
    // The segment nearest to p (first wins ties) in a and b with its nearer end; with
    // no points 1 000 000 and nothing written, with one point a = b = that point.
    double FindNearestSegment(const point3d& p, point3d& a, point3d& b, int& end) const;
    // Where the line a-b crosses, in the x-z plane, the line of the segment nearest to
    // a: (x, 0, z), its y then set on the sail's surface when a sail is given.
    point3d IntersectNearestSegment(const point3d& a, const point3d& b, CSail* sail = nullptr) const;
};
