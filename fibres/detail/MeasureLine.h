// What the density and distance measures share on screen: drawing the measuring line
// with its end handles and pick records, and moving a picked end under the mouse.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"

#include <list>

class CSailMold;
class fiberSelectPoint;

namespace fibre_measures {

// The view a measure was last drawn in, kept for picking and dragging.
struct MeasureView {
    double* modelview;
    double* projection;
    int* viewport;
};

// Draws p1-p2 in the colour (green when selected); when selected and given a pick
// list, reads the view into `view`, draws the end spheres of the handle size times
// radiusFactor and appends a pick record for each end with the owner kind.
void DrawMeasureLine(const Point3i& p1, const Point3i& p2, bool selected, const colourRef& colour,
                     std::list<fiberSelectPoint*>* picks, int ownIndex, int ownerKind, double radiusFactor,
                     const MeasureView& view);

// The mold point under the mouse at the depth of the picked point, in the stored view;
// false when the view cannot turn the mouse into a point.
bool PointUnderMouse(const fiberSelectPoint& pick, Point2i mouse, CSailMold* mold, const MeasureView& view,
                     Point3i& out);

} // namespace fibre_measures
