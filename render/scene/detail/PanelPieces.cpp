/*
 * Prepares point lists and material numbers for panel drawing. The mirror and the ply edges work
 * on plain point lists: one returns a new list, the other rewrites its two edge runs in place.
 * Only the cover lookup changes a model object.
 */
#include "render/scene/detail/PanelPieces.h"

#include "geometry/GeomUtil.h"
#include "patches/CUVCover.h"
#include "render/scene/CSailRender.h"

#include <algorithm>

namespace panelpieces {

std::vector<Point3i> MirrorSpinnakerNodes(const Point3i* nodes, int n, const Point3i* triangles, int k)
{
    if (!nodes || !triangles || n < 1 || k < 1)
        return {};
    const Point3i& last = triangles[k - 1];
    // With k = 4 the last triangle's x names the row's end node, with k = 3 its z does. The number
    // indexes the list below, so it is range-checked first.
    const int u = k % 2 == 0 ? last.x : last.z;
    if (u < 0 || u >= n)
        return {};
    std::vector<Point3i> mirrored(nodes, nodes + n);
    for (int i = 0; i < n; ++i) {
        const int about = i <= u ? nodes[u].x : nodes[n - 1].x;
        // A node at x 30 mirrored about 100 lands at 170. The node at x 100 itself stays put.
        mirrored[static_cast<size_t>(i)].x = 2 * about - nodes[i].x;
    }
    return mirrored;
}

namespace {

// The outline standing in for a missing run, turned when its ends meet the other
// run's ends the wrong way round.
void FromOutline(std::vector<Point3i>& missing, const std::vector<Point3i>& other, const std::vector<Point3i>& outline)
{
    // PlyStripEdges has already refused an empty outline, so front and back exist here.
    missing = outline;
    if (other.empty())
        return;
    if (CSailRender::MergePointTest(missing.front(), other.back()) ||
        CSailRender::MergePointTest(missing.back(), other.front()))
        std::reverse(missing.begin(), missing.end());
}

} // namespace

bool PlyStripEdges(std::vector<Point3i>& edge1, std::vector<Point3i>& edge2, const std::vector<Point3i>& outline)
{
    if (outline.empty() || (edge1.empty() && edge2.empty()))
        return false;
    if (edge1.empty())
        FromOutline(edge1, edge2, outline);
    else if (edge2.empty())
        FromOutline(edge2, edge1, outline);
    else
        CSailRender::MergePolylines(edge1, outline);
    // Runs of 12 and 20 points both end with 20.
    if (edge1.size() < edge2.size())
        GeomUtil::Interpolate(edge1, static_cast<int>(edge2.size()));
    else if (edge2.size() < edge1.size())
        GeomUtil::Interpolate(edge2, static_cast<int>(edge1.size()));
    return edge1.size() == edge2.size() && edge1.size() > 1;
}

int CoverPanelMaterial(CUVCover& cover, int i)
{
    std::vector<int>& materials = cover.GetMaterials();
    const int count = cover.GetPanelCount();
    if (count > static_cast<int>(materials.size()))
        materials.resize(static_cast<size_t>(count), 0);
    return cover.GetMaterial(i);
}

} // namespace panelpieces
