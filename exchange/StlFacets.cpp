// The facets and solid lines of the ASCII STL writers.
#include "exchange/StlFacets.h"

#include "platform/TextFile.h"

namespace stlfacets {

void WriteSolidLine(platform::TextFileWriter& out, const char* keyword, const CString& name)
{
    out.WriteFormat("%s %s\n", keyword, name.GetString());
}

void WriteFacet(platform::TextFileWriter& out, const Point3d& a, const Point3d& b, const Point3d& c)
{
    Point3d n = (c - a).cross_prod(b - a);
    const double length = n.norm();
    // A triangle without area has no direction; it is still written, with a zero normal, instead
    // of dividing by zero.
    n = length > 0.0 ? n / length : Point3d(0, 0, 0);
    out.WriteFormat("facet normal %g %g %g\n\touter loop\n", n.x, n.y, n.z);
    for (const Point3d* v : {&a, &b, &c})
        out.WriteFormat("\t\tvertex %g %g %g\n", v->x, v->y, v->z);
    out.Write("\tendloop\nendfacet\n");
}

// Writes either the cells in the border band or the rest, as edge selects, so one call with each
// value covers every cell once. A grid too small for nu by nv points writes nothing.
void WriteCells(platform::TextFileWriter& out, std::span<const Point3d> grid, int nu, int nv, CellBand band, bool edge)
{
    const int cols = nu - 1;
    const int rows = nv - 1;
    if (cols < 1 || rows < 1 || grid.size() < static_cast<size_t>(nu) * static_cast<size_t>(nv))
        return;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            // With 5 by 5 cells and both bands 1, the outer 16 cells are in the band and the inner
            // 9 are not.
            const bool inBand =
                r < band.rowBand || r >= rows - band.rowBand || k < band.colBand || k >= cols - band.colBand;
            if (inBand != edge)
                continue;
            // Points lie row after row, nu to a row: with nu = 4, r = 1 and k = 2, b is 6 and up
            // is 10.
            const size_t b = static_cast<size_t>(r) * static_cast<size_t>(nu) + static_cast<size_t>(k);
            const size_t up = b + static_cast<size_t>(nu);
            WriteFacet(out, grid[b], grid[up], grid[b + 1]);
            WriteFacet(out, grid[b + 1], grid[up], grid[up + 1]);
        }
}

} // namespace stlfacets
