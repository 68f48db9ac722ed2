// The older design model's double points in inches, their 16- and 24-byte archive
// forms, and the guarded measures and small numeric rules every legacy curve uses.
#pragma once

#include "platform/Archive.h"

struct point2d {
    double x = 0;
    double y = 0;

    void Set(double nx, double ny)
    {
        x = nx;
        y = ny;
    }
    point2d operator+(const point2d& o) const { return {x + o.x, y + o.y}; }
    point2d operator-(const point2d& o) const { return {x - o.x, y - o.y}; }
    point2d operator*(double s) const { return {x * s, y * s}; }
    bool operator==(const point2d& o) const { return x == o.x && y == o.y; }

    // sqrt(3.3e38) when a coordinate is invalid (not strictly inside ±3.3e38).
    double Length() const;
    // 3.3e38 when a coordinate of either point is invalid, sqrt(3.3e38) when a
    // difference is.
    double Distance(const point2d& q) const;
    // Signed distance from the line a→b, positive to the left; the distance to a when
    // a and b coincide.
    double DistanceToLine(const point2d& a, const point2d& b) const;
    // Within both end distances of the segment's length and at most 0.2 to the left of
    // it: the test is on the signed distance, so any point to the right passes.
    bool IsOnSegment(const point2d& a, const point2d& b) const;
};

struct point3d {
    double x = 0;
    double y = 0;
    double z = 0;

    point3d operator-(const point3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    bool operator==(const point3d& o) const { return x == o.x && y == o.y && z == o.z; }
    bool IsNear(const point3d& o, double tolerance) const;
    point3d Lerp(const point3d& b, double t) const;
    // Distance from the segment a-b; end is 0 when a is the nearer end, 1 otherwise.
    double DistanceToSegment(const point3d& a, const point3d& b, int& end) const;
};

static_assert(sizeof(point2d) == 16 && sizeof(point3d) == 24, "stored raw");

CArchive& operator<<(CArchive& ar, const point2d& p);
CArchive& operator>>(CArchive& ar, point2d& p);
CArchive& operator<<(CArchive& ar, const point3d& p);
CArchive& operator>>(CArchive& ar, point3d& p);

double Length3(double x, double y, double z);
// |b - a|.
double Distance3(const point3d& a, const point3d& b);

// Crossing of segments p1-p2 and q1-q2. Returns -2 for exactly parallel lines and -1
// for nearly parallel ones that do not touch (out untouched in both), 0 when nearly
// parallel ones touch at an end (out that end), else out the crossing of the lines
// and 1 on neither segment, 2 on the first only, 3 on the second only, 4 on both.
int IntersectSegments2d(point2d& out, const point2d& p1, const point2d& p2, const point2d& q1, const point2d& q2);

// Angle opposite side a (radians); 0 when a side is negative.
double TriangleAngle(double a, double b, double c);
// Into [0, 6.2831853071796].
double WrapAngle(double angle);
int ClampIndex(int value, int lo, int hi);
// Value at x of the degree-n polynomial through the n + 1 points.
double LagrangePolynomial(const double* xs, const double* ys, int n, double x);
// Cubic Lagrange interpolation in a table sorted by abscissa; fewer than four points
// raise CInvalidArgException.
double TableInterpolate(const double* xs, const double* ys, double x, int count);
// The 11 stations that move an arc's top to chord fraction draft (draft in (0, 1);
// outside it the values are not finite).
void DraftStations(double draft, double* xs, double* ys);
// The same rule over steps + 1 stations, the arc parameter rising by 1/steps.
void DraftStationTable(double draft, int steps, double* xs, double* ys);
// Radius of the arc of sagitta camber·chord over chord.
double CamberRadius(double camber, double chord);
// The offset from a chord, at fraction f of it, of the round of the given depth and
// radius whose top the 11 draft stations (xs, ys) move: the depth less the arc's drop.
double DraftRoundOffset(double depth, double chord, double radius, const double* xs, const double* ys, double f);
// Entry and exit angles (degrees) of the draft-warped arc on a unit chord.
void SectionEndAngles(double camber, double draft, double& entry, double& exit);
