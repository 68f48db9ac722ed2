// The developed radial panel drawn into a device context: its lines at a given origin
// and scale (cut lines in the slot colours, seam and tabling lines, details), and the
// panel view fitting its mesh and outline to the drawing area.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/panels/detail/DcPolylines.h"
#include "geometry/ModelRounding.h"
#include "platform/Dc.h"

#include <algorithm>

using dcpolylines::DrawLine;
using dcpolylines::ScreenMap;

// Draws the cut lines slot by slot, then seams, tablings and detail lines over them, all through
// one map of origin and scale. Draw calls it for the panel itself or for each cut child. A null
// context draws nothing.
void RadialPanel2d::DrawDevelopedPanel(CDC* dc, Point2i origin, double scale)
{
    if (dc == nullptr)
        return;
    const ScreenMap map{origin.x, origin.y, scale};
    // The pens are indexed by slot number, so their order must follow the slots of the cut table.
    CPen slotPens[kSlots] = {
        CPen(PS_SOLID, 1, RGB(0, 0, 0)),     CPen(PS_SOLID, 1, RGB(255, 0, 255)), CPen(PS_SOLID, 1, RGB(0, 255, 0)),
        CPen(PS_SOLID, 1, RGB(0, 0, 255)),   CPen(PS_SOLID, 1, RGB(200, 200, 0)), CPen(PS_SOLID, 1, RGB(0, 200, 200)),
        CPen(PS_SOLID, 1, RGB(70, 70, 70))};
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    // The pens are locals, so the context's own pen is kept here and selected again at the end;
    // otherwise a destroyed pen would stay selected.
    CPen* previous = dc->SelectObject(&slotPens[0]);
    int n = 0;
    int* counts = nullptr;
    Point2d** lines = get_cuts(&n, &counts);
    // The second bound keeps the index inside slotPens, whatever count get_cuts reports.
    for (int slot = 0; slot < n && slot < kSlots; ++slot) {
        dc->SelectObject(&slotPens[slot]);
        DrawLine(dc, map, lines[slot], counts[slot]);
    }
    dc->SelectObject(&red);
    // The table getter runs as the argument, before the body, and refreshes n and counts; the
    // lambda captures both by reference and so loops over the table it was just given.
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

// Works only once the seams are built. The triangle meshes come first, then the cut lines, which
// share the mesh's map where the flat mesh was fitted, so the two lie over each other.
void RadialPanel2d::Draw(CDC* dc, int width, int height, Point2i origin, double zoom)
{
    if (dc == nullptr || !seamsBuilt)
        return;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* previous = dc->SelectObject(&black);

    // The fit of the mesh: its box (side view for the 3D mesh) fills the area less a
    // margin, centred on the area's middle.
    double s = 0.0;
    ScreenMap map{origin.x, origin.y, 0.0};
    const bool meshFit = drawTriangles2d || drawTriangles3d;
    bool fitted = false;
    if (meshFit && pointCount > 0 && (drawTriangles3d ? points3d != nullptr : points2d != nullptr)) {
        auto at = [&](int i) {
            return drawTriangles3d ? Point2d(points3d[i].x, points3d[i].z) : points2d[i];
        };
        Point2d lo = at(0);
        Point2d hi = at(0);
        for (int i = 1; i < pointCount; ++i) {
            lo = Point2d::min(lo, at(i));
            hi = Point2d::max(hi, at(i));
        }
        const Point2d span = hi - lo;
        // A mesh without extent has no scale to fit it by.
        if (span.x > 0.0 && span.y > 0.0) {
            // The smaller ratio wins so that both directions fit: an area of 420 by 460 with a
            // span of 4000 by 8000 gives min(0.1, 0.05) = 0.05. The centring offsets below use
            // this scale before the zoom is multiplied in.
            s = std::min((width - 20) / span.x, (height - 60) / span.y);
            const int cx = modelunits::roundHalfUp((hi.x + lo.x) / 2.0 * s);
            const int cy = modelunits::roundHalfUp((hi.y + lo.y) / 2.0 * s);
            s *= zoom;
            map = ScreenMap{origin.x + width / 2 - cx, origin.y + height / 2 + cy, s};
            fitted = true;
        }
    }
    if (fitted) {
        const auto valid = [this](const Point3i& t) {
            return std::min({t.x, t.y, t.z}) >= 0 && std::max({t.x, t.y, t.z}) < pointCount;
        };
        const auto triangle = [&](const Point2d& a, const Point2d& b, const Point2d& c) {
            const Point2d outline[] = {a, b, c, a};
            DrawLine(dc, map, outline, 4);
        };
        for (const Point3i& t : tris) {
            if (!valid(t))
                continue;
            if (drawTriangles3d && points3d != nullptr) {
                dc->SelectObject(&black);
                auto side = [this](int i) { return Point2d(points3d[i].x, points3d[i].z); };
                triangle(side(t.x), side(t.y), side(t.z));
            }
            // With both meshes switched on, the fit above checked the 3D points alone, so the flat
            // points need their own null check here.
            if (drawTriangles2d && points2d != nullptr) {
                dc->SelectObject(&red);
                triangle(points2d[t.x], points2d[t.y], points2d[t.z]);
            }
        }
    }

    if (drawCutLines) {
        // The cut lines need a fit of their own when no flat mesh set the map, which includes the
        // case where the 3D side view alone was drawn.
        if (!drawTriangles2d || !fitted) {
            Point2d lo(0.0, 0.0);
            Point2d hi(0.0, 0.0);
            GetBoundingBox(lo, hi);
            const Point2d span = hi - lo;
            if (span.x <= 0.0 || span.y <= 0.0) {
                dc->SelectObject(previous);
                return;
            }
            // The box's left side lands 10 from the area's left and its middle at half the height:
            // for a height of 500, 400 / 2 + 50 = 250.
            s = std::min((width - 20) / span.x, (height - 100) / span.y);
            map = ScreenMap{origin.x + 10 - modelunits::roundHalfUp(lo.x * s),
                            origin.y + (height - 100) / 2 + 50 + modelunits::roundHalfUp((lo.y + span.y / 2.0) * s),
                            s * zoom};
        }
        // Pieces cut out by windows are drawn in the panel's place.
        if (cutChildPanels.empty()) {
            DrawDevelopedPanel(dc, Point2i(map.x0, map.y0), map.k);
        } else {
            for (RadialPanel2d* child : cutChildPanels)
                child->DrawDevelopedPanel(dc, Point2i(map.x0, map.y0), map.k);
        }
    }
    dc->SelectObject(previous);
}
