// The pieces the cutting-pattern renderer and the design scene share when they draw a
// sail's panels and covers: the far half of a symmetric spinnaker's cross panel, the
// two edge runs a cover ply is stripped between, and a cover panel's material.
#pragma once

#include "geometry/Point3i.h"

#include <cstddef>
#include <vector>

class CUVCover;

namespace panelpieces {

// The panel's nodes mirrored onto the spinnaker's other half: the first row (nodes up
// to the one the last triangle starts, or ends when the count is odd) about its last
// node, the rest about the panel's last node. Empty when the triangles name no node
// of the list.
std::vector<Point3i> MirrorSpinnakerNodes(const Point3i* nodes, int n, const Point3i* triangles, int k);

// Brings a ply's two edge runs to one count from its outline: a missing run is the
// outline (turned to run against the other), two present runs take the outline onto
// the first, and the shorter is resampled to the longer. False, with nothing to draw,
// when the outline or both runs are empty or the counts still differ.
bool PlyStripEdges(std::vector<Point3i>& edge1, std::vector<Point3i>& edge2, const std::vector<Point3i>& outline);

// A material number's id; numbers outside the table leave the id as it was.
inline void LookUp(const std::vector<unsigned>& table, int material, unsigned& id)
{
    if (material >= 0 && material < static_cast<int>(table.size()))
        id = table[static_cast<size_t>(material)];
}

// The cover's material number of panel i, its list first grown to the panel count
// with material 0.
int CoverPanelMaterial(CUVCover& cover, int i);

} // namespace panelpieces
