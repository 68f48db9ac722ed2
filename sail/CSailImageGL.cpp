// A picture's projection grid textured with its bitmap in the OpenGL design view.
#include "sail/CSailImage.h"

#include "geometry/Point3d.h"
#include "platform/GdiPlus.h"
#include "render/Texture2D.h"

#include <GL/gl.h>

#include <climits>

namespace {

// A grid node that nothing placed.
constexpr int kMissing = INT_MAX;

// One coordinate at the marker is enough to rule the node out.
bool IsMissing(const Point3i& p)
{
    return p.x == kMissing || p.y == kMissing || p.z == kMissing;
}

} // namespace

// Draws each grid cell as one textured quad. The grid must hold rows * columns points, and a GL
// context must be current. The material settings stay in force on return; only texturing is
// switched off again.
void CSailImage::draw_image(HWND window, Point3i* grid, int rows, int columns, bool dark)
{
    // Fewer than two rows or columns form no cell, and s and t would divide by zero.
    if (!m_texture || !m_bitmap || grid == nullptr || rows < 2 || columns < 2 || m_texture->GetWidth() == 0 ||
        m_texture->GetHeight() == 0)
        return;
    const GLfloat specular[] = {0.25f, 0.25f, 0.25f, 1.0f};
    const GLfloat emission[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 1.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    // GL_MODULATE multiplies the texels by the fragment's colour, so white keeps the picture's own
    // colours and black takes them away.
    if (dark)
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    else
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    m_texture->BindTexture(window, false);

    // The bitmap may fill only part of the texture: 300 pixels in a texture 512 wide give su =
    // 0.586, and no coordinate goes beyond that.
    const double su = static_cast<double>(m_bitmap->GetWidth()) / m_texture->GetWidth();
    const double sv = static_cast<double>(m_bitmap->GetHeight()) / m_texture->GetHeight();
    // Both coordinates run backwards: with 5 columns, column 0 gets su, column 1 gets 0.75 * su
    // and column 4 gets 0.
    const auto s = [&](int j) { return (1.0 - static_cast<double>(j) / (columns - 1)) * su; };
    const auto t = [&](int i) { return (1.0 - static_cast<double>(i) / (rows - 1)) * sv; };
    // Nodes lie column by column, so a step in j skips a whole run of rows.
    const auto node = [&](int i, int j) -> const Point3i& { return grid[j * rows + i]; };
    glBegin(GL_QUADS);
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j + 1 < columns; ++j) {
            const Point3i* corners[4] = {&node(i, j), &node(i, j + 1), &node(i + 1, j + 1), &node(i + 1, j)};
            // A cell beside a node that was never placed would reach to the marker.
            bool missing = false;
            for (const Point3i* c : corners)
                missing = missing || IsMissing(*c);
            if (missing)
                continue;
            const Point3d A(*corners[0]), B(*corners[1]), C(*corners[2]), D(*corners[3]);
            const Point3d n = (A - B).cross_prod(A - C);
            // If two neighbouring corners coincide, one of these products is zero, so a cell
            // shrunk to a triangle is left out. The first test also keeps the division below from
            // a zero length.
            if (n.norm() == 0.0 || (B - C).cross_prod(B - D).norm() == 0.0 || (C - D).cross_prod(C - A).norm() == 0.0)
                continue;
            const Point3d u = n / n.norm();
            glNormal3d(u.x, u.y, u.z);
            // Same order round the cell as corners.
            const double texS[4] = {s(j), s(j + 1), s(j + 1), s(j)};
            const double texT[4] = {t(i), t(i), t(i + 1), t(i + 1)};
            for (int k = 0; k < 4; ++k) {
                glTexCoord2d(texS[k], texT[k]);
                glVertex3i(corners[k]->x, corners[k]->y, corners[k]->z);
            }
        }
    }
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}
