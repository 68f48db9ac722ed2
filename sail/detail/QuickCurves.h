// The working parts both spinnaker quick designs share: a value curve over the height
// as two cubic segments joined at the maximum, its end tangents from the smoothing
// spline, its small editor plot (scales, segments, handles, realigning a handle
// through the maximum) and the luff and foot convergence of the built surface.
#pragma once

#include "geometry/curves/BezierCurveD.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"

#include <list>

class CBasicSail;
class CDC;
class selectPoint;

namespace quickcurves {

// Unit directions of the smoothing spline through (0, y0), (px, py), (100, y100),
// read from 0 to 1 and from 99 to 100.
struct EndTangents {
    Point3d start;
    Point3d end;
};
EndTangents SplineEndTangents(double y0, double px, double py, double y100);

// y of the segment at t in Bernstein form, as the sections' values are taken.
double BernsteinY(const BezierCurveD& c, double t);
// The pair's value at height h: the lower segment while its end lies above h.
double ValueAt(const BezierCurveD pair[2], double h);

// The screen frame of the last plot: pixels per unit across and up, and the origin.
struct PlotFrame {
    double hs = 0.0;
    double vs = 0.0;
    Point2i origin;

    bool IsSet() const { return hs != 0.0 && vs != 0.0; }
    // Each coordinate rounded half up.
    Point2i Screen(const Point3d& p) const;
    Point2d Model(Point2i screen) const;
};

// When a plot's white markers are painted: each segment's right after it (the
// asymmetric's plots), or all of them over both finished segments (the symmetric's).
enum class MarkerOrder { PerSegment, AfterCurves };

// One editor plot: empties the handle list (its selectPoints deleted) and, for a
// positive maximum, takes the frame from the sail's view zoom and offset, draws the
// axes (value labels in display units of length when inDisplayUnits), the two
// segments with their handle lines, white markers (the foot point only when markFoot)
// and appends the six handles (0 to 3 on the lower segment, 4 and 5 the upper
// segment's inner points). False, with nothing drawn, for a maximum that is not
// positive.
bool DrawPlot(CDC* dc, const BezierCurveD pair[2], double maximum, const CBasicSail* sail, int width, int height,
              bool inDisplayUnits, bool markFoot, MarkerOrder order, std::list<selectPoint*>* handles,
              PlotFrame& frame);

// The drags every plot shares. An inner handle (1, 2, 4 or 5) to the model point, 2 and 4
// realigning the opposite handle through the maximum; false for the other handles.
bool DragInnerHandle(BezierCurveD pair[2], int handle, Point2d model, const PlotFrame& frame);
// The foot point to the height y, its inner handle moved with it.
void MoveFoot(BezierCurveD pair[2], double y);
// The maximum to a new point, both inner handles beside it moved with it.
void MoveMaximum(BezierCurveD pair[2], const Point3d& maximum);

// Puts the inner handle opposite the dragged one (draggedSeg 0: the lower P2 was
// dragged, 1: the upper P1) on the line from it through the maximum, beyond the
// maximum, at its present screen distance. A handle dragged onto the maximum gives
// no line: nothing moves.
void Realign(BezierCurveD pair[2], int draggedSeg, const PlotFrame& frame);

// Secant steps on the sail's luff and foot (in finished lengths) until its built
// surface's luff and foot lie within 10 of the targets; at most 20 steps, and a step
// without a slope ends that length's search. scaleBattens goes to the foot setter.
void ConvergeShape(CBasicSail& sail, int luffTarget, int footTarget, bool scaleBattens);

} // namespace quickcurves
