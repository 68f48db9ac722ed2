// Drawing and dragging the measuring lines of the fibre measures.
#include "fibres/detail/MeasureLine.h"

#include "geometry/Point3d.h"
#include "geometry/fiberSelectPoint.h"
#include "molds/CSailMold.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace fibre_measures {

namespace {
// The pick radius of a measure's end, pixels.
constexpr int kPickRadius = 5;
// The one count serves as both slices and stacks of a handle sphere.
constexpr int kSphereSlices = 10;

Point3i Rounded(const Point3d& p) { return Point3i(p); }
} // namespace

// The view struct is const, but its pointers are not: the matrices and viewport are written
// through them into the caller's arrays. PointUnderMouse later works from those arrays, so a drag
// depends on an earlier selected draw with a pick list.
void DrawMeasureLine(const Point3i& p1, const Point3i& p2, bool selected, const colourRef& colour,
                     std::list<fiberSelectPoint*>* picks, int ownIndex, int ownerKind, double radiusFactor,
                     const MeasureView& view)
{
    if (selected)
        glColor3f(0.0f, 1.0f, 0.0f);
    else
        glColor4f(colour.r, colour.g, colour.b, colour.a);
    glBegin(GL_LINES);
    glVertex3d(p1.x, p1.y, p1.z);
    glVertex3d(p2.x, p2.y, p2.z);
    glEnd();
    // An unselected measure, or a draw without a pick list, leaves the stored view as it was.
    if (!selected || !picks)
        return;

    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    // The handles are 15 pixels across at the near plane.
    Point3d a, b;
    // Unprojecting two window points 15 pixels apart at depth 0 turns that screen distance into
    // model units, so the handle radius follows the zoom.
    gluUnProject(10.0, 10.0, 0.0, view.modelview, view.projection, view.viewport, &a.x, &a.y, &a.z);
    gluUnProject(25.0, 10.0, 0.0, view.modelview, view.projection, view.viewport, &b.x, &b.y, &b.z);
    const double radius = (b - a).norm() * radiusFactor;

    glColor3f(0.0f, 0.0f, 0.0f);
    GLUquadric* quadric = gluNewQuadric();
    for (const Point3i& p : {p1, p2}) {
        glTranslated(p.x, p.y, p.z);
        gluSphere(quadric, radius, kSphereSlices, kSphereSlices);
        // Moving back keeps the second handle from being offset by the first.
        glTranslated(-p.x, -p.y, -p.z);
    }
    gluDeleteQuadric(quadric);

    // Item 0 is p1 and item 1 is p2.
    int item = 0;
    for (const Point3i& p : {p1, p2}) {
        Point3d w;
        gluProject(p.x, p.y, p.z, view.modelview, view.projection, view.viewport, &w.x, &w.y, &w.z);
        picks->push_back(new fiberSelectPoint(Point2i(static_cast<int>(w.x), static_cast<int>(w.y)), p, kPickRadius,
                                              item++, ownIndex, static_cast<fiberSelType_t>(ownerKind)));
    }
}

// Projects the picked point to get its window depth, then unprojects the mouse at that depth. The
// mouse goes to GLU unchanged, so its y must count up from the bottom of the window. On false, out
// is untouched.
bool PointUnderMouse(const fiberSelectPoint& pick, Point2i mouse, CSailMold* mold, const MeasureView& view,
                     Point3i& out)
{
    Point3d w;
    const Point3i& m = pick.modelPoint;
    if (gluProject(m.x, m.y, m.z, view.modelview, view.projection, view.viewport, &w.x, &w.y, &w.z) != GL_TRUE)
        return false;
    Point3d p;
    if (gluUnProject(mouse.x, mouse.y, w.z, view.modelview, view.projection, view.viewport, &p.x, &p.y, &p.z) !=
        GL_TRUE)
        return false;
    if (mold)
        mold->ComputeOffset(p);
    out = Rounded(p);
    return true;
}

} // namespace fibre_measures
