// The window marked with an L and its character on the developed panels, as an L in
// the OpenGL view, the 3D scene and exchange files, and in the 2D side view with its
// handle and its drag.
#include "sail/details/CSailWindow.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/LineList3D.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/detail/DetailPlus.h"
#include "sail/detail/SideView.h"
#include "sail/detail/LuffDrag.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

namespace {

constexpr int kWindowSideView = 2;
constexpr int kWindowObject = 5;
constexpr int kWindowHandleAxis = 1;
constexpr int kWindowCdcPickRadius = 5;
constexpr int kWindowCdcPlusHalf = 5;
constexpr double kWindowMarkSize = 1000.0;
// The label stands 5 mm forward of and below the mark.
constexpr int kWindowTextOffset = 500;
// The L's arms, aft and up, are 50 mm long.
constexpr int kArm = 5000;

using sideview::Opaque;
using sideview::ToScreen;

} // namespace

void CSailWindow::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    const Point3i w = GetPoint3d(sail);
    CSailZone& zone = pattern->GetRootZone();
    zone.DrawDetailL(w, kWindowMarkSize);
    zone.DrawDetailText(Point3i(w.x - kWindowTextOffset, w.y, w.z - kWindowTextOffset), m_character.GetString());
}

void CSailWindow::GetLineSegments3D(CBasicSail* sail, LineList3D& lines)
{
    const Point3i w = GetPoint3d(sail);
    lines.Begin(LineList3D::Lines, 0);
    lines.Vertex3(w);
    lines.Vertex3(Point3i(w.x + kArm, w.y, w.z));
    lines.Vertex3(w);
    lines.Vertex3(Point3i(w.x, w.y, w.z + kArm));
}

void CSailWindow::DrawGL(CBasicSail* sail)
{
    Refresh(sail);
    const Point3i a = OnCrossCut(sail);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3i(a.x, a.y, a.z);
    glVertex3i(a.x + kArm, a.y, a.z);
    glVertex3i(a.x, a.y, a.z);
    glVertex3i(a.x, a.y, a.z + kArm);
    glEnd();
}

void CSailWindow::DrawMesh(MeshWriter& writer, CBasicSail* sail)
{
    const Point3i w = GetPoint3d(sail);
    writer.WriteLine(Point3d(w), Point3d(w.x + kArm, w.y, w.z));
    writer.WriteLine(Point3d(w), Point3d(w.x, w.y, w.z + kArm));
}

void CSailWindow::Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
                       std::list<selectPoint*>& handles)
{
    if (axis != kWindowSideView)
        return;
    Refresh(sail);
    const Point2i p = ToScreen(OnCrossCut(sail), origin, scale, scale);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* old = dc->SelectObject(&pen);
    detailplus::Draw(dc, p, kWindowCdcPlusHalf);
    handles.push_back(new selectPoint(p, Point2d(0, 0), kWindowCdcPickRadius, index, axis_type{kWindowHandleAxis},
                                      object_type{kWindowObject}, 0));
    UiUtils::DrawMarker(dc, p.x, p.y, GetGlobalSettings()->GetDataCPColour().GetRGB(), -1);
    dc->SelectObject(old);
}

void CSailWindow::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                       int index, std::list<selectPoint*>* handles, bool mirror)
{
    if (axis != kWindowSideView)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const SelectPointInfo sel = sail->GetSelInfo();
    const bool selected = sel.kind == kWindowObject && sel.index == index;
    Gdiplus::Color colour = Opaque(selected ? settings->GetSelectPointColour() : settings->GetDataCPColour());
    const int r = settings->GetSelectPointDisplayRadius();
    const double sx = mirror ? -scale : scale;
    const Point2i p = ToScreen(GetPoint3d(sail), origin, sx, scale);
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 255), 1.0f);
    detailplus::Draw(g, pen, p, r);
    if (handles == nullptr)
        return;
    handles->push_back(
        new selectPoint(p, Point2d(0, 0), r, index, axis_type{kWindowHandleAxis}, object_type{kWindowObject}, 0));
    UiUtils::DrawMarker(g, p.x, p.y, colour, r);
}

void CSailWindow::UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror,
                           double angle)
{
    // The offset is measured from the luff at the height before the drag.
    const Point3i q = sail->GetLuffAt(m_luffPosRel / 100.0, 0);
    const double sx = mirror ? -scale : scale;
    const Point2i h = handle->screenPoint;
    // The window's handle rounds the model point; the tell-tales' truncate it.
    Point3i m(modelunits::roundHalfUp((h.x - origin.x) / sx), 0, modelunits::roundHalfUp((origin.y - h.y) / scale));
    // Head and tack on one screen height give no scale for the height: it stays.
    double fraction = 0.0;
    if (luffdrag::HeightFraction(sail, h.y, origin, scale, mirror, angle, fraction))
        m_luffPosRel = fraction * 100.0;
    sail->GetSurface(0).GetOffset(m);
    m_luffOffsetAbs = modelunits::roundHalfUp((m - q).norm());
    m_oldLayout = true;
    init_from_old(sail);
}
