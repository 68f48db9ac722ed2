// A reef marked into the developed panels (its eyelet crosses and line-end marks, or
// its roller-reef foot marks) and into the older cross-cut layout's panels in inches,
// drawn in the 3D view, written to exchange files, drawn with its handles in the side
// view and dragged there.
#include "sail/details/CSailReefPoint.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "patches/CReefPatchPanel.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/detail/DetailCount.h"
#include "sail/detail/LegacyPanels.h"
#include "sail/detail/SideView.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kSideView = 2;
constexpr int kReefObject = 2;
constexpr int kCdcPickRadius = 5;
// Screen ticks at the line's ends and the eyelet pluses of the device-context view.
constexpr int kTick = 10;
constexpr int kCdcPlus = 5;
// Model units: the eyelet crosses of the 3D view, the end marks and foot marks.
constexpr int kGlCross = 500;
constexpr double kLuffMark = 1000.0;
constexpr double kLeechMark = 5000.0;
constexpr double kFootMark = 5000.0;
// An eyelet's cross on the panels lies along the line through points this far
// either side of it, its arms 20 mm along and 10 mm across.
constexpr double kCrossReach = 2000.0;
const Point2d kCrossSize(2000.0, 1000.0);

using legacypanels::Inches;
using sideview::Opaque;
using sideview::ToScreen;

// "R%d" into the label's ten bytes; a stored number too long for them is cut short.
struct Label {
    char text[10] = {};
    explicit Label(long long number) { ("R" + std::to_string(number)).copy(text, sizeof text - 1); }
};

Point3d Unit(const Point3d& v)
{
    const double len = v.norm();
    return len > 0.0 ? v * (1.0 / len) : v;
}

void GlSegment(const Point3i& a, const Point3i& b)
{
    glVertex3i(a.x, a.y, a.z);
    glVertex3i(b.x, b.y, b.z);
}

void GlStrip(const Point3i* pts)
{
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < 3; ++k)
        glVertex3i(pts[k].x, pts[k].y, pts[k].z);
    glEnd();
}

// The plus of an eyelet: its vertical line first.
template <class Line>
void Plus(const Point2i& p, int half, Line&& line)
{
    line(p.x, p.y - half, p.x, p.y + half);
    line(p.x - half, p.y, p.x + half, p.y);
}

// A slab reef in a side view: a tick at each end (inward pixels to the right at the
// luff, as many to the left at the leech), the luff handle (0) and the leech handle
// (1), and a plus at each eyelet.
template <class Line, class Handle>
void SlabInView(const std::vector<Point3i>& pts, const Point3i& luff, const Point3i& leech, int inward, Point2i origin,
                double sx, double scale, int plus, Line&& line, Handle&& handle)
{
    const Point2i s = ToScreen(luff, origin, sx, scale);
    const Point2i r = ToScreen(leech, origin, sx, scale);
    line(s.x, s.y, s.x + inward, s.y);
    line(r.x, r.y, r.x - inward, r.y);
    handle(s, 0);
    handle(r, 1);
    for (size_t k = 1; k + 1 < pts.size(); ++k)
        Plus(ToScreen(pts[k], origin, sx, scale), plus, line);
}

// The first three, or the last three, points lowered by the offset, as a new array
// for the panel to keep.
Point2d* EndMark(const std::vector<Point2d>& pts, size_t first, double lower)
{
    Point2d* mark = new Point2d[3];
    for (size_t k = 0; k < 3; ++k)
        mark[k] = Point2d(pts[first + k].x, pts[first + k].y - lower);
    return mark;
}

} // namespace

// ---- Marks into the developed panels ----------------------------------------------------

void CSailReefPoint::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    CSailZone& zone = pattern->GetRootZone();
    const Label label(static_cast<long long>(m_reefNum) + 1);
    if (sail->GetUseRollerReefing()) {
        const std::vector<Point3i> marks = GetRollerReefFootMarks(sail);
        for (size_t k = 0; k < marks.size(); ++k)
            zone.DrawFootMark(marks[k], kFootMark, k == 0 ? label.text : nullptr);
        return;
    }
    std::vector<Point3i> G = EyeletLine(sail);
    const double s = G.size() >= 2 ? GeomUtil::SumLength(G.data(), static_cast<int>(G.size())) : 0.0;
    std::vector<double> distances;
    for (double t : EyeletTargets(s)) {
        distances.push_back(t - kCrossReach);
        distances.push_back(t);
        distances.push_back(t + kCrossReach);
    }
    const std::vector<Point3i> at = WalkLine(sail, G, distances);
    for (size_t k = 0; k + 2 < at.size(); k += 3)
        zone.DrawDetailCross(at[k + 1], Unit(Point3d(at[k + 2]) - Point3d(at[k])), kCrossSize);
    int n = 0;
    const std::vector<Point3i> line =
        newarray::Take(sail->GetSurface(0).GetSurfacePoints(GetLuffPoint(sail, 0), GetLeechPoint3i(sail, 0), n), n);
    if (line.empty())
        return;
    zone.DrawLuffMark(line.front(), kLuffMark, label.text);
    zone.DrawLeechMark(line.back(), kLeechMark, label.text);
}

void CSailReefPoint::DrawToPanels(RadialPanel2d** /*panels*/, int /*count*/, CBasicSail* /*sail*/) {}

void CSailReefPoint::DrawToPanels(CrossPanel2d** panels, int count, CBasicSail* sail)
{
    DrawLegacyMarks(panels, count, sail);
}

void CSailReefPoint::DrawLegacyMarks(CrossPanel2d** panels, int count, CBasicSail* sail)
{
    // The line is taken at the luff point's height at both ends, on the built sail.
    sail->GetSurface(0);
    const Point3i L = sail->GetLuffAt(m_luffPos / 100, m_offset);
    const Point3i R = sail->GetLeechAt(m_luffPos / 100, m_offset);
    const legacypanels::EndPanels ends = legacypanels::FindEndPanels(panels, count, L.z, R.z, "CSailReefPoint");
    CrossPanel2d* luffPanel = ends.luff;
    CrossPanel2d* leechPanel = ends.leech;
    if (luffPanel == nullptr)
        return;
    int n = 0;
    std::vector<Point3i> C = newarray::Take(sail->GetCrossCutPoints(m_luffPos, m_luffPos, L, R, n), n);
    if (C.empty())
        return;
    const Label label(m_reefNum);
    const double lower = Inches(m_offset);
    const int N = detailcount::LaidOut(m_numEyelets);

    if (luffPanel == leechPanel) {
        std::vector<Point2d> P;
        if (!legacypanels::MapLine(*luffPanel, C, P))
            return;
        if (P.size() >= 3) {
            luffPanel->AddDetailLine(EndMark(P, 0, lower), 3);
            luffPanel->AddDetailText(Point2d(P[1].x, P[1].y - lower), label.text);
            const size_t last = P.size() - 3;
            luffPanel->AddDetailLine(EndMark(P, last, lower), 3);
            luffPanel->AddDetailText(Point2d(P[last + 1].x, P[last + 1].y - lower), label.text);
        }
        // The eyelets follow the arc of the curve depth across the panel.
        std::vector<Point2d> line = P;
        if (P.size() >= 2) {
            BezierCurveD arc;
            arc.MakeBezierArc(Point3d(P.front().x, 0, P.front().y), Point3d(P.back().x, 0, P.back().y),
                              -Inches(m_curveDepth));
            const std::vector<Point3d> samples = arc.Sample(0.0, 1.0, 1.0 / (static_cast<double>(P.size()) - 1));
            line.clear();
            for (const Point3d& q : samples)
                line.push_back(Point2d(q.x, q.z));
        }
        if (line.size() < 2)
            return;
        const int m = static_cast<int>(line.size());
        const double spacing = GeomUtil::SumLength(line.data(), m) / (N + 1);
        for (int k = 1; k <= N; ++k)
            legacypanels::AddCross(*luffPanel, GeomUtil::PointOnPolyLine(line.data(), m, k * spacing));
        return;
    }

    // The line runs out of the luff panel into its neighbour, each part laid off from
    // the edge the two panels share; the crosses go on from one part into the next.
    std::vector<Point2d> inLuff;
    std::vector<Point2d> inLeech;
    if (!legacypanels::SplitAcross(panels, count, *luffPanel, *leechPanel, C, inLuff, inLeech))
        return;
    if (inLuff.size() > 3) {
        luffPanel->AddDetailLine(EndMark(inLuff, 0, lower), 3);
        luffPanel->AddDetailText(Point2d(inLuff[1].x, inLuff[1].y - lower), label.text);
    }
    const double spacing = Inches(GeomUtil::SumLength(C.data(), static_cast<int>(C.size())) / (N + 1));
    if (!(spacing > 0.0))
        return;
    legacypanels::MarkWalk walk(spacing, spacing, N);
    walk.Along(inLuff, [&](const Point2d& p) { legacypanels::AddCross(*luffPanel, p); });
    walk.Along(inLeech, [&](const Point2d& p) { legacypanels::AddCross(*leechPanel, p); });
}

// ---- 3D view and exchange files ---------------------------------------------------------

void CSailReefPoint::DrawGL(CBasicSail* sail)
{
    glColor3d(0, 0, 0);
    SailSurface& surface = sail->GetSurface(0);
    int n = 0;
    if (sail->GetUseRollerReefing()) {
        const Point3i F = FootPointAt(sail, m_footPos / 100);
        const std::vector<Point3i> S =
            newarray::Take(surface.GetSurfacePoints(F, GetRollerLeechPoint(sail, 0), n), n);
        if (S.size() < 3)
            return;
        for (const Point3i& M : GetRollerReefFootMarks(sail)) {
            const Point3i shift = S[0] - M;
            const Point3i strip[3] = {S[0] + shift, S[1] + shift, S[2] + shift};
            GlStrip(strip);
        }
        return;
    }
    std::vector<Point3i> pts;
    build_points(sail, pts);
    glBegin(GL_LINES);
    for (size_t k = 1; k + 1 < pts.size(); ++k) {
        const Point3i& p = pts[k];
        GlSegment(Point3i(p.x, p.y, p.z + kGlCross), Point3i(p.x, p.y, p.z - kGlCross));
        GlSegment(Point3i(p.x - kGlCross, p.y, p.z), Point3i(p.x + kGlCross, p.y, p.z));
    }
    glEnd();
    const std::vector<Point3i> S = newarray::Take(
        surface.GetSurfacePoints(sail->GetLuffAt(m_luffPos / 100, 0), GetLeechPoint3i(sail, 0), n), n);
    if (S.size() < 3)
        return;
    GlStrip(S.data());
    GlStrip(S.data() + S.size() - 3);
}

void CSailReefPoint::DrawMesh(MeshWriter& writer, CBasicSail* sail)
{
    // Exchange files show the slab form whatever the sail's reefing.
    std::vector<Point3i> pts;
    build_points(sail, pts);
    for (size_t k = 1; k + 1 < pts.size(); ++k) {
        const Point3d p(pts[k]);
        writer.WriteLine(Point3d(p.x, p.y, p.z + kGlCross), Point3d(p.x, p.y, p.z - kGlCross));
        writer.WriteLine(Point3d(p.x - kGlCross, p.y, p.z), Point3d(p.x + kGlCross, p.y, p.z));
    }
    int n = 0;
    const std::vector<Point3i> S = newarray::Take(
        sail->GetSurface(0).GetSurfacePoints(sail->GetLuffAt(m_luffPos / 100, 0), GetLeechPoint3i(sail, 0), n), n);
    const size_t m = S.size();
    if (m < 3)
        return;
    writer.WriteLine(Point3d(S[0]), Point3d(S[1]));
    writer.WriteLine(Point3d(S[1]), Point3d(S[2]));
    writer.WriteLine(Point3d(S[m - 3]), Point3d(S[m - 2]));
    writer.WriteLine(Point3d(S[m - 2]), Point3d(S[m - 1]));
}

// ---- Side view --------------------------------------------------------------------------

void CSailReefPoint::Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                          std::list<selectPoint*>& handles)
{
    if (axis != kSideView)
        return;
    const COLORREF marker = GetGlobalSettings()->GetDataCPColour().GetRGB();
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    auto line = [dc](int x0, int y0, int x1, int y1) {
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
    };
    auto handle = [&](const Point2i& at, int kind) {
        handles.push_back(
            new selectPoint(at, Point2d(0, 0), kCdcPickRadius, m_reefNum, axis_type{kind}, object_type{kReefObject}, kind));
        UiUtils::DrawMarker(dc, at.x, at.y, marker, -1);
    };
    if (sail->GetUseRollerReefing()) {
        const Point2i F = ToScreen(GetRollerFootPoint(sail, 0), origin, scale, scale);
        line(F.x, F.y, F.x, F.y - kTick);
        handle(F, 0);
    } else {
        std::vector<Point3i> pts;
        build_points(sail, pts);
        m_luffEnd = sail->GetLuffAt(m_luffPos / 100, 0);
        m_leechEnd = GetLeechPoint3i(sail, 0);
        SlabInView(pts, m_luffEnd, m_leechEnd, kTick, origin, scale, scale, kCdcPlus, line, handle);
    }
    dc->SelectObject(old);
}

void CSailReefPoint::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                          std::list<selectPoint*>* handles, bool mirror, int index)
{
    if (axis != kSideView)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const double sx = mirror ? -scale : scale;
    const int radius = settings->GetSelectPointDisplayRadius();
    const SelectPointInfo sel = sail->GetSelInfo();
    const bool selected = sel.kind == kReefObject && sel.index == index;
    Gdiplus::Color marker = Opaque(selected ? settings->GetSelectPointColour() : settings->GetDataCPColour());
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 255), 1.0f);
    auto line = [&](int x0, int y0, int x1, int y1) { g.DrawLine(&pen, x0, y0, x1, y1); };
    auto handle = [&](const Point2i& at, int kind) {
        if (handles == nullptr)
            return;
        handles->push_back(
            new selectPoint(at, Point2d(0, 0), radius, m_reefNum, axis_type{kind}, object_type{kReefObject}, kind));
        UiUtils::DrawMarker(g, at.x, at.y, marker, radius);
    };
    if (sail->GetUseRollerReefing()) {
        const Point3i F = GetRollerFootPoint(sail, 0);
        const Point3d toLeech = Unit(Point3d(GetRollerLeechPoint(sail, 0)) - Point3d(F)) * (kTick / scale);
        const Point2i s = ToScreen(F, origin, sx, scale);
        const Point2i e = ToScreen(F.x + toLeech.x, F.z + toLeech.z, origin, sx, scale);
        line(s.x, s.y, e.x, e.y);
        handle(s, 0);
        return;
    }
    std::vector<Point3i> pts;
    build_points(sail, pts);
    m_luffEnd = GetLuffPoint(sail, 0);
    m_leechEnd = GetLeechPoint3i(sail, 0);
    // Both ticks point into the sail.
    SlabInView(pts, m_luffEnd, m_leechEnd, mirror ? -kTick : kTick, origin, sx, scale, radius, line, handle);
}

void CSailReefPoint::UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror,
                              double angle)
{
    auto screen = [&](const Point3i& p) {
        return UiUtils::AppToScreen(Point2d(p.x, p.z), origin, scale, mirror, angle);
    };
    const Point2i tack = screen(sail->GetOrigin(MAST_MAX_BEND));
    if (sail->GetUseRollerReefing()) {
        const int xc = screen(sail->GetClew()).x;
        // Clew and tack on one screen column give no foot to measure along.
        if (xc == tack.x)
            return;
        const double pos = static_cast<double>(handle->screenPoint.x - tack.x) / (xc - tack.x) * 100;
        SetFootPos(std::isnan(pos) ? 0.0 : std::clamp(pos, 0.0, 100.0));
    } else {
        const int yh = screen(sail->GetHead(false, MAST_MAX_BEND)).y;
        // Head and tack on one screen row give no luff to measure up.
        if (yh == tack.y)
            return;
        const double v = static_cast<double>(handle->screenPoint.y - tack.y) / (yh - tack.y) * 100;
        if (handle->subIndex == 0)
            SetLuffPos(v);
        else if (handle->subIndex == 1)
            SetLeechPos(v);
        if (sail->GetSailType() == CBasicSail::Spinnaker)
            SetLeechPos(m_luffPos);
    }
    m_patches->SetDirty();
}
