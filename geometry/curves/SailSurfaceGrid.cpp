// Regular grids of the sail surface for drawing, export and the analysis meshes, and
// the surface written or drawn patch by patch.
#include "geometry/curves/SailSurface.h"

#include "geometry/curves/MeshWriter.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "render/UiUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

using modelunits::roundHalfUp;

namespace {

// The drawing grid: 21 x 21 samples a patch (step 0.05), two patches across.
constexpr double kGridStep = 0.05;
constexpr int kGridSamples = 21;
constexpr int kGridColumns = 2 * kGridSamples - 1;

} // namespace

void SailSurface::FillGrid(std::span<Point3i> points, std::span<Point3d> normals)
{
    // Shared columns and rows hold what was written last.
    for (int r = 0; 2 * r + 1 < PatchCount(); ++r) {
        for (int side = 0; side < 2; ++side) {
            CubicBezierPatch* patch = PatchAt(2 * r + side);
            std::unique_ptr<Point3i[]> grid(patch->Evaluate(kGridStep, kGridStep));
            std::unique_ptr<Point3d[]> gridNormals(!normals.empty() ? patch->GetSurfaceNormals(kGridStep, kGridStep) : nullptr);
            if (!grid)
                continue;
            for (int j = 0; j < kGridSamples; ++j)
                for (int i = 0; i < kGridSamples; ++i) {
                    const int to = ((kGridSamples - 1) * r + i) * kGridColumns + (kGridSamples - 1) * side + j;
                    points[to] = grid[j * kGridSamples + i];
                    if (gridNormals)
                        normals[to] = gridNormals[j * kGridSamples + i];
                }
        }
    }
}

void SailSurface::GetSurfaceMesh(Point3i*& points, Point3d*& normals, int& cols, int& rows)
{
    cols = kGridColumns;
    rows = (PatchCount() / 2) * (kGridSamples - 1) + 1;
    const size_t total = static_cast<size_t>(cols) * rows;
    std::unique_ptr<Point3i[]> gridPoints = newarray::Make<Point3i>(total);
    std::unique_ptr<Point3d[]> gridNormals = newarray::Make<Point3d>(total);
    FillGrid(std::span(gridPoints.get(), total), std::span(gridNormals.get(), total));
    // The caller's pointers change only once the grid is complete.
    points = gridPoints.release();
    normals = gridNormals.release();
}

void SailSurface::RenderOpenGL(bool fill, bool wire, double yscale) { RenderOpenGL(fill, wire, yscale, nullptr); }

void SailSurface::RenderOpenGL(bool fill, bool wire, double yscale, float* colour)
{
    const int rows = (PatchCount() / 2) * (kGridSamples - 1) + 1;
    std::vector<Point3i> points(static_cast<size_t>(kGridColumns) * rows);
    FillGrid(points, {});
    UiUtils::SurfaceRender(points.data(), kGridColumns, rows, fill, wire, yscale, colour, nullptr);
}

void SailSurface::Render(MeshWriter& writer, bool, bool)
{
    for (CubicBezierPatch* patch : m_patches) {
        Point3d net[16];
        patch->GetControlsPointsFinal(net);
        writer.WriteBezierSurface(4, 4, net);
    }
}

void SailSurface::DrawTangentGL(double yScale)
{
    for (CubicBezierPatch* patch : m_patches)
        patch->DrawGL(yScale);
}

// ---- The analysis grid ----------------------------------------------------------------

Point3i* SailSurface::GetMesh(int /*spacing*/, int nu, int nv)
{
    // The counts carry the spacing (the sail passes its lengths over it), so the grid
    // is divided by proportion. The grid is divided once, on the first patch row: the luff-side column of patches
    // takes its share of the nu columns by its width, the leech-side column the rest.
    // Rows follow the luff: each patch row takes its share of the nv - 1 row intervals
    // by the length of its luff edge, the top row closing the last patch row.
    const size_t total = nu > 0 && nv > 0 ? static_cast<size_t>(nu) * nv : 0;
    std::unique_ptr<Point3i[]> grid = newarray::Make<Point3i>(total);
    const int bands = PatchCount() / 2;
    if (total == 0 || bands == 0)
        return grid.release();

    CubicBezierPatch* luff0 = PatchAt(0);
    CubicBezierPatch* leech0 = PatchAt(1);
    const double luffWidth = luff0->GetBottomRight().x - luff0->GetTopLeft().x;
    const double wholeWidth = leech0->GetBottomRight().x - luff0->GetTopLeft().x;
    int luffColumns = nu;
    if (nu >= 2) {
        const double share = wholeWidth != 0.0 ? luffWidth / wholeWidth : 0.5;
        luffColumns = std::clamp(roundHalfUp(nu * share), 1, nu - 1);
    }
    const int leechColumns = nu - luffColumns;
    // Luff-side columns stop one column short of the seam; the leech side runs from the
    // seam to the leech.
    std::vector<std::pair<int, double>> columns; // (side, u)
    for (int i = 0; i < luffColumns; ++i)
        columns.emplace_back(0, static_cast<double>(i) / luffColumns);
    for (int i = 0; i < leechColumns; ++i)
        columns.emplace_back(1, leechColumns == 1 ? 1.0 : static_cast<double>(i) / (leechColumns - 1));

    std::vector<double> lengths(bands);
    double luffLength = 0.0;
    for (int r = 0; r < bands; ++r) {
        CubicBezierPatch* patch = PatchAt(2 * r);
        lengths[r] = (Point3d(patch->GetTopLeft()) - Point3d(patch->GetBottomLeft())).norm();
        luffLength += lengths[r];
    }
    const int intervals = nv - 1;
    std::vector<int> firstRow(bands + 1);
    double reached = 0.0;
    for (int r = 0; r <= bands; ++r) {
        firstRow[r] = luffLength > 0.0 ? roundHalfUp(intervals * reached / luffLength)
                                       : (intervals * r) / bands;
        if (r < bands)
            reached += lengths[r];
    }
    firstRow[bands] = intervals;

    for (int r = 0; r < bands; ++r) {
        const int rowsHere = firstRow[r + 1] - firstRow[r] + (r == bands - 1 ? 1 : 0);
        if (rowsHere <= 0)
            continue;
        const int steps = std::max(firstRow[r + 1] - firstRow[r], 1);
        const double dv = 1.0 / steps;
        for (int side = 0; side < 2; ++side) {
            const int sideColumns = side == 0 ? luffColumns : leechColumns;
            if (sideColumns == 0)
                continue;
            CubicBezierPatch* patch = PatchAt(2 * r + side);
            const double du = side == 0 ? 1.0 / luffColumns : (leechColumns == 1 ? 1.0 : 1.0 / (leechColumns - 1));
            const double u0 = side == 1 && leechColumns == 1 ? 1.0 : 0.0;
            int ns = 0, nt = 0;
            std::unique_ptr<Point3i[]> window(patch->Evaluate(u0, du, 0.0, dv, &ns, &nt));
            int column = side == 0 ? 0 : luffColumns;
            for (int i = 0; i < sideColumns; ++i, ++column) {
                for (int k = 0; k < rowsHere; ++k) {
                    const int row = firstRow[r] + k;
                    Point3i p;
                    if (i < ns && k < nt) {
                        p = window[static_cast<size_t>(i) * nt + k];
                    } else {
                        // A window whose step does not divide 1 exactly may stop one
                        // sample short of the far edge.
                        p = patch->Evaluate_U(std::min(k * dv, 1.0))->Evaluate(columns[column].second);
                    }
                    grid[static_cast<size_t>(row) * nu + column] = p;
                }
            }
        }
    }
    return grid.release();
}
