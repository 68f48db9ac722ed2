// A picture marked into the developed panels for cutting and printing: its outline as
// lines over the sail, its label, and its grid for the panels to print the picture on.
#include "sail/details/CSailImage.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/curves/SailSurface.h"
#include "platform/GdiPlus.h"
#include "render/Texture2D.h"
#include "sail/CBasicSail.h"
#include "sail/details/PanelRasterImage3dData.h"
#include "sail/detail/PictureGrid.h"

#include <memory>
#include <vector>

namespace {

using picturegrid::IsMissing;

// The outline is marked on the main surface, along geodesics of plain power.
constexpr double kImagePanelsMainSurfaceKey = 0.0;
constexpr double kImagePanelsGeodesicPower = 1.0;
// The label stands 2 mm aft of and 2 mm above the bottom side's first point.
const Point3i kLabelOffset(200, 0, 200);
constexpr char kLabel[] = "IM";

std::vector<Point3i> Side(SailSurface& surface, const Point3i& from, const Point3i& to)
{
    if (IsMissing(from) || IsMissing(to))
        return {};
    int n = 0;
    const std::unique_ptr<Point3i[]> g(surface.ComputeGeodesic(from, to, n, kImagePanelsGeodesicPower));
    if (!g || n < 1)
        return {};
    return std::vector<Point3i>(g.get(), g.get() + n);
}

// The part of the texture the bitmap fills; none for a texture without texels.
double Extent(unsigned int bitmapSize, int textureSize)
{
    return textureSize > 0 ? static_cast<double>(bitmapSize) / textureSize : 0.0;
}

} // namespace

void CSailImage::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    if (pattern == nullptr || sail == nullptr)
        return;
    Calculate(m_absolute, sail);
    if (m_dirty)
        genAll(sail);
    if (m_dirty || m_frontGrid.empty())
        return;

    SailSurface& surface = sail->GetSurface(kImagePanelsMainSurfaceKey);
    const int top = m_rows - 1;
    const int right = m_columns - 1;
    Point3i bottomLeft = Node(m_frontGrid, 0, 0);
    Point3i topLeft = Node(m_frontGrid, top, 0);
    Point3i bottomRight = Node(m_frontGrid, 0, right);
    Point3i topRight = Node(m_frontGrid, top, right);
    for (Point3i* corner : {&bottomLeft, &topLeft, &bottomRight, &topRight})
        if (!IsMissing(*corner))
            surface.GetOffset(*corner);

    CSailZone& zone = pattern->GetRootZone();
    std::vector<Point3i> sides[4] = {Side(surface, topLeft, topRight), Side(surface, bottomLeft, bottomRight),
                                     Side(surface, topLeft, bottomLeft), Side(surface, topRight, bottomRight)};
    for (std::vector<Point3i>& side : sides)
        if (!side.empty())
            zone.DrawLineDetail(side.data(), static_cast<int>(side.size()), -1.0, 0);
    const std::vector<Point3i>& bottom = sides[1];
    if (!bottom.empty())
        zone.DrawDetailText(bottom.front() + kLabelOffset, kLabel);

    const Gdiplus::Bitmap* bitmap = GetImageData();
    const Texture2D* texture = m_texture.get();
    Point2d extent;
    if (bitmap != nullptr && texture != nullptr)
        extent = Point2d(Extent(bitmap->GetWidth(), texture->GetWidth()),
                         Extent(bitmap->GetHeight(), texture->GetHeight()));
    PanelRasterImage3dData raster(m_frontGrid.data(), m_columns, m_rows, extent, m_file);
    zone.DrawDetailRasterImage(raster);
}
