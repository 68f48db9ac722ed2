// The chord frame the section smoothing measures in: the chord of a point row, feet on
// it, the angles of end tangents against it, and the camber and draft of a point.
#pragma once

#include "geometry/curves/BezierCurveD.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"

#include <vector>

namespace sectionframe {

// Stored sections carry their angles through this factor and its inverse (1 / kDegree).
inline constexpr double kDegreesPerRadian = modelunits::kDegreesPerRadian;

struct Chord {
    Point3d start;
    Point3d end;
    // end - start, its length and its unit direction.
    Point3d vector;
    double length = 0.0;
    Point3d unit;
};

// The chord from the first to the last point; length 0 when they coincide or when the
// row has fewer than two points (the unit is then zero).
Chord MakeChord(const std::vector<Point3d>& pts);

// The closest point to p on the chord segment; t receives the parameter on the
// unbounded line.
Point3d Foot(const Chord& chord, const Point3d& p, double& t);
Point3d Foot(const Chord& chord, const Point3d& p);

// Degrees between a start tangent and the chord, never negative.
double EntryAngle(const Point3d& tangent, const Chord& chord);
// Degrees of an end tangent taken pointing back into the section, never positive.
double ExitAngle(const Point3d& backTangent, const Chord& chord);

// Camber and draft in percent of the chord of a point in space.
void CamberDraftOf(const Chord& chord, const Point3d& p, double& camber, double& draft);

// A chord-frame point (x along the chord as a fraction, z depth) in space: the depth
// along u times depthScale.
Point3d Place(const Chord& chord, const Point3d& u, const Point3d& b, double depthScale);
// Every control point placed.
void Place(BezierCurveD& curve, const Chord& chord, const Point3d& u, double depthScale);

// The row in the chord frame as the single and split fits take it: the ends at (0, 0, 0)
// and (1, 0, 0), each inner point at its line parameter and its distance from the chord
// (in the row's own unit). u receives the unit direction from the chord to the first
// farthest point, (0, 1, 0) when none lies off it.
std::vector<Point3d> ChordFrameRow(const Chord& chord, const std::vector<Point3d>& pts, Point3d& u);

} // namespace sectionframe
