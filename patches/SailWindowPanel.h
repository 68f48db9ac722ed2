// A window's piece of cloth as the cutting pattern builds it from the developed panels
// the window lies on: its material and ply, where it lies on the sail and its edges.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <vector>

// One edge of a window panel: on the sail, and flat (two point lists).
struct SailWindowPanelEdge {
    std::vector<Point3i> points3d;
    std::vector<Point2d> points2d;
    std::vector<Point2d> points2dSecond;
    // The developed panel's edge it came from; -1 for an edge of the window's outline.
    int panelEdge = -1;
    // Model units.
    int seamWidth = 0;
};

struct SailWindowPanel {
    int material = 0;
    Point3i origin;
    bool ply = false;
    CString plyLabel;
    std::vector<SailWindowPanelEdge> edges;
};
