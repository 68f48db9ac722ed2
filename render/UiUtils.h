// The 2D drawing utilities of the design views and printed sheets: model curves drawn
// on a GDI+ surface through the views' model-to-screen mapping.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/GdiPlus.h"

class UiUtils {
public:
    // n - 1 lines between consecutive points with a solid pen of the colour and width.
    // Each point's (x, z) goes to the screen unturned: x' = origin.x + s x and
    // y' = origin.y - scale z, each rounded half up, with s = -scale when flip is set.
    // Nothing is drawn for a null array or fewer than two points; the caller keeps
    // the array.
    static void DrawCurve(Gdiplus::Graphics& g, Point3i* pts, int n, Gdiplus::Color colour, Point2i origin,
                          double scale, double penWidth, bool flip);
};
