// The fibre density map of a set of bundles over a grid on their mold, and its
// colour image laid over the mold as a texture: what the fibre layout shows to judge
// where its groups lay too few or too many fibres.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <vector>

class CSailFiberBundle;
class CSailMold;

namespace fibredensity {

// Fewer grid points along either side give no map: the mold's grid divides by the
// count less one.
constexpr int kMinCount = 2;
// The size the colour image is asked of the colour map; the texture coordinates
// divide by it.
constexpr int kImageSize = 1024;

// New arrays of U x V zero values and the mold's U x V grid points (point k = j * U + i
// in row j, column i), the caller owning both; then each bundle, given the machine,
// adds at every grid point the density its paths put across the line of half length
// `halfLength` along x (first component) and along z (second). Counts below kMinCount
// give two nulls; a mold that gives no grid leaves the values zero and the grid null.
void Build(CSailMold* mold, const std::vector<CSailFiberBundle*>& bundles, int machineId, int U, int V,
           int halfLength, Point3i*& grid, Point2d*& values);

// Lays the RGBA image (width x height) over the grid as a texture, one quad strip per
// pair of neighbouring rows. A grid point (x, y, z) takes the texture coordinates
// s = ((x + origin.x) * scale + 50) / 1024 and t = ((z + origin.z) * scale) / 1024,
// for an image asked of the colour map at 1024 x 1024. The texture is deleted again
// once drawn. Nothing is drawn without an image or a grid.
void DrawTexture(const unsigned char* image, int width, int height, const Point3d& origin, double scale,
                 const Point3i* grid, int U, int V);

} // namespace fibredensity
