// The sub-panel record: construction, ownership, its edges, and the queries and small
// operations on it (bounding box, area, inside test, edge crossings, detail records,
// mirroring, fibre ends carried onto seamed edges).
#include "cutting/CrossPanel2dSubPanel.h"

#include "geometry/NewArray.h"
#include "sail/PanelRasterImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {

// Both arguments are references, so the caller's pointer and count are reset too and a second call
// does no harm.
void FreeArray(Point2d*& points, int& count)
{
    delete[] points;
    points = nullptr;
    count = 0;
}

} // namespace

CrossPanel2d::vertical_panel::vertical_panel()
{
    // Read once, when the record is made: a later change of the setting does not reach existing
    // sub-panels.
    seamOnTop = !GetGlobalSettings()->GetSeamBottom();
}

// The record owns all it points to, so whatever is put in these lists must come from new and have
// no other owner. Point arrays need delete[], the single records delete.
CrossPanel2d::vertical_panel::~vertical_panel()
{
    for (int e = 0; e < kEdges; ++e) {
        delete[] cutPoints[e];
        delete[] seamPoints[e];
        delete[] preSeamPoints[e];
    }
    for (Point2d* line : tabPoints)
        delete[] line;
    for (Panel2d::extra_line* line : extraLines)
        delete line;
    for (Panel2d::extra_line* line : edgeExtraLines)
        delete line;
    for (Panel2d::extra_text* text : extraTexts)
        delete text;
    for (FiberPanel2d::stored_path_t* path : fiberPaths)
        delete path;
    for (PanelRasterImage* image : rasterImages)
        delete image;
}

// Stores a copy, so the caller keeps its own array. The old array is freed before the copy is
// made, so points must not be this edge's current array. An edge number out of range is ignored.
void CrossPanel2d::vertical_panel::set_edge(int e, Point2d* points, int count)
{
    if (e < 0 || e >= kEdges)
        return;
    delete[] cutPoints[e];
    cutPoints[e] = nullptr;
    cutCount[e] = count;
    if (count > 0 && points != nullptr)
        cutPoints[e] = newarray::Copy(newarray::View(points, count));
}

void CrossPanel2d::vertical_panel::set_seam(int e, Point2d* points, int count)
{
    if (e < 0 || e >= kEdges)
        return;
    FreeArray(seamPoints[e], seamCount[e]);
    seamPoints[e] = newarray::Copy(newarray::View(points, count), seamCount[e]);
}

// Joins the edges as they were before the seams, or the current cut edges, into a vector that
// belongs to the caller.
std::vector<Point2d> CrossPanel2d::vertical_panel::get_perimeter(bool preSeam)
{
    std::vector<Point2d> out;
    if (preSeam)
        Panel2d::MakePerimeter(preSeamPoints, preSeamCount, kEdges, out);
    else
        Panel2d::MakePerimeter(cutPoints, cutCount, kEdges, out);
    return out;
}

void CrossPanel2d::DeleteSubPanels()
{
    for (vertical_panel* sub : subPanels)
        delete sub;
    // Without this the list would keep pointers to freed records, and a second call would delete
    // them again.
    subPanels.clear();
}
