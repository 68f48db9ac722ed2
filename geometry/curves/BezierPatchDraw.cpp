// Rotation, OpenGL drawing and text dumps of the sextic-bounded patch.
#include "geometry/curves/BezierPatch.h"
#include "geometry/ModelRounding.h"
#include "platform/NumericLocale.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

using modelunits::truncate;

// The grid the wire frame is drawn from: 11 x 11 points at steps of 0.1.
constexpr double kPatchDrawStep = 0.1;
constexpr int kDrawCount = 11;
// The dumped mesh: 6 x 6 points at steps of 0.2.
constexpr double kDumpStep = 0.2;
// Must agree with kDumpStep: Grid gives 1 + trunc(1 / 0.2) = 6 points a side, and DumpMesh reads 6
// x 6 = 36 entries without checking the size of the vector.
constexpr int kDumpCount = 36;

void Vertex(const Point3i& p) { glVertex3d(p.x, p.y, p.z); }

} // namespace

// Turns the 49 control points in place by angles.z and angles.x, in radians; angles.y is not read.
// With z = pi/2 and x = 0 the point (100, 0, 0) goes to (0, -100, 0). Fractions are dropped, so
// turning back by the opposite angles need not restore the net exactly.
void BezierPatch::RotatePatch(Point3d angles)
{
    const double cz = std::cos(angles.z);
    const double sz = std::sin(angles.z);
    const double cx = std::cos(angles.x);
    const double sx = std::sin(angles.x);
    for (SexticBezierCurve& row : m_net) {
        for (int l = 0; l < 7; ++l) {
            Point3i& p = row.GetControlPoint(l);
            // Clockwise about z first, then about x; each stage truncates, as the
            // rotated sails were stored.
            const int x1 = truncate(p.x * cz + p.y * sz);
            const int y1 = truncate(-p.x * sz + p.y * cz);
            const int z1 = p.z;
            // Stored only after y1 is formed, because y1 needs the x from before the turn.
            p.x = x1;
            p.y = truncate(y1 * cx - z1 * sx);
            p.z = truncate(y1 * sx + z1 * cx);
        }
    }
}

// The grid runs fastest along t, so g(k, m) is the point at s = 0.1 k, t = 0.1 m. The first loop
// strings lines of constant s, the second lines of constant t.
void BezierPatch::DrawGL() const
{
    const std::vector<Point3i> grid = Grid(kPatchDrawStep, kPatchDrawStep);
    auto g = [&](int k, int m) -> const Point3i& { return grid[k * kDrawCount + m]; };
    for (int k = 0; k < kDrawCount; ++k) {
        glBegin(GL_LINE_STRIP);
        for (int m = 0; m < kDrawCount; ++m)
            Vertex(g(k, m));
        glEnd();
    }
    for (int m = 0; m < kDrawCount; ++m) {
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k < kDrawCount; ++k)
            Vertex(g(k, m));
        glEnd();
    }
}

// Draws the control net rather than the surface: each pass of the loop strings net row k and then
// net column k. The material and colour state set here stays in force after the call.
void BezierPatch::DrawMeshGL(int /*unused*/) const
{
    static const GLfloat ambient[4] = {0.7f, 0.1f, 0.4f, 0.4f};
    static const GLfloat diffuse[4] = {0.1f, 0.5f, 0.8f, 1.0f};
    static const GLfloat specular[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glColor3d(0.2, 0.2, 0.2);
    for (int k = 0; k < 7; ++k) {
        glBegin(GL_LINE_STRIP);
        for (int l = 0; l < 7; ++l)
            Vertex(GetNetPoint(k, l));
        glEnd();
        glBegin(GL_LINE_STRIP);
        for (int l = 0; l < 7; ++l)
            Vertex(GetNetPoint(l, k));
        glEnd();
    }
}

// Writes three lines for each net column l, its seven x values, then y, then z, which makes 21
// lines in all. A null file writes nothing.
void BezierPatch::Dump(FILE* file) const
{
    if (file == nullptr)
        return;
    platform::CLocaleScope cLocale;
    for (int l = 0; l < 7; ++l) {
        for (int axis = 0; axis < 3; ++axis) {
            for (int k = 0; k < 7; ++k) {
                const Point3i& p = GetNetPoint(k, l);
                const int v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
                std::fprintf(file, "%8.4f ", static_cast<double>(v));
            }
            std::fprintf(file, "\n");
        }
    }
    std::fprintf(file, "\n\n");
}

void BezierPatch::DumpMesh(FILE* file) const
{
    if (file == nullptr)
        return;
    platform::CLocaleScope cLocale;
    const std::vector<Point3i> grid = Grid(kDumpStep, kDumpStep);
    for (int i = 0; i < kDumpCount; ++i)
        std::fprintf(file, "%8.4f %8.4f %8.4f\n", static_cast<double>(grid[i].x), static_cast<double>(grid[i].y),
                     static_cast<double>(grid[i].z));
}
