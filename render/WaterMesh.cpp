// The older views' sea: a noisy, rippled height grid, its water texture and the
// reference grid on the water line.
#include "render/WaterMesh.h"

#include "geometry/NoiseFunction.h"
#include "render/Texture2D.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <cmath>
#include <ctime>

// Builds a rippled height field when constructed and draws it as a lit, textured sea, with a flat
// reference grid as a separate layer. buildVertices fills m_vertices row by row and then derives
// m_normals from neighbouring heights; both are indexed by row * m_nx + column. The texture is
// made later, by the first drawSea, and kept in m_texture. DrawGL refreshes flags and colours from
// the settings, then runs the sea before the grid.
const double WaterMesh::m_vertexVarFactor = 0.008;
const unsigned char WaterMesh::m_baseCol[4] = {15, 100, 180, 230};
// The fourth entry is zero here and in m_varColSmooth, so texture alpha stays at the base value of
// 230.
const unsigned char WaterMesh::m_varColRan[4] = {12, 12, 24, 0};
const unsigned char WaterMesh::m_varColSmooth[4] = {3, 3, 6, 0};

namespace {

// Ten half waves across the surface, and the texture's own ripple frequencies.
constexpr double kSurfaceWaves = 31.4159265358979;
constexpr double kTextureWavesV = 78.53981633974475;
constexpr double kTextureWavesU = 47.12388980384685;
constexpr int kMajorLines = 10;
// Four lines cut a gap into five parts, which is the 5.0 used in drawGrid; the two have to change
// together.
constexpr int kMinorPerGap = 4;

const Point2d kUnitSquare(1.0, 1.0);

} // namespace

// Spacing is size over vertex count: 50 vertices across 100 units stand 2 apart, the last at 98.
// Without a seed, the noise is seeded from the clock.
WaterMesh::WaterMesh(Point2d origin, Point2d size, Point2i vertexCounts, Point2i textureSize)
    : m_origin(origin), m_size(size), m_cellX(size.x / vertexCounts.x), m_cellY(size.y / vertexCounts.y),
      m_nx(vertexCounts.x), m_ny(vertexCounts.y), m_textureWidth(textureSize.x), m_textureHeight(textureSize.y)
{
    buildVertices();
}

// A given seed feeds both the heights and the texture, so the noise of either can be repeated.
WaterMesh::WaterMesh(Point2d origin, Point2d size, Point2i vertexCounts, Point2i textureSize, unsigned seed)
    : m_origin(origin), m_size(size), m_cellX(size.x / vertexCounts.x), m_cellY(size.y / vertexCounts.y),
      m_nx(vertexCounts.x), m_ny(vertexCounts.y), m_textureWidth(textureSize.x), m_textureHeight(textureSize.y),
      m_seed(seed)
{
    buildVertices();
}

// The texture is not copied; the new mesh builds its own on its first drawSea.
WaterMesh::WaterMesh(const WaterMesh& other)
    : m_vertices(other.m_vertices), m_normals(other.m_normals), m_origin(other.m_origin), m_size(other.m_size),
      m_cellX(other.m_cellX), m_cellY(other.m_cellY), m_nx(other.m_nx), m_ny(other.m_ny),
      m_textureWidth(other.m_textureWidth), m_textureHeight(other.m_textureHeight),
      m_seaShininess(other.m_seaShininess), m_showSea(other.m_showSea), m_showGrid(other.m_showGrid),
      m_gridColour(other.m_gridColour), m_seaColour(other.m_seaColour), m_seed(other.m_seed)
{
}

WaterMesh& WaterMesh::operator=(const WaterMesh& other)
{
    // Without this test, assigning a mesh to itself would throw away its texture.
    if (this != &other) {
        m_vertices = other.m_vertices;
        m_normals = other.m_normals;
        m_origin = other.m_origin;
        m_size = other.m_size;
        m_cellX = other.m_cellX;
        m_cellY = other.m_cellY;
        m_nx = other.m_nx;
        m_ny = other.m_ny;
        m_textureWidth = other.m_textureWidth;
        m_textureHeight = other.m_textureHeight;
        // The old texture belongs to the old size and seed. Dropping it makes the next drawSea
        // build one from the values copied here.
        m_texture.reset();
        m_seaShininess = other.m_seaShininess;
        m_showSea = other.m_showSea;
        m_showGrid = other.m_showGrid;
        m_gridColour = other.m_gridColour;
        m_seaColour = other.m_seaColour;
        m_seed = other.m_seed;
    }
    return *this;
}

WaterMesh::~WaterMesh() = default;

unsigned WaterMesh::noiseSeed() const
{
    // The clock is read on each call, so without a seed the heights and the later texture can get
    // different seeds.
    return m_seed ? *m_seed : static_cast<unsigned>(std::time(nullptr));
}

void WaterMesh::buildVertices()
{
    m_vertices.clear();
    m_normals.clear();
    if (m_nx < 1 || m_ny < 1)
        return;
    // Wave height follows the extent in y: with m_ny * m_cellY = 1000, w is 8 and d is 12, and the
    // three noises are given 12, 6 and 3.
    const double w = m_ny * m_cellY * m_vertexVarFactor;
    const double d = 1.5 * w;
    const unsigned seed = noiseSeed();
    const NoiseFunction coarse(0.08, d, kUnitSquare, seed);
    const NoiseFunction middle(0.04, d * 0.5, kUnitSquare, seed);
    const NoiseFunction fine(0.02, d * 0.25, kUnitSquare, seed);
    m_vertices.reserve(static_cast<size_t>(m_nx) * m_ny);
    for (int row = 0; row < m_ny; ++row)
        for (int column = 0; column < m_nx; ++column) {
            const double u = static_cast<double>(column) / m_nx;
            const double v = static_cast<double>(row) / m_ny;
            // The noise sum is lowered by d, and the sine product adds a regular swell between -w
            // and w.
            const double z = coarse.GetInterpolatedNoise(u, v) + middle.GetInterpolatedNoise(u, v) +
                             fine.GetInterpolatedNoise(u, v) - d +
                             std::sin(v * kSurfaceWaves) * std::cos(u * kSurfaceWaves) * w;
            m_vertices.emplace_back(m_origin.x + column * m_cellX, m_origin.y + row * m_cellY, z);
        }
    // Normals need a second pass, because a vertex looks at the next row, which must already
    // exist.
    m_normals.reserve(m_vertices.size());
    for (int row = 0; row < m_ny; ++row)
        for (int column = 0; column < m_nx; ++column)
            m_normals.push_back(vertexNormal(column, row));
}

double WaterMesh::gradientX(int column, int row) const
{
    // The difference spans both neighbours, and at an edge the vertex stands in for the one that
    // is absent. Dividing by the distance in space keeps the result between -1 and 1; with a
    // single column both points coincide and the result is 0.
    const Point3d& p = m_vertices[static_cast<size_t>(row) * m_nx + (column > 0 ? column - 1 : column)];
    const Point3d& q = m_vertices[static_cast<size_t>(row) * m_nx + (column + 1 < m_nx ? column + 1 : column)];
    const double run = (q - p).norm();
    return run > 0.0 ? (q.z - p.z) / run : 0.0;
}

double WaterMesh::gradientY(int column, int row) const
{
    const Point3d& p = m_vertices[static_cast<size_t>(row > 0 ? row - 1 : row) * m_nx + column];
    const Point3d& q = m_vertices[static_cast<size_t>(row + 1 < m_ny ? row + 1 : row) * m_nx + column];
    const double run = (q - p).norm();
    return run > 0.0 ? (q.z - p.z) / run : 0.0;
}

Point3d WaterMesh::vertexNormal(int column, int row) const
{
    // The z part is 1, so the length cannot be zero and the normal points upward.
    const Point3d n(-gradientX(column, row), -gradientY(column, row), 1.0);
    return n / n.norm();
}

void WaterMesh::buildTexture()
{
    m_texture = std::make_unique<Texture2D>(m_textureWidth, m_textureHeight);
    const unsigned seed = noiseSeed();
    // Four layers share one seed, each given half the second argument of the one before; their sum
    // drives the random part of the colour.
    const NoiseFunction noises[4] = {NoiseFunction(0.05, 1.4, kUnitSquare, seed),
                                     NoiseFunction(0.025, 0.7, kUnitSquare, seed),
                                     NoiseFunction(0.0125, 0.35, kUnitSquare, seed),
                                     NoiseFunction(0.0025, 0.175, kUnitSquare, seed)};
    for (int i = 0; i < m_textureHeight; ++i)
        for (int j = 0; j < m_textureWidth; ++j) {
            const double u = static_cast<double>(j) / m_textureWidth;
            const double v = static_cast<double>(i) / m_textureHeight;
            double n = 0.0;
            for (const NoiseFunction& noise : noises)
                n += noise.GetInterpolatedNoise(u, v);
            const double ripple = std::cos(v * kTextureWavesV) * std::sin(u * kTextureWavesU);
            unsigned char c[4];
            // Both variations are cut to whole numbers before the base is added. With ripple = 1
            // and n = 1, the third channel is 6 + 24 + 180 = 210. The cast to unsigned char wraps
            // rather than clamps, so larger factors must keep the sum within 0 to 255.
            for (int k = 0; k < 4; ++k)
                c[k] = static_cast<unsigned char>(static_cast<int>(ripple * m_varColSmooth[k]) +
                                                  static_cast<int>(m_varColRan[k] * n) + m_baseCol[k]);
            m_texture->SetPixelValue(c[0], c[1], c[2], c[3], j, i);
        }
}

void WaterMesh::sendVertex(int column, int row) const
{
    const size_t k = static_cast<size_t>(row) * m_nx + column;
    glNormal3d(m_normals[k].x, m_normals[k].y, m_normals[k].z);
    // Dividing by the count less one stretches the texture from 0 to 1 over the mesh. It needs two
    // vertices each way, which drawSea checks before calling.
    glTexCoord2d(static_cast<double>(column) / (m_nx - 1), static_cast<double>(row) / (m_ny - 1));
    glVertex3d(m_vertices[k].x, m_vertices[k].y, m_vertices[k].z);
}

void WaterMesh::drawSea(HWND window)
{
    // Built once and reused, since it evaluates four noises for each pixel.
    if (!m_texture)
        buildTexture();
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m_seaShininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    m_texture->BindTexture(window, false);
    glEnable(GL_TEXTURE_2D);
    // Modulate multiplies the texture by the lit surface colour, so the normals still shade the
    // water.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (m_nx >= 2 && m_ny >= 2) {
        glBegin(GL_QUADS);
        for (int r = 0; r + 1 < m_ny; ++r)
            for (int c = 0; c + 1 < m_nx; ++c) {
                sendVertex(c, r);
                sendVertex(c + 1, r);
                sendVertex(c + 1, r + 1);
                sendVertex(c, r + 1);
            }
        glEnd();
    }
    // Unbinding and switching texturing off keeps the grid and later drawing untextured.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void WaterMesh::drawGrid() const
{
    const GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    // The grid spans the full size at z = 0, independent of the rippled vertices.
    const double x0 = m_origin.x, y0 = m_origin.y, x1 = m_origin.x + m_size.x, y1 = m_origin.y + m_size.y;
    glColor4f(m_seaColour.r, m_seaColour.g, m_seaColour.b, m_seaColour.a);
    glBegin(GL_QUADS);
    glVertex3d(x0, y0, 0.0);
    glVertex3d(x1, y0, 0.0);
    glVertex3d(x1, y1, 0.0);
    glVertex3d(x0, y1, 0.0);
    glEnd();
    // Ten lines enclose nine gaps, so the first and last lie on the edges: a size of 90 gives a
    // step of 10.
    const double stepX = m_size.x / (kMajorLines - 1), stepY = m_size.y / (kMajorLines - 1);
    const auto line = [](double ax, double ay, double bx, double by) {
        glVertex3d(ax, ay, 0.0);
        glVertex3d(bx, by, 0.0);
    };
    glBegin(GL_LINES);
    glColor4f(m_gridColour.r, m_gridColour.g, m_gridColour.b, m_gridColour.a);
    for (int k = 0; k < kMajorLines; ++k) {
        line(x0 + k * stepX, y0, x0 + k * stepX, y1);
        line(x0, y0 + k * stepY, x1, y0 + k * stepY);
    }
    // Minor lines take 1.5 times the grid colour at the same alpha. A colour change is allowed
    // inside glBegin, so all lines share one batch.
    glColor4f(m_gridColour.r * 1.5f, m_gridColour.g * 1.5f, m_gridColour.b * 1.5f, m_gridColour.a);
    for (int k = 0; k + 1 < kMajorLines; ++k)
        for (int m = 1; m <= kMinorPerGap; ++m) {
            // With a step of 10 and x0 = 0, the first gap gets lines at 2, 4, 6 and 8; m starts at
            // 1 and stops at 4 so that no major line is drawn over.
            const double fx = x0 + (k + m / 5.0) * stepX, fy = y0 + (k + m / 5.0) * stepY;
            line(fx, y0, fx, y1);
            line(x0, fy, x1, fy);
        }
    glEnd();
}

void WaterMesh::drawSurfaceNormals() const
{
    // Half the x spacing, so a size of 100 with 50 vertices draws normals 1 unit long.
    const double length = m_size.x / m_nx / 2.0;
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    for (size_t k = 0; k < m_vertices.size(); ++k) {
        const Point3d tip = m_vertices[k] + m_normals[k] * length;
        glVertex3d(m_vertices[k].x, m_vertices[k].y, m_vertices[k].z);
        glVertex3d(tip.x, tip.y, tip.z);
    }
    glEnd();
}

void WaterMesh::DrawGL(bool noDepthWrites, HWND window)
{
    const GlobalSettings* settings = GetGlobalSettings();
    // The settings overwrite these members on each draw; without settings the mesh keeps its
    // present values.
    if (settings != nullptr) {
        m_showSea = settings->Get3DShowSea();
        m_showGrid = settings->Get3DShowGrid();
        m_gridColour = settings->Get3DGridColour();
        m_seaColour = settings->Get3DSeaColour();
    }
    if (noDepthWrites) {
        // Depth is still tested but not recorded, so things drawn later are not hidden by the
        // water. White leaves the texture's own colours unchanged when they are modulated.
        glDepthMask(GL_FALSE);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    if (m_showSea)
        drawSea(window);
    if (m_showGrid)
        drawGrid();
    // Writes have to come back on, or later drawing and depth clears would leave the buffer
    // untouched.
    if (noDepthWrites)
        glDepthMask(GL_TRUE);
}
