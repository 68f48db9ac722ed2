// Aerodynamic results: values, extremes, archive form and their OpenGL drawings.
#include "exchange/AeroResults.h"

#include "geometry/NewArray.h"
#include "geometry/StoredVectors.h"
#include "platform/Archive.h"
#include "render/ColourMapUtils.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>

// Holds one analysis as a node grid with a value per node, a wake and a few scalars, stores it in
// an archive and draws it with OpenGL. The constructor or Serialize fills the arrays, and
// HasGridValues then decides whether the two grid drawings may index them. Those drawings take
// their node positions from the caller's grid and their values from the record, both in the order
// k + nu * j. The wake is drawn from its own points alone.
IMPLEMENT_SERIAL(AeroResults, CObject, VERSIONABLE_SCHEMA | 0)

namespace {

// The colour raster's size, and the margin the colour map leaves left of the grid.
constexpr int kRasterSize = 1024;
constexpr double kRasterMargin = 50.0;
constexpr double kWakeHalfWidth = 0.05;

} // namespace

AeroResults::AeroResults(const Point3d* grid, const double* values, int nu, int nv) : m_nu(nu), m_nv(nv)
{
    // A count of zero or less on either side leaves both arrays empty, and HasGridValues then
    // reports false.
    const int n = (nu > 0 && nv > 0) ? nu * nv : 0;
    const auto g = newarray::View(grid, n);
    const auto v = newarray::View(values, n);
    m_grid.assign(g.begin(), g.end());
    m_values.assign(v.begin(), v.end());
}

void AeroResults::SetWakeLines(const Point3d* points, int n)
{
    const auto p = newarray::View(points, n);
    m_wake.assign(p.begin(), p.end());
}

bool AeroResults::HasGridValues() const
{
    // Multiplied in 64 bits because a product such as 65536 x 65536 does not fit an int and could
    // wrap to 0, matching an empty array.
    return m_nu > 0 && m_nv > 0 && static_cast<long long>(m_nu) * m_nv == static_cast<long long>(m_values.size());
}

double AeroResults::GetMaxCP() const
{
    // Starting from 0 means that values such as -1.2 and -0.3 give 0, the case DrawAPPressureGL
    // tests for.
    double m = 0.0;
    for (double v : m_values)
        m = std::max(m, v);
    return m;
}

double AeroResults::GetMinCP() const
{
    double m = 0.0;
    for (double v : m_values)
        m = std::min(m, v);
    return m;
}

void AeroResults::DrawAPPressureGL(const Point3d* grid) const
{
    if (grid == nullptr || m_values.empty() || !HasGridValues())
        return;
    glPushMatrix();
    unsigned char* raster = nullptr;
    int width = kRasterSize;
    int height = kRasterSize;
    Point3d offset;
    double scale = 0.0;
    std::vector<double> values = m_values; // the colour map takes them unconst
    ColourMapUtils::DrawColourMap(&raster, width, height, offset, scale, grid, values.data(), m_nu, m_nv, 0.0,
                                  GetMaxCP());
    // Takes ownership of the raster, which is freed with delete[] on leaving.
    const std::unique_ptr<unsigned char[]> picture(raster);
    // Without a positive value every corner gets the same texture coordinate, (50/1024, 0), so the
    // whole surface shows one colour.
    if (GetMaxCP() <= 0.0)
        scale = 0.0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (picture != nullptr)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.get());
    glEnable(GL_TEXTURE_2D);
    // Shows the raster's colours as they are, unmixed with the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // One strip joins each pair of neighbouring rows, so nv rows give nv - 1 strips.
    for (int j = 0; j + 1 < m_nv; ++j) {
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k < m_nu; ++k)
            for (int row : {j, j + 1}) {
                const Point3d& p = grid[k + m_nu * row];
                // Maps model x and z to raster pixels and then to fractions of the raster. With x
                // = 2, offset 1 and scale 100 this is (300 + 50) / 1024, about 0.34; only x has
                // the margin.
                glTexCoord2d(((p.x + offset.x) * scale + kRasterMargin) / kRasterSize,
                             (p.z + offset.z) * scale / kRasterSize);
                glVertex3d(p.x, p.y, p.z);
            }
        glEnd();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    glPopMatrix();
}

void AeroResults::DrawPressureCoeffGL(const Point3d* grid, double s1, double s2, double lineWidth) const
{
    if (grid == nullptr || !HasGridValues())
        return;
    glPushMatrix();
    glScaled(1.0, 0.5 / s2 - s1, 1.0);
    glLineWidth(static_cast<GLfloat>(2.0 * lineWidth));
    glColor3d(0.4, 0.4, 0.9);
    for (int j = 0; j < m_nv; ++j) {
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k < m_nu; ++k) {
            const int i = k + m_nu * j;
            // The value takes the place of the node's y, so the scaling above stretches the values
            // and leaves x and z alone.
            glVertex3d(grid[i].x, m_values[static_cast<size_t>(i)], grid[i].z);
        }
        glEnd();
    }
    // Leaves the width at lineWidth, not at what was set before the call.
    glLineWidth(static_cast<GLfloat>(lineWidth));
    glPopMatrix();
}

void AeroResults::DrawWakeGL() const
{
    glColor3d(0.969, 0.027, 0.557);
    glBegin(GL_QUADS);
    // Points 0 and 1 make the first quad, 2 and 3 the next; an odd last point is not drawn.
    for (size_t i = 0; i + 1 < m_wake.size(); i += 2) {
        const Point3d& a = m_wake[i];
        const Point3d& b = m_wake[i + 1];
        // The corners run round the quad, up at a and down at b, so that its sides do not cross.
        glVertex3d(a.x, a.y, a.z - kWakeHalfWidth);
        glVertex3d(a.x, a.y, a.z + kWakeHalfWidth);
        glVertex3d(b.x, b.y, b.z + kWakeHalfWidth);
        glVertex3d(b.x, b.y, b.z - kWakeHalfWidth);
    }
    glEnd();
}

void AeroResults::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(AeroResults));
    if (ar.IsStoring()) {
        // The loading branch must read in exactly this order.
        ar << m_nu << m_nv << m_sheetingAngle << m_heelAngle;
        storedvectors::Write(ar, m_grid);
        storedvectors::Write(ar, m_values);
        storedvectors::Write(ar, m_wake);
        ar << m_cp << m_cLift << m_cDrag << m_cDrive << m_cHeel;
        return;
    }
    ar.GetObjectSchema(); // schema 0 is the only form
    ar >> m_nu >> m_nv >> m_sheetingAngle >> m_heelAngle;
    // Load into an empty record: a 2 x 3 grid read on top of six values would hold twelve, and
    // HasGridValues would turn false.
    storedvectors::ReadAppend(ar, m_grid);
    storedvectors::ReadAppend(ar, m_values);
    storedvectors::ReadAppend(ar, m_wake);
    ar >> m_cp >> m_cLift >> m_cDrag >> m_cDrive >> m_cHeel;
}
