// The slide group drawn: crosses in the developed panels, plates in OpenGL, in
// exchange files and in the scene's model, ticks with handles and spacing labels in
// the 2D design views, and the drag of one slide's handle.
#include "sail/details/CSailSlide.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/Model3D.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/detail/SideView.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// Turns the group's slides into crosses, plates, ticks, handles and labels, and takes a dragged
// handle back into a position. The output methods start from SlidePoints, which lays the slides
// out first if the positions are not yet valid, then move each point inward with Shifted and build
// a shape around it. Handles carry the slide's index, and UpdateUI uses that index to find the
// position to change. A drag writes to the same positions, so the next drawing shows it.
constexpr int kSlideSideView = 2;
// Tags the handles made here and is compared with the sail's selection to find the selected slide,
// so both uses must keep the same value.
constexpr int kSlideObject = 7;
// A slide shows 25 mm inside the sail from its point on the edge.
constexpr int kInwardShift = 2500;
constexpr double kSlideCrossSize = 1000.0;
// Used by the CDC drawing only; the GDI+ drawing takes its radius from the settings.
constexpr int kSlideCdcPickRadius = 5;
constexpr int kTickHalf = 5;
// The plates: 100 mm forward and 20 mm high on the luff and gaff, a 20 mm wide tab
// below the foot; the scene's tabs reach 100 mm.
constexpr double kPlateLength = 10000.0;
constexpr double kPlateHalf = 1000.0;
// At 100 units to the millimetre, as the sizes above imply, this is 5 mm, against 100 mm for the
// scene's tabs.
constexpr double kFootTabDepth = 500.0;
constexpr double kSceneTabDepth = 10000.0;
constexpr int kFootLabelShift = 10;

// Each operation shows the gaff group's slides shifted its own way.
enum class Shift { Panels, Plates, Canvas };

using Quad = std::array<Point3d, 4>;

// Luff slides move in x and foot slides in z for every kind. A Gaff slide moves down by 2500 on
// the canvas, and in the panels unless the sail is a gaff sail; in the other cases it moves by
// 2500 in x like a luff slide.
Point3i Shifted(Point3i p, CSailSlide::slide_location_type location, bool gaffSail, Shift kind)
{
    switch (location) {
    case CSailSlide::Luff:
        p.x += kInwardShift;
        break;
    case CSailSlide::Foot:
        p.z += kInwardShift;
        break;
    case CSailSlide::Gaff:
        if (kind == Shift::Canvas || (kind == Shift::Panels && !gaffSail))
            p.z -= kInwardShift;
        else
            p.x += kInwardShift;
        break;
    }
    return p;
}

// A plate reaching forward from the point, as a luff slide stands.
Quad ForwardPlate(const Point3i& p)
{
    // The corners go round the rectangle in order, as a quad needs. Since p is already shifted by
    // 2500, a luff plate runs from 2500 inside the edge point to 7500 in front of it.
    return {Point3d(p.x, p.y, p.z + kPlateHalf), Point3d(p.x, p.y, p.z - kPlateHalf),
            Point3d(p.x - kPlateLength, p.y, p.z - kPlateHalf), Point3d(p.x - kPlateLength, p.y, p.z + kPlateHalf)};
}

// A tab hanging depth below the point (above it for a negative depth).
Quad Tab(const Point3i& p, double depth)
{
    // The point is the middle of one short side. A depth of 500 spans z down to z - 500, and a
    // depth of -10000 spans z up to z + 10000.
    return {Point3d(p.x + kPlateHalf, p.y, p.z), Point3d(p.x + kPlateHalf, p.y, p.z - depth),
            Point3d(p.x - kPlateHalf, p.y, p.z - depth), Point3d(p.x - kPlateHalf, p.y, p.z)};
}

// The plates of the OpenGL view and the exporters; none for an unknown location.
bool PlateOf(const Point3i& p, CSailSlide::slide_location_type location, Quad& q)
{
    if (location == CSailSlide::Luff || location == CSailSlide::Gaff)
        q = ForwardPlate(p);
    else if (location == CSailSlide::Foot)
        q = Tab(p, kFootTabDepth);
    else
        return false;
    return true;
}

Gdiplus::Color OpaqueBlue() { return Gdiplus::Color(255, 0, 0, 255); }

// Straight distance in 3D, so spacings between slides on a curved edge are chords and not lengths
// along the curve.
double SlideDistance(const Point3i& a, const Point3i& b) { return (Point3d(b) - Point3d(a)).norm(); }

} // namespace

std::vector<Point3i> CSailSlide::SlidePoints(CBasicSail* sail)
{
    if (m_number <= 0)
        return {};
    // Must come before GetPoints3d, which reads the stored positions and does not create them.
    if (!m_loadedNew)
        CreateSlides(sail);
    int n = 0;
    // GetPoints3d hands over a new[] array. It is copied into a vector so callers need not free
    // anything, and null becomes an empty vector.
    std::unique_ptr<Point3i[]> pts(GetPoints3d(n, sail));
    return pts ? std::vector<Point3i>(pts.get(), pts.get() + n) : std::vector<Point3i>();
}

void CSailSlide::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    const bool gaffSail = sail->GetSailType() == CBasicSail::Gaff;
    for (const Point3i& p : SlidePoints(sail))
        pattern->GetRootZone().DrawDetailCross(Shifted(p, m_location, gaffSail, Shift::Panels), kSlideCrossSize);
}

void CSailSlide::DrawGL(CBasicSail* sail)
{
    const std::vector<Point3i> points = SlidePoints(sail);
    if (points.empty())
        return;
    const bool gaffSail = sail->GetSailType() == CBasicSail::Gaff;
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    for (const Point3i& p : points) {
        Quad q;
        // A skipped slide emits no vertices at all, so the vertex count stays a multiple of four,
        // as GL_QUADS needs.
        if (!PlateOf(Shifted(p, m_location, gaffSail, Shift::Plates), m_location, q))
            continue;
        for (const Point3d& c : q)
            glVertex3d(c.x, c.y, c.z);
    }
    glEnd();
}

void CSailSlide::DrawMesh(MeshWriter& writer, CBasicSail* sail)
{
    const bool gaffSail = sail->GetSailType() == CBasicSail::Gaff;
    for (const Point3i& p : SlidePoints(sail)) {
        Quad q;
        if (PlateOf(Shifted(p, m_location, gaffSail, Shift::Plates), m_location, q))
            writer.WriteFace(q[0], q[1], q[2], q[3]);
    }
}

void CSailSlide::GetGeom3D(CBasicSail* sail, Model3D& model)
{
    const bool gaffSail = sail->GetSailType() == CBasicSail::Gaff;
    for (const Point3i& point : SlidePoints(sail)) {
        // The scene uses the Panels shift, so on sails without a gaff a head slide first drops
        // 2500. Its tab then rises 10000 from there and ends 7500 above the edge point.
        const Point3i p = Shifted(point, m_location, gaffSail, Shift::Panels);
        Quad q;
        if (m_location == Luff || (m_location == Gaff && gaffSail))
            q = ForwardPlate(p);
        else if (m_location == Foot)
            q = Tab(p, kSceneTabDepth);
        else if (m_location == Gaff)
            q = Tab(p, -kSceneTabDepth);
        else
            continue;
        model.PushQuad(q[0], q[1], q[2], q[3], false);
    }
}

void CSailSlide::Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                      std::list<selectPoint*>& handles)
{
    if (axis != kSlideSideView)
        return;
    const std::vector<Point3i> points = SlidePoints(sail);
    if (points.empty())
        return;
    const bool gaffSail = sail->GetSailType() == CBasicSail::Gaff;
    const COLORREF markerColour = GetGlobalSettings()->GetDataCPColour().GetRGB();
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    // The previous pen is kept because it has to be selected again before the local pen is
    // destroyed; GDI does not delete a pen that is still selected.
    CPen* old = dc->SelectObject(&pen);
    const axis_type handleAxis{m_location == Foot ? 0 : 1};
    for (size_t i = 0; i < points.size(); ++i) {
        // This view uses the Plates shift, so Gaff slides move sideways here and not down as on
        // the GDI+ canvas. Both scales are positive, so there is no mirroring.
        const Point2i s = sideview::ToScreen(Shifted(points[i], m_location, gaffSail, Shift::Plates), origin, scale,
                                             scale);
        dc->MoveTo(s.x, s.y - kTickHalf);
        dc->LineTo(s.x, s.y + kTickHalf);
        // The handle sits at the shifted point and is left to the caller's list. Its index is what
        // UpdateUI later reads to find the slide.
        handles.push_back(new selectPoint(s, Point2d(0, 0), kSlideCdcPickRadius, static_cast<int>(i), handleAxis,
                                          object_type{kSlideObject}, 0));
        UiUtils::DrawMarker(dc, s.x, s.y, markerColour, -1);
    }
    dc->SelectObject(old);
}

void CSailSlide::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                      std::list<selectPoint*>* handles, bool mirror, ShowSpacingsOption spacings)
{
    if (axis != kSlideSideView)
        return;
    const std::vector<Point3i> points = SlidePoints(sail);
    if (points.empty())
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const CBasicSail::SailType_t type = sail->GetSailType();
    const bool gaffSail = type == CBasicSail::Gaff;
    // Mirroring is a negative horizontal scale; the vertical scale is unchanged.
    const double sx = mirror ? -scale : scale;
    const int r = settings->GetSelectPointDisplayRadius();
    const SelectPointInfo sel = sail->GetSelInfo();
    Gdiplus::Pen pen(OpaqueBlue(), 1.0f);
    for (size_t i = 0; i < points.size(); ++i) {
        const Point2i e = sideview::ToScreen(points[i], origin, sx, scale);
        const Point2i s = sideview::ToScreen(Shifted(points[i], m_location, gaffSail, Shift::Canvas), origin, sx, scale);
        // Screen y grows downwards, so the tick goes from r above the edge point to r below the
        // shifted point.
        g.DrawLine(&pen, e.x, e.y - r, s.x, s.y + r);
        // The index alone is not enough, because the luff, foot and gaff groups each count from 0.
        // The location stored with the handle tells them apart.
        const bool selected =
            sel.kind == kSlideObject && sel.index == static_cast<int>(i) && sel.subIndex == static_cast<int>(m_location);
        Gdiplus::Color colour =
            sideview::Opaque(selected ? settings->GetSelectPointColour() : settings->GetDataCPColour());
        // With no list, the ticks are still drawn but there are neither handles nor markers.
        if (handles != nullptr) {
            handles->push_back(new selectPoint(e, Point2d(0, 0), r, static_cast<int>(i), axis_type{0},
                                               object_type{kSlideObject}, static_cast<int>(m_location)));
            UiUtils::DrawMarker(g, e.x, e.y, colour, r);
        }
    }
    if (spacings == SHOW_SPACINGS_NONE)
        return;

    // The labels run from the edge's start over the slides to its end.
    Point3i start, end;
    // These ends must match the edges chosen in GetSailEdgePoints3d, or the first and last
    // spacings would be measured from the wrong corner.
    switch (m_location) {
    case Luff:
        start = sail->GetOrigin(MAST_MAX_BEND);
        end = gaffSail ? sail->GetThroat() : sail->GetHead(true, MAST_MAX_BEND);
        break;
    case Foot:
        start = type == CBasicSail::GaffTopsail ? sail->GetClew() : sail->GetOrigin(MAST_MAX_BEND);
        end = type == CBasicSail::GaffTopsail ? sail->GetHeadAft() : sail->GetClew();
        break;
    case Gaff:
        start = gaffSail ? sail->GetThroat() : sail->GetHead(true, MAST_MAX_BEND);
        end = gaffSail ? sail->GetHead(true, MAST_MAX_BEND) : sail->GetHeadAftSurface();
        break;
    default:
        return;
    }
    // Slide i is at run[i + 1], with the edge's two ends at index 0 and at the back. The loops
    // below depend on this offset.
    std::vector<Point3i> run;
    run.reserve(points.size() + 2);
    run.push_back(start);
    run.insert(run.end(), points.begin(), points.end());
    run.push_back(end);

    Gdiplus::Font font(L"Arial", 10.0f);
    Gdiplus::SolidBrush text(Gdiplus::Color(255, 0, 0, 0));
    Gdiplus::SolidBrush clear(Gdiplus::Color(0, 0, 0, 0));
    Gdiplus::SolidBrush reefText(Gdiplus::Color(255, 255, 0, 0));
    const Point2i labelShift = m_location == Foot ? Point2i(-kFootLabelShift, kFootLabelShift) : Point2i(0, 0);
    auto label = [&](const Point3i& at, double length, Gdiplus::SolidBrush& brush, Point2i shift) {
        CString t;
        t.Format("%.2f", settings->ToUiUnits(length));
        const Point2i s = sideview::ToScreen(at, origin, sx, scale);
        UiUtils::DrawTextA(s.x + shift.x, s.y + shift.y, t, brush, clear, font, g, 0);
    };
    if (spacings == SHOW_SPACINGS_RELATIVE) {
        // One label per gap including both end gaps, each halfway along it: 5 slides give 6
        // labels.
        for (size_t k = 1; k < run.size(); ++k) {
            const Point3i mid((run[k - 1].x + run[k].x) / 2, (run[k - 1].y + run[k].y) / 2,
                              (run[k - 1].z + run[k].z) / 2);
            label(mid, SlideDistance(run[k - 1], run[k]), text, labelShift);
        }
    } else {
        double along = 0.0;
        // Stops before the edge's end, so only slides are labelled. Gaps of 1000, 2000 and 2000
        // give running lengths of 1000, 3000 and 5000.
        for (size_t k = 1; k + 1 < run.size(); ++k) {
            along += SlideDistance(run[k - 1], run[k]);
            label(run[k], along, text, labelShift);
        }
    }
    if (m_location != Luff)
        return;
    // The distance from each reef's luff point up to the next slide above it.
    for (CSailReefPoint* reef : sail->GetReefingPoints()) {
        const Point3i f = reef->GetLuffPoint(sail, 0);
        // The upper end run[k] is always a slide, never the edge's end, so a reef above the top
        // slide gets no label. The comparison is strict, so a reef level with a slide gets none
        // either.
        for (size_t k = 1; k <= points.size(); ++k) {
            if (run[k - 1].z < f.z && f.z < run[k].z) {
                label(f, SlideDistance(f, run[k]), reefText, Point2i(5, -10));
                break;
            }
        }
    }
}

void CSailSlide::UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror,
                          double angle)
{
    const int index = handle->index;
    // The slide may have been removed since the handle was made, so the index is checked before
    // use.
    if (index < 0 || index >= static_cast<int>(m_positions.size()))
        return;
    auto screen = [&](const Point3i& p) {
        return UiUtils::AppToScreen(Point2d(p.x, p.z), origin, scale, mirror, angle);
    };
    // A handle's run between two screen heights or widths; a run of no length has no
    // position along it, so the slide stays where it was.
    auto along = [](int at, int from, int to, double& position) {
        if (to == from)
            return false;
        // With the bottom at screen y 500 and the top at 100, a handle at 400 gives -100 / -400 =
        // 0.25. The sign cancels, so it works in either direction. The result is not clamped, and
        // a handle dragged past an end gives a value below 0 or above 1.
        position = static_cast<double>(at - from) / (to - from);
        return true;
    };
    const CBasicSail::SailType_t type = sail->GetSailType();
    double position = m_positions[static_cast<size_t>(index)];
    switch (m_location) {
    case Luff: {
        // The luff ends at the throat on a gaff sail, as it does in GetSailEdgePoints3d.
        const Point3i top = type == CBasicSail::Gaff ? sail->GetThroat() : sail->GetHead(true, MAST_MAX_BEND);
        if (!along(handle->screenPoint.y, screen(sail->GetOrigin(MAST_MAX_BEND)).y, screen(top).y, position))
            return;
        break;
    }
    case Foot:
        // A gaff topsail's Foot group runs from clew to aft head, so it is followed by screen
        // height and not by width.
        if (type == CBasicSail::GaffTopsail) {
            if (!along(handle->screenPoint.y, screen(sail->GetClew()).y, screen(sail->GetHeadAft()).y, position))
                return;
        } else if (!along(handle->screenPoint.x, screen(sail->GetOrigin(MAST_MAX_BEND)).x, screen(sail->GetClew()).x,
                          position)) {
            return;
        }
        break;
    case Gaff: {
        const double sx = mirror ? -scale : scale;
        // Turns screen pixels back into model x and z. With the origin at (400, 600), a scale of
        // 0.5 and no mirroring, a handle at (500, 300) gives x = 200 and z = 600.
        const Point3i p(static_cast<int>(std::trunc((handle->screenPoint.x - origin.x) / sx)), 0,
                        static_cast<int>(std::trunc((origin.y - handle->screenPoint.y) / scale)));
        const Point3i a = type == CBasicSail::Gaff ? sail->GetThroat() : sail->GetHead(true, MAST_MAX_BEND);
        const Point3i b = type == CBasicSail::Gaff ? sail->GetHead(true, MAST_MAX_BEND) : sail->GetHeadAft();
        double t = 0.0;
        GeomUtil::FindClosestPointOnLine(a, b, p, t);
        // std::clamp would pass a NaN through unchanged, so it is caught first and becomes the
        // start of the edge. Unlike the luff and foot, the result here stays between 0 and 1.
        position = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
        break;
    }
    default:
        return;
    }
    // Only the position changes. The first and last offsets keep their values until
    // SetOffsetsFromPositions is called.
    m_positions[static_cast<size_t>(index)] = position;
}
