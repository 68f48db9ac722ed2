// OpenGL drawing of a bicubic patch: its control net, and the shaded patch with its wire
// frame and normals in the settings' surface and mesh colours.
#include "geometry/curves/CubicBezierPatch.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace {

// The display mesh: 11 x 11 points at parameter step 0.1.
constexpr double kMeshStep = 0.1;
// Must match the number of points per side that Grid returns for kMeshStep: ten steps of 0.1 plus
// the starting point make 11. DrawMeshGL indexes the grid with this count and does not check its
// size.
constexpr int kMeshSamples = 11;
// Length of the drawn normals: 1000 units, 1 cm.
constexpr double kNormalLength = 1000.0;

void Vertex(const Point3d& p) { glVertex3d(p.x, p.y, p.z); }

} // namespace

// Only y is multiplied by yScale, so the net is stretched in height while x and z stay in model
// units.
void CubicBezierPatch::DrawGL(double yScale)
{
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glColor3d(0.8, 0.1, 0.1);
    // Each pass draws row i and then column i of the net, giving eight strips after four passes.
    for (int i = 0; i < 4; ++i) {
        glBegin(GL_LINE_STRIP);
        for (int j = 0; j < 4; ++j) {
            const Point3i& p = m_controlRows[i].GetControlPoint(j);
            glVertex3d(p.x, p.y * yScale, p.z);
        }
        glEnd();
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k < 4; ++k) {
            const Point3i& p = m_controlRows[k].GetControlPoint(i);
            glVertex3d(p.x, p.y * yScale, p.z);
        }
        glEnd();
    }
    glDisable(GL_COLOR_MATERIAL);
}

// The int argument is ignored, so the mesh density is the same for every caller.
void CubicBezierPatch::DrawMeshGL(int)
{
    const int n = kMeshSamples;
    const std::vector<Point3i> grid = Grid(kMeshStep, kMeshStep);
    auto G = [&grid](int k, int m) { return Point3d(grid[k * n + m]); };
    // Display normals from the grid: central differences inside, one-sided at the
    // edges, oriented as GetSurfaceNormal, (dS/dt) x (dS/ds).
    std::vector<Point3d> normals(static_cast<std::size_t>(n) * n);
    for (int k = 0; k < n; ++k)
        for (int m = 0; m < n; ++m) {
            // Clamping the indices shortens the difference at the borders: k = 0 uses rows 1 and
            // 0, k = 5 rows 6 and 4, k = 10 rows 10 and 9. The differing spans don't matter
            // because the cross product is normalised.
            const Point3d alongS = G(std::min(k + 1, n - 1), m) - G(std::max(k - 1, 0), m);
            const Point3d alongT = G(k, std::min(m + 1, n - 1)) - G(k, std::max(m - 1, 0));
            const Point3d cross = alongT.cross_prod(alongS);
            const double length = cross.norm();
            // Where neighbouring points coincide or both directions are parallel, the normal stays
            // zero, which avoids a division by zero; its drawn line then shrinks to a point.
            normals[k * n + m] = length > 0.0 ? cross * (1.0 / length) : Point3d(0.0, 0.0, 0.0);
        }

    const GlobalSettings* settings = GetGlobalSettings();
    // These colours remain in use when there are no settings.
    float surface[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float mesh[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (settings != nullptr) {
        settings->GetSurfaceColour().GetFloatVec(surface);
        settings->GetMeshColour().GetFloatVec(mesh);
    }
    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    // Called twice, for the fill and for the wire frame, so both use identical vertices. Strip k
    // joins grid rows k and k + 1, and each normal is set before its vertex because glVertex takes
    // the current one.
    auto strips = [&]() {
        for (int k = 0; k + 1 < n; ++k) {
            glBegin(GL_QUAD_STRIP);
            for (int m = 0; m < n; ++m) {
                const Point3d& n0 = normals[k * n + m];
                const Point3d& n1 = normals[(k + 1) * n + m];
                glNormal3d(n0.x, n0.y, n0.z);
                Vertex(G(k, m));
                glNormal3d(n1.x, n1.y, n1.z);
                Vertex(G(k + 1, m));
            }
            glEnd();
        }
    };

    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glColor4fv(surface);
    strips();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4fv(mesh);
    strips();
    // Polygon mode is persistent GL state, so without this reset later polygons would also be
    // drawn as outlines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_COLOR_MATERIAL);

    // No colour is set here, so the normals keep the mesh colour.
    glBegin(GL_LINES);
    for (int e = 0; e < n * n; ++e) {
        const Point3d p = Point3d(grid[e]);
        Vertex(p);
        Vertex(p + normals[e] * kNormalLength);
    }
    glEnd();
}
