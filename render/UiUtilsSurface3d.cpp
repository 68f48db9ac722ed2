// Surface grids of double points drawn in OpenGL: shaded quad strips with a normal at
// every node, and the same strips again as outlines.
#include "render/UiUtils.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <vector>

namespace {

// Draws a grid of double points, stored row by row with nu points to a row, as one quad strip per
// pair of rows. SurfaceRender settles the two colours, has Normals compute a direction for each
// node, and then runs Strips once for the filled surface and once more in line mode for the mesh.
// Colour material is on throughout, so glColor sets ambient and diffuse, while SurfaceMaterial
// supplies the rest.
const GLfloat kShininess = 10.0f;
const GLfloat kSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat kEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};

void SurfaceMaterial()
{
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kEmission);
}

// Forward differences across and up the grid (backward in the last column and row).
std::vector<Point3d> Normals(const Point3d* grid, int nu, int nv)
{
    std::vector<Point3d> normals(static_cast<size_t>(nu) * static_cast<size_t>(nv));
    auto at = [&](int i, int j) { return grid[j * nu + i]; };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // The last column and row have no next point and look back instead, which needs nu and
            // nv of at least 2.
            const Point3d eu = i + 1 < nu ? at(i + 1, j) - at(i, j) : at(i, j) - at(i - 1, j);
            const Point3d ev = j + 1 < nv ? at(i, j + 1) - at(i, j) : at(i, j) - at(i, j - 1);
            const Point3d n = eu.cross_prod(ev);
            // Where neighbouring points coincide the product is zero, and it is stored as it is.
            normals[static_cast<size_t>(j * nu + i)] = n.norm() > 0.0 ? n.normal() : n;
        }
    return normals;
}

void Strips(const Point3d* grid, const std::vector<Point3d>& normals, int nu, int nv, double yscale, bool material)
{
    for (int j = 0; j + 1 < nv; ++j) {
        glBegin(GL_QUAD_STRIP);
        if (material)
            SurfaceMaterial();
        // Both rows are sent at each column, so nu columns make nu - 1 quads.
        for (int i = 0; i < nu; ++i)
            for (int row : {j, j + 1}) {
                const Point3d& n = normals[static_cast<size_t>(row * nu + i)];
                const Point3d& p = grid[row * nu + i];
                glNormal3d(n.x, n.y, n.z);
                glVertex3d(p.x, p.y * yscale, p.z);
            }
        glEnd();
    }
}

} // namespace

void UiUtils::SurfaceRender(Point3d* grid, int nu, int nv, bool fill, bool wire, double yscale, float* frontColour,
                            float* wireColour)
{
    if (grid == nullptr || nu < 2 || nv < 2)
        return;
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    float front[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float lines[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GlobalSettings* settings = GetGlobalSettings();
    // A caller's colour must hold four floats and wins over the settings; with neither, the strips
    // are opaque black.
    if (frontColour != nullptr)
        std::copy(frontColour, frontColour + 4, front);
    else if (settings != nullptr)
        settings->GetSurfaceColour().GetFloatVec(front);
    if (wireColour != nullptr)
        std::copy(wireColour, wireColour + 4, lines);
    else if (settings != nullptr)
        settings->GetMeshColour(lines);
    const std::vector<Point3d> normals = Normals(grid, nu, nv);
    SurfaceMaterial();
    glColor4fv(front);
    if (fill)
        Strips(grid, normals, nu, nv, yscale, false);
    // Drawn after the fill, from the same points and normals. Polygon mode is global state, so it
    // is put back to GL_FILL for later drawing.
    if (wire) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor4fv(lines);
        Strips(grid, normals, nu, nv, yscale, true);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glDisable(GL_COLOR_MATERIAL);
}
