// The corner-based alignment that brings an outside analysis result (an EnSight part, a
// CSV load table) into the design's position: the heel undone about x, the sheeting
// undone about the luff, the luff turned onto the design's luff about y. Each step is a
// matrix from the current tack t, head at the luff h and clew c, applied by the caller
// to everything it holds before the next step's corners are taken.
#pragma once

#include "geometry/MyMatrix.h"
#include "geometry/Point3d.h"

namespace luffalignment {

// About x until the luff lies in a plane of constant y.
MyMatrix UndoHeel(const Point3d& t, const Point3d& h);
// About the luff until the clew lies in the luff's plane; the empty matrix (which turns
// nothing) when t and h coincide.
MyMatrix UndoSheet(const Point3d& t, const Point3d& h, const Point3d& c);
// About y until the luff runs as the target luff does.
MyMatrix AlignLuff(const Point3d& t, const Point3d& h, const Point3d& tackTarget, const Point3d& headTarget);

// Whether m turns points: 3 x 3 (a rotation) or 4 x 4 (rotation and translation).
bool IsPointTransform(const MyMatrix& m);
// M p (3 x 3) or the first three rows of M (p, 1) (4 x 4); m must be one of the two.
Point3d Apply(const MyMatrix& m, const Point3d& p);

} // namespace luffalignment
