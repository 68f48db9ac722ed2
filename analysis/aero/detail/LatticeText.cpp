// The lattice text file, written through the text-file helper (CR LF, "C" numbers).
#include "analysis/aero/detail/LatticeText.h"

#include "analysis/aero/detail/LatticeTriangles.h"
#include "platform/TextFile.h"

#include <algorithm>

namespace latticetext {

bool Write(const char* path, std::span<const Point3d> nodes, int perRow, int rows, int thinning)
{
    if (perRow < 1 || rows < 1 || nodes.size() < static_cast<size_t>(perRow) * static_cast<size_t>(rows))
        return false;
    // A thinning of zero or less counts as 1, which keeps the divisions valid and lets the block
    // loops advance.
    const int b = std::max(thinning, 1);
    const int cellsPerRow = perRow - 1;
    const int strips = rows - 1;
    // Rounded up so that a partial block counts as one: 10 cells with a thinning of 4 give (10 +
    // 3) / 4 = 3, matching the loop's starts at 0, 4 and 8.
    const int quadsPerRow = (cellsPerRow + b - 1) / b;
    const int quadRows = (strips + b - 1) / b;
    platform::TextFileWriter out;
    if (!out.Open(path))
        return false;
    out.WriteFormat("%d %d %d %d %d\n", perRow * rows, 2 * cellsPerRow * strips, quadRows * quadsPerRow, cellsPerRow,
                    quadsPerRow);
    for (int k = 0; k < perRow * rows; ++k) {
        const Point3d& p = nodes[static_cast<size_t>(k)];
        out.WriteFormat("%d %.10f %.10f %.10f\n", k + 1, p.x, p.y, p.z);
    }
    int number = 0;
    for (const Point3i& t : latticetri::MakeFEM(perRow, rows))
        out.WriteFormat("%d %d %d %d\n", ++number, t.x + 1, t.y + 1, t.z + 1);
    // With 5 x 3 nodes and a thinning of 3 the blocks start at cells 0 and 3 and both end at row
    // 2: the lines are "1 1 4 14 11" and "1 4 5 15 14".
    for (int e = 0; e < strips; e += b) {
        const int top = std::min(e + b, strips);
        for (int s = 0; s < cellsPerRow; s += b) {
            const int right = std::min(s + b, cellsPerRow);
            out.WriteFormat("%d %d %d %d %d\n", e + 1, perRow * e + s + 1, perRow * e + right + 1,
                            perRow * top + right + 1, perRow * top + s + 1);
        }
    }
    return out.Commit();
}

} // namespace latticetext
