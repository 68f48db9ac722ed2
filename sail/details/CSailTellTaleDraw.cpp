// The tell-tale row marked "T/T" on the developed panels, as streamers in the OpenGL
// view and the 3D scene, in exchange files, and in the 2D side view with its handles
// and their drags.
#include "sail/details/CSailTellTale.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/detail/DetailPlus.h"
#include "sail/detail/LegacyPanels.h"
#include "sail/detail/SideView.h"
#include "sail/detail/LuffDrag.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

// Draws a row of tell-tales on panels, in OpenGL, in exported lines and in the side view, and
// takes handle drags back into the row. The older cross-cut panels read the stored values directly
// and the radial ones draw nothing; the other outputs call Refresh first, so that the absolute and
// relative values agree, and then take their places from Attachments or build_points. The side
// view numbers its handles 0 to 2, and UpdateUI switches on the same numbers to change the height,
// the distance or the spacing. A drag ends by deriving the relative values again, so that the next
// refresh does not bring the old ones back.
constexpr int kTellTaleSideView = 2;
// Stored in each handle and compared with the sail's selection kind, so both uses must keep the
// same value.
constexpr int kTellTaleObject = 4;
constexpr int kHandleAxis = 1;
constexpr int kTellTaleCdcPickRadius = 5;
constexpr int kCdcPlusHalf = 5;
constexpr double kMarkSize = 1000.0;
// The label stands 5 mm forward of and below the cross.
constexpr int kTextOffset = 500;
constexpr char kTellTaleLabel[] = "T/T";
// A streamer without a length of its own is drawn 50 mm long and 10 mm wide.
constexpr int kDefaultStreamer = 5000;
constexpr double kStreamerHalfWidth = 500.0;
// Exporter lines always reach 50 mm aft, 5 mm to each side of the cut.
constexpr int kMeshReach = 5000;
constexpr int kMeshSide = 500;
// The older layout's label stands a quarter inch left of and below its mark.
constexpr double kLegacyOffset = 0.25;

using sideview::Opaque;
using sideview::ToScreen;

struct Streamer {
    Point3i a;
    Point3i green;
    Point3i red;
};

// The streamer's end B lies the length further along the segment; its two tips stand
// across B, square to the streamer in plan.
Streamer MakeStreamer(const Point3i& a, const Point3i& from, const Point3i& to, double back, int length)
{
    // back counts from the segment's end, so taking the length off it moves the point onward. With
    // back 3000 and length 5000 the argument is -2000, a place beyond the segment's end.
    const Point3i b = GeomUtil::PointOnVectorLen(from, to, back - length);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    Point3i side(0, 0, 0);
    if (len > 0.0) {
        // Scales the plan vector to 500 and turns it a quarter: dx 3000 and dy 4000 give len 5000,
        // f 0.1 and side (400, -300, 0). A streamer without extent in plan skips this, which
        // avoids the division by zero and leaves both tips on B.
        const double f = kStreamerHalfWidth / len;
        side = Point3i(modelunits::roundHalfUp(dy * f), modelunits::roundHalfUp(-dx * f), 0);
    }
    return Streamer{a, b + side, b - side};
}

} // namespace

void CSailTellTale::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    Refresh(sail);
    CSailZone& zone = pattern->GetRootZone();
    // Attachments stops at the leech, so a tell-tale that does not fit gets neither cross nor
    // text.
    for (const Attachment& a : Attachments(sail)) {
        zone.DrawDetailCross(a.point, kMarkSize);
        zone.DrawDetailText(Point3i(a.point.x - kTextOffset, a.point.y, a.point.z - kTextOffset), kTellTaleLabel);
    }
}

void CSailTellTale::DrawToPanels(CrossPanel2d** panels, int count, CBasicSail* sail)
{
    // This layout takes the stored absolute distance and spacing as they are.
    using legacypanels::Inches;
    // The luff and leech lookups take a fraction of the height, while GetCrossCutPoints below
    // takes the same position as a percentage.
    const Point3i L = sail->GetLuffAt(m_positionRel / 100.0, 0);
    const Point3i R = sail->GetLeechAt(m_positionRel / 100.0, 0);
    const legacypanels::EndPanels ends = legacypanels::FindEndPanels(panels, count, L.z, R.z, "CSailTellTale");
    CrossPanel2d* luffPanel = ends.luff;
    CrossPanel2d* leechPanel = ends.leech;
    if (luffPanel == nullptr)
        return;
    int n = 0;
    const std::vector<Point3i> C = newarray::Take(sail->GetCrossCutPoints(m_positionRel, m_positionRel, n), n);
    if (C.empty())
        return;
    // The panels are in inches, so the model-unit distance and spacing are converted before the
    // walk starts. Count() bounds the number of marks.
    legacypanels::MarkWalk walk(Inches(m_distance), Inches(m_spacing), Count());

    if (luffPanel == leechPanel) {
        std::vector<Point2d> P;
        if (!legacypanels::MapLine(*luffPanel, C, P))
            return;
        walk.Along(P, [&](const Point2d& m) {
            luffPanel->AddDetailText(Point2d(m.x - kLegacyOffset, m.y - kLegacyOffset), kTellTaleLabel);
        });
        return;
    }

    std::vector<Point2d> inLuff;
    std::vector<Point2d> inLeech;
    if (!legacypanels::SplitAcross(panels, count, *luffPanel, *leechPanel, C, inLuff, inLeech))
        return;
    // One walk serves both pieces of the cut, the luff panel's first, in the order in which the
    // distance and spacing are counted from the luff.
    walk.Along(inLuff, [&](const Point2d& m) { legacypanels::AddCross(*luffPanel, m); });
    walk.Along(inLeech, [&](const Point2d& m) { legacypanels::AddCross(*leechPanel, m); });
}

void CSailTellTale::DrawToPanels(RadialPanel2d** /*panels*/, int /*count*/, CBasicSail* /*sail*/) {}

void CSailTellTale::DrawGL(CBasicSail* sail)
{
    Refresh(sail);
    // Read after Refresh, which may rewrite m_length from its percentage. Rows stored before
    // schema 3 carry no length and come out as 0, which selects the default.
    const int length = m_length != 0 ? m_length : kDefaultStreamer;
    for (const Attachment& a : Attachments(sail)) {
        const Streamer s = MakeStreamer(a.point, a.from, a.to, a.back, length);
        glBegin(GL_LINES);
        // The current colour applies to the vertices that follow, so it is set before each pair.
        // Both lines start at the attachment point.
        glColor3f(0.0f, 1.0f, 0.0f);
        glVertex3i(s.a.x, s.a.y, s.a.z);
        glVertex3i(s.green.x, s.green.y, s.green.z);
        glColor3f(1.0f, 0.0f, 0.0f);
        glVertex3i(s.a.x, s.a.y, s.a.z);
        glVertex3i(s.red.x, s.red.y, s.red.z);
        glEnd();
    }
}

void CSailTellTale::GetLineSegments3D(CBasicSail* sail, std::vector<Point3f>& first, std::vector<Point3f>& second)
{
    Refresh(sail);
    const int length = m_length != 0 ? m_length : kDefaultStreamer;
    for (const Attachment& a : Attachments(sail)) {
        const Streamer s = MakeStreamer(a.point, a.from, a.to, a.back, length);
        // Two consecutive entries form one line. Each streamer adds one pair to either vector, so
        // vectors that start at equal size keep matching indices for the green and red line of a
        // streamer.
        first.push_back(Point3f(Point3d(s.a)));
        first.push_back(Point3f(Point3d(s.green)));
        second.push_back(Point3f(Point3d(s.a)));
        second.push_back(Point3f(Point3d(s.red)));
    }
}

void CSailTellTale::DrawMesh(MeshWriter& writer, CBasicSail* sail)
{
    Refresh(sail);
    for (const Attachment& a : Attachments(sail)) {
        const Point3d p(a.point);
        // The sideways reach is measured from the last cut point passed, not from the attachment's
        // own y. An attachment at (12000, 300, 40000) with a passed y of 280 ends at (17000, 780,
        // 40000) and (17000, -220, 40000). The row's own length plays no part.
        writer.WriteLine(p, Point3d(a.point.x + kMeshReach, a.passed.y + kMeshSide, a.point.z));
        writer.WriteLine(p, Point3d(a.point.x + kMeshReach, a.passed.y - kMeshSide, a.point.z));
    }
}

void CSailTellTale::Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
                         std::list<selectPoint*>& handles)
{
    if (axis != kTellTaleSideView)
        return;
    Refresh(sail);
    int n = 0;
    // A row without tell-tales returns null with n = 0, so the loop and the first and last handles
    // must depend on n.
    std::unique_ptr<Point3i[]> pts(build_points(n, sail));
    CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
    CPen* old = dc->SelectObject(&pen);
    for (int i = 0; i < n; ++i)
        detailplus::Draw(dc, ToScreen(pts[i], origin, scale, scale), kCdcPlusHalf);
    const COLORREF colour = GetGlobalSettings()->GetDataCPColour().GetRGB();
    // The list receives raw pointers that nothing here deletes, so they pass to the caller. The
    // number given last is what UpdateUI later switches on.
    auto addHandle = [&](const Point3i& at, int number) {
        const Point2i p = ToScreen(at, origin, scale, scale);
        handles.push_back(new selectPoint(p, Point2d(0, 0), kTellTaleCdcPickRadius, index, axis_type{kHandleAxis},
                                          object_type{kTellTaleObject}, number));
        UiUtils::DrawMarker(dc, p.x, p.y, colour, -1);
    };
    addHandle(sail->GetLuffSurfaceAtPosition(m_positionRel / 100.0), 0);
    // A row without tell-tales has no first or last one to hold.
    if (n > 0) {
        // With a single tell-tale both handles lie on the same point, and UpdateUI then ignores a
        // drag of handle 2.
        addHandle(pts[0], 1);
        addHandle(pts[n - 1], 2);
    }
    // The old pen goes back before the local one is destroyed, because a GDI pen must not be
    // deleted while it is selected into a device context.
    dc->SelectObject(old);
}

void CSailTellTale::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                         int index, std::list<selectPoint*>* handles, bool mirror)
{
    if (axis != kTellTaleSideView)
        return;
    Refresh(sail);
    const GlobalSettings* settings = GetGlobalSettings();
    // Mirroring turns only the horizontal scale; heights keep the positive one.
    const double sx = mirror ? -scale : scale;
    // Serves as the half size of the plus, the pick radius and the marker size, where the CDC
    // version uses fixed values for the first two.
    const int r = settings->GetSelectPointDisplayRadius();
    int n = 0;
    std::unique_ptr<Point3i[]> pts(build_points(n, sail));
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 255, 0), 1.0f);
    for (int i = 0; i < n; ++i)
        detailplus::Draw(g, pen, ToScreen(pts[i], origin, sx, scale), r);
    if (handles == nullptr)
        return;
    const SelectPointInfo sel = sail->GetSelInfo();
    // The kind alone would match every tell-tale row, so the index must agree as well.
    const bool selected = sel.kind == kTellTaleObject && sel.index == index;
    Gdiplus::Color colour = Opaque(selected ? settings->GetSelectPointColour() : settings->GetDataCPColour());
    auto addHandle = [&](const Point3i& at, int number) {
        const Point2i p = ToScreen(at, origin, sx, scale);
        handles->push_back(
            new selectPoint(p, Point2d(0, 0), r, index, axis_type{kHandleAxis}, object_type{kTellTaleObject}, number));
        UiUtils::DrawMarker(g, p.x, p.y, colour, r);
    };
    addHandle(sail->GetLuffSurfaceAtPosition(m_positionRel / 100.0), 0);
    if (n > 0) {
        addHandle(pts[0], 1);
        addHandle(pts[n - 1], 2);
    }
}

void CSailTellTale::UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror,
                             double angle)
{
    const double sx = mirror ? -scale : scale;
    const Point2i h = handle->screenPoint;
    // The tell-tale handles truncate the model point; the window's rounds it.
    Point3i m(modelunits::truncate((h.x - origin.x) / sx), 0, modelunits::truncate((origin.y - h.y) / scale));
    switch (handle->subIndex) {
    case 0: {
        // Head and tack on one screen height give no scale to measure the drag by:
        // the height stays.
        double fraction = 0.0;
        if (luffdrag::HeightFraction(sail, h.y, origin, scale, mirror, angle, fraction))
            m_positionRel = fraction * 100.0;
        break;
    }
    case 1: {
        // The surface adjusts the point before it is measured, since the drag supplied no depth.
        sail->GetSurface(0).GetOffset(m);
        const Point3i q = sail->GetLuffSurfaceZ(sail->GetLuffAt(m_positionRel / 100.0, 0).z, true);
        // A straight distance from the luff's surface point, not one along the cut: a difference
        // of (3000, 400, 0) gives 3026. A norm has no sign, so dragging forward of the luff gives
        // a positive distance too.
        m_distance = modelunits::truncate((m - q).norm());
        break;
    }
    case 2: {
        // One tell-tale has no spacing to set.
        if (Count() < 2)
            break;
        int n = 0;
        std::unique_ptr<Point3i[]> pts(build_points(n, sail));
        sail->GetSurface(0).GetOffset(m);
        // n tell-tales have n - 1 gaps: 9000 from the first to the dragged last of four gives a
        // spacing of 3000. The check on Count() above keeps the divisor at 1 or more.
        m_spacing = modelunits::roundHalfUp((pts[0] - m).norm() / (n - 1));
        break;
    }
    default:
        break;
    }
    // Setting the flag makes init_from_old run, which derives the absolute position and the
    // relative distance and spacing, then clears the flag. Without this the next Refresh would
    // undo the drag: a relative row would recompute its distance and spacing from the old
    // percentages, and an absolute one its height from the old position.
    m_oldLayout = true;
    init_from_old(sail);
}
