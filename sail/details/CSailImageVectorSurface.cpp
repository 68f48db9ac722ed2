// The vector picture's artwork carried onto the sail, into the 3D scene and into the
// developed panels.
#include "sail/details/CSailImageVector.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/ImagePanel2d.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "platform/GdiPlus.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"
#include "sail/detail/SideView.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <climits>
#include <cmath>
#include <memory>

namespace {

constexpr int kVectorPictureKind = 8;
constexpr int kSideViewAxis = 2;
const Point3i kMissing(INT_MAX, INT_MAX, INT_MAX);
// Half the arms of the crosses through the points on the sail.
constexpr double kDebugCross = 500.0; // 5 mm

bool IsMissing(const Point3i& p)
{
    // A single coordinate at INT_MAX does not make a point missing; all three must hold it.
    return p.x == INT_MAX && p.y == INT_MAX && p.z == INT_MAX;
}

// The unit normal of a panel triangle; (0, 0, 0) for a triangle outside the panel's
// points or without area.
Point3d TriangleNormal(const Point3i* points, int n, const Point3i& triangle)
{
    // The triangle's x, y and z are indexes into the panel's points, not coordinates.
    const int idx[3] = {triangle.x, triangle.y, triangle.z};
    // With no panel n is 0, so every index is refused before the null point list is read.
    for (int i : idx)
        if (i < 0 || i >= n)
            return Point3d(0, 0, 0);
    const Point3d a(points[idx[0]]), b(points[idx[1]]), c(points[idx[2]]);
    const Point3d u(b.x - a.x, b.y - a.y, b.z - a.z), v(c.x - a.x, c.y - a.y, c.z - a.z);
    // The order of the corners decides the side: (0,0,0), (100,0,0), (0,100,0) give (0,0,10000),
    // hence the normal (0,0,1), and swapping the last two gives (0,0,-1).
    const Point3d cross(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    const double len = std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z);
    if (len == 0.0)
        return Point3d(0, 0, 0);
    return Point3d(cross.x / len, cross.y / len, cross.z / len);
}

bool Usable(const SailImageSegment& s, const std::vector<Point3i>& points)
{
    const int n = static_cast<int>(points.size());
    // The range tests come first, so that IsMissing never reads outside the list.
    return s.first >= 0 && s.first < n && s.second >= 0 && s.second < n && !IsMissing(points[s.first]) &&
           !IsMissing(points[s.second]);
}

bool Flipped()
{
    const GlobalSettings* settings = GetGlobalSettings();
    // Without settings the sail counts as not flipped.
    return settings != nullptr && settings->GetFlipped();
}

} // namespace

void CSailImageVector::genGeometry(Point2d centre, CBasicSail* sail)
{
    const double w = GetWidth(true);
    const double h = GetHeight(true);
    // The first corner takes the larger x and the smaller y. With centre (0,0), w 300 and h 200,
    // the corners are (300,-200) and (-300,200).
    m_cornerO = centre + Point2d(w, -h);
    m_cornerT = centre + Point2d(-w, h);
    m_points.clear();
    m_normals.clear();
    SailImageLayout layout = LayOut(m_cornerO, m_cornerT);
    ImagePanel2d* panel = GetTranslationPanel();
    int count = 0;
    // The panel's own points, not a copy.
    const Point3i* panelPoints = panel ? panel->GetPoints3d(count) : nullptr;
    const Point2d c = (m_cornerO + m_cornerT) * 0.5;
    const bool flipped = Flipped();
    // Each pass adds exactly one point and one normal, so both lists stay in step with the layout
    // and its segment indexes can be taken over unchanged.
    for (Point2d q : layout.points) {
        q = q.rotate_about(GetPanelAlignmentAngle(), c);
        // The mirroring follows the rotation and runs about the vertical line through the centre:
        // with c.x at 100, an x of 130 becomes 70. Doing it before the rotation would tilt the
        // picture the other way.
        if (!flipped)
            q.x = 2.0 * c.x - q.x;
        Point3i p;
        Point3i triangle;
        const bool finite = std::isfinite(q.x) && std::isfinite(q.y);
        // A coordinate that is not finite never reaches the panel's search and ends as a missing
        // point.
        if (finite && panel && sail && panel->find3d_from_2d_triangle(q, p, triangle)) {
            sail->GetSurface(0).GetOffset(p);
            m_points.push_back(p);
            // The normal comes from the flat panel triangle that holds the point, not from the
            // sail surface the point has just been moved to.
            m_normals.push_back(TriangleNormal(panelPoints, count, triangle));
        } else {
            // Dropping the point instead would shift all later indexes and join segments to the
            // wrong points.
            m_points.push_back(kMissing);
            m_normals.push_back(Point3d(0, 0, 0));
        }
    }
    m_segments = std::move(layout.segments);
    m_colours = std::move(layout.colours);
}

void CSailImageVector::GetGeometry3D(LineList3D& lines) const
{
    lines.Begin(LineList3D::Lines, 0);
    lines.Color3f(0.05f, 0.16f, 0.56f);
    // The sign picks the side of the sail and the size the distance: 20 mm along the normal when
    // flipped, 40 mm against it otherwise. With the normal (0,0,1) and no flip, a z of 1000
    // becomes -3000.
    const double offset = Flipped() ? 2000.0 : -4000.0;
    for (const Segment& s : m_segments) {
        // A segment naming a point the list does not hold, or one off the sail, has
        // nowhere to go.
        if (!Usable(s, m_points))
            continue;
        for (int i : {s.first, s.second}) {
            Point3i p = m_points[i];
            // The points can be changed through GetPoints without the normals, so the normal's
            // index is tested on its own. After a full read the normals are all zero, and the
            // lines then lie unlifted at their points.
            if (i < static_cast<int>(m_normals.size())) {
                const Point3d& nrm = m_normals[i];
                p = Point3i(p.x + modelunits::roundHalfUp(nrm.x * offset), p.y + modelunits::roundHalfUp(nrm.y * offset),
                            p.z + modelunits::roundHalfUp(nrm.z * offset));
            }
            lines.Vertex3(p);
        }
    }
}

void CSailImageVector::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    if (pattern == nullptr || sail == nullptr)
        return;
    // The set of sizes the picture does not keep is derived afresh from the one it does, before
    // any regeneration uses the sizes with this sail.
    if (GetAbsRel())
        CalculateFromAbsolute(sail);
    else
        CalculateFromRelative(sail);
    if (IsDirty())
        genAll(sail);
    // genAll can leave the picture dirty; nothing is marked then, rather than segments of an
    // earlier layout.
    if (IsDirty())
        return;
    CSailZone& zone = pattern->GetRootZone();
    for (const Segment& s : m_segments) {
        if (!Usable(s, m_points))
            continue;
        // Each segment goes in as a detail of its own, from a local pair, because its two ends
        // need not be neighbours in m_points.
        Point3i line[2] = {m_points[s.first], m_points[s.second]};
        zone.DrawLineDetail(line, 2, -1.0, 0);
    }
}

void CSailImageVector::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                            int index, std::list<selectPoint*>* handles, bool outline, bool artwork, bool mirror)
{
    if (IsDirty() && sail)
        genAll(sail);
    // The frame is drawn first, so the artwork lies over it.
    if (outline)
        DoDraw(g, axis, origin, scale, sail, index, handles, true, false, kVectorPictureKind, mirror);
    if (!IsDirty() && artwork)
        draw_vector_image_2d(g, axis, origin, scale, sail, mirror);
}

void CSailImageVector::draw_vector_image_2d(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale,
                                            CBasicSail*, bool mirror) const
{
    if (static_cast<int>(axis) != kSideViewAxis)
        return;
    // Mirroring negates the horizontal scale only, so a scale of 0.5 becomes -0.5 across and stays
    // 0.5 upwards.
    const double sx = mirror ? -scale : scale;
    const int colours = static_cast<int>(m_colours.size());
    for (const Segment& s : m_segments) {
        if (!Usable(s, m_points))
            continue;
        // The colour index is not checked when a record is read, and the colour list is rebuilt
        // from the artwork's lines, so it can be shorter than the stored segments expect.
        const int argb = s.colour >= 0 && s.colour < colours ? m_colours[s.colour] : CSailImageLineBase::kOpaqueBlack;
        Gdiplus::Pen pen(Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)), 1.0f);
        const Point2i a = sideview::ToScreen(m_points[s.first], origin, sx, scale);
        const Point2i b = sideview::ToScreen(m_points[s.second], origin, sx, scale);
        g.DrawLine(&pen, a.x, a.y, b.x, b.y);
    }
}

void CSailImageVector::DrawGL(CBasicSail* sail, HWND, bool markers, bool artwork, bool)
{
    if (IsDirty() && sail)
        genAll(sail);
    // The markers are drawn here whatever the markers argument says, and the segments are left out
    // because they may belong to an earlier layout.
    if (IsDirty()) {
        DrawDebugGL();
        draw_markers();
        return;
    }
    DrawDebugGL();
    if (markers)
        draw_markers();
    if (artwork)
        draw_vector_image();
}

void CSailImageVector::draw_vector_image() const
{
    glPushMatrix();
    glEnable(GL_LINE_SMOOTH);
    // Line smoothing puts its coverage into alpha, which shows only with blending on.
    glEnable(GL_BLEND);
    glBegin(GL_LINES);
    for (const Segment& s : m_segments) {
        // The test stands before both vertices: GL_LINES pairs them in order, so a lone one would
        // join this segment to the next.
        if (!Usable(s, m_points))
            continue;
        // The scene uses one colour for the whole artwork, the same as GetGeometry3D; the line
        // colours serve the side view only.
        glColor3d(0.05, 0.16, 0.56);
        for (int i : {s.first, s.second})
            glVertex3i(m_points[i].x, m_points[i].y, m_points[i].z);
    }
    glEnd();
    glPopMatrix();
}

void CSailImageVector::DrawDebugGL()
{
    DrawPanelEdgesGL(true);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBegin(GL_LINES);
    // Every point gives six vertices, hence three complete lines; a z of 2000 yields an arm from
    // 1500 to 2500.
    for (const Point3i& p : m_points) {
        if (IsMissing(p))
            continue;
        const double x = p.x, y = p.y, z = p.z;
        glVertex3d(x, y, z - kDebugCross);
        glVertex3d(x, y, z + kDebugCross);
        glVertex3d(x, y - kDebugCross, z);
        glVertex3d(x, y + kDebugCross, z);
        glVertex3d(x - kDebugCross, y, z);
        glVertex3d(x + kDebugCross, y, z);
    }
    glEnd();
}
