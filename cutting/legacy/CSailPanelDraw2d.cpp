// An older-layout panel in the 2D panel editor (the sail seen from the side): its seams
// as chords with the handles a drag picks up, its sub-panels filled in their material
// colours with the areas a click finds, its boundary, and the view that fits it.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/detail/EditorScreen.h"
#include "cutting/zones/panelSelectPoint.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/Dc.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The editor's handle colour and the settings' marker radius.
constexpr COLORREF kHandleColour = RGB(244, 0, 212);
constexpr int kDraw2dSettingsMarkerRadius = -1;
// Pixels of window margin around a fitted panel.
constexpr int kFitMargin = 30;
// A panel's number written into it: at most this many characters.
constexpr size_t kDraw2dLabelChars = 9;
// Loop positions closer than this are one point.
constexpr double kSameSpot = 1e-9;

Point2i Draw2dToScreen(Point2i origin, double scale, bool flip, double x, double z)
{
    return editorscreen::ToScreen(x, z, origin, scale, flip);
}

Point2i Draw2dToScreen(Point2i origin, double scale, bool flip, const Point3i& p)
{
    return Draw2dToScreen(origin, scale, flip, p.x, p.z);
}

double Draw2dLength(const std::vector<Point3i>& pts)
{
    return pts.size() < 2 ? 0.0 : GeomUtil::SumLength(const_cast<Point3i*>(pts.data()), static_cast<int>(pts.size()));
}

Point3i Draw2dAt(const std::vector<Point3i>& pts, double arc)
{
    if (pts.empty())
        return Point3i(0, 0, 0);
    return GeomUtil::PointOnPolyLine(const_cast<Point3i*>(pts.data()), static_cast<int>(pts.size()), arc);
}

// One edge of a part and the stretch of it the part owns (a fraction range of the
// whole polyline; the side edges are owned whole).
struct Draw2dStretch {
    const std::vector<Point3i>* pts = nullptr;
    double length = 0.0;
    double from = 0.0;
    double to = 1.0;

    // The fraction of the whole polyline at p percent of the stretch.
    double Fraction(double percent) const { return from + percent / 100.0 * (to - from); }
    Point3i Point(double percent) const { return Draw2dAt(*pts, Fraction(percent) * length); }
    Point3i First() const { return pts->empty() ? Point3i(0, 0, 0) : pts->front(); }
    Point3i Last() const { return pts->empty() ? Point3i(0, 0, 0) : pts->back(); }
};

// The four edges of the whole panel or of one part of a bi-radial panel.
struct Draw2dPartEdges {
    Draw2dStretch left;
    Draw2dStretch top;
    Draw2dStretch right;
    Draw2dStretch bottom;
    // The part's sub-style (the panel's style on a whole panel).
    int style = 0;
    // 0 a whole panel, 1 or 2 a part of a bi-radial one.
    int part = 0;
};

// A seam end found on an edge: where, on which edge (panelSelectPoint's kinds), and
// at which percent of the edge (0 for an end supplied at a corner).
struct Draw2dSeamEnd {
    Point3i point{0, 0, 0};
    int kind = 0;
    double position = 0.0;
    // Where the end lies around the part's outline: 0 to 1 up the left edge, 1 to 2
    // along the top, 2 to 3 down the right edge, 3 to 4 back along the bottom.
    double loop = 0.0;
};

struct Draw2dSeamLine {
    std::array<Draw2dSeamEnd, 2> ends;
    int found = 0;
    bool Meets(int kind) const
    {
        return (found > 0 && ends[0].kind == kind && ends[0].position != 0.0) ||
               (found > 1 && ends[1].kind == kind && ends[1].position != 0.0);
    }
};

Draw2dSeamEnd EndOn(const Draw2dStretch& edge, int kind, double percent, double loopBase, bool reversed)
{
    Draw2dSeamEnd end;
    end.point = edge.Point(percent);
    end.kind = kind;
    end.position = percent;
    const double u = percent / 100.0;
    end.loop = loopBase + (reversed ? 1.0 - u : u);
    return end;
}

Draw2dSeamEnd Draw2dCorner(Point3i p, int kind, double loop)
{
    Draw2dSeamEnd end;
    end.point = p;
    end.kind = kind;
    end.loop = loop;
    return end;
}

// The ends a seam meets, at most two, in the order bottom, top, right, left.
Draw2dSeamLine FoundEnds(const CSailRadialCut& cut, const Draw2dPartEdges& e)
{
    Draw2dSeamLine line;
    auto add = [&](Draw2dSeamEnd end) {
        if (line.found < 2)
            line.ends[static_cast<size_t>(line.found++)] = end;
    };
    if (cut.GetBot() != 0.0)
        add(EndOn(e.bottom, panelSelectPoint::bottomEdge, cut.GetBot(), 3.0, true));
    if (cut.GetTop() != 0.0)
        add(EndOn(e.top, panelSelectPoint::topEdge, cut.GetTop(), 1.0, false));
    if (cut.GetRight() != 0.0)
        add(EndOn(e.right, panelSelectPoint::rightEdge, cut.GetRight(), 2.0, true));
    if (cut.GetLeft() != 0.0)
        add(EndOn(e.left, panelSelectPoint::leftEdge, cut.GetLeft(), 0.0, false));
    return line;
}

// The end a seam that meets one edge only is given: on a bi-radial panel the outer
// lower corner of its part, on a radial panel the leech's foot, on the others the
// luff's foot (a seam from the upper edge) or the upper edge's luff end.
Draw2dSeamEnd SuppliedEnd(const CSailRadialCut& cut, const Draw2dPartEdges& e)
{
    if (e.part == 1)
        return Draw2dCorner(e.left.First(), panelSelectPoint::bottomEdge, 0.0);
    if (e.part == 2)
        return Draw2dCorner(e.right.First(), panelSelectPoint::bottomEdge, 3.0);
    if (e.style == CSailPanel::radial)
        return Draw2dCorner(e.right.First(), panelSelectPoint::bottomEdge, 3.0);
    if (cut.GetTop() != 0.0)
        return Draw2dCorner(e.left.First(), panelSelectPoint::leftEdge, 0.0);
    return Draw2dCorner(e.top.First(), panelSelectPoint::topEdge, 1.0);
}

Draw2dSeamLine SeamEnds(const CSailRadialCut& cut, const Draw2dPartEdges& e)
{
    Draw2dSeamLine line = FoundEnds(cut, e);
    if (line.found == 1)
        line.ends[static_cast<size_t>(line.found++)] = SuppliedEnd(cut, e);
    return line;
}

double Forward(double from, double to)
{
    double d = std::fmod(to - from, 4.0);
    if (d < 0.0)
        d += 4.0;
    return d < kSameSpot || 4.0 - d < kSameSpot ? 0.0 : d;
}

// A part's outline walked around for the fill polygons. The top is crossed in a straight
// line, and so is the lower cross cut of every panel but the one at the foot.
class Outline {
public:
    Outline(const Draw2dPartEdges& edges, const std::vector<Point3i>* foot, bool followAll)
        : m_edges(edges), m_foot(foot), m_followAll(followAll)
    {
    }

    // The points passed going forward from a to b, both excluded.
    void Walk(double a, double b, std::vector<Point2d>& out) const
    {
        const double span = Forward(a, b);
        double t = a;
        const double stop = a + span;
        while (t < stop - kSameSpot) {
            const double segmentEnd = std::floor(t + kSameSpot) + 1.0;
            const double until = std::min(segmentEnd, stop);
            Interior(static_cast<int>(std::floor(t + kSameSpot)) % 4, t - std::floor(t + kSameSpot),
                     until - (segmentEnd - 1.0), out);
            if (until >= segmentEnd - kSameSpot && until < stop - kSameSpot)
                out.push_back(CornerPoint(static_cast<int>(segmentEnd) % 4));
            t = until;
        }
    }

    Point2d CornerPoint(int c) const
    {
        const Point3i p = c == 0 ? m_edges.left.First()
                        : c == 1 ? m_edges.left.Last()
                        : c == 2 ? m_edges.right.Last()
                                 : m_edges.right.First();
        return Point2d(p.x, p.z);
    }

private:
    // The vertices of segment s strictly between the loop fractions u0 < u1.
    void Interior(int s, double u0, double u1, std::vector<Point2d>& out) const
    {
        const Draw2dStretch* edge = nullptr;
        bool reversed = false;
        double from = 0.0;
        double to = 1.0;
        switch (s) {
        case 0:
            edge = &m_edges.left;
            break;
        case 1:
            if (!m_followAll)
                return;
            edge = &m_edges.top;
            from = edge->from;
            to = edge->to;
            break;
        case 2:
            edge = &m_edges.right;
            reversed = true;
            break;
        default:
            if (m_foot == nullptr && !m_followAll)
                return;
            edge = &m_edges.bottom;
            reversed = true;
            from = edge->from;
            to = edge->to;
            break;
        }
        const std::vector<Point3i>& pts = s == 3 && m_foot != nullptr ? *m_foot : *edge->pts;
        if (pts.size() < 3)
            return;
        // The segment's fractions as fractions of the whole polyline.
        double f0 = from + (reversed ? 1.0 - u1 : u0) * (to - from);
        double f1 = from + (reversed ? 1.0 - u0 : u1) * (to - from);
        const double total = Draw2dLength(pts);
        if (total <= 0.0)
            return;
        std::vector<Point2d> inside;
        double arc = 0.0;
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            const Point3i& p = pts[i - 1];
            const Point3i& q = pts[i];
            arc += std::hypot(static_cast<double>(q.x) - p.x, std::hypot(static_cast<double>(q.y) - p.y,
                                                                         static_cast<double>(q.z) - p.z));
            const double f = arc / total;
            if (f > f0 + kSameSpot && f < f1 - kSameSpot)
                inside.emplace_back(q.x, q.z);
        }
        if (reversed)
            std::reverse(inside.begin(), inside.end());
        out.insert(out.end(), inside.begin(), inside.end());
    }

    Draw2dPartEdges m_edges;
    const std::vector<Point3i>* m_foot;
    bool m_followAll;
};

Point2d Draw2dFlat(const Point3i& p) { return Point2d(p.x, p.z); }

// The arc from a to b (forward) holds t strictly inside.
bool Draw2dHolds(double a, double b, double t)
{
    const double d = Forward(a, t);
    return d > 0.0 && d < Forward(a, b);
}

// The side of the line that holds t: the line's end the walk starts from first.
std::vector<Point2d> SideOf(const Outline& outline, const Draw2dSeamLine& line, double t)
{
    Draw2dSeamEnd a = line.ends[0];
    Draw2dSeamEnd b = line.ends[1];
    if (!Draw2dHolds(a.loop, b.loop, t))
        std::swap(a, b);
    std::vector<Point2d> poly{Draw2dFlat(a.point)};
    outline.Walk(a.loop, b.loop, poly);
    poly.push_back(Draw2dFlat(b.point));
    return poly;
}

// The piece of the outline between two lines that do not cross.
std::vector<Point2d> Between(const Outline& outline, const Draw2dSeamLine& previous, const Draw2dSeamLine& current)
{
    Draw2dSeamEnd p0 = previous.ends[0];
    Draw2dSeamEnd p1 = previous.ends[1];
    auto inside = [&](double a, double b) {
        int n = 0;
        for (const Draw2dSeamEnd& c : current.ends)
            n += Draw2dHolds(a, b, c.loop) ? 1 : 0;
        return n;
    };
    if (inside(p1.loop, p0.loop) > inside(p0.loop, p1.loop))
        std::swap(p0, p1);
    Draw2dSeamEnd c0 = current.ends[0];
    Draw2dSeamEnd c1 = current.ends[1];
    if (Forward(p0.loop, c1.loop) < Forward(p0.loop, c0.loop))
        std::swap(c0, c1);
    std::vector<Point2d> poly{Draw2dFlat(p0.point)};
    outline.Walk(p0.loop, c0.loop, poly);
    poly.push_back(Draw2dFlat(c0.point));
    poly.push_back(Draw2dFlat(c1.point));
    outline.Walk(c1.loop, p1.loop, poly);
    poly.push_back(Draw2dFlat(p1.point));
    return poly;
}

// The middle of the line's side that does not hold t.
double OtherSide(const Draw2dSeamLine& line, double t)
{
    const double a = line.ends[0].loop;
    const double b = line.ends[1].loop;
    return Draw2dHolds(a, b, t) ? b + Forward(b, a) / 2.0 : a + Forward(a, b) / 2.0;
}

// A loop position on the side of the line away from the other line's ends (the ends
// they share left aside); t when the other line does not tell.
double Draw2dAwayFrom(const Draw2dSeamLine& line, const Draw2dSeamLine* other, double t)
{
    if (other == nullptr)
        return t;
    for (const Draw2dSeamEnd& o : other->ends) {
        const bool shared = Forward(o.loop, line.ends[0].loop) == 0.0 || Forward(o.loop, line.ends[1].loop) == 0.0;
        if (shared)
            continue;
        return OtherSide(line, o.loop);
    }
    return t;
}

} // namespace

void CSailPanel::draw_polygon(CDC* dc, Point2i origin, double scale, bool flip, Point2d* pts, int n)
{
    if (dc == nullptr || pts == nullptr || n < 1)
        return;
    std::vector<POINT> screen(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Point2i s = Draw2dToScreen(origin, scale, flip, pts[i].x, pts[i].y);
        screen[static_cast<size_t>(i)] = POINT{s.x, s.y};
    }
    dc->Polygon(screen.data(), n);
}

ui_rect* CSailPanel::build_ui_rect(Point2i origin, double scale, bool flip, Point3i a, Point3i b, Point3i c,
                                   Point3i d, int index)
{
    auto* area = new ui_rect;
    area->p[0] = Draw2dToScreen(origin, scale, flip, a);
    area->p[1] = Draw2dToScreen(origin, scale, flip, b);
    area->p[2] = Draw2dToScreen(origin, scale, flip, c);
    area->p[3] = Draw2dToScreen(origin, scale, flip, d);
    area->zoneNum = m_panelNum;
    area->panelNum = index;
    return area;
}

void CSailPanel::build_ui_rect(Point2i origin, double scale, bool flip, std::list<ui_rect*>* areas, Point3i* first,
                               Point3i* second, int index)
{
    if (areas == nullptr || first == nullptr || second == nullptr)
        return;
    auto area = std::make_unique<ui_rect>();
    editorscreen::OrderQuadCorners({Draw2dToScreen(origin, scale, flip, first[1]), Draw2dToScreen(origin, scale, flip, second[1]),
                                    Draw2dToScreen(origin, scale, flip, first[0]), Draw2dToScreen(origin, scale, flip, second[0])},
                                   *area);
    area->zoneNum = m_panelNum;
    area->panelNum = index;
    areas->push_back(area.release());
}

Point2i CSailPanel::find_seed_point(CDC*, Point2i origin, double scale, bool flip, Point3i a, Point3i b, bool side)
{
    const Point2i middle(origin.x + modelunits::roundHalfUp(scale * (a.x + (b.x - a.x) / 2)),
                         origin.y - modelunits::roundHalfUp(scale * (a.z + (b.z - a.z) / 2)));
    const Point2i sa = Draw2dToScreen(origin, scale, false, a);
    const Point2i sb = Draw2dToScreen(origin, scale, false, b);
    double dx = sa.x - sb.x;
    double dy = sa.y - sb.y;
    const double length = std::hypot(dx, dy);
    if (length > 0.0) {
        dx /= length;
        dy /= length;
    }
    // A quarter turn one way or the other on the screen, whose y runs down.
    const bool turnLeft = flip || (m_layout.style == biRadial && !side);
    const double nx = turnLeft ? -dy : dy;
    const double ny = turnLeft ? dx : -dx;
    constexpr double kSeedDistance = 2.0;
    return Point2i(middle.x + modelunits::roundHalfUp(kSeedDistance * nx),
                   middle.y + modelunits::roundHalfUp(kSeedDistance * ny));
}

void CSailPanel::ScaleOffset(int width, int height, Point2i& origin, double& scale, bool flip)
{
    if (m_boundary.top.points.empty() || m_boundary.bottom.points.empty())
        return;
    const Point3i& t0 = m_boundary.top.points.front();
    const Point3i& t1 = m_boundary.top.points.back();
    const Point3i& b0 = m_boundary.bottom.points.front();
    const Point3i& b1 = m_boundary.bottom.points.back();
    const int zmax = std::max(t0.z, t1.z);
    const int zmin = std::min(b0.z, b1.z);
    const int dz = zmax - zmin;
    const int xmin = std::min(t0.x, b0.x);
    const int xmax = std::max(t1.x, b1.x);
    const int dx = xmax - xmin;
    // A panel without height or width does not set a scale of its own.
    if (dz <= 0 && dx <= 0)
        return;
    const double byHeight = dz > 0 ? static_cast<double>(height - 2 * kFitMargin) / dz : HUGE_VAL;
    const double byWidth = dx > 0 ? static_cast<double>(width - 2 * kFitMargin) / dx : HUGE_VAL;
    scale = std::min(byHeight, byWidth);
    origin.x = flip ? modelunits::roundHalfUp(xmax * scale) + kFitMargin
                    : kFitMargin - modelunits::roundHalfUp(xmin * scale);
    origin.y = modelunits::roundHalfUp((zmin + dz / 2) * scale) + height / 2;
}

void CSailPanel::DrawBoundary(CDC* dc, Point2i origin, double scale, bool flip)
{
    if (dc == nullptr || m_boundary.top.points.empty() || m_boundary.bottom.points.empty())
        return;
    auto polyline = [&](const std::vector<Point3i>& pts) {
        if (pts.empty())
            return;
        const Point2i s = Draw2dToScreen(origin, scale, flip, pts.front());
        dc->MoveTo(s.x, s.y);
        for (size_t i = 1; i < pts.size(); ++i) {
            const Point2i q = Draw2dToScreen(origin, scale, flip, pts[i]);
            dc->LineTo(q.x, q.y);
        }
    };
    polyline(m_boundary.top.points);
    polyline(m_boundary.bottom.points);
    polyline(m_boundary.left.points);
    polyline(m_boundary.right.points);
}

namespace {

// The edges of the whole panel or of a bi-radial panel's part (the mid seam's
// positions set where its stretches of the upper and lower boundary end).
Draw2dPartEdges EdgesOf(int part, int style, const CSailPanel::BoundaryLine& top, const CSailPanel::BoundaryLine& bottom,
                  const CSailPanel::BoundaryLine& luff, const CSailPanel::BoundaryLine& leech,
                  const CSailPanel::BoundaryLine& mid, const CSailRadialCut* midSeam)
{
    Draw2dPartEdges e;
    e.part = part;
    e.style = style;
    e.top = Draw2dStretch{&top.points, top.len, 0.0, 1.0};
    e.bottom = Draw2dStretch{&bottom.points, bottom.len, 0.0, 1.0};
    e.left = Draw2dStretch{&luff.points, luff.len, 0.0, 1.0};
    e.right = Draw2dStretch{&leech.points, leech.len, 0.0, 1.0};
    if (part == 0 || midSeam == nullptr)
        return e;
    const double tm = midSeam->GetTop() / 100.0;
    const double bm = midSeam->GetBot() / 100.0;
    const Draw2dStretch midEdge{&mid.points, mid.len, 0.0, 1.0};
    if (part == 1) {
        e.right = midEdge;
        e.top.to = tm;
        e.bottom.to = bm;
    } else {
        e.left = midEdge;
        e.top.from = tm;
        e.bottom.from = bm;
    }
    return e;
}

} // namespace

bool CSailPanel::PrepareDrawing(CBasicSail* sail)
{
    m_useGeodesicCuts = true;
    if (m_boundaryDirty && !get_boundary(m_pattern, sail))
        return false;
    return !m_boundary.top.points.empty() && !m_boundary.bottom.points.empty();
}

void CSailPanel::Draw(CDC* dc, CSailCuttingPattern* pattern, CBasicSail* sail, Point2i origin, double scale,
                      bool flip, int mode, std::list<panelSelectPoint*>* handles, std::list<ui_rect*>* areas)
{
    if (pattern != nullptr)
        m_pattern = pattern;
    if (dc == nullptr || !PrepareDrawing(sail))
        return;
    m_sail = sail;

    const bool biradial = m_layout.style == biRadial;
    const CSailRadialCut* midSeam = biradial && !m_radialCuts.empty() ? m_radialCuts.front() : nullptr;
    auto screen = [&](const Point3i& p) { return Draw2dToScreen(origin, scale, flip, p); };
    auto chord = [&](const Point3i& a, const Point3i& b) {
        const Point2i sa = screen(a);
        const Point2i sb = screen(b);
        dc->MoveTo(sa.x, sa.y);
        dc->LineTo(sb.x, sb.y);
    };
    const int numSegments = m_layout.numSegments;
    if (midSeam != nullptr) {
        get_radial_midline(m_radialCuts.front(), sail);
        const Point3i low = Draw2dAt(m_boundary.bottom.points, midSeam->GetBot() / 100.0 * m_boundary.bottom.len);
        const Point3i high = Draw2dAt(m_boundary.top.points, midSeam->GetTop() / 100.0 * m_boundary.top.len);
        chord(low, high);
    }

    if (areas != nullptr && !biradial) {
        areas->push_back(build_ui_rect(origin, scale, flip, m_boundary.top.points.front(), m_boundary.top.points.back(),
                                       m_boundary.bottom.points.front(), m_boundary.bottom.points.back(), 0));
    } else if (areas != nullptr && !m_boundary.mid.points.empty()) {
        areas->push_back(build_ui_rect(origin, scale, flip, m_boundary.top.points.front(), m_boundary.mid.points.back(),
                                       m_boundary.bottom.points.front(), m_boundary.mid.points.front(), 1));
        areas->push_back(build_ui_rect(origin, scale, flip, m_boundary.mid.points.back(), m_boundary.top.points.back(),
                                       m_boundary.mid.points.front(), m_boundary.bottom.points.back(), 2));
    }

    const size_t firstSeam = biradial ? 1 : 0;
    const bool symmetricSpinnaker = sail != nullptr && sail->GetSailType() == CBasicSail::Spinnaker;
    for (size_t i = firstSeam; i < m_radialCuts.size(); ++i) {
        const int k = static_cast<int>(i - firstSeam);
        const int part = !biradial ? 0 : (numSegments == 1 || k >= numSegments - 1 ? 2 : 1);
        const Draw2dPartEdges edges = EdgesOf(part, biradial ? GetSubStyle(part) : m_layout.style, m_boundary.top,
                                        m_boundary.bottom, m_boundary.left, m_boundary.right, m_boundary.mid, midSeam);
        const CSailRadialCut& cut = *m_radialCuts[i];
        const Draw2dSeamLine line = SeamEnds(cut, edges);
        // A seam that meets no edge has no chord to show or hold.
        if (line.found < 2)
            continue;
        chord(line.ends[0].point, line.ends[1].point);

        bool handled = false;
        if (!biradial)
            handled = !symmetricSpinnaker || k < numSegments / 2 - 1;
        else if (mode == 1)
            handled = part == 1;
        else if (mode == 2)
            handled = part == 2;
        if (handles == nullptr || !handled)
            continue;
        for (const Draw2dSeamEnd& end : line.ends) {
            const Point2i s = screen(end.point);
            UiUtils::DrawMarker(dc, s.x, s.y, kHandleColour, kDraw2dSettingsMarkerRadius);
            auto handle = std::make_unique<panelSelectPoint>();
            handle->edge_kind = end.kind;
            handle->screen_point = s;
            handle->edge_position = end.position;
            handle->cut_index = k;
            handles->push_back(handle.release());
        }
    }

    if (m_radialCuts.empty()) {
        Point3i crossing(0, 0, 0);
        if (!GeomUtil::LineLineIntersectXZ(m_boundary.top.points.front(), m_boundary.bottom.points.back(), m_boundary.bottom.points.front(),
                                           m_boundary.top.points.back(), crossing))
            crossing = Point3i(0, 0, 0);
        // The label holds nine characters: a longer number is cut there, never written past.
        std::string label = std::to_string(m_panelNum + 1LL);
        if (label.size() > kDraw2dLabelChars)
            label.resize(kDraw2dLabelChars);
        const Point2i s = screen(crossing);
        dc->TextOut(s.x, s.y, label.c_str(), static_cast<int>(label.size()));
    }
}

void CSailPanel::DrawFilled(CDC* dc, CSailCuttingPattern* pattern, CBasicSail* sail, Point2i origin, double scale,
                            bool flip, std::list<ui_rect*>* areas)
{
    if (pattern != nullptr)
        m_pattern = pattern;
    if (dc == nullptr || !PrepareDrawing(sail))
        return;

    std::array<CBrush, 4> brushes;
    for (int m = 0; m < 4; ++m) {
        unsigned char rgb[4] = {255, 255, 255, 255};
        if (sail != nullptr)
            sail->GetMaterialColour(m, rgb);
        brushes[static_cast<size_t>(m)].CreateSolidBrush(RGB(rgb[0], rgb[1], rgb[2]));
    }
    auto fill = [&](std::vector<Point2d>& poly, int subPanel) {
        if (poly.size() < 3)
            return;
        int material = GetMaterial(subPanel);
        if (material < 0 || material > 3)
            material = 0;
        CBrush* previous = dc->SelectObject(&brushes[static_cast<size_t>(material)]);
        draw_polygon(dc, origin, scale, flip, poly.data(), static_cast<int>(poly.size()));
        dc->SelectObject(previous);
    };

    // The panel at the foot is filled down to the sail's own foot.
    std::vector<Point3i> foot;
    if (m_panelNum == 0 && sail != nullptr) {
        int n = 0;
        std::unique_ptr<Point3i[]> pts(sail->GetFootPoints(n));
        if (pts && n > 0)
            foot.assign(pts.get(), pts.get() + n);
    }
    const BoundaryLine footLine{foot, Draw2dLength(foot)};
    const BoundaryLine& lower = foot.empty() ? m_boundary.bottom : footLine;

    if (m_radialCuts.empty()) {
        const Draw2dPartEdges edges =
            EdgesOf(0, m_layout.style, m_boundary.top, lower, m_boundary.left, m_boundary.right, m_boundary.mid, nullptr);
        const Outline outline(edges, nullptr, true);
        std::vector<Point2d> poly{outline.CornerPoint(0)};
        outline.Walk(0.0, 4.0 - kSameSpot * 10, poly);
        fill(poly, 0);
        Point3i first[2] = {lower.points.front(), m_boundary.top.points.front()};
        Point3i second[2] = {lower.points.back(), m_boundary.top.points.back()};
        build_ui_rect(origin, scale, flip, areas, first, second, 0);
        return;
    }

    const bool biradial = m_layout.style == biRadial;
    const CSailRadialCut* midSeam = biradial ? m_radialCuts.front() : nullptr;
    if (biradial)
        get_radial_midline(m_radialCuts.front(), sail);
    const int numSegments = m_layout.numSegments;
    // The seams of each part (or of the whole panel) in their order, and where the
    // sub-panels of the part start being numbered.
    struct PartSeams {
        int part;
        size_t from;
        size_t to;
        int firstSubPanel;
    };
    std::vector<PartSeams> parts;
    if (!biradial) {
        parts.push_back({0, 0, m_radialCuts.size(), 0});
    } else {
        const size_t split = std::clamp<size_t>(static_cast<size_t>(std::max(numSegments, 1)), 1, m_radialCuts.size());
        parts.push_back({1, 1, split, 0});
        parts.push_back({2, split, m_radialCuts.size(), static_cast<int>(split)});
    }

    for (const PartSeams& ps : parts) {
        const Draw2dPartEdges edges = EdgesOf(ps.part, biradial ? GetSubStyle(ps.part) : m_layout.style, m_boundary.top,
                                        m_boundary.bottom, m_boundary.left, m_boundary.right, m_boundary.mid, midSeam);
        const Outline outline(edges, m_panelNum == 0 ? &lower.points : nullptr, false);
        // The lines dividing the part, each with the sub-panel before it.
        std::vector<Draw2dSeamLine> lines;
        for (size_t i = ps.from; i < ps.to; ++i) {
            const CSailRadialCut& cut = *m_radialCuts[i];
            Draw2dSeamLine line = FoundEnds(cut, edges);
            if (line.found < 2 && ps.part == 1 && !lines.empty() && lines.back().Meets(panelSelectPoint::topEdge) &&
                lines.back().Meets(panelSelectPoint::bottomEdge)) {
                // Below a seam across the whole part the mid seam closes it.
                line.ends[0] = Draw2dCorner(edges.right.First(), panelSelectPoint::bottomEdge, 3.0);
                line.ends[1] = Draw2dCorner(edges.right.Last(), panelSelectPoint::topEdge, 2.0);
                line.found = 2;
            } else if (line.found == 1) {
                line.ends[1] = SuppliedEnd(cut, edges);
                line.found = 2;
            } else if (line.found == 0 && ps.part != 0) {
                // Along the part's lower edge, from its outer corner to the mid seam's foot.
                line.ends[0] = SuppliedEnd(cut, edges);
                line.ends[1] = ps.part == 1 ? Draw2dCorner(edges.right.First(), panelSelectPoint::bottomEdge, 3.0)
                                            : Draw2dCorner(edges.left.First(), panelSelectPoint::bottomEdge, 0.0);
                line.found = 2;
            }
            lines.push_back(line);
        }
        // The part's outer edge (the luff, or the leech for part 2) lies beside its first
        // sub-panel; a fan's sub-panels climb from its lower end.
        const bool fan = edges.style == fanCut;
        const double outer = ps.part == 2 ? (fan ? 3.0 - 0.01 : 2.5) : (fan ? 0.01 : 0.5);
        const Point3i outerEnds[2] = {ps.part == 2 ? edges.right.First() : edges.left.First(),
                                      ps.part == 2 ? edges.right.Last() : edges.left.Last()};
        const Point3i innerEnds[2] = {ps.part == 2 ? edges.left.First() : edges.right.First(),
                                      ps.part == 2 ? edges.left.Last() : edges.right.Last()};

        const int count = static_cast<int>(lines.size());
        int subPanel = ps.firstSubPanel;
        if (count == 0) {
            std::vector<Point2d> poly{outline.CornerPoint(0)};
            outline.Walk(0.0, 4.0 - kSameSpot * 10, poly);
            fill(poly, subPanel);
            Point3i first[2] = {outerEnds[0], outerEnds[1]};
            Point3i second[2] = {innerEnds[0], innerEnds[1]};
            build_ui_rect(origin, scale, flip, areas, first, second, subPanel);
            continue;
        }
        // A line meeting no edge divides nothing: the sub-panel before it is left empty and
        // the one after it reaches back to the line before.
        auto usable = [&](int j) { return lines[static_cast<size_t>(j)].found == 2; };
        int previous = -1;
        for (int j = 0; j <= count; ++j, ++subPanel) {
            if (j < count && !usable(j))
                continue;
            std::vector<Point2d> poly;
            Point3i first[2];
            Point3i second[2];
            if (previous < 0 && j == count) {
                break;
            } else if (previous < 0) {
                const Draw2dSeamLine& c = lines[static_cast<size_t>(j)];
                const Draw2dSeamLine* next = nullptr;
                for (int q = j + 1; q < count && next == nullptr; ++q)
                    if (usable(q))
                        next = &lines[static_cast<size_t>(q)];
                poly = SideOf(outline, c, Draw2dAwayFrom(c, next, outer));
                first[0] = outerEnds[0];
                first[1] = outerEnds[1];
                second[0] = c.ends[0].point;
                second[1] = c.ends[1].point;
            } else if (j == count) {
                const Draw2dSeamLine& p = lines[static_cast<size_t>(previous)];
                const Draw2dSeamLine* before = nullptr;
                for (int q = previous - 1; q >= 0 && before == nullptr; --q)
                    if (usable(q))
                        before = &lines[static_cast<size_t>(q)];
                // Away from the sub-panels before, or, with none, from the outer edge.
                poly = SideOf(outline, p, before != nullptr ? Draw2dAwayFrom(p, before, outer) : OtherSide(p, outer));
                first[0] = p.ends[0].point;
                first[1] = p.ends[1].point;
                second[0] = innerEnds[0];
                second[1] = innerEnds[1];
            } else {
                const Draw2dSeamLine& p = lines[static_cast<size_t>(previous)];
                const Draw2dSeamLine& c = lines[static_cast<size_t>(j)];
                poly = Between(outline, p, c);
                first[0] = p.ends[0].point;
                first[1] = p.ends[1].point;
                second[0] = c.ends[0].point;
                second[1] = c.ends[1].point;
            }
            fill(poly, subPanel);
            build_ui_rect(origin, scale, flip, areas, first, second, subPanel);
            if (j < count)
                previous = j;
        }
    }
}
