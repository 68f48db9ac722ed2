// A panel or patch of the packaged mold's zone tree: its alignment and its drawing.
#include "molds/CMeshPanel.h"
#include "geometry/ModelRounding.h"
#include "molds/detail/TarnelPolylines.h"

#include "geometry/GeomUtil.h"
#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"
#include "platform/Rand.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Only the end points count, so bends are ignored and a closed or single-point line gives the zero
// vector.
Point2d Direction(const std::vector<Point2d>& line)
{
    return line.empty() ? Point2d() : line.back() - line.front();
}

// Screen y grows downwards, so y is subtracted. Point (1.5, 2) at scale 10 with offset (100, 200)
// lands on (115, 180).
Gdiplus::Point ToScreen(Point2d p, Point2i offset, double scale)
{
    return Gdiplus::Point(offset.x + modelunits::roundHalfUp(p.x * scale),
                          offset.y - modelunits::roundHalfUp(p.y * scale));
}

} // namespace

CMeshPanel::CMeshPanel(std::vector<Point2d> outline) : m_outline(std::move(outline)) {}

void CMeshPanel::SetAlignmentLines(std::vector<Point2d> first, std::vector<Point2d> second)
{
    m_line1 = std::move(first);
    m_line2 = std::move(second);
}

// Types 1 and 2 use one line each; any other type adds both. The sum is taken before normalising,
// so the longer line weighs more: (3, 0) and (0, 4) give (0.6, 0, 0.8). Opposite lines of equal
// length cancel out.
Point3d CMeshPanel::GetAlignmentVec() const
{
    Point2d d;
    if (m_alignmentType == 1)
        d = Direction(m_line1);
    else if (m_alignmentType == 2)
        d = Direction(m_line2);
    else
        d = Direction(m_line1) + Direction(m_line2);
    const double length = d.norm();
    // Lines that give no direction give the zero vector, never a division by zero.
    if (length == 0.0)
        return Point3d();
    return Point3d(d.x / length, 0.0, d.y / length);
}

// Both lines become the same segment from the origin, so GetAlignmentVec gives the same direction
// whatever the alignment type.
void CMeshPanel::SetAlignmentVec(Point2d d)
{
    m_line1 = {Point2d(), d};
    m_line2 = m_line1;
}

bool CMeshPanel::Contains(Point2d p) const
{
    return tarnelpolylines::StrictlyInside(m_outline, p);
}

void CMeshPanel::DrawGL() const
{
    // The colour is drawn anew at each call, so a panel does not keep it from one redraw to the
    // next.
    glColor3ub(static_cast<GLubyte>(platform::rand() % 255), static_cast<GLubyte>(platform::rand() % 255),
               static_cast<GLubyte>(platform::rand() % 255));
    glLineWidth(4.0f);
    glBegin(GL_LINE_STRIP);
    for (const Point2d& p : m_outline)
        glVertex3d(p.x, 0.0, p.y);
    glEnd();
    // The alignment is drawn as a line of length 1 from the mean of the outline points. The check
    // keeps the mean from dividing by zero.
    if (!m_outline.empty()) {
        Point2d mean;
        for (const Point2d& p : m_outline)
            mean = mean + p;
        mean = mean / static_cast<double>(m_outline.size());
        const Point3d v = GetAlignmentVec();
        glBegin(GL_LINES);
        glVertex3d(mean.x, 0.0, mean.y);
        glVertex3d(mean.x + v.x, 0.0, mean.y + v.z);
        glEnd();
    }
    glLineWidth(1.0f);
}

void CMeshPanel::DrawFilled(Gdiplus::Graphics& g, const std::vector<colourRef>& colours, Point2i offset,
                            double scale) const
{
    if (m_outline.size() < 2)
        return;
    // Opaque black stands in when the material index is outside the colour list.
    Gdiplus::Color colour(255, 0, 0, 0);
    if (m_material >= 0 && static_cast<size_t>(m_material) < colours.size()) {
        const colourRef& c = colours[static_cast<size_t>(m_material)];
        colour = Gdiplus::Color(c.GetAlphab(), c.GetRedb(), c.GetGreenb(), c.GetBlueb());
    }
    std::vector<Gdiplus::Point> polygon;
    polygon.reserve(m_outline.size() - 1);
    // The last outline point is left out: the outline is taken to end where it began, and
    // FillPolygon closes the shape itself.
    for (size_t i = 0; i + 1 < m_outline.size(); ++i)
        polygon.push_back(ToScreen(m_outline[i], offset, scale));
    Gdiplus::SolidBrush brush(colour);
    g.FillPolygon(&brush, polygon.data(), static_cast<int>(polygon.size()), Gdiplus::FillModeWinding);
}

void CMeshPanel::DrawAlignment(Gdiplus::Graphics& g, double scale, Point2i offset) const
{
    if (m_line1.empty() || m_line2.empty())
        return;
    const Point2d s1 = m_line1.front();
    const Point2d e1 = m_line1.back();
    const Point2d s2 = m_line2.front();
    const Point2d e2 = m_line2.back();
    // Gives a vector four pixels long on screen: at scale 20 it measures 0.2 in panel units. A
    // zero vector is returned unchanged to avoid dividing by its length.
    auto fourPixels = [scale](Point2d d) {
        const double length = d.norm();
        return length == 0.0 ? d : d * (4.0 / scale / length);
    };
    const Point2d u = fourPixels(s2 - s1);
    const Point2d v = fourPixels(e2 - e1);
    Point2d o;
    Point2d q;
    // Type 1 shifts the first line four pixels towards the second, type 2 the second towards the
    // first, and any other type takes the line midway between them.
    if (m_alignmentType == 1) {
        o = s1 + u;
        q = e1 + v;
    } else if (m_alignmentType == 2) {
        o = s2 - u;
        q = e2 - v;
    } else {
        o = (s1 + s2) / 2.0;
        q = (e1 + e2) / 2.0;
    }
    const Point2d middle = (o + q) / 2.0;
    const Point2d along = q - o;
    // Both ends are pushed out by ten times the line's length and then cut back to the outline,
    // searching from the middle. From (0, 0) and (1, 0) they reach (-10, 0) and (11, 0). An end
    // that finds no crossing keeps its earlier place.
    const Point2d farO = o - along * 10.0;
    const Point2d farQ = q + along * 10.0;
    std::vector<Point2d> outline(m_outline);
    Point2d hit;
    if (GeomUtil::PolylineLineIntersect(outline.data(), static_cast<int>(outline.size()), middle, farO, hit))
        o = hit;
    if (GeomUtil::PolylineLineIntersect(outline.data(), static_cast<int>(outline.size()), middle, farQ, hit))
        q = hit;
    Gdiplus::Pen pen(Gdiplus::Color(255, 131, 57, 198), 2.0f);
    g.DrawLine(&pen, ToScreen(o, offset, scale), ToScreen(q, offset, scale));
}
