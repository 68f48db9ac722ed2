// The records of a vortex lattice, the rings of a sail's cells and the straight
// segments of its trailing edge and wake, seen as the points where velocities are
// induced and whether they take part.
#pragma once

#include "geometry/Point3d.h"

class VortexControlPoint {
public:
    virtual ~VortexControlPoint() = default;
    // Inside the record: a cell's centre, a segment's midpoint.
    virtual Point3d* ControlPoint() = 0;
    // A cell: on the trailing edge. A segment: left out of every influence sum.
    virtual bool Flag() const = 0;

protected:
    VortexControlPoint() = default;
    VortexControlPoint(const VortexControlPoint&) = default;
    VortexControlPoint& operator=(const VortexControlPoint&) = default;
};

// One quadrilateral vortex ring, corners c1..c4 in order round the cell (luff-foot,
// leech-foot, leech-head, luff-head).
class AeroCell : public VortexControlPoint {
public:
    // Derives the area (half the diagonals' cross product), the unit normal
    // (c4 - c2) x (c3 - c1), and edge i from corner i to corner i + 1 with its unit vector.
    AeroCell(bool trailingEdge, const Point3d& c1, const Point3d& c2, const Point3d& c3, const Point3d& c4,
             const Point3d& centre);

    Point3d* ControlPoint() override { return &centre; }
    bool Flag() const override { return trailingEdge; }
    // Corner i (0..3).
    const Point3d& Corner(int i) const { return i == 0 ? c1 : (i == 1 ? c2 : (i == 2 ? c3 : c4)); }
    // The same cell mirrored in the water plane (z negated), its values derived again.
    AeroCell Image() const;

    Point3d c1, c2, c3, c4;
    bool trailingEdge = false;
    double area = 0.0;
    Point3d centre;
    Point3d normal;
    Point3d unitEdge[4];
    Point3d edge[4];
};

// One straight vortex segment from start to end.
class VortexSeg : public VortexControlPoint {
public:
    VortexSeg(const Point3d& start, const Point3d& end, bool flag);

    Point3d* ControlPoint() override { return &mid; }
    bool Flag() const override { return flag; }
    // The segment mirrored in the water plane, its midpoint recomputed, the flag kept.
    VortexSeg Image() const;

    Point3d start;
    Point3d end;
    Point3d mid;
    bool flag = false;
};

// z negated: the mirror image in the water plane.
inline Point3d WaterPlaneImage(const Point3d& p) { return Point3d(p.x, p.y, -p.z); }
