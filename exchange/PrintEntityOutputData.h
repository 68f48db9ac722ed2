// One printed piece of sailcloth as the print text output lays it out: its label,
// measures, bounding box, outline, corners, the bow of each curved edge and its seam
// lines. A flat panel fills it; every field is a value, so copies are deep.
#pragma once

#include "exchange/PanelEdgeCurveData.h"
#include "geometry/Point2d.h"
#include "platform/CString.h"

#include <cstdint>
#include <vector>

struct PrintEntityOutputData {
    CString label;
    // Model units (1e-5 m); the area in square model units.
    int32_t width = 0;
    int32_t length = 0;
    double area = 0.0;
    Point2d boundsMin{0.0, 0.0};
    Point2d boundsMax{0.0, 0.0};
    // The cut outline chained corner to corner.
    std::vector<Point2d> outline;
    std::vector<Point2d> corners;
    std::vector<PanelEdgeCurveData> edgeCurves;
    std::vector<std::vector<Point2d>> seamLines;

    // Measures how the edge through points bows away from its chord (taken in reverse
    // order when reversed; the points are not changed) and keeps it only when it bows
    // 10 model units or more somewhere. Fewer than three points add nothing.
    void AddEdgeCurve(const Point2d* points, int count, int fromCorner, int toCorner, bool reversed);
};
