// Lit surfaces of point grids and Bezier patch lists drawn in OpenGL, and the same
// grids written to a mesh writer as faces.
#include "render/UiUtils.h"

#include "geometry/Point3d.h"
#include "geometry/colourRef.h"
#include "geometry/curves/BezierPatch.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/MeshWriter.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

namespace {

// A patch is sampled 21 x 21; a pair of patches makes a band of 41 columns and 20 rows.
constexpr int kPatchSamples = 21;
// The two patches of a pair share the middle column: the first fills columns 0 to 20, the second
// 20 to 40.
constexpr int kBandColumns = 2 * kPatchSamples - 1;
// Tied to kPatchSamples: 20 steps of 0.05 cover 0 to 1 and give 21 samples. Changing one without
// the other breaks the indexing in PatchGrid.
constexpr double kPatchStep = 0.05;

// The two overloads let one template serve both point types. Integer points are converted before
// they are subtracted, so the differences are taken in doubles.
Point3d AsDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }
const Point3d& AsDouble(const Point3d& p) { return p; }

// Forward differences along and across the grid, backward ones in the last column
// and row, so that every node's normal comes from the quad it starts or ends.
template <class P>
std::vector<Point3d> GridNormals(const P* grid, int nu, int nv)
{
    std::vector<Point3d> normals(static_cast<size_t>(nu) * nv);
    const auto at = [&](int i, int j) { return AsDouble(grid[j * nu + i]); };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // Needs at least two columns and two rows, which RenderGrid checks; with one column,
            // at(i - 1, j) would read outside the row. With nu = 3, columns 0 and 1 look ahead,
            // and column 2 uses point 2 minus point 1.
            const Point3d eu = i + 1 < nu ? at(i + 1, j) - at(i, j) : at(i, j) - at(i - 1, j);
            const Point3d ev = j + 1 < nv ? at(i, j + 1) - at(i, j) : at(i, j) - at(i, j - 1);
            // The order of the product decides which side the normals face; swapping eu and ev
            // would flip the lighting.
            const Point3d n = eu.cross_prod(ev);
            // A degenerate quad gives no direction; its nodes keep a zero normal.
            normals[static_cast<size_t>(j) * nu + i] = n.norm() > 0.0 ? n / n.norm() : Point3d();
        }
    return normals;
}

void SetSurfaceMaterial()
{
    // Ambient and diffuse are not set here, because RenderGrid makes them follow glColor through
    // GL_COLOR_MATERIAL.
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
}

template <class P>
void DrawStrips(const P* grid, const std::vector<Point3d>& normals, int nu, int nv, double yScale,
                bool materialPerStrip)
{
    // Each strip runs between rows j and j + 1 and sends two vertices per column, so a 3 x 3 grid
    // makes two strips of six vertices, two quads each.
    for (int j = 0; j + 1 < nv; ++j) {
        glBegin(GL_QUAD_STRIP);
        // Material calls are among the few that OpenGL accepts between glBegin and glEnd.
        if (materialPerStrip)
            SetSurfaceMaterial();
        for (int i = 0; i < nu; ++i)
            for (int row = j; row <= j + 1; ++row) {
                const size_t k = static_cast<size_t>(row) * nu + i;
                glNormal3d(normals[k].x, normals[k].y, normals[k].z);
                glVertex3d(grid[k].x, grid[k].y * yScale, grid[k].z);
            }
        glEnd();
    }
}

// Pairs of patches sampled into one grid of 41 columns; consecutive bands share a row.
template <class Patch>
std::vector<Point3i> PatchGrid(const std::list<Patch*>& patches, int& rows)
{
    // Integer division leaves out an unpaired last patch: five patches give 2 bands and 41 rows.
    // Fewer than two patches give a single row, which the drawing and writing functions then turn
    // away.
    const int bands = static_cast<int>(patches.size()) / 2;
    rows = bands * (kPatchSamples - 1) + 1;
    std::vector<Point3i> grid(static_cast<size_t>(kBandColumns) * rows);
    auto it = patches.begin();
    for (int band = 0; band < bands; ++band) {
        // A braced list is evaluated left to right, so the first patch in the list is the left
        // side.
        Patch* pair[2] = {*it++, *it++};
        for (int side = 0; side < 2; ++side) {
            // A missing patch, or one without samples, leaves its cells as default points, apart
            // from those a neighbour fills.
            if (pair[side] == nullptr)
                continue;
            const std::unique_ptr<Point3i[]> samples(pair[side]->Evaluate(kPatchStep, kPatchStep));
            if (!samples)
                continue;
            // The samples are transposed on the way in: k, the major index of the patch, becomes
            // the column. For band 1, side 1, r = 2 and k = 3, sample 3 * 21 + 2 = 65 lands in row
            // 22, column 23. Shared rows and columns keep the values written last.
            for (int r = 0; r < kPatchSamples; ++r)
                for (int k = 0; k < kPatchSamples; ++k)
                    grid[static_cast<size_t>(band * (kPatchSamples - 1) + r) * kBandColumns +
                         side * (kPatchSamples - 1) + k] = samples[k * kPatchSamples + r];
        }
    }
    return grid;
}

// Integer and double grids alike: lit strips in the front colour, then the same strips
// as outlines in the wire colour.
template <class P>
void RenderGrid(const P* grid, int nu, int nv, bool fill, bool wire, double yScale, float* frontColour,
                float* wireColour)
{
    if (grid == nullptr || nu < 2 || nv < 2 || (!fill && !wire))
        return;
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // A colour passed in must hold four floats and takes precedence over the settings; without
    // either, opaque black remains.
    GLfloat front[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GLfloat lines[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GlobalSettings* settings = GetGlobalSettings();
    if (frontColour != nullptr)
        std::copy(frontColour, frontColour + 4, front);
    else if (settings != nullptr)
        settings->GetSurfaceColour().GetFloatVec(front);
    if (wireColour != nullptr)
        std::copy(wireColour, wireColour + 4, lines);
    else if (settings != nullptr)
        settings->GetMeshColour(lines);
    // Worked out once and used by both the filled and the outlined pass.
    const std::vector<Point3d> normals = GridNormals(grid, nu, nv);
    SetSurfaceMaterial();
    glColor4fv(front);
    if (fill)
        DrawStrips(grid, normals, nu, nv, yScale, false);
    if (wire) {
        // The outline pass reuses the strips, with only the polygon mode telling them apart. The
        // mode goes back to GL_FILL afterwards, whatever it was before the call.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor4fv(lines);
        DrawStrips(grid, normals, nu, nv, yScale, true);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glDisable(GL_COLOR_MATERIAL);
}

} // namespace

void UiUtils::SurfaceRender(const Point3i* grid, int nu, int nv, bool fill, bool wire, double yScale,
                            float* frontColour, float* wireColour)
{
    RenderGrid(grid, nu, nv, fill, wire, yScale, frontColour, wireColour);
}

void UiUtils::SurfaceRender(Point3d* grid, int nu, int nv, bool fill, bool wire, double yscale, float* frontColour,
                            float* wireColour)
{
    RenderGrid(static_cast<const Point3d*>(grid), nu, nv, fill, wire, yscale, frontColour, wireColour);
}

void UiUtils::SurfaceRender(const std::list<CubicBezierPatch*>& patches, bool fill, bool wire, double yScale,
                            float* frontColour, float* wireColour)
{
    int rows = 0;
    // PatchGrid sets rows, so it has to run before the grid is passed on. An empty list still
    // yields one row of points, and nothing is drawn.
    const std::vector<Point3i> grid = PatchGrid(patches, rows);
    SurfaceRender(grid.data(), kBandColumns, rows, fill, wire, yScale, frontColour, wireColour);
}

void UiUtils::SurfaceRender(const std::list<BezierPatch*>& patches, bool fill, bool wire, double yScale,
                            float* frontColour, float* wireColour)
{
    int rows = 0;
    const std::vector<Point3i> grid = PatchGrid(patches, rows);
    SurfaceRender(grid.data(), kBandColumns, rows, fill, wire, yScale, frontColour, wireColour);
}

void UiUtils::SurfaceRender(MeshWriter& writer, const Point3i* grid, int nu, int nv, bool fill, bool)
{
    // Returning before StartPolyFaceMesh keeps the writer from receiving an empty mesh.
    if (!fill || grid == nullptr || nu < 2 || nv < 2)
        return;
    const auto at = [&](int i, int j) { return AsDouble(grid[j * nu + i]); };
    writer.StartPolyFaceMesh();
    // One face per cell, so a 41 x 21 grid writes 40 * 20 = 800. The corners go out in pairs by
    // column, as in a quad strip, not around the outline.
    for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i)
            writer.WriteFace(at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1));
    writer.EndPolyFaceMesh();
}

void UiUtils::SurfaceRender(MeshWriter& writer, const std::list<CubicBezierPatch*>& patches, bool fill, bool wire)
{
    int rows = 0;
    const std::vector<Point3i> grid = PatchGrid(patches, rows);
    SurfaceRender(writer, grid.data(), kBandColumns, rows, fill, wire);
}
