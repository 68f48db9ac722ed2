// Building the fibre density map over a mold's grid and drawing its colour image.
#include "fibres/detail/FiberDensityMap.h"

#include "fibres/CSailFiberBundle.h"
#include "molds/CSailMold.h"

#include <GL/gl.h>

#include <cstddef>

namespace fibredensity {

namespace {
// Pixels the image's columns are shifted by.
constexpr double kColumnShift = 50.0;
} // namespace

// Both pointers are overwritten without being freed, so the caller must release an earlier map
// first.
void Build(CSailMold* mold, const std::vector<CSailFiberBundle*>& bundles, int machineId, int U, int V,
           int halfLength, Point3i*& grid, Point2d*& values)
{
    grid = nullptr;
    values = nullptr;
    if (U < kMinCount || V < kMinCount)
        return;
    const size_t n = static_cast<size_t>(U) * static_cast<size_t>(V);
    values = new Point2d[n];
    // The bundles add to these values, so they must start from zero.
    for (size_t k = 0; k < n; ++k)
        values[k] = Point2d(0.0, 0.0);
    grid = mold ? mold->GetMeshPoints(U, V) : nullptr;
    if (!grid)
        return;
    for (CSailFiberBundle* b : bundles) {
        // The machine has to be set before the density is built for it.
        b->SetSystem(machineId);
        b->BuildDensityMap(grid, values, U * V, halfLength);
    }
}

void DrawTexture(const unsigned char* image, int width, int height, const Point3d& origin, double scale,
                 const Point3i* grid, int U, int V)
{
    if (!image || !grid || width <= 0 || height <= 0)
        return;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter expects mipmaps; with only level 0 loaded, the texture would
    // not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    // The image's colours replace the current colour instead of being blended with it.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    const auto vertex = [&](int k) {
        const Point3i& p = grid[k];
        // At scale 0.5, x + origin.x = 1000 gives (500 + 50) / 1024, about 0.537.
        glTexCoord2d(((p.x + origin.x) * scale + kColumnShift) / static_cast<double>(kImageSize), ((p.z + origin.z) * scale) / static_cast<double>(kImageSize));
        glVertex3d(p.x, p.y, p.z);
    };
    // V rows make V - 1 strips.
    for (int j = 0; j + 1 < V; ++j) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i < U; ++i) {
            // A quad strip takes its vertices in pairs, one from each row.
            vertex(j * U + i);
            vertex((j + 1) * U + i);
        }
        glEnd();
    }
    // Left enabled, texturing would also affect whatever is drawn next.
    glDisable(GL_TEXTURE_2D);
    // The map is rebuilt for every frame, so its texture is not kept.
    glDeleteTextures(1, &texture);
}

} // namespace fibredensity
