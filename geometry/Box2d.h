// Axis-aligned box in a plane: left, bottom, right, top. Built from 3D points it spans
// the model's x and z (the side view); the y of a 3D point never enters it.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

class Box2d {
public:
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    // A number the owner may put in; the box operations never read it.
    int id = -1;

    Box2d() = default;
    Box2d(double left, double bottom, double right, double top);
    // Bounds of the points' x and z; an empty or null list gives the zero box.
    Box2d(const Point3d* pts, int n);
    // Bounds of the points' x and y; an empty or null list gives the zero box.
    Box2d(const Point2d* pts, int n);
    Box2d(const Point3d& a, const Point3d& b, const Point3d& c);
    Box2d(const Point2d& a, const Point2d& b, const Point2d& c);
    // From four corners (x and z); id is -1 here too.
    Box2d(const Point3d& bl, const Point3d& br, const Point3d& tl, const Point3d& tr);

    double Left() const { return left; }
    double Bottom() const { return bottom; }
    double Right() const { return right; }
    double Top() const { return top; }
    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
    Point2d BL() const { return Point2d(left, bottom); }
    Point2d BR() const { return Point2d(right, bottom); }
    Point2d TL() const { return Point2d(left, top); }
    Point2d TR() const { return Point2d(right, top); }
    Point2d MidPoint() const { return Point2d((left + right) * 0.5, (bottom + top) * 0.5); }

    // Edges included.
    bool PointInside(const Point2d& p) const;
    // x and z, edges included.
    bool PointInside(const Point3d& p) const;
    // Whether the segment a-b, taken in x and z, meets the box.
    bool SegmentIntersect(const Point3d& a, const Point3d& b) const;
    // Boxes that only share an edge overlap.
    bool OverlapTest(const Box2d& o) const;
    // Orders by bottom edge.
    bool operator<(const Box2d& o) const { return bottom < o.bottom; }
    // The union of the two boxes.
    Box2d operator*(const Box2d& o) const;
};
