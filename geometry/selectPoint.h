// A hit target of the 2D design views: where it is drawn on screen, the model position
// it stands for, and what it picks (an item of its owner, a zone edit location, or a
// zone), with an optional screen curve for picking along a seam.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"

#include <vector>

class CSailZone;

// Axis kind of a target; the editors give the values their meaning.
enum axis_type : int {};

// Kind of the picked object; the editors give the values their meaning.
enum object_type : int {
    zone_edit_point = 10,
    zone_curve_point = 11,
};

// Which zone edit location a target is (stored as an int).
enum edit_location : int {
    luff_end = 0,
    leech_end = 1,
    top_edge = 2,
    bottom_edge = 3,
    left_edge = 4,
    right_edge = 5,
    edge_middle = 6,
};

class selectPoint {
public:
    Point2i screenPoint;       // window pixels
    Point2d modelPoint;        // for an edit location, its value in x
    int pickRadius = 0;        // pixels
    int index = -1;
    axis_type axis = axis_type{};
    object_type objectType = object_type{};
    int subIndex = -1;
    CSailZone* zone = nullptr; // not owned
    double extra[2] = {0.0, 0.0};
    edit_location editLocation = luff_end;
    std::vector<Point2i> curve; // screen points for IsCloseToCurve
    Point2i handlePoint;        // a second screen position, filled by the zone outline editor

    selectPoint() = default;
    selectPoint(Point2i screen, Point2d model, int pickRadius, int index, axis_type axis, object_type type,
                int subIndex);
    // A zone edit location holding its value in modelPoint.x.
    selectPoint(edit_location loc, Point2i screen, double value, int pickRadius, int index, CSailZone* zone);
    // A control point of a zone's curve.
    selectPoint(CSailZone* zone, Point2i screen, int index, int subIndex, int pickRadius);
    // Copies every field up to editLocation; the copy starts with no curve and handlePoint (0, 0).
    selectPoint(const selectPoint& o);
    // Copies every field, the curve and handlePoint included.
    selectPoint& operator=(const selectPoint& o);
    ~selectPoint() = default;

    // p lies closer than pickRadius to the screen curve.
    bool IsCloseToCurve(Point2i p) const;
};
