// The sub-panel record: construction, ownership, its edges, and the queries and small
// operations on it (bounding box, area, inside test, edge crossings, detail records,
// mirroring, fibre ends carried onto seamed edges).
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "fibres/library/CFiberMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "sail/details/PanelRasterImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

void FreeArray(Point2d*& points, int& count)
{
    delete[] points;
    points = nullptr;
    count = 0;
}

} // namespace

CrossPanel2d::vertical_panel::vertical_panel()
{
    seamOnTop = !GetGlobalSettings()->GetSeamBottom();
}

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
    subPanels.clear();
}

// ---- Queries and small operations.

void CrossPanel2d::vertical_panel::get_bounding_box(Point2d& min, Point2d& max)
{
    auto grow = [&min, &max](const Point2d* line, int n) {
        for (const Point2d& p : newarray::View(line, n)) {
            min.x = std::min(min.x, p.x);
            min.y = std::min(min.y, p.y);
            max.x = std::max(max.x, p.x);
            max.y = std::max(max.y, p.y);
        }
    };
    for (int e = 0; e < kEdges; ++e) {
        grow(cutPoints[e], cutCount[e]);
        grow(seamPoints[e], seamCount[e]);
    }
}

double CrossPanel2d::vertical_panel::get_area()
{
    const std::vector<Point2d> outline = get_perimeter(false);
    const size_t n = outline.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (size_t j = 0, i = n - 1; j < n; i = j++)
        sum += (outline[i].y - outline[j].y) * (outline[j].x + outline[i].x);
    return std::fabs(sum * 0.5);
}

bool CrossPanel2d::vertical_panel::inside_test(Point2d p)
{
    // The ray runs far down and to the left, past any panel.
    const Point2d far(-1000000.0, -1000000.0);
    const Point2d d = far - p;
    // Within this distance of a cut line a point with an even count of crossings is on the edge.
    constexpr double kOnEdge = 1.0;
    // A segment crosses the ray when its ends lie on either side of the ray's line, an end on
    // the line counting with the right-hand side (half-open). So a ray through a point shared by
    // two segments, or by two cut lines, crosses there once, not once per segment.
    const auto side = [&](Point2d a) { return d.x * (a.y - p.y) - d.y * (a.x - p.x); };
    int crossings = 0;
    for (int e = 0; e < kEdges; ++e) {
        const std::span<Point2d> line = newarray::View(cutPoints[e], cutCount[e]);
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const double sa = side(line[k]), sb = side(line[k + 1]);
            if ((sa > 0.0) == (sb > 0.0))
                continue;
            const Point2d x = line[k] + (line[k + 1] - line[k]) * (sa / (sa - sb));
            const double t = ((x.x - p.x) * d.x + (x.y - p.y) * d.y) / (d.x * d.x + d.y * d.y);
            if (t >= 0.0 && t <= 1.0)
                ++crossings;
        }
    }
    if (crossings % 2 == 1)
        return true;
    if (crossings == 0)
        return false;
    for (int e = 0; e < kEdges; ++e) {
        if (cutPoints[e] == nullptr || cutCount[e] <= 0)
            continue;
        Point2d nearest(0.0, 0.0);
        if (GeomUtil::FindClosestPointOnPolyLine(cutPoints[e], cutCount[e], p, nearest, false) &&
            (nearest - p).norm() < kOnEdge)
            return true;
    }
    return false;
}

bool CrossPanel2d::vertical_panel::edge_intersect(Point2d* out, Point2d a, Point2d b)
{
    for (int e = 0; e < kEdges; ++e) {
        if (cutPoints[e] == nullptr || cutCount[e] <= 0)
            continue;
        Point2d hit(0.0, 0.0);
        if (GeomUtil::PolylineLineIntersect(cutPoints[e], cutCount[e], a, b, hit) && GeomUtil::inSegment(hit, a, b)) {
            if (out != nullptr)
                *out = hit;
            return true;
        }
    }
    return false;
}

void CrossPanel2d::vertical_panel::add_detail_line(Point2d a, Point2d b)
{
    if (!inside_test(a) || !inside_test(b))
        return;
    auto* line = new Panel2d::extra_line;
    line->points = {a, b};
    extraLines.push_back(line);
}

void CrossPanel2d::vertical_panel::add_detail_line(Point2d* points, int count)
{
    std::vector<Point2d> kept;
    for (const Point2d& p : newarray::View(points, count))
        if (inside_test(p))
            kept.push_back(p);
    if (kept.empty())
        return;
    auto* line = new Panel2d::extra_line;
    line->points = std::move(kept);
    extraLines.push_back(line);
}

void CrossPanel2d::vertical_panel::add_edge_detail_line(Point2d* points, int count)
{
    const std::span<Point2d> given = newarray::View(points, count);
    std::vector<Point2d> cut =
        GeomUtil::GetPolylineCutToPerimeter(std::vector<Point2d>(given.begin(), given.end()), get_perimeter(false));
    if (cut.size() <= 1)
        return;
    auto* line = new Panel2d::extra_line;
    line->points = std::move(cut);
    edgeExtraLines.push_back(line);
}

void CrossPanel2d::vertical_panel::add_detail_text(const char* text, Point2d position)
{
    if (!inside_test(position))
        return;
    auto* record = new Panel2d::extra_text;
    record->position = position;
    record->text = text != nullptr ? text : "";
    extraTexts.push_back(record);
}

void CrossPanel2d::vertical_panel::flip(Point2d origin)
{
    auto mirror = [&origin](Point2d& p) { p.x = origin.x - p.x; };
    auto mirrorLine = [&mirror](Point2d* line, int n) {
        for (Point2d& p : newarray::View(line, n))
            mirror(p);
    };
    for (int e = 0; e < kEdges; ++e) {
        mirrorLine(cutPoints[e], cutCount[e]);
        mirrorLine(seamPoints[e], seamCount[e]);
        mirrorLine(preSeamPoints[e], preSeamCount[e]);
    }
    for (int k = 0; k < kTablings; ++k)
        mirrorLine(tabPoints[k], tabCount[k]);
    for (Panel2d::extra_line* line : extraLines)
        for (Point2d& p : line->points)
            mirror(p);
    for (Panel2d::extra_text* text : extraTexts)
        mirror(text->position);
    for (FiberPanel2d::stored_path_t* path : fiberPaths)
        for (Point2d& p : path->points)
            mirror(p);
    for (PanelRasterImage* image : rasterImages)
        image->Flip(origin);
    flipped = true;
    flipOrigin = origin;
}

namespace {

// Carries one end of each path along its end segment onto the edge line, where the
// crossing lies beyond the end (above it for the top, below for the bottom), within
// the edge's span in x and on the same side of the inner point as the end.
void ExtendPathEnds(std::vector<FiberPanel2d::stored_path_t*>& paths, Point2d* edge, int count, bool top)
{
    if (edge == nullptr || count < 2)
        return;
    const double lo = std::min(edge[0].x, edge[count - 1].x);
    const double hi = std::max(edge[0].x, edge[count - 1].x);
    for (FiberPanel2d::stored_path_t* path : paths) {
        std::vector<Point2d>& p = path->points;
        const size_t n = p.size();
        if (n < 2)
            continue;
        const bool downwards = p[n - 1].y <= p[0].y;
        // The upper end of a downward path is its first point; its lower end its last.
        const bool atStart = downwards == top;
        Point2d& end = atStart ? p[0] : p[n - 1];
        const Point2d inner = atStart ? p[1] : p[n - 2];
        Point2d hit(0.0, 0.0);
        if (GeomUtil::PolylineLineProjectedIntersect(edge, count, end, inner, hit) == 0)
            continue;
        const bool beyond = top ? hit.y > end.y : hit.y < end.y;
        if (beyond && hit.x > lo && hit.x < hi && (hit - inner).quad() == (end - inner).quad())
            end = hit;
    }
}

} // namespace

void CrossPanel2d::vertical_panel::extend_fibers_to_top()
{
    if (fiberPaths.empty() || (fiberMachine != nullptr && fiberMachine->GetUseTurn()))
        return;
    ExtendPathEnds(fiberPaths, cutPoints[2], cutCount[2], true);
}

void CrossPanel2d::vertical_panel::extend_fibers_to_bottom()
{
    if (fiberPaths.empty())
        return;
    // The bottom carries the foot's excess for a machine that turns there, else the
    // cross seam below the panel.
    const bool turns = fiberMachine != nullptr && fiberMachine->GetUseTurn();
    const bool applies = foot ? (turns && footExcess > 0.0) : (!seamOnTop && seamData.crossSeamBottom >= 1);
    if (applies)
        ExtendPathEnds(fiberPaths, cutPoints[0], cutCount[0], false);
}
