// A picture in the exchange files and the 2D design views: its centre marks, bitmap,
// turned outline and handles, and the drags of its move and size handles.
#include "sail/details/CSailImage.h"

#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/detail/SideView.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>

namespace {

// The one axis value for which the picture is drawn in 2D; for others the drawing returns before
// it paints or adds a handle.
constexpr int kImageDrawSideView = 2;
constexpr int kMoveHandleObject = 5;
constexpr int kGdiHandleObject = 8;
constexpr int kImagePickRadius = 5;
constexpr int kCrossArm = 5;        // pixels
// 5000 for 50 mm makes one model unit 0.01 mm.
constexpr int kMeshMarkLength = 5000; // 50 mm
// A COLORREF: red in its low byte, so this is blue.
constexpr COLORREF kCdcCrossColour = 0xFF0000;
// Alpha is the top byte and blue the lowest, so this is the same blue as the CDC cross, fully
// opaque.
constexpr Gdiplus::ARGB kOutlineColour = 0xFF0000FF;

using sideview::ToScreen;

// (x, z) turned about the y axis by angle.
Point3d TurnedAboutY(double x, double z, double angle)
{
    // A positive angle carries +x towards -z: (1000, 0) turned by 90 degrees gives (0, -1000).
    // UpdateUI undoes this same turn for the size handle, so the two must change together.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Point3d(x * c + z * s, 0.0, -x * s + z * c);
}

} // namespace

void CSailImage::DrawMesh(MeshWriter& writer, CBasicSail* sail)
{
    Point3i centre;
    if (!DerivedCentre(sail, centre))
        return;
    const Point3d c(centre);
    // The mark is an L rather than a cross: both arms start at the centre, one towards +x and one
    // towards +z.
    writer.WriteLine(c, c + Point3d(kMeshMarkLength, 0, 0));
    writer.WriteLine(c, c + Point3d(0, 0, kMeshMarkLength));
}

void CSailImage::Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
                      std::list<selectPoint*>& handles)
{
    Point3i centre;
    if (!DerivedCentre(sail, centre) || axis != kImageDrawSideView)
        return;
    const Point2i p = ToScreen(centre.x, centre.z, origin, scale, scale);
    CPen pen(PS_SOLID, 1, kCdcCrossColour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(p.x, p.y - kCrossArm);
    dc->LineTo(p.x, p.y + kCrossArm);
    dc->MoveTo(p.x - kCrossArm, p.y);
    dc->LineTo(p.x + kCrossArm, p.y);
    // The old pen goes back before pen is destroyed, because GDI must not delete an object still
    // selected into a device context.
    dc->SelectObject(old);
    // The last argument, 0, is the sub-index that UpdateUI reads as a move. This overload offers
    // no size handle.
    handles.push_back(
        new selectPoint(p, Point2d(0, 0), kImagePickRadius, index, axis_type{1}, object_type{kMoveHandleObject}, 0));
    UiUtils::DrawMarker(dc, p.x, p.y, GetGlobalSettings()->GetDataCPColour().GetRGB(), -1);
}

void CSailImage::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                      int index, std::list<selectPoint*>* handles, bool outline, bool image, bool mirror)
{
    DoDraw(g, axis, origin, scale, sail, index, handles, outline, image, kGdiHandleObject, mirror);
}

void CSailImage::DoDraw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                        int index, std::list<selectPoint*>* handles, bool outline, bool image, int objectKind,
                        bool mirror)
{
    Point3i centre;
    if (!DerivedCentre(sail, centre) || axis != kImageDrawSideView)
        return;
    // Only the horizontal scale changes sign, so mirroring swaps left and right about the origin
    // and leaves heights alone.
    const double sx = mirror ? -scale : scale;
    // Both are half extents measured from the centre, hence the doubling in the bitmap's size.
    const double w = m_widthAbs;
    const double h = m_heightAbs;
    // With centre.x 1000, w 400 and scale 0.1, the bitmap starts 60 pixels right of the origin and
    // is 80 wide. Mirrored, it starts 60 pixels left with width -80 and so ends 140 left.
    if (image) {
        // A mirrored view gives a negative width: the bitmap is drawn mirrored.
        g.DrawImage(GetImageData(), origin.x + static_cast<int>((centre.x - w) * sx),
                    origin.y - static_cast<int>((h + centre.z) * scale), static_cast<int>(w * sx * 2),
                    static_cast<int>(h * scale * 2));
    }
    if (!outline)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const int radius = settings->GetSelectPointDisplayRadius();
    Gdiplus::Color handleColour = sideview::Opaque(settings->GetDataCPColour());
    Gdiplus::Pen pen(Gdiplus::Color(kOutlineColour), 1.0f);
    const Point2i c = ToScreen(centre.x, centre.z, origin, sx, scale);
    // A caller that passes no list gets the bare outline, without cross or markers.
    if (handles != nullptr) {
        g.DrawLine(&pen, c.x, c.y - kCrossArm, c.x, c.y + kCrossArm);
        g.DrawLine(&pen, c.x - kCrossArm, c.y, c.x + kCrossArm, c.y);
        UiUtils::DrawMarker(g, c.x, c.y, handleColour, radius);
        handles->push_back(new selectPoint(c, Point2d(0, 0), radius, index, axis_type{1}, object_type{objectKind}, 0));
    }
    // The turn is made about the picture's centre in model space, before scaling, so a mirrored
    // view mirrors the turn as well.
    const auto corner = [&](double x, double z) {
        const Point3d t = TurnedAboutY(x, z, m_angle);
        return ToScreen(centre.x + t.x, centre.z + t.z, origin, sx, scale);
    };
    // The corners run round the rectangle, so joining each to the next closes the outline. Index 1
    // has to stay the (+w, +h) corner: it carries the size handle, from which UpdateUI reads both
    // half extents.
    const Point2i corners[4] = {corner(-w, h), corner(w, h), corner(w, -h), corner(-w, -h)};
    for (int i = 0; i < 4; ++i)
        g.DrawLine(&pen, corners[i].x, corners[i].y, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
    if (handles != nullptr) {
        const Point2i size = corners[1];
        handles->push_back(
            new selectPoint(size, Point2d(0, 0), radius, index, axis_type{1}, object_type{objectKind}, 1));
        UiUtils::DrawMarker(g, size.x, size.y, handleColour, radius);
    }
}

// Converts the dragged handle's screen position back to model coordinates and stores it as
// absolute values: sub-index 0 changes the luff offset and position, 1 the half width and half
// height.
void CSailImage::UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror,
                          double rotation)
{
    m_sail = sail;
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i head = sail->GetHead(false, MAST_MAX_BEND);
    const int yt = origin.y - modelunits::roundHalfUp(tack.z * scale);
    const int yh = origin.y - modelunits::roundHalfUp(head.z * scale);
    // Height of the handle as a percentage from tack to head, in screen rows: with yt 500, yh 100
    // and the handle at 400, q is 25, which puts m_luffPosAbs at a quarter of the luff length.
    const double q = static_cast<double>(handle->screenPoint.y - yt) / (yh - yt) * 100.0;
    const double dx = (handle->screenPoint.x - origin.x) / scale;
    const double dz = (origin.y - handle->screenPoint.y) / scale;
    // The view rotation is undone first and the mirroring after it. With rotation 0, scale 0.1 and
    // a mirrored view, a handle 100 pixels left of the origin gives dx -1000 and so x 1000.
    double x = std::cos(-rotation) * dx - std::sin(-rotation) * dz;
    if (mirror)
        x = -x;
    const double z = std::sin(-rotation) * dx + std::cos(-rotation) * dz;
    Point3i P(modelunits::roundHalfUp(x), 0, modelunits::roundHalfUp(z));
    if (handle->subIndex == 0) {
        sail->GetSurface(0.0).GetOffset(P);
        const Point3i L = sail->GetLuffAt(m_luffPosRel / 100.0, 0);
        m_luffOffsetAbs = modelunits::roundHalfUp((Point3d(P) - Point3d(L)).norm());
        m_luffPosAbs = static_cast<int>(sail->GetLuffLength() * q / 100.0);
    } else if (handle->subIndex == 1) {
        Point3i centre;
        DerivedCentre(sail, centre);
        const double ddx = P.x - centre.x;
        const double ddz = P.z - centre.z;
        // The reverse of TurnedAboutY. At 90 degrees a corner (400, 300) is drawn at (300, -400)
        // from the centre, and these two lines bring it back to 400 and 300.
        m_widthAbs = static_cast<int>(std::cos(-m_angle) * ddx + std::sin(-m_angle) * ddz);
        m_heightAbs = static_cast<int>(-std::sin(-m_angle) * ddx + std::cos(-m_angle) * ddz);
    }
    // Has to follow the assignments above, since it works from the absolute values.
    CalculateFromAbsolute(sail);
    // Makes the next DrawGL or GetSailImageMarkers call genAll before it uses the grids.
    m_dirty = true;
}
