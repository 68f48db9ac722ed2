// Binding an OpenGL material and its one-line text form.
#include "settings/GLMaterial.h"

#include "geometry/ModelRounding.h"
#include "settings/LibraryLine.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// A colour component as a whole number of 255ths, rounded in double precision (so
// a float just below a half step, such as 0.7f of 178.5, rounds down).
int ComponentByte(float c) { return modelunits::roundHalfUp(static_cast<double>(c) * 255.0); }

} // namespace

GLMaterial::GLMaterial(const colourRef& colour, const colourRef& specular, float shininess)
    : m_colour{colour.r, colour.g, colour.b, colour.a},
      m_shininess(shininess),
      m_specular{specular.r, specular.g, specular.b, specular.a}
{
}

void GLMaterial::SetColour(float r, float g, float b, float a)
{
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
}

void GLMaterial::Bind() const
{
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &m_shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_specular);
    glColor4ub(static_cast<GLubyte>(ComponentByte(m_colour[0])), static_cast<GLubyte>(ComponentByte(m_colour[1])),
               static_cast<GLubyte>(ComponentByte(m_colour[2])), static_cast<GLubyte>(ComponentByte(m_colour[3])));
}

void GLMaterial::build_id() { m_id = LibraryEntryId(m_name); }

// Red, green and blue keep the low eight bits of their number; alpha is taken whole.
bool GLMaterial::FromStr(const CString& line)
{
    if (!IsLibraryLineText(line))
        return false;
    const int colon = line.Find(':');
    m_name = colon >= 0 ? line.Left(colon) : line;
    LibraryLineScanner scan(colon >= 0 ? line.GetString() + colon + 1 : "");
    int colour[4] = {};
    float shininess = 0.0f;
    int specular[4] = {};
    auto takeColour = [](float* target, const int* bytes, int count) {
        for (int i = 0; i < count; ++i)
            target[i] = static_cast<float>((i < 3 ? bytes[i] & 0xFF : bytes[i]) / 255.0);
    };
    int read = 0;
    while (read < 4 && scan.ReadInt(colour[read]))
        ++read;
    takeColour(m_colour, colour, read);
    if (read == 4 && scan.ReadFloat(shininess)) {
        m_shininess = shininess;
        read = 0;
        while (read < 4 && scan.ReadInt(specular[read]))
            ++read;
        takeColour(m_specular, specular, read);
    }
    build_id();
    return true;
}

void GLMaterial::ToStr(CString& line) const
{
    line.Format("%s: %d %d %d %d %g %d %d %d %d", m_name.GetString(), ComponentByte(m_colour[0]),
                ComponentByte(m_colour[1]), ComponentByte(m_colour[2]), ComponentByte(m_colour[3]), m_shininess,
                ComponentByte(m_specular[0]), ComponentByte(m_specular[1]), ComponentByte(m_specular[2]),
                ComponentByte(m_specular[3]));
}
