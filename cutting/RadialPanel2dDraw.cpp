// The developed radial panel's lines drawn into a device context at a given origin and
// scale: its cut lines in the slot colours, its seam and tabling lines, its details.
#include "cutting/RadialPanel2d.h"

#include "cutting/detail/DcPolylines.h"
#include "platform/Dc.h"

using dcpolylines::DrawLine;
using dcpolylines::ScreenMap;

void RadialPanel2d::DrawDevelopedPanel(CDC* dc, Point2i origin, double scale)
{
    if (dc == nullptr)
        return;
    const ScreenMap map{origin.x, origin.y, scale};
    CPen slotPens[kSlots] = {
        CPen(PS_SOLID, 1, RGB(0, 0, 0)),     CPen(PS_SOLID, 1, RGB(255, 0, 255)), CPen(PS_SOLID, 1, RGB(0, 255, 0)),
        CPen(PS_SOLID, 1, RGB(0, 0, 255)),   CPen(PS_SOLID, 1, RGB(200, 200, 0)), CPen(PS_SOLID, 1, RGB(0, 200, 200)),
        CPen(PS_SOLID, 1, RGB(70, 70, 70))};
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* previous = dc->SelectObject(&slotPens[0]);
    int n = 0;
    int* counts = nullptr;
    Point2d** lines = get_cuts(&n, &counts);
    for (int slot = 0; slot < n && slot < kSlots; ++slot) {
        dc->SelectObject(&slotPens[slot]);
        DrawLine(dc, map, lines[slot], counts[slot]);
    }
    dc->SelectObject(&red);
    const auto drawTable = [&](Point2d** table) {
        for (int slot = 0; table != nullptr && slot < n; ++slot)
            DrawLine(dc, map, table[slot], counts[slot]);
    };
    drawTable(get_seams(&n, &counts));
    drawTable(get_tabs(&n, &counts));
    dc->SelectObject(&blue);
    for (const extra_line* line : extraLines) {
        // A line of one point is a point mark.
        if (line->points.size() == 1)
            dcpolylines::PointMark(dc, map, line->points.front());
        else
            DrawLine(dc, map, line->points.data(), static_cast<int>(line->points.size()));
    }
    dc->SelectObject(previous);
}
