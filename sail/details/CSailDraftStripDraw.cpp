// The draft stripe in the OpenGL view, in exchange files, in the 2D design views with
// its two end handles, and marked "D/S" on the developed panels.
#include "sail/details/CSailDraftStrip.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/detail/LuffDrag.h"
#include "sail/detail/SideView.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <memory>

namespace {

// The OpenGL view shows the positive-angle surface of the sails that have one.
constexpr double kViewSurfaceKey = 0.7853981633974475;
constexpr double kMainSurfaceKey = 0.0;
constexpr int kDraftStripSideView = 2;
// Goes into each pick record and is compared with the sail's selection in Draw; the two must agree
// for a selected stripe to be highlighted.
constexpr int kStripeObject = 6;
constexpr int kCdcPickRadius = 5;
// Panel texts stand clear of the marks: the one nearer the edge 15 mm, the other 30 mm.
constexpr int kNearTextOffset = 1500;
constexpr int kFarTextOffset = 3000;
constexpr double kDraftStripMarkSize = 1000.0;
constexpr char kStripeLabel[] = "D/S";

using sideview::Opaque;
using sideview::ToScreen;

} // namespace

void CSailDraftStrip::DrawGL(CBasicSail* sail) const
{
    int n = 0;
    // The array comes from new[], so the array form of unique_ptr owns it and frees it on both
    // ways out.
    std::unique_ptr<Point3i[]> pts(Geodesic(sail, kViewSurfaceKey, n));
    if (!pts)
        return;
    const colourRef& c = GetGlobalSettings()->Get3DStripeColour();
    glColor4f(c.r, c.g, c.b, 1.0f);
    // One constant normal across the side view's x-z plane serves the whole line; it does not
    // follow the surface.
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i)
        glVertex3i(pts[i].x, pts[i].y, pts[i].z);
    glEnd();
}

void CSailDraftStrip::DrawMesh(MeshWriter& writer, CBasicSail* sail) const
{
    int n = 0;
    std::unique_ptr<Point3i[]> pts(Geodesic(sail, kMainSurfaceKey, n));
    if (pts)
        writer.WritePolyLine(pts.get(), n);
}

void CSailDraftStrip::Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
                           std::list<selectPoint*>& handles) const
{
    if (axis != kDraftStripSideView)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const Point2i s = ToScreen(GetLuffPoint(sail), origin, scale, scale);
    const Point2i r = ToScreen(GetLeechPoint(sail), origin, scale, scale);
    CPen pen(PS_SOLID, 1, settings->Get3DStripeColour().GetRGB());
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(s.x, s.y);
    dc->LineTo(r.x, r.y);
    // The old pen goes back before the local one is destroyed, as GDI cannot delete a pen that is
    // still selected.
    dc->SelectObject(old);
    // The final 0 or 1 tells UpdateUI which end was dragged, so it must stay matched to the point:
    // s is the luff end, r the leech end. The records are allocated here and outlive the call in
    // the caller's list.
    handles.push_back(new selectPoint(s, Point2d(0, 0), kCdcPickRadius, index, axis_type{0},
                                      object_type{kStripeObject}, 0));
    handles.push_back(new selectPoint(r, Point2d(0, 0), kCdcPickRadius, index, axis_type{1},
                                      object_type{kStripeObject}, 1));
    const COLORREF handleColour = settings->GetDataCPColour().GetRGB();
    UiUtils::DrawMarker(dc, s.x, s.y, handleColour, -1);
    UiUtils::DrawMarker(dc, r.x, r.y, handleColour, -1);
}

void CSailDraftStrip::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                           int index, std::list<selectPoint*>* handles, bool mirror) const
{
    if (axis != kDraftStripSideView)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    // Mirroring changes the sign of the horizontal scale only: a scale of 0.01 becomes -0.01 for
    // x, while heights still use 0.01.
    const double sx = mirror ? -scale : scale;
    const Point2i s = ToScreen(GetLuffPoint(sail), origin, sx, scale);
    const Point2i r = ToScreen(GetLeechPoint(sail), origin, sx, scale);
    Gdiplus::Pen pen(Opaque(sail->GetDraftStripeCol()), 1.0f);
    g.DrawLine(&pen, s.x, s.y, r.x, r.y);
    const SelectPointInfo sel = sail->GetSelInfo();
    // The index alone is not enough, since a selected object of another kind can have the same
    // one.
    const bool selected = sel.kind == kStripeObject && sel.index == index;
    Gdiplus::Color handleColour =
        Opaque(selected ? settings->GetSelectPointColour() : settings->GetDataCPColour());
    if (handles == nullptr)
        return;
    // One radius serves both the pick records and the markers, so the spot that reacts is the size
    // of the one drawn. The CDC form uses a fixed pick radius instead.
    const int radius = settings->GetSelectPointDisplayRadius();
    handles->push_back(
        new selectPoint(s, Point2d(0, 0), radius, index, axis_type{0}, object_type{kStripeObject}, 0));
    handles->push_back(
        new selectPoint(r, Point2d(0, 0), radius, index, axis_type{1}, object_type{kStripeObject}, 1));
    UiUtils::DrawMarker(g, s.x, s.y, handleColour, radius);
    UiUtils::DrawMarker(g, r.x, r.y, handleColour, radius);
}

void CSailDraftStrip::UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror,
                               double rotation)
{
    double fraction = 0.0;
    // When no height can be found for the handle, both ends keep their positions.
    if (!luffdrag::HeightFraction(sail, handle->screenPoint.y, origin, scale, mirror, rotation, fraction))
        return;
    // Unclamped on purpose: an end dragged past the head or the tack is kept there.
    const double percent = fraction * 100.0;
    // A fraction of 1.05 is stored as 105 percent. A handle with another sub-index changes neither
    // end.
    if (handle->subIndex == 0)
        m_luffPos = percent;
    else if (handle->subIndex == 1)
        m_leechPos = percent;
}

void CSailDraftStrip::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail) const
{
    int n = 0;
    std::unique_ptr<Point3i[]> pts(Geodesic(sail, kMainSurfaceKey, n));
    // The count is tested as well as the pointer because pts[n - 1] and pts[0] are read below; a
    // line of one point puts both marks on that point.
    if (!pts || n < 1)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    CSailZone& zone = pattern->GetRootZone();
    // The length of -1 stands for a line without a length of its own, as with the battens'
    // whole-line marks.
    if (settings->GetDrawFullDraftStripe())
        zone.DrawLineDetail(pts.get(), n, -1.0, 0);
    const bool flipped = settings->GetFlipped();
    // The geodesic is asked for from luff to leech, so its last point is the leech end and its
    // first the luff end.
    const Point3i last = pts[n - 1];
    zone.DrawLeechMark(last, kDraftStripMarkSize, nullptr);
    // The leech text moves towards lower x and the luff text towards higher x, with the two
    // offsets swapped between them. Unflipped, the leech text stands 3000 units off and the luff
    // text 1500; flipped, it is 1500 and 3000.
    zone.DrawDetailText(Point3i(last.x - (flipped ? kNearTextOffset : kFarTextOffset), last.y, last.z), kStripeLabel);
    const Point3i first = pts[0];
    zone.DrawLuffMark(first, kDraftStripMarkSize, nullptr);
    zone.DrawDetailText(Point3i(first.x + (flipped ? kFarTextOffset : kNearTextOffset), first.y, first.z),
                        kStripeLabel);
}
