// Spars, cables and fittings drawn in OpenGL: arrows, oval rods, flat ovals, quads and
// boxes.
#include "render/UiUtils.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/CString.h"
#include "platform/MessageSink.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Draws rods and arrows as GLU cylinders laid along a vector, and ovals, quads and boxes as plain
// vertices. GLU builds a cylinder from the origin up the z axis, so TurnOntoZ finds the rotation
// that lays it along the wanted direction, inside a matrix that is pushed before and popped after.
// The quadric stays with the caller, and the modes set on it outlast the call.
constexpr double kHalfTurn = modelunits::kPi;
constexpr double kQuarterTurn = modelunits::kHalfPi;
constexpr int kArrowSlices = 12;
constexpr int kArrowStacks = 4;
constexpr int kRodSlices = 12;
constexpr int kRodStacks = 10;

// The rotation that takes the z axis onto d: about z x d by the angle between them;
// a d along -z turns half a turn about x, one along +z not at all.
struct AxisTurn {
    Point3d axis;
    double angle = 0.0;
};

AxisTurn TurnOntoZ(const Point3d& d)
{
    AxisTurn t;
    // For d = (1, 0, 0) the axis is (0, 1, 0) and the angle a quarter turn. A zero d ends with a
    // zero axis and angle 0.
    t.axis = Point3d(-d.y, d.x, 0.0);
    if (t.axis.norm() > 0.0) {
        // Rounding can push the quotient just above 1, where acos returns NaN.
        t.angle = std::acos(std::min(1.0, d.z / d.norm()));
        t.axis = t.axis / t.axis.norm();
    } else if (d.z < 0.0) {
        t.axis = Point3d(1.0, 0.0, 0.0);
        t.angle = -kHalfTurn;
    }
    return t;
}

double Degrees(double radians) { return radians * 180.0 / kHalfTurn; }

// Errors the driver has collected are shown, not swallowed, and drawing goes on.
void WarnOnGLError(const char* format)
{
    // glGetError hands out one recorded error and clears it, so a call here shows at most one. It
    // must not run between glBegin and glEnd.
    const GLenum code = glGetError();
    if (code == GL_NO_ERROR)
        return;
    CString text;
    text.Format(format, reinterpret_cast<const char*>(gluErrorString(code)));
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

constexpr const char* kBeforeCylinder = "UiUtils - BEFORE Draw gluCylinder: %s\n";
constexpr const char* kAfterCylinder = "UiUtils - Draw gluCylinder : %s\n";

} // namespace

void UiUtils::GLDrawArrow(GLUquadric* quadric, Point3d from, Point3d to, double size)
{
    if (quadric == nullptr)
        return;
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    const Point3d d = to - from;
    const double length = d.norm();
    const AxisTurn turn = TurnOntoZ(d);
    const double r = std::min(size, 4.0 * size);
    // The head takes at most half the length: with r = 1, a length of 10 splits into head 5 and
    // shaft 5, a length of 30 into 7.5 and 22.5. At zero length both are 0 and nothing is drawn.
    const double head = std::min(0.5 * length, 7.5 * r);
    const double shaft = length - head;
    if (shaft > 0.0) {
        glPushMatrix();
        glTranslated(from.x, from.y, from.z);
        if (turn.angle != 0.0)
            glRotated(Degrees(turn.angle), turn.axis.x, turn.axis.y, turn.axis.z);
        gluCylinder(quadric, r, r, shaft, kArrowSlices, kArrowStacks);
        glPopMatrix();
    }
    if (head > 0.0) {
        const Point3d start = from + d * (shaft / length);
        glPushMatrix();
        glTranslated(start.x, start.y, start.z);
        glRotated(Degrees(turn.angle), turn.axis.x, turn.axis.y, turn.axis.z);
        gluCylinder(quadric, 1.5 * r, 0.0, head, kArrowSlices, kArrowStacks);
        glPopMatrix();
    }
}

void UiUtils::GLDrawSimpleRod(GLUquadric* quadric, Point3d a, Point3d b, double width, double depth, bool orient)
{
    if (quadric == nullptr)
        return;
    WarnOnGLError(kBeforeCylinder);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    WarnOnGLError(kBeforeCylinder);
    const Point3d d = b - a;
    const double length = d.norm();
    // The negated test also turns away a NaN length.
    if (!(length > 0.0))
        return;
    const AxisTurn turn = TurnOntoZ(d);
    double radius = width;
    // Scaling y makes the round cylinder oval: width 4 and depth 2 give radius 4 and scale 0.5.
    // With orient the two swap, to radius 2 and scale 2, and the section is also turned about the
    // rod's own axis.
    double yScale = depth / width;
    double sectionTurn = 0.0;
    if (orient) {
        radius = depth;
        yScale = width / depth;
        sectionTurn = kQuarterTurn - Point2d(d.x, d.y).get_angle();
    }
    glPushMatrix();
    // These calls reach the vertices in reverse: scale, turn the section, lay along d, move to a.
    // The scale has to stay next to the cylinder, or it would stretch the rod along a model axis
    // instead of its section.
    glTranslated(a.x, a.y, a.z);
    if (turn.angle != 0.0)
        glRotated(Degrees(turn.angle), turn.axis.x, turn.axis.y, turn.axis.z);
    glRotated(sectionTurn * -180.0 / kHalfTurn, 0.0, 0.0, 1.0);
    glScaled(1.0, yScale, 1.0);
    WarnOnGLError(kBeforeCylinder);
    gluCylinder(quadric, radius, radius, length, kRodSlices, kRodStacks);
    WarnOnGLError(kAfterCylinder);
    glPopMatrix();
}

void UiUtils::GLDrawRod(GLUquadric* quadric, Point3d a, Point3d b, double width, double depth, bool orient)
{
    GLDrawSimpleRod(quadric, a, b, width, depth, orient);
}

void UiUtils::GLDrawOval(Point3i centre, Point3i, double width, double depth)
{
    int n = 0;
    Point3d* directions = nullptr;
    const std::unique_ptr<Point3d[]> ring(GeomUtil::compute_oval(width, depth, &directions, n));
    // The directions are not drawn, but the array is handed over and has to be freed.
    const std::unique_ptr<Point3d[]> freed(directions);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; ring && i < n; ++i)
        glVertex3d(centre.x + ring[i].x, centre.y + ring[i].y, centre.z + ring[i].z);
    glEnd();
}

void UiUtils::GLVertexQuad(const Point3d* corners, Point3d normal, int i0, int i1, int i2, int i3)
{
    // The caller holds the glBegin and glEnd. The last two corners are swapped, so indices given
    // in pairs as 0, 1, 2, 3 go out as 0, 1, 3, 2, around the outline.
    glNormal3d(normal.x, normal.y, normal.z);
    for (const int i : {i0, i1, i3, i2})
        glVertex3d(corners[i].x, corners[i].y, corners[i].z);
}

void UiUtils::GLDrawCuboid(Point3d c, double sizeX, double sizeY, double sizeZ)
{
    const double x0 = c.x - sizeX / 2, x1 = c.x + sizeX / 2;
    const double y0 = c.y - sizeY / 2, y1 = c.y + sizeY / 2;
    const double z0 = c.z - sizeZ / 2, z1 = c.z + sizeZ / 2;
    struct Face {
        Point3d normal;
        Point3d corners[4];
    };
    const Face faces[6] = {
        {Point3d(-1, 0, 0), {Point3d(x0, y1, z1), Point3d(x0, y1, z0), Point3d(x0, y0, z0), Point3d(x0, y0, z1)}},
        {Point3d(1, 0, 0), {Point3d(x1, y1, z1), Point3d(x1, y1, z0), Point3d(x1, y0, z0), Point3d(x1, y0, z1)}},
        {Point3d(0, 0, -1), {Point3d(x0, y1, z0), Point3d(x0, y0, z0), Point3d(x1, y0, z0), Point3d(x1, y1, z0)}},
        {Point3d(0, 0, 1), {Point3d(x0, y1, z1), Point3d(x0, y0, z1), Point3d(x1, y0, z1), Point3d(x1, y1, z1)}},
        {Point3d(0, -1, 0), {Point3d(x0, y0, z1), Point3d(x0, y0, z0), Point3d(x1, y0, z0), Point3d(x1, y0, z1)}},
        {Point3d(0, 1, 0), {Point3d(x0, y1, z1), Point3d(x0, y1, z0), Point3d(x1, y1, z0), Point3d(x1, y1, z1)}},
    };
    // Each face has a single normal, so corners are sent again for each face they touch: 24
    // vertices for 8 corners.
    glBegin(GL_QUADS);
    for (const Face& f : faces) {
        glNormal3d(f.normal.x, f.normal.y, f.normal.z);
        for (const Point3d& p : f.corners)
            glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
}
