// Drawing one imported panel: its triangles on a device context, and its edges,
// triangles and details in OpenGL.
#include "cutting/import/DAZPanel2d.h"

#include "platform/Dc.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Half the depth of a detail's ribbon and of a mark's squares (3 cm).
constexpr double kDetailHalfWidth = 3000.0;

void Vertex(const Point3d& p) { glVertex3d(p.x, p.y, p.z); }

// r, g and b are switches of 0 or 1 that pick the channels, and the brightness climbs with the
// index, so the dark end marks where the edge starts. With 4 points the levels are 0, 63, 127 and
// 191; full 255 is not reached. An empty edge skips the loop, so the division by n never meets
// zero.
void RampedStrip(const std::vector<Point3d>& pts, int r, int g, int b)
{
    const int n = static_cast<int>(pts.size());
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i) {
        const int v = 255 * i / n;
        glColor3ub(static_cast<GLubyte>(r * v), static_cast<GLubyte>(g * v), static_cast<GLubyte>(b * v));
        Vertex(pts[i]);
    }
    glEnd();
}

} // namespace

void DAZPanel2d::DrawTriangles(CDC* dc, double scale, Point2i origin) const
{
    if (dc == nullptr)
        return;
    // The panel is seen from the side: x runs right, z runs up and the depth y is dropped. The z
    // term is subtracted because device rows count downwards. scale is model units per device unit
    // and must not be zero; at 1000, a point at z = 2500 lands 2 rows above the origin.
    auto device = [&](int v) {
        const Point3d p = GetEdgePointByIndex(v);
        return POINT{origin.x + static_cast<int>(std::trunc(p.x / scale)), origin.y - static_cast<int>(std::trunc(p.z / scale))};
    };
    for (const Tri& tri : GetTriStrip()) {
        const POINT a = device(tri.vertex0), b = device(tri.vertex1), c = device(tri.vertex2);
        dc->MoveTo(a);
        dc->LineTo(b);
        dc->LineTo(c);
        dc->LineTo(a);
    }
}

void DAZPanel2d::DrawEdgesGL() const
{
    RampedStrip(m_top3d.points, 0, 0, 1);
    RampedStrip(m_bottom3d.points, 1, 0, 0);
    RampedStrip(m_leech3d.points, 1, 1, 0);
    RampedStrip(m_luff3d.points, 1, 0, 1);
}

void DAZPanel2d::DrawEdgesSimpleGL(const float colour[4]) const
{
    // BottomLeft and TopRight below read the first point of an edge and throw on an empty one, so
    // both edges are checked first.
    if (m_top3d.points.empty() || m_bottom3d.points.empty())
        return;
    glColor4fv(colour);
    glBegin(GL_LINE_STRIP);
    for (const Point3d& p : m_top3d.points)
        Vertex(p);
    // The top ends at the luff, so one more vertex at the bottom's luff corner closes that side
    // with a straight line. The bottom strip closes the leech in the same way, and the stored luff
    // and leech curves are not drawn.
    Vertex(BottomLeft());
    glEnd();
    glBegin(GL_LINE_STRIP);
    for (const Point3d& p : m_bottom3d.points)
        Vertex(p);
    Vertex(TopRight());
    glEnd();
}

void DAZPanel2d::DrawInputEdgesGL(const float colour[4]) const
{
    if (m_top2d.points.empty() || m_bottom2d.points.empty())
        return;
    glColor4fv(colour);
    // The flat edges are shown in the plane y = 0 with flat y as height. An empty luff or leech
    // simply adds no vertices.
    for (const polyLine2d* e : {&m_top2d, &m_luff2d, &m_bottom2d, &m_leech2d}) {
        glBegin(GL_LINE_STRIP);
        for (const Point2d& p : e->points)
            glVertex3d(p.x, 0.0, p.y);
        glEnd();
    }
}

void DAZPanel2d::DrawTrianglesGL(int highlighted) const
{
    const std::vector<Tri>& strip = GetTriStrip();
    if (strip.empty())
        return;
    glColor3d(0.5, 0.5, 0.5);
    glBegin(GL_LINES);
    for (const Tri& tri : strip) {
        const Point3d a = GetEdgePointByIndex(tri.vertex0);
        const Point3d b = GetEdgePointByIndex(tri.vertex1);
        const Point3d c = GetEdgePointByIndex(tri.vertex2);
        Vertex(a), Vertex(b);
        Vertex(b), Vertex(c);
        Vertex(c), Vertex(a);
    }
    glEnd();
    // highlighted indexes the strip that GetTriStrip selects, not a fixed one. An index outside
    // it, such as -1, fills no triangle.
    if (highlighted >= 0 && highlighted < static_cast<int>(strip.size())) {
        const Tri& tri = strip[static_cast<size_t>(highlighted)];
        glColor3d(1.0, 0.0, 0.0);
        glBegin(GL_TRIANGLES);
        Vertex(GetEdgePointByIndex(tri.vertex0));
        Vertex(GetEdgePointByIndex(tri.vertex1));
        Vertex(GetEdgePointByIndex(tri.vertex2));
        glEnd();
    }
}

void DAZPanel2d::DrawDetailsGL() const
{
    float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GetGlobalSettings()->Get3DDetailColour(colour);
    // The colour goes in as a material because the details are meant for lit drawing, where
    // glColor has no effect unless colour material is enabled.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
    const double h = kDetailHalfWidth;
    for (const auto& d : m_details) {
        if (d->kind == "T")
            continue;
        const std::vector<Point3d>& p = d->points3d;
        // Only points that were placed are drawn.
        const int m = std::min(d->count, static_cast<int>(p.size()));
        // A detail with several points becomes a ribbon, one quad per segment, widened by h to
        // both sides in y. The corners go plus, minus, minus, plus so that the outline runs round
        // the quad and does not cross itself.
        if (m > 1) {
            glBegin(GL_QUADS);
            for (int k = 0; k + 1 < m; ++k) {
                Vertex(p[k] + Point3d(0.0, h, 0.0));
                Vertex(p[k] - Point3d(0.0, h, 0.0));
                Vertex(p[k + 1] - Point3d(0.0, h, 0.0));
                Vertex(p[k + 1] + Point3d(0.0, h, 0.0));
            }
            glEnd();
        } else if (m == 1) {
            // A single point has no direction to follow, so it gets two crossing squares of side
            // 2h: one facing along x, the other facing along z.
            const Point3d c = p[0];
            glBegin(GL_QUADS);
            Vertex(Point3d(c.x, c.y - h, c.z - h));
            Vertex(Point3d(c.x, c.y + h, c.z - h));
            Vertex(Point3d(c.x, c.y + h, c.z + h));
            Vertex(Point3d(c.x, c.y - h, c.z + h));
            Vertex(Point3d(c.x - h, c.y - h, c.z));
            Vertex(Point3d(c.x + h, c.y - h, c.z));
            Vertex(Point3d(c.x + h, c.y + h, c.z));
            Vertex(Point3d(c.x - h, c.y + h, c.z));
            glEnd();
        }
    }
}
