/*
 * Fits a fibre panel's box to a pixel view and draws its paths, poke line and allowance lines with
 * GDI pens. The map from the fitting step is what the drawing step takes to place its lines and
 * point marks. Pens are swapped on the caller's context, which has its own pen back before the
 * local ones are destroyed.
 */
#include "cutting/panels/detail/FibreOutput.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/ModelRounding.h"
#include "platform/Dc.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>

namespace fibreoutput {

dcpolylines::ScreenMap FitView(Point2d min, Point2d max, int width, int height, Point2i origin, double scale)
{
    const Point2d span = max - min;
    // The tighter direction decides: a 220 x 300 view and a box from (0, 0) to (100, 50) give
    // min(2, 4) = 2, so x0 is origin.x + 10 and y0 is origin.y + 200.
    const double s = std::min((width - 20) / span.x, (height - 100) / span.y);
    const int x0 = origin.x + 10 - modelunits::roundHalfUp(s * min.x);
    const int y0 = origin.y + (height - 100) / 2 + 50 + modelunits::roundHalfUp(s * (span.y * 0.5 + min.y));
    // The offsets use the unzoomed s, so a change of scale leaves x0 and y0 where they are.
    return dcpolylines::ScreenMap{x0, y0, s * scale};
}

void DrawPaths(CDC* dc, const dcpolylines::ScreenMap& map, const DrawnPanel& panel)
{
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen green(PS_SOLID, 1, RGB(0, 255, 0));
    CPen* previous = dc->SelectObject(&blue);
    // A head the library holds changes the pen for its path and the paths after it.
    std::vector<std::unique_ptr<CPen>> headPens;
    GlobalSettings* settings = GetGlobalSettings();
    for (const FiberPanel2d::stored_path_t* path : panel.paths) {
        CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(path->headConfig);
        if (config != nullptr) {
            // The pen has to outlive its selection, so it is kept until the function returns.
            headPens.push_back(std::make_unique<CPen>(PS_SOLID, 1, config->GetColour().GetRGB()));
            dc->SelectObject(headPens.back().get());
        }
        dcpolylines::DrawLine(dc, map, path->points.data(), static_cast<int>(path->points.size()));
    }
    // A second pass puts the marks over all the lines, in the last pen selected.
    for (const FiberPanel2d::stored_path_t* path : panel.paths)
        for (const Point2d& p : path->points)
            dcpolylines::PointMark(dc, map, p);
    dc->SelectObject(previous);
    if (panel.poke) {
        dc->SelectObject(&green);
        const Point2d line[] = {panel.topEnd, panel.pokePoint, panel.bottomEnd};
        dcpolylines::DrawLine(dc, map, line, 3);
        dc->SelectObject(previous);
    }
    for (const std::vector<Point2d>* line : panel.allowanceLines)
        dcpolylines::DrawLine(dc, map, line->data(), static_cast<int>(line->size()));
}

} // namespace fibreoutput
