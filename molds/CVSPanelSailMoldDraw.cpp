// The panel mold shown: each mold panel filled with its seams and cut lines, the
// perimeter and the seam splits in OpenGL, a panel's flat model and the line lists
// the 3D scene builds its mold elements from. All in the plane y = 0 of the layout.
#include "molds/CVSPanelSailMold.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "render/Model3D.h"
#include "render/Model3DBuilder.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <memory>

namespace {

using PanelData = CVSPanelSailMold::PanelData;

// Seams and details in dark grey, partly transparent.
constexpr float kLineGrey[4] = {0.3f, 0.3f, 0.3f, 0.85f};
// Red marks the perimeter and the seam splits, and also the edge extra lines while the cut
// knockback/cutout setting is on; with it off those lines are green.
constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
// The split lines are dashed: 10 pixels on, 10 off.
constexpr GLint kSplitStippleFactor = 10;
// OpenGL reads a stipple pattern from its lowest bit, which is 0 here, so a dashed line starts
// with a gap.
constexpr GLushort kSplitStipplePattern = 0xAAAA;

// Owns an array handed out by PanelData, so the helpers below can return early without leaking it.
struct Line {
    std::unique_ptr<Point2d[]> pts;
    int n = 0;
};

Line Cut(const PanelData& d, int edge)
{
    Line l;
    l.pts.reset(d.GetLayoutCutPoints(edge, l.n));
    // For a cut line n comes straight from the panel, so it is cleared when there is no array;
    // later loops and index checks can then trust n alone.
    if (!l.pts)
        l.n = 0;
    return l;
}

Line Seam(const PanelData& d, int edge)
{
    Line l;
    l.pts.reset(d.GetLayoutSeamPoints(edge, l.n));
    return l;
}

// Appends an open polyline as independent segments, so inner points appear twice: A, B, C becomes
// A, B, B, C. A null array or fewer than two points adds nothing.
void AddSegments(std::vector<Point3f>& lines, const Point2d* pts, int n)
{
    for (int k = 0; pts && k + 1 < n; ++k) {
        lines.emplace_back(static_cast<float>(pts[k].x), 0.0f, static_cast<float>(pts[k].y));
        lines.emplace_back(static_cast<float>(pts[k + 1].x), 0.0f, static_cast<float>(pts[k + 1].y));
    }
}

void AddSegments(std::vector<Point3f>& lines, const std::vector<Point2d>& pts)
{
    AddSegments(lines, pts.data(), static_cast<int>(pts.size()));
}

// The panel as one fan around the middle of its top and bottom ends: the left edge
// up, the top along, the right and bottom edges back.
std::vector<Point2d> FanVertices(const PanelData& d)
{
    // The walk depends on the direction of the edges: left and right run from bottom to top,
    // bottom and top from the luff side to the leech side.
    const Line L = Cut(d, 1), R = Cut(d, 3), B = Cut(d, 0), T = Cut(d, 2);
    std::vector<Point2d> fan;
    if (T.n < 1 || B.n < 1)
        return fan;
    // The hub is the mean of the four end points, so both lines need at least one point. Without
    // them the fan stays empty and the callers emit no vertices.
    fan.push_back((T.pts[0] + T.pts[T.n - 1] + B.pts[0] + B.pts[B.n - 1]) * 0.25);
    for (int k = 0; k < L.n; ++k)
        fan.push_back(L.pts[k]);
    // Starting at 1 skips the corner already pushed as the last left point; the two loops below
    // start at n - 2 for the same reason. With two points per edge the fan has 1 + 2 + 1 + 1 + 1 =
    // 6 vertices, and the last one is the bottom left corner again, which closes it.
    for (int k = 1; k < T.n; ++k)
        fan.push_back(T.pts[k]);
    for (int k = R.n - 2; k >= 0; --k)
        fan.push_back(R.pts[k]);
    for (int k = B.n - 2; k >= 0; --k)
        fan.push_back(B.pts[k]);
    return fan;
}

void Vertex(const Point2d& p) { glVertex3d(p.x, 0.0, p.y); }

// Draws n - 1 separate segments from n points. The null test sits in the loop condition so that
// glBegin and glEnd stay paired even when nothing is drawn.
void DrawSegments(const Point2d* pts, int n)
{
    glBegin(GL_LINES);
    for (int k = 0; pts && k + 1 < n; ++k) {
        Vertex(pts[k]);
        Vertex(pts[k + 1]);
    }
    glEnd();
}

void DrawStrip(const Point2d* pts, int n)
{
    glBegin(GL_LINE_STRIP);
    for (int k = 0; pts && k < n; ++k)
        Vertex(pts[k]);
    glEnd();
}

void Colour(const colourRef& c) { glColor4f(c.r, c.g, c.b, c.a); }

} // namespace

// Fills the panel first and then draws the details, seams and cut edges over it. The colour and
// line width set here stay in the OpenGL state, so callers set their own before drawing on.
void CVSPanelSailMold::PanelData::DrawGL(bool extraLines) const
{
    const GlobalSettings* settings = GetGlobalSettings();
    Colour(settings->GetSurfaceColour());
    glBegin(GL_TRIANGLE_FAN);
    for (const Point2d& p : FanVertices(*this))
        Vertex(p);
    glEnd();

    glColor4fv(kLineGrey);
    glLineWidth(2.0f);
    if (extraLines) {
        for (int i = 0; i < panel->GetNumExtraLines(); ++i) {
            Line l;
            l.pts.reset(GetLayoutExtraLine(i, l.n));
            DrawSegments(l.pts.get(), l.n);
        }
    }
    for (int edge = 0; edge < 4; ++edge) {
        // An edge without a seam yields null and n = 0, which draws an empty strip.
        const Line seam = Seam(*this, edge);
        DrawStrip(seam.pts.get(), seam.n);
    }

    Colour(settings->Get3DPanelColour());
    glLineWidth(2.0f);
    for (int edge : {1, 3, 0, 2}) {
        const Line cut = Cut(*this, edge);
        DrawSegments(cut.pts.get(), cut.n);
    }
}

void CVSPanelSailMold::PanelData::GetFlatModel(Model3D& model) const
{
    Model3DBuilder builder;
    builder.Begin(Model3DBuilder::TriangleFan);
    // The whole panel lies in the plane y = 0, so one normal along y serves every vertex.
    builder.Normal3(0.0f, 1.0f, 0.0f);
    builder.Tex2(0.0f, 0.0f);
    for (const Point2d& p : FanVertices(*this))
        builder.Vertex3(static_cast<float>(p.x), 0.0f, static_cast<float>(p.y));
    builder.End(model, false, false);
}

void CVSPanelSailMold::PanelData::GetOutlineLines(std::vector<Point3f>& lines) const
{
    for (int edge : {1, 3, 0, 2}) {
        const Line cut = Cut(*this, edge);
        AddSegments(lines, cut.pts.get(), cut.n);
    }
}

void CVSPanelSailMold::PanelData::GetSeamLines(std::vector<Point3f>& lines) const
{
    for (int edge = 0; edge < 4; ++edge) {
        const Line seam = Seam(*this, edge);
        AddSegments(lines, seam.pts.get(), seam.n);
    }
}

// Sorts the extra lines into two lists: the numbered detail lines go to lines, the panel's edge
// extra lines to edgeLines. Both lists are appended to.
void CVSPanelSailMold::PanelData::GetDetailLines(std::vector<Point3f>& lines, std::vector<Point3f>& edgeLines) const
{
    for (int i = 0; i < panel->GetNumExtraLines(); ++i) {
        Line l;
        l.pts.reset(GetLayoutExtraLine(i, l.n));
        AddSegments(lines, l.pts.get(), l.n);
    }
    for (const Panel2d::extra_line* e : panel->GetEdgeExtraLines()) {
        if (!e)
            continue;
        std::vector<Point2d> pts;
        // Edge extra lines are stored in the panel's own coordinates, unlike the arrays from the
        // GetLayout methods, so each point has to be moved into the layout here.
        for (const Point2d& p : e->points)
            pts.push_back(ToLayout(p.x, p.y));
        AddSegments(edgeLines, pts);
    }
}

bool CVSPanelSailMold::GetSplitLine(int i, Point2d& s, Point2d& e)
{
    // Split i belongs to the gap between panels i and i + 1, so i must index both the panels and
    // the spacings, whose lengths can differ after SetPanelSpacings.
    if (i < 0 || static_cast<size_t>(i) >= panels.size() || static_cast<size_t>(i) >= spacings.size())
        return false;
    double o = spacings[static_cast<size_t>(i)];
    // The normal used below lies to the left of the top chord. In a flipped layout the chord runs
    // the other way and its left normal points back into the panel, so the sign of the gap is
    // turned to keep the line in the gap.
    if (GetGlobalSettings()->GetFlipped())
        o = -o;
    const Line T = Cut(panels[static_cast<size_t>(i)], 2);
    if (T.n < 2)
        return false;
    const Point2d d = T.pts[T.n - 1] - T.pts[0];
    const double len = d.norm();
    if (len == 0.0)
        return false;
    // The top chord moved half the gap out, into the middle of the gap.
    const Point2d L = Point2d(-d.y, d.x) / len;
    // For a top chord from (0, 100) to (1000, 100) and a gap of 200 the normal is (0, 1), and the
    // split line runs from (0, 200) to (1000, 200).
    s = T.pts[0] + L * (o / 2);
    e = T.pts[T.n - 1] + L * (o / 2);
    Point2d hit;
    // Each end moves to the perimeter line only on a hit; otherwise it stays level with the end of
    // the top chord. Moving s first does not disturb the leech cut, since the new s is still on
    // the same line.
    if (luffLine.size() >= 2 &&
        GeomUtil::PolylineLineProjectedIntersect(luffLine.data(), static_cast<int>(luffLine.size()), s, e, hit) == 1)
        s = hit;
    if (leechLine.size() >= 2 &&
        GeomUtil::PolylineLineProjectedIntersect(leechLine.data(), static_cast<int>(leechLine.size()), s, e, hit) ==
            1)
        e = hit;
    return true;
}

void CVSPanelSailMold::DrawGL(double lineWidth, bool, bool, bool details, bool)
{
    for (const PanelData& d : panels)
        d.DrawGL(details);

    glColor4fv(kRed);
    glLineWidth(static_cast<GLfloat>(2.0 * lineWidth));
    for (const std::vector<Point2d>* line : {&luffLine, &leechLine, &footLine, &headLine})
        DrawSegments(line->data(), static_cast<int>(line->size()));

    // Saves the line width and the stipple state, so that glPopAttrib ends the dashing for
    // whatever is drawn next.
    glPushAttrib(GL_LINE_BIT);
    glLineWidth(static_cast<GLfloat>(4.0 * lineWidth));
    glLineStipple(kSplitStippleFactor, kSplitStipplePattern);
    glEnable(GL_LINE_STIPPLE);
    // Spacings and seam splits are set independently and may differ in length, so the loop stops
    // at the shorter one.
    for (size_t i = 0; i < spacings.size() && i < seamSplits.size(); ++i) {
        Point2d s;
        Point2d e;
        if (!seamSplits[i] || !GetSplitLine(static_cast<int>(i), s, e))
            continue;
        glColor4fv(kRed);
        glBegin(GL_LINES);
        Vertex(s);
        Vertex(e);
        glEnd();
    }
    glLineWidth(static_cast<GLfloat>(lineWidth));
    glPopAttrib();
}

void CVSPanelSailMold::DrawKnockbackAndCutoutGL(double lineWidth)
{
    glColor4fv(GetGlobalSettings()->GetCutKnockbackCutout() ? kRed : kGreen);
    glLineWidth(static_cast<GLfloat>(2.0 * lineWidth));
    for (const PanelData& d : panels) {
        for (const Panel2d::extra_line* e : d.panel->GetEdgeExtraLines()) {
            if (!e)
                continue;
            glBegin(GL_LINE_STRIP);
            for (const Point2d& p : e->points)
                Vertex(d.ToLayout(p.x, p.y));
            glEnd();
        }
    }
    glLineWidth(static_cast<GLfloat>(lineWidth));
}

void CVSPanelSailMold::GetEdgeLines3D(std::vector<Point3f>& lines, std::vector<Point3f>& splitLines)
{
    for (const std::vector<Point2d>* line : {&luffLine, &leechLine, &footLine, &headLine})
        AddSegments(lines, *line);
    // Follows the same conditions as the split loop in DrawGL, so the 3D scene gets the same split
    // lines as the OpenGL view.
    for (size_t i = 0; i < spacings.size() && i < seamSplits.size(); ++i) {
        Point2d s;
        Point2d e;
        if (seamSplits[i] && GetSplitLine(static_cast<int>(i), s, e))
            AddSegments(splitLines, std::vector<Point2d>{s, e});
    }
}
