// Curves of the 2D views on a GDI+ surface.
#include "render/UiUtils.h"

#include "geometry/ModelRounding.h"

namespace {

// The views' model-to-screen mapping of an (x, z) pair, with y growing downward.
Gdiplus::Point ToScreen(const Point3i& p, Point2i origin, double scale, bool flip)
{
    const double sx = flip ? -scale : scale;
    return Gdiplus::Point(modelunits::roundHalfUp(origin.x + sx * p.x),
                          modelunits::roundHalfUp(origin.y - scale * p.z));
}

} // namespace

void UiUtils::DrawCurve(Gdiplus::Graphics& g, Point3i* pts, int n, Gdiplus::Color colour, Point2i origin,
                        double scale, double penWidth, bool flip)
{
    if (pts == nullptr || n < 2)
        return;
    Gdiplus::Pen pen(colour, static_cast<Gdiplus::REAL>(penWidth));
    Gdiplus::Point from = ToScreen(pts[0], origin, scale, flip);
    for (int i = 1; i < n; ++i) {
        const Gdiplus::Point to = ToScreen(pts[i], origin, scale, flip);
        g.DrawLine(&pen, from, to);
        from = to;
    }
}
