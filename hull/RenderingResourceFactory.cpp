// Patch lists tessellated for OpenGL and for a mesh writer, each with its mirror image.
#include "hull/RenderingResourceFactory.h"

#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/MeshWriter.h"

#include <GL/gl.h>

#include <memory>

// Evaluates each patch on a grid of parameter steps and emits the grid's cells twice, once as they
// are and once with y negated, so a list need hold only one side of a surface. The OpenGL overload
// sets the material first and also needs a normal for each grid point, while the mesh writer
// overload passes on bare corners. The grid of one patch is freed before the next is evaluated.
float RenderingResourceFactory::m_shininess = 50.0f;

namespace {

// Owns the points of one patch, stored row after row with nv points to a row: with nv = 5, At(2,
// 3) reads points[13]. Indices are not checked.
struct Grid {
    std::unique_ptr<Point3i[]> points;
    int nu = 0;
    int nv = 0;
    const Point3i& At(int i, int j) const { return points[i * nv + j]; }
};

// The grid takes over the array that Evaluate returns, and nu and nv receive its size. The array
// may be null, so callers test points before they call At.
Grid Tessellate(CubicBezierPatch* patch, double ds, double dt)
{
    Grid g;
    g.points.reset(patch->Evaluate(0.0, ds, 0.0, dt, &g.nu, &g.nv));
    return g;
}

Point3d ToDouble(const Point3i& p, double ySign) { return Point3d(p.x, ySign * p.y, p.z); }

} // namespace

void RenderingResourceFactory::RenderSurface(const std::vector<CubicBezierPatch*>& patches, int a, int b, float* rgba)
{
    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m_shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    // Both counts are divisors and must be positive; a = 10 gives steps of 0.1.
    const double ds = 1.0 / a;
    const double dt = 1.0 / b;
    for (CubicBezierPatch* patch : patches) {
        Grid g = Tessellate(patch, ds, dt);
        // Taken at the same steps as the grid, because corner() uses one index, i * nv + j, for
        // both arrays.
        std::unique_ptr<Point3d[]> normals(patch->GetSurfaceNormals(ds, dt));
        if (!g.points || !normals)
            continue;
        auto corner = [&](int i, int j, double ySign) {
            const Point3d& n = normals[i * g.nv + j];
            // The normal goes before its vertex, since glVertex captures the current normal. Its y
            // changes sign along with the point's y, which keeps it perpendicular to the mirrored
            // surface.
            glNormal3d(-n.x, -ySign * n.y, -n.z);
            const Point3i& p = g.At(i, j);
            glVertex3d(p.x, ySign * p.y, p.z);
        };
        // The mirror image runs its corners the other way, keeping the winding.
        for (double ySign : {1.0, -1.0}) {
            glColor4fv(rgba);
            glBegin(GL_QUADS);
            // There is one cell fewer than points in each direction, so a grid with a single row
            // or column draws nothing.
            for (int i = 0; i + 1 < g.nu; ++i)
                for (int j = 0; j + 1 < g.nv; ++j) {
                    if (ySign > 0) {
                        corner(i, j, ySign);
                        corner(i + 1, j, ySign);
                        corner(i + 1, j + 1, ySign);
                        corner(i, j + 1, ySign);
                    } else {
                        corner(i, j, ySign);
                        corner(i, j + 1, ySign);
                        corner(i + 1, j + 1, ySign);
                        corner(i + 1, j, ySign);
                    }
                }
            glEnd();
        }
    }
}

void RenderingResourceFactory::RenderSurface(MeshWriter& w, const std::vector<CubicBezierPatch*>& patches, int a, int b,
                                             float* /*rgba*/)
{
    for (CubicBezierPatch* patch : patches) {
        // No normals are evaluated here, so a patch is skipped only when its points are null.
        Grid g = Tessellate(patch, 1.0 / a, 1.0 / b);
        if (!g.points)
            continue;
        // The writer's corners run a, b, d, c: P(i, j), P(i, j+1), P(i+1, j+1), P(i+1, j).
        for (double ySign : {1.0, -1.0})
            for (int i = 0; i + 1 < g.nu; ++i)
                for (int j = 0; j + 1 < g.nv; ++j)
                    w.WriteFace(ToDouble(g.At(i, j), ySign), ToDouble(g.At(i, j + 1), ySign),
                                ToDouble(g.At(i + 1, j), ySign), ToDouble(g.At(i + 1, j + 1), ySign));
    }
}

Point3i* RenderingResourceFactory::RenderSurface(const std::vector<CubicBezierPatch*>& /*patches*/, int /*a*/,
                                                 int /*b*/)
{
    return nullptr;
}
