// Wire lists drawn in the 3D view (rods or lines) and in the technical drawings.
#include "rig/RigCable.h"

#include "geometry/ModelRounding.h"
#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {
// Rod section of a wire in the 3D view, model units.
constexpr double kRodSize = 500.0;
// A fixed width that the drawing scale does not touch, so wires keep their thickness when the
// drawing is enlarged.
constexpr Gdiplus::REAL kTechnicalPenWidth = 2.0f;

// Only the scaled offset is rounded; the whole-number origin is added afterwards, so moving the
// origin shifts a drawing without changing its rounding.
int Scaled(int v, double scale) { return modelunits::roundHalfUp(v * scale); }

// Which two coordinates of an end go to the drawing's x and up.
using Project = Gdiplus::Point (*)(const Point3i&, Point2i, double);

void DrawSorted(std::vector<RigCable>& cables, Gdiplus::Graphics& g, Point2i origin, double scale,
                bool (*less)(const RigCable&, const RigCable&), bool enabledOnly, Project project)
{
    // Sorts the caller's own list, so the new order stays in m_cables after the call and later 3D
    // drawing follows it. The sort is not stable: wires that compare equal may change places.
    std::sort(cables.begin(), cables.end(), less);
    const Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), kTechnicalPenWidth);
    for (const RigCable& c : cables) {
        if (enabledOnly && !c.isEnabled())
            continue;
        g.DrawLine(&pen, project(c.getEndPoint0(), origin, scale), project(c.getEndPoint1(), origin, scale));
    }
}
} // namespace

void RigCables::DrawCables(const colourRef& colour) const
{
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    GLUquadric* quadric = gluNewQuadric();
    glEnable(GL_POLYGON_SMOOTH);
    for (const RigCable& c : m_cables) {
        if (!c.isEnabled())
            continue;
        const Point3i a = c.getEndPoint0();
        const Point3i b = c.getEndPoint1();
        UiUtils::GLDrawSimpleRod(quadric, Point3d(a.x, a.y, a.z), Point3d(b.x, b.y, b.z), kRodSize, kRodSize, false);
    }
    glDisable(GL_POLYGON_SMOOTH);
    gluDeleteQuadric(quadric);
}

void RigCables::DrawCablesSimple(const colourRef& colour, float lineWidth) const
{
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    // The width has to be set before glBegin, as OpenGL rejects the call inside a begin/end pair.
    // It stays in force afterwards.
    glLineWidth(lineWidth);
    glBegin(GL_LINES);
    for (const RigCable& c : m_cables) {
        if (!c.isEnabled())
            continue;
        const Point3i a = c.getEndPoint0();
        const Point3i b = c.getEndPoint1();
        glVertex3i(a.x, a.y, a.z);
        glVertex3i(b.x, b.y, b.z);
    }
    glEnd();
}

void RigCables::DrawTechnical(Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis)
{
    // An axis outside 0 to 2 draws nothing and leaves the wires in their present order.
    switch (planeAxis) {
    case 0:
        DrawTechnicalXZ(g, origin, scale);
        break;
    case 1:
        DrawTechnicalXY(g, origin, scale);
        break;
    case 2:
        DrawTechnicalYZ(g, origin, scale);
        break;
    default:
        break;
    }
}

void RigCables::DrawTechnicalXZ(Gdiplus::Graphics& g, Point2i origin, double scale)
{
    // x runs to the right and z up; z is subtracted because GDI+ y grows downwards. With origin
    // (100, 400) and scale 0.01, the point (2000, 0, 5000) lands at (120, 350). Disabled wires are
    // drawn too.
    DrawSorted(m_cables, g, origin, scale, MidPointComparatorY, false, [](const Point3i& p, Point2i o, double s) {
        return Gdiplus::Point(o.x + Scaled(p.x, s), o.y - Scaled(p.z, s));
    });
}

void RigCables::DrawTechnicalXY(Gdiplus::Graphics& g, Point2i origin, double scale)
{
    // y runs across and x up. Of the three views, this one alone leaves out disabled wires.
    DrawSorted(m_cables, g, origin, scale, MidPointComparatorZ, true, [](const Point3i& p, Point2i o, double s) {
        return Gdiplus::Point(o.x + Scaled(p.y, s), o.y - Scaled(p.x, s));
    });
}

void RigCables::DrawTechnicalYZ(Gdiplus::Graphics& g, Point2i origin, double scale)
{
    DrawSorted(m_cables, g, origin, scale, MidPointComparatorX, false, [](const Point3i& p, Point2i o, double s) {
        return Gdiplus::Point(o.x + Scaled(p.y, s), o.y - Scaled(p.z, s));
    });
}
