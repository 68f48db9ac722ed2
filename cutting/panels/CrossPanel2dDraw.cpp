// The developed cross panel drawn into a device context: its cut lines in the edge
// colours, its seam, tabling and detail lines, and on request its triangles; a divided
// panel as its sub-panels side by side, a cut-out panel as the panels cut from it.
#include "cutting/panels/CrossPanel2d.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/detail/DcPolylines.h"
#include "cutting/panels/detail/TriangleCoords.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/colourRef.h"
#include "platform/Dc.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <memory>
#include <vector>

using dcpolylines::DrawLine;
using dcpolylines::ScreenMap;

namespace {

void DrawTriangle(CDC* dc, const ScreenMap& map, const Point2d& a, const Point2d& b, const Point2d& c)
{
    const Point2d outline[] = {a, b, c, a};
    DrawLine(dc, map, outline, 4);
}

using trianglecoords::SideView;

// How far apart (pixels at scale 1) the sub-panels of a zone style are laid out, and
// how far the whole drawing moves per sub-panel when the output is flipped.
Point2d ExplodeStep(int style, bool forLayout)
{
    switch (style) {
    case PanelEnums::ZONE_FAN_CUT:
        return Point2d(0.0, -10.0);
    case PanelEnums::ZONE_RADIAL_FWD:
        return Point2d(-20.0, 5.0);
    case PanelEnums::ZONE_VERTICAL:
        return Point2d(20.0, 0.0);
    default:
        return forLayout ? Point2d(20.0, 5.0) : Point2d(0.0, 0.0);
    }
}

} // namespace

void CrossPanel2d::Draw(CDC* dc, int width, int height, Point2i origin, double scale)
{
    if (dc == nullptr || !seamsBuilt)
        return;
    const bool divided = !subPanels.empty();
    // Sub-panels are laid out by their zone's style; without the zone there is no layout.
    if (divided && zoneData == nullptr)
        return;
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    GetBoundingBox(min, max);
    const int style = divided ? zoneData->GetStyle() : 0;
    for (vertical_panel* sub : subPanels)
        sub->get_bounding_box(min, max);
    const Point2d span = max - min;
    // A panel without extent has no scale to fit it by.
    if (span.x <= 0.0 || span.y <= 0.0)
        return;
    const double s = std::min((width - 20) / span.x, (height - 100) / span.y);
    int oy = (height - 100) / 2 + 50 + modelunits::roundHalfUp((span.y * 0.5 + min.y) * s);
    int ox = 10 - modelunits::roundHalfUp(s * min.x);
    if (divided && flipOutput) {
        const Point2d shift = ExplodeStep(style, false) * static_cast<double>(subPanels.size());
        ox += modelunits::roundHalfUp(shift.x);
        oy += modelunits::roundHalfUp(shift.y);
    }
    const double k = s * scale;
    int x0 = origin.x + ox;
    int y0 = origin.y + oy;

    if (divided) {
        Point2d step = ExplodeStep(style, true);
        if (flipOutput)
            step.x = -step.x;
        for (vertical_panel* sub : subPanels) {
            x0 += modelunits::roundHalfUp(step.x * scale);
            y0 += modelunits::roundHalfUp(step.y * scale);
            sub->draw(dc, 0, 0, x0, y0, k);
        }
        return;
    }

    const ScreenMap map{x0, y0, k};
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen magenta(PS_SOLID, 1, RGB(255, 0, 255));
    CPen green(PS_SOLID, 1, RGB(0, 255, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* edgePens[] = {&black, &magenta, &green, &blue};
    CPen* previous = dc->SelectObject(&black);

    if (drawCutLines && cutChildPanels.empty()) {
        for (int e = 0; e < 4; ++e) {
            dc->SelectObject(edgePens[e]);
            DrawLine(dc, map, cutPoints[e], cutCount[e]);
        }
        dc->SelectObject(&red);
        for (int e = 0; e < 4; ++e)
            DrawLine(dc, map, seamPoints[e], seamCount[e]);
        for (int kind = 0; kind < 4; ++kind)
            DrawLine(dc, map, tabPoints[kind], tabCount[kind]);
        dc->SelectObject(&blue);
        for (const extra_line* line : extraLines)
            DrawLine(dc, map, line->points.data(), static_cast<int>(line->points.size()));
    } else if (drawCutLines) {
        // Panels cut out of this one draw themselves in its place.
        for (RadialPanel2d* child : cutChildPanels)
            child->DrawDevelopedPanel(dc, Point2i(x0, y0), k);
    }
    const auto triangleOk = [this](const Point3i& t) {
        return std::min({t.x, t.y, t.z}) >= 0 && std::max({t.x, t.y, t.z}) < pointCount;
    };
    if (drawTriangles2d && points2d != nullptr && tris2d != nullptr) {
        dc->SelectObject(&green);
        for (int i = 0; i < numTris; ++i) {
            const Point3i& t = tris2d[i];
            if (triangleOk(t))
                DrawTriangle(dc, map, points2d[t.x], points2d[t.y], points2d[t.z]);
        }
    }
    if (drawTriangles3d && points3d != nullptr && tris2d != nullptr) {
        dc->SelectObject(&green);
        for (int i = 0; i < numTris; ++i) {
            const Point3i& t = tris2d[i];
            if (triangleOk(t))
                DrawTriangle(dc, map, SideView(points3d[t.x]), SideView(points3d[t.y]), SideView(points3d[t.z]));
        }
    }
    dc->SelectObject(previous);
}

void CrossPanel2d::vertical_panel::draw(CDC* dc, int, int, int x0, int y0, double k)
{
    if (dc == nullptr)
        return;
    const ScreenMap map{x0, y0, k};
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen magenta(PS_SOLID, 1, RGB(255, 0, 255));
    CPen green(PS_SOLID, 1, RGB(0, 255, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen extra(PS_SOLID, 1, RGB(200, 200, 0));
    CPen extra2(PS_SOLID, 1, RGB(150, 150, 0));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* edgePens[kEdges] = {&black, &magenta, &green, &blue, &extra, &extra2};
    CPen* previous = dc->SelectObject(&black);
    for (int e = 0; e < kEdges; ++e) {
        dc->SelectObject(edgePens[e]);
        DrawLine(dc, map, cutPoints[e], cutCount[e]);
    }
    dc->SelectObject(&red);
    for (int e = 0; e < kEdges; ++e)
        DrawLine(dc, map, seamPoints[e], seamCount[e]);
    for (int kind = 0; kind < kTablings; ++kind)
        DrawLine(dc, map, tabPoints[kind], tabCount[kind]);
    dc->SelectObject(&blue);
    for (const Panel2d::extra_line* line : extraLines)
        DrawLine(dc, map, line->points.data(), static_cast<int>(line->points.size()));

    // Each path in its head configuration's colour; a configuration the library does
    // not hold leaves the pen as it was.
    std::vector<std::unique_ptr<CPen>> fibrePens;
    GlobalSettings* settings = GetGlobalSettings();
    for (const FiberPanel2d::stored_path_t* path : fiberPaths) {
        CFiberHeadConfig* config =
            settings != nullptr ? settings->GetFiberHeadConfigLib().Find(path->headConfig) : nullptr;
        if (config != nullptr) {
            fibrePens.push_back(std::make_unique<CPen>(PS_SOLID, 1, config->GetColour().GetRGB()));
            dc->SelectObject(fibrePens.back().get());
        }
        DrawLine(dc, map, path->points.data(), static_cast<int>(path->points.size()));
        for (size_t i = 1; i < path->points.size(); ++i)
            dcpolylines::PointMark(dc, map, path->points[i]);
    }
    dc->SelectObject(previous);
}
