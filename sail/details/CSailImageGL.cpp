// A picture in the 3D views: its projection grid textured with its bitmap, its marker
// lines in OpenGL and for the scene, and the enclosing panel drawn for diagnostics.
#include "sail/details/CSailImage.h"

#include "cutting/panels/ImagePanel2d.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/GdiPlus.h"
#include "render/LineList3D.h"
#include "render/Texture2D.h"
#include "sail/CBasicSail.h"
#include "sail/detail/PictureGrid.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using picturegrid::IsMissing;

// The markers' cross arms and corner ticks.
constexpr int kMarkerLength = 5000; // 50 mm

// A corner of the picture and the sides it lies on: across -1 on the luff side and
// +1 on the leech side, up -1 at the foot and +1 at the top.
struct MarkerCorner {
    // Holds the missing-place marker when the corner is off the sail; test it with IsMissing
    // before using the coordinates.
    Point3i at;
    int across;
    int up;
};

// The cross at the centre, then two ticks at each corner pointing into the picture
// along a1 (its width) and a2 (its height). A corner off the sail gets no ticks: they
// would start at the marker.
template <class Segment>
void MarkerSegments(const Point3i& centre, const MarkerCorner (&corners)[4], const Point3i& a1, const Point3i& a2,
                    Segment segment)
{
    // The cross keeps to the x and z axes whatever a1 and a2 are, and each line reaches
    // kMarkerLength to both sides of the centre.
    segment(centre - Point3i(kMarkerLength, 0, 0), centre + Point3i(kMarkerLength, 0, 0));
    segment(centre - Point3i(0, 0, kMarkerLength), centre + Point3i(0, 0, kMarkerLength));
    for (const MarkerCorner& c : corners) {
        if (IsMissing(c.at))
            continue;
        // The signs turn both ticks inwards. A bottom luff corner at (1000, 0, 2000) with a1
        // (5000, 0, 0) and a2 (0, 0, 5000) gets ticks to (6000, 0, 2000) and (1000, 0, 7000).
        segment(c.at, c.across < 0 ? c.at + a1 : c.at - a1);
        segment(c.at, c.up < 0 ? c.at + a2 : c.at - a2);
    }
}

void Vertex(const Point3i& p)
{
    glVertex3i(p.x, p.y, p.z);
}

// Opens its own glBegin block, so it must not be called inside another one. With n 0 it reads
// nothing from pts, which may then be null.
void LineStrip(const Point3i* pts, int n)
{
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i)
        Vertex(pts[i]);
    glEnd();
}

} // namespace

void CSailImage::DrawGL(CBasicSail* sail, HWND window, bool markers, bool image, bool dark)
{
    // The grids are rebuilt only when something has changed. If m_dirty is still set after genAll,
    // there is no picture to rely on: the markers are drawn even if not asked for, and the bitmap
    // is left out.
    if (m_dirty) {
        genAll(sail);
        if (m_dirty) {
            draw_markers();
            return;
        }
    }
    if (markers)
        draw_markers();
    if (!image)
        return;
    // Both grids share m_rows and m_columns. An empty one is passed as null, which draw_image
    // takes as nothing to draw.
    for (std::vector<Point3i>* grid : {&m_frontGrid, &m_backGrid})
        draw_image(window, grid->empty() ? nullptr : grid->data(), m_rows, m_columns, dark);
}

void CSailImage::draw_markers()
{
    const MarkerCorner corners[4] = {
        {m_topLeft, -1, 1}, {m_topRight, 1, 1}, {m_bottomLeft, -1, -1}, {m_bottomRight, 1, -1}};
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    // The lambda emits two vertices per segment, as GL_LINES pairs them; MarkerSegments makes no
    // GL calls of its own, so it can run inside the block.
    MarkerSegments(m_centre, corners, Point3i(kMarkerLength, 0, 0), Point3i(0, 0, kMarkerLength),
                   [](const Point3i& a, const Point3i& b) {
                       Vertex(a);
                       Vertex(b);
                   });
    glEnd();
}

void CSailImage::GetGeometry3D(LineList3D&) const {}

void CSailImage::GetSailImageMarkers(LineList3D& list, CBasicSail* sail)
{
    if (m_dirty)
        genAll(sail);
    list.Begin(LineList3D::Lines, 0);
    list.Color3f(0.0f, 0.0f, 0.0f);
    const auto segment = [&list](const Point3i& a, const Point3i& b) {
        list.Vertex3(a);
        list.Vertex3(b);
    };
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    // The tick directions turn with the picture, in the same sense as the 2D outline: at 90
    // degrees a1 becomes (0, 0, -5000) and a2 (5000, 0, 0).
    const Point3i a1(static_cast<int>(kMarkerLength * c), 0, static_cast<int>(-kMarkerLength * s));
    const Point3i a2(static_cast<int>(kMarkerLength * s), 0, static_cast<int>(kMarkerLength * c));
    // Without a grid the corners come from the half extents: each sign pair picks a corner, which
    // is turned, moved to the centre and, given a sail, passed through the surface's GetOffset.
    // With half extents 400 and 300 and no turn, signs -1 and 1 give (-400, 0, 300) from the
    // centre.
    if (m_frontGrid.empty()) {
        MarkerCorner corners[4] = {{{}, -1, -1}, {{}, -1, 1}, {{}, 1, -1}, {{}, 1, 1}};
        for (MarkerCorner& k : corners) {
            k.at = Point3i(k.across * m_widthAbs, 0, k.up * m_heightAbs).rotateY(m_angle) + m_centre;
            if (sail != nullptr)
                sail->GetSurface(0.0).GetOffset(k.at);
        }
        MarkerSegments(m_centre, corners, a1, a2, segment);
        return;
    }
    const int last = m_rows - 1;
    const int right = m_columns - 1;
    // Row 0 is the foot and column 0 the luff side, so the sign pairs must match the node indices
    // or the ticks would point out of the picture.
    const MarkerCorner corners[4] = {{Node(m_frontGrid, 0, 0), -1, -1},
                                     {Node(m_frontGrid, last, 0), -1, 1},
                                     {Node(m_frontGrid, 0, right), 1, -1},
                                     {Node(m_frontGrid, last, right), 1, 1}};
    MarkerSegments(m_centre, corners, a1, a2, segment);
}

void CSailImage::DrawDebugGL()
{
    glBegin(GL_LINES);
    const int nodes = static_cast<int>(m_panelNodes.size());
    for (const Point3i& t : m_panelTris) {
        const int v[3] = {t.x, t.y, t.z};
        for (int k = 0; k < 3; ++k) {
            const int a = v[k];
            const int b = v[(k + 1) % 3];
            // An index outside the node list drops only the edges that use it; the triangle's
            // other edge is still drawn.
            if (a < 0 || b < 0 || a >= nodes || b >= nodes)
                continue;
            Vertex(m_panelNodes[static_cast<size_t>(a)]);
            Vertex(m_panelNodes[static_cast<size_t>(b)]);
        }
    }
    glEnd();
    // A node without a place would pull the strip to the marker.
    glBegin(GL_LINE_STRIP);
    // The strip follows storage order, column after column, so a line also joins the end of one
    // column to the start of the next. A missing node closes the strip and opens a new one.
    for (const Point3i& p : m_frontGrid) {
        if (IsMissing(p)) {
            glEnd();
            glBegin(GL_LINE_STRIP);
            continue;
        }
        Vertex(p);
    }
    glEnd();
    // Called after glEnd, because it sets the line width and opens blocks of its own, neither of
    // which is allowed between glBegin and glEnd.
    DrawPanelEdgesGL(false);
}

void CSailImage::DrawPanelEdgesGL(bool black)
{
    if (!m_translationPanel)
        return;
    ImagePanel2d& panel = *m_translationPanel;
    using EdgeOf = Point3i* (ImagePanel2d::*)(int&);
    struct Edge {
        EdgeOf get;
        GLfloat r, g, b;
    };
    // Each side of the panel has its own colour: bottom black, top blue, left green, right red.
    // The black argument overrides them all.
    const Edge edges[4] = {{&ImagePanel2d::Get3dBottomPoints, 0.0f, 0.0f, 0.0f},
                           {&ImagePanel2d::Get3dTopPoints, 0.0f, 0.0f, 1.0f},
                           {&ImagePanel2d::GetLeft3d, 0.0f, 1.0f, 0.0f},
                           {&ImagePanel2d::GetRight3d, 1.0f, 0.0f, 0.0f}};
    glLineWidth(1.0f);
    for (const Edge& e : edges) {
        int n = 0;
        // The getter returns an array that is owned here and released with delete[] on each pass;
        // its length comes back through n.
        const std::unique_ptr<Point3i[]> pts((panel.*e.get)(n));
        if (black)
            glColor3f(0.0f, 0.0f, 0.0f);
        else
            glColor3f(e.r, e.g, e.b);
        LineStrip(pts.get(), pts ? n : 0);
    }
}

// Draws one grid as textured quads, one per cell, each with a single normal. It needs at least two
// rows and two columns, since there would be no cell otherwise and the texture steps divide by
// rows - 1 and columns - 1.
void CSailImage::draw_image(HWND window, Point3i* grid, int rows, int columns, bool dark)
{
    // A picture that could not be read still has a one-texel texture: nothing to show.
    if (!m_texture || !m_bitmap || grid == nullptr || rows < 2 || columns < 2 || m_bitmap->GetWidth() == 0 ||
        m_bitmap->GetHeight() == 0)
        return;
    const GLfloat specular[] = {0.25f, 0.25f, 0.25f, 1.0f};
    const GLfloat emission[] = {0.0f, 0.0f, 0.0f, 1.0f};
    // With colour material on, the glColor4f below sets the ambient and diffuse material, so dark
    // works by taking both to zero.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 1.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    if (dark)
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    else
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    m_texture->BindTexture(window, false);

    // The share of the texture that the bitmap fills: 600 pixels in a 1024 texture give su of
    // about 0.586. With three columns, s then runs 0.586, 0.293, 0.
    const double su = static_cast<double>(m_bitmap->GetWidth()) / m_texture->GetWidth();
    const double sv = static_cast<double>(m_bitmap->GetHeight()) / m_texture->GetHeight();
    const auto s = [&](int j) { return (1.0 - static_cast<double>(j) / (columns - 1)) * su; };
    const auto t = [&](int i) { return (1.0 - static_cast<double>(i) / (rows - 1)) * sv; };
    // Nodes are stored column by column: with 10 rows, row 3 of column 2 is element 23. Swapping
    // the factors would scramble the picture.
    const auto node = [&](int i, int j) -> const Point3i& { return grid[j * rows + i]; };
    glBegin(GL_QUADS);
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j + 1 < columns; ++j) {
            // The corners go round the cell, not across it, so the quad does not fold over itself.
            // The texture arrays further down use the same order.
            const Point3i* corners[4] = {&node(i, j), &node(i, j + 1), &node(i + 1, j + 1), &node(i + 1, j)};
            // A cell beside a node that was never placed would reach to the marker.
            bool missing = false;
            for (const Point3i* c : corners)
                missing = missing || IsMissing(*c);
            if (missing)
                continue;
            const Point3d A(*corners[0]), B(*corners[1]), C(*corners[2]), D(*corners[3]);
            const Point3d n = (A - B).cross_prod(A - C);
            // Skips cells where three neighbouring corners lie on one line or coincide. The first
            // test also keeps the division by n.norm() away from zero.
            if (n.norm() == 0.0 || (B - C).cross_prod(B - D).norm() == 0.0 || (C - D).cross_prod(C - A).norm() == 0.0)
                continue;
            const Point3d u = n / n.norm();
            glNormal3d(u.x, u.y, u.z);
            const double texS[4] = {s(j), s(j + 1), s(j + 1), s(j)};
            const double texT[4] = {t(i), t(i), t(i + 1), t(i + 1)};
            for (int k = 0; k < 4; ++k) {
                glTexCoord2d(texS[k], texT[k]);
                glVertex3i(corners[k]->x, corners[k]->y, corners[k]->z);
            }
        }
    }
    glEnd();
    // Texturing is switched off again so that lines drawn later keep their plain colour.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}
